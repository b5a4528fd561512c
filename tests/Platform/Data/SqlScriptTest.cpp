/*
 * Checks how a SQL script is split into statements and run, first by comparing lists of texts,
 * then on a SQLite file and on PostgreSQL and MariaDB servers. The tests that run scripts judge
 * the splitting by its effect: a trigger or function body cut at an inner semicolon would not
 * leave the expected number in the table. A failing statement ends the run with an exception that
 * carries its number, its text and the engine's message, while the work done before it stays.
 */
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/Data/Sql/SqlScript.h"
#include "support/Data/ScratchDatabase.h"

namespace {

struct SplitCase {
    const char *title;
    QString script;
    QStringList statements;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.title;
}

class SplitSqlScript : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitSqlScript, KeepsEachStatementWhole)
{
    // The Data:: qualifier picks the function; without it the name means the fixture class above.
    EXPECT_EQ(Data::SplitSqlScript(GetParam().script), GetParam().statements) << GetParam().title;
}

// A semicolon ends a statement when it stands outside quotes, comments, dollar quotes and routine
// bodies. In the SQLite trigger the first END belongs to the CASE and the second closes the body;
// in the MySQL one END IF must not be taken for the body's end. BEGIN followed directly by a
// semicolon is a statement of its own. Comments in front of a statement stay with it, but a part
// made of comments alone gives nothing, so "-- tail;" and the bare semicolons add no entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitSqlScript,
    testing::Values(
        SplitCase{"one statement without ;", "SELECT 1", {"SELECT 1"}},
        SplitCase{"two statements", "CREATE TABLE t (a INT);\nINSERT INTO t VALUES (1);\n", {"CREATE TABLE t (a INT)", "INSERT INTO t VALUES (1)"}},
        SplitCase{"; in quotes", "INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`, [g;h]); SELECT 'it''s;'",
            {"INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`, [g;h])", "SELECT 'it''s;'"}},
        SplitCase{"; in comments, comment-only parts dropped", "-- head; comment\nSELECT 1 /* a; b */;\n-- tail;\n;;",
            {"-- head; comment\nSELECT 1 /* a; b */"}},
        SplitCase{"SQLite trigger body",
            "CREATE TRIGGER tr AFTER INSERT ON t BEGIN INSERT INTO log VALUES (1); UPDATE n SET c = CASE WHEN c > 9 THEN 0 ELSE c + 1 END; END;\nSELECT 2",
            {"CREATE TRIGGER tr AFTER INSERT ON t BEGIN INSERT INTO log VALUES (1); UPDATE n SET c = CASE WHEN c > 9 THEN 0 ELSE c + 1 END; END",
                "SELECT 2"}},
        SplitCase{"MySQL trigger with IF",
            "CREATE DEFINER=`root`@`%` TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN IF NEW.a < 0 THEN SET NEW.a = 0; END IF; END; SELECT 3",
            {"CREATE DEFINER=`root`@`%` TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN IF NEW.a < 0 THEN SET NEW.a = 0; END IF; END", "SELECT 3"}},
        SplitCase{"dollar-quoted body", "CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql; SELECT $$a;b$$",
            {"CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql", "SELECT $$a;b$$"}},
        SplitCase{"BEGIN of a transaction is no body", "BEGIN; INSERT INTO t VALUES (1); COMMIT;", {"BEGIN", "INSERT INTO t VALUES (1)", "COMMIT"}},
        SplitCase{"table named like a routine", "CREATE TABLE event (a INT); SELECT 1", {"CREATE TABLE event (a INT)", "SELECT 1"}},
        SplitCase{"parameters are no dollar quotes", "SELECT $1, a$b FROM t; SELECT 2", {"SELECT $1, a$b FROM t", "SELECT 2"}}));

class SqliteScript : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("script"));
        db.setDatabaseName(folder.filePath(QStringLiteral("x.sqlite")));
        ASSERT_TRUE(db.open());
    }
    void TearDown() override
    {
        db.close();
        // Qt wants no QSqlDatabase object to refer to a connection when it is removed, so the
        // member is replaced by an empty one first. The name is then free for the next test's
        // SetUp.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("script"));
    }
    int scalar(const QString &sql)
    {
        QSqlQuery q(db);
        // A new result stands before its first row, hence the next(). A failed query or an empty
        // result gives -1, which no count can equal.
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    QTemporaryDir folder;
    QSqlDatabase db;
};

