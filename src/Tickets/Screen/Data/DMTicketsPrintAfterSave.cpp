// Printing a ticket on the ticket printers of its table right after it was saved, with its PDF
// files and the mail of those files.
#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>

#include "Database/DMDatabase.h"
#include "Database/ReadsAhead.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Helper/System/SystemHelpers.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Reports/Printers/PrintOnRow.h"
#include "Reports/Printers/PrintOutcome.h"
#include "Reports/Printers/TicketPrinterDefaults.h"
#include "Tickets/Data/Dialogs/CashSaleDialog.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"

namespace Row = TicketPrinterRow;

namespace {

const QString NoPrintersText = QStringLiteral(
    "The Ticket has been saved but no Ticket Printers are defined for this Ticket Table.\n\nTo add a Ticket Printer, click Home and "
    "then click the Ticket Printers tile.");
const QString MissingPrinterText = QStringLiteral(
    "Vendrel is set up to use the following printer:\n\n[B]%1[/B]\n\nThat printer is no longer available.\n\nThe Ticket will print "
    "on the default printer:\n\n[B]%2[/B]");
const QString NoPrinterWithPdfText = QStringLiteral(
    "No printer is set up on this computer, so the Ticket was saved but not printed.\n\nIts PDF file is:\n\n[B]%1[/B]\n\nTo print "
    "Tickets on paper, add a printer in the system's printer settings.");
const QString NoPrintersReprintText = QStringLiteral(
    "No Ticket Printers are defined for this Ticket Table.\n\nTo add a Ticket Printer, click Home and then click the Ticket Printers tile.");
const QString NoPrinterReprintText = QStringLiteral(
    "No printer is set up on this computer, so the Ticket was not printed.\n\nTo print Tickets on paper, add a printer in the system's "
    "printer settings.");
const QString NoPrinterWithPdfReprintText = QStringLiteral(
    "No printer is set up on this computer, so the Ticket was not printed.\n\nIts PDF file is:\n\n[B]%1[/B]\n\nTo print Tickets on "
    "paper, add a printer in the system's printer settings.");
const QString NoPrinterText = QStringLiteral(
    "No printer is set up on this computer, so the Ticket was saved but not printed.\n\nTo print Tickets on paper, add a printer in "
    "the system's printer settings. To keep a PDF file of every Ticket, turn on PDF writing for the Ticket Printer (click Home and "
    "then click the Ticket Printers tile).");

// The printers are there but the print server did not list them: the operator prints the ticket
// again once it answers, rather than set up a printer the computer has.
const QString UnlistedPrintersText = QStringLiteral("The printers could not be listed: %1, so the Ticket was %2not printed.");
const QString UnlistedPrintersPdfText = QStringLiteral("\n\nIts PDF file is:\n\n[B]%1[/B]");
const QString UnlistedPrintersAgainText = QStringLiteral("\n\nPrint it again with Last Ticket once the print server answers.");

// Where the row's printer is gone. A row without a printer name prints on the default printer
// without a word; with no printer on the computer at all the row does not print (the caller
// says so once for the whole ticket).
enum class RowPrinter { Installed, NoPrinterAtAll };

RowPrinter choosePrinter(TDMReportCustomTicket &report, const QString &defaultPrinter)
{
    if (report.IsPrinterInstalled())
        return RowPrinter::Installed;
    const QStringList installed = Report::ReportPrinters();
    if (installed.isEmpty())
        return RowPrinter::NoPrinterAtAll;
    const QString fallback = installed.contains(defaultPrinter) ? defaultPrinter : installed.first();
    const QString wanted = report.GetPrinterName();
    report.SetPrinterName(fallback);
    if (!wanted.trimmed().isEmpty())
        Ui::MessageDlg(MissingPrinterText.arg(wanted, fallback), Ui::MsgDlgType::Information, Ui::mbOK);
    return RowPrinter::Installed;
}

// What one run of print-after-save collects for the mail.
struct MailFiles {
    QStringList files;
    // PDF files that were to be mailed but were not written.
    QStringList failed;
};

// Whether a row of the table's printers prints for the operation.
bool printsFor(Data::Dataset &rows, int operation)
{
    for (rows.first(); !rows.eof(); rows.next())
        if ((Row::Integer(&rows, "ticket_operation") & operation) != 0)
            return true;
    return false;
}

void alertMail(const QString &text)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QStringLiteral("Email"), text, TDMAlertWindowHelpers::ImageWarning, false);
}

} // namespace

