/*
 * Brings small SQLite databases up to their schema from script files, and carries dataset changes
 * and row copies through to the database. The schema half works on a raw QSqlDatabase: the
 * catalogue is asked for the table, the script path is built, and the script is read, run and then
 * renamed. That file name is the only record that an alter script has run. The dataset half works
 * on Data::Dataset and Data::Connection, and failures come back there in different ways: as
 * negative results from the apply functions, as exceptions from CopyQueryRows, as plain false from
 * ColumnExists.
 */
#include "Database/Helpers/Fdhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringConverter>
#include <QUuid>

#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Read by the script loader's rule (DecodeScriptBytes).
ScriptText readScriptFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SchemaScriptError(QStringLiteral("Cannot read %1: %2").arg(nativePath(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got and does not report a failure itself, so the file's error
    // state is checked; otherwise half a script could be run as if it were whole.
    if (file.error() != QFileDevice::NoError)
        throw SchemaScriptError(QStringLiteral("Cannot read %1: %2").arg(nativePath(path), file.errorString()));
    return DecodeScriptBytes(bytes);
}

// Writes in the encoding the script was read in, and turns a write failure into SchemaScriptError,
// so that reading, moving and writing a script all fail with the same type.
void writeScriptFile(const QString &path, const QString &text, const ScriptText &like)
{
    const QByteArray bytes = EncodeScriptText(text, like);
    try {
        Sys::WriteFileReplacing(path, bytes);
    } catch (const Sys::FileWriteError &error) {
        throw SchemaScriptError(error.message());
    }
}

// <data folder>/<driver id>/<database file name>/Schema/<table><suffix>
QString schemaScriptPath(const QSqlDatabase &db, const QString &tableName, const QString &suffix)
{
    // An SQLite connection's database name is a file path, of which only the last part is used,
    // extension included: /srv/app/local.db with table Orders and suffix _Alter.sql gives <data
    // folder>/SQLite/local.db/Schema/Orders_Alter.sql.
    const QString databaseName = QFileInfo(db.databaseName()).fileName();
    return TDMFolderUtils().GetDataFolder() + QLatin1Char('/') + DriverIdOfConnection(db) + QLatin1Char('/') + databaseName
        + QStringLiteral("/Schema/") + tableName + suffix;
}

// QFile::rename does not overwrite, so an existing target file raises here and both files stay as
// they were.
void moveFile(const QString &from, const QString &to)
{
    QFile file(from);
    if (!file.rename(to))
        throw SchemaScriptError(QStringLiteral("Cannot rename %1 to %2: %3").arg(nativePath(from), nativePath(to), file.errorString()));
}

// The error file's head: the engine's message as comment lines.
QString commentedMessage(const QString &message)
{
    // Each further line of the message needs its own comment mark: "near x\nsyntax error" becomes
    // "-- near x\n-- syntax error". Without it the second line would stand in the file as SQL.
    QString text = message;
    text.replace(QLatin1Char('\n'), QStringLiteral("\n-- "));
    return QStringLiteral("-- ") + text;
}

} // namespace

QString DriverIdOfConnection(const QSqlDatabase &db)
{
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE"))
        return QStringLiteral("SQLite");
    if (driver == QLatin1String("QPSQL"))
        return QStringLiteral("PG");
    if (driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB"))
        return QStringLiteral("MySQL");
    if (driver == QLatin1String("QODBC"))
        return QStringLiteral("ODBC");
    return driver;
}

bool TableExistsOnConnection(const QSqlDatabase &db, const QString &tableName)
{
    if (DriverIdOfConnection(db) != QLatin1String("SQLite"))
        return false;
    // Indexes and triggers also carry their table's name in tbl_name, hence the test on type. The
    // = is case-sensitive under SQLite's default collation, so a table created as Orders is not
    // found as orders.
    const QString sql = QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'table' AND tbl_name = :table_name");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw Data::SqlScriptError(Data::EngineMessageOf(query.lastError()), sql, 1);
    query.bindValue(QStringLiteral(":table_name"), tableName);
    if (!query.exec())
        throw Data::SqlScriptError(Data::EngineMessageOf(query.lastError()), sql, 1);
    while (query.next()) {
        if (query.value(0).toString().compare(tableName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CreateTableFromSchemaScript(const QSqlDatabase &db, const QString &tableName)
{
    if (TableExistsOnConnection(db, tableName))
        return true;
    const QString path = schemaScriptPath(db, tableName, QStringLiteral("_Create.sql"));
    if (!QFileInfo(path).isFile())
        return false;
    // Covers reading as well as running the script. The catalogue queries before and after stand
    // outside, so their errors reach the caller.
    try {
        Data::RunSqlScript(db, readScriptFile(path).text);
    } catch (const VdError &) {
        // A create script that cannot run leaves the table missing, which the answer tells.
    }
    // The answer comes from the catalogue, not from how the run went: a script that ran without
    // error but created another table still gives false.
    return TableExistsOnConnection(db, tableName);
}

void RunAlterSchemaScript(const QSqlDatabase &db, const QString &tableName)
{
    if (!TableExistsOnConnection(db, tableName))
        return;
    const QString path = schemaScriptPath(db, tableName, QStringLiteral("_Alter.sql"));
    if (!QFileInfo(path).isFile())
        return;
    // Read before the try block, so an unreadable script raises and keeps its name. The text is
    // also kept for the error file, which is written after the move.
    const ScriptText script = readScriptFile(path);
    // Cuts the four characters of ".sql": Orders_Alter.sql becomes Orders_Alter, to which ".error"
    // or a unique suffix is added.
    const QString base = path.left(path.size() - int(qstrlen(".sql")));
    try {
        Data::RunSqlScript(db, script.text);
    } catch (const Data::SqlScriptError &error) {
        // A file another program held past the wait refused no statement of the script: it stays
        // to run at the next opening, and the opening is told why it failed.
        if (Data::SqlDialect::of(Data::Engine::SQLite).isLockTimeout({}, error.message()))
            throw;
        const QString errorPath = base + QStringLiteral(".error");
        // Moved before it is written: if an earlier .error file exists, the move raises and that
        // file keeps its content.
        moveFile(path, errorPath);
        writeScriptFile(errorPath, commentedMessage(error.message()) + QStringLiteral("\n\n") + script.text, script);
        return;
    }
    // The new name takes the script out of the next call's search, and the fresh UUID keeps it
    // from meeting the name of an earlier run. If this rename fails, the statements have already
    // run and the script is still there to be run again.
    moveFile(path, base + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).toUpper());
}

// ---- Dataset helpers ----

namespace {

void tell(QString *out, const QString &message)
{
    if (out)
        *out = message;
}

} // namespace

// Both outputs are written only on failure, and errorCode only for a DbError, so a caller that
// reuses its strings must clear them first, as ApplyAndCommitUpdates does with the code.
int RunApply(const std::function<int()> &apply, QString *errorMessage, QString *errorCode)
{
    try {
        return apply();
    } catch (const Data::AbortError &) {
        tell(errorMessage, QStringLiteral("The apply was abandoned."));
    } catch (const Data::DbError &e) {
        tell(errorMessage, e.message());
        tell(errorCode, e.nativeCode());
    } catch (const VdError &e) {
        tell(errorMessage, e.message());
    }
    return ApplyFailed;
}

int ApplyAndCommitUpdates(Data::Dataset *dataset, int maxErrors, QString *errorMessage, QString *errorCode)
{
    tell(errorCode, QString());
    if (!dataset->cachedUpdates())
        return ApplyNotCached;
    const int failed = RunApply(
        [&] {
            const int refused = dataset->applyUpdates(maxErrors);
            if (refused > 0) {
                // Message and code are taken before reconcile(), so they describe this apply
                // whatever reconciling does to the dataset. Because reconcile() runs inside
                // RunApply, a database error it raises turns the result into ApplyFailed instead
                // of the count.
                const QStringList errors = dataset->applyErrors();
                const QStringList codes = dataset->applyErrorCodes();
                tell(errorMessage, errors.isEmpty() ? QString() : errors.first());
                tell(errorCode, codes.isEmpty() ? QString() : codes.first());
                dataset->reconcile();
            }
            return refused;
        },
        errorMessage, errorCode);
    // Catches refused rows (positive) and ApplyFailed (negative) alike; the change log is left
    // uncommitted in both cases.
    if (failed != 0)
        return failed;
    dataset->commitUpdates();
    if (dataset->persistent()) {
        try {
            dataset->saveToFile();
        } catch (const VdError &e) {
            tell(errorMessage, e.message());
            return ApplySaveFailed;
        }
    }
    return 0;
}

// Returning 0 here means there was nothing to apply, and the two output strings are then left
// untouched.
int TryApplyAndCommitUpdates(Data::Dataset *dataset, int maxErrors, QString *errorMessage, QString *errorCode)
{
    if (!dataset || !dataset->cachedUpdates())
        return 0;
    return ApplyAndCommitUpdates(dataset, maxErrors, errorMessage, errorCode);
}

// Fields are taken by position, so the dataset needs at least two, and their order decides which
// text goes where.
void AppendRecordValues(Data::Dataset *dataset, const QString &first, const QString &second)
{
    dataset->append();
    dataset->fields().at(0)->setValue(first);
    dataset->fields().at(1)->setValue(second);
    dataset->post();
}

void CopyQueryRows(Data::Connection *connection, const QString &sourceSql, const QString &targetSql)
{
    Data::Query source, target;
    source.setObjectName(QStringLiteral("CopySource"));
    target.setObjectName(QStringLiteral("CopyTarget"));
    source.setConnection(connection);
    source.setSql(sourceSql);
    target.setConnection(connection);
    target.setSql(targetSql);
    // Appended rows are held in the dataset and sent together by applyUpdates below.
    target.setCachedUpdates(true);
    // Started outside the try block: if no transaction could be started, there is none to roll
    // back.
    connection->startTransaction();
    try {
        source.open();
        target.open();
        const int before = target.recordCount();
        int copied = 0;
        const Data::ControlsDisabled quiet(&target);
        for (source.first(); !source.eof(); source.next()) {
            target.append();
            for (const Data::Field *field : source.fields()) {
                Data::Field *to = target.findField(field->fieldName());
                // A source column with no namesake in the target is skipped; the copy does not
                // fail for it.
                if (!to)
                    continue;
                try {
                    to->setValue(field->value());
                } catch (const VdError &) {
                    // a value the target field cannot take: the field stays as the append left it
                }
            }
            target.post();
            ++copied;
        }
        // With 0 errors allowed, one refused row is enough to abandon the whole copy.
        if (target.applyUpdates(0) > 0) {
            const QStringList errors = target.applyErrors();
            throw Data::DbError(QStringLiteral("The rows could not be copied: %1").arg(errors.isEmpty() ? QString() : errors.first()));
        }
        target.commitUpdates();
        // Reopened without cached updates, so the count comes from the database and not from the
        // rows held here. With 40 rows before and 12 copied it must be 52. The target statement
        // must therefore select the rows it receives: a WHERE clause that hides them makes the
        // copy roll back.
        target.close();
        target.setCachedUpdates(false);
        target.open();
        if (target.recordCount() != before + copied)
            throw Data::DbError(QStringLiteral("The rows could not be copied: the table holds %1 rows, %2 were expected.")
                                    .arg(target.recordCount())
                                    .arg(before + copied));
        target.close();
        source.close();
        connection->commit();
    } catch (...) {
        // The failure may already have ended the transaction, so this is asked before rolling
        // back; the original exception is then passed on.
        if (connection->inTransaction())
            connection->rollback();
        throw;
    }
}

bool TableExistsOnConnection(Data::Connection *connection, const QString &tableName)
{
    // The driver name is compared as it is written, as the engine checks of the system do.
    QString sql, field;
    if (connection->driverName() == QLatin1String("ASA")) {
        // This catalogue view has one row per column, so finding a single row is enough to show
        // that the table exists.
        sql = QStringLiteral("SELECT * FROM sys.syscolumns WHERE tname = :table_name");
        field = QStringLiteral("tname");
    } else if (connection->driverName() == QLatin1String("SQLite")) {
        sql = QStringLiteral("SELECT * FROM sqlite_master WHERE type = 'table' AND tbl_name = :table_name");
        field = QStringLiteral("tbl_name");
    } else {
        return false;
    }
    Data::Query query;
    query.setConnection(connection);
    query.setSql(sql);
    query.paramByName(QStringLiteral("table_name")).setAsString(tableName);
    query.open();
    return query.locate(field, tableName, Data::LocateOption::CaseInsensitive);
}

// False can also mean that the question failed, for example on a lost connection, so it does not
// prove that the column is missing.
bool ColumnExists(Data::Connection *connection, const QString &tableName, const QString &columnName)
{
    try {
        Data::Query query;
        query.setConnection(connection);
        switch (connection->rdbmsKind()) {
        case Data::Engine::MSSQL:
            // OBJECT_ID gives NULL for an unknown table, which matches no row, so the result is
            // false without an error.
            query.setSql(QStringLiteral("SELECT * FROM \"sys\".\"columns\" WHERE object_id = OBJECT_ID(:table_name)"));
            query.paramByName(QStringLiteral("table_name")).setAsString(tableName);
            query.open();
            return query.locate(QStringLiteral("Name"), columnName, Data::LocateOption::CaseInsensitive);
        case Data::Engine::SQLite:
            // LIMIT 0 fetches no rows but still yields the column list. A table name cannot be
            // bound as a parameter, so it is quoted as an identifier; a missing table raises and
            // ends as false below.
            query.setSql(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(connection->dialect().quoteIdentifier(tableName)));
            query.open();
            return query.findField(columnName) != nullptr;
        case Data::Engine::ASA:
            query.setSql(QStringLiteral("SELECT * FROM \"SYS\".\"SYSCOLUMNS\" WHERE tname = :table_name"));
            query.paramByName(QStringLiteral("table_name")).setAsString(tableName);
            query.open();
            return !query.lookup(QStringLiteral("cname"), columnName, QStringLiteral("cname")).isNull();
        default: return false;
        }
    } catch (const VdError &) {
        return false;
    }
}

int GetFieldPrecision(const Data::Field *field)
{
    if (!field)
        return 0;
    if (Data::IsFloatType(field->dataType()))
        return field->precision() > 0 ? field->precision() : 15; // a double's significant digits
    // Unlike the floating-point case, a precision of 0 is returned as it is, with no default put
    // in.
    if (Data::IsBcdType(field->dataType()))
        return field->precision();
    return 0;
}

Data::Macro &FindOrAddMacro(Data::Query *dataset, const QString &macroName)
{
    return dataset->macros().add(macroName);
}

// A parameter that is already there keeps its type, even when it differs from the one asked for.
void AddParamIfMissing(Data::Query *dataset, const QString &paramName, Data::FieldType type)
{
    if (!dataset->findParam(paramName))
        dataset->params().add(paramName, type);
}

void SetPersistentFileName(Data::Dataset *dataset, const QString &subFolder)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query)
        return;
    // The path is fixed from the SQL folder and object name of this moment, so both must be set
    // before the call; a later change to either does not move the file. While the SQL folder is
    // empty the path is relative to the working directory.
    const QString folder = QDir(CurrentSQLFolder()).filePath(subFolder);
    query->setPersistentFileName(QDir(folder).filePath(query->objectName() + QStringLiteral(".xml")));
}
