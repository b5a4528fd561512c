/*
 * Checks how one SQL text written with engine blocks, escapes, macros and named parameters becomes
 * the text and marker names that a given engine receives. A table of cases goes through one
 * parameterised test that compares the resulting text, while the plain tests after it look at
 * marker names, macro callbacks, refused input and repeated calls. Macros come from a callback
 * that returns a value or nullopt, and an optional second callback tells which names hold text. A
 * macro that stands plainly in a statement is expanded first, so escapes and parameters inside its
 * value are translated like the statement's own. No database is opened here.
 */
#include <gtest/gtest.h>

#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Sys/Program/VdError.h"

using Data::Engine;
using Data::SqlPreprocessor;

namespace {

// The members point to string literals, which live as long as the program, so the test framework
// may copy and keep the cases freely.
struct Case {
    const char *title;
    const char *sql;
    Engine engine;
    const char *expected;
};

// GoogleTest finds this overload by the argument's namespace and uses it when it prints a
// parameter. Without it a case would be shown as raw bytes, so it has to stay in the namespace of
// Case.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.title;
}

class Translation : public testing::TestWithParam<Case> {};

TEST_P(Translation, GivesTheEnginesOwnSql)
{
    const Case &c = GetParam();
    // Turning the text into a std::string makes the comparison with the char pointer go by content
    // and lets a failure print readably.
    EXPECT_EQ(SqlPreprocessor::process(QString::fromUtf8(c.sql), c.engine).text.toStdString(), c.expected);
}

// Short names for the tables below. ODBC is Engine::Other, for which the expected texts keep the
// {fn ...} form, apart from IIF, which is written as a CASE there too.
constexpr Engine SQLite = Engine::SQLite, PG = Engine::PostgreSQL, MySQL = Engine::MySQL, MSSQL = Engine::MSSQL,
                 ASA = Engine::ASA, ODBC = Engine::Other;

// A block's text stays when a name in its {IF ...} matches the engine; otherwise it goes together
// with its marks. Spaces inside a block belong to it: "a{IF MYSQL} my{FI}{IF SQLITE} lite{FI}"
// gives "a my" on MySQL. {FI} closes the innermost open block: nested on PostgreSQL, the outer
// block keeps a and c while the MSSQL one inside loses b, which leaves "ac".
INSTANTIATE_TEST_SUITE_P(
    Blocks, Translation,
    testing::Values(
        Case{"schema prefix dropped on PostgreSQL", R"(SELECT * FROM {IF MSSQL}"dba".{FI}"t")", PG, R"(SELECT * FROM "t")"},
        Case{"schema prefix kept on SQL Server", R"(SELECT * FROM {IF MSSQL}"dba".{FI}"t")", MSSQL, R"(SELECT * FROM "dba"."t")"},
        Case{"both prefixes, SQL Anywhere", R"({IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}t)", ASA, R"("dba".t)"},
        Case{"short and lower-case forms", "a{if PG} pg{fi}{if SQLITE} lite{fi}", PG, "a pg"},
        Case{"long PostgreSQL form", "a{IF POSTGRESQL} pg{FI}", PG, "a pg"},
        Case{"MySQL block", "a{IF MYSQL} my{FI}{IF SQLITE} lite{FI}", MySQL, "a my"},
        Case{"SQLite block", "a{IF MYSQL} my{FI}{IF SQLITE} lite{FI}", SQLite, "a lite"},
        Case{"nested blocks", "{IF PG}a{IF MSSQL}b{FI}c{FI}", PG, "ac"},
        Case{"list of engines, one of them", "a{IF SQLITE, MYSQL} plain{FI}{IF PG} call{FI}", MySQL, "a plain"},
        Case{"list of engines, none of them", "a{IF SQLITE, MYSQL} plain{FI}{IF PG} call{FI}", PG, "a call"},
        Case{"ODBC keeps no engine block", "x{IF ASA}a{FI}{IF MSSQL}b{FI}", ODBC, "x"},
        Case{"braces in literals are text", "SELECT '{IF ASA}' {IF ASA}x{FI}", PG, "SELECT '{IF ASA}' "}));