bool TDMTicketsPrint::PrintTicketAfterSave(int serialNumber, const QString &tableName, int operation)
{
    DMTicketNumber->LocateTable(tableName);
    Data::Dataset *rows = TicketPrinterRows();
    if (!rows || rows->isEmpty()) {
        Ui::MessageDlg(FReprinting ? NoPrintersReprintText : NoPrintersText, Ui::MsgDlgType::Error, Ui::mbOK);
        return false;
    }
    LastSerialNumber = serialNumber;
    ShowCashSaleDialog(tableName, serialNumber, false);
    // What the print reads of the stored ticket goes in one trip beside the window: its number,
    // its date and the report's rows, for every printer row.
    TReadsAhead ahead;
    ReadAheadOfTicketDateAndNumber(ahead, tableName, serialNumber);
    if (printsFor(*rows, operation))
        DMReportCustomTicket->ReadAheadOfTicket(ahead, tableName, serialNumber);
    if (!ahead.Read(*DMDatabase->GetConnection(), QStringLiteral("Reading the ticket..."), DMReportCustomTicket->SelectProgressAfterMs))
        throw Data::AbortError();
    const int ticketNumber = GetTicketNumber(tableName, serialNumber);

    MailFiles mail;
    QStringList written;
    bool unprinted = false;
    PrintOutcome outcome;
    rows->first();
    const int rowCount = rows->recordCount();
    for (; !rows->eof(); rows->next()) {
        if ((Row::Integer(rows, "ticket_operation") & operation) == 0)
            continue;
        LoadTicketPrinterLayout();
        DMReportCustomTicket->SetPrinterName(Row::Text(rows, "printer_name"));
        ApplyPageSettings();
        ApplyPaperBins();
        DMReportCustomTicket->SelectTicket(tableName, serialNumber);
        if (Row::Flag(rows, "pdf_write") && writeAfterSavePdf(tableName, serialNumber, ticketNumber, mail.files, mail.failed))
            written << DMReportCustomTicket->GetPDFFileName();
        // A row that only writes its PDF needs no printer.
        if (!Row::Flag(rows, "enabled"))
            continue;
        if (choosePrinter(*DMReportCustomTicket, GetDefaultPrinterName()) == RowPrinter::NoPrinterAtAll) {
            unprinted = true;
            continue;
        }
        const bool preview = Row::Flag(rows, "preview");
        DMReportCustomTicket->SetShowPrintDialog(preview);
        if (rowCount < 2 || !Row::Flag(rows, "barcode_only") || PrintBarcode) {
            // A printer that did not take the ticket is told; the other rows and the mail go on.
            const int pages = std::max(0, Row::Integer(rows, "num_of_pages"));
            PrintOnRow::Run(outcome, DMReportCustomTicket->GetPrinterName(), preview, PrintOnRow::Told::Operator,
                            [&] { return DMReportCustomTicket->PrintPrepared(preview, pages); });
        }
    }
    if (unprinted)
        tellNotPrinted(written);
    mailAfterSave(ticketNumber, mail.files, mail.failed);
    ActionPrintTicketLast->setEnabled(true);
    return true;
}

