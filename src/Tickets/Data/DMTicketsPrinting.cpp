// Printing and e-mailing chosen tickets: the ticket printer rows of this computer drive the
// ticket report module.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Mime/PictureHelpers.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Reports/Printers/TicketPrinterSettings.h"
#include "Reports/Printers/PrinterChoice.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Data/DMTickets.h"

namespace {

// printerValue knows just the columns listed here. A column left out reads as empty even if the
// dataset has it, so a new setting needs its name added here before the report module can see it.
const char *const PrinterColumns[] = {
    "table_name", "printer_name", "description", "enabled", "copies", "num_of_pages", "report_print_mode",
    "report_print_on_sheet", "report_path", "report_file_name", "pdf_write", "pdf_open", "pdf_folder",
    "pdf_file_name_format", "pdf_email", "machine_id", "bin1", "bin1_enabled", "bin2", "bin2_enabled", "preview",
    "enable_page_modifications", "paper_id", "orientation", "pdf_folder_include", "pdf_folder_date_format", "barcode_only"};

QString JoinedLayoutPath(const QString &folder, const QString &fileName)
{
    // With a folder "D:/Forms" and a file "a.fr3" this gives "D:/Forms/a.fr3". An empty folder
    // gives the file name alone, and an absolute file name is returned as it is.
    return folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
}

// The ticket's own table only: a name from a printer row or the ticket query is an identifier.
QString TicketTableOf(const QString &tableName)
{
    // ColumnQuery puts the name straight into its SQL text, so anything that is not a plain
    // identifier is refused with an exception.
    if (!Data::SqlPreprocessor::isIdentifier(tableName))
        throw VdError(QStringLiteral("\"%1\" is not a ticket table.").arg(tableName));
    return tableName;
}

QString ColumnQuery(const char *column, const QString &tableName)
{
    // The column comes from the calling code and the serial number is bound as a parameter. Both
    // texts are filled in by one call, so a percent sign in one cannot be taken for a place
    // marker.
    return QStringLiteral("SELECT %1 FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"%2\" WHERE serial_number = :serial_number")
        .arg(QLatin1String(column), TicketTableOf(tableName));
}

// What the e-mail takes of the chosen printer row.
struct MailPrinter {
    // Held as plain text, so the values stay the same for all tickets of a mail even if the
    // printer list is moved or read again meanwhile.
    QString printerName, reportPath, reportFileName, tableName, ticketLabel;
};

QString TextOf(Data::Dataset *dataset, const char *column)
{
    // A column the dataset does not have reads as empty text, the same as an empty value.
    Data::Field *field = dataset->findField(QString::fromLatin1(column));
    return field ? field->asString() : QString();
}

} // namespace

// ---- the module's own printer list ----

void TDMTickets::FDMemTableTicketPrinterAfterOpen(Data::Dataset *dataset)
{
    // Fields found at an earlier open may be gone, so the map is built anew each time. Columns
    // absent from this dataset are simply not entered.
    FPrinterFields.clear();
    for (const char *column : PrinterColumns)
        if (Data::Field *field = dataset->findField(QString::fromLatin1(column)))
            FPrinterFields.insert(QString::fromLatin1(column), field);
}

QVariant TDMTickets::printerValue(const char *column) const
{
    const QPointer<Data::Field> field = FPrinterFields.value(QString::fromLatin1(column));
    // A column that is not in the map gives an invalid value, which callers then read as 0 or as
    // empty text.
    return field ? field->value() : QVariant();
}

