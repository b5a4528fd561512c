// What a kiosk does with a finished weighing: the save path around the data module's write,
// the camera snapshots stored with the ticket, and the print loop over this computer's ticket
// printers with its PDF files and the summary mail.
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>

#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Lookups/TicketTablesCaughtUp.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Printers/FirstPrintRow.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"
#include "Unattended/Common/Data/DMUnattendedBase.h"

namespace Row = TicketPrinterRow;

namespace {

// The ticket's row of its table by serial number (the number, or the summary of the mail), read
// beside the window where it can be: just after the store another computer may take the ticket
// table, and the station must go on answering its card reader and signals. A station shows no
// progress window (nobody stands there to cancel): the read waits at most the lock wait.
class StoredTicketRow {
public:
    StoredTicketRow(const QString &columns, const QString &tableName, int serialNumber)
    {
        m_query.setConnection(DMDatabase->GetConnection());
        m_query.updateOptions().readOnly = true;
        m_query.setSql(QStringLiteral("SELECT %1\nFROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\"\nWHERE serial_number = :serial_number")
                           .arg(columns));
        m_query.macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
        m_query.paramByName(QStringLiteral("serial_number")).setValue(serialNumber);
        if (!ReadsGoBeside(*m_query.connection())) {
            m_query.open();
            return;
        }
        m_read = std::make_unique<TRowsReadAlong>(m_query);
        ReadBesideTheWindow(*m_query.connection(), QStringLiteral("Reading"), QStringLiteral("Reading the ticket..."), m_read->Reading(),
                            TApplyBeside::NoProgressWindow);
    }
    // Empty when the read did not come about.
    const Data::Dataset &Row() const
    {
        if (m_read && m_read->Rows())
            return *m_read->Rows();
        return m_query;
    }

private:
    Data::Query m_query;
    std::unique_ptr<TRowsReadAlong> m_read;
};

QString textOf(const Data::Dataset &row, const char *column)
{
    const Data::Field *field = row.findField(QString::fromLatin1(column));
    return field ? field->asString() : QString();
}

int integerOf(const Data::Dataset &row, const char *column)
{
    const Data::Field *field = row.findField(QString::fromLatin1(column));
    return field && !field->isNull() ? field->asInteger() : 0;
}

QString contactOf(const Data::Dataset *list)
{
    if (!list->isActive() || list->isEmpty())
        return QString();
    return textOf(*list, "contact_email");
}

} // namespace

int TFrameUnattendedKiosk::RunSavePath(const QString &routine, int operation, const TicketWrite &write, QString &tableName)
{
    tableName.clear();
    FSaving = true;
    const auto saved = qScopeGuard([this] { FSaving = false; });
    // What fails here is told to the driver in the station's words, not in an alert over its
    // buttons.
    const TDMDatabase::ErrorsToldByCaller told(DMDatabase);
    SetSaveButtonsEnabled(false);
    // A Print of another path in the same operation (the driver went back and chose another
    // operation) is a weighing of its own.
    if (FStoredTicket && FStoredTicket->routine != routine)
        FStoredTicket.reset();
    try {
        if (!FStoredTicket) {
            if (!JudgeWeight(routine)) {
                SetSaveButtonsEnabled(true);
                return 0;
            }
            BeforeTicketWrite(operation);
            const int serial = write(tableName);
            if (serial <= 0) {
                const QString why = TicketWriteError();
                Log(routine, QStringLiteral("The ticket was not stored."), why.left(255));
                ShowSaveFailed(false);
                // A lost connection holds the buttons until the restore.
                SetSaveButtonsEnabled(FOutageNotice.isEmpty());
                return 0;
            }
            FStoredTicket = StoredTicket{routine, tableName, serial, false};
        }
        const StoredTicket stored = *FStoredTicket;
        tableName = stored.tableName;
        if (!stored.snapshotsSaved) {
            // Snapshots are stored once for the row, also when storing them fails half way.
            FStoredTicket->snapshotsSaved = true;
            SaveSnapshots(stored.serialNumber, operation, stored.tableName);
        }
        PrintTicket(stored.tableName, stored.serialNumber, operation);
        FTicketDone = true;
        ShowSaveCompleted(operation);
        return stored.serialNumber;
    } catch (const std::exception &error) {
        Log(routine, QStringLiteral("The ticket was stored but not printed."), QString::fromUtf8(error.what()).left(255),
            FStoredTicket ? QString::number(FStoredTicket->serialNumber) : QString());
        ShowSaveFailed(FStoredTicket.has_value());
        SetSaveButtonsEnabled(FOutageNotice.isEmpty());
        return FStoredTicket ? FStoredTicket->serialNumber : 0;
    }
}

