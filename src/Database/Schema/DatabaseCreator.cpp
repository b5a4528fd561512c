#include "Database/Schema/DatabaseCreator.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>

#include "Database/ConnectionDefBuilder.h"
#include "Database/EngineFacts.h"
#include "Platform/Data/Sql/ConnectWait.h"
#include "Platform/Data/Sql/Connection.h"
#include "Settings/Store/FDConnectionSettings.h"

namespace {

QString quoted(const QString &text)
{
    QString inner = text;
    return QLatin1Char('\'') + inner.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A connection of its own through a private definition that is removed again afterwards.
class ShortLivedConnection {
public:
    ShortLivedConnection(const QString &driverID, const TConnectionDefinition &definition, const QString &database)
        : m_defName(QStringLiteral("%1_%2").arg(driverID, QUuid::createUuid().toString(QUuid::Id128).toUpper()))
    {
        Data::ConnectionDefs::add(m_defName, driverID, definition.lines);
        m_connection.setDriverName(driverID);
        m_connection.setConnectionDefName(m_defName);
        m_connection.params().setValue(QStringLiteral("Database"), database);
        m_connection.params().setValue(QStringLiteral("User_Name"), definition.userName);
        m_connection.params().setValue(QStringLiteral("Password"), definition.password);
    }
    ~ShortLivedConnection()
    {
        try {
            m_connection.close();
        } catch (const std::exception &) {
        }
        DeleteConnectionDefIfExists(m_defName);
    }
    Data::Connection &connection() { return m_connection; }

private:
    QString m_defName;
    Data::Connection m_connection;
};

} // namespace

TDatabaseCreator::TDatabaseCreator(const TFDConnectionSettings &settings, QString applicationNameLine)
    : m_settings(settings), m_applicationNameLine(std::move(applicationNameLine))
{
}

QString TDatabaseCreator::PostgreSqlCreateStatement(const QString &databaseName, const QString &owner)
{
    const Data::SqlDialect &pg = Data::SqlDialect::of(Data::Engine::PostgreSQL);
    QString sql = QStringLiteral("CREATE DATABASE ") + pg.quoteIdentifier(databaseName);
    if (!owner.isEmpty())
        sql += QStringLiteral(" OWNER ") + pg.quoteIdentifier(owner);
    return sql;
}

QString TDatabaseCreator::MySqlCreateStatement(const QString &databaseName)
{
    return QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4")
        .arg(Data::SqlDialect::of(Data::Engine::MySQL).quoteIdentifier(databaseName));
}

QString TDatabaseCreator::SqlServerCreateStatement(const QString &databaseName)
{
    return QStringLiteral("IF DB_ID(N%1) IS NULL CREATE DATABASE %2")
        .arg(quoted(databaseName), Data::SqlDialect::of(Data::Engine::MSSQL).quoteIdentifier(databaseName));
}

QString TDatabaseCreator::SqlAnywhereCreateStatement(const QString &databaseFile)
{
    return QStringLiteral("CREATE DATABASE %1 PAGE SIZE 8192").arg(quoted(databaseFile));
}

QStringList TDatabaseCreator::SqlAnywhereEngineCommand(const QString &odbcDriver)
{
    static const QRegularExpression version(QStringLiteral("(\\d+)"));
    const QRegularExpressionMatch m = version.match(odbcDriver);
    if (!m.hasMatch())
        return {};
    return {QStringLiteral("dbeng") + m.captured(1), QStringLiteral("-ga"), QStringLiteral("-gp"), QStringLiteral("8192"),
            QStringLiteral("-ti"), QStringLiteral("0"), QStringLiteral("-n"), QStringLiteral("CreateDatabase")};
}

bool TDatabaseCreator::CreatePostgreSqlDatabase(const ReportError &reportError) const
{
    const TConnectionDefBuilder builder(m_settings, false, QString(), m_applicationNameLine);
    ShortLivedConnection maintenance(QStringLiteral("PG"), builder.PostgreSql(), QStringLiteral("postgres"));
    Data::Connection &connection = maintenance.connection();
    try {
        connection.open();
    } catch (const Data::NoAnswerError &) {
        // A server that did not answer would keep the open of the data source's own database
        // waiting as long again: the connect ends here, told by its caller. So does a user who
        // gave up waiting.
        throw;
    } catch (const Data::AbortError &) {
        throw;
    } catch (const std::exception &) {
        // Without the maintenance database (no right to it, no stored password yet) the open of
        // the data source's own database tells what is wrong.
        return true;
    }
    try {
        const QVariant count = connection.execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :database_name"),
                                                        {m_settings.Database});
        if (count.toInt() > 0)
            return true;
        connection.execSQL(PostgreSqlCreateStatement(m_settings.Database, m_settings.User_Name));
        return true;
    } catch (const std::exception &error) {
        if (reportError)
            reportError(QString::fromUtf8(error.what()));
        return false;
    }
}

