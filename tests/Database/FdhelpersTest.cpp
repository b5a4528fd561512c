/*
 * Tests the dataset helpers against a real SQLite file: applying cached rows and committing them,
 * saving a dataset to its file, copying rows between queries, and looking up tables and columns.
 * Rows are posted into the query's cache, a helper carries them to the table, and the table is
 * then counted through the connection, so the cache and the database are checked apart. The
 * helpers report by return code, by message or by exception, and the tests fix which of these each
 * failure uses. One test needs a PostgreSQL server, and the last works on datasets in memory.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/EngineFixture.h"

using namespace Data;

namespace {

// The members are destroyed in reverse order: the query goes first, then the connection it uses,
// and last the folder that holds the database file.
class SqliteHelpers : public testing::Test {
protected:
    void SetUp() override
    {
        connection.setDriverName(QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("h.sqlite")));
        connection.open();
        connection.execSQL(QStringLiteral("CREATE TABLE vndrel30_tax_rate (row_id INTEGER PRIMARY KEY, tax_id VARCHAR(10) UNIQUE, rate REAL)"));
        // The object name matters: it becomes the file name when the dataset is made persistent.
        query.setObjectName(QStringLiteral("QueryTaxRate"));
        query.setConnection(&connection);
        query.setSql(QStringLiteral("SELECT * FROM vndrel30_tax_rate"));
        query.setCachedUpdates(true);
        query.open();
    }

    // Posting only puts the row into the cache; nothing reaches the table until the updates are
    // applied. The row_id is left unset, since SQLite numbers an INTEGER PRIMARY KEY itself.
    void addRate(const char *id, double rate)
    {
        query.append();
        query.fieldByName(QStringLiteral("tax_id"))->setAsString(QString::fromLatin1(id));
        query.fieldByName(QStringLiteral("rate"))->setAsFloat(rate);
        query.post();
    }

    // Counts what the table holds, not what the query shows, so rows still pending are left out.
    int rows() { return connection.execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_tax_rate")).toInt(); }

    QTemporaryDir folder;
    Connection connection;
    Query query;
};

TEST_F(SqliteHelpers, ApplyAndCommitReportsEachOutcomeApart)
{
    MemTable plain;
    plain.addFieldDef(QStringLiteral("x"), FieldType::Integer);
    plain.open();
    EXPECT_EQ(ApplyAndCommitUpdates(&plain, 0), ApplyNotCached);
    // The Try form answers 0 both for a dataset without cached updates and for a null pointer, so
    // its 0 does not prove that anything was stored. The plain form tells the first of these apart
    // as ApplyNotCached.
    EXPECT_EQ(TryApplyAndCommitUpdates(&plain, 0), 0);
    EXPECT_EQ(TryApplyAndCommitUpdates(nullptr, 0), 0);

    EXPECT_EQ(ApplyAndCommitUpdates(&query, 0), 0) << "nothing pending";
    addRate("GST", 5);
    EXPECT_EQ(ApplyAndCommitUpdates(&query, 0), 0);
    EXPECT_FALSE(query.updatesPending());
    EXPECT_EQ(rows(), 1);
}

// The first of two pending rows breaks the unique key: a failure count (never 0), the engine's
// message, the reconcile handler run, the second row still pending and nothing in the table.
TEST_F(SqliteHelpers, AFailedRowIsCountedAndNothingIsCommitted)
{
    // This row is committed first so that the later GST clashes with a row already in the table;
    // it is also the single row still counted at the end.
    addRate("GST", 5);
    ASSERT_EQ(ApplyAndCommitUpdates(&query, 0), 0);
    addRate("GST", 7);
    addRate("PST", 8);
    int reconciled = 0;
    QObject::connect(&query, &Dataset::reconcileError, [&] { ++reconciled; });
    QString message;
    // With no errors allowed, the apply stops at the first failing row, so the result is 1
    // although two rows were pending.
    EXPECT_EQ(ApplyAndCommitUpdates(&query, 0, &message), 1);
    EXPECT_TRUE(message.contains(QLatin1String("UNIQUE"))) << message.toStdString();
    EXPECT_EQ(reconciled, 1);
    EXPECT_EQ(query.changeCount(), 2);
    EXPECT_EQ(rows(), 1);
}

TEST_F(SqliteHelpers, AFailedCommitIsAFailureAndKeepsTheChanges)
{
    connection.execSQL(QStringLiteral("CREATE TABLE parent (id INTEGER PRIMARY KEY)"));
    // The deferred key lets the insert itself succeed: parent 99 is missing, but SQLite checks
    // that only at the commit. This needs a connection that enforces foreign keys, which SQLite
    // does not do by default.
    connection.execSQL(QStringLiteral("CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER "
                                      "REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)"));
    Query child;
    child.setConnection(&connection);
    child.setSql(QStringLiteral("SELECT * FROM child"));
    child.setCachedUpdates(true);
    child.open();
    child.append();
    child.fieldByName(QStringLiteral("parent_id"))->setAsInteger(99);
    child.post();
    QString message;
    // No single row failed, so the outcome is ApplyFailed and not a count of rows.
    EXPECT_EQ(ApplyAndCommitUpdates(&child, 0, &message), ApplyFailed) << "the foreign key is checked at the commit";
    EXPECT_TRUE(message.contains(QLatin1String("FOREIGN KEY"))) << message.toStdString();
    EXPECT_TRUE(child.updatesPending());
    EXPECT_EQ(connection.execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM child")).toInt(), 0);
    // SQLite keeps the transaction open when a deferred key stops the commit, so this holds only
    // if the helper has rolled it back.
    EXPECT_FALSE(connection.inTransaction());
}

TEST_F(SqliteHelpers, APersistentDatasetIsSavedAfterTheCommit)
{
    SetCurrentSQLFolder(folder.path());
    SetPersistentFileName(&query, QStringLiteral("DMTaxRate"));
    // The path is made of the current folder, the given name as a subfolder, and the dataset's
    // object name with the ending xml.
    EXPECT_EQ(query.persistentFileName(), folder.filePath(QStringLiteral("DMTaxRate/QueryTaxRate.xml")));
    EXPECT_FALSE(query.persistent()) << "only the name is set";
    query.setPersistent(true);
    QString message;
    addRate("GST", 5);
    // The save comes after the commit, so ApplySaveFailed must not be taken as a sign that the
    // rows were lost; applying again finds nothing pending and only has the file to write.
    EXPECT_EQ(ApplyAndCommitUpdates(&query, 0, &message), ApplySaveFailed) << "the folder is not there";
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(rows(), 1) << "the rows are in the database all the same";
    QDir().mkpath(folder.filePath(QStringLiteral("DMTaxRate")));
    EXPECT_EQ(ApplyAndCommitUpdates(&query, 0), 0) << "a persistent dataset is saved also with nothing pending";
    EXPECT_TRUE(QFile::exists(query.persistentFileName()));
    MemTable memory;
    SetPersistentFileName(&memory, QStringLiteral("DMTaxRate"));
    EXPECT_TRUE(memory.persistentFileName().isEmpty());
    // The current folder outlives the test, so it is reset here; otherwise it would go on naming a
    // temporary folder that is about to be removed.
    SetCurrentSQLFolder({});
}

TEST_F(SqliteHelpers, CopyQueryRowsCopiesSameNamedFieldsInOneTransaction)
{
    // The old table has a column, old_note, that the new one lacks; the copy has to pass over it
    // without an error.
    connection.execSQL(QStringLiteral("CREATE TABLE vndrel15_tax_rate (row_id INTEGER PRIMARY KEY, tax_id VARCHAR(10), rate REAL, old_note TEXT)"));
    connection.execSQL(QStringLiteral("INSERT INTO vndrel15_tax_rate (tax_id, rate, old_note) VALUES ('A', 1, 'x'), ('B', 2, 'y')"));
    query.close();
    CopyQueryRows(&connection, QStringLiteral("SELECT * FROM vndrel15_tax_rate ORDER BY row_id"),
                  QStringLiteral("SELECT * FROM vndrel30_tax_rate"));
    EXPECT_EQ(rows(), 2);
    EXPECT_DOUBLE_EQ(connection.execSQLScalar(QStringLiteral("SELECT rate FROM vndrel30_tax_rate WHERE tax_id = 'B'")).toDouble(), 2.0);

    // A second copy breaks the unique key halfway: no row of it stays, and the caller hears.
    connection.execSQL(QStringLiteral("INSERT INTO vndrel15_tax_rate (tax_id, rate) VALUES ('C', 3)"));
    // The descending order matters: C is new and goes in first, then B breaks the unique key. In
    // ascending order A would fail at once, and the unchanged count would not show that a row
    // already inserted is taken back.
    EXPECT_THROW(CopyQueryRows(&connection, QStringLiteral("SELECT * FROM vndrel15_tax_rate ORDER BY row_id DESC"),
                               QStringLiteral("SELECT * FROM vndrel30_tax_rate")),
                 DbError);
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_THROW(CopyQueryRows(&connection, QStringLiteral("SELECT * FROM no_such_table"), QStringLiteral("SELECT * FROM vndrel30_tax_rate")),
                 DbError)
        << "a source that cannot be opened is an error";
}

TEST_F(SqliteHelpers, CatalogueChecks)
{
    EXPECT_TRUE(TableExistsOnConnection(&connection, QStringLiteral("vndrel30_tax_rate")));
    EXPECT_FALSE(TableExistsOnConnection(&connection, QStringLiteral("vndrel30_nothing")));
    // Pasted unescaped into a query's text, this name would make the condition true for every
    // table; the false answer shows that it is compared as one plain name.
    EXPECT_FALSE(TableExistsOnConnection(&connection, QStringLiteral("x' OR '1'='1")));
    // Column names are matched without regard to case, and a missing table further down gives
    // false, not an exception.
    EXPECT_TRUE(ColumnExists(&connection, QStringLiteral("vndrel30_tax_rate"), QStringLiteral("RATE")));
    EXPECT_FALSE(ColumnExists(&connection, QStringLiteral("vndrel30_tax_rate"), QStringLiteral("device_layer")));
    EXPECT_FALSE(ColumnExists(&connection, QStringLiteral("no_table"), QStringLiteral("rate")));
    // This connection opens the same file, where the table does exist, so the spelling of the
    // driver name is the sole reason for the false answer.
    Connection lower;
    lower.setDriverName(QStringLiteral("sqlite"));
    lower.params().setValue(QStringLiteral("Database"), folder.filePath(QStringLiteral("h.sqlite")));
    lower.open();
    EXPECT_FALSE(TableExistsOnConnection(&lower, QStringLiteral("vndrel30_tax_rate"))) << "the driver name is compared as written";
}

// The table and its column exist here, yet both checks say no. A false from them can thus also
// mean that the engine is not one they handle, and must not be read as proof that a table is
// missing.
TEST(DatasetHelpersOnServers, CatalogueChecksKnowOnlyTheirEngines)
{
    const auto server = TestEnvironment::postgres();
    VENDREL_REQUIRE_SERVER(server);
    // Declared before the connection so that the connection is destroyed first and does not
    // outlive the scratch database. The requirement check stands above because the server is
    // dereferenced here.
    ScratchDatabase scratch(ScratchDatabase::Engine::PostgreSQL, *server);
    auto connection = OpenScratchConnection(scratch, QStringLiteral("PG"));
    Connection &c = *connection;
    c.execSQL(QStringLiteral("CREATE TABLE scale_port (device_layer INTEGER)"));
    EXPECT_FALSE(TableExistsOnConnection(&c, QStringLiteral("scale_port")));
    EXPECT_FALSE(ColumnExists(&c, QStringLiteral("scale_port"), QStringLiteral("device_layer")));
}

TEST(DatasetHelpers, SmallOnes)
{
    MemTable lookup;
    lookup.addFieldDef(QStringLiteral("ID"), FieldType::Integer);
    lookup.addFieldDef(QStringLiteral("Description"), FieldType::String, 40);
    lookup.open();
    // Values are given as text and converted to the type of each field, so the ID reads back as
    // the integer 1; text that is no number throws.
    AppendRecordValues(&lookup, QStringLiteral("1"), QStringLiteral("Circular"));
    AppendRecordValues(&lookup, QStringLiteral("2"), QStringLiteral("Linear"));
    EXPECT_EQ(lookup.recordCount(), 2);
    lookup.first();
    EXPECT_EQ(lookup.fieldByName(QStringLiteral("ID"))->value(), QVariant(1));
    EXPECT_THROW(AppendRecordValues(&lookup, QStringLiteral("one"), QStringLiteral("x")), VdError);
    // Drops the row that the failed append may have left unfinished.
    lookup.cancel();

    MemTable kinds;
    kinds.addFieldDef(QStringLiteral("f"), FieldType::Float);
    kinds.addFieldDef(QStringLiteral("i"), FieldType::Integer);
    kinds.addFieldDef(QStringLiteral("s"), FieldType::String, 5);
    kinds.open();
    EXPECT_EQ(GetFieldPrecision(kinds.fieldByName(QStringLiteral("f"))), 15);
    EXPECT_EQ(GetFieldPrecision(kinds.fieldByName(QStringLiteral("i"))), 0);
    EXPECT_EQ(GetFieldPrecision(kinds.fieldByName(QStringLiteral("s"))), 0);

    Query report;
    report.setSql(QStringLiteral("SELECT * FROM t &where_clause"));
    Macro &first = FindOrAddMacro(&report, QStringLiteral("serial_number_range"));
    Macro &again = FindOrAddMacro(&report, QStringLiteral("serial_number_range"));
    EXPECT_EQ(&first, &again);
    // One macro comes from &where_clause in the SQL text and the other from the first
    // FindOrAddMacro; the second call found it and added nothing.
    EXPECT_EQ(report.macros().count(), 2);
    AddParamIfMissing(&report, QStringLiteral("serial_number"), FieldType::Integer);
    // The parameter is there already, so the new type is ignored and the first, Integer, stays.
    AddParamIfMissing(&report, QStringLiteral("serial_number"), FieldType::String);
    EXPECT_EQ(report.paramByName(QStringLiteral("serial_number")).dataType(), FieldType::Integer);
    EXPECT_EQ(report.params().count(), 1);
}

} // namespace
