// What the wizard proposes from the database (the first and last unposted ticket date, the
// starting invoice number) and the tools for the import files of a run: the Custom target's
// settings, the folder of the files and an e-mail that carries them.
#include "Accounting/Screens/FrameLayoutPostTickets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "Accounting/Exports/DMPostTicketsCustom.h"
#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ShellOpen.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Shell/FrameLayoutRTTI.h"

namespace {

// Prefix put before table names in the SQL below. The conditional parts give "dba". on ASA and
// MSSQL and nothing on other databases, so the name that follows must make sense with and without
// an owner.
const QString Dba = QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}");

// The wait cursor while a query runs; the default one comes back also when it fails.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each constructor needs its one matching restore. A
    // nested WaitCursor gives back the wait cursor of the outer one, not the default.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- first and last unposted date ----

QDate TFrameLayoutPostTickets::GetUnpostedTicketDate(const QString &tableName, const QString &columnName, const QString &aggregateName)
{
    // No table name means a null date, which callers treat the same as finding no ticket to post.
    if (tableName.isEmpty())
        return QDate();
    // The radio buttons narrow the tickets to one customer, to one order, or to all that have a
    // customer. The values stand in a fixed order, customer first and contract second, because the
    // binding below picks them by position.
    QString condition;
    QVariantList values;
    if (cxRadioButtonPostByCustomer->isChecked()) {
        condition = QStringLiteral("AND customer_id = :customer_id");
        values = {cxLookupComboBoxCustomerID1->currentText()};
    } else if (cxRadioButtonPostByOrder->isChecked()) {
        condition = QStringLiteral("AND (customer_id = :customer_id AND contract_id = :contract_id)");
        values = {cxLookupComboBoxCustomerID2->currentText(), cxLookupComboBoxContractID->currentText()};
    } else {
        // Tickets without a customer are left out here. NoTicketsToPostText counts just these when
        // no date is found, so the two conditions must stay opposites.
        condition = QStringLiteral("AND customer_id IS NOT NULL");
    }
    // Only the words min and max can reach the SQL: a name other than "max" counts as "min".
    // Column and table are macros, filled in as identifiers further down.
    const QString select = QStringLiteral("SELECT %1(\"&col_name\") FROM %2\"&table_name\" WHERE parent_serial_number = -2 AND invoice_number IS NULL")
                               .arg(aggregateName == QLatin1String("max") ? QStringLiteral("max") : QStringLiteral("min"), Dba);
    Data::Query query;
    query.setConnection(DMDatabase->GetConnection());
    query.setSelectOnly(true);
    const bool sqlite = DMDatabase->GetConnection()->rdbmsKind() == Data::Engine::SQLite;
    // SQLite keeps dates as text: the driver gives the day as three numbers, never as text in
    // some locale's form.
    if (sqlite) {
        const QString sub = QStringLiteral("(%1 %2)").arg(select, condition);
        // The same subselect replaces each %1, while %Y, %m and %d survive because no digit
        // follows their percent sign. The customer parameter can therefore occur three times in
        // the text, yet it is bound once by its name.
        query.setSql(QStringLiteral("SELECT\nstrftime('%Y', %1),\nstrftime('%m', %1),\nstrftime('%d', %1)").arg(sub));
    } else {
        query.setSql(select + QLatin1Char('\n') + condition);
    }
    query.macroByName(QStringLiteral("col_name")).setAsIdentifier(columnName);
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    // The parameters exist only in the branches that wrote them into the condition, so the number
    // of values decides what is bound: none, the customer, or the customer and the contract.
    if (!values.isEmpty())
        query.paramByName(QStringLiteral("customer_id")).setAsString(values.value(0).toString());
    if (values.size() > 1)
        query.paramByName(QStringLiteral("contract_id")).setAsString(values.value(1).toString());
    WaitCursor wait;
    query.open();
    const QList<Data::Field *> &fields = query.fields();
    QDate date;
    // An aggregate without GROUP BY returns a row even when no ticket matches, with null in it, so
    // the null test is what detects "no tickets". On SQLite strftime passes that null on. A ticket
    // of 9 March 2024 arrives there as 2024, 03 and 09 and becomes QDate(2024, 3, 9).
    if (!query.isEmpty() && !fields.isEmpty() && !fields.first()->isNull()) {
        if (sqlite)
            date = QDate(fields.at(0)->asInteger(), fields.at(1)->asInteger(), fields.at(2)->asInteger());
        else
            date = fields.first()->value().toDate();
    }
    query.close();
    return date;
}

