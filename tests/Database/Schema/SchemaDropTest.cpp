/*
 * Checks the module's table and view lookups and its drop services on SQLite, PostgreSQL and
 * MariaDB with the same test bodies. SetUp connects to a database of the engine under test and
 * builds one small schema through the schema runner. The tests then call the module and read most
 * results back from the engine's own catalogue over the shared connection c. The last test adds a
 * second session that keeps a transaction open while a drop runs, and measures whether the
 * window's thread went on answering.
 */
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QWidget>

#include "Database/Schema/SchemaCatalog.h"
#include "Database/Schema/SchemaRunner.h"
#include "Database/DatabaseFixture.h"
#include "support/Operator/WindowAnswers.h"

namespace {

enum class Engine { SQLite, PostgreSQL, MariaDB };

// Supplies the last part of each test's name, as in TablesAndViewsAreToldApart/PostgreSQL.
// GoogleTest accepts only letters, digits and underscores here, and the names must differ from
// each other.
std::string engineName(const testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::SQLite ? "SQLite" : info.param == Engine::PostgreSQL ? "PostgreSQL" : "MariaDB";
}

// The catalogue checks and the drop services of the module on each engine, over a table with a
// foreign key, an index, a trigger and views (and a second table whose name begins alike).
class SchemaDropTest : public DatabaseFixture, public testing::WithParamInterface<Engine> {
protected:
    // The database has to be chosen before connect(), and c can be fetched only once the
    // connection stands. A fatal failure in here keeps GoogleTest from running the test body, so
    // the bodies use c without a null check.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (GetParam() == Engine::SQLite) {
            useFreshSqliteFile();
        } else {
            const bool pg = GetParam() == Engine::PostgreSQL;
            const auto server = pg ? TestEnvironment::postgres() : TestEnvironment::mariadb();
            VENDREL_REQUIRE_SERVER(server);
            ASSERT_TRUE(useServer(pg ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB));
        }
        connect();
        ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
        c = module->GetConnection();
        // The script goes through the runner as one text, so its splitting is exercised too: the
        // SQLite trigger body and the PostgreSQL function body hold semicolons that must not end
        // the statement.
        module->SchemaRunner().ExecuteScriptText(schema(), "schema");
    }

    QString schema() const
    {
        QString sql =
            "CREATE TABLE parent (id INTEGER PRIMARY KEY);\n"
            "CREATE TABLE tickets (id INTEGER PRIMARY KEY, parent_id INTEGER, gross INTEGER, "
            "CONSTRAINT tickets_parent_fk FOREIGN KEY (parent_id) REFERENCES parent (id));\n"
            "CREATE TABLE tickets2 (id INTEGER PRIMARY KEY);\n"
            "CREATE INDEX tickets_gross_idx ON tickets (gross);\n"
            "CREATE VIEW tickets_v AS SELECT * FROM tickets;\n"
            "CREATE VIEW tickets2_v AS SELECT * FROM tickets2;\n";
        // Only the trigger needs its own text per engine: PostgreSQL calls a separate function,
        // the others carry the body inline. Each body does nothing of note, so the inserts at the
        // end of the tests are unaffected by it.
        switch (GetParam()) {
        case Engine::SQLite: sql += "CREATE TRIGGER tickets_t AFTER INSERT ON tickets BEGIN SELECT 1; END;\n"; break;
        case Engine::PostgreSQL:
            sql += "CREATE FUNCTION tickets_f() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$;\n"
                   "CREATE TRIGGER tickets_t AFTER INSERT ON tickets FOR EACH ROW EXECUTE FUNCTION tickets_f();\n";
            break;
        case Engine::MariaDB: sql += "CREATE TRIGGER tickets_t AFTER INSERT ON tickets FOR EACH ROW SET @x = 1;\n"; break;
        }
        return sql;
    }

    // Takes the same question in three dialects and runs the one for the current engine.
    int count(const QString &sqlite, const QString &pg, const QString &mysql)
    {
        const QString sql = GetParam() == Engine::SQLite ? sqlite : GetParam() == Engine::PostgreSQL ? pg : mysql;
        return scalar(c, sql).toInt();
    }
    // Counts the triggers of the whole database, so an expected 0 also means that no other table
    // has one. PostgreSQL enforces foreign keys with internal triggers of its own; without the
    // tgisinternal filter, tickets_parent_fk alone would keep the count above 0.
    int triggers()
    {
        return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'",
                     "SELECT COUNT(*) FROM pg_trigger WHERE NOT tgisinternal",
                     "SELECT COUNT(*) FROM information_schema.triggers WHERE trigger_schema = DATABASE()");
    }
    // MariaDB's statistics view has a row for each indexed column, so the names are counted
    // distinct.
    int tableIndexes()
    {
        return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'tickets'",
                     "SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'tickets'",
                     "SELECT COUNT(DISTINCT index_name) FROM information_schema.statistics WHERE table_schema = DATABASE() AND table_name = 'tickets'");
    }
    // On the servers this covers every table of the database, on SQLite tickets alone. The test
    // therefore compares with an earlier count instead of a fixed number.
    int foreignKeys()
    {
        return count("SELECT COUNT(*) FROM pragma_foreign_key_list('tickets')",
                     "SELECT COUNT(*) FROM pg_constraint WHERE contype = 'f'",
                     "SELECT COUNT(*) FROM information_schema.table_constraints WHERE table_schema = DATABASE() AND constraint_type = 'FOREIGN KEY'");
    }

    // Borrowed from the module in SetUp, not owned here.
    Data::Connection *c = nullptr;
};