// The result depends on the function, the engine and, for CONVERT, the target type: uuid becomes
// UNIQUEIDENTIFIER on SQL Server, while SQLite drops the conversion and keeps the bare marker. In
// the nested case the commas inside the inner IFNULL and ROUND must not count for the outer IIF,
// which still has three arguments: the comparison, 0 and the rounded quotient. The inner escapes
// come out translated within them. A name without a translation loses the braces and keeps its
// call, as FOO(a) shows.
INSTANTIATE_TEST_SUITE_P(
    Escapes, Translation,
    testing::Values(
        Case{"IFNULL SQLite", "{ fn IFNULL(a, 0) }", SQLite, "IFNULL(a, 0)"},
        Case{"IFNULL PostgreSQL", "{ fn IFNULL(a, 0) }", PG, "COALESCE(a, 0)"},
        Case{"IFNULL MySQL", "{ fn IFNULL(a, 0) }", MySQL, "IFNULL(a, 0)"},
        Case{"IFNULL SQL Server", "{ fn IFNULL(a, 0) }", MSSQL, "ISNULL(a, 0)"},
        Case{"IFNULL SQL Anywhere", "{ fn IFNULL(a, 0) }", ASA, "COALESCE(a, 0)"},
        Case{"IFNULL ODBC", "{ fn IFNULL(a, 0) }", ODBC, "{fn IFNULL(a, 0)}"},
        Case{"date SQLite", "{ fn CONVERT(t1.tare_date, DATE) }", SQLite, "DATE(t1.tare_date)"},
        Case{"date PostgreSQL", "{ fn CONVERT(t1.tare_date, DATE) }", PG, "CAST(t1.tare_date AS DATE)"},
        Case{"date MySQL", "{ fn CONVERT(t1.tare_date, DATE) }", MySQL, "CAST(t1.tare_date AS DATE)"},
        Case{"date SQL Server", "{ fn CONVERT(t1.tare_date, DATE) }", MSSQL, "CONVERT(DATE, t1.tare_date)"},
        Case{"date ODBC", "{ fn CONVERT(t1.tare_date, DATE) }", ODBC, "{fn CONVERT(t1.tare_date, SQL_DATE)}"},
        Case{"uuid PostgreSQL", "ml_uuid = { fn CONVERT(:ml_uuid, uuid) }", PG, "ml_uuid = CAST(? AS uuid)"},
        Case{"uuid SQLite", "ml_uuid = { fn CONVERT(:ml_uuid, uuid) }", SQLite, "ml_uuid = ?"},
        Case{"uuid SQL Server", "{ fn CONVERT(:u, uuid) }", MSSQL, "CAST(? AS UNIQUEIDENTIFIER)"},
        Case{"numeric MySQL", "{ fn CONVERT(0, numeric) }", MySQL, "CAST(0 AS DECIMAL(38,10))"},
        Case{"integer MySQL", "{ fn CONVERT(x, INTEGER) }", MySQL, "CAST(x AS SIGNED)"},
        Case{"LCASE", "{ fn LCASE(t1.customer_id) }", PG, "LOWER(t1.customer_id)"},
        Case{"UCASE", "{ fn UCASE(a) }", MSSQL, "UPPER(a)"},
        Case{"LENGTH SQL Server", "{ fn LENGTH(machine_id) } = 0", MSSQL, "LEN(machine_id) = 0"},
        Case{"ROUND casts on PostgreSQL", "{ fn ROUND(t1.net * f, 2) }", PG, "ROUND(CAST(t1.net * f AS NUMERIC), 2)"},
        Case{"ROUND elsewhere", "{ fn ROUND(t1.net * f, 2) }", SQLite, "ROUND(t1.net * f, 2)"},
        Case{"ROUND as a decimal on MySQL", "{ fn ROUND(q * p, 2) }", MySQL, "CAST(ROUND(CAST(q * p AS DECIMAL(38,10)), 2) AS DOUBLE)"},
        Case{"text of a width MySQL", "{ fn CONVERT('Material', SQL_VARCHAR(20)) }", MySQL, "CAST('Material' AS CHAR(20))"},
        Case{"text of a width PostgreSQL", "{ fn CONVERT('Material', SQL_VARCHAR(20)) }", PG, "CAST('Material' AS VARCHAR(20))"},
        Case{"YEAR SQLite", "{fn YEAR(ticket_date) }", SQLite, "CAST(STRFTIME('%Y', ticket_date) AS INTEGER)"},
        Case{"YEAR PostgreSQL", "{fn YEAR(ticket_date) }", PG, "CAST(EXTRACT(YEAR FROM ticket_date) AS INTEGER)"},
        Case{"YEAR MySQL", "{fn YEAR(ticket_date) }", MySQL, "YEAR(ticket_date)"},
        Case{"MONTH SQL Server", "{fn MONTH(d) }", MSSQL, "DATEPART(MONTH, d)"},
        Case{"DAYOFMONTH SQL Anywhere", "{fn DAYOFMONTH(d) }", ASA, "DAY(d)"},
        Case{"MONTHNAME PostgreSQL", "{fn MONTHNAME(d) }", PG, "TRIM(TO_CHAR(d, 'Month'))"},
        Case{"MONTHNAME SQL Server", "{fn MONTHNAME(d) }", MSSQL, "DATENAME(MONTH, d)"},
        Case{"HOUR SQLite", "{ fn HOUR(t1.ticket_date) }", SQLite, "CAST(STRFTIME('%H', t1.ticket_date) AS INTEGER)"},
        Case{"HOUR SQL Server", "{ fn HOUR(d) }", MSSQL, "DATEPART(HOUR, d)"},
        Case{"CONCAT SQLite", "{ fn CONCAT(a, b) }", SQLite, "(a || b)"},
        Case{"CONCAT PostgreSQL", "{ fn CONCAT(a, b) }", PG, "CONCAT(a, b)"},
        Case{"IIF", "{ fn IIF(agw < rgw, agw, rgw) }", MySQL, "(CASE WHEN agw < rgw THEN agw ELSE rgw END)"},
        Case{"IIF on ODBC too", "{ fn IIF(a < b, a, b) }", ODBC, "(CASE WHEN a < b THEN a ELSE b END)"},
        Case{"CURDATE SQLite", "{ fn CURDATE() }", SQLite, "DATE('now', 'localtime')"},
        Case{"CURDATE PostgreSQL", "{ fn CURDATE() }", PG, "CURRENT_DATE"},
        Case{"nested escapes",
             "{ fn IIF({ fn IFNULL(quantity_plan, 0) } = 0, 0, { fn ROUND((a + { fn IFNULL(b, 0) }) / quantity_plan * 100.0, 2) }) }",
             PG,
             "(CASE WHEN COALESCE(quantity_plan, 0) = 0 THEN 0 ELSE ROUND(CAST((a + COALESCE(b, 0)) / quantity_plan * 100.0 AS NUMERIC), 2) END)"},
        Case{"unknown function keeps its call", "{ fn FOO(a) }", PG, "FOO(a)"},
        Case{"identifier escape SQLite", "SELECT name FROM {id general}", SQLite, R"(SELECT name FROM "general")"},
        Case{"identifier escape MySQL", "SELECT name FROM {id general}", MySQL, "SELECT name FROM `general`"},
        Case{"identifier escape SQL Server", "SELECT name FROM {id general}", MSSQL, "SELECT name FROM [general]"}));