QString TFrameLayoutPostTickets::NoTicketsToPostText(const QString &tableName)
{
    // With a customer or an order chosen, tickets without a customer could not have matched
    // anyway, so counting them would explain nothing and the plain message is enough.
    if (tableName.isEmpty() || cxRadioButtonPostByCustomer->isChecked() || cxRadioButtonPostByOrder->isChecked())
        return NoTicketsToPostMessage;
    Data::Query query;
    query.setConnection(DMDatabase->GetConnection());
    query.setSelectOnly(true);
    // Same tests for a complete, uninvoiced ticket as in GetUnpostedTicketDate, but with the
    // customer missing. If one query changes its idea of a postable ticket, the other has to
    // follow.
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM %1\"&table_name\" WHERE parent_serial_number = -2 AND invoice_number IS NULL AND customer_id IS NULL")
                     .arg(Dba));
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    query.open();
    const int withoutCustomer = query.isEmpty() || query.fields().isEmpty() ? 0 : query.fields().first()->asInteger();
    query.close();
    if (withoutCustomer == 0)
        return NoTicketsToPostMessage;
    const QString why = withoutCustomer == 1
                            ? QStringLiteral("1 complete ticket has no customer, and a ticket is invoiced to its customer: choose its "
                                             "customer in the Tickets tile, then post it.")
                            : QStringLiteral("%1 complete tickets have no customer, and a ticket is invoiced to its customer: choose "
                                             "their customers in the Tickets tile, then post them.")
                                  .arg(withoutCustomer);
    return NoTicketsToPostMessage + QStringLiteral("\n\n") + why;
}

QDate TFrameLayoutPostTickets::GetFirstTicketDate(const QString &tableName)
{
    return GetUnpostedTicketDate(tableName, QStringLiteral("ticket_date_date"), QStringLiteral("min"));
}

QDate TFrameLayoutPostTickets::GetLastTicketDate(const QString &tableName)
{
    return GetUnpostedTicketDate(tableName, QStringLiteral("ticket_date_date"), QStringLiteral("max"));
}

QString TFrameLayoutPostTickets::CurrentTicketTable() const
{
    // The lookup module's table name wins while that module exists; the combo box's item data
    // stands in when it does not.
    return DMLookupTables ? DMLookupTables->GetTicketTableName() : cxLookupComboBoxTableName->currentData().toString();
}

