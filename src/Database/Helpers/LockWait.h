#pragma once

#include <QString>

#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {
class Connection;
class DbError;
} // namespace Data

// How long work that changes rows another computer may hold (a ticket being changed, a report
// still reading) waits for them before the user is told: within 10 s on every engine (MySQL and
// MariaDB wait 50 s for a row lock out of the box, SQLite the connection's busy time of 10 s).
// Set on the session for the work's life and the session's own put back afterwards (a shorter
// one a site set is kept); PostgreSQL's is set within the work's transaction (InTransaction),
// where a shorter one the site set is kept as well.
class TLockWait {
public:
    static constexpr int Seconds = 8;

    TLockWait(Data::Connection &connection, Data::Engine engine);
    ~TLockWait();
    TLockWait(const TLockWait &) = delete;
    TLockWait &operator=(const TLockWait &) = delete;

    // The statement that sets the wait for the transaction under way on the session; empty where
    // the session's setting already holds (another engine, or a shorter wait the site set).
    static QString InTransaction(Data::Connection &connection);
    // Whether an error of the engine is a lock that could not be had in time: told so by the
    // connection already (its kind, or its words where only text and code were kept), or by the
    // engine's own code as the dialect table knows it.
    static bool IsLockTimeout(const Data::DbError &error, Data::Engine engine);

private:
    // SQLite's busy time of a session that waits with a handler of its own (a session beside the
    // window, whose wait hears Cancel; it waits no longer than the lock wait): that wait is kept.
    static constexpr int SqliteOwnWait = 0;
    void set(const QString &read, const QString &setText, int unitsPerSecond, int keptAsItIs = -1);

    Data::Connection &m_connection;
    int m_before = -1;
    QString m_setText;
};
