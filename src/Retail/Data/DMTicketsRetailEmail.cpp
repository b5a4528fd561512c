// Mailing chosen sales: one PDF file each, written with the settings of the table's first printer
// row, in one mail through the desktop's mail program or the compose dialog and SMTP.
#include "Retail/Data/DMTicketsRetail.h"

#include <QDir>
#include <QFileInfo>

#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Retail/Print/DMReportCustomTicketRetail.h"
#include "Reports/PdfFileNameFormat.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"

namespace Row = TicketPrinterRow;

// The row's name format with the extension the mail's files carry: ".pdf" is added unless the
// format already holds it (in that letter case).
QString TDMTicketsRetail::EmailPdfNameFormat(const QString &stored)
{
    if (stored.isEmpty())
        return FallbackPdfFileNameFormat;
    return stored.contains(QLatin1String(".pdf")) ? stored : stored + QStringLiteral(".pdf");
}

void TDMTicketsRetail::EmailTickets(const QList<TRetailTicketEntry> &tickets, bool regenerate)
{
    if (tickets.isEmpty())
        return;
    const QString missing = emailSetUpMissing();
    if (!missing.isEmpty()) {
        tellEmailNotSent(missing);
        return;
    }
    Data::MemTable *rows = FDMemTableTicketPrinter;
    rows->first();
    const QString format = EmailPdfNameFormat(Row::Text(rows, "pdf_file_name_format"));
    // The row's folder as print after save makes it: never the root of the file system.
    const QString folder = pdfFolderOfRow();
    const QString tableName = Row::Text(FDMemTableTicketNumber, "table_name");
    QStringList files;
    for (const TRetailTicketEntry &ticket : tickets) {
        const QString fileName = FormatPdfFileName(format, ticket.TicketNumber);
        QString path = QDir(folder).filePath(fileName);
        if (regenerate || !QFileInfo::exists(path)) {
            ReportModule->SetPrinterName(Row::Text(rows, "printer_name"));
            ReportModule->LoadTicketFormat(GetPrinterLayoutFileName());
            ReportModule->SetShowPrintDialog(false);
            if (!selectSale(ticket.SerialNumber, tableName))
                continue;
            Report::PdfExportFilter *pdf = ReportModule->frxPDFExport1;
            pdf->DefaultPath = folder;
            pdf->FileName = fileName;
            pdf->OpenAfterExport = false;
            pdf->Info.subject = QFileInfo(fileName).completeBaseName();
            pdf->Info.title = pdf->Info.subject;
            // Only a file that was written goes into the mail.
            if (!ReportModule->ExportPDF())
                continue;
            path = ReportModule->GetPDFFileName();
        }
        files << path;
    }
    if (files.isEmpty()) {
        tellEmailNotSent(QStringLiteral("No PDF file of the chosen tickets could be written (layout %1).").arg(GetPrinterLayoutFileName()));
        return;
    }
    mailTickets(files);
}

// What keeps the chosen sales from being mailed before any file is written, or nothing.
QString TDMTicketsRetail::emailSetUpMissing() const
{
    if (!TDMEmailSettings().IsEmailEnabled())
        return TDMEmailSettings::NotSetUpText();
    const Data::MemTable *rows = FDMemTableTicketPrinter;
    if (!rows->isActive() || rows->isEmpty())
        return QStringLiteral("No ticket printer is set up for this ticket table on this computer: set one up in the Ticket Printers tile.");
    return QString();
}

// The screen's Email always ends in "sent" or a reason: on screen and in the log.
void TDMTicketsRetail::tellEmailNotSent(const QString &reason)
{
    TDMSendMail mail(this);
    mail.AddRecipientsFromStrings(EmailRecipients);
    mail.ShowNotSent(reason);
}

void TDMTicketsRetail::mailTickets(const QStringList &files)
{
    TDMSendMail mail(this);
    mail.Subject = QStringLiteral("Tickets");
    QStringList names;
    for (const QString &file : files) {
        mail.AddAttachment(file);
        names << QFileInfo(file).completeBaseName();
    }
    mail.GetPlainText() = QStringList{names.join(QLatin1Char(',')).remove(QLatin1Char('"')).replace(QLatin1Char(','), QStringLiteral(", "))};
    mail.AddRecipients(EmailRecipients.join(QLatin1Char(',')));
    SendByMailProgramOrComposed(mail);
}
