#include <QSqlQuery>

#include "EngineFixture.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/ReadOnly/PostgresKeptStatements.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "support/Data/HostileReports.h"

namespace {

// A read-only query on PostgreSQL keeps its statement for the session: the text run again is
// neither parsed nor planned again, each run still in a read-only transaction of its own.
class KeptStatements : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        MakeCanary(*connection);
        query.setConnection(connection.get());
        query.setSelectOnly(true);
        QObject::connect(connection.get(), &Data::Connection::error, [this](Data::Connection *, QObject *, const Data::DbError &e) {
            told << e.message();
        });
    }
    void TearDown() override
    {
        query.setConnection(nullptr);
        EngineTest::TearDown();
    }

    // How often the server ran the kept statement of a text, planned for its values or not.
    int runsOf(const QString &fragment)
    {
        QSqlQuery runs(connection->database());
        runs.prepare(QStringLiteral("SELECT COALESCE(SUM(generic_plans + custom_plans), 0) FROM pg_prepared_statements "
                                    "WHERE name LIKE 'vd_read_only%' AND statement LIKE ?"));
        runs.addBindValue(QLatin1Char('%') + fragment + QLatin1Char('%'));
        return runs.exec() && runs.next() ? runs.value(0).toInt() : -1;
    }

    int countAtLeast(int low)
    {
        query.close();
        query.paramByName(QStringLiteral("low")).setAsInteger(low);
        query.open();
        return query.fieldByName(QStringLiteral("c"))->asInteger();
    }

    Data::Query query;
    QStringList told;
};

TEST_P(KeptStatements, ATextRunAgainWithOtherValuesRunsTheStatementTheSessionKept)
{
    const QStringList before = SessionState(*connection);
    query.setSql(QStringLiteral("SELECT COUNT(*) AS c FROM canary WHERE n >= :low"));
    EXPECT_EQ(countAtLeast(1), 3);
    EXPECT_EQ(countAtLeast(3), 1);
    EXPECT_EQ(countAtLeast(2), 2);
    EXPECT_EQ(HeldReadOnlyStatements(*connection).size(), 1);
    EXPECT_EQ(runsOf(QStringLiteral("FROM canary WHERE n >= $1")), 3);
    // Each run in a read-only transaction of its own, ended in its trip.
    EXPECT_EQ(SessionState(*connection).join('|').toStdString(), before.join('|').toStdString());
    query.close();
    query.setSql(QStringLiteral("DELETE FROM canary WHERE n >= :low"));
    query.paramByName(QStringLiteral("low")).setAsInteger(1);
    EXPECT_THROW(query.execute(), Data::DbError);
    EXPECT_EQ(CanaryRows(*connection), "1,2,3");
}

// Another computer changes a table that a kept statement reads so that its rows change shape:
// the server refuses the kept statement; it is prepared again and the query reads the rows as
// they are now, and no error reaches the user.
TEST_P(KeptStatements, ATableAnotherComputerChangedBetweenTwoRunsIsReadAsItIsNow)
{
    auto other = secondConnection();
    query.setSql(QStringLiteral("SELECT * FROM canary WHERE n >= :low ORDER BY n"));
    query.paramByName(QStringLiteral("low")).setAsInteger(2);
    query.open();
    EXPECT_EQ(query.recordCount(), 2);
    EXPECT_EQ(query.fieldCount(), 1);
    query.close();
    other->execSQL(QStringLiteral("ALTER TABLE canary ADD COLUMN note VARCHAR(10) DEFAULT 'added'"));
    query.open();
    EXPECT_EQ(query.recordCount(), 2);
    ASSERT_NE(query.findField(QStringLiteral("note")), nullptr);
    EXPECT_EQ(query.fieldByName(QStringLiteral("note"))->asString(), QStringLiteral("added"));
    query.close();
    EXPECT_EQ(told, QStringList());
    // The stale statement was let go, the new one kept.
    EXPECT_EQ(HeldReadOnlyStatements(*connection).size(), 1);
    EXPECT_FALSE(connection->inTransaction());
    // A table dropped is a plain error, told as ever.
    other->execSQL(QStringLiteral("DROP TABLE canary"));
    EXPECT_THROW(query.open(), Data::DbError);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(HeldReadOnlyStatements(*connection), QStringList());
}

