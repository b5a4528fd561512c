/*
 * Runs SQL with escapes, engine blocks, quoted names and named parameters on real engines and
 * compares the values that come back, so that a translation is judged by its result and not by its
 * text. The tests of the suite create their own tables on the connection EngineTest opened for
 * them, and run once for each engine. The last test is for PostgreSQL alone, because of its uuid
 * type, and sets up its own scratch database.
 */
#include <QDate>

#include "EngineFixture.h"
#include "Platform/Data/Sql/Query.h"

namespace {

class EngineSql : public EngineTest {};

// The translations must mean the same on every engine, not just look right.
TEST_P(EngineSql, EscapesGiveTheSameResultsEverywhere)
{
    connection->execSQL(QStringLiteral(
        "CREATE TABLE \"esc\" (\"id\" INTEGER, \"d\" {IF PG}TIMESTAMP{FI}{IF SQLITE}DATETIME{FI}{IF MYSQL}DATETIME{FI}, "
        "\"name\" VARCHAR(20), \"q\" NUMERIC(10,2), \"qp\" NUMERIC(10,2))"));
    // The last column stays NULL so that IFNULL has to give its 7, and the name has mixed case so
    // that LCASE and UCASE both have a letter to change.
    connection->execSQL(QStringLiteral("INSERT INTO \"esc\" VALUES (1, :d, :n, :q, NULL)"),
                        {QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8)), QStringLiteral("Ab"), 2.5});
    Data::Query query;
    query.setConnection(connection.get());
    // The last column nests one escape in another, so the inner one must be translated too and its
    // closing brace must not end the outer one. The space after the opening brace is there in some
    // escapes and missing in others; both spellings have to work.
    query.setSql(QStringLiteral(
        "SELECT { fn IFNULL(qp, 7) } a, { fn CONVERT(d, DATE) } b, {fn YEAR(d) } c, {fn MONTH(d) } m, "
        "{ fn DAYOFMONTH(d) } dm, { fn HOUR(d) } h, {fn MONTHNAME(d) } mn, { fn LCASE(name) } lc, { fn UCASE(name) } uc, "
        "{ fn LENGTH(name) } len, { fn ROUND(q * 1.005, 2) } r, { fn CONCAT(name, 'x') } cc, "
        "{ fn IIF(q > 1, 'big', 'small') } i, { fn CONVERT('42', INTEGER) } ci, { fn CONVERT(0, numeric) } zero, "
        "{ fn CONVERT({ fn CURDATE() }, DATE) } today FROM {id esc} WHERE \"name\" = :n"));
    query.paramByName(QStringLiteral("n")).setAsString(QStringLiteral("Ab"));
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    auto f = [&](const char *name) { return query.fieldByName(QString::fromLatin1(name)); };
    EXPECT_EQ(f("a")->asInteger(), 7);
    EXPECT_EQ(f("b")->asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(f("c")->asInteger(), 2024);
    EXPECT_EQ(f("m")->asInteger(), 3);
    EXPECT_EQ(f("dm")->asInteger(), 5);
    EXPECT_EQ(f("h")->asInteger(), 6);
    EXPECT_EQ(f("mn")->asString(), QStringLiteral("March"));
    EXPECT_EQ(f("lc")->asString(), QStringLiteral("ab"));
    EXPECT_EQ(f("uc")->asString(), QStringLiteral("AB"));
    EXPECT_EQ(f("len")->asInteger(), 2);
    // 2.5 x 1.005 is 2.5125, which is no half, so every rounding rule to the nearest cent gives
    // 2.51. Halves have their own test below.
    EXPECT_DOUBLE_EQ(f("r")->asFloat(), 2.51);
    EXPECT_EQ(f("cc")->asString(), QStringLiteral("Abx"));
    EXPECT_EQ(f("i")->asString(), QStringLiteral("big"));
    EXPECT_EQ(f("ci")->asInteger(), 42);
    EXPECT_EQ(f("zero")->asFloat(), 0.0);
    EXPECT_EQ(f("today")->asDate(), QDate::currentDate());
}

// Money is rounded halves away from zero as a decimal: 12.5 x 10.01 is 125.125, though its
// double is a hair below. A text literal given a width gives a column of that width, which longer
// values appended later fit.
TEST_P(EngineSql, RoundingAndTextWidthsMeanTheSameEverywhere)
{
    // The columns are binary doubles on purpose: in NUMERIC columns the product would be exact,
    // and the rounding would not have to find the half in an inexact value.
    connection->execSQL(QStringLiteral("CREATE TABLE \"dbl\" (\"q\" {IF PG}DOUBLE PRECISION{FI}{IF SQLITE}REAL{FI}{IF MYSQL}DOUBLE{FI}, "
                                       "\"p\" {IF PG}DOUBLE PRECISION{FI}{IF SQLITE}REAL{FI}{IF MYSQL}DOUBLE{FI})"));
    connection->execSQL(QStringLiteral("INSERT INTO \"dbl\" VALUES (:q, :p)"), {12.5, 10.01});
    Data::Query query;
    query.setConnection(connection.get());
    query.setSql(QStringLiteral("SELECT { fn ROUND(\"q\" * \"p\", 2) } r, { fn CONVERT('Material', SQL_VARCHAR(20)) } sm FROM \"dbl\""));
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_DOUBLE_EQ(query.fieldByName(QStringLiteral("r"))->asFloat(), 125.13);
    EXPECT_EQ(query.fieldByName(QStringLiteral("sm"))->asString(), QStringLiteral("Material")) << "not padded";
    // A width of 0 is accepted as none reported. A width of 8, the length of 'Material' itself,
    // fails, since a longer value would not fit.
    const int width = query.fieldByName(QStringLiteral("sm"))->size();
    EXPECT_TRUE(width == 0 || width >= 20) << width;
}

