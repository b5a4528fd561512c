/*
 * Runs per-table SQL scripts from a folder built out of the connection's driver id and database
 * file name: one creates a missing table, the other alters an existing one a single time. Both
 * first ask the SQLite catalogue for the table, so on another driver the create script runs at
 * each call and the answer stays false, while the alter script is never run. The alter script's
 * file name is the record of its run: once renamed, it is not found by the next call. Its text is
 * kept in memory with its encoding, so that the error file can be written from it.
 */
#include "Database/Fdhelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringConverter>
#include <QUuid>

#include "Platform/Data/SqlScript.h"
#include "Settings/DMFolderUtils.h"

namespace {

// A script file's text with the encoding it was read in, so that what is written back about it
// reads the same.
struct ScriptFile {
    QString text;
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    bool byteOrderMark = false;
};

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A byte-order mark names the encoding; without one the text is UTF-8 when it is valid UTF-8,
// else Latin 1.
ScriptFile readScriptFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SchemaScriptError(QStringLiteral("Cannot read %1: %2").arg(nativePath(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own; a read that breaks off midway shows only in the
    // file's error state, and half a script must not be run.
    if (file.error() != QFileDevice::NoError)
        throw SchemaScriptError(QStringLiteral("Cannot read %1: %2").arg(nativePath(path), file.errorString()));

    ScriptFile script;
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        script.encoding = *marked;
        script.byteOrderMark = true;
        script.text = QStringDecoder(*marked, QStringConverter::Flag::ConvertInitialBom).decode(bytes);
        // ConvertInitialBom keeps the mark as the first character of the text, so it is taken off
        // before the text goes to the engine.
        if (script.text.startsWith(QChar(QChar::ByteOrderMark)))
            script.text.remove(0, 1);
        return script;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    script.text = utf8.decode(bytes);
    // The bytes E9 20 show the case: E9 opens a three-byte UTF-8 character and 20 cannot continue
    // it, so the whole text is decoded again as Latin 1, which has a character for each byte.
    if (utf8.hasError()) {
        script.encoding = QStringConverter::Latin1;
        script.text = QString::fromLatin1(bytes);
    }
    return script;
}

void writeScriptFile(const QString &path, const QString &text, const ScriptFile &like)
{
    QStringEncoder encoder(like.encoding, like.byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    const QByteArray bytes = encoder.encode(text);
    QFile file(path);
    // Writes are buffered, so a full disk may show only at the flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw SchemaScriptError(QStringLiteral("Cannot write %1: %2").arg(nativePath(path), file.errorString()));
}

// <data folder>/<driver id>/<database file name>/Schema/<table><suffix>
QString schemaScriptPath(const QSqlDatabase &db, const QString &tableName, const QString &suffix)
{
    // For SQLite the database name is a path: "C:/Data/local.db" gives the folder "local.db".
    const QString databaseName = QFileInfo(db.databaseName()).fileName();
    return TDMFolderUtils().GetDataFolder() + QLatin1Char('/') + DriverIdOfConnection(db) + QLatin1Char('/') + databaseName
        + QStringLiteral("/Schema/") + tableName + suffix;
}

void moveFile(const QString &from, const QString &to)
{
    QFile file(from);
    // QFile::rename does not overwrite: an existing target makes it fail, and both files stay as
    // they were.
    if (!file.rename(to))
        throw SchemaScriptError(QStringLiteral("Cannot rename %1 to %2: %3").arg(nativePath(from), nativePath(to), file.errorString()));
}

// The error file's head: the engine's message as comment lines.
QString commentedMessage(const QString &message)
{
    QString text = message;
    // A message of several lines must stay a comment on each of them: "a\nb" becomes "-- a\n-- b".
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
    // SQLite's = on text minds letter case, so asking for "tickets" does not find a table created
    // as "Tickets".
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
    // A script that cannot be read is swallowed here as well, since SchemaScriptError is a
    // VdError. The catalogue queries stand outside the try, so their errors reach the caller.
    try {
        Data::RunSqlScript(db, readScriptFile(path).text);
    } catch (const VdError &) {
        // A create script that cannot run leaves the table missing, which the answer tells.
    }
    return TableExistsOnConnection(db, tableName);
}

void RunAlterSchemaScript(const QSqlDatabase &db, const QString &tableName)
{
    // The script of a missing table keeps its name and runs at a later call, once the table is
    // there.
    if (!TableExistsOnConnection(db, tableName))
        return;
    const QString path = schemaScriptPath(db, tableName, QStringLiteral("_Alter.sql"));
    if (!QFileInfo(path).isFile())
        return;
    const ScriptFile script = readScriptFile(path);
    const QString base = path.left(path.size() - int(qstrlen(".sql")));
    try {
        Data::RunSqlScript(db, script.text);
    } catch (const Data::SqlScriptError &error) {
        const QString errorPath = base + QStringLiteral(".error");
        // Renamed before the error text is written: if an older .error file exists, this raises
        // and that file keeps its content.
        moveFile(path, errorPath);
        writeScriptFile(errorPath, commentedMessage(error.message()) + QStringLiteral("\n\n") + script.text, script);
        return;
    }
    // A fresh id for each run lets a later alter script of the same table be renamed without
    // meeting the name of an earlier one.
    moveFile(path, base + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).toUpper());
}