bool TFrameUnattendedKiosk::ScaleHasWeight() const
{
    // A frame without a number (dashes on the indicator) keeps the scale live but carries no weight.
    return (!FDMScale->NoData && FDMScale->HasWeight()) || FDMScale->IsManualWeight();
}

void TFrameUnattendedKiosk::SetSaveButtonsEnabled(bool enabled)
{
    Ui::WizardControl *wizard = KioskWizard();
    using Button = Ui::WizardControl::Button;
    for (Button kind : {Button::Cancel, Button::Back, Button::Next, Button::Finish})
        wizard->button(kind)->setEnabled(enabled);
    wizard->endTapGuard();
}

void TFrameUnattendedKiosk::ForgetStoredTicket()
{
    FStoredTicket.reset();
    CancelSettleWait();
}

void TFrameUnattendedKiosk::SaveSnapshots(int serialNumber, int operation, const QString &tableName)
{
    TFrameIPCamera *cameras = KioskCamera();
    if (!cameras)
        return;
    cameras->CaptureImages(operation, 1, 1);
    Data::Query &attachments = *KioskData()->QueryTicketAttachment;
    attachments.close();
    attachments.macroByName(QStringLiteral("table_name_attachment")).setAsIdentifier(tableName + QStringLiteral("_attachment"));
    attachments.open();
    QImage image;
    QByteArray bytes;
    QBuffer stream(&bytes);
    for (const QByteArray &picture : std::as_const(cameras->Images)) {
        attachments.append();
        attachments.fieldByName(QStringLiteral("serial_number"))->setAsInteger(serialNumber);
        attachments.fieldByName(QStringLiteral("mime_type"))->setAsString(QStringLiteral("image/jpeg"));
        image.loadFromData(picture, "JPEG");
        stream.close();
        bytes.clear();
        stream.open(QIODevice::WriteOnly);
        image.save(&stream, "JPEG");
        attachments.fieldByName(QStringLiteral("attachment_data"))->setValue(bytes);
        attachments.post();
    }
    attachments.close();
}

int TFrameUnattendedKiosk::ticketNumberOf(const QString &tableName, int serialNumber)
{
    const StoredTicketRow ticket(QStringLiteral("ticket_number"), tableName, serialNumber);
    return ticket.Row().isEmpty() ? 0 : integerOf(ticket.Row(), "ticket_number");
}

bool TFrameUnattendedKiosk::PrintTicket(const QString &tableName, int serialNumber, int operation)
{
    // What the print reads again (a register another computer holds) is waited for without a
    // window: nobody at the station would press its Cancel.
    const Ui::NoProgressWindows nobodyToCancel;
    FPrintOutcome = PrintOutcome();
    FMailedPdfs.clear();
    const int ticketNumber = ticketNumberOf(tableName, serialNumber);
    // A station runs for days: a table registered since it opened is read in first, so that the
    // ticket goes by its own register row and printers, not by the row the lists stood on.
    CatchUpTicketTablesFor(tableName);
    if (DMLookupTables->GetTicketTableName() != tableName)
        DMLookupTables->LocateTicketTable(tableName);
    // A new site has no printer row for this computer until its first print makes one; the
    // station prints weigh-ins and completed tickets on it.
    if (FirstPrintRow::Ensure(tableName, FirstPrintRow::StationOperations))
        Log(QStringLiteral("PrintTicket()"), QStringLiteral("A ticket printer row was made for this computer."), tableName);
    Data::Dataset *rows = DMLookupTables->FDMemTableTicketPrinter;
    bool anyRow = false;
    bool rowOfTable = false;
    if (rows->isActive()) {
        for (rows->first(); !rows->eof(); rows->next()) {
            if (Row::Text(rows, "table_name") != tableName)
                continue;
            rowOfTable = true;
            if ((Row::Integer(rows, "ticket_operation") & operation) == 0)
                continue;
            anyRow = true;
            printOnRow(tableName, serialNumber, ticketNumber);
        }
    }
    // Where the table has rows for the other operation only, the office reads which is missing.
    if (!anyRow)
        FPrintOutcome.addReason(!rowOfTable    ? QStringLiteral("no ticket printer is set up for this ticket")
                                : operation == 1 ? QStringLiteral("no ticket printer is set up for weigh-ins")
                                                 : QStringLiteral("no ticket printer is set up for completed tickets"));
    Log(QStringLiteral("PrintTicket()"), QStringLiteral("Ticket %1: %2.").arg(ticketNumber).arg(FPrintOutcome.text()),
        FPrintOutcome.pdfs().join(QLatin1Char(';')).left(255));
    mailTicket(tableName, serialNumber, ticketNumber, FMailedPdfs);
    TicketPrinted();
    return FPrintOutcome.kind() != PrintOutcome::Kind::NotPrinted;
}

QString TFrameUnattendedKiosk::PrintOutcomeText() const
{
    return FPrintOutcome.sentence(QStringLiteral("Your Ticket")) + QStringLiteral("\r\n\r\nPlease move off the scale.");
}