INSTANTIATE_TEST_SUITE_P(
    Parameters, Translation,
    testing::Values(
        Case{"markers", "a = :a AND b = :b OR c = :a", PG, "a = ? AND b = ? OR c = ?"},
        Case{"PostgreSQL cast is no parameter", "SELECT x::int, :p", PG, "SELECT x::int, ?"},
        Case{"literal and comment are no parameters, and the comments are left out", "SELECT ':x' -- :y\n, /* :z */ :w", SQLite,
             "SELECT ':x' \n,   ?"},
        Case{"a MySQL hint stays", "SELECT /*+ MAX_EXECUTION_TIME(5) */ a /*!50000 b */", MySQL,
             "SELECT /*+ MAX_EXECUTION_TIME(5) */ a /*!50000 b */"},
        Case{"quoted name is no parameter", R"(SELECT "a:b", [c:d] FROM t)", SQLite, R"(SELECT "a:b", [c:d] FROM t)"},
        Case{"assignment is no parameter", "SET @x := 1", MySQL, "SET @x := 1"}));

TEST(SqlPreprocessor, ParameterMarkersFollowTheFinalText)
{
    // On SQLite the IIF becomes CASE WHEN ? THEN ? ELSE ? END, so the final text has five marks:
    // one before it, three inside it and one in the WHERE.
    const Data::PreparedSql sql =
        SqlPreprocessor::process(QStringLiteral("SELECT :a, { fn IIF(:c, :a, :b) } WHERE x = :b"), Engine::SQLite);
    // One name for each mark, in the order of the text, since a value is bound by the position of
    // its mark. Leaving out the repeats here would shift the values after them.
    EXPECT_EQ(sql.markerNames, (QStringList{"a", "c", "a", "b", "b"}));
    // Here the repeats are dropped and the order of first use is kept.
    EXPECT_EQ(sql.paramNames(), (QStringList{"a", "c", "b"}));
}

