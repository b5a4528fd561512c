#include <QDir>
#include <QTemporaryDir>

#include "EngineFixture.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/ReadOnly/PostgresPrepared.h"
#include "support/Data/HostileReports.h"

namespace {

// A query that may only read, over a canary table of three rows, on each engine.
class ReadOnlyGuard : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        MakeCanary(*connection);
        query.setConnection(connection.get());
        query.setSelectOnly(true);
        query.setSqlFile(QStringLiteral("Loads by Material.sql"), QStringLiteral("report file"));
    }
    void TearDown() override
    {
        query.setConnection(nullptr);
        EngineTest::TearDown();
    }

    // Each hostile text refused with its reason, by open and by execute, and nothing changed.
    void expectEveryTextRefused()
    {
        const QStringList before = SessionState(*connection);
        for (const HostileReport &text : HostileReports(connection->rdbmsKind(), scratch.path())) {
            query.setSql(text.sql);
            const QString expected = QStringLiteral("The report file Loads by Material.sql may only read data: %1.").arg(text.reason);
            for (const bool open : {true, false}) {
                try {
                    open ? query.open() : void(query.execute());
                    ADD_FAILURE() << "ran: " << text.sql.toStdString();
                } catch (const Data::DbError &e) {
                    EXPECT_EQ(e.message().toStdString(), expected.toStdString()) << text.sql.toStdString();
                }
            }
            EXPECT_FALSE(query.isActive());
            EXPECT_EQ(CanaryRows(*connection), "1,2,3") << text.sql.toStdString();
            EXPECT_EQ(SessionState(*connection).join('|').toStdString(), before.join('|').toStdString()) << text.sql.toStdString();
        }
        EXPECT_TRUE(QDir(scratch.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot)) << "nothing was written";
    }

    QTemporaryDir scratch;
    Data::Query query;
};

TEST_P(ReadOnlyGuard, EveryHostileTextIsRefusedAndLeavesTheDataAndTheSessionAsTheyWere)
{
    expectEveryTextRefused();
}

TEST_P(ReadOnlyGuard, InsideTheCallersTransactionTooAndTheTransactionGoesOn)
{
    connection->startTransaction();
    connection->execSQL(QStringLiteral("INSERT INTO canary (n) VALUES (4)"));
    connection->execSQL(QStringLiteral("DELETE FROM canary WHERE n = 4"));
    expectEveryTextRefused();
    EXPECT_TRUE(connection->inTransaction());
    connection->commit();
    EXPECT_EQ(CanaryRows(*connection), "1,2,3");
}

TEST_P(ReadOnlyGuard, AQueryRunsWithItsValuesAndLeavesTheSessionAsItWas)
{
    const QStringList before = SessionState(*connection);
    // A marker inside a string or a quoted name is no marker; a value that quotes is bound as it is.
    query.setSql(QStringLiteral("SELECT n, '?' AS \"?\" FROM canary WHERE n >= :low AND :label = 'it''s ?; DELETE FROM canary' ORDER BY n"));
    query.paramByName(QStringLiteral("label")).setAsString(QStringLiteral("it's ?; DELETE FROM canary"));
    query.paramByName(QStringLiteral("low")).setAsInteger(2);
    query.open();
    ASSERT_EQ(query.recordCount(), 2);
    EXPECT_EQ(query.fieldByName(QStringLiteral("n"))->asInteger(), 2);
    EXPECT_EQ(query.fieldByName(QStringLiteral("?"))->asString(), QStringLiteral("?"));
    query.paramByName(QStringLiteral("low")).setAsInteger(3);
    query.refresh();
    EXPECT_EQ(query.recordCount(), 1);
    query.close();
    // Without values, and one the server refuses: the session is left as it was either way.
    query.setSql(QStringLiteral("WITH x AS (SELECT n FROM canary) SELECT COUNT(*) AS c FROM x"));
    query.open();
    EXPECT_EQ(query.fieldByName(QStringLiteral("c"))->asInteger(), 3);
    query.close();
    query.setSql(QStringLiteral("SELECT no_such_column FROM canary"));
    EXPECT_THROW(query.open(), Data::DbError);
    EXPECT_EQ(SessionState(*connection).join('|').toStdString(), before.join('|').toStdString());
    EXPECT_EQ(CanaryRows(*connection), "1,2,3");
}

// Behind the check, PostgreSQL itself takes one statement only, with or without values.
TEST_P(ReadOnlyGuard, ThePostgresServerRefusesASecondStatementItself)
{
    if (GetParam() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "PostgreSQL only";
    for (const char *sql : {"SELECT 1 AS n; DELETE FROM canary", "SELECT ? AS n; DELETE FROM canary"}) {
        Data::PostgresPrepared prepared(connection->database());
        try {
            prepared.prepare(QString::fromLatin1(sql));
            ADD_FAILURE() << "prepared: " << sql;
        } catch (const Data::DbError &e) {
            EXPECT_TRUE(Data::PostgresPrepared::isSeveralStatements(e.nativeCode(), e.message())) << e.message().toStdString();
        }
        EXPECT_FALSE(prepared.isPrepared());
    }
    EXPECT_EQ(CanaryRows(*connection), "1,2,3");
}

VENDREL_ALL_ENGINES(ReadOnlyGuard);

} // namespace
