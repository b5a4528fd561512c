#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "Database/Schema/SchemaRegister.h"

class TSchemaWorker;

namespace Data {
class Connection;
class DbError;
enum class Engine : int;
}

// A schema script file as the runners see it.
struct TSchemaScript {
    QString path;
    QString fileName;    // as the register's remarks show it ("Custom/" first for a Custom file)
    QDateTime modified;  // to the second
    QString text;
    QString version;     // from a "-- Version: n" comment line; "1" without one
};

// Brings a schema up to date from the script files of a folder and records each run in the
// schema register:
// - create, alter ("<prefix>*_Alter.sql") and function scripts run once: a script the register
//   records is never run again, whatever its file's time or version; an alter script may name
//   the column that marks the layout it upgrades, and then runs only while its table has that
//   column (it is recorded all the same);
// - trigger, procedure and view scripts run once, and again when their file is newer than the
//   time recorded, or their version is higher than the version recorded (they replace what
//   they made);
// - before running a script the register lacks, the register is read again once, so that a
//   script another module or computer ran since is not run twice;
// - trigger files of the "Custom" sub-folder take the place of same-named files of the folder.
// Files run in the order of their names (letter case ignored). A missing folder has nothing to
// run. A script is split into its statements; on engines whose DDL is transactional it runs
// with its register row in one transaction, so a failed script leaves nothing behind. The
// macros `table_name` (and the companion tables `table_name_item`, ...), `operation` ("CREATE"
// or "ALTER"), `trigger_name` and `trigger_order` are set for every script; `trigger_name` is the
// table's name, "_" and the script's (ObjectName), and where that name, as the engine keeps it,
// is another script's of the same table already, its hashed form.
// The statements of a script, with its register row, run beside the window's thread over a
// connection of the runner's own to the same database (TSchemaWorker), so that the window answers
// however long the server takes; where no second connection can serve (an in-memory database, a
// session inside a transaction) they run over the connection itself.
class TSchemaRunner {
public:
    using ShowError = std::function<void(const Data::DbError &)>;
    using Announce = std::function<void(const QString &text)>;
    // Makes sure the register table exists; called once per connection before it is first read.
    using EnsureRegister = std::function<void()>;

    // Told once after a runner call that recorded something.
    using RegisterChanged = std::function<void()>;

    TSchemaRunner(Data::Connection &connection, ShowError showError, Announce announce, EnsureRegister ensureRegister,
                  RegisterChanged registerChanged = {});
    ~TSchemaRunner();

    // Sets up the session of the connection the scripts run over as the runner's own is set up.
    void SetPrepareSession(std::function<void(Data::Connection &)> prepareSession);

    TSchemaRegister &Register() { return m_register; }
    // The connection closed or another writer changed the register.
    void Reset();

    void RunCreateScripts(const QString &folder, const QString &name, const QString &prefix);
    void RunAlterScripts(const QString &folder, const QString &name, const QString &prefix);
    void RunTriggerScripts(const QString &folder, const QString &name, const QString &prefix);
    void RunFunctionScripts(const QString &folder, const QString &name, const QString &prefix);
    void RunProcedureScripts(const QString &folder, const QString &name, const QString &prefix);
    void RunViewScripts(const QString &folder, const QString &name, const QString &prefix);

    // The table's "<table>_Create.sql" of the folder, when the table is missing; whether the
    // table exists afterwards.
    bool CreateTableIfMissing(const QString &folder, const QString &tableName);
    // The template of the folder with `table_name` set, when the table is missing.
    bool CreateTableFromTemplate(const QString &folder, const QString &scriptFileName, const QString &tableName);

    // Runs a job of statements that change the schema (drops before a table is made over) beside
    // the window as the scripts run and with their progress text, over the runner's own
    // connection where one can serve, and over the connection itself where none can. What the
    // session knows of the tables is read again afterwards; what the server refused beside is
    // told as the connection's own errors are, and raised again.
    void RunJobBeside(const std::function<void(Data::Connection &)> &job);

    // Runs the text's statements as they are (after its macros and engine blocks), in order,
    // stopping at the first that fails. The name says what failed in the error.
    void ExecuteScriptText(const QString &text, const QString &name);

    // The version a script text declares, "1" when none.
    // What a site is told while the program brings its database up to this version, whatever
    // step runs (a script, a view kept under an old name): no script's, table's or module's name.
    static QString UpdatingNotice();
    static QString ScriptVersion(const QString &text);
    // The column an upgrade script names in its line "-- Upgrades while column: <name>": the
    // script runs only while its table has that column (the mark of the layout it upgrades).
    static QString ScriptGuardColumn(const QString &text);
    // The column an upgrade script names in its line "-- Upgrades while column is missing:
    // <name>": the script runs only while its table lacks that column (it adds it).
    static QString ScriptMissingGuardColumn(const QString &text);
    // The file names of the folder that start with the head and end with the tail, in run order.
    QStringList ScriptNames(const QString &folder, const QString &head, const QString &tail);
    static TSchemaScript ReadScript(const QString &path, const QString &shownName);
    // The name of an object the scripts name after their table (`trigger_name`, `index_*`):
    // the table's name, "_" and the suffix, as the engine can keep it.
    static QString ObjectName(Data::Engine engine, const QString &tableName, const QString &suffix);
    // A table name that may go into SQL text as it is.
    static bool IsValidTableName(const QString &name);

    // What a runner looks for and how it treats what it finds.
    struct Kind;

private:
    void runKind(const Kind &kind, const QString &folder, const QString &name, const QString &prefix);
    void runScript(const Kind &kind, const TSchemaScript &script, const QString &name, const QString &objectName,
                   const QString &sqlObjectName, bool again);
    // The register row a script records with its statements.
    struct RegisterRow {
        QString tableName;
        SchemaObjectType type;
        QString objectName;
        QString version;
        QDateTime lastModified;
        QString remarks;
    };
    void execute(const QString &text, const QString &name, const std::function<QString(const QString &)> &macro,
                 const std::optional<RegisterRow> &row, bool dropSqliteObjectsFirst, const QString &progressText = {});
    // The statements and the row over the connection, in one transaction where its DDL is
    // transactional; the statement that failed (from 1) with the engine's message, 0 when all ran.
    static int runStatements(Data::Connection &connection, const QStringList &statements, const std::optional<RegisterRow> &row,
                             TSchemaRegister &schemaRegister, QString &engineMessage, bool &schemaChanged);
    void ensureRegister();
    [[noreturn]] void fail(const QString &engineMessage, const QString &scriptName, int statement);

    Data::Connection &m_connection;
    TSchemaRegister m_register;
    ShowError m_showError;
    Announce m_announce;
    EnsureRegister m_ensureRegister;
    RegisterChanged m_registerChanged;
    bool m_registerReady = false;
    std::unique_ptr<TSchemaWorker> m_worker;

    struct Listing {
        QDateTime folderModified;
        QDateTime listedAt;
        QStringList names;
    };
    QHash<QString, Listing> m_listings;
    struct CachedScript {
        qint64 size = -1;
        QDateTime readAt;
        TSchemaScript script;
    };
    QHash<QString, CachedScript> m_scripts;
    const TSchemaScript &cachedScript(const QString &path, const QString &shownName);
};
