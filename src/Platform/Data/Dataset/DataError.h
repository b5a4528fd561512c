#pragma once

#include <QString>

#include "Platform/Sys/Program/VdError.h"

class QSqlError;

namespace Data {

// An error reported by a database engine or by the dataset layer. The message is the engine's own
// text, so that the user (and the log) see what the server said.
class DbError : public VdError {
public:
    enum class Kind {
        General,
        ConnectionLost, // the session is gone (server stopped, network down, session killed)
        ConnectFailed,  // the connection could not be opened
        TimedOut,       // the statement ran past its command time-out and was stopped
        RowChanged,     // the row to update or delete is no longer as it was read
        Locked,         // another session held what the statement needed past the wait for it
    };

    explicit DbError(QString message, QString nativeCode = {}, Kind kind = Kind::General)
        : VdError(std::move(message)), m_nativeCode(std::move(nativeCode)), m_kind(kind)
    {
    }

    // Builds the error from what QtSql reports; `context` names what was being done.
    static DbError fromSqlError(const QSqlError &error, Kind kind = Kind::General);

    // The engine's error code: the SQLSTATE on PostgreSQL, the error number on MySQL.
    const QString &nativeCode() const { return m_nativeCode; }
    // The code a changed or vanished row is refused with, so that a caller that only keeps the
    // code (an apply's error list) can tell it apart from the engine's own refusals.
    static QString rowChangedCode() { return QStringLiteral("vendrel:row-changed"); }
    Kind kind() const { return m_kind; }
    // What a statement that waited in vain for another computer's lock says, on every engine:
    // the engine's own words ("database is locked", "canceling statement due to lock timeout",
    // "Lock wait timeout exceeded") name no computer and no next step.
    static constexpr const char *LockedMessage =
        "The database is busy: another computer is changing the same records and did not finish within the wait. "
        "Wait a moment, then try again.";
    // The column that a row left empty although the table requires a value, as the engine
    // names it in its refusal (SQLite, PostgreSQL, MySQL and MariaDB); empty for other errors.
    QString columnRefusedNull() const;
    // Whether the engine refused a row for repeating a value another row holds where the table
    // allows only one (SQLite, PostgreSQL, MySQL and MariaDB).
    bool refusedAsDuplicate() const;
    // The name the engine gives the repeated value by: its column (SQLite, and PostgreSQL's
    // detail), the key (MySQL, MariaDB) or the constraint (PostgreSQL without its detail).
    QString keyRefusedAsDuplicate() const;
    // The table a statement named that the database does not have, as the engine names it
    // (SQLite, PostgreSQL, MySQL and MariaDB); empty for other errors.
    QString tableRefusedAsMissing() const;
    // The same for a column of a table the database has.
    QString columnRefusedAsMissing() const;
    // Whether the engine refused the statement because this login may not read or change the
    // table (PostgreSQL, MySQL and MariaDB; SQLite has no rights).
    bool refusedForRights() const;

private:
    QString m_nativeCode;
    Kind m_kind;
};

// A silent stop: the operation ends without a message, as a cancelled login or a before-event
// handler that refuses the operation.
class AbortError : public VdError {
public:
    AbortError() : VdError(QStringLiteral("Operation aborted")) {}
};

[[noreturn]] inline void Abort()
{
    throw AbortError();
}

// A persistent file that cannot be read as a dataset (damaged or of another format).
class StorageError : public VdError {
public:
    using VdError::VdError;
};

} // namespace Data
