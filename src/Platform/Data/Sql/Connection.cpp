#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/SqliteFunctions.h"

#include <QDir>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QUuid>
#include <atomic>

#include <QRegularExpression>
#include <sqlite3.h>

#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Data/Sql/SqliteRows.h"

namespace Data {

namespace {

int nextConnectionNumber()
{
    static int number = 0;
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

QString savepointName(int depth)
{
    return QStringLiteral("vd_savepoint_%1").arg(depth);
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
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_qtName);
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
    if (!m_db.isValid() || m_db.driverName() != qtDriver) {
        if (m_db.isValid()) {
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_qtName);
        }
        m_db = QSqlDatabase::addDatabase(qtDriver, m_qtName);
        if (!m_db.isValid())
            throw DbError(QStringLiteral("The Qt SQL driver %1 is not installed.").arg(qtDriver), {}, DbError::Kind::ConnectFailed);
    }
    dropSpares();
    m_db.close();
    configureDatabase(engine, params);
    if (!m_db.open()) {
        const DbError error = DbError::fromSqlError(m_db.lastError(), DbError::Kind::ConnectFailed);
        // SQLite's own text ("unable to open database file") does not say which file.
        if (engine == Engine::SQLite)
            throw DbError(error.message() + QStringLiteral("\n") + QDir::toNativeSeparators(m_db.databaseName()), error.nativeCode(),
                          DbError::Kind::ConnectFailed);
        throw error;
    }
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

void Connection::configureDatabase(Engine engine, const ConnectionParams &p)
{
    const QString timeout = p.value(QStringLiteral("LoginTimeout"));
    QStringList options;
    // SQLite has no login; the ODBC engines get theirs inside the connection string.
    const bool ownLogin = engine == Engine::PostgreSQL || engine == Engine::MySQL;
    m_db.setUserName(ownLogin ? p.value(QStringLiteral("User_Name")) : QString());
    m_db.setPassword(ownLogin ? p.value(QStringLiteral("Password")) : QString());
    switch (engine) {
    case Engine::SQLite: {
        const QString file = p.value(QStringLiteral("Database"));
        m_db.setDatabaseName(file.isEmpty() ? QStringLiteral(":memory:") : file);
        const QString busy = p.value(QStringLiteral("BusyTimeout"));
        options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busy.toInt() > 0 ? busy.toInt() : 10000);
        if (p.value(QStringLiteral("OpenMode")).compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0)
            options << QStringLiteral("QSQLITE_OPEN_READONLY");
        break;
    }
    case Engine::PostgreSQL: {
        m_db.setHostName(p.value(QStringLiteral("Server")));
        m_db.setPort(p.contains(QStringLiteral("Port")) ? p.value(QStringLiteral("Port")).toInt() : 5432);
        m_db.setDatabaseName(p.value(QStringLiteral("Database")));
        if (timeout.toInt() > 0)
            options << QStringLiteral("connect_timeout=%1").arg(timeout.toInt());
        const QString appName = p.value(QStringLiteral("ApplicationName"));
        if (!appName.isEmpty())
            options << QStringLiteral("application_name=") + pgValue(appName);
        for (const auto &[name, value] : ConnectionParams::items(p.value(QStringLiteral("PGAdvanced"))))
            if (isPlainWord(name))
                options << name + QLatin1Char('=') + pgValue(value);
        break;
    }
    case Engine::MySQL:
        m_db.setHostName(p.value(QStringLiteral("Server")));
        m_db.setPort(p.contains(QStringLiteral("Port")) ? p.value(QStringLiteral("Port")).toInt() : 3306);
        m_db.setDatabaseName(p.value(QStringLiteral("Database")));
        // Rows "affected" by an UPDATE are the rows found, also when no value changed.
        options << QStringLiteral("CLIENT_FOUND_ROWS=1");
        if (timeout.toInt() > 0)
            options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(timeout.toInt());
        if (p.value(QStringLiteral("Compress")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            options << QStringLiteral("CLIENT_COMPRESS=1");
        break;
    case Engine::MSSQL:
    case Engine::ASA:
    case Engine::Other:
        m_db.setDatabaseName(OdbcConnectionString(engine, p));
        if (timeout.toInt() > 0)
            options << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeout.toInt());
        break;
    case Engine::Unknown: break;
    }
    m_db.setConnectOptions(options.join(QLatin1Char(';')));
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
    } else if (engine == Engine::PostgreSQL) {
        QObject::connect(m_db.driver(), qOverload<const QString &, QSqlDriver::NotificationSource, const QVariant &>(&QSqlDriver::notification),
                         this, &Connection::onDriverNotification, Qt::UniqueConnection);
    }
    resubscribe();
}

void Connection::sqliteNotify(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *connection = static_cast<Connection *>(sqlite3_user_data(context));
    auto text = [&](int i) {
        const unsigned char *t = i < argc ? sqlite3_value_text(argv[i]) : nullptr;
        return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
    };
    const QString name = text(0), payload = text(1);
    // Delivered from the event loop, as PostgreSQL delivers its notifications: a handler run
    // inside the trigger could not use the connection.
    QMetaObject::invokeMethod(
        connection, [connection, name, payload] { connection->deliverNotification(name, payload); }, Qt::QueuedConnection);
    sqlite3_result_null(context);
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

void Connection::onDriverNotification(const QString &name, QSqlDriver::NotificationSource, const QVariant &payload)
{
    emit notification(name, payload.toString());
}

bool Connection::resubscribe()
{
    bool all = true;
    if (m_openEngine == Engine::PostgreSQL)
        for (const QString &name : std::as_const(m_subscriptions))
            all = m_db.driver()->subscribeToNotification(name) && all;
    return all;
}

bool Connection::subscribe(const QString &name)
{
    ++m_subscriptionCounts[name];
    if (!m_subscriptions.contains(name))
        m_subscriptions << name;
    const Engine engine = m_connected ? m_openEngine : driverEngine(m_params);
    if (engine == Engine::SQLite)
        return true;
    if (engine != Engine::PostgreSQL)
        return false;
    if (!m_connected || m_db.driver()->subscribedToNotifications().contains(name))
        return true;
    return m_db.driver()->subscribeToNotification(name);
}

void Connection::unsubscribe(const QString &name)
{
    const auto count = m_subscriptionCounts.find(name);
    if (count == m_subscriptionCounts.end())
        return;
    if (--*count > 0)
        return;
    m_subscriptionCounts.erase(count);
    m_subscriptions.removeAll(name);
    if (m_connected && m_openEngine == Engine::PostgreSQL)
        m_db.driver()->unsubscribeFromNotification(name);
}

void Connection::deliverNotification(const QString &name, const QString &payload)
{
    // The names are case-sensitive, as PostgreSQL channel names are.
    if (m_subscriptions.contains(name))
        emit notification(name, payload);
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

bool Connection::ping()
{
    if (!m_connected)
        return false;
    QSqlError failure;
    if (probe(&failure))
        return true;
    // A ping finds a lost session as a statement does, and it is recovered the same way.
    return recover(DbError::fromSqlError(failure, DbError::Kind::ConnectionLost), this);
}

bool Connection::probe(QSqlError *failure)
{
    if (!m_db.isOpen())
        return false;
    if (m_openEngine == Engine::SQLite)
        return true;
    QSqlQuery probe(m_db);
    if (probe.exec(dialect().pingStatement()))
        return true;
    if (failure)
        *failure = probe.lastError();
    return false;
}

void Connection::checkConnected() const
{
    if (!m_connected)
        throw DbError(QStringLiteral("The database connection is not open."), {}, DbError::Kind::ConnectionLost);
}

void Connection::raise(const DbError &e, QObject *initiator)
{
    if (m_keptRuns == 0 || !PostgresKeptStatements::isStale(e))
        emit error(this, initiator, e);
    throw e;
}

void Connection::runPlain(const QString &sql)
{
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return;
    m_lossSeen = false; // no recovery looked at this one
    raise(failureOf(DbError::fromSqlError(query.lastError())), this);
}

void Connection::runPlainRecovering(const QString &sql)
{
    for (int attempt = 0;; ++attempt) {
        QSqlQuery query(m_db);
        if (query.exec(sql))
            return;
        const DbError error = DbError::fromSqlError(query.lastError());
        if (attempt == 0 && recover(error, this))
            continue;
        raise(failureOf(error), this);
    }
}

bool Connection::isLostSession(const DbError &e)
{
    if (e.kind() == DbError::Kind::ConnectionLost)
        return true;
    const QString &code = e.nativeCode();
    switch (m_openEngine) {
    case Engine::SQLite: return false;
    case Engine::PostgreSQL:
        if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P0")))
            return true;
        if (!code.isEmpty())
            return false;
        break;
    case Engine::MySQL: {
        static const QStringList lostCodes{QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                           QStringLiteral("1927"), QStringLiteral("4031")};
        if (lostCodes.contains(code))
            return true;
        if (!code.isEmpty())
            return false;
        break;
    }
    default: break;
    }
    return !probe();
}

DbError Connection::failureOf(const DbError &error) const
{
    if ((!m_lostReported && !m_lossSeen) || error.kind() == DbError::Kind::ConnectionLost)
        return error;
    return DbError(error.message(), error.nativeCode(), DbError::Kind::ConnectionLost);
}

void Connection::reportLost()
{
    if (m_lostReported)
        return;
    m_lostReported = true;
    emit lost(this);
}

void Connection::keepSpare(SparePrepared spare)
{
    // A handful is enough for the modules made one after the other; the oldest goes first.
    constexpr size_t kept = 48;
    // Only SQLite's: it parses each text anew in the program. A server's driver may still hold
    // rows of a statement that was finished part way, and its session would stay busy with them.
    if (!m_connected || m_openEngine != Engine::SQLite)
        return;
    if (m_spares.size() >= kept)
        m_spares.erase(m_spares.begin());
    m_spares.push_back(std::move(spare));
}

bool Connection::takeSpare(const QString &text, bool forwardOnly, SparePrepared &spare)
{
    for (auto it = m_spares.rbegin(); it != m_spares.rend(); ++it) {
        if (it->forwardOnly != forwardOnly || it->text != text)
            continue;
        const bool current = it->generation == m_generation && it->schemaChanges == SchemaChangeCount();
        SparePrepared found = std::move(*it);
        m_spares.erase(std::next(it).base());
        if (!current)
            continue;
        spare = std::move(found);
        return true;
    }
    return false;
}

void Connection::dropSpares()
{
    m_spares.clear();
}

void Connection::discardStatements()
{
    dropSpares();
    for (Statement *statement : std::as_const(m_statements))
        statement->discard();
}

bool Connection::recover(const DbError &e, QObject *initiator)
{
    m_lossSeen = false;
    if (!m_connected || !isLostSession(e))
        return false;
    m_lossSeen = true;
    if (!m_autoReconnect) {
        reportLost();
        return false;
    }
    RecoverAction action = RecoverAction::Default;
    if (m_recoverHandler)
        m_recoverHandler(*this, initiator, e, action);
    if (action == RecoverAction::Fail) {
        reportLost();
        return false;
    }
    if (action == RecoverAction::OfflineAbort) {
        dropSpares();
        m_db.close();
        reportLost();
        throw AbortError();
    }
    // A transaction does not survive its session: its statements are not run again one by one.
    const bool transactionLost = m_transactionDepth > 0 || m_pinned > 0;
    m_transactionDepth = 0;
    discardStatements();
    try {
        openPhysical(m_openParams);
    } catch (const DbError &) {
        reportLost();
        return false;
    }
    m_lostReported = false;
    m_tableInfo.clear();
    emit restored(this);
    return !transactionLost;
}

void Connection::startTransaction()
{
    checkConnected();
    emit beforeStartTransaction(this);
    if (m_transactionDepth == 0) {
        // Nothing is lost when the session is found gone at the start: it is recovered as under
        // a statement and the transaction begins in the new one.
        QSqlError failure;
        if (!beginTransaction(failure)) {
            DbError error = DbError::fromSqlError(failure);
            const bool restored = recover(error, this);
            if (!restored || !beginTransaction(failure)) {
                if (restored)
                    error = DbError::fromSqlError(failure);
                raise(failureOf(error), this);
            }
        }
    } else {
        runPlain(dialect().savepoint(savepointName(m_transactionDepth)));
    }
    ++m_transactionDepth;
    emit afterStartTransaction(this);
}

bool Connection::beginTransaction(QSqlError &failure)
{
    const QString begin = dialect().beginTransaction();
    if (begin.isEmpty()) {
        if (m_db.transaction())
            return true;
        failure = m_db.lastError();
        return false;
    }
    QSqlQuery query(m_db);
    if (query.exec(begin))
        return true;
    failure = query.lastError();
    return false;
}

void Connection::releaseSavepoint()
{
    const QString release = dialect().releaseSavepoint(savepointName(m_transactionDepth));
    if (!release.isEmpty())
        runPlain(release);
}

void Connection::commit()
{
    checkConnected();
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("There is no transaction to commit."));
    emit beforeCommit(this);
    if (m_transactionDepth == 1) {
        m_transactionDepth = 0;
        if (!m_db.commit()) {
            // A refused commit must end the transaction too: SQLite keeps it open after a
            // deferred constraint fails, and nothing of it may stay behind.
            const DbError e = DbError::fromSqlError(m_db.lastError());
            m_db.rollback();
            raise(e, this);
        }
    } else {
        --m_transactionDepth;
        releaseSavepoint();
    }
    emit afterCommit(this);
}

void Connection::rollback()
{
    checkConnected();
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("There is no transaction to roll back."));
    emit beforeRollback(this);
    if (m_transactionDepth == 1) {
        m_transactionDepth = 0;
        if (!m_db.rollback())
            raise(DbError::fromSqlError(m_db.lastError()), this);
    } else {
        --m_transactionDepth;
        runPlain(dialect().rollbackToSavepoint(savepointName(m_transactionDepth)));
        releaseSavepoint();
    }
    emit afterRollback(this);
}

PreparedSql Connection::prepareSql(const QString &sql, const SqlPreprocessor::MacroText &macros) const
{
    PreparedSql prepared = SqlPreprocessor::process(sql, rdbmsKind(), macros);
    CheckSingleStatement(prepared, rdbmsKind());
    return prepared;
}

void CheckSingleStatement(const PreparedSql &sql, Engine engine)
{
    // SQLite runs the first statement of a text and drops the rest without a word. Statements
    // end only at a ";": a text without one is not read through.
    if (engine == Engine::SQLite && sql.text.contains(QLatin1Char(';')) && SplitSqlScript(sql.text).size() > 1)
        throw DbError(QStringLiteral("The SQL text holds more than one statement; run it as a script: %1").arg(sql.text.left(80)));
}

int Connection::execSQL(const QString &sql, const QVariantList &values)
{
    checkConnected();
    const PreparedSql prepared = prepareSql(sql);
    Statement statement(*this, this);
    statement.exec(prepared.text, MarkerValues(prepared, values, rdbmsKind()));
    return statement.query().numRowsAffected();
}

QVariant Connection::execSQLScalar(const QString &sql, const QVariantList &values)
{
    checkConnected();
    const PreparedSql prepared = prepareSql(sql);
    Statement statement(*this, this);
    statement.exec(prepared.text, MarkerValues(prepared, values, rdbmsKind()));
    return statement.query().next() ? statement.query().value(0) : QVariant();
}

TableInfo Connection::tableInfo(const QString &table)
{
    checkConnected();
    const QString key = table.toLower();
    if (const auto it = m_tableInfo.constFind(key); it != m_tableInfo.constEnd())
        return *it;

    QString schema, name = table;
    if (const qsizetype dot = table.lastIndexOf(QLatin1Char('.')); dot > 0) {
        schema = table.left(dot);
        name = table.mid(dot + 1);
    }
    auto unquote = [](QString s) {
        s = s.trimmed();
        if (s.size() >= 2 && QStringLiteral("\"`[").contains(s.front()))
            s = s.mid(1, s.size() - 2);
        return s;
    };
    schema = unquote(schema);
    name = unquote(name);

    TableInfo info;
    const QString sql = dialect().tableColumnsQuery();
    auto read = [&](const QString &tableName) {
        if (sql.isEmpty()) {
            const QSqlRecord record = m_db.record(tableName);
            for (int i = 0; i < record.count(); ++i) {
                info.columns << record.fieldName(i);
                if (record.field(i).isAutoValue())
                    info.autoIncrement << record.fieldName(i);
            }
            const QSqlIndex pk = m_db.primaryIndex(tableName);
            for (int i = 0; i < pk.count(); ++i)
                info.primaryKey << pk.fieldName(i);
            return;
        }
        const PreparedSql prepared = prepareSql(sql);
        QVariantList values;
        for (const QString &marker : prepared.markerNames)
            values << (marker == QLatin1String("table_name") ? QVariant(tableName)
                                                              : (schema.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(schema)));
        Statement statement(*this, this);
        statement.exec(prepared.text, values);
        while (statement.query().next()) {
            const QString column = statement.query().value(0).toString();
            info.columns << column;
            if (statement.query().value(1).toInt() != 0)
                info.autoIncrement << column;
            if (statement.query().value(2).toInt() != 0)
                info.primaryKey << column;
        }
    };
    read(name);
    if (!info.exists() && name != name.toLower())
        read(name.toLower()); // names that were not quoted when the table was made
    m_tableInfo.insert(key, info);
    return info;
}

QVariantList MarkerValues(const PreparedSql &sql, const QVariantList &paramValues, Engine engine)
{
    const QStringList names = sql.paramNames();
    QVariantList bound;
    bound.reserve(sql.markerNames.size());
    for (const QString &marker : sql.markerNames) {
        const int index = int(names.indexOf(marker));
        bound << BoundValue(index >= 0 && index < paramValues.size() ? paramValues[index] : QVariant(), engine);
    }
    return bound;
}

Statement::Statement(Connection &connection, QObject *initiator) : m_connection(connection), m_initiator(initiator)
{
    m_connection.attach(this);
}

Statement::~Statement()
{
    spare();
    m_connection.detach(this);
}

void Statement::spare()
{
    resetStepped();
    if (m_generation != m_connection.generation() || m_schemaChanges != SchemaChangeCount())
        return;
    // Its rows are let go first: a statement kept with rows pending would hold SQLite's read lock.
    m_query.finish();
    m_connection.keepSpare({m_text, m_query.isForwardOnly(), m_generation, m_schemaChanges, std::move(m_query)});
    m_generation = -1;
}

void Statement::discard()
{
    resetStepped();
    m_query.clear();
    m_generation = -1;
}

void Statement::finish()
{
    resetStepped();
    m_query.finish();
}

// A statement left on a row would keep SQLite's read lock.
void Statement::resetStepped()
{
    if (m_stepped)
        sqlite3_reset(m_stepped);
    m_stepped = nullptr;
    m_steppedOnRow = false;
}

namespace {

// A value the driver binds as NULL: a null variant, and a null text, bytes, date or identifier
// or a moment or time of day that is no valid one.
bool boundAsNull(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDateTime: return !value.toDateTime().isValid();
    case QMetaType::QDate: return static_cast<const QDate *>(value.constData())->isNull();
    case QMetaType::QTime: return !value.toTime().isValid();
    case QMetaType::QUuid: return static_cast<const QUuid *>(value.constData())->isNull();
    default: return false;
    }
}

} // namespace

