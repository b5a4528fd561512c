#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "Platform/Data/ReadOnly/PostgresKeptStatements.h"
#include "Platform/Data/Sql/ConnectionParams.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"

struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace Data {

class Query;
class LocalSql;
class Statement;

// What the recover handler tells a connection to do when its session was lost.
enum class RecoverAction {
    Default,      // reconnect when auto-reconnect is on
    Fail,         // give the error to the statement's caller
    Retry,        // reconnect and run the statement again
    OfflineAbort, // stay disconnected and end the operation silently
};

// Columns of a table as the catalogue describes them.
struct TableInfo {
    QStringList columns;
    QStringList primaryKey;
    QStringList autoIncrement; // assigned by the database (identity, serial, auto-increment)
    // The characters a text column holds, by its name in lower case, as the catalogue declares
    // them (VARCHAR(40) holds 40); a column of unbounded text, or of another type, is not listed.
    // SQLite keeps a longer value where the other engines refuse it, so the program holds every
    // engine to the declared length itself.
    QHash<QString, int> lengths;
    bool exists() const { return !columns.isEmpty(); }
    int lengthOf(const QString &column) const { return lengths.value(column.toLower()); }
    bool isAutoIncrement(const QString &column) const { return autoIncrement.contains(column, Qt::CaseInsensitive); }
};

// A database connection over QtSql. The driver name chooses the engine ("SQLite", "PG", "MySQL",
// "MSSQL", "ASA", "ODBC"); the parameters come from a registered private definition (by name)
// with the connection's own non-empty parameters over them. A statement that finds the session
// lost asks the recover handler and, when told so, reconnects and runs once more.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    QString driverName() const { return m_driverName; }
    void setDriverName(const QString &name) { m_driverName = name; }
    // The engine kind; for an ODBC source, once connected, the engine behind it when QtSql tells.
    Engine rdbmsKind() const;
    const SqlDialect &dialect() const { return SqlDialect::of(rdbmsKind()); }

    ConnectionParams &params() { return m_params; }
    const ConnectionParams &params() const { return m_params; }
    QString connectionDefName() const { return m_connectionDefName; }
    void setConnectionDefName(const QString &name) { m_connectionDefName = name; }

    bool loginPrompt() const { return m_loginPrompt; }
    void setLoginPrompt(bool on) { m_loginPrompt = on; }
    // Runs before the open when the login prompt is on; fills in the user name and password of
    // this open (throw AbortError to cancel it).
    using LoginHandler = std::function<void(Connection &, ConnectionParams &)>;
    void setLoginHandler(LoginHandler handler) { m_loginHandler = std::move(handler); }

    bool autoReconnect() const { return m_autoReconnect; }
    void setAutoReconnect(bool on) { m_autoReconnect = on; }
    using RecoverHandler = std::function<void(Connection &, QObject *initiator, const DbError &, RecoverAction &)>;
    void setRecoverHandler(RecoverHandler handler) { m_recoverHandler = std::move(handler); }
    bool hasRecoverHandler() const { return bool(m_recoverHandler); }

    void open();
    void close();
    bool isConnected() const { return m_connected; }
    // A lost session was found and not restored (yet): statements fail until it is.
    bool isSessionLost() const { return m_lostReported; }
    void setConnected(bool connected) { connected ? open() : close(); }
    // Whether the server answers. A session found lost is recovered as under a statement (the
    // recover handler decides): true when the recovery restored it. Raises AbortError when the
    // handler chose to stay offline.
    bool ping();
    // Opens a lost session again on the parameters it was opened with (its subscriptions too)
    // and emits restored; false, the session still lost, when the server does not take it.
    bool reconnect();
    // The TCP address of the open session's server (PostgreSQL and MySQL by host name), where a
    // knock tells whether the server is back; an empty host for a file, a local socket or ODBC.
    QString serverHost() const;
    quint16 serverPort() const;

    // Nested calls use savepoints; the outermost commit or rollback ends the transaction.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }
    int transactionDepth() const { return m_transactionDepth; }

    // Runs a statement of the query-script dialect; values go to its parameters in the order of
    // their first use. Returns the rows affected, or the first column of the first row.
    int execSQL(const QString &sql, const QVariantList &values = {});
    QVariant execSQLScalar(const QString &sql, const QVariantList &values = {});
    PreparedSql prepareSql(const QString &sql, const SqlPreprocessor::MacroText &macros = {}) const;

    // Datasets whose connection this is, and those of them that are open.
    int dataSetCount() const { return int(m_queries.size()); }
    int openDataSetCount() const;

    // Database notifications: PostgreSQL LISTEN/NOTIFY; on SQLite the function
    // pg_notify(name, payload) that triggers call. Delivered from the event loop as
    // notification(). False where the engine has none. Several listeners may subscribe one
    // name: it stays subscribed until each of them has unsubscribed it.
    bool subscribe(const QString &name);
    void unsubscribe(const QString &name);
    QStringList subscriptions() const { return m_subscriptions; }

    // The catalogue's description of a table (cached until the connection closes).
    TableInfo tableInfo(const QString &table);
    // Forgets the cached table descriptions, after statements that changed the schema; the
    // statements prepared before are prepared again at their next use.
    void refreshMetadataCache();

    // The QtSql connection underneath, for code that runs QtSql statements itself.
    QSqlDatabase database() const { return m_db; }
    // Goes up at every physical open; statements prepared before are gone.
    int generation() const { return m_generation; }
    // The parameters the open session was made with (the login typed for it included).
    const ConnectionParams &openParams() const { return m_openParams; }
    // How long a SQLite session of the parameters waits for a file another session holds.
    static int SqliteBusyTimeoutMs(const ConnectionParams &params);

    LocalSql *localSql() const { return m_localSql; }

signals:
    void beforeConnect(Data::Connection *connection);
    void afterConnect(Data::Connection *connection);
    void beforeDisconnect(Data::Connection *connection);
    void afterDisconnect(Data::Connection *connection);
    void beforeStartTransaction(Data::Connection *connection);
    void afterStartTransaction(Data::Connection *connection);
    void beforeCommit(Data::Connection *connection);
    void afterCommit(Data::Connection *connection);
    void beforeRollback(Data::Connection *connection);
    void afterRollback(Data::Connection *connection);
    // Every database error of a statement on this connection, before it reaches the caller.
    void error(Data::Connection *connection, QObject *initiator, const Data::DbError &error);
    void lost(Data::Connection *connection);
    void restored(Data::Connection *connection);
    void notification(const QString &name, const QString &payload);

private slots:
    void onDriverNotification(const QString &name, QSqlDriver::NotificationSource source, const QVariant &payload);

private:
    friend class Statement;
    friend class Query;
    friend class LocalSql;

    // Keeps a lost session from being renewed under a statement: it fails instead of running
    // again in a new session (used for read-only transactions).
    class SessionPin {
    public:
        explicit SessionPin(Connection &connection) : m_connection(connection) { ++m_connection.m_pinned; }
        ~SessionPin() { --m_connection.m_pinned; }
        SessionPin(const SessionPin &) = delete;
        SessionPin &operator=(const SessionPin &) = delete;

    private:
        Connection &m_connection;
    };
    // While a kept read-only statement runs: an error that says the server's statement went
    // stale is not told, for the query prepares the text again and runs once more.
    class KeptRun {
    public:
        explicit KeptRun(Connection &connection) : m_connection(connection) { ++m_connection.m_keptRuns; }
        ~KeptRun() { --m_connection.m_keptRuns; }
        KeptRun(const KeptRun &) = delete;
        KeptRun &operator=(const KeptRun &) = delete;

    private:
        Connection &m_connection;
    };

    ConnectionParams resolvedParams() const;
    Engine driverEngine(const ConnectionParams &params) const;
    void openPhysical(const ConnectionParams &params);
    static void configureDatabase(QSqlDatabase &db, Engine engine, const ConnectionParams &params);
    // The driver's open, waited for beside the caller's thread (Data::WaitForConnect); raises
    // AbortError when the user gave up waiting.
    void openDriver(Engine engine, const ConnectionParams &params);
    void setupSession(Engine engine, const ConnectionParams &params);
    void setRowLockWait(Engine engine, const ConnectionParams &params);
    void registerSqliteFunctions();
    bool resubscribe();
    void closeQueries();
    void runPlain(const QString &sql);
    // The same for a statement that opens a piece of work (BEGIN READ ONLY): nothing of the
    // work has run yet, so a session found lost is recovered and the statement runs once more.
    void runPlainRecovering(const QString &sql);
    // Begins the outermost transaction; false with the engine's error when it cannot.
    bool beginTransaction(QSqlError &failure);
    void releaseSavepoint();

    // Called by a statement whose execution failed: true when the session was lost and has been
    // restored, so that the statement may run once more.
    bool recover(const DbError &error, QObject *initiator);
    bool restoreSession();
    QString openSetting(const QString &plainKey, const QString &advancedKey) const;
    bool isLostSession(const DbError &error);
    // The error a failed statement raises: one that failed because its session was lost (even
    // when the session has been restored since) says so.
    DbError failureOf(const DbError &error) const;
    // Whether the server answers, and what it said when not; nothing more.
    bool probe(QSqlError *failure = nullptr);
    void reportLost();
    [[noreturn]] void raise(const DbError &error, QObject *initiator);
    void checkConnected() const;

    void attach(Query *query) { m_queries.insert(query); }
    void detach(Query *query) { m_queries.remove(query); }
    void attach(Statement *statement) { m_statements.insert(statement); }
    void detach(Statement *statement) { m_statements.remove(statement); }
    // Lets go of what the statements prepared in the session that is gone, while the driver is
    // still on that session: freed later, they would be freed inside the new session's first
    // transaction, which the server then aborts.
    void discardStatements();
    // A prepared statement that its statement let go, kept for the next statement of the same
    // text: a data module made for one print prepares the same queries as the one before it.
    struct SparePrepared {
        QString text;
        bool forwardOnly;
        int generation;
        int schemaChanges;
        QSqlQuery query;
    };
    void keepSpare(SparePrepared spare);
    bool takeSpare(const QString &text, bool forwardOnly, SparePrepared &spare);
    void dropSpares();
    void deliverNotification(const QString &name, const QString &payload);
    static void sqliteNotify(sqlite3_context *context, int argc, sqlite3_value **argv);

    QString m_driverName;
    QString m_connectionDefName;
    ConnectionParams m_params;
    ConnectionParams m_openParams;
    bool m_loginPrompt = false;
    LoginHandler m_loginHandler;
    bool m_autoReconnect = false;
    RecoverHandler m_recoverHandler;

    QString m_qtName;
    int m_qtNameUses = 0;
    QSqlDatabase m_db;
    // The driver's open is under way on another thread: nothing else may touch the session.
    bool m_opening = false;
    Engine m_openEngine = Engine::Unknown;
    Engine m_detectedEngine = Engine::Unknown;
    bool m_connected = false;
    bool m_lostReported = false;
    // The last recovery found the session lost (whatever became of it).
    bool m_lossSeen = false;
    int m_generation = 0;
    int m_transactionDepth = 0;
    int m_pinned = 0;
    int m_keptRuns = 0;
    // The read-only statements the PostgreSQL session keeps prepared.
    PostgresKeptStatements m_keptReadOnly;
    QSet<Query *> m_queries;
    QSet<Statement *> m_statements;
    std::vector<SparePrepared> m_spares;
    QStringList m_subscriptions;
    QHash<QString, int> m_subscriptionCounts;
    QHash<QString, TableInfo> m_tableInfo;
    LocalSql *m_localSql = nullptr;
};

// Statements that alter, make or drop tables, views, indexes or triggers, run on any connection
// (scripts run on the QtSql connection underneath too), are counted; a statement prepared before
// the last of them is prepared again at its next use, as SQLite would otherwise hand back rows of
// a shape the prepared result no longer expects.
bool ChangesSchema(const QString &sql);
void NoteSchemaChange();
int SchemaChangeCount();

// The connection string that the ODBC-based engines (SQL Server, SQL Anywhere, ODBC) open with.
QString OdbcConnectionString(Engine engine, const ConnectionParams &params);

// Refuses a text of several statements where the engine would run only the first.
void CheckSingleStatement(const PreparedSql &sql, Engine engine);

// The values of a prepared statement's markers from values given in parameter order.
QVariantList MarkerValues(const PreparedSql &sql, const QVariantList &paramValues, Engine engine);

} // namespace Data
