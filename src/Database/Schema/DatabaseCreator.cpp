#include "Database/Schema/DatabaseCreator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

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

// A new engine takes a moment before it accepts connections: the connect is tried again for
// this long, a quarter of a second apart.
constexpr int EngineAnswerWaitMs = 10000;
constexpr int EngineRetryMs = 250;
// How much of what a stopped engine said is told: its last lines.
constexpr int EngineLinesTold = 5;

// What the engine's thread hears of the engine process (its start, its end and what it said),
// for the making that waits on it beside the window: the process itself is touched on its own
// thread alone.
class EngineHeard {
public:
    struct Seen {
        bool started = false;
        bool ended = false;
        bool failedToStart = false;
        QString said; // its last words once it ended, or why it did not start
    };
    Seen now()
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    void change(const std::function<void(Seen &)> &change)
    {
        std::lock_guard lock(m_mutex);
        change(m_seen);
    }

private:
    std::mutex m_mutex;
    Seen m_seen;
};

QString lastLines(const QByteArray &output)
{
    QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.mid(std::max<qsizetype>(0, lines.size() - EngineLinesTold)).join(QLatin1Char(' '));
}

// Listens to the engine for this making (the ear of an earlier making goes).
std::shared_ptr<EngineHeard> listenTo(QProcess &engine)
{
    static const QString earName = QStringLiteral("MakingEar");
    delete engine.findChild<QObject *>(earName, Qt::FindDirectChildrenOnly);
    auto *ear = new QObject(&engine);
    ear->setObjectName(earName);
    auto heard = std::make_shared<EngineHeard>();
    const bool running = engine.state() == QProcess::Running;
    heard->change([running](EngineHeard::Seen &seen) { seen.started = running; });
    QObject::connect(&engine, &QProcess::started, ear, [heard] { heard->change([](EngineHeard::Seen &seen) { seen.started = true; }); });
    QObject::connect(&engine, &QProcess::errorOccurred, ear, [heard, &engine](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        const QString why = engine.errorString();
        heard->change([&why](EngineHeard::Seen &seen) {
            seen.ended = seen.failedToStart = true;
            seen.said = why;
        });
    });
    QObject::connect(&engine, &QProcess::finished, ear, [heard, &engine] {
        const QString said = lastLines(engine.readAll());
        heard->change([&said](EngineHeard::Seen &seen) {
            seen.ended = true;
            seen.said = said;
        });
    });
    return heard;
}

// Why the engine made no file: it did not start, it stopped, or it did not answer in time.
class EngineFailure : public std::runtime_error {
public:
    enum class Kind { NotStarted, Stopped, NoAnswer };
    EngineFailure(Kind kind, QString said) : std::runtime_error("SQL Anywhere engine"), m_kind(kind), m_said(std::move(said)) {}
    QString why(const QString &program) const
    {
        switch (m_kind) {
        case Kind::NotStarted:
            if (QStandardPaths::findExecutable(program).isEmpty())
                return QStringLiteral("the SQL Anywhere engine %1 is not installed on this computer (no folder of the PATH holds it).").arg(program);
            return QStringLiteral("the SQL Anywhere engine %1 could not be started (%2).").arg(program, m_said);
        case Kind::Stopped:
            return m_said.isEmpty() ? QStringLiteral("the SQL Anywhere engine %1 stopped.").arg(program)
                                    : QStringLiteral("the SQL Anywhere engine %1 stopped: %2").arg(program, m_said);
        case Kind::NoAnswer:
            return QStringLiteral("the SQL Anywhere engine %1 did not answer within %2 seconds: %3").arg(program).arg(EngineAnswerWaitMs / 1000).arg(m_said);
        }
        return {};
    }
    // An engine that did not start or stopped is started anew by the next making.
    bool engineGone() const { return m_kind != Kind::NoAnswer; }

private:
    Kind m_kind;
    QString m_said;
};

