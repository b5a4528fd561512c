// A connection's making and end, its open and close: the parameters resolved, the engine's QtSql
// driver configured from them, and the session set up as the query scripts expect it.
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/SqliteFunctions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <atomic>
#include <memory>
#include <mutex>

#include <QSqlDriver>
#include <QSqlError>

#include <QRegularExpression>
#include <sqlite3.h>

#include "Platform/Data/Sql/ConnectWait.h"
#include "Platform/Data/Sql/Query.h"

namespace Data {

namespace {

// Sessions are made on the window's thread and beside it at once: two of one number would share
// one name in the toolkit's list of connections, and the second would remove the first in use.
int nextConnectionNumber()
{
    static std::atomic_int number{0};
    return ++number;
}

// A value in a libpq connection string: quoted when it holds blanks or quotes.
QString pgValue(const QString &value)
{
    if (!value.isEmpty() && !value.contains(QRegularExpression(QStringLiteral("[\\s'\\\\]"))))
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// An attribute of an ODBC connection string; braces keep ";" and "}" inside the value.
QString odbcAttribute(const QString &name, const QString &value)
{
    if (value.isEmpty())
        return {};
    QString v = value;
    if (v.contains(QRegularExpression(QStringLiteral("[;{}]|^\\s|\\s$"))) || name == QLatin1String("DRIVER"))
        v = QLatin1Char('{') + v.replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
    return name + QLatin1Char('=') + v + QLatin1Char(';');
}

bool isPlainWord(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_]+$"));
    return word.match(text).hasMatch();
}

Engine engineOfDbms(QSqlDriver::DbmsType type)
{
    switch (type) {
    case QSqlDriver::MSSqlServer: return Engine::MSSQL;
    case QSqlDriver::MySqlServer: return Engine::MySQL;
    case QSqlDriver::PostgreSQL: return Engine::PostgreSQL;
    case QSqlDriver::SQLite: return Engine::SQLite;
    case QSqlDriver::Sybase: return Engine::ASA;
    default: return Engine::Unknown;
    }
}

// A value among PostgreSQL's further parameters (which the client library reads after the plain
// ones), else the plain parameter.
QString settingOf(Engine engine, const ConnectionParams &p, const QString &plainKey, const QString &advancedKey)
{
    if (engine == Engine::PostgreSQL)
        for (const auto &[name, value] : ConnectionParams::items(p.value(QStringLiteral("PGAdvanced"))))
            if (name.trimmed().compare(advancedKey, Qt::CaseInsensitive) == 0 && !value.trimmed().isEmpty())
                return value.trimmed();
    return p.value(plainKey).trimmed();
}

// The seconds an open waits for its server: the data source's own, else the program's.
int connectTimeoutOf(Engine engine, const ConnectionParams &p)
{
    const int own = settingOf(engine, p, QStringLiteral("LoginTimeout"), QStringLiteral("connect_timeout")).toInt();
    return own > 0 ? own : SqlDialect::DefaultConnectTimeoutSeconds;
}

// The server an open goes to, as the site wrote it; empty for a file.
QString serverOf(Engine engine, const ConnectionParams &p)
{
    const QString host = settingOf(engine, p, QStringLiteral("Server"), QStringLiteral("host"));
    switch (engine) {
    case Engine::PostgreSQL:
    case Engine::MySQL: {
        const QString port = settingOf(engine, p, QStringLiteral("Port"), QStringLiteral("port"));
        const QString shown = host.isEmpty() ? QStringLiteral("localhost") : host;
        return port.isEmpty() ? shown : shown + QLatin1Char(':') + port;
    }
    case Engine::MSSQL:
    case Engine::ASA: return host;
    case Engine::Other: return p.value(QStringLiteral("DataSource")).trimmed();
    case Engine::SQLite:
    case Engine::Unknown: break;
    }
    return {};
}

// What an open waits for, in the site's words.
QString connectText(Engine engine, const ConnectionParams &p)
{
    if (engine == Engine::SQLite)
        return QStringLiteral("Opening the database %1...").arg(QDir::toNativeSeparators(p.value(QStringLiteral("Database"))));
    const QString server = serverOf(engine, p);
    return server.isEmpty() ? QStringLiteral("Connecting to the database...")
                            : QStringLiteral("Connecting to the database server %1...").arg(server);
}

// One open of the driver, shared by the connection and the thread that runs it. A user who gives
// up waiting leaves it: whichever side comes last closes what was opened and lets the QtSql
// connection go.
struct DriverOpen {
    std::mutex mutex;
    QSqlDatabase db;
    bool opened = false;
    QSqlError failure;
    bool done = false;
    bool left = false;

