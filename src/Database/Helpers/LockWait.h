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
// one a site set is kept); PostgreSQL's is set within the work's transaction (InTransaction).
class TLockWait {
public:
    static constexpr int Seconds = 8;

    TLockWait(Data::Connection &connection, Data::Engine engine);
    ~TLockWait();
    TLockWait(const TLockWait &) = delete;
    TLockWait &operator=(const TLockWait &) = delete;

    // The statement that sets the wait for the transaction under way; empty where the session's
    // setting already holds.
    static QString InTransaction(Data::Engine engine);
    // Whether an error of the engine is a lock that could not be had in time: told so by the
    // connection already, or by the engine's own code as the dialect table knows it.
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
