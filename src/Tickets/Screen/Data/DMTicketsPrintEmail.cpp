// E-mailing chosen tickets as PDF files with their pictures, in one mail that the operator
// addresses.
#include <QDialog>
#include <QFileInfo>
#include <memory>

#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Component.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Reports/Printers/PrinterChoice.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"

namespace Row = TicketPrinterRow;

namespace {

// Blanks around the number are accepted: " 42 " gives 42. Empty text, "4a" or a number too large
// for an int throws, and the message quotes the text as it came.
int wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw VdError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace

void TDMTicketsPrint::EmailTicketsAsPDF(const QStringList &serialNumbers)
{
    Data::Dataset *rows = TicketPrinterRows();
    if (serialNumbers.isEmpty() || !rows || rows->isEmpty())
        return;
    rows->first();
    // The question is asked from two printers on; declining it ends the work before any file is
    // written.
    if (rows->recordCount() >= 2) {
        if (!ChoosePrinters(DataSourceTicketPrinter, false).accepted)
            return;
    }
    // Read after the question, from the row that is current by then, and kept for all tickets of
    // the loop.
    const QString printerName = Row::Text(rows, "printer_name");
    const QString tableName = Row::Text(rows, "table_name");
    const QString tableDescription = Row::Text(rows, "table_description");
    const QString ticketLabel = Row::Text(rows, "ticket_label");

    QStringList files;
    QStringList failed;
    for (const QString &text : serialNumbers) {
        // The layout is loaded anew for every ticket, before the printer name and the page
        // settings are applied to it.
        LoadTicketPrinterLayout();
        DMReportCustomTicket->SetPrinterName(printerName);
        ApplyPageSettings();
        const int serialNumber = wholeNumber(text);
        DMReportCustomTicket->SelectTicket(tableName, serialNumber);
        DMReportCustomTicket->PDFFileNameFormat = ticketLabel;
        DMReportCustomTicket->SetPDFSubject(tableDescription);
        // The folder follows the ticket's own date, so the files of one mail may lie in different
        // folders.
        DMReportCustomTicket->SetPDFPath(DMTicketPrinter->GetPDFFolder(GetTicketDate(tableName, serialNumber).date()));
        const bool written = DMReportCustomTicket->ExportTicketPDF(GetTicketNumber(tableName, serialNumber));
        const QString pdf = DMReportCustomTicket->GetPDFFileName();
        // A PDF counts as written only when the export reports success and the file is really on
        // disk.
        if (!written || !QFileInfo(pdf).isFile()) {
            failed << pdf;
            continue;
        }
        files << pdf;
        ExportAttachmentImages(serialNumber, QFileInfo(pdf).path(), files);
    }
    // One failed PDF stops the whole mail: with three tickets and one failure nothing is sent, and
    // the operator sees the paths that failed.
    if (!failed.isEmpty()) {
        if (DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowAlert(QStringLiteral("Email"),
                                            QStringLiteral("The Tickets were not e-mailed: these PDF files could not be written.\n\n")
                                                + failed.join(QLatin1Char('\n')),
                                            TDMAlertWindowHelpers::ImageWarning, false);
        return;
    }
    SendTicketEmail(files);
}

int TDMTicketsPrint::SendTicketEmail(const QStringList &files)
{
    if (files.isEmpty())
        return 0;
    TDMSendMail mail(this);
    // A single file gives its name without the last extension to subject and text: "T.100.pdf"
    // becomes "T.100".
    if (files.size() == 1) {
        mail.Subject = QFileInfo(files.front()).completeBaseName();
        mail.GetPlainText() = QStringList{mail.Subject};
    } else {
        QStringList names;
        for (const QString &file : files)
            names << QFileInfo(file).completeBaseName();
        mail.Subject = QStringLiteral("Tickets");
        // The names are joined by bare commas, quotes are dropped, and then every comma gets a
        // space: A and B become "A, B".
        mail.GetPlainText() = QStringList{names.join(QLatin1Char(',')).remove(QLatin1Char('"')).replace(QLatin1Char(','), QStringLiteral(", "))};
    }
    mail.AddAttachments(&files);
    SendByMailProgramOrComposed(mail);
    return 0;
}
