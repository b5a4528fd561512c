/*
 * Feeds the invoice list from a query and carries a changed or deleted row into two places: the
 * table the list was opened for, and vndrel30_invoice. The change is captured in FChange before
 * the post or deletion, and ApplyChange then writes it on a side session in one transaction. Only
 * after that succeeds are the cached updates applied, with FWrittenBeside telling the update
 * handler that nothing is left to write. If the write fails or is cancelled, the cached change is
 * dropped. Without a captured change or a connection, the handler writes within the apply itself.
 */
#include "Accounting/DMInvoice.h"

#include <QAction>
#include <QDir>

#include "Database/RowRefusalTold.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/LockWait.h"
#include "Database/SideSessionWork.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/RefusalText.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// Names the folder for the list's query, the table, alter and trigger scripts, and the field
// labels and settings.
const QString ModuleFolder = QStringLiteral("DMInvoice");
// Puts the owner in front of a table name on ASA and MSSQL and nothing on other engines.
// Statements take it through arg, directly before the quoted name.
const QString Prefix = QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}");

// The lines that switch the triggers off (first) and on again (second) around a deletion.
struct TriggerSwitch {
    QString off;
    QString on;
};

// Engines other than these two get a pair of empty strings, which the callers test before they add
// or run a line.
TriggerSwitch triggerSwitch(Data::Engine engine)
{
    switch (engine) {
    case Data::Engine::ASA: return {QStringLiteral("SET OPTION FIRE_TRIGGERS=OFF;"), QStringLiteral("SET OPTION FIRE_TRIGGERS=ON;")};
    case Data::Engine::MSSQL:
        return {QStringLiteral("DISABLE TRIGGER ALL ON ALL SERVER;"), QStringLiteral("ENABLE TRIGGER ALL ON ALL SERVER;")};
    default: return {};
    }
}

// The script lines are executed one by one, so the semicolon that ends each of them is taken off
// first.
QString withoutSeparator(QString line)
{
    if (line.endsWith(QLatin1Char(';')))
        line.chop(1);
    return line;
}

} // namespace

TDMInvoice::TDMInvoice(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMInvoice"));
    QueryInvoice = new Data::Query(this);
    QueryInvoice->setObjectName(QStringLiteral("QueryInvoice"));
    // Edits stay in memory until they are applied. ApplyChange depends on this: it writes to the
    // database first and can still cancel the edit if that fails.
    QueryInvoice->setCachedUpdates(true);
    // Invoices can be changed and deleted in this list, but not added.
    QueryInvoice->updateOptions().enableInsert = false;
    QueryInvoice->updateOptions().keyFields = QStringLiteral("row_id");
    // The list reads the invoice rows through a derived table (t2) that takes the date filter's
    // clause; MySQL names that table as the columns' own, the others the invoice table.
    QueryInvoice->updateOptions().updateTableName = QStringLiteral("vndrel30_invoice t2");
    DataSourceInvoice = new Data::DataSource(QueryInvoice, this);
    DataSourceInvoice->setObjectName(QStringLiteral("DataSourceInvoice"));
    QueryInvoice->setUpdateRecordHandler(
        [this](Data::Query &query, Data::UpdateKind kind) { return QueryInvoiceUpdateRecord(query, kind); });
    // The change is read while its row is the list's record; it is written after the post.
    connect(QueryInvoice, &Data::Dataset::beforePost, this, [this] { FChange = ChangeOfRecord(Data::UpdateKind::Modify); });
    // Taken before the deletion, while the row's number can still be read from the record.
    connect(QueryInvoice, &Data::Dataset::beforeDelete, this, [this] { FChange = ChangeOfRecord(Data::UpdateKind::Delete); });
    connect(QueryInvoice, &Data::Dataset::afterOpen, this, &TDMInvoice::QueryInvoiceAfterOpen);
    connect(QueryInvoice, &Data::Dataset::afterPost, this, &TDMInvoice::QueryInvoiceAfterPost);
    connect(QueryInvoice, &Data::Dataset::afterDelete, this, &TDMInvoice::QueryInvoiceAfterDelete);
    connect(QueryInvoice, &Data::Dataset::reconcileError, this, &TDMInvoice::ReconcileError);
    // Gives the query its connection, which it needs before its statement is loaded below.
    Loaded();

    UpdateSchema();
    TableDisplayNames.append(QStringLiteral("Invoice Table"));
    QueryInvoice->setProperty("Tag", TableDisplayNames.constLast());
    // Comes after UpdateSchema, so that the table the statement reads has been created and altered
    // by then.
    LoadQuerySQL(ModuleFolder, QueryInvoice);
}

