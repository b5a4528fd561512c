// Printing a stored agricultural ticket on every ticket printer row of its table for this
// computer, with the PDF copies the rows ask for, and mailing it to the contacts of the ticket's
// company, customer, order and truck.
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <memory>
#include <vector>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/ListsReadBeside.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/ReadsAhead.h"
#include "Database/RowsReadAlong.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Reports/PdfFileNameFormat.h"
#include "Reports/Printers/FirstPrintRow.h"
#include "Reports/Printers/PrintOutcome.h"
#include "Reports/Printers/PrintOnRow.h"
#include "Reports/Printers/PrintOutcomeAlert.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Dialogs/SerialNumber.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace Row = TicketPrinterRow;

namespace {

// A read-only query of the module's scripts on the shared connection.
void prepare(Data::Query &query, const char *script)
{
    query.setObjectName(QLatin1String(script));
    query.updateOptions().readOnly = true;
    query.setConnection(SharedConnection());
    LoadQuerySQL(TDMTicketsAgriPrint::ModuleFolderName, &query);
}

// Whose contacts a ticket is mailed to: the table of the owner, its key column and, for those
// with contact rows, the contact table and its link to the owner.
struct RecipientOwner {
    const char *ownerTable;
    const char *keyColumn;
    const char *contactTable; // null: the owner has no contact rows
    const char *ownerRowId;
};

const RecipientOwner CustomerOwner{"vndrel30_customer", "customer_id", "vndrel30_customer_contact", "customer_row_id"};
const RecipientOwner OrderOwner{"vndrel30_contract", "contract_id", "vndrel30_contract_contact", "contract_row_id"};
const RecipientOwner TruckOwner{"vndrel30_truck", "truck_id", nullptr, nullptr};

// The addresses a ticket is mailed to, read in one trip beside the window: each owner's own
// address, then its contacts that take tickets by mail, in the order the owners were added.
// Another computer may hold those tables just then, and the window answers meanwhile.
class RecipientReads {
public:
    void Add(const RecipientOwner &owner, const QString &key)
    {
        if (key.isEmpty())
            return;
        Data::Query &address = *m_reads.emplace_back(std::make_unique<Data::Query>()).query;
        prepare(address, "QueryTicketRecipient");
        address.macroByName(QStringLiteral("owner_table")).setAsIdentifier(QLatin1String(owner.ownerTable));
        address.macroByName(QStringLiteral("key_column")).setAsIdentifier(QLatin1String(owner.keyColumn));
        address.paramByName(QStringLiteral("key")).setValue(key);
        if (!owner.contactTable)
            return;
        Read &contactRead = m_reads.emplace_back(std::make_unique<Data::Query>());
        contactRead.contacts = true;
        Data::Query &contacts = *contactRead.query;
        prepare(contacts, "QueryTicketRecipientContacts");
        contacts.macroByName(QStringLiteral("contact_table")).setAsIdentifier(QLatin1String(owner.contactTable));
        contacts.macroByName(QStringLiteral("owner_table")).setAsIdentifier(QLatin1String(owner.ownerTable));
        contacts.macroByName(QStringLiteral("owner_row_id")).setAsIdentifier(QLatin1String(owner.ownerRowId));
        contacts.macroByName(QStringLiteral("key_column")).setAsIdentifier(QLatin1String(owner.keyColumn));
        contacts.paramByName(QStringLiteral("key")).setValue(key);
    }
    void AddTo(TDMSendMail &mail)
    {
        const QString text = QStringLiteral("Reading the ticket's recipients...");
        TReadsAhead ahead;
        for (const Read &read : m_reads)
            ahead.Add(*read.query);
        if (Data::Connection *connection = SharedConnection(); connection && !ahead.Read(*connection, text))
            throw Data::AbortError();
        for (const Read &read : m_reads) {
            OpenBesideTheWindow(*read.query, text);
            if (read.contacts)
                mail.AddRecipientsFromDataSet(read.query.get());
            else if (!read.query->isEmpty() && !read.query->fields().at(0)->asString().isEmpty())
                mail.AddRecipients(read.query->fields().at(0)->asString());
        }
    }

private:
    struct Read {
        explicit Read(std::unique_ptr<Data::Query> made) : query(std::move(made)) {}
        std::unique_ptr<Data::Query> query;
        bool contacts = false;
    };
    std::vector<Read> m_reads;
};

void alertMail(const QString &text)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QStringLiteral("Email"), text, TDMAlertWindowHelpers::ImageWarning, false);
}

} // namespace

