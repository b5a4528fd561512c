// Printing a sale: the printer rows of the current ticket table, each loaded into the retail
// ticket report as the rows move; the print, PDF files and mail after a sale was saved; the
// printed ticket number; and the record actions New and Save.
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Retail/Data/DMTicketsRetail.h"

#include <QScopedValueRollback>
#include <QDir>
#include <QFileInfo>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/ReadsAhead.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Retail/Print/DMReportCustomTicketRetail.h"
#include "Reports/Printers/FirstPrintRow.h"
#include "Reports/Printers/PrintOutcome.h"
#include "Reports/Printers/PrintOnRow.h"
#include "Reports/Printers/PrintOutcomeAlert.h"
#include "Reports/Vdfastreporthelper.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"

namespace Row = TicketPrinterRow;

namespace {

const char *const printerColumns[] = {
    "table_name", "printer_name", "description", "enabled", "copies", "num_of_pages", "report_print_mode", "report_print_on_sheet",
    "report_path", "report_file_name", "pdf_write", "pdf_open", "pdf_folder", "pdf_file_name_format", "pdf_email", "machine_id",
    "bin1", "bin1_enabled", "bin2", "bin2_enabled", "preview", "enable_page_modifications", "orientation", "pdf_folder_include",
    "pdf_folder_date_format", "paper_id"};

const QString preparationFailedText = QStringLiteral("Ticket report preparation failed.\n\n[B]%1[/B]\n\n%2");

// The register row's text of the ticket table: its description, else its name.
QString tableText(const Data::Dataset *register_)
{
    const QString description = Row::Text(register_, "description");
    return description.isEmpty() ? Row::Text(register_, "table_name") : description;
}

// A machine id as a quoted SQL text in the filter: a quote in it cannot end the text.
QString quotedText(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

} // namespace

void TDMTicketsRetail::connectPrinterRows()
{
    using DS = Data::Dataset;
    connect(FDMemTableTicketPrinter, &DS::beforeOpen, this, &TDMTicketsRetail::FDMemTableTicketPrinterBeforeOpen);
    connect(FDMemTableTicketPrinter, &DS::afterOpen, this, &TDMTicketsRetail::FDMemTableTicketPrinterAfterOpen);
    connect(FDMemTableTicketPrinter, &DS::afterClose, this, &TDMTicketsRetail::FDMemTableTicketPrinterAfterClose);
    connect(FDMemTableTicketPrinter, &DS::afterScroll, this, &TDMTicketsRetail::FDMemTableTicketPrinterAfterScroll);
    // A save the operator cancels or the database refuses raises: triggered, its error is shown
    // here rather than passed through the toolkit's signal code. The screens call the routines.
    Ui::ConnectShowingErrors(ActionNew, this, &TDMTicketsRetail::ActionNewExecute);
    Ui::ConnectShowingErrors(ActionSave, this, &TDMTicketsRetail::ActionSaveExecute);
}

void TDMTicketsRetail::FDMemTableTicketPrinterBeforeOpen(Data::Dataset *dataset)
{
    FPrinterFields.clear();
    // On a shared server each computer prints on its own rows; a local database has one computer.
    if (DMDatabase && DMDatabase->IsNetworkServer())
        dataset->setFilter(QStringLiteral("machine_id = %1").arg(quotedText(TDMDatabase::GetMachineID())));
    else
        dataset->setFilter(QString());
}

void TDMTicketsRetail::FDMemTableTicketPrinterAfterOpen(Data::Dataset *dataset)
{
    dataset->setFiltered(!dataset->filter().isEmpty());
    if (!FPrinterFields.isEmpty())
        return;
    for (const char *column : printerColumns)
        FPrinterFields.insert(QString::fromLatin1(column), dataset->findField(QString::fromLatin1(column)));
    FPrinterFields.insert(QStringLiteral("barcode_only"), dataset->findField(QStringLiteral("barcode_only")));
}

void TDMTicketsRetail::FDMemTableTicketPrinterAfterClose(Data::Dataset *)
{
    FPrinterFields.clear();
}

void TDMTicketsRetail::FDMemTableTicketPrinterAfterScroll(Data::Dataset *dataset)
{
    if (FPrinterFields.isEmpty() || dataset->isEmpty() || !ReportModule)
        return;
    loadPrinterRow();
}

QString TDMTicketsRetail::GetPrinterLayoutFileName() const
{
    if (!FDMemTableTicketPrinter->isActive() || FDMemTableTicketPrinter->isEmpty())
        return {};
    return Row::LayoutPath(FDMemTableTicketPrinter);
}

void TDMTicketsRetail::ApplyPrinterPageSettings()
{
    const Data::Dataset *rows = FDMemTableTicketPrinter;
    ReportModule->SetCopies(Row::Integer(rows, "copies"));
    ReportModule->SetPrintMode(uint8_t(Row::Integer(rows, "report_print_mode")));
    ReportModule->SetPrintOnSheet(Row::Integer(rows, "report_print_on_sheet"));
    if (Row::Flag(rows, "bin1_enabled"))
        ReportModule->SetFirstPageBin(Row::Text(rows, "bin1"));
    if (Row::Flag(rows, "bin2_enabled"))
        ReportModule->SetOtherPagesBin(Row::Text(rows, "bin2"));
    ReportModule->SetOrientation(uint8_t(Row::Integer(rows, "orientation")));
}

void TDMTicketsRetail::loadPrinterRow()
{
    const Data::Dataset *rows = FDMemTableTicketPrinter;
    ReportModule->LoadTicketFormat(GetPrinterLayoutFileName());
    ReportModule->SetPrinterName(Row::Text(rows, "printer_name"));
    if (Row::Integer(rows, "enable_page_modifications") >= 1)
        ApplyPrinterPageSettings();
    ReportModule->PDFFileNameFormat = Row::Text(rows, "pdf_file_name_format");
    ReportModule->frxPDFExport1->OpenAfterExport = Row::Flag(rows, "pdf_open");
    ReportModule->frxPDFExport1->DefaultPath = pdfFolderOfRow();
}

// The row's folder (the user data folder when it names none) with the sub-folders its mask asks
// for: the computer (1), the ticket table (4), today's date (8, with a date format). A folder
// that cannot be made gives the row's plain folder.
QString TDMTicketsRetail::pdfFolderOfRow() const
{
    const Data::Dataset *rows = FDMemTableTicketPrinter;
    const QString base = Row::Text(rows, "pdf_folder");
    QString folder;
    try {
        folder = TDMLookupTables::TicketPrinterPdfFolder(base, Row::Integer(rows, "pdf_folder_include"), tableText(FDMemTableTicketNumber),
                                                         Row::Text(rows, "pdf_folder_date_format"));
    } catch (const VdError &) {
        return base;
    }
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return base;
    return folder;
}

void TDMTicketsRetail::PrintTickets(const QString &serialNumbers)
{
    const Data::Macro *table = QueryTicketInbound->macros().find(QStringLiteral("table_name"));
    const QString tableName = table ? table->value() : TableName;
    QStringList list;
    for (const QString &serial : serialNumbers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list << serial.trimmed();
    ReportModule->PreviewTicketList(tableName, list);
}

int TDMTicketsRetail::GetTicketNumber(int serialNumber, const QString &tableName)
{
    try {
        const QVariant number = ReadTicketNumberBesideTheWindow(*DMDatabase->GetConnection(), tableName, serialNumber);
        bool whole = false;
        const int ticketNumber = number.toInt(&whole);
        // SQLite gives a column it does not know as its quoted name: no number.
        if (!number.isNull() && !whole)
            throw VdError(QStringLiteral("Ticket %1 of %2 has no ticket number.").arg(serialNumber).arg(tableName));
        return ticketNumber;
    } catch (const Data::AbortError &) {
        throw;
    } catch (const std::exception &) {
        Ui::MessageDlg(QStringLiteral("Could not determine the Ticket # for %1 with Serial # %2.").arg(tableName).arg(serialNumber),
                       Ui::MsgDlgType::Error, Ui::mbOK);
        return 0;
    }
}

bool TDMTicketsRetail::PrepareTicketReport(int serialNumber, const QString &tableName)
{
    makeFirstPrinterRow(tableName);
    Data::MemTable *rows = FDMemTableTicketPrinter;
    if (Row::Text(rows, "table_name") != tableName)
        rows->locate(QStringLiteral("table_name"), tableName, Data::LocateOption::CaseInsensitive);
    rows->first();
    const int count = rows->isActive() ? rows->recordCount() : 0;
    // What the print reads of the stored sale goes in one trip beside the window: its number and
    // the report's rows, for every printer row.
    TReadsAhead ahead;
    ReadAheadOfTicketNumber(ahead, tableName, serialNumber);
    if (count > 0)
        ReportModule->ReadAheadOfTicket(ahead, serialNumber, tableName);
    if (!ahead.Read(*DMDatabase->GetConnection(), QStringLiteral("Reading the ticket...")))
        throw Data::AbortError();
    const int ticketNumber = GetTicketNumber(serialNumber, tableName);
    QStringList files;
    PrintOutcome outcome;
    for (int step = 0; step < count; ++step, rows->next())
        printOnRow(serialNumber, tableName, ticketNumber, outcome, files);
    if (count == 0)
        outcome.addReason(QStringLiteral("no ticket printer is set up for this ticket"));
    PrintOutcomeAlert::Tell(outcome, ticketNumber);
    mailSale(ticketNumber, files);
    return true;
}

// A new site has no printer row for this computer until its first print makes one; the module's
// copy of the rows is taken again when it does.
void TDMTicketsRetail::makeFirstPrinterRow(const QString &tableName)
{
    if (!FirstPrintRow::Ensure(tableName) || !DMLookupTables)
        return;
    DMLookupTables->CopyTicketPrintersTo(FDMemTableTicketPrinter);
    if (!FDMemTableTicketPrinter->isActive())
        FDMemTableTicketPrinter->open();
    linkPrinterRows();
}

// The current printer row: its PDF copy (into the mail when the row says so), then the paper or
// the preview it asks for.
void TDMTicketsRetail::printOnRow(int serialNumber, const QString &tableName, int ticketNumber, PrintOutcome &outcome, QStringList &files)
{
    const Data::MemTable *rows = FDMemTableTicketPrinter;
    const QString printer = Row::Text(rows, "printer_name");
    bool installed = Report::IsReportPrinter(printer);
    if (!installed) {
        Report::FillReportPrinters();
        RefillReportPrinters();
        installed = Report::IsReportPrinter(printer);
    }
    ReportModule->SetShowPrintDialog(false);
    if (!selectSale(serialNumber, tableName)) {
        Ui::MessageDlg(preparationFailedText.arg(Row::Text(rows, "description"), ReportModule->TicketFormatFile), Ui::MsgDlgType::Error,
                       Ui::mbOK);
        outcome.addReason(QStringLiteral("its layout %1 could not be prepared").arg(QFileInfo(ReportModule->TicketFormatFile).fileName()));
        return;
    }
    // Only a file that was written goes into the mail.
    if (Row::Integer(rows, "pdf_write") > 0 && ReportModule->ExportPDFFormatted(ticketNumber)) {
        outcome.addPdf(ReportModule->GetPDFFileName());
        if (Row::Integer(rows, "pdf_email") > 0)
            files << ReportModule->GetPDFFileName();
    }
    if (Row::Integer(rows, "enabled") <= 0) {
        outcome.addReason(QStringLiteral("printing on paper is turned off for this computer"));
        return;
    }
    if (outcome.stopsWithoutPrinters(installed))
        return;
    const bool preview = !installed || Row::Flag(rows, "preview");
    const int pages = Row::Integer(rows, "num_of_pages");
    PrintOnRow::Run(outcome, printer, preview, PrintOnRow::Told::Operator, [&] { return ReportModule->PrintPrepared(preview, pages); });
}

// Whether the sale could be selected and prepared; a database error, or a sale the table does not
// hold (the report prepares an empty page for it), counts as a failure.
bool TDMTicketsRetail::selectSale(int serialNumber, const QString &tableName)
{
    try {
        return ReportModule->SelectTicket(serialNumber, tableName) && ReportModule->FDQueryTicket->isActive()
               && !ReportModule->FDQueryTicket->isEmpty();
    } catch (const Data::AbortError &) {
        throw;
    } catch (const std::exception &) {
        return false;
    }
}

QString TDMTicketsRetail::mailSubject(int ticketNumber) const
{
    const Data::Dataset *register_ = FDMemTableTicketNumber;
    return Row::Text(register_, "label") + QLatin1Char(' ') + Row::Text(register_, "prefix") + Row::Text(register_, "prefix_seperator")
           + QString::number(ticketNumber);
}

// The sale's mail: sent at once by SMTP, without a compose window, when mail is set up and the
// screen gave recipients; a sale nobody asked to have mailed goes out to nobody, silently.
void TDMTicketsRetail::mailSale(int ticketNumber, const QStringList &files)
{
    const TDMEmailSettings settings;
    if (!settings.IsEmailEnabled())
        return;
    TDMSendMail mail(this);
    mail.AddRecipientsFromStrings(EmailRecipients);
    if (mail.GetRecipients().isEmpty())
        return;
    const QString subject = mailSubject(ticketNumber);
    mail.Subject = subject;
    mail.GetPlainText() = QStringList{subject};
    for (const QString &file : files)
        mail.AddAttachment(file);
    if (mail.ActionSendUsingSMTP->isEnabled())
        mail.ActionSendUsingSMTP->trigger();
}

void TDMTicketsRetail::ActionNewExecute()
{
    if (QueryTicketInbound->isEditing())
        ActionSaveExecute();
    QueryTicketInbound->append();
    const QVariant uuid = header("ml_uuid")->value();
    QueryTicketInbound->post();
    QueryTicketInbound->last();
    // Where the list is not read again after the post (the server's events do it), the new row
    // need not be the last one yet: its line must not go to another sale.
    if (!uuid.toString().isEmpty() && header("ml_uuid")->value().toString() != uuid.toString())
        QueryTicketInbound->locate(QStringLiteral("ml_uuid"), uuid);
    QueryTicketItem->append();
    QueryTicketItem->post();
}

void TDMTicketsRetail::ActionSaveExecute()
{
    StoreTheSale();
}

bool TDMTicketsRetail::StoreTheSale()
{
    // A change the database refused earlier waits in the cache as typed: this save sends it
    // again, with whatever was typed since.
    const bool headerWaits = QueryTicketInbound->isActive() && QueryTicketInbound->updatesPending();
    const bool header = QueryTicketInbound->isActive() && QueryTicketInbound->isEditing();
    const bool linePosted = QueryTicketItem->isActive() && QueryTicketItem->isEditing();
    if (linePosted) {
        const QScopedValueRollback waiting(FLinesWaitForHeader, header || headerWaits);
        QueryTicketItem->post();
    }
    if (header) {
        {
            const QScopedValueRollback waiting(FLinesWaitForHeader, true);
            try {
                QueryTicketInbound->post();
            } catch (...) {
                // A header that did not go in stored nothing of the lines either; one that stopped
                // before its store (a rule of its own) leaves the line to go in as it did alone.
                FLinesWaitForHeader = false;
                storeLinesBeside(false);
                throw;
            }
        }
        // A header post with nothing to store leaves the line to go in alone; a header refused
        // keeps its lines waiting with it, never stored without it.
        if (!QueryTicketInbound->updatesPending())
            storeLinesBeside(false);
    } else if (headerWaits && DMDatabase) {
        const QScopedValueRollback waiting(FLinesWaitForHeader, true);
        storeHeaderBeside(*QueryTicketInbound, FInboundPostedEdit, !DMDatabase->IsEventAlerterActive());
    } else if (!linePosted) {
        // The line's post stored it (or met its refusal) already.
        storeLinesBeside(false);
    }
    // Lines the sale owes its prices (their pricing held or cancelled once the header went in)
    // are priced by this save, before a completion stores the sale at the old prices.
    if (SaleWaitsToBeStored())
        return false;
    if (CurrentSaleOwesItsPricing())
        priceOwedLines(QueryTicketInbound->fieldByName(QStringLiteral("serial_number"))->value());
    return true;
}

bool TDMTicketsRetail::SaleWaitsToBeStored() const
{
    for (const Data::Dataset *rows : {static_cast<Data::Dataset *>(QueryTicketInbound), static_cast<Data::Dataset *>(QueryTicketItem)})
        if (rows->isActive() && (rows->isEditing() || rows->updatesPending()))
            return true;
    return false;
}
