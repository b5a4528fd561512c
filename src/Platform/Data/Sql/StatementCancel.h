#pragma once

#include <mutex>

namespace Data {

class Connection;

// Asks the server to give up the statement a connection is running, from any thread: the Cancel
// of work that runs beside the window over a session of its own and waits inside one statement
// (on a row another session holds). PostgreSQL is sent its cancel request, SQLite is interrupted;
// MySQL and MariaDB are left to the statement's own lock wait. Attached on the connection's thread
// once its session is open, and detached there before the session closes.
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

private:
    std::mutex m_mutex;
    void *m_postgres = nullptr; // PGcancel
    void *m_sqlite = nullptr;   // sqlite3
};

} // namespace Data