void TFrameTicketAgri::initPrinting()
{
    connectHandler(ActionPrintLastTicket, &TFrameTicketAgri::ActionPrintLastTicketExecute);
    connectHandler(ActionPrintTicketByNumber, &TFrameTicketAgri::ActionPrintTicketByNumberExecute);
}

int TFrameTicketAgri::GetTicketNumber(int serialNumber, const QString &tableName)
{
    Data::Connection *connection = SharedConnection();
    const QVariant number = connection ? ReadTicketNumberBesideTheWindow(*connection, tableName, serialNumber)
                                       : ReadTicketNumberBySerial(connection, tableName, serialNumber);
    return number.isNull() ? 0 : number.toInt();
}

void TFrameTicketAgri::rereadPrinterRows()
{
    // The rows as they are now: a printer set up since the screen opened, here or on another
    // computer, prints too (and one taken away no longer does).
    // Read beside the window: another computer may hold the printers' table just then.
    if (auto *printers = qobject_cast<Data::Query *>(TicketPrinterList); printers && printers->isActive())
        RefreshBesideTheWindow(*printers, QStringLiteral("Reading the ticket printers again..."));
    else if (TicketPrinterList && TicketPrinterList->isActive()) {
        TicketPrinterList->close();
        TicketPrinterList->open();
    }
}

void TFrameTicketAgri::locateRegister(const QString &tableName)
{
    if (TicketNumberList && TicketNumberList->isActive() && RegisterTableName && RegisterTableName->asString() != tableName)
        TicketNumberList->locate(QStringLiteral("table_name"), tableName, Data::LocateOption::CaseInsensitive);
}

QString TFrameTicketAgri::TicketMailSubject(int ticketNumber) const
{
    return QStringLiteral("%1 %2%3%4")
        .arg(Row::Text(TicketNumberList, "label"), Row::Text(TicketNumberList, "prefix"), Row::Text(TicketNumberList, "prefix_seperator"))
        .arg(ticketNumber);
}

TFrameTicketAgri::StoredTicketMail TFrameTicketAgri::ReadStoredTicketMail(int serialNumber, const QString &tableName)
{
    TicketTableFamily::CheckTableName(tableName);
    Data::Query row;
    prepare(row, "QueryStoredTicketMail");
    row.macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    row.paramByName(QStringLiteral("serial_number")).setValue(serialNumber);
    // Beside the window: right after a store another computer may hold the ticket table.
    OpenBesideTheWindow(row, QStringLiteral("Reading the ticket..."));
    StoredTicketMail stored;
    if (row.isEmpty())
        return stored;
    const auto text = [&row](const char *name) { return row.fieldByName(QLatin1String(name))->asString(); };
    stored.companyId = text("company_id");
    stored.customerId = text("customer_id");
    stored.contractId = text("contract_id");
    stored.truckId = text("truck_id");
    const int tare = row.fieldByName(QStringLiteral("tare"))->asInteger();
    const int net = row.fieldByName(QStringLiteral("net"))->asInteger();
    // The date as the desktop writes one, not the database's text of it.
    stored.lines = QStringList{
        QStringLiteral("Date: ") + row.fieldByName(QStringLiteral("ticket_date"))->displayText(), QStringLiteral("Truck: ") + stored.truckId,
        QStringLiteral("Customer: ") + stored.customerId, QStringLiteral("Order: ") + stored.contractId,
        QStringLiteral("Item: ") + text("item"), QStringLiteral("Material: ") + text("material_code"),
        QStringLiteral("Location 1: ") + text("placed_at"), QStringLiteral("Location 2: ") + text("station"),
        QString(), QStringLiteral("Gross: %1").arg(qint64(tare) + net),
        QStringLiteral("Tare: ") + text("tare"), QStringLiteral("Net: ") + text("net"),
    };
    const QString note = text("note");
    if (!note.isEmpty())
        stored.lines << QString() << QStringLiteral("Note:") << QString() << note;
    return stored;
}

