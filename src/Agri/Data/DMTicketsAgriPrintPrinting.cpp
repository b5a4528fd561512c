// Printing agricultural tickets: the print actions, a chosen list in one preview, and this
// computer's printer rows of the current ticket table, whose current row sets up the report.
#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Reports/Printers/TicketPrinterSettings.h"
#include "Tickets/Data/Dialogs/SerialNumberDialog.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace Row = TicketPrinterRow;

namespace {

// The columns of a printer row, taken when the list opens; a list without one of them is refused.
const char *const printerColumns[] = {
    "table_name",  "printer_name", "description",     "enabled",      "copies",       "num_of_pages", "report_print_mode",
    "report_print_on_sheet", "report_path", "report_file_name", "pdf_write", "pdf_open", "pdf_folder", "pdf_file_name_format",
    "pdf_email",   "machine_id",   "bin1",            "bin1_enabled", "bin2",         "bin2_enabled", "preview",
    "enable_page_modifications", "paper_id", "orientation", "barcode_only"};

} // namespace

QString TDMTicketsAgriPrint::CurrentTicketTable() const
{
    const Data::Macro *macro = QueryTicket->findMacro(QStringLiteral("table_name"));
    const QString table = macro ? macro->value() : QString();
    TicketTableFamily::CheckTableName(table);
    return table;
}

void TDMTicketsAgriPrint::ActionPrintTicketLastExecute()
{
    // A failure (no such table, a database error) reaches the operator as every print does.
    DMReportCustomTicketAgri->PrintLastTicket(CurrentTicketTable(), true, 1);
}

void TDMTicketsAgriPrint::ActionPrintTicketCurrentExecute()
{
    const Data::Field *serial = QueryTicket->isActive() ? QueryTicket->findField(QStringLiteral("serial_number")) : nullptr;
    // An empty list asks for serial number 0, which no ticket has.
    const int serialNumber = serial && !QueryTicket->isEmpty() ? serial->asInteger() : 0;
    DMReportCustomTicketAgri->PrintTicket(CurrentTicketTable(), serialNumber, true, 1);
}

void TDMTicketsAgriPrint::ActionPrintTicketByNumberExecute()
{
    const QString table = CurrentTicketTable();
    const int serialNumber = TSerialNumberDialog::call();
    if (serialNumber < 1)
        return;
    DMReportCustomTicketAgri->PrintTicket(table, serialNumber, true, 1);
}

void TDMTicketsAgriPrint::PrintTickets(const QStringList &serialNumbers)
{
    if (serialNumbers.isEmpty())
        return;
    DMReportCustomTicketAgri->PrintTicketList(CurrentTicketTable(), serialNumbers, true, 1);
}

// ---- the ticket tables and their printer rows ----

void TDMTicketsAgriPrint::QueryTicketNumberAfterOpen(Data::Dataset *)
{
    openPrinterRows();
}

// This computer's printer rows as the program's copy of them holds them (read with the register,
// beside the window, for the same machine): another program holding the SQLite file keeps the
// screen from opening no longer than the register does. A print or a mail reads them again
// beside the window before it uses them, so a printer set up on another computer since counts.
// Without the copy over this session they are read beside the window as a first list, told
// once where held and read by themselves once free.
void TDMTicketsAgriPrint::openPrinterRows()
{
    if (DMLookupTables && DMDatabase && DMLookupTables->ReadOver(DMDatabase->GetConnection())
        && DMLookupTables->FDMemTableTicketPrinter->isActive()) {
        Data::MemTable rows;
        rows.setObjectName(QueryTicketNumberPrinter->objectName());
        DMLookupTables->CopyTicketPrintersTo(&rows);
        QueryTicketNumberPrinter->openFrom(rows);
        return;
    }
    TFirstListReads().Open(*QueryTicketNumberPrinter, QStringLiteral("Reading the ticket printers..."));
}

void TDMTicketsAgriPrint::QueryTicketNumberAfterClose(Data::Dataset *)
{
    QueryTicketNumberPrinter->close();
    FPrinterFields.clear();
    PrinterPreview = nullptr;
}

void TDMTicketsAgriPrint::QueryTicketNumberPrinterBeforeOpen(Data::Dataset *)
{
    if (Data::Param *machine = QueryTicketNumberPrinter->findParam(QStringLiteral("machine_id")))
        machine->setAsString(TicketPrinterSettings::MachineIdParameter());
}

void TDMTicketsAgriPrint::QueryTicketNumberPrinterAfterOpen(Data::Dataset *dataset)
{
    FPrinterFields.clear();
    for (const char *column : printerColumns)
        FPrinterFields.insert(QString::fromLatin1(column), dataset->fieldByName(QString::fromLatin1(column)));
    PrinterPreview = FPrinterFields.value(QStringLiteral("preview"));
    applyPrinterRow();
}

void TDMTicketsAgriPrint::QueryTicketNumberPrinterAfterScroll(Data::Dataset *)
{
    applyPrinterRow();
}

void TDMTicketsAgriPrint::applyPrinterRow()
{
    if (!QueryTicketNumberPrinter->isActive() || QueryTicketNumberPrinter->isEmpty() || FPrinterFields.isEmpty())
        return;
    DMReportCustomTicketAgri->LoadTicketFormat(GetReportFileName());
    DMReportCustomTicketAgri->SetPrinterName(Row::Text(QueryTicketNumberPrinter, "printer_name"));
    ApplyPageSettings();
    DMReportCustomTicketAgri->SetPDFFileNameFormat(Row::Text(QueryTicketNumberPrinter, "pdf_file_name_format"));
    DMReportCustomTicketAgri->frxPDFExport1->DefaultPath = Row::Text(QueryTicketNumberPrinter, "pdf_folder");
    DMReportCustomTicketAgri->frxPDFExport1->OpenAfterExport = Row::Flag(QueryTicketNumberPrinter, "pdf_open");
}

QString TDMTicketsAgriPrint::GetReportFileName() const
{
    if (!QueryTicketNumberPrinter->isActive() || QueryTicketNumberPrinter->isEmpty())
        return QString();
    return Row::LayoutPath(QueryTicketNumberPrinter);
}

void TDMTicketsAgriPrint::ApplyPageSettings()
{
    const Data::Dataset *rows = QueryTicketNumberPrinter;
    const auto column = [rows](const char *name) { return Row::Value(rows, name); };
    // The agricultural report has no orientation of its own: the layout's stays.
    TicketPrinterSettings::ApplyPageSettings(*DMReportCustomTicketAgri, column);
    if (Row::Integer(rows, "enable_page_modifications") >= 1)
        TicketPrinterSettings::ApplyPaperBins(*DMReportCustomTicketAgri, column);
}
