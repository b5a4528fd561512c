/*
 * Runs SQL queries against real database engines, once per engine through the test parameter, and
 * checks what comes back and what is left in the table. The fixture creates a ticket table with
 * three known rows and a query on the same connection. A test sets the text, then its macros and
 * parameters, then opens or executes, and often reads the table directly through the connection to
 * see what was really written. Other tests cover refused writes, time limits, refreshes and
 * prepared statements that outlive their query. Expectations differ by engine where the engines
 * do.
 */
#include <cmath>
#include <functional>

#include <QElapsedTimer>

#include "EngineFixture.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"

using namespace Data;

namespace {

// The shared starting point. Rows 1 to 3 have gross 1000, 2000 and 3000, so the sum is 6000;
// customers are C1 to C3, and net is 10.25, 20.50 and 30.75. Many expected counts and sums below
// follow from these numbers, so a change here reaches most of the tests.
class Queries : public EngineTest {
protected:
    void SetUp() override
    {
        // A fatal failure or a skip in the base set-up leaves only that function, so it has to be
        // asked about before the connection is used.
        EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The {IF ...}{FI} sections keep the column type meant for the engine in use. The key
        // column numbers the rows itself, as the inserts below leave it out, and the tests count
        // on 1, 2 and 3.
        connection->execSQL(QStringLiteral("CREATE TABLE vndrel30_ticket (serial_number ") + serialKey() +
                            QStringLiteral(", ticket_date {IF PG}TIMESTAMP{FI}{IF SQLITE}DATETIME{FI}{IF MYSQL}DATETIME{FI}, "
                                           "ticket_date_date DATE, customer_id VARCHAR(30), net NUMERIC(10,2), "
                                           "driver_on_scale {IF PG}BOOLEAN{FI}{IF SQLITE}BOOLEAN{FI}{IF MYSQL}BOOLEAN{FI}, gross INTEGER)"));
        for (int i = 1; i <= 3; ++i)
            connection->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket (ticket_date, ticket_date_date, customer_id, net, "
                                               "driver_on_scale, gross) VALUES (:d, :dd, :c, :n, :b, :g)"),
                                {QDateTime(QDate(2024, 3, i), QTime(6, 30)), QDate(2024, 3, i), QStringLiteral("C%1").arg(i), 10.25 * i,
                                 i % 2 == 1, 1000 * i});
        query.setObjectName(QStringLiteral("QueryTicket"));
        query.setConnection(connection.get());
    }

    Query query;
};

TEST_P(Queries, OpenGivesTypedFieldsAndValues)
{
    query.setSql(QStringLiteral("SELECT * FROM vndrel30_ticket ORDER BY serial_number"));
    query.open();
    ASSERT_EQ(query.recordCount(), 3);
    EXPECT_EQ(query.fieldByName(QStringLiteral("ticket_date"))->dataType(), FieldType::DateTime);
    EXPECT_EQ(query.fieldByName(QStringLiteral("ticket_date_date"))->dataType(), FieldType::Date);
    EXPECT_EQ(query.fieldByName(QStringLiteral("customer_id"))->dataType(), FieldType::String);
    EXPECT_EQ(query.fieldByName(QStringLiteral("customer_id"))->size(), 30);
    // The test asks for the family of types instead of one exact type, so engines may differ in
    // which member they report; precision and scale must still be the declared 10 and 2.
    EXPECT_TRUE(IsBcdType(query.fieldByName(QStringLiteral("net"))->dataType()));
    EXPECT_EQ(query.fieldByName(QStringLiteral("net"))->precision(), 10);
    EXPECT_EQ(query.fieldByName(QStringLiteral("net"))->scale(), 2);
    EXPECT_TRUE(IsIntegerType(query.fieldByName(QStringLiteral("gross"))->dataType()));
    // Record numbers count from 1. Record 2 has net 10.25 * 2 = 20.5, and driver_on_scale is false
    // because 2 is even.
    query.setRecNo(2);
    EXPECT_EQ(query.fieldByName(QStringLiteral("ticket_date"))->asDateTime(), QDateTime(QDate(2024, 3, 2), QTime(6, 30)));
    EXPECT_EQ(query.fieldByName(QStringLiteral("ticket_date_date"))->value(), QVariant(QDate(2024, 3, 2)));
    EXPECT_DOUBLE_EQ(query.fieldByName(QStringLiteral("net"))->asFloat(), 20.5);
    EXPECT_FALSE(query.fieldByName(QStringLiteral("driver_on_scale"))->asBoolean());
    EXPECT_EQ(query.fieldByName(QStringLiteral("gross"))->asInteger(), 2000);
}