void TFrameTicketAgri::AddTicketRecipients(TDMSendMail &mail, const StoredTicketMail &ticket, bool withCompany)
{
    if (withCompany && DMLookupTables && !ticket.companyId.isEmpty()) {
        DMLookupTables->LocateCompany(ticket.companyId);
        if (DMLookupTables->GetCompanyID() == ticket.companyId && !DMLookupTables->GetCompanyContactEmail().isEmpty())
            mail.AddRecipients(DMLookupTables->GetCompanyContactEmail());
    }
    RecipientReads recipients;
    recipients.Add(CustomerOwner, ticket.customerId);
    recipients.Add(OrderOwner, ticket.contractId);
    recipients.Add(TruckOwner, ticket.truckId);
    recipients.AddTo(mail);
}

void TFrameTicketAgri::offerPrintAgain()
{
    // The report holds Print back from the end of its document until a job is sent or its
    // preview closes; a table whose rows only write copies sends none, and the next truck (after
    // a weigh-out, a reprint or a mailed copy as after a Print) could not be printed. With no
    // preview open, Print is offered again.
    const TDMReportCustomTicketAgri *report = FDMTicketsAgriPrint ? FDMTicketsAgriPrint->DMReportCustomTicketAgri : nullptr;
    if (report && !report->frxPDFExport1->ShowDialog)
        ActionPrintTicket->setEnabled(true);
}

void TFrameTicketAgri::readAheadOfPrint(TReadsAhead &ahead, int serialNumber, const QString &tableName, bool prints)
{
    Data::Connection *connection = SharedConnection();
    if (!connection)
        return;
    ReadAheadOfTicketNumber(ahead, tableName, serialNumber);
    if (prints && FDMTicketsAgriPrint && FDMTicketsAgriPrint->DMReportCustomTicketAgri)
        FDMTicketsAgriPrint->DMReportCustomTicketAgri->ReadAheadOfTicket(ahead, tableName, serialNumber);
    if (!ahead.Read(*connection, QStringLiteral("Reading the ticket...")))
        throw Data::AbortError();
}

bool TFrameTicketAgri::PrintStoredTicket(int serialNumber, const QString &tableName)
{
    const auto printAgain = qScopeGuard([this] { offerPrintAgain(); });
    // The name reaches every statement below: a bad one stops here, naming it.
    TicketTableFamily::CheckTableName(tableName);
    locateRegister(tableName);
    // A new site has no printer row for this computer until its first print makes one.
    FirstPrintRow::Ensure(tableName);
    Data::Dataset *rows = TicketPrinterList;
    rereadPrinterRows();
    // What the print reads of the stored ticket goes in one trip beside the window: its number and
    // the report's rows, for every printer row.
    TReadsAhead ahead;
    readAheadOfPrint(ahead, serialNumber, tableName, rows && rows->isActive() && !rows->isEmpty());
    const int ticketNumber = GetTicketNumber(serialNumber, tableName);
    QStringList attachments;
    QStringList failed;
    PrintOutcome outcome;
    const bool previewAsked = FWeighOutSettings->PreviewTickets.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    if (rows && rows->isActive() && !rows->isEmpty()) {
        rows->first();
        const int count = rows->recordCount();
        for (int pass = 0; pass < count; ++pass, rows->next())
            printOnRow(serialNumber, tableName, ticketNumber, previewAsked, outcome, attachments, failed);
    } else {
        outcome.addReason(QStringLiteral("no ticket printer is set up for this ticket"));
    }
    PrintOutcomeAlert::Tell(outcome, ticketNumber);
    mailStoredTicket(serialNumber, tableName, ticketNumber, attachments, failed);
    ActionPrintLastTicket->setEnabled(true);
    return true;
}

