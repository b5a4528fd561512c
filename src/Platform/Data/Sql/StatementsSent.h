#pragma once

#include <QString>

namespace Data {

class Connection;

// What one connection sent to its server on this thread since its count began. A piece of work
// over a session kept from an earlier one asks it when the session turns out to be gone: only
// a statement that was the work's first, and that could not have changed what is stored, may
// run again in a new session without hiding a failure from the user. One count per thread at a
// time; the statements of any other connection are not counted.
class StatementsSent {
public:
    // Starts the connection's count on this thread (ending any other).
    static void Count(const Connection &connection);
    static void Stop();
    // Where a statement goes to the server: its text.
    static void Note(const Connection &connection, const QString &text);
    // Whether the statement that just failed was the only one since Count, and one that could
    // have changed nothing stored: a read (a query that may only read, or a text that passes the
    // read-only test), a session setting, a transaction begun or rolled back. Another statement
    // before it may have set up the session (its lock wait) or written.
    static bool OnlyAStatementThatStoresNothing(const Connection &connection);

    // While one lives on this thread, what is noted is a read: the read-only queries, whose texts
    // were tested before they were sent.
    class Reads {
    public:
        Reads();
        ~Reads();
        Reads(const Reads &) = delete;
        Reads &operator=(const Reads &) = delete;
    };
};

} // namespace Data
