#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "support/Data/ScratchDatabase.h"

namespace Data {
class Connection;
}

// The statements the database ran while one lives, over every session of this process (the
// program's own and the ones beside the window): on SQLite every connection opened after it was
// made is traced; on PostgreSQL statement logging is switched on for the server meanwhile and the
// scratch database's lines of the server's log (VENDREL_TEST_PG_LOG) are read back. Counted by
// the statement's text, placeholders and spacing aside, so that a list's read is told from the
// other reads of its table.
class StatementsCounted {
public:
    // SQLite: made before the connections it is to see are opened.
    StatementsCounted();
    // PostgreSQL and MariaDB: the scratch database's statements, of the sessions opened on it
    // after this was made (the server's log names the database of each).
    explicit StatementsCounted(const ScratchDatabase &database);
    ~StatementsCounted();
    StatementsCounted(const StatementsCounted &) = delete;
    StatementsCounted &operator=(const StatementsCounted &) = delete;

    // Forgets what was run so far.
    void restart();
    // How often a statement of that text was run since the start (or the last restart); on the
    // given session alone where one is named (sessionOf).
    int count(const QString &text, const QString &session = {}) const;
    // The sessions that ran the statements of that text, in their order, for a failure's message.
    QStringList sessionsOf(const QString &text) const;
    // The name the statements of the connection's session carry.
    static QString sessionOf(Data::Connection &connection);
    // The statements run since, as the engine got them, for a failure's message.
    QStringList run() const;
    // False where the engine's statements cannot be seen (no server log).
    bool watching() const;

private:
    struct Server;
    std::unique_ptr<Server> m_server;
};
