#include <QSqlError>
#include <QSqlQuery>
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

// The engine's own error for a lock not had in time, as the driver reports it before the
// connection tells it in the program's words: each way another computer holds what a statement
// needs (a row being changed, a whole table, on SQLite the file), known to the dialect table as a
// lock time-out, and an engine's other refusal (a repeated key) not.
TEST_P(LockWait, TheDialectKnowsEachEnginesOwnLockTimeOut)
{
    const Data::SqlDialect &dialect = connection->dialect();
    const auto rawError = [&](const QString &sql) {
        QSqlQuery query(connection->database());
        EXPECT_FALSE(query.exec(sql)) << sql.toStdString() << " did not wait for the other computer";
        return Data::DbError::fromSqlError(query.lastError());
    };
    const auto expectLockTimeOut = [&](const char *held, const Data::DbError &error) {
        EXPECT_TRUE(dialect.isLockTimeout(error.nativeCode(), error.message()))
            << held << ": code '" << error.nativeCode().toStdString() << "', " << error.message().toStdString();
    };
    const QString write = QStringLiteral("UPDATE held SET note = 'mine' WHERE id = 1");
    const QString read = QStringLiteral("SELECT note FROM held WHERE id = 1");

    holdTheRow();
    expectLockTimeOut("a row being changed", rawError(write));
    other->rollback();

    switch (GetParam()) {
    case TestEngine::SQLite:
        other->execSQL(QStringLiteral("BEGIN EXCLUSIVE"));
        expectLockTimeOut("the file held against readers", rawError(read));
        other->execSQL(QStringLiteral("ROLLBACK"));
        // A long read of another computer keeps this one's commit from its write.
        other->execSQL(QStringLiteral("BEGIN"));
        other->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM held"));
        ASSERT_TRUE(connection->database().transaction());
        ASSERT_TRUE(QSqlQuery(connection->database()).exec(write));
        EXPECT_FALSE(connection->database().commit());
        expectLockTimeOut("a commit after another computer's read", Data::DbError::fromSqlError(connection->database().lastError()));
        connection->database().rollback();
        other->execSQL(QStringLiteral("COMMIT"));
        break;
    case TestEngine::PostgreSQL:
        other->startTransaction();
        other->execSQL(QStringLiteral("LOCK TABLE held IN ACCESS EXCLUSIVE MODE"));
        expectLockTimeOut("the table held against readers", rawError(read));
        other->rollback();
        break;
    case TestEngine::MariaDB:
        connection->execSQL(QStringLiteral("SET SESSION lock_wait_timeout = 1"));
        other->execSQL(QStringLiteral("LOCK TABLES held WRITE"));
        expectLockTimeOut("the table held against readers", rawError(read));
        other->execSQL(QStringLiteral("UNLOCK TABLES"));
        break;
    }

    const Data::DbError repeated = rawError(QStringLiteral("INSERT INTO held (id, note) VALUES (1, 'again')"));
    EXPECT_FALSE(dialect.isLockTimeout(repeated.nativeCode(), repeated.message())) << repeated.nativeCode().toStdString();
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
