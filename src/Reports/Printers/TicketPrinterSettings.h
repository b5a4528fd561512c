#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

// What the current ticket printer row sets on a ticket report module, shared by every ticket
// module that prints through one. The report is any module with the print-option setters
// (SetCopies, SetPrintMode, SetPrintOnSheet, SetFirstPageBin, SetOtherPagesBin, and
// SetOrientation where it has one); the row is read column by column.
namespace TicketPrinterSettings {

// The value of a column of the current printer row (null when there is none).
using Column = std::function<QVariant(const char *column)>;

// Copies, print mode, print-on-sheet paper and orientation, when the row allows page changes.
template <class Report>
void ApplyPageSettings(Report &report, const Column &column)
{
    if (column("enable_page_modifications").toInt() < 1)
        return;
    report.SetCopies(column("copies").toInt());
    report.SetPrintMode(uint8_t(column("report_print_mode").toInt()));
    report.SetPrintOnSheet(column("report_print_on_sheet").toInt());
    if constexpr (requires { report.SetOrientation(uint8_t()); })
        report.SetOrientation(uint8_t(column("orientation").toInt()));
}

// The paper bin of the first page and that of the others, each by name where it is enabled.
template <class Report>
void ApplyPaperBins(Report &report, const Column &column)
{
    if (column("bin1_enabled").toInt() != 0)
        report.SetFirstPageBin(column("bin1").toString());
    if (column("bin2_enabled").toInt() != 0)
        report.SetOtherPagesBin(column("bin2").toString());
}

// The printer list's `machine_id` parameter: this computer on a network server; on a database
// of one computer, every row ("%").
QString MachineIdParameter();

} // namespace TicketPrinterSettings
