#pragma once

#include <QString>
#include <vector>

#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {
class Connection;
class DbError;
} // namespace Data

// How long work that another computer's locks may hold up (a ticket being changed, a report
// still reading, a table another computer locked or alters) waits for them before the user is
// told: within 10 s on every engine, for a row and for a whole table alike (MySQL and MariaDB wait
// 50 s for a row lock out of the box and a year for a table, PostgreSQL for ever, SQLite the
// connection's busy time of 10 s). The engine's settings for it are the dialect table's
// (sessionLockWaits). Set on the session for the work's life and the session's own put back
// afterwards (a shorter one a site set is kept); PostgreSQL's may also be set within the work's
// transaction alone (InTransaction), where a shorter one the site set is kept as well. A session
// beside the window has them set once, as it opens (BoundForTheSession); the program's own session
// too, but for the waits the site sets for it (BoundForTheProgram).
class TLockWait {
public:
    static constexpr int Seconds = 8;

    TLockWait(Data::Connection &connection, Data::Engine engine);
    // The same for a wait of waitMs (none where the engine counts whole seconds and waitMs is
    // less): work the window's thread makes itself, which must not hold the window for the lock
    // wait. A longer wait made for part of that work keeps this one.
    TLockWait(Data::Connection &connection, Data::Engine engine, int waitMs);
    ~TLockWait();
    TLockWait(const TLockWait &) = delete;
    TLockWait &operator=(const TLockWait &) = delete;

    // The session's waits set as the work's are, for as long as it lives, never put back: a
    // session that serves only such work (the session beside the window, each read and store of
    // which may meet another computer's lock).
    static void BoundForTheSession(Data::Connection &session);
    // The same for the program's own session, as it opens and each time it is taken up again: what
    // the window reads over it (a list opened as a screen is built) meets a table another computer
    // holds for the lock wait at most. A wait the site sets in its data source keeps meaning what
    // it meant there: MariaDB's row wait and SQLite's busy time stay as the site set them (or as
    // the server's own), while MariaDB's wait for a whole table, a year out of the box, and
    // PostgreSQL's lock_timeout, for ever out of the box, are bounded (a shorter one kept).
    static void BoundForTheProgram(Data::Connection &program);

    // The statement that sets the wait for the transaction under way on the session; empty where
    // the session's setting already holds (another engine, or a shorter wait the site set).
    static QString InTransaction(Data::Connection &connection);
    // Whether an error of the engine is a lock that could not be had in time: told so by the
    // connection already (its kind, or its words where only text and code were kept), or by the
    // engine's own code as the dialect table knows it.
    static bool IsLockTimeout(const Data::DbError &error, Data::Engine engine);

private:
    // A setting changed, and the statement that puts it back.
    struct PutBack {
        QString setText;
        int before;
    };
    // Each of the engine's waits that is longer than the lock wait, or unbounded, set to it.
    static std::vector<PutBack> bound(Data::Connection &connection, Data::Engine engine, bool keepTheSitesOwn = false, int waitMs = Seconds * 1000);

    Data::Connection &m_connection;
    std::vector<PutBack> m_changed;
};