bool Statement::stepOnSqlite(const QVariantList &boundValues, DbError &failure)
{
    sqlite3_stmt *stmt = SqliteStatementOf(m_query);
    sqlite3 *db = sqlite3_db_handle(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (sqlite3_bind_parameter_count(stmt) != boundValues.size()) {
        failure = DbError(QStringLiteral("Parameter count mismatch"));
        return false;
    }
    for (int i = 0; i < boundValues.size(); ++i) {
        const QVariant &value = boundValues[i];
        int result = SQLITE_OK;
        if (boundAsNull(value)) {
            result = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (value.userType()) {
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                result = sqlite3_bind_blob(stmt, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool: result = sqlite3_bind_int(stmt, i + 1, value.toInt()); break;
            case QMetaType::Double: result = sqlite3_bind_double(stmt, i + 1, value.toDouble()); break;
            case QMetaType::UInt:
            case QMetaType::LongLong: result = sqlite3_bind_int64(stmt, i + 1, value.toLongLong()); break;
            default: {
                // As the driver writes them: a moment with its milliseconds, a time of day with
                // them too, anything else as its text.
                QString text;
                if (value.userType() == QMetaType::QDateTime)
                    text = value.toDateTime().toString(Qt::ISODateWithMs);
                else if (value.userType() == QMetaType::QTime)
                    text = value.toTime().toString(u"hh:mm:ss.zzz");
                else
                    text = value.toString();
                result = sqlite3_bind_text16(stmt, i + 1, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (result != SQLITE_OK) {
            failure = DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::number(sqlite3_extended_errcode(db)));
            sqlite3_clear_bindings(stmt);
            return false;
        }
    }
    const int stepped = sqlite3_step(stmt);
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) {
        failure = DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::number(sqlite3_extended_errcode(db)));
        sqlite3_reset(stmt);
        return false;
    }
    m_stepped = stmt;
    m_steppedOnRow = stepped == SQLITE_ROW;
    return true;
}



namespace {
std::atomic<int> schemaChanges{0};
}

bool ChangesSchema(const QString &sql)
{
    static const QRegularExpression ddl(QStringLiteral("^(\\s*--[^\\n]*\\n)*\\s*(ALTER|CREATE|DROP)\\s"), QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

void NoteSchemaChange()
{
    ++schemaChanges;
}

int SchemaChangeCount()
{
    return schemaChanges.load();
}

void Connection::refreshMetadataCache()
{
    m_tableInfo.clear();
    NoteSchemaChange();
}

bool Statement::prepared(const QString &text, bool forwardOnly)
{
    // A caller that runs one statement many times hands the same string: no need to compare it.
    // A statement prepared before the schema changed under it is prepared again: SQLite would
    // otherwise hand back rows of a shape the prepared result no longer expects.
    if (m_generation == m_connection.generation() && m_schemaChanges == SchemaChangeCount()
        && (m_text.isSharedWith(text) || m_text == text))
        return true;
    spare();
    m_text = text;
    if (Connection::SparePrepared kept; m_connection.takeSpare(text, forwardOnly, kept)) {
        m_query = std::move(kept.query);
        m_generation = kept.generation;
        m_schemaChanges = kept.schemaChanges;
        return true;
    }
    m_query = QSqlQuery(m_connection.m_db);
    m_query.setForwardOnly(forwardOnly);
    if (!m_query.prepare(text))
        return false;
    m_generation = m_connection.generation();
    m_schemaChanges = SchemaChangeCount();
    return true;
}

bool Statement::changesSchema(const QString &text)
{
    // A statement run row by row (an import) hands the same text every time.
    if (!m_checkedText.isSharedWith(text) || m_checkedText.isNull()) {
        m_checkedText = text;
        m_checkedChangesSchema = ChangesSchema(text);
    }
    return m_checkedChangesSchema;
}

void Statement::prepare(const QString &text, bool forwardOnly)
{
    m_connection.checkConnected();
    for (int attempt = 0;; ++attempt) {
        if (prepared(text, forwardOnly))
            return;
        const DbError error = DbError::fromSqlError(m_query.lastError());
        m_generation = -1;
        if (attempt == 0 && m_connection.recover(error, m_initiator))
            continue;
        m_connection.raise(m_connection.failureOf(error), m_initiator);
    }
}

void Statement::exec(const QString &text, const QVariantList &boundValues, bool forwardOnly)
{
    m_connection.checkConnected();
    // PostgreSQL prepares only queries and DML: a statement without parameters (DDL among them)
    // runs as it is.
    const bool direct = boundValues.isEmpty() && m_connection.m_openEngine == Engine::PostgreSQL;
    for (int attempt = 0;; ++attempt) {
        bool ok;
        if (direct) {
            m_query = QSqlQuery(m_connection.m_db);
            m_query.setForwardOnly(forwardOnly);
            m_generation = -1;
            ok = m_query.exec(text);
        } else {
            ok = prepared(text, forwardOnly);
            resetStepped();
            const QSql::NumericalPrecisionPolicy precision = m_query.numericalPrecisionPolicy();
            if (ok && m_rowsFromSqlite && m_query.isForwardOnly() && (precision == QSql::LowPrecisionDouble || precision == QSql::HighPrecision)
                && SqliteStatementOf(m_query)) {
                DbError failure{QString()};
                if (stepOnSqlite(boundValues, failure))
                    return;
                m_generation = -1;
                if (attempt == 0 && m_connection.recover(failure, m_initiator))
                    continue;
                m_connection.raise(m_connection.failureOf(failure), m_initiator);
            }
            if (ok) {
                for (int i = 0; i < boundValues.size(); ++i)
                    m_query.bindValue(i, boundValues[i]);
                ok = m_query.exec();
            }
        }
        if (ok) {
            if (changesSchema(text))
                m_connection.refreshMetadataCache();
            return;
        }
        const DbError error = DbError::fromSqlError(m_query.lastError());
        m_generation = -1;
        if (attempt == 0 && m_connection.recover(error, m_initiator))
            continue;
        m_connection.raise(m_connection.failureOf(error), m_initiator);
    }
}

} // namespace Data
