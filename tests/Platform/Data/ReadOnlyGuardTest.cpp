#include <QDir>
#include <QSqlQuery>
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
    // PostgreSQL keeps the two texts it ran for the session, the first once for both runs; not
    // the one it refused.
    if (GetParam() == TestEngine::PostgreSQL) {
        const QStringList held = HeldReadOnlyStatements(*connection);
        EXPECT_EQ(held.size(), 2) << held.join('\n').toStdString();
        EXPECT_FALSE(held.join('\n').contains(QStringLiteral("no_such_column")));
    }
}

// What PostgreSQL's server and its kept statements do behind the check.
using ReadOnlyGuardOnPostgres = ReadOnlyGuard;

// Behind the check, PostgreSQL itself takes one statement only, with or without values, whether
// prepared alone or in the trip that begins the read-only transaction.
TEST_P(ReadOnlyGuardOnPostgres, ThePostgresServerRefusesASecondStatementItself)
{
    for (const char *sql : {"SELECT 1 AS n; DELETE FROM canary", "SELECT ? AS n; DELETE FROM canary"}) {
        Data::PostgresPrepared prepared(connection->database());
        try {
            prepared.prepare(QString::fromLatin1(sql));
            ADD_FAILURE() << "prepared: " << sql;
        } catch (const Data::DbError &e) {
            EXPECT_TRUE(Data::PostgresPrepared::isSeveralStatements(e.nativeCode(), e.message())) << e.message().toStdString();
        }
        EXPECT_FALSE(prepared.isPrepared());

        Data::PostgresPrepared begun(connection->database());
        const Data::PostgresPrepared::Begun outcome = begun.beginAndPrepare(QStringLiteral("BEGIN READ ONLY"), QString::fromLatin1(sql));
        EXPECT_EQ(outcome.outcome, Data::PostgresPrepared::Begun::PrepareFailed) << sql;
        ASSERT_TRUE(outcome.error);
        EXPECT_TRUE(Data::PostgresPrepared::isSeveralStatements(outcome.error->nativeCode(), outcome.error->message()))
            << outcome.error->message().toStdString();
        EXPECT_FALSE(begun.isPrepared());
        QSqlQuery(connection->database()).exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(CanaryRows(*connection), "1,2,3");
}

// On PostgreSQL a read-only query's transaction ends in the trip that runs it: a text the server
// takes and then refuses as it runs (a function that writes, a division by zero), with a value or
// without, changes nothing, and leaves neither its transaction nor its statement behind.
TEST_P(ReadOnlyGuardOnPostgres, AQueryRefusedAsItRunsLeavesTheDataAndTheSessionAsTheyWere)
{
    connection->execSQL(QStringLiteral("CREATE FUNCTION vd_adds_a_row() RETURNS integer AS $$ INSERT INTO canary (n) VALUES (9) RETURNING n $$ "
                                       "LANGUAGE sql"));
    const QStringList before = SessionState(*connection);
    for (const char *sql : {"SELECT vd_adds_a_row() AS n", "SELECT vd_adds_a_row() + :x AS n", "SELECT 1 / (n - n) AS n FROM canary",
                            "SELECT 1 / (n - :x) AS n FROM canary"}) {
        query.setSql(QString::fromLatin1(sql));
        if (Data::Param *x = query.findParam(QStringLiteral("x")))
            x->setAsInteger(2);
        EXPECT_THROW(query.open(), Data::DbError) << sql;
        EXPECT_FALSE(query.isActive());
        EXPECT_EQ(CanaryRows(*connection), "1,2,3") << sql;
        EXPECT_EQ(SessionState(*connection).join('|').toStdString(), before.join('|').toStdString()) << sql;
        EXPECT_EQ(HeldReadOnlyStatements(*connection), QStringList()) << sql;
    }
    // and the next query runs as ever
    query.setSql(QStringLiteral("SELECT COUNT(*) AS c FROM canary WHERE n >= :low"));
    query.paramByName(QStringLiteral("low")).setAsInteger(2);
    query.open();
    EXPECT_EQ(query.fieldByName(QStringLiteral("c"))->asInteger(), 2);
    query.close();
    EXPECT_EQ(SessionState(*connection).join('|').toStdString(), before.join('|').toStdString());
    EXPECT_EQ(HeldReadOnlyStatements(*connection).size(), 1);
}

// A session lost before a read-only query is recovered before the query begins, once, and the
// query then runs in the new session; told not to recover, the query fails as lost.
// The engines with a server's session, which another session can end.
using ReadOnlyGuardOnAServer = ReadOnlyGuard;

TEST_P(ReadOnlyGuardOnAServer, ASessionLostBeforeTheQueryIsRecoveredOnceAndTheQueryRuns)
{
    auto killer = secondConnection();
    connection->setAutoReconnect(true);
    int asked = 0;
    auto action = Data::RecoverAction::Retry;
    connection->setRecoverHandler([&](Data::Connection &, QObject *, const Data::DbError &, Data::RecoverAction &told) {
        ++asked;
        told = action;
    });
    const QStringList before = SessionState(*connection);
    query.setSql(QStringLiteral("SELECT COUNT(*) AS c FROM canary WHERE n >= :low"));
    query.paramByName(QStringLiteral("low")).setAsInteger(2);
    // Run once first: what the lost session kept is gone with it.
    query.open();
    query.close();
    KillSession(GetParam(), *connection, *killer);
    query.open();
    EXPECT_EQ(query.fieldByName(QStringLiteral("c"))->asInteger(), 2);
    query.close();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_EQ(SessionState(*connection).join('|').toStdString(), before.join('|').toStdString());

    action = Data::RecoverAction::Fail;
    KillSession(GetParam(), *connection, *killer);
    try {
        query.open();
        ADD_FAILURE() << "ran on a lost session";
    } catch (const Data::DbError &e) {
        EXPECT_EQ(e.kind(), Data::DbError::Kind::ConnectionLost);
    }
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(CanaryRows(*killer), "1,2,3");
}

VENDREL_ALL_ENGINES(ReadOnlyGuard);
INSTANTIATE_TEST_SUITE_P(Engines, ReadOnlyGuardOnPostgres, testing::Values(TestEngine::PostgreSQL), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ReadOnlyGuardOnAServer, testing::Values(TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