TEST_P(Queries, MacrosNameTheTableAndMayCarryParameters)
{
    // The two macros stand in different places: one inside quotes as a name, the other bare as a
    // piece of SQL. The sections for other engines fall away.
    query.setSql(QStringLiteral("SELECT * FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\" t1 &where_clause"));
    EXPECT_EQ(query.macros().count(), 2);
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("vndrel30_ticket"));
    // The text put in the macro brings parameters of its own, which must be found by name straight
    // afterwards. With gross set to 2000, rows 2 and 3 match.
    query.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE t1.gross >= :gross AND t1.customer_id <> :c ORDER BY gross"));
    query.paramByName(QStringLiteral("gross")).setAsInteger(2000);
    query.paramByName(QStringLiteral("c")).setAsString(QStringLiteral("x"));
    query.open();
    EXPECT_EQ(query.recordCount(), 2);
    query.close();
    query.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE t1.serial_number IN (&serial_number_list)"));
    Macro &list = query.macros().add(QStringLiteral("serial_number_list"));
    list.setAsIntegerList({1, 3});
    // After the text is set again the macro is looked up by name, not through the reference taken
    // before. The list of integers reads as "1, 3", ready to stand inside IN (...).
    query.setSql(query.sql());
    query.macroByName(QStringLiteral("serial_number_list")).setAsIntegerList({1, 3});
    EXPECT_EQ(query.macroByName(QStringLiteral("serial_number_list")).value(), QStringLiteral("1, 3"));
}

