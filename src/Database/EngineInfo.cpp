/*
 * Answers questions about an open connection by choosing, per engine, between a one-value query,
 * an entry of the stored connection definition and a fixed text. Public methods test the
 * connection first, so no statement is sent over a closed one. Answers are fetched anew at each
 * call; the one thing kept between calls is the PostgreSQL identifier query, which Reset must
 * clear when the session changes.
 */
#include "Database/EngineInfo.h"

#include <QFileInfo>
#include <QUuid>

#include "Database/Schema/SchemaCatalog.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/ConnectionParams.h"

namespace {

// Gives the text "-1", so a caller that shows or compares names must treat it as a marker.
const QString notConnectedText = QString::asprintf("%i", -1);
const QString emptyText = QStringLiteral("(Empty)");

} // namespace

QString TEngineInfo::definitionParam(const QString &name) const
{
    // The definition is looked up by the connection's definition name; a connection without one
    // yields an empty string, not "(Empty)".
    const auto definition = Data::ConnectionDefs::find(m_connection.connectionDefName());
    return definition ? definition->value(name) : QString();
}

QVariant TEngineInfo::NewGuid()
{
    // The invalid QVariant lets a caller tell a closed connection from an identifier.
    if (!m_connection.isConnected())
        return QVariant();
    switch (m_connection.rdbmsKind()) {
    case Data::Engine::MSSQL:
    case Data::Engine::ASA: return m_connection.execSQLScalar(QStringLiteral("SELECT NEWID()"));
    case Data::Engine::MySQL: return m_connection.execSQLScalar(QStringLiteral("SELECT UUID()"));
    // An empty member means the server has not been asked yet. The first call looks for the
    // extension's function and keeps the fitting query, so later calls cost one statement instead
    // of two.
    case Data::Engine::PostgreSQL:
        // Where the uuid-ossp extension could not be made, the engine's own function serves.
        if (m_pgGuidQuery.isEmpty())
            m_pgGuidQuery = m_connection.execSQLScalar(QStringLiteral("SELECT to_regproc('uuid_generate_v4') IS NOT NULL")).toBool()
                ? QStringLiteral("SELECT uuid_generate_v4()")
                : QStringLiteral("SELECT gen_random_uuid()");
        return m_connection.execSQLScalar(m_pgGuidQuery);
    // Sixteen random bytes become 32 lower-case hex digits without hyphens or braces, unlike the
    // form made in the default branch.
    case Data::Engine::SQLite: return m_connection.execSQLScalar(QStringLiteral("SELECT lower(hex(randomblob(16)))"));
    default: return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    }
}

QString TEngineInfo::ServerName()
{
    if (!m_connection.isConnected())
        return notConnectedText;
    switch (m_connection.rdbmsKind()) {
    case Data::Engine::MSSQL:
    case Data::Engine::ASA: return m_connection.execSQLScalar(QStringLiteral("SELECT @@servername")).toString();
    case Data::Engine::MySQL:
        return m_connection
            .execSQLScalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_VARIABLES WHERE VARIABLE_NAME = 'hostname'"))
            .toString();
    // No query runs here: the answer is the server as the connection definition names it, which
    // can differ from the machine's own host name.
    case Data::Engine::PostgreSQL: return definitionParam(QStringLiteral("Server"));
    case Data::Engine::SQLite: return QStringLiteral("SQLite");
    default: return emptyText;
    }
}

QString TEngineInfo::DatabaseName()
{
    if (!m_connection.isConnected())
        return notConnectedText;
    switch (m_connection.rdbmsKind()) {
    case Data::Engine::MSSQL: return m_connection.execSQLScalar(QStringLiteral("SELECT DB_NAME()")).toString();
    case Data::Engine::MySQL: return m_connection.execSQLScalar(QStringLiteral("SELECT DATABASE()")).toString();
    case Data::Engine::ASA: return m_connection.execSQLScalar(QStringLiteral("SELECT CURRENT DATABASE")).toString();
    // Only the last suffix is dropped: "/data/shop.v2.db" gives "shop.v2".
    case Data::Engine::SQLite: return QFileInfo(GetDatabaseFileName(&m_connection)).completeBaseName();
    case Data::Engine::PostgreSQL: return m_connection.execSQLScalar(QStringLiteral("SELECT current_database()")).toString();
    default: return emptyText;
    }
}

QString TEngineInfo::SchemaName()
{
    if (!m_connection.isConnected())
        return notConnectedText;
    switch (m_connection.rdbmsKind()) {
    case Data::Engine::MSSQL: return m_connection.execSQLScalar(QStringLiteral("SELECT SCHEMA_NAME()")).toString();
    case Data::Engine::PostgreSQL: return m_connection.execSQLScalar(QStringLiteral("SELECT current_schema()")).toString();
    case Data::Engine::SQLite: return definitionParam(QStringLiteral("MetaDefCatalog"));
    // MySQL and SQL Anywhere also come here, so their answer is the configured schema and is empty
    // when the definition is missing.
    default: return definitionParam(QStringLiteral("MetaDefSchema"));
    }
}

QString TEngineInfo::CurrentUser()
{
    if (!m_connection.isConnected())
        return notConnectedText;
    switch (m_connection.rdbmsKind()) {
    case Data::Engine::MSSQL: return m_connection.execSQLScalar(QStringLiteral("SELECT CURRENT_USER")).toString();
    case Data::Engine::MySQL: return m_connection.execSQLScalar(QStringLiteral("SELECT current_user()")).toString();
    case Data::Engine::ASA: return m_connection.execSQLScalar(QStringLiteral("SELECT CURRENT USER")).toString();
    case Data::Engine::PostgreSQL: return m_connection.execSQLScalar(QStringLiteral("SELECT current_user")).toString();
    default: return emptyText;
    }
}

bool TEngineInfo::IsSuperuser()
{
    if (!m_connection.isConnected() || m_connection.rdbmsKind() != Data::Engine::PostgreSQL)
        return false;
    // PostgreSQL reports this setting as the text "on" or "off", hence the comparison with text.
    return m_connection.execSQLScalar(QStringLiteral("SELECT current_setting('is_superuser')")).toString() == QLatin1String("on");
}

QString TEngineInfo::ConnectionNumber()
{
    // The same "-1" stands for a closed connection and for another engine, so the result alone
    // does not tell which it was.
    if (!m_connection.isConnected() || m_connection.rdbmsKind() != Data::Engine::ASA)
        return QStringLiteral("-1");
    return m_connection.execSQLScalar(QStringLiteral("SELECT connection_property('Number')")).toString();
}
