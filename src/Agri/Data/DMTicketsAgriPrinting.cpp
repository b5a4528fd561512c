// Printing agricultural tickets: the ticket printers of the open table and this computer set
// the report up, the current ticket or a list previews, a ticket is found by its serial number,
// and the driver signs into the ticket.
#include <QAction>

#include "Database/DMDatabase.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Reports/Printers/PrinterChoice.h"
#include "Agri/Data/DMTicketsAgri.h"
#include "Tickets/Data/Dialogs/SerialNumberDialog.h"
#include "Tickets/Data/Writing/TicketDriverSignature.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

// The printer columns the report set-up reads; each must be in the printer rows.
const char *const printerColumns[] = {
    "table_name", "printer_name", "description", "enabled", "copies", "num_of_pages", "report_print_mode",
    "report_print_on_sheet", "report_path", "report_file_name", "pdf_write", "pdf_open", "pdf_folder",
    "pdf_file_name_format", "pdf_email", "machine_id", "bin1", "bin1_enabled", "bin2", "bin2_enabled", "preview",
    "enable_page_modifications", "paper_id", "orientation",
};

} // namespace

void TDMTicketsAgri::QueryTicketNumberAfterOpen(Data::Dataset *)
{
    QueryTicketNumberPrinter->open();
}

void TDMTicketsAgri::QueryTicketNumberAfterClose(Data::Dataset *)
{
    QueryTicketNumberPrinter->close();
}

// On a database of several computers each lists its own printers; "%" lists them all.
void TDMTicketsAgri::QueryTicketNumberPrinterBeforeOpen(Data::Dataset *)
{
    if (Data::Param *machine = QueryTicketNumberPrinter->findParam(QStringLiteral("machine_id")))
        machine->setValue(DMDatabase && DMDatabase->IsNetworkServer() ? TDMDatabase::GetMachineID() : QStringLiteral("%"));
}

void TDMTicketsAgri::QueryTicketNumberPrinterAfterOpen(Data::Dataset *)
{
    FPrinterFields.clear();
    for (const char *column : printerColumns)
        FPrinterFields.insert(QString::fromLatin1(column), QueryTicketNumberPrinter->fieldByName(QString::fromLatin1(column)));
    if (Data::Field *barcode = QueryTicketNumberPrinter->findField(QStringLiteral("barcode_only")))
        FPrinterFields.insert(QStringLiteral("barcode_only"), barcode);
}

void TDMTicketsAgri::QueryTicketNumberPrinterAfterScroll(Data::Dataset *)
{
    setUpReport();
}

Data::Field *TDMTicketsAgri::printerField(const char *name) const
{
    const QPointer<Data::Field> field = FPrinterFields.value(QString::fromLatin1(name));
    return field ? field.data() : QueryTicketNumberPrinter->fieldByName(QString::fromLatin1(name));
}

// Every change of the current printer row gives the report that row's layout, printer, page
// settings and PDF options; without a printer row the report keeps what it has.
void TDMTicketsAgri::setUpReport()
{
    if (!QueryTicketNumberPrinter->isActive() || QueryTicketNumberPrinter->isEmpty())
        return;
    DMReportCustomTicketAgri->LoadTicketFormat(GetReportFileName());
    DMReportCustomTicketAgri->SetPrinterName(printerField("printer_name")->asString());
    ApplyPrinterSettings();
    DMReportCustomTicketAgri->SetPDFFileNameFormat(printerField("pdf_file_name_format")->asString());
    DMReportCustomTicketAgri->frxPDFExport1->DefaultPath = printerField("pdf_folder")->asString();
    DMReportCustomTicketAgri->frxPDFExport1->OpenAfterExport = TicketPrinterRow::Integer(QueryTicketNumberPrinter, "pdf_open") != 0;
}

QString TDMTicketsAgri::GetReportFileName() const
{
    if (!QueryTicketNumberPrinter->isActive() || QueryTicketNumberPrinter->isEmpty())
        return QString();
    return TicketPrinterRow::LayoutPath(QueryTicketNumberPrinter);
}

void TDMTicketsAgri::ApplyPrinterSettings()
{
    const Data::Dataset *row = QueryTicketNumberPrinter;
    if (TicketPrinterRow::Integer(row, "enable_page_modifications") < 1)
        return;
    DMReportCustomTicketAgri->SetCopies(TicketPrinterRow::Integer(row, "copies"));
    DMReportCustomTicketAgri->SetPrintMode(uint8_t(TicketPrinterRow::Integer(row, "report_print_mode")));
    DMReportCustomTicketAgri->SetPrintOnSheet(TicketPrinterRow::Integer(row, "report_print_on_sheet"));
    if (TicketPrinterRow::Integer(row, "bin1_enabled") != 0)
        DMReportCustomTicketAgri->SetFirstPageBin(TicketPrinterRow::Text(row, "bin1"));
    if (TicketPrinterRow::Integer(row, "bin2_enabled") != 0)
        DMReportCustomTicketAgri->SetOtherPagesBin(TicketPrinterRow::Text(row, "bin2"));
}

// With several printers the operator may still step back in the printer choice; the preview
// itself shows the ticket once, to be printed from there.
void TDMTicketsAgri::ActionPrintTicketCurrentExecute()
{
    if (!QueryTicket->isActive() || QueryTicket->isEmpty())
        return;
    if (QueryTicketNumberPrinter->isActive() && QueryTicketNumberPrinter->recordCount() >= 2) {
        const TPrinterChoice choice = ChoosePrinters(DataSourceTicketNumberPrinter);
        if (!choice.accepted)
            return;
    }
    DMReportCustomTicketAgri->PrintTicket(tableName(), f("serial_number")->asInteger(), true, 1);
}

void TDMTicketsAgri::PrintTickets(const QStringList &serialNumbers)
{
    DMReportCustomTicketAgri->PrintTicketList(tableName(), serialNumbers, true, 1);
}

void TDMTicketsAgri::ActionPrintTicketByNumberExecute()
{
    if (!QueryTicket->isActive())
        return;
    const int serialNumber = TSerialNumberDialog::call();
    if (serialNumber < 1)
        return;
    const QString table = tableName();
    TicketTableFamily::CheckTableName(table);
    const QVariant found = QueryTicket->connection()->execSQLScalar(
        QStringLiteral("SELECT COUNT(*) FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"%1\" WHERE serial_number = :serial_number").arg(table),
        {serialNumber});
    if (found.toInt() < 1) {
        Ui::MessageDlg(QStringLiteral("There is no Ticket with serial number %1 in %2.").arg(serialNumber).arg(table),
                       Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    DMReportCustomTicketAgri->PrintTicket(table, serialNumber, true, 1);
}

void TDMTicketsAgri::cxEditRepositoryTicketImageDriverSignaturePropertiesCustomClick(QWidget *)
{
    TicketDriverSignature::Capture(QueryTicket);
}
