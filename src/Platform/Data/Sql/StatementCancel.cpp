#include "Platform/Data/Sql/StatementCancel.h"

#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "Platform/Data/Sql/Connection.h"

namespace Data {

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
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_sqlite = *static_cast<sqlite3 *const *>(handle.constData());
        break;
    default: break;
    }
}

void StatementCancel::detach()
{
    const std::lock_guard lock(m_mutex);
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
        sqlite3_interrupt(static_cast<sqlite3 *>(m_sqlite));
        return true;
    }
    return false;
}

} // namespace Data