TEST_P(SchemaDropTest, TablesAndViewsAreToldApart)
{
    EXPECT_TRUE(module->TableExists("tickets"));
    // Whether MariaDB tells table names apart by case depends on the server's settings, so either
    // answer passes there.
    EXPECT_TRUE(module->TableExists("TICKETS") || GetParam() == Engine::MariaDB);
    EXPECT_FALSE(module->TableExists("tickets_v"));
    EXPECT_TRUE(module->ViewExists("tickets_v"));
    EXPECT_FALSE(module->ViewExists("tickets"));
    EXPECT_FALSE(module->TableExists("no_such_table"));
}

// The keys go before the indexes because MariaDB refuses to drop an index that a foreign key still
// needs.
TEST_P(SchemaDropTest, TheDropServicesRemoveWhatBelongsToTheTableOnly)
{
    const int indexesBefore = tableIndexes();
    const int keysBefore = foreignKeys();
    module->DropForeignKeys("tickets");
    if (GetParam() != Engine::SQLite)
        EXPECT_EQ(foreignKeys(), keysBefore - 1);
    else
        EXPECT_EQ(foreignKeys(), keysBefore) << "SQLite keeps foreign keys inside the table";
    module->DropIndexes("tickets");
    EXPECT_LT(tableIndexes(), indexesBefore);
    // On PostgreSQL the two indexes become one, that of the primary key. On SQLite an INTEGER
    // PRIMARY KEY is the row id itself and has no index, so the one index there was becomes none.
    EXPECT_GE(tableIndexes(), GetParam() == Engine::SQLite ? 0 : 1) << "the primary key's index stays";
    QStringList indexes;
    // The primary key's index still exists on the servers, yet the list is empty: GetIndexNames
    // leaves it out.
    EXPECT_EQ(module->GetIndexNames("tickets", indexes), 0);
    module->DropTriggers("tickets");
    EXPECT_EQ(triggers(), 0);
    module->DropViews("tickets");
    EXPECT_FALSE(module->ViewExists("tickets_v"));
    EXPECT_TRUE(module->ViewExists("tickets2_v")) << "a table whose name merely begins alike keeps its view";
    EXPECT_TRUE(alertTexts().contains("Database: Deleting Foreign Keys for the tickets Table"));
    EXPECT_TRUE(alertTexts().contains("Database: Dropping Views for the tickets Table"));
    // The table works after its adoption-style clean-up.
    c->execSQL("INSERT INTO tickets (id, gross) VALUES (1, 10)");
}

