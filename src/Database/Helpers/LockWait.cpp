#include "Database/Helpers/LockWait.h"

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"

TLockWait::TLockWait(Data::Connection &connection, Data::Engine engine) : m_connection(connection), m_changed(bound(connection, engine)) {}

TLockWait::TLockWait(Data::Connection &connection, Data::Engine engine, int waitMs)
    : m_connection(connection), m_changed(bound(connection, engine, false, waitMs))
{
}

TLockWait::~TLockWait()
{
    // A session lost with the work took its setting with it; a statement on it now would ask
    // the user again whether to connect, after the user has answered.
    if (m_changed.empty() || m_connection.isSessionLost())
        return;
    try {
        for (const PutBack &each : m_changed)
            m_connection.execSQL(each.setText.arg(each.before));
    } catch (const std::exception &) {
        // The session went just now: its setting went with it.
    }
}

void TLockWait::BoundForTheSession(Data::Connection &session)
{
    (void)bound(session, session.rdbmsKind());
}

void TLockWait::BoundForTheProgram(Data::Connection &program)
{
    (void)bound(program, program.rdbmsKind(), true);
}

namespace {

// Whether the site sets the wait for the program's own session in its data source: SQLite's busy
// time (BusyTimeout), the data source's row wait where the engine has one (MariaDB's).
bool SetByTheSite(const Data::SqlDialect::LockWaitSetting &setting, Data::Engine engine)
{
    if (engine == Data::Engine::SQLite)
        return true;
    const QString rowWait = Data::SqlDialect::of(engine).rowLockWaitParameter();
    return !rowWait.isEmpty() && setting.read.endsWith(QLatin1Char('.') + rowWait);
}

} // namespace

std::vector<TLockWait::PutBack> TLockWait::bound(Data::Connection &connection, Data::Engine engine, bool keepTheSitesOwn, int waitMs)
{
    std::vector<PutBack> changed;
    for (const Data::SqlDialect::LockWaitSetting &setting : Data::SqlDialect::of(engine).sessionLockWaits()) {
        if (keepTheSitesOwn && SetByTheSite(setting, engine))
            continue;
        const int before = connection.execSQLScalar(setting.read).toInt();
        // Cut to the engine's unit: a wait under a second where the engine counts whole seconds
        // (MariaDB) is none, a lock refused at once, rather than the window held a whole second.
        const int wait = int(qint64(waitMs) * setting.unitsPerSecond / 1000);
        if (before == setting.keptAsItIs || (before > 0 && before <= wait))
            continue;
        connection.execSQL(setting.set.arg(wait));
        changed.push_back({setting.set, before});
    }
    return changed;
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
