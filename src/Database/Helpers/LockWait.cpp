#include "Database/Helpers/LockWait.h"

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"

TLockWait::TLockWait(Data::Connection &connection, Data::Engine engine) : m_connection(connection)
{
    if (engine == Data::Engine::MySQL)
        set(QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout"), QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1"), 1);
    else if (engine == Data::Engine::SQLite)
        set(QStringLiteral("PRAGMA busy_timeout"), QStringLiteral("PRAGMA busy_timeout = %1"), 1000, SqliteOwnWait);
}

TLockWait::~TLockWait()
{
    // A session lost with the work took its setting with it; a statement on it now would ask
    // the user again whether to connect, after the user has answered.
    if (m_before < 0 || m_connection.isSessionLost())
        return;
    try {
        m_connection.execSQL(m_setText.arg(m_before));
    } catch (const std::exception &) {
        // The session went just now: its setting went with it.
    }
}

QString TLockWait::InTransaction(Data::Connection &connection)
{
    if (connection.rdbmsKind() != Data::Engine::PostgreSQL)
        return QString();
    // A shorter wait the site gave its sessions (lock_timeout in the data source's advanced
    // text, or the server's own) is kept, as on the other engines.
    const int before = connection.execSQLScalar(QStringLiteral("SELECT CAST(setting AS integer) FROM pg_settings WHERE name = 'lock_timeout'")).toInt();
    if (before > 0 && before <= Seconds * 1000)
        return QString();
    return QStringLiteral("SET LOCAL lock_timeout = '%1s'").arg(Seconds);
}

bool TLockWait::IsLockTimeout(const Data::DbError &error, Data::Engine engine)
{
    // Kept as text and code alone (an apply's list of failed rows), the connection's telling is
    // its words for it.
    return error.kind() == Data::DbError::Kind::Locked || error.message() == QLatin1String(Data::DbError::LockedMessage)
        || Data::SqlDialect::of(engine).isLockTimeout(error.nativeCode(), error.message());
}

void TLockWait::set(const QString &read, const QString &setText, int unitsPerSecond, int keptAsItIs)
{
    const int before = m_connection.execSQLScalar(read).toInt();
    if (before == keptAsItIs)
        return;
    const int wait = Seconds * unitsPerSecond;
    if (before > 0 && before <= wait)
        return;
    m_before = before;
    m_setText = setText;
    m_connection.execSQL(setText.arg(wait));
}
