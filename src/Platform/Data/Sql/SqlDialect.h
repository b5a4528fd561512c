#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Data {

// The database engines, numbered as the engine kinds that the system's code switches on.
enum class Engine : int {
    Unknown = 0,
    MSSQL = 2,
    MySQL = 4,
    ASA = 6, // SQL Anywhere
    SQLite = 10,
    PostgreSQL = 11,
    Other = 17, // any other ODBC source
};

// The engine of a driver name as the data sources spell it ("SQLite", "PG", "MySQL", "MSSQL",
// "ASA", "ODBC"), compared without regard to case; Unknown for any other name.
Engine EngineForDriverName(const QString &driverName);

// How an engine hands back the values it assigned to an inserted row.
enum class ReadBack {
    Returning,    // INSERT ... RETURNING cols
    Output,       // INSERT ... OUTPUT INSERTED.cols VALUES ...
    LastInsertId, // the new auto-increment value, then a SELECT of the other columns
    None,         // nothing beyond what a SELECT by the key columns can give
};

// Everything that differs between the engines, in one place: the QtSql driver, identifier
// quoting, the conditional blocks and ODBC escape functions of the query scripts, and the
// statements the layer itself runs (GUIDs, savepoints, read-only transactions, catalogue).
class SqlDialect {
public:
    static const SqlDialect &of(Engine engine);

    Engine engine() const { return m_engine; }
    QString qtDriver() const;

    // A quoted identifier, with embedded quote characters doubled.
    QString quoteIdentifier(const QString &name) const;
    // A string literal of the text: quotes doubled, and on MySQL, which reads a backslash in a
    // literal as an escape, backslashes doubled too.
    QString quoteLiteral(const QString &text) const;

    // Whether "{IF name}" keeps its block on this engine (name compared without regard to case);
    // "{IF SQLITE, MYSQL}" keeps it on any engine of the list.
    bool conditionHolds(const QString &name) const;

    // The engine's form of an ODBC escape function ("{ fn NAME(args) }") whose arguments are
    // already translated; std::nullopt for a function the table does not know.
    std::optional<QString> translateFunction(const QString &name, const QStringList &args) const;

    // ODBC sources translate the escapes themselves: they are passed on, with the type names of
    // CONVERT spelt the ODBC way.
    bool passesEscapesThrough() const { return m_engine == Engine::Other; }
    static QString odbcTypeName(const QString &type);

    QString pingStatement() const;
    // How long a connect waits for a server that does not answer, the same on every server
    // engine unless the data source says otherwise, and the driver option that says so (empty
    // where the engine has no server).
    static constexpr int DefaultConnectTimeoutSeconds = 10;
    QString connectTimeoutOption(int seconds) const;
    // The form in which the program writes a date for the engine to read as a date literal
    // (the letters of the engines' own formats: "yyyy-mm-dd"), whatever the user's regional
    // settings; empty where the connection tells its own (SQL Anywhere) or the engine is not known.
    QString dateLiteralFormat() const;
    // The statement that begins a transaction, where the driver's own will not do; empty for
    // the driver's.
    QString beginTransaction() const;
    QString savepoint(const QString &name) const;
    QString releaseSavepoint(const QString &name) const; // empty where the engine has none
    QString rollbackToSavepoint(const QString &name) const;
    QString beginReadOnlyTransaction() const; // empty where the engine has no such transaction
    // A command time-out in milliseconds, per engine: the statement that limits the statements of
    // the current transaction (empty where the engine has none) and the prefix that limits one
    // statement (empty where the engine has none). SQLite is limited by a progress handler.
    QString statementTimeoutSetting(int milliseconds) const;
    QString statementTimeoutPrefix(int milliseconds) const;
    // Whether the engine's error code (DbError::nativeCode) says that a statement was stopped by
    // its time-out.
    bool isStatementTimeout(const QString &nativeCode) const;
    // The query that gives the server's number of the current session, and the statement that,
    // run over another session, stops the statement that session runs (a read waiting on a lock
    // another computer holds); both empty where the engine has no such thing (SQLite's waits end
    // at its busy time-out).
    QString sessionIdQuery() const;
    QString cancelSessionStatement(qint64 sessionId) const;
    // The statement that makes the session's statements wait at most that long for a lock another
    // session holds (a lock time-out then, isLockTimeout); empty where the engine has none.
    // MariaDB counts whole seconds: at least one.
    QString lockWaitSetting(int milliseconds) const;
    // The data source's own wait for a row another session holds, where the engine's client takes
    // no setting for it (MariaDB's innodb_lock_wait_timeout, in whole seconds): the parameter's name
    // and the statement each session of the connection runs as it opens; empty names elsewhere
    // (PostgreSQL's lock_timeout goes to its client library, SQLite's BusyTimeout to its driver).
    QString rowLockWaitParameter() const;
    QString rowLockWaitSetting(int seconds) const;
    // One of the session's settings that bound how long its statements wait for a lock another
    // session holds: the query that reads it, the statement that sets it (%1 the wait), how many
    // of its units make a second, and the value read that stands for a wait of the session's own
    // that is kept as it is (-1: none). The list holds each kind of lock the engine waits on
    // apart: MariaDB waits for a row as innodb_lock_wait_timeout says and for a whole table (a
    // table lock, another computer's ALTER) as lock_wait_timeout says, a year out of the box (0
    // for either: no wait at all); PostgreSQL's lock_timeout (0: for ever) bounds both; SQLite's
    // busy time reads 0 where a handler of the session's own waits. Empty where the engine has none.
    struct LockWaitSetting {
        QString read;
        QString set;
        int unitsPerSecond;
        int keptAsItIs;
    };
    QList<LockWaitSetting> sessionLockWaits() const;
    // Catalogue query: 1 when the server has the database named by the parameter
    // :database_name, else 0; empty where the engine keeps a database in a file.
    QString databaseExistsQuery() const;
    ReadBack readBack() const;
    QString lastInsertIdQuery() const; // empty: ask the driver
    // Whether statements that change the schema take part in a transaction (elsewhere each of
    // them commits what came before it).
    bool transactionalDdl() const;
    // Whether a statement that fails inside a transaction spoils the transaction, so that only a
    // rollback (to a savepoint) lets it go on.
    bool failedStatementSpoilsTransaction() const;
    // Whether an import into a table finds the rows it already has by their key and updates
    // them (else every imported row is inserted, and a key the table has is refused).
    bool importUpdatesExistingRows() const;
    // The statement that moves the sequence behind an auto-increment column past the column's
    // largest value, after rows were written with values of their own; empty where the engine
    // keeps up by itself.
    QString catchUpSequenceStatement(const QString &tableName, const QString &columnName) const;