void TFrameUnattendedKiosk::printOnRow(const QString &tableName, int serialNumber, int ticketNumber)
{
    const Data::Dataset *rows = DMLookupTables->FDMemTableTicketPrinter;
    TDMReportCustomTicket &report = *KioskData()->TicketReport;
    const QString layout = Row::LayoutPath(rows);
    const QString printer = Row::Text(rows, "printer_name");
    Log(QStringLiteral("PrintTicket()"), printer, layout);
    // Nobody at a terminal can choose a layout: a missing one is told, never asked for.
    if (!QFileInfo(layout).isFile()) {
        Log(QStringLiteral("PrintTicket()"), QStringLiteral("The ticket layout is missing."), layout);
        FPrintOutcome.addReason(QStringLiteral("its layout %1 is missing").arg(QFileInfo(layout).fileName()));
        return;
    }
    report.LoadTicketFormat(layout);
    report.SetPrinterName(printer);
    report.SetShowPrintDialog(false);
    if (Row::Integer(rows, "enable_page_modifications") != 0) {
        report.SetCopies(Row::Integer(rows, "copies"));
        report.SetPrintMode(uint8_t(Row::Integer(rows, "report_print_mode") & 0xFF));
        report.SetPrintOnSheet(Row::Integer(rows, "report_print_on_sheet"));
        if (Row::Integer(rows, "bin1_enabled") != 0)
            report.SetFirstPageBin(Row::Text(rows, "bin1"));
        if (Row::Integer(rows, "bin2_enabled") != 0)
            report.SetOtherPagesBin(Row::Text(rows, "bin2"));
    }
    report.SelectProgressAfterMs = TApplyBeside::NoProgressWindow;
    report.SelectTicket(tableName, serialNumber);
    if (Row::Integer(rows, "pdf_write") > 0) {
        const QString folder = DMLookupTables->GetTicketPrinterPDFFolder();
        // A folder that cannot be made gets no copy: the report module would put it elsewhere,
        // where nobody looks for it, and mail it from there.
        if (!folder.isEmpty() && !QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            Log(QStringLiteral("PrintTicket()"), QStringLiteral("The PDF folder could not be made."), folder);
        else
            writePdf(folder, ticketNumber);
    }
    if (Row::Integer(rows, "enabled") <= 0) {
        FPrintOutcome.addReason(QStringLiteral("printing on paper is turned off for this computer"));
        return;
    }
    const QStringList installed = Report::ReportPrinters();
    if (!installed.contains(report.GetPrinterName())) {
        FPrintOutcome.addReason(PrintOutcome::MissingPrinterReason(installed, printer));
        return;
    }
    const int pages = Row::Integer(rows, "num_of_pages");
    if (pages <= 0) {
        FPrintOutcome.addReason(QStringLiteral("the ticket printer is set to print no pages"));
        return;
    }
    report.GetReport()->setReportName(QStringLiteral("%1%2").arg(DMLookupTables->GetTicketNumberCaption()).arg(ticketNumber));
    report.PrintPrepared(false, pages);
    FPrintOutcome.addPrinted();
}

void TFrameUnattendedKiosk::writePdf(const QString &folder, int ticketNumber)
{
    const Data::Dataset *rows = DMLookupTables->FDMemTableTicketPrinter;
    TDMReportCustomTicket &report = *KioskData()->TicketReport;
    report.PDFFileNameFormat = DMLookupTables->GetTicketNumberCaption().trimmed();
    report.SetPDFPath(folder);
    report.frxPDFExport1->OpenAfterExport = false;
    const bool exported = report.ExportTicketPDF(ticketNumber) && QFileInfo(report.GetPDFFileName()).isFile();
    // A file that was not written is not mailed: an older file of its name would go instead.
    if (!exported) {
        Log(QStringLiteral("PrintTicket()"), QStringLiteral("The PDF was not written."), report.GetPDFFileName());
        return;
    }
    FPrintOutcome.addPdf(report.GetPDFFileName());
    if (Row::Integer(rows, "pdf_email") > 0)
        FMailedPdfs << report.GetPDFFileName();
}

void TFrameUnattendedKiosk::mailTicket(const QString &tableName, int serialNumber, int ticketNumber, const QStringList &pdfs)
{
    const TDMEmailSettings settings;
    if (!settings.IsEmailEnabled())
        return;
    TDMSendMail mail(this);
    AddEmailRecipients(mail);
    // A ticket nobody asked to receive is no mail.
    if (mail.GetRecipients().isEmpty())
        return;
    const QString subject = QStringLiteral("%1%2").arg(DMLookupTables->GetTicketNumberCaption()).arg(ticketNumber);
    mail.Subject = subject;
    QStringList &body = mail.GetPlainText();
    body << subject;
    const StoredTicketRow ticket(MailSummaryColumns(), tableName, serialNumber);
    if (!ticket.Row().isEmpty())
        AddMailBodyLines(ticket.Row(), body);
    for (const QString &pdf : pdfs)
        mail.AddAttachment(pdf);
    // Only SMTP: the action is off when the mail would go through the desktop's mail program.
    if (mail.ActionSendUsingSMTP->isEnabled())
        mail.ActionSendUsingSMTP->trigger();
}

QString TFrameUnattendedKiosk::MailSummaryColumns() const
{
    return QStringLiteral("ticket_date, truck_id, customer_id,\ncontract_id, item, gross, tare, net, ticket_unit,\n") + MailTicketUnitColumns();
}

QString TFrameUnattendedKiosk::MailTicketUnitColumns()
{
    return QStringLiteral("conversion_factor_1, ticket_gross, ticket_tare, ticket_net");
}

QString TFrameUnattendedKiosk::MailDateLine(const Data::Dataset &ticket)
{
    const Data::Field *date = ticket.findField(QStringLiteral("ticket_date"));
    return QStringLiteral("Date: ") + (date ? QLocale().toString(date->asDateTime(), QLocale::ShortFormat) : QString());
}

QStringList TFrameUnattendedKiosk::MailWeightLines(const Data::Dataset &ticket)
{
    const QString unit = textOf(ticket, "ticket_unit");
    // The weights are stored in the unit table's base unit. A ticket in a unit of another factor
    // (kilograms on a database in pounds) keeps its weights in that unit beside them: those are
    // the numbers its unit names, as on the printed ticket. A ticket in the base unit, or in a
    // unit the table does not hold, reads its stored weights as before.
    const Data::Field *factor = ticket.findField(QStringLiteral("conversion_factor_1"));
    const bool inOtherUnit = factor && !factor->isNull() && factor->asFloat() > 0.0 && factor->asFloat() != 1.0;
    const auto weight = [&](const char *stored, const char *inTicketUnit) { return integerOf(ticket, inOtherUnit ? inTicketUnit : stored); };
    return {QStringLiteral("Gross: %1 %2").arg(weight("gross", "ticket_gross")).arg(unit),
            QStringLiteral("Tare: %1 %2").arg(weight("tare", "ticket_tare")).arg(unit),
            QStringLiteral("Net: %1 %2").arg(weight("net", "ticket_net")).arg(unit)};
}

QString TFrameUnattendedKiosk::MailText(const Data::Dataset &ticket, const char *column)
{
    return textOf(ticket, column);
}

void TFrameUnattendedKiosk::AddMailBodyLines(const Data::Dataset &ticket, QStringList &body) const
{
    body << MailDateLine(ticket) << QStringLiteral("Truck: ") + textOf(ticket, "truck_id") << QStringLiteral("Customer: ") + textOf(ticket, "customer_id")
         << QStringLiteral("Order: ") + textOf(ticket, "contract_id") << QStringLiteral("Item: ") + textOf(ticket, "item") << QString()
         << MailWeightLines(ticket);
}

QList<const Data::Dataset *> TFrameUnattendedKiosk::MailContactLists() const
{
    TDMUnattendedBase *data = KioskData();
    return {data->QueryCompanyInfo, data->QueryCustomer, data->QueryOrder, data->QueryTruck};
}

void TFrameUnattendedKiosk::AddEmailRecipients(TDMSendMail &mail)
{
    for (const Data::Dataset *list : MailContactLists()) {
        const QString contacts = contactOf(list);
        if (!contacts.isEmpty())
            mail.AddRecipients(contacts);
    }
}

bool TFrameUnattendedKiosk::ReprintTicket(const QString &tableName, int serialNumber)
{
    if (serialNumber < 1)
        return false;
    try {
        return PrintTicket(tableName, serialNumber, 2);
    } catch (const std::exception &error) {
        // A slot lets no error out: the driver's tap ends here, and the office reads the log.
        Log(QStringLiteral("ActionReprintExecute()"), QStringLiteral("The ticket was not printed."), QString::fromUtf8(error.what()).left(255),
            QString::number(serialNumber));
        return false;
    }
}

void TFrameUnattendedKiosk::StoreTruckTare(const QString &truckId, qint32 tare, qint32 manualTare)
{
    DMDatabase->GetConnection()->execSQL(
        QStringLiteral("UPDATE {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_truck SET tare = :tare, manual_tare = :manual_tare, "
                       "tare_date = :tare_date, total_tare = :total_tare + COALESCE(trailer_1_tare, 0) + COALESCE(trailer_2_tare, 0) "
                       "WHERE truck_id = :truck_id"),
        {tare, manualTare, QDateTime::currentDateTime(), tare, truckId});
}
