#pragma once

#include <QHash>
#include <QPointer>
#include <memory>
#include <optional>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/ReadOnly/PostgresPrepared.h"
#include "Platform/Data/Sql/Statement.h"

namespace Data {

// A dataset over a statement of a connection. Its SQL is in the query-script dialect (macros,
// parameters, conditional blocks, escapes; see SqlPreprocessor). Open fetches every row; changes
// go back as INSERT, UPDATE and DELETE on the update table (the first table after FROM, or the
// one named in the update options) by its key fields, and the values the database assigned
// (serial numbers, defaults) are read back into the row.
class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection);

    QString sql() const { return m_sql; }
    void setSql(const QString &sql);
    void clearSql() { setSql(QString()); }
    // Where the text was looked for and not found, for the message of an open without text.
    void setSqlNotFoundNote(const QString &note) { m_sqlNotFoundNote = note; }

    // The macros the text uses (and any added), and the parameters of the text as the macros
    // make it on the connection's engine.
    MacroList &macros() { return m_macros; }
    Macro &macroByName(const QString &name) { return m_macros.byName(name); }
    Macro *findMacro(const QString &name) { return m_macros.find(name); }
    ParamList &params();
    Param &paramByName(const QString &name) { return params().byName(name); }
    Param *findParam(const QString &name) { return params().find(name); }

    // For SQL that users edit: only one query runs (see ReadOnlyRefusal), refused before it
    // reaches the server otherwise; the server too takes no second statement (SQLite prepares
    // one, PostgreSQL and MySQL prepare it themselves), it runs in a read-only transaction that
    // is rolled back (on SQLite it must be one that SQLite calls read-only), and the session is
    // as it was afterwards.
    bool selectOnly() const { return m_selectOnly; }
    void setSelectOnly(bool on) { m_selectOnly = on; }
    // The file the text came from, named in a refusal: "The report file Loads.sql may only read
    // data: ...". The kind says what the file is to the user ("report file", "SQL file").
    QString sqlFileName() const { return m_sqlFileName; }
    QString sqlFileKind() const { return m_sqlFileKind; }
    void setSqlFile(const QString &fileName, const QString &kind = QStringLiteral("SQL file"))
    {
        m_sqlFileName = fileName;
        m_sqlFileKind = kind;
    }

    // A handler that writes a change itself instead of the generated statement: it reads the
    // row through the fields (oldValue gives the values before the change), runs its own
    // statements on the connection inside the apply's transaction and returns true when the row
    // is written; false leaves the change to the generated statement. An error it raises fails
    // the row as a failed statement does.
    using UpdateRecordHandler = std::function<bool(Query &query, UpdateKind kind)>;
    void setUpdateRecordHandler(UpdateRecordHandler handler) { m_updateRecordHandler = std::move(handler); }
    // The longest a statement of the query may run, in milliseconds (0: no limit). A statement
    // stopped by it raises a DbError of the kind TimedOut with the engine's message.
    // A rule applied to every row as it is read (opened, refreshed, reloaded), before anything
    // sees it: the columns by name and the row's values, which it may rewrite. A figure the
    // database keeps but the program shows otherwise (a count of a day gone by) is read as
    // shown, so an edit from there is written as the user saw it and nothing else is changed.
    using ReadRule = std::function<void(const QStringList &columns, std::vector<QVariant> &values)>;

    // For its life, the query's cached changes go over another session of the same database
    // (work beside the window, on that session's thread): the apply's statements are made on
    // it and let go with the scope, on that thread. Nothing else of the query may run meanwhile.
    class ApplyOver {
    public:
        ApplyOver(Query &query, Connection &connection);
        ~ApplyOver();
        ApplyOver(const ApplyOver &) = delete;
        ApplyOver &operator=(const ApplyOver &) = delete;

    private:
        Query &m_query;
    };
    void setReadRule(ReadRule rule) { m_readRule = std::move(rule); }
    // Given to a read of the same statement elsewhere (a session beside the window), so that the
    // rows it hands over come as this query reads its own.
    const ReadRule &readRule() const { return m_readRule; }
    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int milliseconds) { m_commandTimeout = std::max(0, milliseconds); }

    // Runs the statement without fetching rows; with an array size, once for every slot of the
    // parameters, all in one transaction. Returns the rows affected.
    int execute(int arraySize = 0);
    int rowsAffected() const { return m_rowsAffected; }

    // The statement as the engine gets it.
    QString preparedText();
    // The rows were read with the statement the text and macros make now: an open query that
    // is not stale.
    bool readWithCurrentText();

    // Map rules of this query: columns the engine gives as `from` are made as fields of type
    // `to` at the next open, their values converted (a 64-bit integer column as a 32-bit
    // Integer field). A value the new type cannot hold fails the open with a DbError.
    void addFieldTypeMapping(FieldType from, FieldType to);
    void clearFieldTypeMappings() { m_typeMappings.clear(); }
    const std::vector<std::pair<FieldType, FieldType>> &fieldTypeMappings() const { return m_typeMappings; }

    // Where the changes of the open query go: the update table as the statements name it, the
    // fields that are its columns, those that find a row (the key fields, by default its primary
    // key) and those the database assigns. For writers that build their own statements.
    struct UpdateTarget {
        QString tableText;
        std::vector<int> columns;
        std::vector<int> keys;
        std::vector<int> autoIncrement;
        std::vector<int> versions;
        // Fields read from the table that it does not have now: an alias of one of its columns,
        // or a column gone since the rows were read. A value typed into one is sent, so that the
        // database refuses it in its words rather than the change going unsaid.
        std::vector<int> lacking;
    };
    const UpdateTarget &updateTable() { return updateTarget(); }
    // The table the query's changes went to, as written in its SQL; empty before any was sent.
    QString sentToTable() const { return m_target ? m_target->tableText : QString(); }

    // Queries read one after the other (an invoice's line files) may go to a PostgreSQL server
    // in one trip: each query's statement and values as it would read them now are taken
    // (PendingRead), then ReadTogether reads all their rows in one read-only transaction through
    // the statements the session keeps for their texts, and the next open of each query with
    // the same statement and values takes its rows from there. Where they cannot go together
    // (another engine, a transaction under way, a text the session has not kept yet, any failure
    // of the trip) nothing is read ahead and each query opens on its own as before.
    struct PendingRead {
        Query *query = nullptr;
        QString text;
        QVariantList bound;
    };
    PendingRead pendingRead();
    static void ReadTogether(const std::vector<PendingRead> &reads);
    // Forgets the rows read ahead that no open took.
    void dropReadAhead() { m_readAhead.clear(); }