void TDMTickets::FDMemTableTicketPrinterAfterScroll(Data::Dataset *)
{
    // Moving to a printer row is what sets up the report module, so printing has to move to the
    // wanted row first. With no open list, no rows or no report module there is nothing to set.
    if (!FDMemTableTicketPrinter->isActive() || FDMemTableTicketPrinter->isEmpty() || !DMReportCustomTicket)
        return;
    const QString layout = JoinedLayoutPath(printerValue("report_path").toString(), printerValue("report_file_name").toString());
    DMReportCustomTicket->LoadTicketFormat(layout);
    // The report module may end up with another layout file than the one asked for. The row is
    // corrected only when the two differ and both columns exist.
    const QString used = DMReportCustomTicket->TicketFormatFile;
    if (used != layout && FPrinterFields.value(QStringLiteral("report_path")) && FPrinterFields.value(QStringLiteral("report_file_name"))) {
        // Remembered in this module's copy only: the question is not asked again while it lives.
        FDMemTableTicketPrinter->edit();
        // The full path is split back into the two columns, so that joining them on the next visit
        // gives the same file: "D:/Forms/b.fr3" becomes "D:/Forms" and "b.fr3".
        FPrinterFields.value(QStringLiteral("report_path"))->setAsString(QFileInfo(used).path());
        FPrinterFields.value(QStringLiteral("report_file_name"))->setAsString(QFileInfo(used).fileName());
        FDMemTableTicketPrinter->post();
    }
    DMReportCustomTicket->SetPrinterName(printerValue("printer_name").toString());
    ApplyPageSettings();
    ApplyPaperBins();
    DMReportCustomTicket->PDFFileNameFormat = printerValue("pdf_file_name_format").toString();
    // Any number but 0 opens the PDF after the export. An empty or missing setting reads as 0 and
    // leaves it closed.
    DMReportCustomTicket->frxPDFExport1->OpenAfterExport = printerValue("pdf_open").toInt() != 0;
    DMReportCustomTicket->frxPDFExport1->DefaultPath = printerPdfFolder();
}

QString TDMTickets::printerPdfFolder()
{
    // Tries three places in turn: the folder worked out from the row's settings, the plain
    // configured folder if that one cannot be created, and the user's data folder if working it
    // out fails.
    const QString pdfFolder = printerValue("pdf_folder").toString();
    const QString description = TextOf(FDMemTableTicketNumber, "description");
    try {
        // The table's description goes into the folder settings, or the table's own name when it
        // has no description.
        const QString folder = TDMLookupTables::TicketPrinterPdfFolder(
            pdfFolder, printerValue("pdf_folder_include").toInt(),
            description.isEmpty() ? TextOf(FDMemTableTicketNumber, "table_name") : description,
            printerValue("pdf_folder_date_format").toString());
        // mkpath also creates missing parent folders, so it fails only if the path as a whole
        // cannot be made.
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            return pdfFolder;
        return folder;
    } catch (const std::exception &) {
        // This runs whenever the printer row changes, so an error is answered with a usable folder
        // and does not stop the move to that row.
        return GetDMSystem()->GetUserDataFolder();
    }
}

void TDMTickets::ApplyPageSettings()
{
    // The settings code gets a reader instead of a dataset. It asks for columns by name and sees
    // the printer row that is current at that moment.
    if (DMReportCustomTicket)
        TicketPrinterSettings::ApplyPageSettings(*DMReportCustomTicket, [this](const char *column) { return printerValue(column); });
}

void TDMTickets::ApplyPaperBins()
{
    if (DMReportCustomTicket)
        TicketPrinterSettings::ApplyPaperBins(*DMReportCustomTicket, [this](const char *column) { return printerValue(column); });
}