void TDatabaseCreator::CreateMySqlDatabase(const QString &databaseName) const
{
    if (databaseName.isEmpty())
        return;
    const TConnectionDefBuilder builder(m_settings, false, QString(), m_applicationNameLine);
    ShortLivedConnection server(QStringLiteral("MySQL"), builder.MySql(), QString());
    try {
        server.connection().open();
        server.connection().execSQL(MySqlCreateStatement(databaseName));
    } catch (const Data::NoAnswerError &) {
        // The open of the database would wait as long again for a server that did not answer.
        throw;
    } catch (const Data::AbortError &) {
        throw;
    } catch (const std::exception &) {
        // The open of the database reports what is wrong.
    }
}

void TDatabaseCreator::CreateSqlServerDatabase(const QString &databaseName, const QString &odbcDriver) const
{
    if (databaseName.isEmpty())
        return;
    const TConnectionDefBuilder builder(m_settings, false, QString(), m_applicationNameLine);
    TConnectionDefinition definition = builder.SqlServer();
    definition.lines << QStringLiteral("ODBCDriver=") + odbcDriver;
    ShortLivedConnection server(QStringLiteral("MSSQL"), definition, QStringLiteral("master"));
    try {
        server.connection().open();
        server.connection().execSQL(SqlServerCreateStatement(databaseName));
    } catch (const Data::NoAnswerError &) {
        // The open of the database would wait as long again for a server that did not answer.
        throw;
    } catch (const Data::AbortError &) {
        throw;
    } catch (const std::exception &) {
        // The open of the database reports what is wrong.
    }
}

bool TDatabaseCreator::CreateSqlAnywhereDatabase(const QString &databaseFile, const QString &odbcDriver, QProcess *&engine,
                                                 const ReportError &reportError) const
{
    const QFileInfo file(databaseFile);
    if (file.fileName().isEmpty())
        return false;
    if (file.exists())
        return true;
    const QStringList command = SqlAnywhereEngineCommand(odbcDriver);
    if (command.isEmpty()) {
        if (reportError)
            reportError(QStringLiteral("No SQL Anywhere engine is known for the ODBC driver \"%1\".").arg(odbcDriver));
        return false;
    }
    if (!engine) {
        engine = new QProcess;
        engine->start(command.front(), command.mid(1));
        if (!engine->waitForStarted(10000)) {
            if (reportError)
                reportError(QStringLiteral("The SQL Anywhere engine %1 could not be started: %2").arg(command.front(), engine->errorString()));
            delete engine;
            engine = nullptr;
            return false;
        }
    }
    TConnectionDefinition definition;
    definition.lines = {QStringLiteral("ODBCDriver=") + odbcDriver, QStringLiteral("Server=CreateDatabase")};
    definition.userName = m_settings.User_Name;
    definition.password = m_settings.Password;
    ShortLivedConnection utility(QStringLiteral("ASA"), definition, QStringLiteral("utility_db"));
    // The engine takes a moment before it accepts connections.
    QDeadlineTimer deadline(10000);
    QString failure;
    for (;;) {
        try {
            utility.connection().open();
            utility.connection().execSQL(SqlAnywhereCreateStatement(QFileInfo(databaseFile).absoluteFilePath()));
            break;
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
            if (utility.connection().isConnected() || deadline.hasExpired())
                break;
            QThread::msleep(250);
        }
    }
    const bool made = QFileInfo::exists(databaseFile);
    if (!made && reportError)
        reportError(failure);
    return made;
}