// The drivers look for "?" markers past quotes but know no comments: an apostrophe in a
// comment of a site's script must not hide the parameters after it.
TEST_P(EngineSql, ParametersAfterACommentWithAnApostropheAreBound)
{
    connection->execSQL(QStringLiteral("CREATE TABLE yard (v INTEGER, w VARCHAR(10))"));
    connection->execSQL(QStringLiteral("INSERT INTO yard VALUES (7, 'it''s'), (8, 'x')"));
    Data::Query query;
    query.setConnection(connection.get());
    // Taken for quotes, the apostrophes of the two comments would pair up and hide :a between
    // them. The line break is needed to end the first comment; without it the WHERE would be part
    // of it.
    query.setSql(QStringLiteral("SELECT v FROM yard -- the site's own list\nWHERE v = :a /* the yard's */ AND w = :b"));
    query.paramByName(QStringLiteral("a")).setAsInteger(7);
    // The bound value has an apostrophe of its own, and must match the text stored from the
    // doubled one in the INSERT.
    query.paramByName(QStringLiteral("b")).setAsString(QStringLiteral("it's"));
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldByName(QStringLiteral("v"))->asInteger(), 7);
}

TEST_P(EngineSql, DateParametersCompareWithStoredDates)
{
    connection->execSQL(QStringLiteral("CREATE TABLE t (d {IF PG}TIMESTAMP{FI}{IF SQLITE}DATETIME{FI}{IF MYSQL}DATETIME{FI})"));
    // The hour 5 lies outside both ranges, while 6 and 18 are exactly the bounds, so a count of 2
    // also shows that the bounds are included. SQLite has no date type of its own: there a bound
    // date has to be stored in a form that compares rightly with the literals.
    for (int hour : {5, 6, 18})
        connection->execSQL(QStringLiteral("INSERT INTO t VALUES (:d)"), {QDateTime(QDate(2024, 3, 5), QTime(hour, 0))});
    // Literal bounds as the date filter writes them, and bound date-time values.
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE d BETWEEN '2024-03-05 06:00:00' AND '2024-03-05 18:00:00'"))
                  .toInt(),
              2);
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE d >= :from"),
                                        {QDateTime(QDate(2024, 3, 5), QTime(6, 0))})
                  .toInt(),
              2);
}

TEST_P(EngineSql, DoubleQuotedNamesWork)
{
    // PostgreSQL folds unquoted names to lower case, and MariaDB by default reads double quotes as
    // a string, where selecting "Name" would give the word Name and not the stored x.
    connection->execSQL(QStringLiteral("CREATE TABLE \"Quoted\" (\"Name\" VARCHAR(10))"));
    connection->execSQL(QStringLiteral("INSERT INTO \"Quoted\" (\"Name\") VALUES ('x')"));
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT \"Name\" FROM \"Quoted\"")).toString(), QStringLiteral("x"));
}

// Turns each TEST_P above into three tests; without an instantiation their bodies would not run.
VENDREL_ALL_ENGINES(EngineSql);

TEST(EngineSqlPostgres, UuidConversionFindsTheRow)
{
    const auto server = TestEnvironment::postgres();
    VENDREL_REQUIRE_SERVER(server);
    // Declared before the connection, so it is destroyed after it.
    ScratchDatabase scratch(ScratchDatabase::Engine::PostgreSQL, *server);
    auto connection = OpenScratchConnection(scratch, QStringLiteral("PG"));
    Data::Connection &c = *connection;
    c.execSQL(QStringLiteral("CREATE TABLE t (serial_number SERIAL, ml_uuid uuid)"));
    const QString id = QStringLiteral("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11");
    // PostgreSQL neither stores a text value in a uuid column nor compares the two without a cast,
    // so the conversion is needed here and in the WHERE below.
    c.execSQL(QStringLiteral("INSERT INTO t (ml_uuid) VALUES ({ fn CONVERT(:u, uuid) })"), {id});
    // The first row of a new SERIAL column gets 1; with no row found, toInt would give 0.
    EXPECT_EQ(c.execSQLScalar(QStringLiteral("SELECT serial_number FROM t WHERE ml_uuid = { fn CONVERT(:ml_uuid, uuid) }"), {id}).toInt(), 1);
}

} // namespace