// The statement stays made while its text and macros do: each change of a macro, also one to a
// text of the same length or one copied from another query's macro, reads with the new text,
// and a macro set back to what it held reads as before.
TEST_P(Queries, EachChangeOfAMacroReadsWithItsNewValue)
{
    query.setSql(QStringLiteral("SELECT * FROM vndrel30_ticket &where_clause"));
    // This query has no connection and is not opened; it serves as the source of a macro to copy.
    Query other;
    other.setSql(query.sql());
    other.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE gross <> 2000"));
    const struct {
        std::function<void()> change;
        int rows;
    } steps[] = {
        {[&] { query.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE gross >= 2000")); }, 2},
        {[&] { query.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE gross >= 3000")); }, 1},
        {[&] { query.macroByName(QStringLiteral("where_clause")) = other.macroByName(QStringLiteral("where_clause")); }, 2},
        {[&] { query.macroByName(QStringLiteral("where_clause")).clear(); }, 3},
        {[&] { query.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE gross >= 3000")); }, 1},
    };
    // Each change is made while the query is closed. The second step has a text as long as the
    // first, so a check by length would miss it and still give 2 rows. The copied macro leaves out
    // gross 2000 and gives 2, clearing gives all 3, and the last step returns to a text used
    // before and gives 1.
    for (const auto &step : steps) {
        query.close();
        step.change();
        query.open();
        EXPECT_EQ(query.recordCount(), step.rows) << query.preparedText().toStdString();
    }
}

TEST_P(Queries, AMacroThatIsNotANameIsRefused)
{
    query.setSql(QStringLiteral("SELECT * FROM \"&table_name\""));
    // A name with a quote in it is refused as soon as it is set.
    EXPECT_THROW(query.macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("t\"; DROP TABLE vndrel30_ticket; --")),
                 VdError);
    // Raw text is accepted when set and refused at open, where it turns out to stand inside a
    // quoted name. The count afterwards shows that the DELETE did not run.
    query.macroByName(QStringLiteral("table_name")).setAsRaw(QStringLiteral("vndrel30_ticket\" WHERE 1=1; DELETE FROM \"vndrel30_ticket"));
    EXPECT_THROW(query.open(), VdError);
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket")).toInt(), 3);
}

TEST_P(Queries, ParametersAreBoundNotSpliced)
{
    // One name used twice is one parameter: a single setAsString fills both places.
    query.setSql(QStringLiteral("SELECT COUNT(*) AS n FROM vndrel30_ticket WHERE customer_id = :c OR customer_id = :c"));
    query.paramByName(QStringLiteral("c")).setAsString(QStringLiteral("C1' OR '1'='1"));
    query.open();
    // The quotes and the OR stay part of the value. No customer has that name, so the count is 0;
    // spliced into the text, it would have matched every row.
    EXPECT_EQ(query.fieldByName(QStringLiteral("n"))->asInteger(), 0);
    query.close();
    query.paramByName(QStringLiteral("c")).setAsString(QStringLiteral("C1"));
    query.open();
    EXPECT_EQ(query.fieldByName(QStringLiteral("n"))->asInteger(), 1);
}

TEST_P(Queries, ExecuteCountsRowsAndArraysRunWholeOrNotAtAll)
{
    query.setSql(QStringLiteral("UPDATE vndrel30_ticket SET gross = gross + 1 WHERE gross >= :g"));
    query.paramByName(QStringLiteral("g")).setAsInteger(2000);
    // The result is the number of rows changed: gross 2000 and 3000 reach the limit, 1000 does
    // not.
    EXPECT_EQ(query.execute(), 2);

    query.setSql(QStringLiteral("UPDATE vndrel30_ticket SET customer_id = :c WHERE serial_number = :s"));
    // With an array, each parameter has one value per slot, and the statement runs once for each
    // slot. Slots count from 0 and keys from 1, so slot 2 writes "A2" to serial number 3. The
    // result is the total over all slots.
    query.params().setArraySize(3);
    for (int slot = 0; slot < 3; ++slot) {
        query.paramByName(QStringLiteral("c")).setValue(QStringLiteral("A%1").arg(slot), slot);
        query.paramByName(QStringLiteral("s")).setValue(slot + 1, slot);
    }
    EXPECT_EQ(query.execute(3), 3);
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT customer_id FROM vndrel30_ticket WHERE serial_number = 3")).toString(),
              QStringLiteral("A2"));

    // Slot 0 is valid and would write "B" to serial number 1; slot 1 has 40 characters for a
    // column of 30 and fails. Serial number 1 must then still hold "A0" from the run before.
    query.paramByName(QStringLiteral("c")).setValue(QStringLiteral("B"), 0);
    query.paramByName(QStringLiteral("c")).setValue(QStringLiteral("this text is far too long for the column"), 1);
    if (GetParam() != TestEngine::SQLite) { // SQLite does not enforce lengths
        EXPECT_THROW(query.execute(3), DbError);
        EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT customer_id FROM vndrel30_ticket WHERE serial_number = 1")).toString(),
                  QStringLiteral("A0"))
            << "the first slot was rolled back with the failing one";
    }
}

TEST_P(Queries, SelectOnlyRunsNothingThatWrites)
{
    query.setSelectOnly(true);
    query.setSql(QStringLiteral("SELECT customer_id FROM vndrel30_ticket"));
    query.open();
    EXPECT_EQ(query.recordCount(), 3);
    query.close();
    // Both ways of running a statement are tried, since the refusal has to hold for execute() as
    // well as for open().
    for (const char *sql : {"DELETE FROM vndrel30_ticket", "UPDATE vndrel30_ticket SET gross = 0"}) {
        query.setSql(QString::fromLatin1(sql));
        EXPECT_THROW(query.execute(), DbError) << sql;
        EXPECT_THROW(query.open(), DbError) << sql;
    }
    // nextval looks like a plain read but advances the sequence, so the form of the statement does
    // not give it away; PostgreSQL refuses it in a read-only transaction.
    if (GetParam() == TestEngine::PostgreSQL) {
        connection->execSQL(QStringLiteral("CREATE SEQUENCE s"));
        query.setSql(QStringLiteral("SELECT nextval('s')"));
        EXPECT_THROW(query.open(), DbError) << "a SELECT that writes is stopped by the read-only transaction";
        // The caller's transaction could write, yet the query's own setting must still hold inside
        // it, and the caller must still be able to end the transaction afterwards.
        connection->startTransaction();
        query.setSql(QStringLiteral("DELETE FROM vndrel30_ticket"));
        EXPECT_THROW(query.execute(), DbError) << "also inside the caller's transaction";
        connection->commit();
    }
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT SUM(gross) FROM vndrel30_ticket")).toInt(), 6000);
    EXPECT_FALSE(connection->inTransaction());
}

TEST_P(Queries, RefreshReadsAgainAndKeepsTheRow)
{
    query.setSql(QStringLiteral("SELECT * FROM vndrel30_ticket ORDER BY serial_number"));
    // The key lets the refresh find the row by its value. Once serial number 1 is gone, serial
    // number 2 moves from record 2 to record 1; keeping the record number would land on serial
    // number 3.
    query.updateOptions().keyFields = QStringLiteral("serial_number");
    query.open();
    query.setRecNo(2);
    connection->execSQL(QStringLiteral("DELETE FROM vndrel30_ticket WHERE serial_number = 1"));
    connection->execSQL(QStringLiteral("UPDATE vndrel30_ticket SET gross = 5 WHERE serial_number = 2"));
    query.refresh();
    EXPECT_EQ(query.recordCount(), 2);
    EXPECT_EQ(query.fieldByName(QStringLiteral("serial_number"))->asInteger(), 2);
    EXPECT_EQ(query.fieldByName(QStringLiteral("gross"))->asInteger(), 5);
}

// A day's sums, opened when the day had no sum to read and refreshed once it has: a sum with no
// declared type (on SQLite) must not stay typed by the first read. By hand: 12.25 + 0.25 = 12.50,
// and 600 + 12.5 = 612.50, not a whole 612 or 613.
TEST_P(Queries, ASumOpenedWithoutAFractionOrAValueReadsAsANumberAfterARefresh)
{
    struct Case {
        const char *name;
        QList<double> before; // the nets of day 9 when the list opens (NaN: a ticket without a net)
        QList<double> after;  // added before the refresh
        const char *shown;
    };
    // NaN marks a ticket without a net in the case list; the lambda below turns it into a null.
    const double none = std::nan("");
    const QList<Case> cases{{"no ticket yet", {}, {12.25, 0.25}, "12.50"},
                            {"a ticket without a net", {none}, {12.25, 0.25}, "12.50"},
                            {"a whole sum", {600}, {12.5}, "612.50"}};
    // The cases start from no row at all, a row whose sum is null, and a sum without a fraction.
    // Tickets of the day are deleted first, so that each case starts from its own list.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        connection->execSQL(QStringLiteral("DELETE FROM vndrel30_ticket WHERE ticket_date_date = :d"), {QDate(2024, 3, 9)});
        const auto add = [&](double net) {
            connection->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket (ticket_date_date, customer_id, net) VALUES (:d, 'C9', :n)"),
                                {QDate(2024, 3, 9), std::isnan(net) ? QVariant() : QVariant(net)});
        };
        for (double net : c.before)
            add(net);
        query.close();
        query.setSql(QStringLiteral("SELECT customer_id, SUM(net) AS quantity, COUNT(*) AS loads FROM vndrel30_ticket "
                                    "WHERE ticket_date_date = :d GROUP BY customer_id"));
        query.paramByName(QStringLiteral("d")).setValue(QDate(2024, 3, 9));
        query.open();
        // The field is fetched before the refresh and used after it, so it must survive the
        // refresh with its display format while its type may change.
        Field *quantity = query.fieldByName(QStringLiteral("quantity"));
        quantity->setDisplayFormat(QStringLiteral("#,##0.00"));
        for (double net : c.after)
            add(net);
        query.refresh();
        ASSERT_EQ(query.recordCount(), 1);
        EXPECT_TRUE(IsNumericType(quantity->dataType())) << FieldTypeName(quantity->dataType()).toStdString();
        EXPECT_EQ(quantity->displayText(), QString::fromLatin1(c.shown));
        // COUNT(*) also counts the ticket whose net is null, so the second case expects 1 + 2 = 3
        // loads although its sum comes from two values.
        EXPECT_EQ(query.fieldByName(QStringLiteral("loads"))->asInteger(), c.before.size() + c.after.size());
    }
}

TEST_P(Queries, OpenNeedsARowSetAndAnOpenConnection)
{
    if (GetParam() == TestEngine::SQLite) {
        query.setSql(QStringLiteral("SELECT 1; DELETE FROM vndrel30_ticket"));
        EXPECT_THROW(query.open(), DbError) << "a second statement would be dropped unseen";
        EXPECT_THROW(connection->execSQL(QStringLiteral("UPDATE vndrel30_ticket SET gross = 1; DELETE FROM vndrel30_ticket")), DbError);
        // A semicolon at the end is no second statement and must be let through. The count of 3
        // also shows that neither DELETE ran.
        EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket;")).toInt(), 3);
    }
    // The condition matches no row, so the table stays as it is even if an engine runs the UPDATE
    // before open() finds that there is no row set.
    query.setSql(QStringLiteral("UPDATE vndrel30_ticket SET gross = 1 WHERE 1 = 0"));
    EXPECT_THROW(query.open(), DbError);
    EXPECT_FALSE(query.isActive());
    query.setSql(QStringLiteral("SELECT * FROM no_such_table"));
    EXPECT_THROW(query.open(), DbError);
    connection->close();
    query.setSql(QStringLiteral("SELECT * FROM vndrel30_ticket"));
    EXPECT_THROW(query.open(), DbError);
}

// A statement that keeps the engine busy for about three seconds.
QString SlowStatement(TestEngine engine)
{
    switch (engine) {
    case TestEngine::PostgreSQL: return QStringLiteral("SELECT pg_sleep(3) AS slept");
    case TestEngine::MariaDB: return QStringLiteral("SELECT SLEEP(3) AS slept");
    // SQLite has no sleep function, so it counts through 300 million recursive rows instead; how
    // long that takes depends on the machine.
    case TestEngine::SQLite: break;
    }
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000000) SELECT MAX(i) AS slept FROM n");
}