TEST_F(SqliteScript, RunsEveryStatementIncludingATrigger)
{
    Data::RunSqlScript(db, QStringLiteral(
        "CREATE TABLE t (a INTEGER);\n"
        "CREATE TABLE counter (n INTEGER);\n"
        "INSERT INTO counter VALUES (0);\n"
        "CREATE TRIGGER t_count AFTER INSERT ON t BEGIN\n"
        "  UPDATE counter SET n = n + 1;\n"
        "  UPDATE counter SET n = n + 10;\n"
        "END;\n"
        "INSERT INTO t VALUES (1);\n"));
    // The one insert fires the trigger once, and both updates of its body run: 0 + 1 + 10 = 11.
    // With the first update alone it would be 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT n FROM counter")), 11);
}

TEST_F(SqliteScript, StopsAtTheFirstFailureWithTheEnginesMessage)
{
    try {
        Data::RunSqlScript(db, QStringLiteral("CREATE TABLE t (a INTEGER); INSERT INTO nowhere VALUES (1); CREATE TABLE u (b INTEGER);"));
        FAIL() << "the script should have failed";
    } catch (const Data::SqlScriptError &error) {
        // Statements are counted from 1, so the insert behind CREATE TABLE t is number 2. Its text
        // comes without the semicolon.
        EXPECT_EQ(error.statementNumber(), 2);
        EXPECT_EQ(error.statement(), QStringLiteral("INSERT INTO nowhere VALUES (1)"));
        EXPECT_EQ(error.message(), QStringLiteral("no such table: nowhere"));
    }
    // sqlite_master lists the tables of the file: t is still there, so the failure undid nothing,
    // and u was not reached.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 't'")), 1) << "done before the failure";
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'u'")), 0) << "not run after it";
}

// Runs the script on a scratch database of the server and returns the first column of the query.
int runOnServer(ScratchDatabase::Engine engine, const TestEnvironment::ServerAddress &server, const QString &script, const QString &query)
{
    ScratchDatabase scratch(engine, server);
    // Stays -1 when the query fails or gives no row, which the callers' expected 0 tells apart.
    // The block below ends the lives of db and q before removeDatabase, which must not find them
    // in use; scratch is declared outside it and so outlives the connection.
    int result = -1;
    {
        QSqlDatabase db = scratch.open(QStringLiteral("server"));
        Data::RunSqlScript(db, script);
        QSqlQuery q(db);
        if (q.exec(query) && q.next())
            result = q.value(0).toInt();
        // Lets go of the result before the connection under it is closed.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("server"));
    return result;
}

TEST(ServerScript, PostgreSQLFunctionBodyRunsWhole)
{
    const auto pg = TestEnvironment::postgres();
    // The address is dereferenced below, so this check has to come first.
    VENDREL_REQUIRE_SERVER(pg);
    // The value -5 goes in and 0 comes out, so the trigger function was created with its whole
    // body. Its semicolons are shielded by the $$ quotes.
    EXPECT_EQ(runOnServer(ScratchDatabase::Engine::PostgreSQL, *pg,
                  QStringLiteral("CREATE TABLE t (a integer);\n"
                                 "CREATE FUNCTION clamp() RETURNS trigger AS $$\nBEGIN\n  IF NEW.a < 0 THEN NEW.a := 0; END IF;\n  RETURN NEW;\nEND;\n$$ LANGUAGE plpgsql;\n"
                                 "CREATE TRIGGER t_clamp BEFORE INSERT ON t FOR EACH ROW EXECUTE FUNCTION clamp();\n"
                                 "INSERT INTO t VALUES (-5);\n"),
                  QStringLiteral("SELECT a FROM t")),
        0);
}

TEST(ServerScript, MariaDBTriggerBodyRunsWhole)
{
    const auto maria = TestEnvironment::mariadb();
    VENDREL_REQUIRE_SERVER(maria);
    // There are no dollar quotes here, so the splitter has to follow BEGIN, IF, END IF and END to
    // find where the trigger stops. The stored 0 shows that it did.
    EXPECT_EQ(runOnServer(ScratchDatabase::Engine::MariaDB, *maria,
                  QStringLiteral("CREATE TABLE t (a integer);\n"
                                 "CREATE TRIGGER t_clamp BEFORE INSERT ON t FOR EACH ROW\nBEGIN\n  IF NEW.a < 0 THEN\n    SET NEW.a = 0;\n  END IF;\nEND;\n"
                                 "INSERT INTO t VALUES (-5);\n"),
                  QStringLiteral("SELECT a FROM t")),
        0);
}

} // namespace