// A driver reads the statement again for its own markers and quotes: a comment may hold neither.
TEST(SqlPreprocessor, CommentsReachNoDriver)
{
    // The comments stand before, inside and after the query and hold parameters, a question mark,
    // lone apostrophes and a quoted word.
    const Data::PreparedSql sql = SqlPreprocessor::process(
        QStringLiteral("-- the table's lines of :first to :last?\nSELECT a /* it's :b */ FROM t WHERE n BETWEEN :first AND :last -- 'x'"),
        Engine::PostgreSQL);
    EXPECT_EQ(sql.markerNames, (QStringList{"first", "last"}));
    // Two marks for the two names. The question mark after :last in the first comment would make a
    // third one that has no value.
    EXPECT_EQ(sql.text.count('?'), 2) << sql.text.toStdString();
    EXPECT_EQ(sql.text.count('\''), 0) << sql.text.toStdString();
}

TEST(SqlPreprocessor, MacrosExpandBeforeParametersAreRead)
{
    const auto macros = [](const QString &name) -> std::optional<QString> {
        // This value brings an escape and two parameters of its own, which come out translated and
        // counted as if they had been written in the statement.
        if (name == "where_clause")
            return QStringLiteral("WHERE t1.serial_number = :serial_number AND { fn CONVERT(t1.d, DATE) } = :day");
        if (name == "table_name")
            return QStringLiteral("ticket");
        // nullopt means that the name is not known. The preprocessor then leaves &unknown in the
        // text and raises no error.
        return std::nullopt;
    };
    // Three things meet here: the MSSQL block falls away on PostgreSQL, one macro is replaced
    // inside double quotes, and another brings a whole clause.
    const Data::PreparedSql sql = SqlPreprocessor::process(
        QStringLiteral(R"(SELECT * FROM {IF MSSQL}"dba".{FI}"&table_name" t1 &where_clause &unknown)"), Engine::PostgreSQL, macros);
    EXPECT_EQ(sql.text, QStringLiteral(R"(SELECT * FROM "ticket" t1 WHERE t1.serial_number = ? AND CAST(t1.d AS DATE) = ? &unknown)"));
    EXPECT_EQ(sql.markerNames, (QStringList{"serial_number", "day"}));
}

TEST(SqlPreprocessor, MacroValuesNamingMacrosExpandThemBoundedly)
{
    // where_clause names two further macros, one of them in double quotes behind an engine block,
    // so one pass over the statement would not be enough.
    const auto macros = [](const QString &name) -> std::optional<QString> {
        if (name == "where_clause")
            return QStringLiteral(R"(WHERE serial_number IN (&serial_number_list) OR serial_number = (SELECT MAX(serial_number) FROM {IF ASA}"dba".{FI}"&table_name"))");
        if (name == "serial_number_list")
            return QStringLiteral("7, 9");
        if (name == "table_name")
            return QStringLiteral("ticket");
        // Every round turns &loop into "x &loop", so the five x in the expected text stand for
        // five rounds, after which the name is left as it is.
        if (name == "loop")
            return QStringLiteral("x &loop");
        return std::nullopt;
    };
    EXPECT_EQ(SqlPreprocessor::process(QStringLiteral("SELECT * FROM t &where_clause"), Engine::SQLite, macros).text,
              QStringLiteral(R"(SELECT * FROM t WHERE serial_number IN (7, 9) OR serial_number = (SELECT MAX(serial_number) FROM "ticket"))"));
    // A value that names itself stops after a few rounds.
    EXPECT_EQ(SqlPreprocessor::process(QStringLiteral("&loop"), Engine::SQLite, macros).text, QStringLiteral("x x x x x &loop"));
}

