#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

// Another computer holds what a statement needs past the statement's wait for it: on every engine
// the statement fails in the program's words, to its caller and to the connection's error signal
// (the program's alert) alike, whatever the writer.
class LockWait : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection->execSQL(QStringLiteral("CREATE TABLE held (id INTEGER PRIMARY KEY, note VARCHAR(20))"));
        connection->execSQL(QStringLiteral("INSERT INTO held (id, note) VALUES (1, 'first')"));
        other = secondConnection();
        // This computer's wait, made short.
        switch (GetParam()) {
        case TestEngine::SQLite: connection->execSQL(QStringLiteral("PRAGMA busy_timeout = 200")); break;
        case TestEngine::PostgreSQL: connection->execSQL(QStringLiteral("SET lock_timeout = '200ms'")); break;
        case TestEngine::MariaDB: connection->execSQL(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")); break;
        }
        QObject::connect(connection.get(), &Data::Connection::error, [this](Data::Connection *, QObject *, const Data::DbError &e) { alerted << e.message(); });
    }
    void TearDown() override
    {
        other.reset();
        EngineTest::TearDown();
    }

    // The other computer's change of row 1, not yet committed.
    void holdTheRow()
    {
        other->startTransaction();
        other->execSQL(QStringLiteral("UPDATE held SET note = 'other' WHERE id = 1"));
    }

    // What the failure said, to the caller and to the alert.
    void expectToldInTheProgramsWords(const std::function<void()> &statement)
    {
        try {
            statement();
            ADD_FAILURE() << "the statement did not wait for the other computer";
        } catch (const Data::DbError &e) {
            EXPECT_EQ(e.kind(), Data::DbError::Kind::Locked) << e.message().toStdString();
            EXPECT_EQ(e.message(), QString::fromLatin1(Data::DbError::LockedMessage));
        }
        EXPECT_EQ(alerted, QStringList{QString::fromLatin1(Data::DbError::LockedMessage)});
    }

    std::unique_ptr<Data::Connection> other;
    QStringList alerted;
};

TEST_P(LockWait, AWriteThatWaitedInVainSaysSoInTheProgramsWords)
{
    holdTheRow();
    expectToldInTheProgramsWords([&] { connection->execSQL(QStringLiteral("UPDATE held SET note = 'mine' WHERE id = 1")); });
    other->rollback();
    // Once the other computer lets go, the same write goes through.
    connection->execSQL(QStringLiteral("UPDATE held SET note = 'mine' WHERE id = 1"));
    EXPECT_EQ(other->execSQLScalar(QStringLiteral("SELECT note FROM held WHERE id = 1")).toString(), QStringLiteral("mine"));
}

// SQLite locks the whole file: a long read of another computer keeps this one's commit waiting.
class SqliteLockWait : public LockWait {};

TEST_P(SqliteLockWait, ACommitThatWaitedInVainSaysSoInTheProgramsWords)
{
    other->execSQL(QStringLiteral("BEGIN"));
    other->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM held"));
    connection->startTransaction();
    connection->execSQL(QStringLiteral("INSERT INTO held (id, note) VALUES (2, 'second')"));
    expectToldInTheProgramsWords([&] { connection->commit(); });
    other->execSQL(QStringLiteral("COMMIT"));
    EXPECT_EQ(connection->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM held")).toInt(), 1) << "the refused commit kept nothing";
}

VENDREL_ALL_ENGINES(LockWait);
INSTANTIATE_TEST_SUITE_P(Engines, SqliteLockWait, testing::Values(TestEngine::SQLite), EngineName);

} // namespace