protected:
    void openSource(std::vector<FieldDef> &defs, std::vector<std::unique_ptr<Row>> &rows) override;
    void refreshSource(std::vector<std::unique_ptr<Row>> &rows) override;
    void closeSource() override;
    int applyChanges(const std::vector<Row *> &rows, int maxErrors) override;
    bool masterByParams() const override;
    void refetchForMaster(const QVariantList &masterValues) override;
    bool reloadRow(Row &row) override;

private:
    friend class Connection;
    void connectionGone();
    void releaseStatements();

    Connection &liveConnection() const;
    const PreparedSql &prepared();
    QVariantList boundValues(const PreparedSql &sql, int slot);
    void setMasterParams(const QVariantList &values);
    void fetch(std::vector<FieldDef> *defs, std::vector<std::unique_ptr<Row>> &rows);
    // The rows (and, for an open, the fields) of the statement's current result.
    void readResult(Statement &statement, std::vector<FieldDef> *defs, std::vector<std::unique_ptr<Row>> &rows);
    void typeByValues(std::vector<FieldDef> &defs, int count, const std::vector<std::unique_ptr<Row>> &rows) const;
    // An open that finds its statement and values read ahead takes those rows.
    bool takeReadAhead(const QVariantList &bound, std::vector<FieldDef> &defs, std::vector<std::unique_ptr<Row>> &rows);
    // Whether the read may go in a trip with others: a read-only query on its own, on a
    // PostgreSQL session that keeps its statement.
    bool mayReadTogether(const PendingRead &read, Connection &connection);
    void runGuarded(Statement &statement, const QString &text, const QVariantList &bound, const std::function<void()> &consume);
    // One run of a guarded statement; `ranKept` tells whether it ran a statement the session kept.
    void runGuardedOnce(Statement &statement, const QString &text, const QVariantList &bound, const std::function<void()> &consume,
                        bool &ranKept);
    void checkReadOnly(Statement &statement);
    QVariant mappedValue(const QVariant &value, FieldType type, const QString &column) const;
    [[noreturn]] void refuseReadOnly(const QString &reason) const;
    // A read-only statement on PostgreSQL, as it goes through one run.
    struct ReadOnlyRun {
        std::optional<PostgresPrepared> prepared;
        PostgresPrepared::Begun begun;
        // Where the statement is kept for the session (those of the query's own transaction).
        PostgresKeptStatements *kept = nullptr;
        // Prepared in an earlier run of the session.
        bool wasKept = false;
        // What is let go after the transaction has ended.
        QString cleanUp;
        // Ended already in the trip that ran the statement.
        bool ended = false;
        // The statement that begins the transaction, when it goes in the trip that runs a kept
        // statement; empty when the transaction began before.
        QString beginning;
    };
    void runReadOnly(Statement &statement, const QString &text, const QVariantList &bound, const std::function<void()> &consume,
                     ReadOnlyRun &run, bool endInItsTrip);
    void runTimed(Statement &statement, const QString &text, const QVariantList &bound, const std::function<void()> &consume);
    // Moves past the answer to the beginning of a transaction sent in the same trip, onto the
    // statement's own; raises the statement's error.
    void skipBeginning(Statement &statement);

    // Applying changes.
    // How one pattern of given and left-out columns is inserted; made once per pattern.
    struct InsertPlan {
        QString text;
        std::vector<int> bound;    // fields whose values go to the markers, in order
        std::vector<int> readBack; // fields the database assigns
        ReadBack mode = ReadBack::None;
        bool explicitIdentity = false;
    };
    const UpdateTarget &updateTarget();
    const InsertPlan &insertPlan(const Row &row, const UpdateTarget &target);
    void applyRow(Row &row);
    void applyInsert(Row &row, const UpdateTarget &target);
    void applyUpdate(Row &row, const UpdateTarget &target);
    void applyDelete(Row &row, const UpdateTarget &target);
    QString keyCondition(const Row &row, const UpdateTarget &target, const std::vector<QVariant> &values, QVariantList &bound) const;
    // The key, and the version fields at the values the row was read with.
    QString readCondition(const Row &row, const UpdateTarget &target, QVariantList &bound) const;
    void readBackVersions(Row &row, const UpdateTarget &target);
    // Reads the columns of the row, found by its key, into `into`; false when no row has it.
    bool readByKey(const Row &row, const UpdateTarget &target, const std::vector<int> &columns, std::vector<QVariant> &into);
    Statement &applyStatement(const QString &text);

    QPointer<Connection> m_connection;
    QString m_sql;
    QString m_sqlNotFoundNote;
    QString m_sqlFileName;
    QString m_sqlFileKind;
    MacroList m_macros;
    ParamList m_params;
    PreparedSql m_prepared;
    // What m_prepared was made from: the engine, the text and the macros' stamps.
    bool m_preparedValid = false;
    Engine m_preparedEngine = Engine::Unknown;
    QString m_preparedSql;
    std::vector<quint64> m_preparedStamps;
    PreparedSql m_openSql; // the statement the rows were fetched with
    bool m_selectOnly = false;
    UpdateRecordHandler m_updateRecordHandler;
    ReadRule m_readRule;
    int m_commandTimeout = 0;
    int m_rowsAffected = 0;
    std::vector<std::pair<FieldType, FieldType>> m_typeMappings;
    std::vector<std::pair<int, FieldType>> m_mappedColumns;
    std::unique_ptr<Statement> m_statement;
    QHash<QString, std::shared_ptr<Statement>> m_applyStatements;
    // The session an ApplyOver sends the changes over, and its statements.
    Connection *m_applyOver = nullptr;
    QHash<QString, std::shared_ptr<Statement>> m_applyOverStatements;
    std::unique_ptr<UpdateTarget> m_target;
    QHash<QByteArray, InsertPlan> m_insertPlans;
    // Rows read ahead by ReadTogether, for the opens to come.
    struct ReadAhead {
        QString text;
        QVariantList bound;
        std::vector<FieldDef> defs;
        std::vector<std::unique_ptr<Row>> rows;
        std::vector<std::pair<int, FieldType>> mapped;
    };
    std::vector<ReadAhead> m_readAhead;
};

} // namespace Data
