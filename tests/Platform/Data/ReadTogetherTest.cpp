#include "EngineFixture.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "support/Data/HostileReports.h"

namespace {

// Read-only queries read one after the other (an invoice's line files): on PostgreSQL, once the
// session keeps their statements, their rows come in one trip, in one read-only transaction, and
// each query's next open takes them; elsewhere, and for a text not kept yet, each reads on its own.
class ReadTogether : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        MakeCanary(*connection);
        for (Data::Query *query : {&numbers, &count, &fresh}) {
            query->setConnection(connection.get());
            query->setSelectOnly(true);
        }
        numbers.setSql(QStringLiteral("SELECT n FROM canary WHERE n >= :low ORDER BY n"));
        numbers.paramByName(QStringLiteral("low")).setAsInteger(2);
        count.setSql(QStringLiteral("SELECT COUNT(*) AS c FROM canary"));
        fresh.setSql(QStringLiteral("SELECT MAX(n) AS m FROM canary"));
        // Each read once on its own: the session keeps their statements.
        for (Data::Query *query : {&numbers, &count}) {
            query->open();
            query->close();
        }
        other = secondConnection();
    }
    void TearDown() override
    {
        for (Data::Query *query : {&numbers, &count, &fresh})
            query->setConnection(nullptr);
        other.reset();
        EngineTest::TearDown();
    }

    static QString opened(Data::Query &query)
    {
        query.close();
        query.open();
        QStringList values;
        for (int row = 0; row < query.recordCount(); ++row)
            values << query.valueAt(row, query.fields().first()).toString();
        return values.join(',');
    }

    Data::Query numbers, count, fresh;
    std::unique_ptr<Data::Connection> other;
};

TEST_P(ReadTogether, TheQueriesReadTogetherShowTheDatabaseAtTheMomentOfTheirTrip)
{
    const QStringList before = SessionState(*connection);
    Data::Query::ReadTogether({numbers.pendingRead(), count.pendingRead()});
    // Another computer adds a row after the trip and before the opens.
    other->execSQL(QStringLiteral("INSERT INTO canary (n) VALUES (4)"));
    const bool together = GetParam() == TestEngine::PostgreSQL;
    EXPECT_EQ(opened(numbers), together ? "2,3" : "2,3,4");
    EXPECT_EQ(opened(count), together ? "3" : "4");
    // The rows read ahead were taken once: the next opens read the database again.
    EXPECT_EQ(opened(numbers), "2,3,4");
    EXPECT_EQ(opened(count), "4");
    // The trip's transaction ended in it; the session holds each statement once.
    EXPECT_EQ(SessionState(*connection).join('|').toStdString(), before.join('|').toStdString());
}

TEST_P(ReadTogether, AReadWithOtherValuesOrATextNotKeptYetReadsOnItsOwn)
{
    Data::Query::ReadTogether({numbers.pendingRead(), count.pendingRead()});
    other->execSQL(QStringLiteral("INSERT INTO canary (n) VALUES (4)"));
    // The values changed after the trip: the rows read ahead are not those asked for.
    numbers.paramByName(QStringLiteral("low")).setAsInteger(3);
    EXPECT_EQ(opened(numbers), "3,4");
    // Rows read ahead and let go are not taken.
    count.dropReadAhead();
    EXPECT_EQ(opened(count), "4");
    // A text the session has not kept: nothing goes ahead of it, not even the kept ones.
    Data::Query::ReadTogether({count.pendingRead(), fresh.pendingRead()});
    other->execSQL(QStringLiteral("INSERT INTO canary (n) VALUES (5)"));
    EXPECT_EQ(opened(count), "5");
    EXPECT_EQ(opened(fresh), "5");
}

VENDREL_ALL_ENGINES(ReadTogether);

} // namespace