void TDMInvoice::UpdateSchema()
{
    // The list opens before anything was posted on a new database: the table is there then too.
    if (DMDatabase && DMDatabase->IsConnected() && !DMDatabase->TableExists(QStringLiteral("vndrel30_invoice")))
        DMDatabase->CreateTableIfMissing(ModuleFolder, QStringLiteral("vndrel30_invoice"));
    // Unlike the creation of a missing table, the scripts run only when schema updates are
    // enabled. The alter scripts go first, so that the triggers are made on the altered tables.
    if (DMDatabase && DMDatabase->SchemaUpdateEnabled) {
        const QString folder = QDir(DMDatabase->GetSQLFolderName()).filePath(ModuleFolder);
        DMDatabase->RunAlterScripts(folder, ModuleFolder, QString());
        DMDatabase->RunTriggerScripts(folder, ModuleFolder, QString());
    }
}

TDMInvoice::~TDMInvoice()
{
    TableDisplayNames.clear();
}

void TDMInvoice::Loaded()
{
    // Without DMDatabase the query stays without a connection, a case ApplyChange tests for.
    if (DMDatabase)
        QueryInvoice->setConnection(DMDatabase->GetConnection());
    // The query file may only read.
    QueryInvoice->setSelectOnly(true);
}

// ASA and MSSQL get four lines, other engines the two in the middle. The rows that carry the
// number are released before the invoice itself is deleted.
QStringList TDMInvoice::DeleteScriptLines(Data::Engine engine)
{
    const TriggerSwitch triggers = triggerSwitch(engine);
    QStringList lines;
    if (!triggers.off.isEmpty())
        lines << triggers.off;
    // The same name is used in two ways: &table_name is a macro that becomes an identifier,
    // :table_name a parameter compared as text. DeleteInvoice fills both.
    lines << QStringLiteral("UPDATE %1\"&table_name\" SET \"invoice_number\" = NULL WHERE \"invoice_number\" = :invoice_number;").arg(Prefix)
          << QStringLiteral("DELETE FROM %1\"vndrel30_invoice\" WHERE \"invoice_number\" = :invoice_number AND \"table_name\" = :table_name;")
                 .arg(Prefix);
    if (!triggers.on.isEmpty())
        lines << triggers.on;
    return lines;
}

QString TDMInvoice::ListedTableName() const
{
    // The table is whatever the list's query was last given for its macro; a query without that
    // macro yields an empty name.
    const Data::Macro *macro = QueryInvoice->findMacro(QStringLiteral("table_name"));
    return macro ? macro->value() : QString();
}

bool TDMInvoice::QueryInvoiceUpdateRecord(Data::Query &query, Data::UpdateKind kind)
{
    // False leaves other kinds of update to the dataset.
    if (kind != Data::UpdateKind::Modify && kind != Data::UpdateKind::Delete)
        return false;
    // Written already, in a transaction of its own.
    if (FWrittenBeside)
        return true;
    // Runs inside the apply's transaction: a failure of any statement rolls them all back.
    static const std::atomic_bool never{false};
    // This way has nothing the clerk could cancel with, so Write gets a flag that stays false.
    Write(*query.connection(), ChangeOfRecord(kind), never);
    return true;
}

// Reads the list's current record, so it must be called while the affected row is current.
TDMInvoice::Change TDMInvoice::ChangeOfRecord(Data::UpdateKind kind) const
{
    Change change;
    change.Kind = kind;
    const Data::Field *number = QueryInvoice->fieldByName(QStringLiteral("invoice_number"));
    // The number before the edit is what finds the rows in the database. Renumbering 120 to 125
    // gives OldNumber 120 and Number 125; for a deletion both are 120.
    change.OldNumber = number->oldValue().toInt();
    change.Number = kind == Data::UpdateKind::Delete ? change.OldNumber : number->asInteger();
    change.Date = QueryInvoice->fieldByName(QStringLiteral("invoice_date"))->value();
    change.TableName = ListedTableName();
    return change;
}