void TDMTickets::PrintTickets(const QStringList &serialNumbers)
{
    if (!FDMemTableTicketPrinter->isActive() || FDMemTableTicketPrinter->isEmpty()) {
        Ui::MessageDlg(QStringLiteral("There are no Ticket Printers defined for this Ticket Table.\n\n"
                                      "To add a Ticket Printer, click Home and then click the Ticket Printers tile."),
                       Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    // Taken from the open ticket query itself, so the serial numbers are looked up in the table
    // they were listed from.
    const QString table = QueryTicket->macroByName(QStringLiteral("table_name")).value();
    if (FDMemTableTicketPrinter->recordCount() == 1) {
        // With one printer there is nothing to choose, and its row is already current, so its
        // settings are in place.
        DMReportCustomTicket->PrintTicketList(table, serialNumbers, true, 1);
        return;
    }
    const QStringList chosen = ChoosePrinters(DataSourceTicketPrinter).selected;
    // Nothing chosen means nothing is printed, without a message.
    if (chosen.isEmpty())
        return;
    for (const QString &key : chosen) {
        // The move to the row is what loads this printer's layout, page settings and bins, by way
        // of the scroll handler. It must therefore come before the printing, once for each
        // printer.
        DataSourceTicketPrinter->dataSet()->locate(QStringLiteral("row_id"), key, Data::LocateOption::CaseInsensitive);
        DMReportCustomTicket->PrintTicketList(table, serialNumbers, true, 1);
    }
    // Returns to the first printer, so the report module is not left with the settings of the last
    // one printed to.
    FDMemTableTicketPrinter->first();
}

// ---- e-mail ----

TDMTicketPrinter *TDMTickets::GetTicketPrinterModule()
{
    // The rows are read again: a print since the module was made may have added this
    // computer's row, or another computer's settings changed them.
    Data::Query *printers = DMTicketPrinter->QueryTicketPrinter;
    if (!printers->isActive())
        openTicketPrinters();
    else
        printers->refresh();
    // Points the ticket number module at the table shown now. Without an open ticket list that
    // step is left out.
    if (QueryTicket->isActive())
        DMTicketNumber->LocateTable(tableName());
    // The module stays the owner, so callers must not delete what they get.
    return DMTicketPrinter.get();
}

QDateTime TDMTickets::GetTicketDate(int serialNumber, const QString &tableName)
{
    try {
        // An unknown ticket, a null date and a failed query all end in the one message below. The
        // first two are thrown on purpose to get there.
        const QVariant value = DMDatabase->GetConnection()->execSQLScalar(ColumnQuery("ticket_date", tableName), {serialNumber});
        if (!value.isValid() || value.isNull())
            throw VdError(QStringLiteral("no ticket date"));
        return value.toDateTime();
    } catch (const std::exception &) {
        Ui::MessageDlg(QStringLiteral("Could not determine the Ticket Date."), Ui::MsgDlgType::Error, Ui::mbOK);
        // An invalid date tells the caller that none was found.
        return {};
    }
}

std::optional<int> TDMTickets::GetTicketNumber(int serialNumber, const QString &tableName)
{
    try {
        const QVariant value = DMDatabase->GetConnection()->execSQLScalar(ColumnQuery("ticket_number", tableName), {serialNumber});
        bool ok = false;
        const int number = value.toInt(&ok);
        // Null is tested as well as the conversion, so a ticket without a number is not reported
        // as number 0.
        if (!ok || value.isNull())
            throw VdError(QStringLiteral("no ticket number"));
        return number;
    } catch (const std::exception &) {
        Ui::MessageDlg(QStringLiteral("Could not determine the Ticket Number."), Ui::MsgDlgType::Error, Ui::mbOK);
        // Kept apart from a real number by the optional, so the caller can leave this ticket out.
        return std::nullopt;
    }
}

int TDMTickets::ExportTicketImages(int serialNumber, const QString &folder, QStringList &files)
{
    Data::Field *serial = QueryTicket->isActive() ? QueryTicket->findField(QStringLiteral("serial_number")) : nullptr;
    if (!serial)
        return 0;
    // Another ticket's pictures must never go out under this one's name.
    if (serial->asInteger() != serialNumber && !QueryTicket->locate(QStringLiteral("serial_number"), serialNumber))
        return 0;
    Data::Query *attachments = QueryTicketAttachment;
    Data::Field *data = attachments->isActive() ? attachments->findField(QStringLiteral("attachment_data")) : nullptr;
    // Without open attachments, or with data that is not a blob, there are no pictures to write,
    // and the mail goes on with the PDF alone.
    if (!data || attachments->isEmpty() || data->dataType() != Data::FieldType::Blob)
        return 0;
    const QString table = QueryTicket->macroByName(QStringLiteral("table_name")).value();
    const int ticketNumber = QueryTicket->fieldByName(QStringLiteral("ticket_number"))->asInteger();
    for (attachments->first(); !attachments->eof(); attachments->next()) {
        // Ticket 1042 of a table called tickets with attachment row 7 gives "tickets-1042-7.jpg".
        // The row id keeps several pictures of one ticket apart.
        const QString path = QDir(folder).filePath(QStringLiteral("%1-%2-%3.jpg")
                                                       .arg(table)
                                                       .arg(ticketNumber)
                                                       .arg(attachments->fieldByName(QStringLiteral("row_id"))->asInteger()));
        // Written again on every run: a file left from an earlier run may show an older picture.
        // A picture that cannot be written stops the mail with its reason.
        const QImage picture = QImage::fromData(data->asBytes());
        // Attachments that cannot be read as a picture, such as a text document, are left out
        // without a message.
        if (picture.isNull())
            continue;
        SavePictureFile(picture, path, "JPG");
        files << path;
    }
    // The loop ran past the last row, so the list is put back on its first.
    attachments->first();
    // Counts the attachment rows, including those passed over. The files actually written are the
    // ones added to the list.
    return attachments->recordCount();
}

int TDMTickets::SendTicketEmail(const QStringList &files)
{
    if (files.isEmpty())
        return 0;
    // Ends with this function, so both ways of sending below have to finish with it before the
    // return.
    TDMSendMail mail(this);
    QStringList names;
    for (const QString &file : files)
        names << QFileInfo(file).completeBaseName();
    // A single file lends the mail its name. Several share a general subject, and their names are
    // listed in the body either way.
    mail.Subject = files.size() == 1 ? names.first() : QStringLiteral("Tickets");
    mail.GetPlainText() << names.join(QStringLiteral(", "));
    mail.AddAttachments(&files);
    // The user's own mail program is preferred when its action is enabled. Otherwise the mail is
    // composed and sent from here.
    if (mail.ActionSendUsingDefaultClient->isEnabled()) {
        mail.ActionSendUsingDefaultClient->trigger();
        return 0;
    }
    ComposeAndSend(mail, [&mail] { SendComposedEmail(mail); });
    return 0;
}

void TDMTickets::EmailTickets(const QStringList &serialNumbers)
{
    if (serialNumbers.isEmpty())
        return;
    Data::Query *printers = GetTicketPrinterModule()->QueryTicketPrinter;
    if (!printers->isActive() || printers->isEmpty())
        return;
    // Decides the printer when there is just one. With several, the chooser moves on from here.
    printers->first();
    if (printers->recordCount() > 1) {
        // The row left current by the chooser is the one read below. Declining it cancels the
        // whole mail.
        if (!ChoosePrinters(DMTicketPrinter->DataSourceTicketPrinter, false).accepted)
            return;
    }
    const MailPrinter printer{TextOf(printers, "printer_name"), TextOf(printers, "report_path"), TextOf(printers, "report_file_name"),
                              TextOf(printers, "table_name"), TextOf(printers, "ticket_label")};
    QStringList files;
    for (const QString &line : serialNumbers) {
        DMReportCustomTicket->LoadTicketFormat(JoinedLayoutPath(printer.reportPath, printer.reportFileName));
        DMReportCustomTicket->SetPrinterName(printer.printerName);
        ApplyPageSettings();
        bool ok = false;
        const int serialNumber = line.trimmed().toInt(&ok);
        // One unreadable serial number stops everything. The mail is sent after the loop, so none
        // has gone out by then.
        if (!ok)
            throw VdError(QStringLiteral("\"%1\" is not a ticket serial number.").arg(line));
        DMReportCustomTicket->SelectTicket(printer.tableName, serialNumber);
        // Mailed files are named by the printer's label, not by the file name format used when
        // printing. It has to be set before the export.
        DMReportCustomTicket->PDFFileNameFormat = printer.ticketLabel;
        DMReportCustomTicket->SetPDFPath(DMTicketPrinter->GetPDFFolder(GetTicketDate(serialNumber, printer.tableName).date()));
        // A ticket whose number cannot be read gets no file: a PDF named 0 would say nothing.
        const std::optional<int> ticketNumber = GetTicketNumber(serialNumber, printer.tableName);
        if (!ticketNumber)
            continue;
        // A ticket whose PDF was not exported is left out together with its pictures, and the
        // others are still mailed.
        if (!DMReportCustomTicket->ExportTicketPDF(*ticketNumber))
            continue;
        const QString pdf = DMReportCustomTicket->GetPDFFileName();
        files << pdf;
        // The pictures go into the same folder as the PDF and join the same list, right after
        // their ticket's PDF.
        ExportTicketImages(serialNumber, QFileInfo(pdf).path(), files);
    }
    // One mail carries the files of all tickets. If none produced a file, SendTicketEmail returns
    // at once and no mail is opened.
    SendTicketEmail(files);
}