// The current printer row: its PDF copy, then the paper or the preview it asks for.
void TFrameTicketAgri::printOnRow(int serialNumber, const QString &tableName, int ticketNumber, bool previewAsked, PrintOutcome &outcome,
                                  QStringList &attachments, QStringList &failed)
{
    TDMReportCustomTicketAgri *report = FDMTicketsAgriPrint->DMReportCustomTicketAgri;
    const Data::Dataset *rows = TicketPrinterList;
    // A printer this computer does not have: the preview, with the print dialog to pick one.
    const bool missing = !Report::IsReportPrinter(report->GetPrinterName());
    report->SetShowPrintDialog(missing);
    report->SelectTicket(tableName, serialNumber);
    if (Row::Flag(rows, "pdf_write")) {
        // Straight into the row's folder, made when it is missing; no file dialog.
        report->frxPDFExport1->ShowDialog = false;
        if (const QString folder = report->frxPDFExport1->DefaultPath; !folder.isEmpty() && !QFileInfo(folder).exists())
            QDir().mkpath(folder);
        bool written = false;
        try {
            written = report->ExportPDFFormatted(ticketNumber) && QFileInfo(report->GetPDFFileName()).isFile();
        } catch (const VdError &error) {
            // A copy that cannot be written does not keep the other rows from printing.
            Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
        }
        if (written)
            outcome.addPdf(report->GetPDFFileName());
        if (Row::Flag(rows, "pdf_email")) {
            if (written)
                attachments << report->GetPDFFileName();
            else
                failed << QDir(report->frxPDFExport1->DefaultPath).filePath(FormatPdfFileName(report->PDFFileNameFormat, ticketNumber));
        }
    }
    if (!Row::Flag(rows, "enabled")) {
        outcome.addReason(QStringLiteral("printing on paper is turned off for this computer"));
        return;
    }
    if (Row::Flag(rows, "barcode_only") && !PrintBarcode)
        return;
    if (outcome.stopsWithoutPrinters(!missing))
        return;
    const bool preview = missing || (previewAsked && Row::Flag(rows, "preview"));
    const int pages = Row::Integer(rows, "num_of_pages");
    PrintOnRow::Run(outcome, report->GetPrinterName(), preview, PrintOnRow::Told::Operator, [&] { return report->PrintPrepared(preview, pages); });
}

void TFrameTicketAgri::mailStoredTicket(int serialNumber, const QString &tableName, int ticketNumber, const QStringList &attachments,
                                        const QStringList &failed)
{
    const TDMEmailSettings settings;
    if (!settings.IsEmailEnabled())
        return;
    // A copy that was to go out but was not written: no mail names a file it does not carry.
    if (!failed.isEmpty()) {
        alertMail(QStringLiteral("The Ticket was not e-mailed: its PDF file could not be written.\n\n")
                  + QDir::toNativeSeparators(failed.join(QLatin1Char('\n'))));
        return;
    }
    // The stored ticket says whom it goes to and what it says, whatever the screen shows now.
    const StoredTicketMail ticket = ReadStoredTicketMail(serialNumber, tableName);
    auto *mail = new TDMSendMail(this);
    const auto release = qScopeGuard([mail] { delete mail; });
    AddTicketRecipients(*mail, ticket, true);
    if (mail->GetRecipients().isEmpty() && !mail->ActionSendUsingDefaultClient->isEnabled())
        return;
    mail->Subject = TicketMailSubject(ticketNumber);
    if (!AllowInOut)
        mail->GetPlainText() << ticket.lines;
    for (const QString &path : attachments)
        mail->AddAttachment(path);
    // Straight through SMTP, never the desktop's mail program; without SMTP nothing goes out.
    mail->ActionSendUsingSMTP->trigger();
}

void TFrameTicketAgri::ActionPrintLastTicketExecute()
{
    if (LastSerialNumber == -1)
        return;
    PrintStoredTicket(LastSerialNumber, LastTicketTable);
}

void TFrameTicketAgri::ActionPrintTicketByNumberExecute()
{
    // The menu entry that fired hands over its table.
    const QString tableName = ActionPrintTicketByNumber->data().toString();
    TSerialNumber dialog(this);
    if (dialog.exec() != QDialog::Accepted || dialog.SerialNumber < 1)
        return;
    PrintStoredTicket(dialog.SerialNumber, tableName);
}