// A text kept from a run that only read, run again with values that make it write or fail: the
// server refuses the run in the read-only transaction that begins with it; nothing changes, the
// session is as it was, and the text runs again after.
TEST_P(KeptStatements, ARunAgainThatWouldWriteOrFailIsRefusedAndTheSessionIsAsItWas)
{
    connection->execSQL(QStringLiteral("CREATE FUNCTION vd_adds_a_row() RETURNS bigint AS $$ INSERT INTO canary (n) VALUES (9) RETURNING 0::bigint $$ "
                                       "LANGUAGE sql"));
    const QStringList before = SessionState(*connection);
    struct Case {
        const char *sql;
        int bad;   // the value that makes the run write or fail
        int atTwo; // what it reads at 2
    };
    for (const Case &c : {Case{"SELECT CASE WHEN :low > 0 THEN COUNT(*) ELSE vd_adds_a_row() END AS c FROM canary WHERE n >= :low", 0, 2},
                          Case{"SELECT COUNT(*) / (:low - 3) AS c FROM canary WHERE n >= :low", 3, -2}}) {
        query.setSql(QString::fromLatin1(c.sql));
        EXPECT_EQ(countAtLeast(2), c.atTwo) << c.sql;
        EXPECT_THROW(countAtLeast(c.bad), Data::DbError) << c.sql;
        EXPECT_FALSE(query.isActive());
        EXPECT_EQ(CanaryRows(*connection), "1,2,3") << c.sql;
        EXPECT_EQ(SessionState(*connection).join('|').toStdString(), before.join('|').toStdString()) << c.sql;
        EXPECT_FALSE(connection->inTransaction());
        EXPECT_EQ(countAtLeast(2), c.atTwo) << c.sql;
        EXPECT_EQ(countAtLeast(2), c.atTwo) << c.sql;
        query.close();
    }
    EXPECT_EQ(told.size(), 2);
}

// Beyond the few the session keeps, the one run longest ago is let go; whatever was let go runs
// as a new text when it comes again.
TEST_P(KeptStatements, TheOneRunLongestAgoIsLetGoBeyondTheFewKept)
{
    const int texts = Data::PostgresKeptStatements::Capacity + 3;
    const auto text = [](int i) { return QStringLiteral("SELECT COUNT(*) + %1 AS c FROM canary WHERE n >= :low").arg(i); };
    for (int i = 0; i < texts; ++i) {
        query.setSql(text(i));
        EXPECT_EQ(countAtLeast(2), 2 + i);
        // the first text run again each time is never the oldest
        query.setSql(text(0));
        EXPECT_EQ(countAtLeast(3), 1);
    }
    const QStringList held = HeldReadOnlyStatements(*connection);
    EXPECT_EQ(held.size(), Data::PostgresKeptStatements::Capacity);
    EXPECT_EQ(runsOf(QStringLiteral("COUNT(*) + 0 AS c")), texts + 1);
    EXPECT_EQ(runsOf(QStringLiteral("COUNT(*) + 1 AS c")), 0);
    query.setSql(text(1));
    EXPECT_EQ(countAtLeast(1), 4);
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_EQ(SessionState(*connection)[3], "0") << "no text held twice";
}

// The connection closed and opened again is a new session, with none of the old one's statements.
TEST_P(KeptStatements, AConnectionOpenedAgainPreparesTheTextAgain)
{
    query.setSql(QStringLiteral("SELECT COUNT(*) AS c FROM canary WHERE n >= :low"));
    EXPECT_EQ(countAtLeast(2), 2);
    query.close();
    connection->close();
    connection->open();
    EXPECT_EQ(countAtLeast(3), 1);
    EXPECT_EQ(HeldReadOnlyStatements(*connection).size(), 1);
    EXPECT_EQ(told, QStringList());
}

// The statements the session keeps are PostgreSQL's: the other engines keep none.
INSTANTIATE_TEST_SUITE_P(Engines, KeptStatements, testing::Values(TestEngine::PostgreSQL), EngineName);

} // namespace