TEST_P(Queries, ACommandTimeOutStopsTheStatementAndLeavesTheSessionUsable)
{
    // The limit is tried with and without select only, as a query that may only read runs in a
    // read-only transaction, which must also be ended when the statement is stopped.
    for (const bool selectOnly : {true, false}) {
        query.close();
        query.setSelectOnly(selectOnly);
        query.setCommandTimeout(600);
        query.setSql(SlowStatement(GetParam()));
        QElapsedTimer clock;
        clock.start();
        // Caught by hand, because the kind and the message are checked too: another DbError would
        // not show that the limit was what stopped the statement.
        try {
            query.open();
            ADD_FAILURE() << "the slow statement was not stopped (select only " << selectOnly << ")";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::TimedOut) << e.message().toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
        // The limit is 600 ms and the statement takes about 3 seconds. The bound of 2500 ms leaves
        // room for a slow machine and still tells a stopped statement from one that ran to its
        // end.
        EXPECT_LT(clock.elapsed(), 2500) << "stopped near its limit";
        EXPECT_FALSE(query.isActive());
        EXPECT_FALSE(connection->inTransaction());
    }
    // The limit belongs to the query's statements, not to the session.
    query.setCommandTimeout(0);
    // Zero means no limit. The sleep of 1 second is longer than the 600 ms set before, so a limit
    // left behind in the session would stop it.
    if (GetParam() != TestEngine::SQLite) {
        query.setSql(GetParam() == TestEngine::PostgreSQL ? QStringLiteral("SELECT pg_sleep(1) AS slept") : QStringLiteral("SELECT SLEEP(1) AS slept"));
        EXPECT_NO_THROW(query.open());
        query.close();
        if (GetParam() == TestEngine::PostgreSQL) {
            EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("0"));
        }
    }
}

