// Reprinting the tickets chosen in the ticket list: one preview of all of them per chosen
// ticket printer of the table.
#include <QDialog>
#include <memory>

#include "Helper/System/OnlineHelp.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Printers/PrinterChoice.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"

namespace {

// The two-argument arg() fills both places in one pass, so a percent sign in the address cannot be
// taken for the second place.
QString helpLink(const QString &caption, const QString &topic)
{
    return QStringLiteral("[URL=\"%1\"]%2[/URL]").arg(OnlineHelpAddress() + topic, caption);
}

} // namespace

QString TDMTicketsPrint::NoTicketPrintersText()
{
    return QStringLiteral("There are no ") + helpLink(QStringLiteral("Ticket Printers"), QStringLiteral("data_sources_tables_editors_ticket_printer.htm"))
           + QStringLiteral(" defined for this ") + helpLink(QStringLiteral("Ticket Table"), QStringLiteral("data_sources_tables_editors_ticket_number.htm"))
           + QStringLiteral(".");
}

// Works on the printer row that is current, so the caller moves the list first. Layout, page
// settings and paper bins are loaded on every call, since each printer row may bring its own.
void TDMTicketsPrint::printChosenOnCurrentRow(const QString &tableName, const QStringList &serialNumbers)
{
    LoadTicketPrinterLayout();
    ApplyPageSettings();
    ApplyPaperBins();
    DMReportCustomTicket->PrintTicketList(tableName, serialNumbers, true, 1);
}

void TDMTicketsPrint::PrintTickets(const QStringList &serialNumbers)
{
    Data::Dataset *rows = TicketPrinterRows();
    if (!rows || rows->isEmpty()) {
        Ui::MessageDlg(NoTicketPrintersText(), Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    const QString tableName = QueryTicket->macroByName(QStringLiteral("table_name")).value();
    // A single printer leaves nothing to choose, so no question is asked.
    if (rows->recordCount() == 1) {
        rows->first();
        printChosenOnCurrentRow(tableName, serialNumbers);
        return;
    }
    // The selection comes back as row ids in text form; an empty one prints nothing.
    const QStringList chosen = ChoosePrinters(DataSourceTicketPrinter).selected;
    if (chosen.isEmpty())
        return;
    Data::Dataset *offered = DataSourceTicketPrinter->dataSet();
    for (const QString &rowId : std::as_const(chosen)) {
        // Each id is turned into a number and located again; a row that is not found is skipped
        // and the others still print.
        if (offered->locate(QStringLiteral("row_id"), rowId.toLongLong()))
            printChosenOnCurrentRow(tableName, serialNumbers);
    }
    // The loop leaves the list on the last printer located, so it is put back on the first.
    rows->first();
}
