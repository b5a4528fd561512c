#include "Database/Schema/DatabaseCreator.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "Database/ConnectionDefBuilder.h"
#include "Database/EngineFacts.h"
#include "Platform/Data/Sql/ConnectWait.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "Settings/Store/FDConnectionSettings.h"

namespace {

QString quoted(const QString &text)
{
    QString inner = text;
    return QLatin1Char('\'') + inner.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A connection of its own, on the definition's parameters (no registered definition: the
// connection may be made and used on a thread beside the window's).
class ShortLivedConnection {
public:
    ShortLivedConnection(const QString &driverID, const TConnectionDefinition &definition, const QString &database)
    {
        m_connection.setDriverName(driverID);
        m_connection.params() = Data::ConnectionParams::fromLines(definition.lines);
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
    }
    Data::Connection &connection() { return m_connection; }

private:
    Data::Connection m_connection;
};

bool hasDatabase(Data::Connection &server, const QString &databaseName)
{
    return server.execSQLScalar(server.dialect().databaseExistsQuery(), {databaseName}).toInt() > 0;
}

// A statement that makes a database most often ends at once: no window flashes for it.
constexpr int MakeShowAfterMs = 500;
// How long the statement waits for a lock at a time: Cancel is taken within it.
constexpr int LockWaitStepMs = 1000;

// Runs the statement that makes a database beside the window, over a session of its own to the
// server that answered `connected` just now: the statement may wait for what another session
// holds (a copy of the template database, the server's global read lock) or take its time on a
// busy server. Its session waits for a lock a second at a time, so that a Cancel is taken within
// a second and nothing is made after it. False when the user cancelled; raises what the server
// refused.
bool makeBeside(const QString &driverID, const TConnectionDefinition &definition, const QString &database,
                const Data::Connection &connected, const QString &databaseName, const QString &statement)
{
    QString server = connected.serverHost();
    if (!server.isEmpty() && connected.serverPort() > 0)
        server += QLatin1Char(':') + QString::number(connected.serverPort());
    const QString text = server.isEmpty() ? QStringLiteral("Making the database %1...").arg(databaseName)
                                          : QStringLiteral("Making the database %1 on the server %2...").arg(databaseName, server);
    return Ui::RunBeside(
        QStringLiteral("Database"), text,
        [&](const std::atomic_bool &cancelled) {
            ShortLivedConnection own(driverID, definition, database);
            Data::Connection &connection = own.connection();
            connection.open();
            const Data::SqlDialect &dialect = connection.dialect();
            const QString stepWait = dialect.lockWaitSetting(LockWaitStepMs);
            if (!stepWait.isEmpty())
                connection.execSQL(stepWait);
            while (!cancelled) {
                try {
                    connection.execSQL(statement);
                    return;
                } catch (const Data::DbError &error) {
                    if (!dialect.isLockTimeout(error.nativeCode(), error.message()))
                        throw;
                }
            }
        },
        MakeShowAfterMs);
}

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
        if (hasDatabase(connection, m_settings.Database))
            return true;
        if (!makeBeside(QStringLiteral("PG"), builder.PostgreSql(), QStringLiteral("postgres"), connection, m_settings.Database,
                        PostgreSqlCreateStatement(m_settings.Database, m_settings.User_Name)))
            throw Data::AbortError();
        return true;
    } catch (const Data::AbortError &) {
        throw;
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
        if (!hasDatabase(server.connection(), databaseName)
            && !makeBeside(QStringLiteral("MySQL"), builder.MySql(), QString(), server.connection(), databaseName,
                        MySqlCreateStatement(databaseName)))
            throw Data::AbortError();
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
        if (!hasDatabase(server.connection(), databaseName)
            && !makeBeside(QStringLiteral("MSSQL"), definition, QStringLiteral("master"), server.connection(), databaseName,
                        SqlServerCreateStatement(databaseName)))
            throw Data::AbortError();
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
