// What a connection does when a statement fails: the error raised and told, whether the session
// was lost, and its recovery through the recover handler (a reconnect, or failing, or going
// offline). The transactions and the statements go through it alike.
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/SqliteSchemaCheck.h"
#include "Platform/Data/Sql/StatementsSent.h"

#include <QSqlError>
#include <sqlite3.h>

namespace Data {

bool Connection::ping()
{
    if (!m_connected)
        return false;
    // A reconnect under way tells its own end.
    if (m_opening)
        return true;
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
    StatementsSent::Note(*this, dialect().pingStatement());
    if (probe.exec(dialect().pingStatement()))
        return true;
    if (failure)
        *failure = probe.lastError();
    return false;
}

void Connection::checkConnected() const
{
    // The session is being opened beside the window (what its event queue runs meanwhile).
    if (m_opening)
        throw DbError(QStringLiteral("The database connection is being opened."), {}, DbError::Kind::ConnectionLost);
    if (!m_connected)
        throw DbError(QStringLiteral("The database connection is not open."), {}, DbError::Kind::ConnectionLost);
}

namespace {

// Whether the failure is a SQLite session's "no such table" (or column) of a file another program
// holds whole: the table may be one another computer added since the session read the schema,
// which it cannot read again until the file is free.
bool heldFileMissesTheTable(Connection &connection, const DbError &failure)
{
    if (connection.rdbmsKind() != Engine::SQLite || failure.kind() == DbError::Kind::ConnectionLost)
        return false;
    const QString &words = failure.message();
    if (!words.startsWith(QLatin1String("no such table")) && !words.startsWith(QLatin1String("no such column")))
        return false;
    return SqliteFileHeldWhole(connection);
}

} // namespace

void Connection::raise(const DbError &failure, QObject *initiator)
{
    // A lock not had in time is told in the program's words, to the alert and to the caller
    // alike, whichever writer met it; its code still says which engine's lock it was. A table
    // another computer added that the session cannot read of while the file is held is the
    // same wait.
    const DbError e = heldFileMissesTheTable(*this, failure)
                          ? DbError(QString::fromLatin1(DbError::LockedMessage), QString::number(SQLITE_BUSY), DbError::Kind::Locked)
                      : failure.kind() != DbError::Kind::ConnectionLost && dialect().isLockTimeout(failure.nativeCode(), failure.message())
                          ? DbError(QString::fromLatin1(DbError::LockedMessage), failure.nativeCode(), DbError::Kind::Locked)
                          : failure;
    if (m_keptRuns == 0 || !PostgresKeptStatements::isStale(e))
        emit error(this, initiator, e);
    throw e;
}

void Connection::runPlain(const QString &sql)
{
    StatementsSent::Note(*this, sql);
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return;
    m_lossSeen = false; // no recovery looked at this one
    raise(failureOf(DbError::fromSqlError(query.lastError())), this);
}

void Connection::runPlainRecovering(const QString &sql)
{
    StatementsSent::Note(*this, sql);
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
    case Engine::MySQL:
        if (SqlDialect::of(m_openEngine).isSessionEnded(code))
            return true;
        if (!code.isEmpty())
            return false;
        break;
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

bool Connection::recover(const DbError &e, QObject *initiator)
{
    m_lossSeen = false;
    if (!m_connected || m_opening || !isLostSession(e))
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
    if (!restoreSession())
        return false;
    return !transactionLost;
}

bool Connection::restoreSession()
{
    discardStatements();
    try {
        openPhysical(m_openParams);
    } catch (const DbError &) {
        reportLost();
        return false;
    } catch (const AbortError &) {
        // The user gave up waiting for the server: the session stays lost.
        reportLost();
        return false;
    }
    m_lostReported = false;
    m_tableInfo.clear();
    emit restored(this);
    return true;
}

bool Connection::reconnect()
{
    if (!m_connected)
        return false;
    m_transactionDepth = 0;
    return restoreSession();
}

// A setting of the open session: PostgreSQL takes the further parameters of the data source
// (a "port=" or "host=" there) over the plain ones, as the client library does.
QString Connection::openSetting(const QString &plainKey, const QString &advancedKey) const
{
    if (m_openEngine == Engine::PostgreSQL)
        for (const auto &[name, value] : ConnectionParams::items(m_openParams.value(QStringLiteral("PGAdvanced"))))
            if (name.compare(advancedKey, Qt::CaseInsensitive) == 0)
                return value.trimmed();
    return m_openParams.value(plainKey).trimmed();
}

QString Connection::serverHost() const
{
    if (m_openEngine != Engine::PostgreSQL && m_openEngine != Engine::MySQL)
        return QString();
    const QString host = openSetting(QStringLiteral("Server"), QStringLiteral("host"));
    // No host, or a PostgreSQL socket folder: the client library goes through a local socket,
    // on no TCP port.
    return host.startsWith(QLatin1Char('/')) ? QString() : host;
}

quint16 Connection::serverPort() const
{
    const quint16 usual = m_openEngine == Engine::MySQL ? 3306 : 5432;
    bool ok = false;
    const uint port = openSetting(QStringLiteral("Port"), QStringLiteral("port")).toUInt(&ok);
    return ok && port > 0 && port <= 65535 ? quint16(port) : usual;
}

} // namespace Data