// True means that nothing is left pending, and only then do the callers read the row or the list
// again.
bool TDMInvoice::ApplyChange(Data::Dataset *dataset)
{
    Data::Connection *program = QueryInvoice->connection();
    // Without a captured change the updates are applied directly, and QueryInvoiceUpdateRecord
    // does the writing.
    if (!FChange || !program) {
        ApplyAndCommitUpdates(dataset, 0);
        return !dataset->updatesPending();
    }
    const Change change = *FChange;
    // Taken out of the member at once, so that a later call cannot write the same change again.
    FChange.reset();
    const bool deleting = change.Kind == Data::UpdateKind::Delete;
    const QString done = deleting ? QStringLiteral("deleted") : QStringLiteral("changed");
    // Becomes true only after InOneTransaction has returned. Together with an empty told it marks
    // a cancelled change, which is undone without a message.
    bool written = false;
    QString told;
    try {
        // A failure is told below, once, in the clerk's words.
        const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
        RunOnSideSession(*program, QStringLiteral("Invoices"),
                         (deleting ? QStringLiteral("Deleting invoice %1...") : QStringLiteral("Changing invoice %1...")).arg(change.OldNumber),
                         [&](TSideWork &work) {
                             InOneTransaction(work, [&] { Write(work.Connection, change, work.Cancelled); });
                             written = true;
                         });
    } catch (const Data::AbortError &) {
        // The clerk said No to connecting again: the change went with its session.
        told = QString::fromLatin1(SessionLostMessage).arg(change.OldNumber).arg(done);
    } catch (const Data::DbError &error) {
        // A lock timeout and a lost connection get wording of their own; another database error is
        // put into words by RefusalText.
        if (TLockWait::IsLockTimeout(error, program->rdbmsKind()))
            told = QString::fromLatin1(InUseMessage).arg(change.OldNumber).arg(done);
        else if (error.kind() == Data::DbError::Kind::ConnectionLost)
            told = QString::fromLatin1(SessionLostMessage).arg(change.OldNumber).arg(done);
        else
            told = Data::RefusalText(dataset, error);
    } catch (const VdError &error) {
        told = error.message();
    }
    if (!written) {
        // Cancelled (told nothing: the clerk pressed Cancel), refused or failed: the row as before.
        dataset->cancelUpdates();
        if (!told.isEmpty())
            Ui::MessageDlg(told, Ui::MsgDlgType::Error, Ui::mbOK);
        return false;
    }
    // The rows are already written, so the apply below only has to settle the cached updates; the
    // handler returns true at once.
    FWrittenBeside = true;
    // Resets the flag on an exception too. Left set, it would make the handler report later
    // changes as written without writing them.
    const struct Restore {
        bool &flag;
        ~Restore() { flag = false; }
    } restore{FWrittenBeside};
    ApplyAndCommitUpdates(dataset, 0);
    return !dataset->updatesPending();
}

void TDMInvoice::Write(Data::Connection &connection, const Change &change, const std::atomic_bool &cancelled)
{
    // Asked before the first statement; once the writing has begun, this flag is not looked at
    // again here.
    if (cancelled)
        throw Data::AbortError();
    if (change.Kind == Data::UpdateKind::Delete)
        DeleteInvoice(connection, change);
    else
        RenumberInvoice(connection, change);
}

