#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace Data {
class Connection;
}

// The thread beside the window's on which a schema runner runs its scripts, over a connection of
// its own to the database the runner's connection is open to: opened at the first script of that
// connection's session and kept until the session ends. While a script runs the window goes on
// answering and a progress window says what is under way.
class TSchemaWorker {
public:
    // Sets up the worker's session as the runner's own was (date style, quoting, ...).
    using PrepareSession = std::function<void(Data::Connection &)>;

    explicit TSchemaWorker(PrepareSession prepareSession = {});
    ~TSchemaWorker();
    TSchemaWorker(const TSchemaWorker &) = delete;
    TSchemaWorker &operator=(const TSchemaWorker &) = delete;

    // Whether the scripts of the connection's session can run over another connection: one
    // that reaches the same database (not an in-memory SQLite database, nor a file the session
    // locks for itself alone), and not while the session is inside a transaction, whose locks
    // the scripts would wait on.
    static bool CanServe(const Data::Connection &connection);

    // Runs the job over the worker's connection to the connection's database and waits for it,
    // the window answering; `text` says in the site's words what is under way. False, without
    // running the job, when the worker's connection cannot be opened; raises what the job raised.
    bool Run(const Data::Connection &connection, const QString &text, const std::function<void(Data::Connection &)> &job);

    // The runner's session ended: the worker's connection is closed.
    void Close();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