// The row's PDF, named by the row's file-name format; when the row mails it, its path and the
// ticket's pictures go into the mail (a PDF that was not written goes to `failed` instead).
bool TDMTicketsPrint::writeAfterSavePdf(const QString &tableName, int serialNumber, int ticketNumber, QStringList &files,
                                        QStringList &failed)
{
    const Data::Dataset *rows = TicketPrinterRows();
    const QDate ticketDate = GetTicketDate(tableName, serialNumber).date();
    const QString format = Row::Text(rows, "pdf_file_name_format");
    DMReportCustomTicket->PDFFileNameFormat = format.isEmpty() ? TicketPrinterDefaults::DefaultPdfFileNameFormat : format;
    DMReportCustomTicket->SetPDFPath(DMTicketPrinter->GetPDFFolder(ticketDate));
    const bool exported = DMReportCustomTicket->ExportPDFFormatted(ticketNumber);
    const QString pdf = DMReportCustomTicket->GetPDFFileName();
    const bool written = exported && QFileInfo(pdf).isFile();
    if (!Row::Flag(rows, "pdf_email"))
        return written;
    if (!written) {
        failed << pdf;
        return false;
    }
    files << pdf;
    ExportAttachmentImages(serialNumber, QFileInfo(pdf).path(), files);
    return true;
}

// The ticket was to print but the computer has no printer (or its print server listed none): one
// message for the ticket, with the PDF files that were written in its place.
void TDMTicketsPrint::tellNotPrinted(const QStringList &pdfs)
{
    QStringList shown;
    for (const QString &pdf : pdfs)
        shown << QDir::toNativeSeparators(pdf);
    const QString files = shown.join(QLatin1Char('\n'));
    if (const QString unlisted = Report::ReportPrintersFailure(); !unlisted.isEmpty()) {
        Ui::MessageDlg(UnlistedPrintersText.arg(unlisted, FReprinting ? QString() : QStringLiteral("saved but ")) +
                           (pdfs.isEmpty() ? QString() : UnlistedPrintersPdfText.arg(files)) + UnlistedPrintersAgainText,
                       Ui::MsgDlgType::Warning, Ui::mbOK);
        return;
    }
    const QString &none = FReprinting ? NoPrinterReprintText : NoPrinterText;
    const QString &withPdf = FReprinting ? NoPrinterWithPdfReprintText : NoPrinterWithPdfText;
    Ui::MessageDlg(pdfs.isEmpty() ? none : withPdf.arg(files), Ui::MsgDlgType::Information, Ui::mbOK);
}

bool TDMTicketsPrint::ReprintTicket(int serialNumber, const QString &tableName, int operation)
{
    FReprinting = true;
    const auto done = qScopeGuard([this] { FReprinting = false; });
    return PrintTicketAfterSave(serialNumber, tableName, operation);
}

// One mail of the collected files: through the desktop's mail program when that route is on,
// else by SMTP to the recipients. Nothing goes out when a PDF to be mailed was not written, and
// the operator is told whenever a due mail did not go out. A ticket whose customer, order, truck
// and company ask for no mail is no due mail: the default printer row and the shared relay account
// make the files of every ticket, and a site that never mails tickets hears nothing of it.
void TDMTicketsPrint::mailAfterSave(int ticketNumber, const QStringList &files, const QStringList &failed)
{
    const TDMEmailSettings settings;
    if ((files.isEmpty() && failed.isEmpty()) || !settings.IsEmailEnabled())
        return;
    if (!failed.isEmpty()) {
        alertMail(QStringLiteral("The Ticket was not e-mailed: its PDF file could not be written.\n\n")
                  + QDir::toNativeSeparators(failed.join(QLatin1Char('\n'))));
        return;
    }
    TDMSendMail mail(this);
    mail.GetRecipients() = EmailRecipients;
    const QString text = QStringLiteral("%1%2").arg(DMTicketNumber->GetNumberPrefix()).arg(ticketNumber);
    mail.Subject = text.trimmed();
    mail.GetPlainText() = QStringList{text};
    for (const QString &file : files)
        mail.AddAttachment(file);
    if (mail.ActionSendUsingDefaultClient->isEnabled()) {
        mail.ActionSendUsingDefaultClient->trigger();
    } else if (!mail.GetRecipients().isEmpty() && mail.ActionSendUsingSMTP->isEnabled()) {
        mail.ActionSendUsingSMTP->trigger();
    } else if (EmailAsked) {
        alertMail(QStringLiteral("The Ticket was not e-mailed: it has no recipients."));
    }
}