// Moves the invoice's rows in the listed table and the invoice row itself to the new number, and
// sets the date. Both updates belong in one transaction, or rows could point to a number that no
// invoice has.
void TDMInvoice::RenumberInvoice(Data::Connection &connection, const Change &change)
{
    Data::Query statement;
    statement.setConnection(&connection);
    // The limit on waiting for locks is set only inside a transaction, and only where the engine
    // has a statement for it.
    if (connection.inTransaction())
        if (const QString wait = TLockWait::InTransaction(connection); !wait.isEmpty())
            connection.execSQL(wait);
    // Two invoices of one table never share a number: the change would merge them.
    if (change.Number != change.OldNumber) {
        statement.setSql(QStringLiteral("SELECT COUNT(*) FROM %1\"vndrel30_invoice\" WHERE \"invoice_number\" = :invoice_number "
                                        "AND \"table_name\" = :table_name")
                             .arg(Prefix));
        statement.paramByName(QStringLiteral("invoice_number")).setAsInteger(change.Number);
        statement.paramByName(QStringLiteral("table_name")).setAsString(change.TableName);
        statement.open();
        const bool taken = statement.fields().first()->asInteger() > 0;
        statement.close();
        // Thrown before either update has run, so nothing has been changed yet.
        if (taken)
            throw Data::DbError(QStringLiteral("Invoice %1 already exists.").arg(change.Number));
    }
    statement.setSql(QStringLiteral("UPDATE %1\"&table_name\" SET \"invoice_number\" = :invoice_number WHERE \"invoice_number\" = "
                                    ":old_invoice_number")
                         .arg(Prefix));
    // A table name cannot be passed as a parameter, so it goes in as an identifier through the
    // macro.
    statement.macroByName(QStringLiteral("table_name")).setAsIdentifier(change.TableName);
    statement.paramByName(QStringLiteral("invoice_number")).setAsInteger(change.Number);
    statement.paramByName(QStringLiteral("old_invoice_number")).setAsInteger(change.OldNumber);
    statement.execute();

    // The invoice row is found by its old number and its table name together, as invoices of
    // different tables may share a number.
    statement.setSql(QStringLiteral("UPDATE %1\"vndrel30_invoice\" SET \"invoice_number\" = :invoice_number, \"invoice_date\" = "
                                    ":invoice_date WHERE \"invoice_number\" = :old_invoice_number AND \"table_name\" = :table_name")
                         .arg(Prefix));
    statement.paramByName(QStringLiteral("invoice_number")).setAsInteger(change.Number);
    statement.paramByName(QStringLiteral("invoice_date")).setValue(change.Date);
    statement.paramByName(QStringLiteral("old_invoice_number")).setAsInteger(change.OldNumber);
    statement.paramByName(QStringLiteral("table_name")).setAsString(change.TableName);
    statement.execute();
}

// The triggers are switched on again whatever happens.
void TDMInvoice::DeleteInvoice(Data::Connection &connection, const Change &change)
{
    const TriggerSwitch triggers = triggerSwitch(connection.rdbmsKind());
    if (connection.inTransaction())
        if (const QString wait = TLockWait::InTransaction(connection); !wait.isEmpty())
            connection.execSQL(wait);
    Data::Query statement;
    statement.setConnection(&connection);
    // Looks for each macro and parameter and fills those it finds, because the trigger lines have
    // none and the other lines differ in which they use.
    auto run = [&](const QString &line) {
        statement.setSql(withoutSeparator(line));
        if (Data::Macro *macro = statement.findMacro(QStringLiteral("table_name")))
            macro->setAsIdentifier(change.TableName);
        if (Data::Param *param = statement.findParam(QStringLiteral("invoice_number")))
            param->setAsInteger(change.OldNumber);
        if (Data::Param *param = statement.findParam(QStringLiteral("table_name")))
            param->setAsString(change.TableName);
        statement.execute();
    };
    const QStringList lines = DeleteScriptLines(connection.rdbmsKind());
    try {
        for (const QString &line : lines)
            run(line);
    } catch (const Data::DbError &) {
        // When all goes well, the last script line switches the triggers on. A failure before that
        // line skips it, so it is run here.
        if (!triggers.on.isEmpty()) {
            try {
                run(triggers.on);
            } catch (const Data::DbError &) {
                // The first error is the one to tell; the rollback ends the session's change.
            }
        }
        // Passed on so that the transaction around the deletion fails and the caller can tell the
        // clerk.
        throw;
    }
}

void TDMInvoice::QueryInvoiceAfterOpen(Data::Dataset *dataset)
{
    // Done after each opening, when the dataset has the fields that labels and settings belong to.
    LoadFieldLabels(dataset, ModuleFolder);
    LoadFieldSettings(dataset, ModuleFolder);
}

void TDMInvoice::QueryInvoiceAfterPost(Data::Dataset *dataset)
{
    // The row as the database now holds it.
    if (ApplyChange(dataset))
        dataset->refreshRecord();
}

void TDMInvoice::QueryInvoiceAfterDelete(Data::Dataset *dataset)
{
    // The row is gone, so the whole list is read again rather than one record.
    if (ApplyChange(dataset))
        dataset->refresh();
}

void TDMInvoice::ReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action)
{
    TellRowRefused(dataset, error, kind);
    // Gives up the refused change, once the clerk has been told.
    action = Data::ReconcileAction::Cancel;
}