    // Whether the engine's error code (as DbError::nativeCode holds it) says that a row's values
    // were refused: a constraint, or a value of the wrong type or size. Any other error is a
    // failure of the database or the session.
    bool refusesRowValues(const QString &nativeCode) const;
    // Whether the engine's error code (DbError::nativeCode) says that the database's disk, or
    // the file or log the engine may grow, is full.
    bool isDiskFull(const QString &nativeCode) const;
    // Whether the engine's error code says that the server ended the session, or that it can no
    // longer be reached over it (a restart, a session killed, a cut cable): nothing the session
    // had not committed is stored. Never on SQLite, whose file has no session to end. PostgreSQL's
    // client tells a session that died under a statement being prepared without a code: its
    // fixed words tell it then.
    bool isSessionEnded(const QString &nativeCode, const QString &message = {}) const;
    // Whether the engine's error code says that a lock another session held was not had within
    // the wait (SQLite's busy or locked database, a lock or lock-wait time-out on the servers).
    // SQLite's refused commit comes without its code: its fixed words tell it then.
    bool isLockTimeout(const QString &nativeCode, const QString &message = {}) const;
    // The longest identifier the engine takes, 0 where it has no limit the program meets
    // (PostgreSQL counts bytes, the others characters; the program's own names are ASCII).
    int identifierLimit() const;
    // Whether the engine refuses a longer identifier; one that does not cuts it to the limit
    // itself, in the statement that makes the object and in every one that names it later.
    bool refusesLongIdentifiers() const;
    // The name under which the engine keeps an object the program names itself (a trigger, an
    // index), so that the name the program writes is the one the catalogue lists: a name that
    // fits stays as it is; a longer one is cut where the engine cuts it itself (the name it always
    // kept, so existing databases keep their objects), and where the engine refuses it, cut and
    // ended in "_" and a short hash of the whole name, the same on every start and different for
    // two long names that begin alike.
    QString fittedIdentifier(const QString &name) const;
    // A longer name cut and ended in the hash of the whole name on every engine with a limit: for
    // a name whose plain cut another object of the table holds already. A name that fits stays.
    QString hashedIdentifier(const QString &name) const;

    // The engine's own statement that gives a table a new name; both names are plain
    // identifiers, the table qualified by its schema where the engine keeps one ("dba").
    QString renameTableStatement(const QString &tableName, const QString &newName) const;

    // Catalogue query over the columns of a table: one row per column with its name, whether the
    // database assigns it (auto-increment, identity, serial) and whether it belongs to the
    // primary key, and on SQLite, PostgreSQL and MySQL the characters a text column declares (0
    // for none). Parameters: the table name, then the schema (NULL for the default one).
    // Empty where the driver's own catalogue functions serve.
    QString tableColumnsQuery() const;

private:
    explicit SqlDialect(Engine engine) : m_engine(engine) {}
    Engine m_engine;
};

} // namespace Data