TEST(SqlPreprocessor, MacroNamesInOrderOfFirstUse)
{
    // The dot ends the name in &t1.a, and the second &t1 adds nothing. A name inside double quotes
    // counts, while those in a single-quoted literal or a comment do not.
    EXPECT_EQ(SqlPreprocessor::macroNames(QStringLiteral(
                  R"(SELECT &t1.a, '&no' FROM "&table_name" &t1 -- &comment
                     &where_clause)")),
              (QStringList{"t1", "table_name", "where_clause"}));
}

TEST(SqlPreprocessor, MacroInAQuotedNameMustBeAnIdentifier)
{
    // The callback answers every name with the same value. Its double quote would end the quoted
    // name, so process throws here, whereas the {id ...} escape accepts such a value and quotes
    // it.
    const auto bad = [](const QString &) -> std::optional<QString> { return QStringLiteral("t\" ; DROP TABLE x; --"); };
    EXPECT_THROW(SqlPreprocessor::process(QStringLiteral(R"(SELECT * FROM "&table_name")"), Engine::SQLite, bad), VdError);
}

TEST(SqlPreprocessor, IdentifierEscapeQuotesTheMacroValue)
{
    // The value holds a double quote, a space and a closing brace. PostgreSQL doubles the double
    // quote because it delimits names there; MySQL delimits with backticks and leaves it alone.
    // The brace does not end the escape.
    const auto name = [](const QString &) -> std::optional<QString> { return QStringLiteral("o\"brien }x"); };
    EXPECT_EQ(SqlPreprocessor::process(QStringLiteral("CREATE ROLE {id &new_user_name};"), Engine::PostgreSQL, name).text,
              QStringLiteral(R"(CREATE ROLE "o""brien }x";)"));
    EXPECT_EQ(SqlPreprocessor::process(QStringLiteral("CREATE ROLE {id &new_user_name};"), Engine::MySQL, name).text,
              QStringLiteral("CREATE ROLE `o\"brien }x`;"));
}

TEST(SqlPreprocessor, LiteralEscapeWritesTheMacroValueAsAString)
{
    // The apostrophe has to come out doubled, and the colon must not be taken for a parameter once
    // the value stands in a literal.
    const auto name = [](const QString &) -> std::optional<QString> { return QStringLiteral("o'brien :x"); };
    const Data::PreparedSql sql = SqlPreprocessor::process(QStringLiteral("SELECT 1 WHERE t = {lit &table_name}"), Engine::SQLite, name);
    EXPECT_EQ(sql.text, QStringLiteral("SELECT 1 WHERE t = 'o''brien :x'"));
    EXPECT_TRUE(sql.markerNames.isEmpty()) << "a colon inside the literal is no parameter";
}

TEST(SqlPreprocessor, LiteralEscapeKeepsABackslashFromEndingTheStringOnMySQL)
{
    // The value begins with a backslash and an apostrophe. MySQL by default reads a backslash in a
    // string as an escape sign, so with the apostrophe alone doubled, \' would be a character and
    // the next apostrophe would end the string. Both are therefore doubled for MySQL, while for
    // PostgreSQL the backslash stays single.
    const auto code = [](const QString &) -> std::optional<QString> { return QStringLiteral("\\' OR 1=1 -- "); };
    EXPECT_EQ(SqlPreprocessor::process(QStringLiteral("WHERE c = {lit &tax_id}"), Engine::MySQL, code).text,
              QStringLiteral("WHERE c = '\\\\'' OR 1=1 -- '"));
    EXPECT_EQ(SqlPreprocessor::process(QStringLiteral("WHERE c = {lit &tax_id}"), Engine::PostgreSQL, code).text,
              QStringLiteral("WHERE c = '\\'' OR 1=1 -- '"));
}

// Text someone typed stands only as a literal; every other place of its macro is refused.
TEST(SqlPreprocessor, ATextMacroStandsOnlyInsideTheLiteralEscape)
{
    const auto code = [](const QString &name) -> std::optional<QString> {
        if (name == "tax_id")
            return QStringLiteral("x'); DROP TABLE t; --");
        return QStringLiteral("shipment_ticket");
    };
    // Marks tax_id alone as text; table_name remains an ordinary macro and may stand bare in the
    // same statement.
    const auto text = [](const QString &name) { return name == "tax_id"; };
    EXPECT_EQ(SqlPreprocessor::process(QStringLiteral("SELECT {lit &tax_id} FROM &table_name"), Engine::SQLite, code, text).text,
              QStringLiteral("SELECT 'x''); DROP TABLE t; --' FROM shipment_ticket"));
    // The four refused places: bare, in double quotes, in the identifier escape, and bare behind a
    // macro that is itself accepted.
    for (const char *sql : {"SELECT &tax_id", "SELECT \"&tax_id\"", "SELECT {id &tax_id}", "SELECT &table_name WHERE a = &tax_id"}) {
        try {
            SqlPreprocessor::process(QString::fromUtf8(sql), Engine::SQLite, code, text);
            // ADD_FAILURE does not leave the function, so the remaining statements are still
            // tried. The try block is there because the message is compared as well as the type.
            ADD_FAILURE() << sql << " was expanded";
        } catch (const VdError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The macro tax_id holds text; use {lit &tax_id}.")) << sql;
        }
    }
}

