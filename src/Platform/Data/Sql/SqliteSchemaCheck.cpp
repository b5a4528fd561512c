#include "Platform/Data/Sql/SqliteSchemaCheck.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"

namespace Data {

namespace {

// A statement finalised when it goes out of scope.
struct Prepared {
    sqlite3_stmt *statement = nullptr;
    Prepared(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~Prepared() { sqlite3_finalize(statement); }
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;
};

bool isHeld(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The session's busy time, set to none while the file is asked once, put back after: the busy
// time the site set (or the program bounded it to) is read back, not assumed.
class NoWaitForTheFile {
public:
    explicit NoWaitForTheFile(sqlite3 *db) : m_db(db)
    {
        Prepared wait(db, "PRAGMA busy_timeout");
        if (wait.statement && sqlite3_step(wait.statement) == SQLITE_ROW)
            m_before = sqlite3_column_int(wait.statement, 0);
        sqlite3_busy_timeout(db, 0);
    }
    ~NoWaitForTheFile() { sqlite3_busy_timeout(m_db, m_before); }
    NoWaitForTheFile(const NoWaitForTheFile &) = delete;
    NoWaitForTheFile &operator=(const NoWaitForTheFile &) = delete;

private:
    sqlite3 *m_db;
    int m_before = 0;
};

// The file's own answer, or the engine's code where it could not be read.
int readFromTheFile(sqlite3 *db, const QByteArray &name, bool view, bool &holds)
{
    Prepared count(db, view ? "SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'view' AND lower(name) = lower(?1)"
                            : "SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'table' AND lower(name) = lower(?1)");
    if (!count.statement)
        return sqlite3_errcode(db);
    sqlite3_bind_text(count.statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int stepped = sqlite3_step(count.statement);
    if (stepped != SQLITE_ROW)
        return stepped;
    holds = sqlite3_column_int(count.statement, 0) > 0;
    return SQLITE_OK;
}

// What the schema the session read last says, without the file: a table is one the engine knows
// the columns of, a view a name a statement can read that is no table. A session that has not read
// the schema yet would have to read the file for it, and is told busy.
int knownToTheSession(sqlite3 *db, const QByteArray &name, bool view, bool &holds)
{
    const int table = sqlite3_table_column_metadata(db, "main", name.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (isHeld(table))
        return table;
    if (!view) {
        holds = table == SQLITE_OK;
        return SQLITE_OK;
    }
    if (table == SQLITE_OK) {
        holds = false;
        return SQLITE_OK;
    }
    const QByteArray quoted = QByteArray(name).replace('"', "\"\"");
    Prepared read(db, QByteArray("SELECT 1 FROM main.\"" + quoted + "\"").constData());
    if (!read.statement && isHeld(sqlite3_errcode(db)))
        return sqlite3_errcode(db);
    holds = read.statement != nullptr;
    return SQLITE_OK;
}

// The engine's own handle of the session, null where it has none.
sqlite3 *SessionHandle(Connection &connection)
{
    const QVariant handle = connection.database().driver()->handle();
    return handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
}

bool OnTheWindowsThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

bool SqliteSchemaHolds(Connection &connection, const QString &name, bool view)
{
    sqlite3 *db = SessionHandle(connection);
    if (!db || name.isEmpty())
        return false;
    const QByteArray utf8 = name.toUtf8();
    bool holds = false;
    // Beside the window a check may wait the busy time like any statement there: its progress
    // window answers, and its Cancel ends the wait.
    if (!OnTheWindowsThread()) {
        const int code = readFromTheFile(db, utf8, view, holds);
        if (isHeld(code))
            throw DbError(QString::fromLatin1(DbError::LockedMessage), QString::number(code), DbError::Kind::Locked);
        if (code != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::number(code));
        return holds;
    }
    NoWaitForTheFile noWait(db);
    int code = readFromTheFile(db, utf8, view, holds);
    if (isHeld(code))
        code = knownToTheSession(db, utf8, view, holds);
    if (isHeld(code))
        throw DbError(QString::fromLatin1(DbError::LockedMessage), QString::number(code), DbError::Kind::Locked);
    if (code != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::number(code));
    return holds;
}

bool SqliteFileTakesWritesNow(Connection &connection)
{
    sqlite3 *db = SessionHandle(connection);
    if (!db || !sqlite3_get_autocommit(db))
        return true;
    NoWaitForTheFile noWait(db);
    const int began = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (began == SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return true;
    }
    return !isHeld(began);
}

bool SqliteFileHeldWhole(Connection &connection)
{
    sqlite3 *db = SessionHandle(connection);
    // A session in the middle of its own transaction holds what it reads.
    if (!db || !sqlite3_get_autocommit(db))
        return false;
    NoWaitForTheFile noWait(db);
    bool holds = false;
    return isHeld(readFromTheFile(db, "sqlite_master", false, holds));
}

} // namespace Data