// Entering the date page fills the empty dates; a date already there stays.
void TFrameLayoutPostTickets::ProposeTicketDates()
{
    // A date edit cannot hold a null date, so the EmptyDate value marks a field that has not been
    // filled.
    const bool start = cxDateEditStartDate->date() == EmptyDate();
    const bool end = cxDateEditEndDate->date() == EmptyDate();
    if (!start && !end)
        return;
    const QString table = CurrentTicketTable();
    const QDate first = start ? GetFirstTicketDate(table) : QDate();
    const QDate last = end ? GetLastTicketDate(table) : QDate();
    // Both results are checked before either edit is written, so a missing date leaves the page as
    // it was. A side that was already filled has a null result here too, which is why each test
    // first asks whether that side was wanted.
    if ((start && !first.isValid()) || (end && !last.isValid())) {
        Ui::MessageDlg(NoTicketsToPostText(table), Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    if (start)
        cxDateEditStartDate->setDate(first);
    if (end)
        cxDateEditEndDate->setDate(last);
}

void TFrameLayoutPostTickets::cxButtonFirstDateClick()
{
    proposeOneDate(cxDateEditStartDate, false);
}

void TFrameLayoutPostTickets::cxButtonLastDateClick()
{
    proposeOneDate(cxDateEditEndDate, true);
}

void TFrameLayoutPostTickets::proposeOneDate(QDateEdit *edit, bool latest)
{
    // Unlike ProposeTicketDates, a click replaces a date that is already there. A failing query is
    // shown here and leaves the edit unchanged.
    try {
        const QString table = CurrentTicketTable();
        const QDate date = latest ? GetLastTicketDate(table) : GetFirstTicketDate(table);
        if (!date.isValid()) {
            Ui::MessageDlg(NoTicketsToPostText(table), Ui::MsgDlgType::Information, Ui::mbOK);
            return;
        }
        edit->setDate(date);
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

// ---- starting invoice number ----

void TFrameLayoutPostTickets::ProposeNextInvoiceNumber()
{
    if (cxCheckBoxGroupByTicket->isChecked()) {
        // Each ticket keeps its ticket number as its invoice number.
        cxTextEditNextInvoiceNumber->clear();
        cxTextEditNextInvoiceNumber->setEnabled(false);
        return;
    }
    const QString table = CurrentTicketTable();
    Data::Connection *connection = DMDatabase->GetConnection();
    WaitCursor wait;
    // The proposal when nothing better is found. MAX over no invoices is null, and null plus 1 is
    // still null, so a table without invoices keeps this 1; with 1041 as its highest number it
    // gets 1042.
    qint64 next = 1;
    try {
        const QVariant value =
            connection->execSQLScalar(QStringLiteral("SELECT MAX(invoice_number) + 1 FROM %1vndrel30_invoice WHERE table_name = :table_name").arg(Dba),
                                      {table});
        bool whole = false;
        const qint64 number = value.toLongLong(&whole);
        if (!value.isNull() && whole)
            next = number;
    } catch (const std::exception &) {
        // No invoice of the table yet, or no invoice table: the first number.
    }
    bool taken = false;
    try {
        // The first query looked at one ticket table, but this one has no table condition: a
        // number used by an invoice of another table counts as taken too.
        const QVariant owner =
            connection->execSQLScalar(QStringLiteral("SELECT invoice_number FROM %1vndrel30_invoice WHERE invoice_number = :invoice_number").arg(Dba),
                                      {next});
        taken = !owner.isNull() && owner.toLongLong() == next;
    } catch (const std::exception &) {
        // A check that fails counts the number as free; posting refuses a clash at Finish.
    }
    if (taken) {
        // The invoices led to a number in use, so the tickets' own highest number is taken
        // instead: 730 there proposes 731. This query stands outside the try blocks, so its
        // failure reaches the caller before the edit changes.
        Data::Query query;
        query.setConnection(connection);
        query.setSelectOnly(true);
        query.setSql(QStringLiteral("SELECT MAX(invoice_number) FROM %1\"&table_name\"").arg(Dba));
        query.macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
        query.open();
        if (!query.isEmpty() && !query.fields().isEmpty() && !query.fields().first()->isNull())
            next = query.fields().first()->value().toLongLong() + 1;
        query.close();
    }
    cxTextEditNextInvoiceNumber->setText(QString::number(next));
    // Undoes the disabling done by an earlier call that grouped by ticket.
    cxTextEditNextInvoiceNumber->setEnabled(true);
}

// ---- the Custom target's settings ----

void TFrameLayoutPostTickets::ButtonSettingsClick()
{
    if (!cxCheckBoxExport->isChecked() || !cxRadioButtonCustom->isChecked())
        return;
    // The form is the Qt parent of the frame, and both are also held by smart pointers. The frame
    // must go before the form, or the form would delete it as a child and the pointer would delete
    // it again. The declaration order gives the same sequence when an exception leaves the method.
    auto form = std::make_unique<QDialog>(window());
    form->setObjectName(QStringLiteral("FormCustomSettings"));
    form->setWindowTitle(QStringLiteral("Settings"));
    form->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto frame = std::make_unique<TFrameLayoutRTTI>(form.get());
    auto module = std::make_unique<TDMPostTicketsCustom>(nullptr);
    frame->SetInspectedObject(module->FDBatchMoveTextWriter1);
    auto *layout = new QVBoxLayout(form.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame.get());
    const QWidget *main = window();
    // Three quarters of the wizard window's height, so 800 pixels give 600. The size is set before
    // centring, which depends on it.
    form->resize(480, int(main->height() * 0.75));
    Ui::CentreOnOwner(form.get());
    form->exec();
    // Freeing the module keeps the edited layout in its settings file.
    module.reset();
    frame.reset();
    form.reset();
}

// ---- the import files of the run ----

void TFrameLayoutPostTickets::cxButtonOpenFolderClick()
{
    // Cuts at the last forward slash: "C:/Export/run.csv" gives "C:/Export". Without a slash the
    // folder is empty, and the message appears without an attempt to open anything.
    const qsizetype slash = LastImportFileName.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : LastImportFileName.left(slash);
    if (folder.isEmpty() || !Sys::OpenFolder(folder))
        Ui::ShowErrorMessage(QStringLiteral("The folder %1 could not be opened.").arg(QDir::toNativeSeparators(folder)));
}

void TFrameLayoutPostTickets::cxButtonEmailImportFileClick()
{
    EmailImportFiles();
}

void TFrameLayoutPostTickets::EmailImportFiles()
{
    auto mail = std::make_unique<TDMSendMail>(this);
    mail->Subject = QStringLiteral("Import Files");
    mail->AddAttachments(&CreatedFiles);
    if (!CreatedFiles.isEmpty())
        mail->GetPlainText() << QStringLiteral("Files included in this message:\n\n") + CreatedFiles.join(QLatin1Char('\n'));
    // The default mail client has priority; the dialog that sends by SMTP is used when that action
    // is disabled. The mail object lives until this method returns.
    if (mail->ActionSendUsingDefaultClient->isEnabled()) {
        mail->ActionSendUsingDefaultClient->trigger();
        return;
    }
    // Declared after the mail, so the dialog is destroyed first and its pointer to the mail stays
    // valid for its whole life.
    std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(this, mail.get()));
    dialog->ExecSending([&mail] { SendComposedBySmtp(*mail); });
}
