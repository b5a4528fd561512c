#include <gtest/gtest.h>

#include "Platform/Data/ReadOnly/ReadOnlyStatement.h"

namespace {

using Data::Engine;

constexpr Engine SQLite = Engine::SQLite;
constexpr Engine PG = Engine::PostgreSQL;
constexpr Engine MySQL = Engine::MySQL;

struct Case {
    Engine engine;
    const char *sql;
    const char *reason; // empty: runs
};

template <size_t N>
void ExpectReasons(const Case (&cases)[N])
{
    for (const Case &c : cases)
        EXPECT_EQ(Data::ReadOnlyRefusal(QString::fromLatin1(c.sql), c.engine).toStdString(), c.reason) << c.sql;
}

// How each engine reads the quotes and comments of a text decides whether the ";" in it ends a
// statement; the answer must be the engine's own.
TEST(ReadOnlyStatement, EachEngineSplitsTheTextAsItsServerDoes)
{
    const Case cases[] = {
        {SQLite, "SELECT 1", ""},
        {PG, "  (SELECT 1) UNION (SELECT 2);  -- the end\n", ""},
        {MySQL, "WITH RECURSIVE x(n) AS (SELECT 1) SELECT n FROM x;", ""},
        {SQLite, "SELECT 'a;b', \"c;d\", `e;f`, [g;h] FROM t", ""},
        {PG, "SELECT 'a;b', \"c;d\", $$;$$, $tag$ $$; $tag$ FROM t", ""},
        {SQLite, "SELECT $$;$$", "it holds more than one statement"},
        {PG, "SELECT 'a\\'; DELETE FROM t --'", "it holds more than one statement"},
        {MySQL, "SELECT 'a\\'; DELETE FROM t --'", ""},
        {PG, "SELECT E'a\\'; DELETE FROM t --'", ""},
        {PG, "SELECT 1 /* a /* b */ ; */", ""},
        {SQLite, "SELECT 1 /* a /* b */ ; */", "it holds more than one statement"},
        {MySQL, "SELECT 1 --1\n; DELETE FROM t", "it holds more than one statement"},
        {PG, "SELECT 1 --1\n", ""},
        {MySQL, "SELECT 1 # ; DELETE FROM t\n", ""},
        {MySQL, "SELECT 1 /*!50000 ; DELETE FROM t */", "it holds more than one statement"},
        {MySQL, "SELECT 1 /*M! INTO @x */", "it writes its rows elsewhere with INTO"},
        {MySQL, "SELECT /*+ MAX_EXECUTION_TIME(10) */ 1", ""},
        {PG, "SELECT 'open", "it leaves a string open"},
        {PG, "SELECT 1 /* open", "it leaves a comment open"},
        {PG, "SELECT $x$ open", "it leaves a string open"},
        {SQLite, "SELECT \"open", "it leaves a quoted name open"},
        {SQLite, "  -- nothing\n ; ;", "it holds no statement"},
    };
    ExpectReasons(cases);
}

// Texts found to only read are remembered; what one engine lets run another may refuse, and a
// refused text stays refused when it comes again.
TEST(ReadOnlyStatement, AnAnswerIsTheEnginesOwnEachTime)
{
    const Case cases[] = {
        {MySQL, "SELECT 'a\\'; DELETE FROM t --'", ""},
        {PG, "SELECT 'a\\'; DELETE FROM t --'", "it holds more than one statement"},
        {MySQL, "SELECT 'a\\'; DELETE FROM t --'", ""},
        {PG, "SELECT 'a\\'; DELETE FROM t --'", "it holds more than one statement"},
        {SQLite, "DELETE FROM t", "DELETE is not a query"},
        {SQLite, "DELETE FROM t", "DELETE is not a query"},
    };
    ExpectReasons(cases);
}

TEST(ReadOnlyStatement, OnlyAQueryThatChangesNothingRuns)
{
    const Case cases[] = {
        {PG, "SELECT replace(name, 'a', 'b') AS \"update\", \"delete\" FROM t FOR UPDATE", ""},
        {PG, "SELECT 1 FOR NO KEY UPDATE", ""},
        {PG, "WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d", "it changes data with DELETE"},
        {PG, "WITH d AS (UPDATE t SET a = 1 RETURNING *) SELECT * FROM d", "it changes data with UPDATE"},
        {SQLite, "WITH x AS (SELECT 1) INSERT INTO t SELECT * FROM x", "it changes data with INSERT"},
        {PG, "SELECT * INTO t2 FROM t", "it writes its rows elsewhere with INTO"},
        {PG, "SELECT set_config('search_path', 'x', false)", "it calls set_config, which does more than read"},
        {PG, "SELECT \"set_config\" FROM t", ""},
        {MySQL, "SELECT @a := 1", "it sets a variable"},
        {MySQL, "SELECT @a", ""},
        {PG, "SELECT a::text FROM t", ""},
        {PG, "copy t TO '/tmp/t'", "COPY is not a query"},
        {PG, "EXPLAIN ANALYZE DELETE FROM t", "EXPLAIN is not a query"},
        {SQLite, "VALUES (1)", "VALUES is not a query"},
        {SQLite, "(((ATTACH 'x' AS y)))", "ATTACH is not a query"},
        {PG, "-- a note\n  /* more */ end", "END is not a query"},
        {SQLite, "'SELECT 1'", "it is not a query"},
    };
    ExpectReasons(cases);
}

TEST(ReadOnlyStatement, TheMessageNamesTheFileOrTheQuery)
{
    EXPECT_EQ(Data::ReadOnlyRefusalMessage("report file", "Loads by Material.sql", "ReportQuery", "it holds more than one statement"),
              "The report file Loads by Material.sql may only read data: it holds more than one statement.");
    EXPECT_EQ(Data::ReadOnlyRefusalMessage("report file", "", "ReportQuery", "COPY is not a query"),
              "The report may only read data: COPY is not a query.");
    EXPECT_EQ(Data::ReadOnlyRefusalMessage("", "", "QueryTicket", "COPY is not a query"),
              "The query QueryTicket may only read data: COPY is not a query.");
}

TEST(ReadOnlyStatement, MarkersAreNumberedOutsideQuotesAndComments)
{
    EXPECT_EQ(Data::NumberedMarkers("SELECT ?, '?', \"?\", $$?$$ -- ?\n, ? /* ? */"),
              "SELECT $1, '?', \"?\", $$?$$ -- ?\n, $2 /* ? */");
    // An escape string is E'...' with the E right before the quote: only there does a backslash
    // keep the quote after it inside.
    const struct {
        const char *text;
        const char *numbered;
    } escapes[] = {
        {"SELECT E'\\'?', ?", "SELECT E'\\'?', $1"},
        {"SELECT e'\\'?', ?", "SELECT e'\\'?', $1"},
        {"SELECT E '\\'?'", "SELECT E '\\'$1'"},
        {"SELECT XE'\\'?'", "SELECT XE'\\'$1'"},
        {"SELECT ?E'\\'?'", "SELECT $1E'\\'?'"},
    };
    for (const auto &c : escapes)
        EXPECT_EQ(Data::NumberedMarkers(QString::fromLatin1(c.text)), QString::fromLatin1(c.numbered)) << c.text;
}

} // namespace