// The making's wait beside the window: for the engine's start, then for its answer to the
// utility database, and for the statement that makes the file. Returns early once cancelled.
// Where the making runs on the engine's own thread (no window), what the engine says is taken
// in here.
void makeOnEngine(EngineHeard &heard, QThread *engineThread, const TConnectionDefinition &definition, const QString &file,
                  const std::atomic_bool &cancelled)
{
    const bool engineHere = QThread::currentThread() == engineThread;
    const auto seen = [&] {
        if (engineHere)
            QCoreApplication::processEvents();
        return heard.now();
    };
    const auto pause = [&](int milliseconds) {
        const QDeadlineTimer until(milliseconds);
        while (!cancelled && !until.hasExpired()) {
            QThread::msleep(20);
            if (engineHere)
                QCoreApplication::processEvents();
        }
    };
    for (EngineHeard::Seen engine = seen(); !engine.started; engine = seen()) {
        if (engine.ended)
            throw EngineFailure(engine.failedToStart ? EngineFailure::Kind::NotStarted : EngineFailure::Kind::Stopped, engine.said);
        if (cancelled)
            return;
        pause(20);
    }
    ShortLivedConnection utility(QStringLiteral("ASA"), definition, QStringLiteral("utility_db"));
    const QDeadlineTimer deadline(EngineAnswerWaitMs);
    while (!cancelled) {
        try {
            utility.connection().open();
            utility.connection().execSQL(TDatabaseCreator::SqlAnywhereCreateStatement(file));
            return;
        } catch (const std::exception &error) {
            // The engine refused the statement: no wait makes it take it.
            if (cancelled || utility.connection().isConnected())
                throw;
            const EngineHeard::Seen engine = seen();
            const QString refusal = QString::fromUtf8(error.what());
            if (engine.ended)
                throw EngineFailure(EngineFailure::Kind::Stopped, engine.said.isEmpty() ? refusal : engine.said);
            if (deadline.hasExpired())
                throw EngineFailure(EngineFailure::Kind::NoAnswer, refusal);
        }
        pause(EngineRetryMs);
    }
}

// The engine goes with its making: a cancelled one was stopped, a failed one is no use.
void forgetEngine(QProcess *&engine)
{
    if (!engine)
        return;
    engine->kill();
    engine->waitForFinished(1000);
    delete engine;
    engine = nullptr;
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
    const auto tell = [&](const QString &why) {
        if (reportError)
            reportError(QStringLiteral("The database file %1 was not made: %2").arg(QDir::toNativeSeparators(file.absoluteFilePath()), why));
    };
    const QStringList command = SqlAnywhereEngineCommand(odbcDriver);
    if (command.isEmpty()) {
        tell(QStringLiteral("no SQL Anywhere engine is known for the ODBC driver \"%1\".").arg(odbcDriver));
        return false;
    }
    // The engine is started here and waited for beside the window: its start, its answer and the
    // making may take their time (an engine that never answers: the wait's whole length), and
    // Cancel stops it.
    if (!engine) {
        engine = new QProcess;
        engine->setProcessChannelMode(QProcess::MergedChannels);
    }
    const std::shared_ptr<EngineHeard> heard = listenTo(*engine);
    if (engine->state() == QProcess::NotRunning)
        engine->start(command.front(), command.mid(1));

    TConnectionDefinition definition;
    definition.lines = {QStringLiteral("ODBCDriver=") + odbcDriver, QStringLiteral("Server=CreateDatabase")};
    definition.userName = m_settings.User_Name;
    definition.password = m_settings.Password;
    QThread *engineThread = engine->thread();
    QProcess *running = engine;
    bool ended = true;
    try {
        ended = Ui::RunBeside(
            QStringLiteral("Database"),
            QStringLiteral("Making the database file %1 with the SQL Anywhere engine %2...").arg(file.fileName(), command.front()),
            [&](const std::atomic_bool &cancelled) { makeOnEngine(*heard, engineThread, definition, file.absoluteFilePath(), cancelled); },
            MakeShowAfterMs, [running] { running->kill(); });
    } catch (const EngineFailure &failure) {
        tell(failure.why(command.front()));
        if (failure.engineGone())
            forgetEngine(engine);
        return false;
    } catch (const std::exception &error) {
        tell(QString::fromUtf8(error.what()));
        return false;
    }
    if (!ended) {
        forgetEngine(engine);
        tell(QStringLiteral("the making was cancelled."));
        // The connect that needed the file ends here, as it does when the making of a server's
        // database is cancelled.
        throw Data::AbortError();
    }
    const bool made = QFileInfo::exists(databaseFile);
    if (!made)
        tell(QStringLiteral("the SQL Anywhere engine %1 did not make it.").arg(command.front()));
    return made;
}