    void letGo()
    {
        const QString name = db.connectionName();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

} // namespace

QString OdbcConnectionString(Engine engine, const ConnectionParams &p)
{
    QString s;
    const QString driver = p.value(QStringLiteral("ODBCDriver"));
    switch (engine) {
    case Engine::MSSQL:
        s += odbcAttribute(QStringLiteral("DRIVER"), driver.isEmpty() ? QStringLiteral("FreeTDS") : driver);
        s += odbcAttribute(QStringLiteral("SERVER"), p.value(QStringLiteral("Server")));
        s += odbcAttribute(QStringLiteral("DATABASE"), p.value(QStringLiteral("Database")));
        s += odbcAttribute(QStringLiteral("APP"), p.value(QStringLiteral("ApplicationName")));
        break;
    case Engine::ASA:
        s += odbcAttribute(QStringLiteral("DRIVER"), driver.isEmpty() ? QStringLiteral("SQL Anywhere 17") : driver);
        s += odbcAttribute(QStringLiteral("DatabaseFile"), p.value(QStringLiteral("DatabaseFile")));
        s += odbcAttribute(QStringLiteral("ServerName"), p.value(QStringLiteral("Server")));
        s += odbcAttribute(QStringLiteral("DatabaseName"), p.value(QStringLiteral("Database")));
        s += odbcAttribute(QStringLiteral("AppInfo"), p.value(QStringLiteral("ApplicationName")));
        break;
    default:
        s += odbcAttribute(QStringLiteral("DRIVER"), driver);
        s += odbcAttribute(QStringLiteral("DSN"), p.value(QStringLiteral("DataSource")));
        s += odbcAttribute(QStringLiteral("DATABASE"), p.value(QStringLiteral("Database")));
        break;
    }
    // The login braced where it needs it: the driver would take a ";" in a password for the end
    // of the attribute, and what follows for attributes of its own. (QODBC appends them bare.)
    s += odbcAttribute(QStringLiteral("UID"), p.value(QStringLiteral("User_Name")));
    s += odbcAttribute(QStringLiteral("PWD"), p.value(QStringLiteral("Password")));
    // The data source's own advanced text goes to the driver as written.
    const QString advanced = p.value(QStringLiteral("ODBCAdvanced")).trimmed();
    if (!advanced.isEmpty())
        s += advanced.endsWith(QLatin1Char(';')) ? advanced : advanced + QLatin1Char(';');
    return s;
}

Connection::Connection(QObject *parent)
    : QObject(parent), m_qtName(QStringLiteral("vendrel-connection-%1").arg(nextConnectionNumber()))
{
}

Connection::~Connection()
{
    try {
        close();
    } catch (const std::exception &) {
        // A handler of the disconnect events failed; the connection goes all the same.
    }
    for (Query *query : std::as_const(m_queries))
        query->connectionGone();
    dropSpares();
    if (m_db.isValid()) {
        const QString name = m_db.connectionName();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
}

Engine Connection::driverEngine(const ConnectionParams &params) const
{
    return EngineForDriverName(m_driverName.isEmpty() ? params.value(QStringLiteral("DriverID")) : m_driverName);
}

Engine Connection::rdbmsKind() const
{
    if (m_connected)
        return m_openEngine == Engine::Other && m_detectedEngine != Engine::Unknown ? m_detectedEngine : m_openEngine;
    if (!m_driverName.isEmpty())
        return EngineForDriverName(m_driverName);
    if (const auto def = ConnectionDefs::find(m_connectionDefName))
        return EngineForDriverName(def->value(QStringLiteral("DriverID")));
    return EngineForDriverName(m_params.value(QStringLiteral("DriverID")));
}

ConnectionParams Connection::resolvedParams() const
{
    ConnectionParams params;
    if (!m_connectionDefName.isEmpty()) {
        const auto def = ConnectionDefs::find(m_connectionDefName);
        if (!def)
            throw DbError(QStringLiteral("The connection definition \"%1\" is not known.").arg(m_connectionDefName), {},
                          DbError::Kind::ConnectFailed);
        params = *def;
    }
    params.overlay(m_params);
    return params;
}

void Connection::open()
{
    if (m_connected)
        return;
    emit beforeConnect(this);
    ConnectionParams params = resolvedParams();
    if (m_loginPrompt && m_loginHandler)
        m_loginHandler(*this, params);
    try {
        openPhysical(params);
    } catch (const DbError &e) {
        emit error(this, this, e);
        throw;
    }
    m_openParams = params;
    m_connected = true;
    m_lostReported = false;
    m_transactionDepth = 0;
    m_tableInfo.clear();
    emit afterConnect(this);
}

void Connection::openPhysical(const ConnectionParams &params)
{
    const Engine engine = driverEngine(params);
    if (engine == Engine::Unknown) {
        const QString name = m_driverName.isEmpty() ? params.value(QStringLiteral("DriverID")) : m_driverName;
        throw DbError(QStringLiteral("The database driver \"%1\" is not supported.").arg(name), {}, DbError::Kind::ConnectFailed);
    }
    const QString qtDriver = SqlDialect::of(engine).qtDriver();
    if (!QSqlDatabase::isDriverAvailable(qtDriver))
        throw DbError(QStringLiteral("The Qt SQL driver %1 is not installed.").arg(qtDriver), {}, DbError::Kind::ConnectFailed);
    if (!m_db.isValid() || m_db.driverName() != qtDriver) {
        if (m_db.isValid()) {
            const QString name = m_db.connectionName();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
        // A name of its own for each QtSql connection: one left to a connect given up on is
        // let go when that connect ends.
        m_db = QSqlDatabase::addDatabase(qtDriver, QStringLiteral("%1-%2").arg(m_qtName).arg(++m_qtNameUses));
        if (!m_db.isValid())
            throw DbError(QStringLiteral("The Qt SQL driver %1 is not installed.").arg(qtDriver), {}, DbError::Kind::ConnectFailed);
    }
    dropSpares();
    m_db.close();
    configureDatabase(m_db, engine, params);
    openDriver(engine, params);
    ++m_generation;
    m_openEngine = engine;
    m_detectedEngine = engine == Engine::Other ? engineOfDbms(m_db.driver()->dbmsType()) : Engine::Unknown;
    try {
        setupSession(engine, params);
    } catch (...) {
        m_db.close();
        throw;
    }
}

void Connection::openDriver(Engine engine, const ConnectionParams &params)
{
    const auto open = std::make_shared<DriverOpen>();
    open->db = m_db;
    QElapsedTimer waited;
    waited.start();
    m_opening = true;
    const auto opened = qScopeGuard([this] { m_opening = false; });
    const bool ended = WaitForConnect(connectText(engine, params), [open] {
        const bool ok = open->db.open();
        std::lock_guard lock(open->mutex);
        open->opened = ok;
        if (!ok)
            open->failure = open->db.lastError();
        open->done = true;
        if (open->left)
            open->letGo();
    });
    if (!ended) {
        std::lock_guard lock(open->mutex);
        open->left = true;
        // The next open starts on a QtSql connection of its own.
        m_db = QSqlDatabase();
        if (open->done)
            open->letGo();
        throw AbortError();
    }
    const bool ok = open->opened;
    const QSqlError failure = open->failure;
    open->db = QSqlDatabase();
    if (ok)
        return;
    const DbError error = DbError::fromSqlError(failure, DbError::Kind::ConnectFailed);
    // SQLite's own text ("unable to open database file") does not say which file.
    if (engine == Engine::SQLite)
        throw DbError(error.message() + QStringLiteral("\n") + QDir::toNativeSeparators(m_db.databaseName()), error.nativeCode(),
                      DbError::Kind::ConnectFailed);
    // A server that took the whole time-out did not answer: said so first, the engine's own
    // words (which differ per engine and client library) after.
    const int timeout = connectTimeoutOf(engine, params);
    if (waited.elapsed() >= qint64(timeout) * 1000 - 500) {
        const QString server = serverOf(engine, params);
        throw NoAnswerError(QStringLiteral("The database server %1 did not answer within %2 seconds.\n\n%3")
                          .arg(server.isEmpty() ? QStringLiteral("of the data source") : server)
                          .arg(timeout)
                          .arg(error.message()),
                      error.nativeCode(), DbError::Kind::ConnectFailed);
    }
    throw error;
}

void Connection::configureDatabase(QSqlDatabase &db, Engine engine, const ConnectionParams &p)
{
    QStringList options;
    const QString timeout = SqlDialect::of(engine).connectTimeoutOption(connectTimeoutOf(engine, p));
    // SQLite has no login; the ODBC engines get theirs inside the connection string.
    const bool ownLogin = engine == Engine::PostgreSQL || engine == Engine::MySQL;
    db.setUserName(ownLogin ? p.value(QStringLiteral("User_Name")) : QString());
    db.setPassword(ownLogin ? p.value(QStringLiteral("Password")) : QString());
    switch (engine) {
    case Engine::SQLite: {
        const QString file = p.value(QStringLiteral("Database"));
        db.setDatabaseName(file.isEmpty() ? QStringLiteral(":memory:") : file);
        options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteBusyTimeoutMs(p));
        if (p.value(QStringLiteral("OpenMode")).compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0)
            options << QStringLiteral("QSQLITE_OPEN_READONLY");
        break;
    }
    case Engine::PostgreSQL: {
        db.setHostName(p.value(QStringLiteral("Server")));
        db.setPort(p.contains(QStringLiteral("Port")) ? p.value(QStringLiteral("Port")).toInt() : 5432);
        db.setDatabaseName(p.value(QStringLiteral("Database")));
        options << timeout;
        const QString appName = p.value(QStringLiteral("ApplicationName"));
        if (!appName.isEmpty())
            options << QStringLiteral("application_name=") + pgValue(appName);
        for (const auto &[name, value] : ConnectionParams::items(p.value(QStringLiteral("PGAdvanced"))))
            if (isPlainWord(name))
                options << name + QLatin1Char('=') + pgValue(value);
        break;
    }
    case Engine::MySQL:
        db.setHostName(p.value(QStringLiteral("Server")));
        db.setPort(p.contains(QStringLiteral("Port")) ? p.value(QStringLiteral("Port")).toInt() : 3306);
        db.setDatabaseName(p.value(QStringLiteral("Database")));
        // Rows "affected" by an UPDATE are the rows found, also when no value changed.
        options << QStringLiteral("CLIENT_FOUND_ROWS=1");
        options << timeout;
        if (p.value(QStringLiteral("Compress")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            options << QStringLiteral("CLIENT_COMPRESS=1");
        break;
    case Engine::MSSQL:
    case Engine::ASA:
    case Engine::Other:
        db.setDatabaseName(OdbcConnectionString(engine, p));
        options << timeout;
        break;
    case Engine::Unknown: break;
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

int Connection::SqliteBusyTimeoutMs(const ConnectionParams &params)
{
    const int busy = params.value(QStringLiteral("BusyTimeout")).toInt();
    return busy > 0 ? busy : 10000;
}

void Connection::setupSession(Engine engine, const ConnectionParams &p)
{
    if (engine == Engine::SQLite) {
        registerSqliteFunctions();
        const bool foreignKeys = p.value(QStringLiteral("ForeignKeys")).compare(QLatin1String("Off"), Qt::CaseInsensitive) != 0;
        runPlain(QStringLiteral("PRAGMA foreign_keys = %1").arg(foreignKeys ? QLatin1String("ON") : QLatin1String("OFF")));
        QList<QPair<QString, QString>> pragmas{{QStringLiteral("locking_mode"), p.value(QStringLiteral("LockingMode"))},
                                               {QStringLiteral("synchronous"), p.value(QStringLiteral("Synchronous"))}};
        pragmas += ConnectionParams::items(p.value(QStringLiteral("SQLiteAdvanced")));
        for (const auto &[name, value] : std::as_const(pragmas)) {
            if (value.isEmpty())
                continue;
            // Settings text never becomes more than one plain pragma.
            if (!isPlainWord(name) || !isPlainWord(value))
                throw DbError(QStringLiteral("The SQLite setting %1=%2 is not valid.").arg(name, value), {}, DbError::Kind::ConnectFailed);
            runPlain(QStringLiteral("PRAGMA %1 = %2").arg(name, value));
        }
    } else if (engine == Engine::MySQL) {
        // The query scripts quote names with double quotes.
        runPlain(QStringLiteral("SET SESSION sql_mode = TRIM(BOTH ',' FROM CONCAT(@@SESSION.sql_mode, ',ANSI_QUOTES'))"));
        setRowLockWait(engine, p);
    } else if (engine == Engine::PostgreSQL) {
        QObject::connect(m_db.driver(), qOverload<const QString &, QSqlDriver::NotificationSource, const QVariant &>(&QSqlDriver::notification),
                         this, &Connection::onDriverNotification, Qt::UniqueConnection);
    }
    resubscribe();
}

// The site's wait for a row another computer holds, set on every session the connection opens
// (its first, and each that takes the place of a lost one): the engine's client takes no setting
// for the session's start.
void Connection::setRowLockWait(Engine engine, const ConnectionParams &p)
{
    const SqlDialect &dialect = SqlDialect::of(engine);
    const QString name = dialect.rowLockWaitParameter();
    const QString wait = name.isEmpty() ? QString() : p.value(name).trimmed();
    if (wait.isEmpty())
        return;
    bool ok = false;
    const int seconds = wait.toInt(&ok);
    if (!ok || seconds < 1)
        throw DbError(QStringLiteral("The setting %1=%2 of the data source is not valid: it takes a whole number of seconds, 1 or more.")
                          .arg(name, wait),
                      {}, DbError::Kind::ConnectFailed);
    runPlain(dialect.rowLockWaitSetting(seconds));
}

void Connection::registerSqliteFunctions()
{
    const QVariant handle = m_db.driver()->handle();
    sqlite3 *db = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
    if (!db)
        return;
    sqlite3_create_function_v2(db, "pg_notify", 2, SQLITE_UTF8, this, &Connection::sqliteNotify, nullptr, nullptr, nullptr);
    RegisterSqliteNumericFunctions(db);
}

void Connection::close()
{
    if (!m_connected)
        return;
    emit beforeDisconnect(this);
    closeQueries();
    dropSpares();
    if (m_transactionDepth > 0)
        m_db.rollback(); // an unfinished transaction is not committed behind the caller's back
    m_transactionDepth = 0;
    m_db.close();
    m_connected = false;
    m_detectedEngine = Engine::Unknown;
    m_tableInfo.clear();
    emit afterDisconnect(this);
}

void Connection::closeQueries()
{
    const QSet<Query *> queries = m_queries;
    for (Query *query : queries) {
        if (m_queries.contains(query) && query->isActive())
            query->close();
    }
    for (Query *query : std::as_const(m_queries))
        query->releaseStatements();
}

int Connection::openDataSetCount() const
{
    int count = 0;
    for (Query *query : m_queries)
        count += query->isActive() ? 1 : 0;
    return count;
}

} // namespace Data