TEST_P(Queries, AStatementThatWritesUnderATimeOutKeepsItsWork)
{
    // The limit is far longer than the updates need, so it must not show at all: the first change
    // has to last without a transaction of the caller's, the second through the caller's commit.
    // Serial number 3 keeps its 3000.
    query.setCommandTimeout(5000);
    query.setSql(QStringLiteral("UPDATE vndrel30_ticket SET gross = 7 WHERE serial_number = 1"));
    EXPECT_EQ(query.execute(), 1);
    connection->startTransaction();
    query.setSql(QStringLiteral("UPDATE vndrel30_ticket SET gross = 8 WHERE serial_number = 2"));
    EXPECT_EQ(query.execute(), 1);
    connection->commit();
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT SUM(gross) FROM vndrel30_ticket")).toInt(), 7 + 8 + 3000);
    query.setSql(QStringLiteral("SELECT gross FROM vndrel30_ticket ORDER BY serial_number"));
    query.open();
    EXPECT_EQ(query.recordCount(), 3);
    EXPECT_EQ(query.fieldByName(QStringLiteral("gross"))->asInteger(), 7);
}

// A report module made for one print and let go hands its prepared statements on to the next
// one: the next query of the same text reads with its own values, sees a column added since, and
// a session closed and opened again prepares anew.
TEST_P(Queries, AQueryOfTheSameTextAsOneThatWentReadsWhatItsOwnValuesAndTheTableSay)
{
    const QString text = QStringLiteral("SELECT * FROM vndrel30_ticket WHERE gross >= :g ORDER BY serial_number");
    // The query lives for one call and is gone when the lambda returns, so each call takes over
    // from the last. It returns the customers read, and whether the list has a column named loads.
    const auto customers = [&](int gross) {
        Query q;
        q.setConnection(connection.get());
        q.setSql(text);
        q.paramByName(QStringLiteral("g")).setAsInteger(gross);
        q.open();
        QStringList read;
        for (q.first(); !q.eof(); q.next())
            read << q.fieldByName(QStringLiteral("customer_id"))->asString();
        return std::make_pair(read, q.findField(QStringLiteral("loads")) != nullptr);
    };
    EXPECT_EQ(customers(2000).first, QStringList({QStringLiteral("C2"), QStringLiteral("C3")}));
    EXPECT_EQ(customers(3000).first, QStringList({QStringLiteral("C3")}));
    // SELECT * must show the new column although the text is the same as before; a statement
    // reused with its old columns would miss it.
    connection->execSQL(QStringLiteral("ALTER TABLE vndrel30_ticket ADD loads INTEGER"));
    EXPECT_TRUE(customers(0).second) << "the column added since the last query of that text";
    connection->close();
    connection->open();
    EXPECT_EQ(customers(1000).first, QStringList({QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}));
    // The session's rows are all let go: another connection writes at once.
    customers(0);
    // A result still held open on the first connection could block this DELETE, on SQLite above
    // all. The read that follows must then see the other connection's change: C1 is gone.
    auto other = secondConnection();
    other->execSQL(QStringLiteral("DELETE FROM vndrel30_ticket WHERE gross = 1000"));
    EXPECT_EQ(customers(0).first, QStringList({QStringLiteral("C2"), QStringLiteral("C3")}));
}

// TEST_P only defines the tests; they need this line to be run with an engine as GetParam().
VENDREL_ALL_ENGINES(Queries);

} // namespace