// A statement the program runs again is remembered with what its macros held; it is written
// afresh whenever a macro holds another value or has turned into text someone typed.
TEST(SqlPreprocessor, AStatementRunAgainFollowsItsMacrosAsTheyAreNow)
{
    // Both callbacks read these locals by reference, so a change made between two runs reaches the
    // next call although the SQL text is the same.
    QString table = QStringLiteral("ticket");
    bool typed = false;
    const auto macros = [&](const QString &name) -> std::optional<QString> {
        if (name == "table_name")
            return table;
        return std::nullopt;
    };
    const auto text = [&](const QString &name) { return typed && name == "table_name"; };
    const QString sql = QStringLiteral("SELECT * FROM &table_name WHERE n = :n &unknown");
    const auto run = [&] { return SqlPreprocessor::process(sql, Engine::SQLite, macros, text).text; };
    EXPECT_EQ(run(), QStringLiteral("SELECT * FROM ticket WHERE n = ? &unknown"));
    table = QStringLiteral("agri_ticket");
    EXPECT_EQ(run(), QStringLiteral("SELECT * FROM agri_ticket WHERE n = ? &unknown"));
    // Back to the first value: the result must fit the value held now, whichever of the two was
    // used last.
    table = QStringLiteral("ticket");
    EXPECT_EQ(run(), QStringLiteral("SELECT * FROM ticket WHERE n = ? &unknown"));
    // The value is still "ticket", as in the run before, and just its kind has changed, so
    // comparing values alone would hand back the earlier text. The second throw shows that a
    // refused run leaves nothing behind that lets the next one through.
    typed = true;
    EXPECT_THROW(run(), VdError);
    EXPECT_THROW(run(), VdError);
    typed = false;
    EXPECT_EQ(run(), QStringLiteral("SELECT * FROM ticket WHERE n = ? &unknown"));
    // Neither another engine nor a call without callbacks may receive the text remembered for
    // SQLite with macros. Without callbacks &table_name simply stays.
    EXPECT_EQ(SqlPreprocessor::process(sql, Engine::PostgreSQL, macros, text).text, QStringLiteral("SELECT * FROM ticket WHERE n = ? &unknown"));
    EXPECT_EQ(SqlPreprocessor::process(sql, Engine::SQLite).text, QStringLiteral("SELECT * FROM &table_name WHERE n = ? &unknown"));
}

TEST(SqlPreprocessor, UnbalancedBlocksAreErrors)
{
    // ASA is the engine named in the block, so the error comes even though the block's text would
    // be kept. The other two inputs are a {FI} with nothing open and an escape that lacks its
    // closing brace.
    EXPECT_THROW(SqlPreprocessor::process(QStringLiteral("a {IF ASA} b"), Engine::ASA), VdError);
    EXPECT_THROW(SqlPreprocessor::process(QStringLiteral("a {FI} b"), Engine::ASA), VdError);
    EXPECT_THROW(SqlPreprocessor::process(QStringLiteral("{ fn IFNULL(a, b "), Engine::ASA), VdError);
}

TEST(SqlPreprocessor, IdentifierRule)
{
    // Letters, digits and underscores pass as long as a digit does not come first. A dot fails, so
    // a qualified name such as a.b is not one identifier, and neither is an empty string.
    EXPECT_TRUE(SqlPreprocessor::isIdentifier(QStringLiteral("vndrel30_ticket")));
    EXPECT_TRUE(SqlPreprocessor::isIdentifier(QStringLiteral("_x1")));
    EXPECT_FALSE(SqlPreprocessor::isIdentifier(QStringLiteral("1ticket")));
    EXPECT_FALSE(SqlPreprocessor::isIdentifier(QStringLiteral("ticket; DROP")));
    EXPECT_FALSE(SqlPreprocessor::isIdentifier(QStringLiteral("a.b")));
    EXPECT_FALSE(SqlPreprocessor::isIdentifier(QString()));
}

} // namespace
