#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace Data {

class DbError;

// The read-only statements a PostgreSQL session keeps prepared, by their text, so that a query
// run again (the next invoice of a batch, a list read again) is neither parsed nor planned anew
// by the server. A few dozen at most: when a new one comes, the one run longest ago is let go,
// its DEALLOCATE sent with the next query's end. They belong to one session of the server: a new
// one (a reconnect, the connection opened again) starts with none, as the server does.
class PostgresKeptStatements {
public:
    static constexpr int Capacity = 32;

    // The name of the statement kept for this text in this session, or an empty string. A text
    // found is the last to be let go.
    QString find(const QString &text, int session);
    // Keeps the statement that the server prepared for the text in this session.
    void keep(const QString &text, const QString &name, int session);
    // Forgets the text's statement (it failed or went stale); it is let go with the others.
    void forget(const QString &text);
    // The statements of this session to let go, as "DEALLOCATE a; DEALLOCATE b", each handed
    // out once; empty when there are none.
    QString takeReleases(int session);

    // A kept statement that the server can no longer run as it was prepared: a table it reads
    // was changed by another session so that its rows would change shape, or the statement is
    // gone. Prepared again, the same text runs.
    static bool isStale(const DbError &error);

private:
    void enterSession(int session);

    struct Kept {
        QString text;
        QString name;
    };
    std::vector<Kept> m_kept; // the one run longest ago first
    QStringList m_released;
    int m_session = -1;
};

} // namespace Data
