#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

#include "Platform/Data/Dataset/DataError.h"

namespace Data {

// A statement that the PostgreSQL server prepares through its extended protocol, which takes
// exactly one statement: a text of several is refused by the server itself, whatever the text
// looks like to us. (The QtSql driver prepares with "PREPARE ... AS <text>" sent as a plain
// query, in which a ";" starts a next statement that the server runs.)
//
// The statement runs as "EXECUTE <name>(values)" on the driver, so that rows and values come
// back as they do for every other statement; it belongs to the session until deallocated.
class PostgresPrepared {
public:
    explicit PostgresPrepared(const QSqlDatabase &db);
    // The statement the session prepared before under this name, and kept.
    PostgresPrepared(const QSqlDatabase &db, const QString &keptName);
    const QString &name() const { return m_name; }

    // Prepares the text ("?" markers, which become $1, $2 ...). Raises DbError with the server's
    // message and SQLSTATE when the server refuses it.
    void prepare(const QString &text);
    bool isPrepared() const { return m_prepared; }

    // Begins the transaction (`begin`, one statement) and prepares the text in one trip to the
    // server. Raises nothing: what failed is told, with the server's error.
    struct Begun {
        enum Outcome {
            NotTried,      // the session could not take both at once: nothing was sent
            BeginFailed,   // the transaction did not begin, nothing was prepared
            PrepareFailed, // the transaction began, the text was refused
            Prepared,
        } outcome = NotTried;
        std::optional<DbError> error;
    };
    Begun beginAndPrepare(const QString &begin, const QString &text);
    // The statement that runs the prepared one with these values, formatted as the driver
    // formats bound values.
    QString executeText(const QVariantList &values) const;
    // The statement that lets go of it.
    QString deallocateText() const;
    // After a text of statements sent in one trip (the statement's run, then the end of its
    // transaction and the letting go): reads the answers the server still owes for those after
    // the first, of which the driver reads only the first, and tells whether the transaction has
    // ended. A run that failed made the server skip the rest: the transaction goes on, aborted.
    bool endedInTheSameTrip() const;
    // Whether the session is open and outside any transaction, as libpq last saw it (no trip).
    bool sessionIdle() const;

    // The server's SQLSTATE for a text of several statements given to be prepared.
    static bool isSeveralStatements(const QString &sqlState, const QString &message);

private:
    QSqlDatabase m_db;
    QString m_name;
    bool m_prepared = false;
};

} // namespace Data