// A drop waits for every other session that holds the table (another computer's transaction
// that read or wrote it): the window answers meanwhile and says what is under way.
TEST_P(SchemaDropTest, ADropThatWaitsForAnotherComputersTransactionLeavesTheWindowAnswering)
{
    const QString holderName = QStringLiteral("other-computer");
    QSqlDatabase holder;
    // Qt wants no handle left on a connection when it is removed, so holder is emptied first. The
    // guard is declared after holder and before hold, so it runs once the query is gone and while
    // holder still exists.
    const auto dropHolder = qScopeGuard([&] {
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(holderName);
    });
    if (GetParam() == Engine::SQLite) {
        holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
        holder.setDatabaseName(module->GetConnectionSettings()->DatabaseFile);
        ASSERT_TRUE(holder.open());
    } else {
        holder = scratchConnection(holderName);
    }
    QSqlQuery hold(holder);
    // A plain BEGIN on SQLite takes no lock until a statement needs one; IMMEDIATE takes the write
    // lock at once. On the servers the locks come from the statements that follow.
    const char *begin = GetParam() == Engine::SQLite ? "BEGIN IMMEDIATE" : GetParam() == Engine::PostgreSQL ? "BEGIN" : "START TRANSACTION";
    ASSERT_TRUE(hold.exec(QLatin1String(begin))) << hold.lastError().text().toStdString();
    ASSERT_TRUE(hold.exec(QStringLiteral("INSERT INTO parent (id) VALUES (1)"))) << hold.lastError().text().toStdString();
    // Reading tickets is enough to block the drop on the servers: the transaction keeps a shared
    // lock on the table until it ends, and dropping a trigger needs an exclusive one. Finishing
    // the query below ends the read but not the transaction.
    ASSERT_TRUE(hold.exec(QStringLiteral("SELECT COUNT(*) FROM tickets"))) << hold.lastError().text().toStdString();
    hold.finish(); // read to its end, as a list the other computer shows

    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    QWidget window;
    window.show();
    WindowAnswers::longestStallMs();
    QString shownText;
    // Looks at the screen halfway to the release at 3000 ms. It can run only if the window's
    // events are handled during the drop; otherwise shownText stays empty and the comparison below
    // fails.
    QTimer::singleShot(1500, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(window); progress && progress->isVisible())
                shownText = progress->windowTitle() + ": " + progress->labelText();
    });
    // The other computer lets go three seconds into the drop, told by a precise timer of the
    // window's thread (a coarse one may fire a twentieth early): it fires only while the drop
    // still runs, so a drop that did not wait leaves it unfired.
    bool releasedDuringTheDrop = false;
    // With the window as context, a timer that has not fired is cancelled when the window goes,
    // before the locals it refers to are used too late.
    QTimer::singleShot(3000, Qt::PreciseTimer, &window, [&] {
        QSqlQuery(holder).exec(QStringLiteral("COMMIT"));
        releasedDuringTheDrop = true;
    });
    QElapsedTimer dropping;
    dropping.start();
    module->DropTriggers("tickets");
    const qint64 took = dropping.elapsed();
    const qint64 longestStall = WindowAnswers::longestStallMs();
    // After a drop that did not wait, the transaction is still open and would block the insert at
    // the end.
    if (!releasedDuringTheDrop)
        QSqlQuery(holder).exec(QStringLiteral("COMMIT"));

    EXPECT_TRUE(releasedDuringTheDrop) << "the drop did not wait for the other transaction (it took " << took << " ms)";
    // A thread blocked for the whole wait would show a stall near 3000 ms, well above this limit.
    EXPECT_LT(longestStall, 1000) << "the window's thread waited for the other transaction (the drop took " << took << " ms)";
    EXPECT_EQ(shownText, "Database: Preparing the database for this version of the program...");
    EXPECT_EQ(triggers(), 0);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM parent").toInt(), 1) << "the other computer's row is kept";
    // The session knows the table as it is now.
    c->execSQL("INSERT INTO tickets (id, gross) VALUES (2, 20)");
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaDropTest, testing::Values(Engine::SQLite, Engine::PostgreSQL, Engine::MariaDB), engineName);

} // namespace
