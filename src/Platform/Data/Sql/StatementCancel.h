#pragma once

#include <atomic>
#include <mutex>

namespace Data {

class Connection;

// Asks the server to give up the statement a connection is running, from any thread: the Cancel
// of work that runs beside the window over a session of its own and waits inside one statement
// (on a row another session holds). PostgreSQL is sent its cancel request, SQLite is interrupted
// and its wait for a file another computer holds given up at once (SQLite's own busy wait sleeps
// out its whole time whatever it is told, so the attached session waits in a way that listens);
// MySQL and MariaDB are left to the caller (StatementCancel cannot ask them). Attached on the
// connection's thread once its session is open, and detached there before the session closes.
class StatementCancel {
public:
    StatementCancel() = default;
    ~StatementCancel();
    StatementCancel(const StatementCancel &) = delete;
    StatementCancel &operator=(const StatementCancel &) = delete;

    void attach(Connection &connection);
    void detach();
    // Whether the request went out (a session is attached and its engine takes one). A request
    // that reaches a session between statements stops nothing; the caller sends it again while
    // the work goes on.
    bool cancel();

    // SQLite's wait for a held file, as its busy time (read at attach) says, given up at Cancel.
    struct SqliteWait {
        std::atomic_bool cancelled{false};
        int milliseconds = 0;
        long long sinceMs = 0; // when the wait for the lock under way began (the session's thread)
    };

private:
    std::mutex m_mutex;
    SqliteWait m_sqliteWait;
    void *m_postgres = nullptr; // PGcancel
    void *m_sqlite = nullptr;   // sqlite3
};

} // namespace Data
