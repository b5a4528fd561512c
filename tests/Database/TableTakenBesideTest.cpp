// A read or a store beside the window that meets a table another computer holds whole (a table
// lock, another computer's upgrade altering it; on SQLite the file held against readers) waits
// the lock wait, a few seconds, and no longer, then says so in the program's words. The window
// answers meanwhile, and once the table is free the same work goes through, once.
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "Database/Helpers/LockWait.h"
#include "Database/ListsReadBeside.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/EngineFixture.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "support/Operator/WindowAnswers.h"
#include "support/TableTaken.h"

namespace {

class TableTakenBeside : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection->execSQL(QStringLiteral("CREATE TABLE taken_note (row_id INTEGER PRIMARY KEY, note VARCHAR(20))"));
        connection->execSQL(QStringLiteral("INSERT INTO taken_note (row_id, note) VALUES (1, 'first')"));
        other = secondConnection();
        ASSERT_NO_FATAL_FAILURE(ShowOfficeWindow(window));
    }
    void TearDown() override
    {
        if (other && taken)
            giveBack();
        other.reset();
        EngineTest::TearDown();
    }

    // The whole table taken by the other computer: on the servers a table lock, on SQLite the
    // file held against readers.
    void take()
    {
        if (GetParam() == TestEngine::SQLite)
            other->execSQL(QStringLiteral("BEGIN EXCLUSIVE"));
        else
            TableTakenByAnotherComputer::takeOver(*other, QStringLiteral("taken_note"));
        taken = true;
    }
    void giveBack()
    {
        taken = false;
        if (GetParam() == TestEngine::SQLite)
            other->execSQL(QStringLiteral("ROLLBACK"));
        else
            TableTakenByAnotherComputer::giveBack(*other);
    }
    int storedRows(int rowId) const
    {
        return other->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM taken_note WHERE row_id = %1").arg(rowId)).toInt();
    }

    QWidget window;
    std::unique_ptr<Data::Connection> other;
    bool taken = false;
};

// What a work beside the window did while the table was taken: how long it took, the longest the
// window went without answering, and what it told (empty: it went through).
struct WentBeside {
    qint64 tookMs = -1;
    qint64 stalledMs = -1;
    QString told;
    QString code;
};

WentBeside runBeside(const std::function<void()> &work)
{
    WentBeside went;
    WindowAnswers answers;
    if (!answers.listening()) {
        ADD_FAILURE() << answers.error().toStdString();
        return went;
    }
    WindowAnswers::longestStallMs();
    QElapsedTimer took;
    took.start();
    try {
        work();
    } catch (const Data::DbError &error) {
        went.told = error.message();
        went.code = error.nativeCode();
    }
    went.tookMs = took.elapsed();
    went.stalledMs = WindowAnswers::longestStallMs();
    return went;
}

// A list of the screen read again, a list opened and a save, each while the other computer holds
// the table, then once it let go.
TEST_P(TableTakenBeside, AReadOrAStoreWaitsTheLockWaitSaysSoAndGoesThroughOnceTheTableIsFree)
{
    Data::Query list;
    list.setConnection(connection.get());
    list.setSql(QStringLiteral("SELECT row_id, note FROM taken_note ORDER BY row_id"));
    list.updateOptions().readOnly = true;
    list.open();
    Data::Query opened;
    opened.setConnection(connection.get());
    opened.setSql(QStringLiteral("SELECT row_id, note FROM taken_note ORDER BY row_id"));
    opened.updateOptions().readOnly = true;
    Data::Query notes;
    notes.setConnection(connection.get());
    notes.setSql(QStringLiteral("SELECT row_id, note FROM taken_note ORDER BY row_id"));
    notes.setCachedUpdates(true);
    notes.open();
    // Another computer's note, for the reads to find.
    other->execSQL(QStringLiteral("INSERT INTO taken_note (row_id, note) VALUES (2, 'second')"));

    struct Work {
        const char *what;
        std::function<void()> run;
        std::function<void()> expectDone;
    };
    const Work works[] = {
        {"the lists read again",
         [&] { EXPECT_TRUE(RefreshListsBesideTheWindow({&list}, QStringLiteral("Reading the lists again..."))); },
         [&] { EXPECT_EQ(list.recordCount(), 2); }},
        {"a list opened", [&] { OpenBesideTheWindow(opened, QStringLiteral("Reading the notes...")); },
         [&] {
             ASSERT_TRUE(opened.isActive());
             EXPECT_EQ(opened.recordCount(), 2);
         }},
        {"a save",
         [&] {
             if (!notes.updatesPending()) {
                 notes.append();
                 notes.fieldByName(QStringLiteral("row_id"))->setAsInteger(3);
                 notes.fieldByName(QStringLiteral("note"))->setAsString(QStringLiteral("third"));
                 notes.post();
             }
             bool cancelled = false;
             QString failure, code;
             const int failed = ApplyAndCommitBeside(notes, QStringLiteral("Saving"), QStringLiteral("Saving the note..."), cancelled, &failure, &code);
             EXPECT_FALSE(cancelled);
             // A refused row, or the save given up outside a row (SQLite's transaction waits for
             // the file as it begins).
             if (failed != 0)
                 throw Data::DbError(failure, code);
         },
         [&] {
             EXPECT_EQ(storedRows(3), 1);
             EXPECT_FALSE(notes.updatesPending());
         }},
    };
    for (const Work &work : works) {
        SCOPED_TRACE(work.what);
        take();
        const WentBeside held = runBeside(work.run);
        giveBack();
        EXPECT_TRUE(TLockWait::IsLockTimeout(Data::DbError(held.told, held.code), connection->rdbmsKind()))
            << "told: " << held.told.toStdString() << " (" << held.code.toStdString() << ")";
        EXPECT_EQ(held.told, QString::fromLatin1(Data::DbError::LockedMessage));
        EXPECT_GE(held.tookMs, (TLockWait::Seconds - 1) * 1000) << "it did not wait for the other computer";
        EXPECT_LT(held.tookMs, (TLockWait::Seconds + 12) * 1000) << "it waited past the lock wait";
        EXPECT_GE(held.stalledMs, 0);
        EXPECT_LT(held.stalledMs, 1000) << "the window did not answer for " << held.stalledMs << " ms";
        if (std::string(work.what) == "a save") {
            EXPECT_EQ(storedRows(3), 0) << "the refused save stored its row";
        }

        const WentBeside free = runBeside(work.run);
        EXPECT_EQ(free.told, QString()) << "once the table is free";
        work.expectDone();
    }
}

VENDREL_ALL_ENGINES(TableTakenBeside);

} // namespace
