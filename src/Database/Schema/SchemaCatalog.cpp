#include "Database/Schema/SchemaCatalog.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/SqliteSchemaCheck.h"
#include "Platform/Data/Sql/Statement.h"

namespace {

// One text per check, its engine blocks chosen when it is prepared. A source whose engine none
// of the blocks names gets an empty text. SQLite's checks are its own (SqliteSchemaHolds).
const QString tableExistsSql = QStringLiteral(
    "{IF PG}SELECT COUNT(*) FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
    "AND table_schema = ANY (current_schemas(false)) AND lower(table_name) = lower(:table_name){FI}"
    "{IF MYSQL}SELECT COUNT(*) FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
    "AND table_schema = DATABASE() AND table_name = :table_name{FI}"
    "{IF MSSQL}SELECT COUNT(*) FROM sys.objects WHERE type = 'U' AND name = :table_name{FI}"
    "{IF ASA}SELECT COUNT(*) FROM SYS.SYSTABLE WHERE table_type = 'BASE' AND table_name = :table_name{FI}");

const QString viewExistsSql = QStringLiteral(
    "{IF PG}SELECT COUNT(*) FROM information_schema.views WHERE table_schema = ANY (current_schemas(false)) "
    "AND lower(table_name) = lower(:table_name){FI}"
    "{IF MYSQL}SELECT COUNT(*) FROM information_schema.views WHERE table_schema = DATABASE() AND table_name = :table_name{FI}"
    "{IF MSSQL}SELECT COUNT(*) FROM sys.views WHERE name = :table_name{FI}"
    "{IF ASA}SELECT COUNT(*) FROM SYS.SYSTABLE WHERE table_type = 'VIEW' AND table_name = :table_name{FI}");

const QString tableNamesSql = QStringLiteral(
    "{IF SQLITE}SELECT name FROM sqlite_master WHERE type = 'table'{FI}"
    "{IF PG}SELECT table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
    "AND table_schema = ANY (current_schemas(false)){FI}"
    "{IF MYSQL}SELECT table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' AND table_schema = DATABASE(){FI}"
    "{IF MSSQL}SELECT name FROM sys.objects WHERE type = 'U'{FI}"
    "{IF ASA}SELECT table_name FROM SYS.SYSTABLE WHERE table_type = 'BASE'{FI}");

bool catalogueHolds(Data::Connection *connection, const QString &sql, QSql::TableType driverListType, const QString &name)
{
    if (!connection || !connection->isConnected() || name.isEmpty())
        return false;
    // A screen checks its tables as it opens: a file another program holds whole is not waited for.
    if (connection->rdbmsKind() == Data::Engine::SQLite)
        return Data::SqliteSchemaHolds(*connection, name, driverListType == QSql::Views);
    if (connection->prepareSql(sql).text.trimmed().isEmpty())
        return connection->database().tables(driverListType).contains(name, Qt::CaseInsensitive);
    return connection->execSQLScalar(sql, {name}).toInt() > 0;
}

QString firstColumnOf(Data::Connection *connection, const QString &sql, const QVariantList &values = {})
{
    return connection->execSQLScalar(sql, values).toString();
}

} // namespace

bool ConnectionHasTable(Data::Connection *connection, const QString &tableName)
{
    return catalogueHolds(connection, tableExistsSql, QSql::Tables, tableName);
}

bool ConnectionHasView(Data::Connection *connection, const QString &viewName)
{
    return catalogueHolds(connection, viewExistsSql, QSql::Views, viewName);
}

QSet<QString> ConnectionTableNames(Data::Connection *connection)
{
    QSet<QString> names;
    if (!connection || !connection->isConnected())
        return names;
    const QString sql = connection->prepareSql(tableNamesSql).text;
    if (sql.trimmed().isEmpty()) {
        for (const QString &name : connection->database().tables(QSql::Tables))
            names.insert(name.toLower());
        return names;
    }
    Data::Statement statement(*connection);
    statement.exec(sql, {});
    while (statement.query().next())
        names.insert(statement.query().value(0).toString().toLower());
    return names;
}

bool ConnectionHasTables(Data::Connection *connection, const QStringList &tableNames)
{
    if (!connection || !connection->isConnected())
        return false;
    if (connection->rdbmsKind() == Data::Engine::SQLite)
        return std::all_of(tableNames.begin(), tableNames.end(), [connection](const QString &name) { return ConnectionHasTable(connection, name); });
    const QSet<QString> present = ConnectionTableNames(connection);
    return std::all_of(tableNames.begin(), tableNames.end(), [&present](const QString &name) { return present.contains(name.toLower()); });
}

QString GetDatabaseFileName(Data::Connection *connection)
{
    if (!connection || !connection->isConnected())
        return QString();
    switch (connection->rdbmsKind()) {
    case Data::Engine::MSSQL:
        return firstColumnOf(connection,
                             QStringLiteral("SELECT TOP 1 mdf.physical_name FROM (SELECT * FROM sys.master_files WHERE type_desc = 'ROWS' ) mdf "
                                            "WHERE mdf.name = :database_name"),
                             {connection->params().value(QStringLiteral("Database"))});
    case Data::Engine::ASA: return firstColumnOf(connection, QStringLiteral("SELECT db_property('File')"));
    case Data::Engine::SQLite: {
        Data::Statement statement(*connection);
        statement.exec(QStringLiteral("PRAGMA database_list"), {});
        while (statement.query().next()) {
            if (statement.query().value(QStringLiteral("name")).toString() == QLatin1String("main"))
                return statement.query().value(QStringLiteral("file")).toString();
        }
        return QString();
    }
    default: return QString();
    }
}

QString DropObjectStatement(Data::Engine engine, SchemaObjectKind kind, const QString &objectName, const QString &tableName)
{
    const Data::SqlDialect &dialect = Data::SqlDialect::of(engine);
    const QString name = dialect.quoteIdentifier(objectName);
    const QString table = dialect.quoteIdentifier(tableName);
    const bool ifExists = engine == Data::Engine::SQLite || engine == Data::Engine::PostgreSQL || engine == Data::Engine::MySQL;
    const QString exists = ifExists ? QStringLiteral("IF EXISTS ") : QString();
    switch (kind) {
    case SchemaObjectKind::Trigger:
        if (engine == Data::Engine::PostgreSQL)
            return QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table);
        if (engine == Data::Engine::ASA)
            return QStringLiteral("DROP TRIGGER %1.%2").arg(table, name);
        return QStringLiteral("DROP TRIGGER ") + exists + name;
    case SchemaObjectKind::View: return QStringLiteral("DROP VIEW ") + exists + name;
    case SchemaObjectKind::Index:
        if (engine == Data::Engine::MySQL || engine == Data::Engine::MSSQL)
            return QStringLiteral("DROP INDEX %1 ON %2").arg(name, table);
        if (engine == Data::Engine::ASA)
            return QStringLiteral("DROP INDEX %1.%2").arg(table, name);
        return QStringLiteral("DROP INDEX ") + exists + name;
    case SchemaObjectKind::ForeignKey:
        // MySQL names the constraint kind; SQL Anywhere has its own verb.
        if (engine == Data::Engine::MySQL)
            return QStringLiteral("ALTER TABLE %1 DROP FOREIGN KEY %2").arg(table, name);
        if (engine == Data::Engine::ASA)
            return QStringLiteral("ALTER TABLE %1 DELETE FOREIGN KEY %2").arg(table, name);
        return QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, name);
    }
    return QString();
}
