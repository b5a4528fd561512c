#include "Platform/Data/Sql/StatementCancel.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <chrono>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <thread>

#include "Platform/Data/Sql/Connection.h"

namespace Data {

namespace {

// SQLite's busy handler: asked again after each try for the lock, with the number of tries so
// far. Sleeps a little at a time so that Cancel is heard within a few milliseconds.
int waitListening(void *state, int tries)
{
    using namespace std::chrono;
    auto *wait = static_cast<StatementCancel::SqliteWait *>(state);
    const auto now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
    if (tries == 0)
        wait->sinceMs = now.count();
    if (wait->cancelled)
        return 0;
    const milliseconds waited(now.count() - wait->sinceMs);
    if (waited.count() >= wait->milliseconds)
        return 0;
    std::this_thread::sleep_for(std::min(milliseconds(wait->milliseconds) - waited, milliseconds(5)));
    return wait->cancelled ? 0 : 1;
}

} // namespace

StatementCancel::~StatementCancel()
{
    detach();
}

void StatementCancel::attach(Connection &connection)
{
    detach();
    if (!connection.isConnected())
        return;
    const QSqlDatabase db = connection.database();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid())
        return;
    const std::lock_guard lock(m_mutex);
    switch (connection.rdbmsKind()) {
    case Engine::PostgreSQL:
        // The driver's type is PGconn*, named by the struct behind it in some builds.
        if (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0)
            m_postgres = PQgetCancel(*static_cast<PGconn *const *>(handle.constData()));
        break;
    case Engine::SQLite:
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            m_sqlite = *static_cast<sqlite3 *const *>(handle.constData());
            QSqlQuery busyTime(db);
            m_sqliteWait.milliseconds = busyTime.exec(QStringLiteral("PRAGMA busy_timeout")) && busyTime.next() ? busyTime.value(0).toInt() : 0;
            m_sqliteWait.cancelled = false;
            sqlite3_busy_handler(static_cast<sqlite3 *>(m_sqlite), &waitListening, &m_sqliteWait);
        }
        break;
    default: break;
    }
}

void StatementCancel::detach()
{
    const std::lock_guard lock(m_mutex);
    // The session's own wait again: the listening one goes with this object.
    if (m_sqlite)
        sqlite3_busy_timeout(static_cast<sqlite3 *>(m_sqlite), m_sqliteWait.milliseconds);
    if (m_postgres)
        PQfreeCancel(static_cast<PGcancel *>(m_postgres));
    m_postgres = nullptr;
    m_sqlite = nullptr;
}

bool StatementCancel::cancel()
{
    const std::lock_guard lock(m_mutex);
    if (m_postgres) {
        char error[256];
        return PQcancel(static_cast<PGcancel *>(m_postgres), error, int(sizeof error)) == 1;
    }
    if (m_sqlite) {
        m_sqliteWait.cancelled = true;
        sqlite3_interrupt(static_cast<sqlite3 *>(m_sqlite));
        return true;
    }
    return false;
}

} // namespace Data
