// The session beside the window is kept from one work to the next: a save and the reads after it
// go over one session, which holds nothing between works (another computer takes the table at
// once), and which is let go when the program's session is opened again or names another
// database, when a work was cancelled or failed, and when its server ended it.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/EngineFixture.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "support/WaitFor.h"

namespace {

void clickProgressCancel()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *progress = qobject_cast<QProgressDialog *>(window); progress && progress->isVisible())
            if (QPushButton *cancel = progress->findChild<QPushButton *>())
                QTest::mouseClick(cancel, Qt::LeftButton);
}

class KeptSideSession : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection->execSQL(QStringLiteral("CREATE TABLE kept_note (row_id INTEGER PRIMARY KEY, note VARCHAR(20))"));
        connection->execSQL(QStringLiteral("INSERT INTO kept_note (row_id, note) VALUES (1, 'first')"));
    }

    void TearDown() override
    {
        third.reset();
        if (QSqlDatabase::contains(ThirdName))
            QSqlDatabase::removeDatabase(ThirdName);
        EngineTest::TearDown();
    }

    bool sqlite() const { return GetParam() == TestEngine::SQLite; }
    bool postgres() const { return GetParam() == TestEngine::PostgreSQL; }

    // The session a work went over: the server's number of it, or on SQLite a mark the session
    // keeps for its life (a temporary table of its own).
    QString sessionOf(TSideWork &work)
    {
        if (postgres())
            return work.Connection.execSQLScalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
        if (!sqlite())
            return work.Connection.execSQLScalar(QStringLiteral("SELECT CONNECTION_ID()")).toString();
        work.Connection.execSQL(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kept_mark AS SELECT '%1' AS id")
                                    .arg(QUuid::createUuid().toString(QUuid::Id128)));
        return work.Connection.execSQLScalar(QStringLiteral("SELECT id FROM kept_mark")).toString();
    }

    // A work beside the window that tells its session, and the thread it ran on.
    QString sessionBeside(QThread **ranOn = nullptr)
    {
        QString session;
        EXPECT_TRUE(RunOnSideSession(*connection, QStringLiteral("Reading"), QStringLiteral("Reading..."), [&](TSideWork &work) {
            EXPECT_TRUE(work.Beside);
            session = sessionOf(work);
            if (ranOn)
                *ranOn = QThread::currentThread();
        }));
        return session;
    }

    // Another computer on the same database, through a QtSql connection of its own.
    QSqlDatabase &thirdComputer()
    {
        if (!third) {
            if (sqlite()) {
                third = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ThirdName));
                third->setDatabaseName(connection->params().value(QStringLiteral("Database")));
                third->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
                EXPECT_TRUE(third->open());
            } else {
                third = std::make_unique<QSqlDatabase>(scratch->open(ThirdName));
            }
        }
        return *third;
    }

    bool thirdRuns(const QString &sql)
    {
        QSqlQuery query(thirdComputer());
        const bool ran = query.exec(sql);
        EXPECT_TRUE(ran) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return ran;
    }

    // Whether the other computer takes the table for itself at once: nothing of the session kept
    // beside the window (a transaction, a statement with rows pending) holds it.
    void expectTableTakenAtOnce(const char *after)
    {
        // The other computer is connected before the clock starts: a connect to a loaded server
        // is no wait for the table.
        thirdComputer();
        QElapsedTimer took;
        took.start();
        if (sqlite()) {
            EXPECT_TRUE(thirdRuns(QStringLiteral("BEGIN EXCLUSIVE"))) << after;
        } else if (postgres()) {
            thirdRuns(QStringLiteral("SET lock_timeout = '1s'"));
            thirdRuns(QStringLiteral("BEGIN"));
            EXPECT_TRUE(thirdRuns(QStringLiteral("LOCK TABLE kept_note IN ACCESS EXCLUSIVE MODE"))) << after;
        } else {
            thirdRuns(QStringLiteral("SET SESSION lock_wait_timeout = 1"));
            EXPECT_TRUE(thirdRuns(QStringLiteral("LOCK TABLES kept_note WRITE"))) << after;
        }
        EXPECT_LT(took.elapsed(), 900) << after;
        thirdRuns(sqlite() || postgres() ? QStringLiteral("ROLLBACK") : QStringLiteral("UNLOCK TABLES"));
    }

    // What the server tells of the session: whether it is still there, and idle outside any
    // transaction.
    bool serverHas(const QString &session)
    {
        QSqlQuery query(thirdComputer());
        query.exec(postgres() ? QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(session)
                              : QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(session));
        return query.next() && query.value(0).toInt() > 0;
    }
    void expectIdleOutsideTransactions(const QString &session)
    {
        QSqlQuery query(thirdComputer());
        if (postgres()) {
            ASSERT_TRUE(query.exec(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = %1").arg(session)));
            ASSERT_TRUE(query.next());
            EXPECT_EQ(query.value(0).toString(), QStringLiteral("idle"));
        } else {
            ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = %1").arg(session)));
            ASSERT_TRUE(query.next());
            EXPECT_EQ(query.value(0).toInt(), 0);
        }
    }
    void expectGoneFromServer(const QString &session)
    {
        if (sqlite())
            return;
        EXPECT_TRUE(WaitFor([&] { return !serverHas(session); }, 5000)) << "session " << session.toStdString() << " is still open";
    }
    // With the program's session closed: the session beside is gone too (on SQLite, no file of
    // the process is open on the database any more).
    void expectClosed(const QString &session)
    {
        if (!sqlite()) {
            expectGoneFromServer(session);
            return;
        }
        const QString file = QFileInfo(connection->params().value(QStringLiteral("Database"))).canonicalFilePath();
        const auto fileOpen = [&] {
            const QDir descriptors(QStringLiteral("/proc/self/fd"));
            for (const QString &each : descriptors.entryList(QDir::Files | QDir::System))
                if (QFileInfo(descriptors.filePath(each)).symLinkTarget() == file)
                    return true;
            return false;
        };
        EXPECT_TRUE(WaitFor([&] { return !fileOpen(); }, 5000)) << file.toStdString() << " is still open";
    }

    // Another computer holds the first row; the work that waits on it is cancelled once it has
    // waited a moment, as the user presses Cancel in the progress window.
    void holdTheRowAndCancelSoon(QTimer &cancel)
    {
        thirdRuns(QStringLiteral("BEGIN"));
        thirdRuns(QStringLiteral("UPDATE kept_note SET note = 'held' WHERE row_id = 1"));
        cancel.setSingleShot(true);
        cancel.callOnTimeout([] { clickProgressCancel(); });
        cancel.start(1200);
    }

    // The server ends the session, as a restart or its idle time-out does, and has let it go.
    void endOnTheServer(const QString &session)
    {
        QSqlQuery end(thirdComputer());
        EXPECT_TRUE(end.exec(postgres() ? QStringLiteral("SELECT pg_terminate_backend(%1)").arg(session) : QStringLiteral("KILL %1").arg(session)))
            << end.lastError().text().toStdString();
        ASSERT_TRUE(WaitFor([&] { return !serverHas(session); }, 5000)) << "session " << session.toStdString();
    }

    int count(const char *sql)
    {
        QSqlQuery read(thirdComputer());
        EXPECT_TRUE(read.exec(QString::fromLatin1(sql)) && read.next()) << read.lastError().text().toStdString();
        return read.value(0).toInt();
    }

    // The note of the row as another computer reads it; empty when there is no such row.
    QString noteOf(int row)
    {
        QSqlQuery read(thirdComputer());
        EXPECT_TRUE(read.exec(QStringLiteral("SELECT note FROM kept_note WHERE row_id = %1").arg(row))) << read.lastError().text().toStdString();
        return read.next() ? read.value(0).toString() : QString();
    }

    static inline const QString ThirdName = QStringLiteral("kept-side-session-third");
    std::unique_ptr<QSqlDatabase> third;
};

TEST_P(KeptSideSession, WorksOneAfterAnotherGoOverOneSessionThatHoldsNothingBetweenThem)
{
    QThread *firstThread = nullptr;
    const QString first = sessionBeside(&firstThread);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(firstThread, QThread::currentThread());
    expectTableTakenAtOnce("a work");

    // The list read again beside the window, as a save's reads go.
    Data::Query notes;
    notes.setConnection(connection.get());
    notes.setSql(QStringLiteral("SELECT row_id, note FROM kept_note ORDER BY row_id"));
    notes.setCachedUpdates(true);
    notes.open();
    connection->execSQL(QStringLiteral("INSERT INTO kept_note (row_id, note) VALUES (2, 'second')"));
    ASSERT_TRUE(RefreshBesideTheWindow(notes, QStringLiteral("Reading the notes again...")));
    EXPECT_EQ(notes.recordCount(), 2);
    expectTableTakenAtOnce("a read");

    // A store beside the window: its transaction committed, nothing left of it.
    notes.append();
    notes.fieldByName(QStringLiteral("row_id"))->setAsInteger(3);
    notes.fieldByName(QStringLiteral("note"))->setAsString(QStringLiteral("third"));
    notes.post();
    bool cancelled = true;
    EXPECT_EQ(ApplyAndCommitBeside(notes, QStringLiteral("Saving"), QStringLiteral("Saving the note..."), cancelled), 0);
    EXPECT_FALSE(cancelled);
    expectTableTakenAtOnce("a store");
    QSqlQuery stored(thirdComputer());
    ASSERT_TRUE(stored.exec(QStringLiteral("SELECT note FROM kept_note WHERE row_id = 3")) && stored.next());
    EXPECT_EQ(stored.value(0).toString(), QStringLiteral("third"));

    QThread *lastThread = nullptr;
    EXPECT_EQ(sessionBeside(&lastThread), first) << "each work opened a session of its own";
    EXPECT_EQ(lastThread, firstThread);
    if (!sqlite())
        expectIdleOutsideTransactions(first);
}

// A step added to an apply beside the window (a save's reads of its lists) runs in the apply's own
// work and transaction, after the rows went in and before the commit: it reads the rows stored,
// which no other computer sees yet, and a step that fails stores nothing. Without an apply to send
// it, or once the apply was sent, nothing takes the step.
TEST_P(KeptSideSession, AStepAddedToAnApplyRunsInItsTransactionBeforeTheCommit)
{
    Data::Query notes;
    notes.setConnection(connection.get());
    notes.setSql(QStringLiteral("SELECT row_id, note FROM kept_note ORDER BY row_id"));
    notes.setCachedUpdates(true);
    notes.open();
    EXPECT_FALSE(TApplyBeside::AlsoInTheWork(notes, [](TSideWork &) {})) << "taken without an apply";
    // Each row by its note: SQLite numbers a new row itself.
    const auto countSeenByTheThird = [&](int row) {
        QSqlQuery seen(thirdComputer());
        EXPECT_TRUE(seen.exec(QStringLiteral("SELECT COUNT(*) FROM kept_note WHERE note = 'mine %1'").arg(row)) && seen.next())
            << seen.lastError().text().toStdString();
        return seen.value(0).toInt();
    };
    const auto append = [&](int row) {
        notes.append();
        notes.fieldByName(QStringLiteral("row_id"))->setAsInteger(row);
        notes.fieldByName(QStringLiteral("note"))->setAsString(QStringLiteral("mine %1").arg(row));
        notes.post();
    };

    struct Cases {
        const char *what;
        bool fails;
    } const cases[] = {{"a step that reads", false}, {"a step that fails", true}};
    int row = 10;
    for (const Cases &c : cases) {
        ++row;
        append(row);
        bool inTransaction = false, beside = false;
        QString readThere;
        int seenByTheThird = -1;
        {
            const TApplyBeside apply(notes, QStringLiteral("Saving"), QStringLiteral("Saving the note..."));
            ASSERT_TRUE(TApplyBeside::AlsoInTheWork(notes, [&](TSideWork &work) {
                beside = work.Beside;
                inTransaction = work.Connection.inTransaction();
                readThere = work.Connection.execSQLScalar(QStringLiteral("SELECT note FROM kept_note WHERE note = 'mine %1'").arg(row)).toString();
                seenByTheThird = countSeenByTheThird(row);
                if (c.fails)
                    throw VdError(QStringLiteral("The read failed."));
            })) << c.what;
            QString message;
            const int failed = ApplyAndCommitUpdates(&notes, 0, &message);
            EXPECT_EQ(failed != 0, c.fails) << c.what << ": " << message.toStdString();
            EXPECT_FALSE(TApplyBeside::AlsoInTheWork(notes, [](TSideWork &) {})) << c.what << ": taken after the apply was sent";
        }
        EXPECT_TRUE(beside) << c.what;
        EXPECT_TRUE(inTransaction) << c.what;
        EXPECT_EQ(readThere, QStringLiteral("mine %1").arg(row)) << c.what << ": the step did not see the row stored";
        EXPECT_EQ(seenByTheThird, 0) << c.what << ": the row was committed before the step";
        EXPECT_EQ(countSeenByTheThird(row), c.fails ? 0 : 1) << c.what;
        if (notes.updatesPending())
            notes.cancelUpdates();
    }
    expectTableTakenAtOnce("the applies");
}

// On SQLite the session beside passes on what its triggers raise to the program's listeners, as
// the server does on PostgreSQL: after each work, not only once the session closes.
class KeptSqliteSideSession : public KeptSideSession {};

TEST_P(KeptSqliteSideSession, PassesOnWhatItsTriggersRaiseToTheProgramAfterEachWork)
{
    QStringList heard;
    QObject::connect(connection.get(), &Data::Connection::notification, connection.get(),
                     [&](const QString &name, const QString &payload) { heard << name + QLatin1Char('=') + payload; });
    ASSERT_TRUE(connection->subscribe(QStringLiteral("kept_note_changed")));
    QString first;
    for (const char *payload : {"1", "2"}) {
        QString session;
        ASSERT_TRUE(RunOnSideSession(*connection, QStringLiteral("Saving"), QStringLiteral("Saving..."), [&](TSideWork &work) {
            session = sessionOf(work);
            work.Connection.execSQL(QStringLiteral("SELECT pg_notify('kept_note_changed', '%1')").arg(QLatin1String(payload)));
        }));
        if (first.isEmpty())
            first = session;
        EXPECT_EQ(session, first);
        EXPECT_TRUE(WaitFor([&] { return heard.contains(QStringLiteral("kept_note_changed=") + QLatin1String(payload)); }, 3000))
            << heard.join(',').toStdString();
    }
}

// The program's session opened again (a lost session taken up, another database chosen): the
// works after it go over a session of the database as it now is, and the old one is closed.
enum class Reopened { Reconnect, AnotherDatabase };

TEST_P(KeptSideSession, IsLetGoWhenTheProgramsSessionIsOpenedAgainOrNamesAnotherDatabase)
{
    for (const Reopened how : {Reopened::Reconnect, Reopened::AnotherDatabase}) {
        const char *what = how == Reopened::Reconnect ? "reconnect" : "another database";
        const QString before = sessionBeside();
        ASSERT_EQ(sessionBeside(), before) << what;
        QString expectedDatabase;
        std::unique_ptr<ScratchDatabase> other;
        if (how == Reopened::Reconnect) {
            ASSERT_TRUE(connection->reconnect()) << what;
        } else {
            // Closed with the program's session, not at the next work.
            connection->close();
            expectClosed(before);
            if (sqlite()) {
                expectedDatabase = folder.filePath(QStringLiteral("other.sqlite"));
            } else {
                other = std::make_unique<ScratchDatabase>(scratch->engine(), scratch->server());
                expectedDatabase = other->name();
            }
            connection->params().setValue(QStringLiteral("Database"), expectedDatabase);
            connection->open();
        }
        const QString after = sessionBeside();
        EXPECT_NE(after, before) << what;
        EXPECT_EQ(sessionBeside(), after) << what << ": kept again";
        expectGoneFromServer(before);
        if (how == Reopened::AnotherDatabase) {
            QString database;
            ASSERT_TRUE(RunOnSideSession(*connection, QStringLiteral("Reading"), QStringLiteral("Reading..."), [&](TSideWork &work) {
                database = sqlite() ? work.Connection.execSQLScalar(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'")).toString()
                         : postgres() ? work.Connection.execSQLScalar(QStringLiteral("SELECT current_database()")).toString()
                                      : work.Connection.execSQLScalar(QStringLiteral("SELECT DATABASE()")).toString();
            }));
            EXPECT_EQ(database, expectedDatabase);
            // Back to the test's own database, whose scratch outlives the other.
            const QString session = sessionBeside();
            connection->close();
            connection->params().setValue(QStringLiteral("Database"), sqlite() ? folder.filePath(QStringLiteral("test.sqlite")) : scratch->name());
            connection->open();
            EXPECT_NE(sessionBeside(), session);
            expectGoneFromServer(session);
        }
    }
}

// A work that ended badly leaves its session behind: a Cancel's request to the server may still
// be on its way, and a failure may have left the session in any state. The next work goes over a
// new session, which is kept in its turn.
enum class EndedBadly { Cancelled, Failed, EndedByItsServer };

TEST_P(KeptSideSession, AWorkThatEndedBadlyLeavesItsSessionBehind)
{
    for (const EndedBadly how : {EndedBadly::Cancelled, EndedBadly::Failed, EndedBadly::EndedByItsServer}) {
        const char *what = how == EndedBadly::Cancelled ? "cancelled" : how == EndedBadly::Failed ? "failed" : "ended by its server";
        if (how == EndedBadly::EndedByItsServer && sqlite())
            continue;
        const QString before = sessionBeside();
        switch (how) {
        case EndedBadly::Cancelled: {
            QTimer cancel;
            holdTheRowAndCancelSoon(cancel);
            bool wentOn = false;
            EXPECT_FALSE(RunOnSideSession(*connection, QStringLiteral("Saving"), QStringLiteral("Saving the note..."), [&](TSideWork &work) {
                EXPECT_EQ(sessionOf(work), before);
                InOneTransaction(work, [&] { work.Connection.execSQL(QStringLiteral("UPDATE kept_note SET note = 'mine' WHERE row_id = 1")); });
                wentOn = true;
            })) << what;
            EXPECT_FALSE(wentOn) << what;
            thirdRuns(QStringLiteral("ROLLBACK"));
            break;
        }
        case EndedBadly::Failed:
            EXPECT_THROW(RunOnSideSession(*connection, QStringLiteral("Reading"), QStringLiteral("Reading..."),
                                          [&](TSideWork &work) {
                                              EXPECT_EQ(sessionOf(work), before);
                                              throw VdError(QStringLiteral("The work failed."));
                                          }),
                         VdError)
                << what;
            break;
        case EndedBadly::EndedByItsServer: {
            QSqlQuery end(thirdComputer());
            EXPECT_TRUE(end.exec(postgres() ? QStringLiteral("SELECT pg_terminate_backend(%1)").arg(before) : QStringLiteral("KILL %1").arg(before)));
            ASSERT_TRUE(WaitFor([&] { return !serverHas(before); }, 5000));
            // Asked again once idle for a second: a save and its reads come well within it.
            QThread::msleep(1100);
            break;
        }
        }
        QString after;
        EXPECT_NO_THROW(after = sessionBeside()) << what;
        EXPECT_FALSE(after.isEmpty()) << what;
        EXPECT_NE(after, before) << what;
        EXPECT_EQ(sessionBeside(), after) << what << ": kept again";
        expectGoneFromServer(before);
        // The work after a Cancel is not stopped by it: it stores.
        bool stored = false;
        EXPECT_TRUE(RunOnSideSession(*connection, QStringLiteral("Saving"), QStringLiteral("Saving the note..."), [&](TSideWork &work) {
            InOneTransaction(work, [&] { work.Connection.execSQL(QStringLiteral("UPDATE kept_note SET note = 'after' WHERE row_id = 1")); });
            stored = true;
        })) << what;
        EXPECT_TRUE(stored) << what;
    }
}

// The server ends the kept session less than the second after its last work in which it would
// be asked whether it still has it (a restart, a server that ends idle sessions): the next work
// notices at its first statement and goes on in a new session, the user seeing no failure,
// whether it reads or stores, over the session's own statements or a dataset's, or reads as a
// report reads (a query that may only read, which PostgreSQL keeps prepared in the session).
enum class NextWork { Read, ListRead, ReportRead, Save, DatasetStore };

// A server ends sessions; a file has none to end.
class KeptServerSideSession : public KeptSideSession {};

TEST_P(KeptServerSideSession, ASessionItsServerEndedRightAfterAWorkIsOpenedAgainUnseen)
{
    Data::Query notes;
    notes.setConnection(connection.get());
    notes.setSql(QStringLiteral("SELECT row_id, note FROM kept_note ORDER BY row_id"));
    notes.setCachedUpdates(true);
    notes.open();
    int reported = -1;
    const auto readReport = [&] {
        return RunOnSideSession(*connection, QStringLiteral("Report"), QStringLiteral("Reading the report..."), [&](TSideWork &work) {
            Data::Query report;
            report.setConnection(&work.Connection);
            report.setSql(QStringLiteral("SELECT COUNT(*) AS notes FROM kept_note"));
            report.setSelectOnly(true);
            report.open();
            reported = report.fieldByName(QStringLiteral("notes"))->asInteger();
        });
    };
    int nextRow = 10;
    for (const NextWork next : {NextWork::Read, NextWork::ListRead, NextWork::ReportRead, NextWork::Save, NextWork::DatasetStore}) {
        const char *what = next == NextWork::Read       ? "read"
                         : next == NextWork::ListRead   ? "list read"
                         : next == NextWork::ReportRead ? "report read"
                         : next == NextWork::Save       ? "save"
                                                        : "dataset store";
        // The report's statement read once already in the session, and kept there.
        // The next work must come within the second in which the session is not asked for; on a
        // loaded machine the end and the other writer's row may take longer, and then the round
        // is made again on a fresh session.
        QElapsedTimer sinceWork;
        QString before;
        for (int round = 0; round < 5; ++round) {
            ASSERT_TRUE(readReport()) << what;
            before = sessionBeside();
            sinceWork.start();
            endOnTheServer(before);
            connection->execSQL(QStringLiteral("INSERT INTO kept_note (row_id, note) VALUES (%1, 'by another')").arg(++nextRow));
            if (sinceWork.elapsed() < 1000)
                break;
        }
        ASSERT_LT(sinceWork.elapsed(), 1000) << what << ": the session would be asked for first";
        switch (next) {
        case NextWork::Read: {
            QString note;
            EXPECT_NO_THROW(EXPECT_TRUE(RunOnSideSession(*connection, QStringLiteral("Reading"), QStringLiteral("Reading..."), [&](TSideWork &work) {
                note = work.Connection.execSQLScalar(QStringLiteral("SELECT note FROM kept_note WHERE row_id = %1").arg(nextRow)).toString();
            }))) << what;
            EXPECT_EQ(note, QStringLiteral("by another")) << what;
            break;
        }
        case NextWork::ListRead:
            EXPECT_NO_THROW(EXPECT_TRUE(RefreshBesideTheWindow(notes, QStringLiteral("Reading the notes again...")))) << what;
            EXPECT_TRUE(notes.locate(QStringLiteral("row_id"), nextRow)) << what;
            break;
        case NextWork::ReportRead:
            EXPECT_NO_THROW(EXPECT_TRUE(readReport())) << what;
            EXPECT_EQ(reported, count("SELECT COUNT(*) FROM kept_note")) << what;
            break;
        case NextWork::Save:
            EXPECT_NO_THROW(EXPECT_TRUE(RunOnSideSession(*connection, QStringLiteral("Saving"), QStringLiteral("Saving the note..."), [&](TSideWork &work) {
                InOneTransaction(work, [&] { work.Connection.execSQL(QStringLiteral("UPDATE kept_note SET note = 'saved' WHERE row_id = %1").arg(nextRow)); });
            }))) << what;
            EXPECT_EQ(noteOf(nextRow), QStringLiteral("saved")) << what;
            break;
        case NextWork::DatasetStore: {
            notes.append();
            notes.fieldByName(QStringLiteral("row_id"))->setAsInteger(++nextRow);
            notes.fieldByName(QStringLiteral("note"))->setAsString(QStringLiteral("typed"));
            notes.post();
            bool cancelled = true;
            QString failure;
            EXPECT_NO_THROW(EXPECT_EQ(ApplyAndCommitBeside(notes, QStringLiteral("Saving"), QStringLiteral("Saving the note..."), cancelled, &failure), 0)
                            << failure.toStdString())
                << what;
            EXPECT_FALSE(cancelled) << what;
            EXPECT_EQ(noteOf(nextRow), QStringLiteral("typed")) << what;
            break;
        }
        }
        const QString after = sessionBeside();
        EXPECT_NE(after, before) << what;
        EXPECT_TRUE(serverHas(after)) << what;
        EXPECT_EQ(sessionBeside(), after) << what << ": kept again";
    }
}

// The session opened again under a work is the work's own as one opened for it is: Cancel
// reaches its statement waiting on a row another computer holds, long before the lock wait ends.
TEST_P(KeptServerSideSession, CancelReachesTheSessionOpenedAgainUnderTheWork)
{
    const QString before = sessionBeside();
    endOnTheServer(before);
    QTimer cancel;
    holdTheRowAndCancelSoon(cancel);
    QElapsedTimer took;
    took.start();
    QString renewed;
    bool wentOn = false;
    EXPECT_FALSE(RunOnSideSession(*connection, QStringLiteral("Saving"), QStringLiteral("Saving the note..."), [&](TSideWork &work) {
        renewed = sessionOf(work);
        InOneTransaction(work, [&] { work.Connection.execSQL(QStringLiteral("UPDATE kept_note SET note = 'mine' WHERE row_id = 1")); });
        wentOn = true;
    }));
    EXPECT_LT(took.elapsed(), TLockWait::Seconds * 1000 - 2000) << "Cancel did not reach the statement";
    EXPECT_FALSE(wentOn);
    EXPECT_NE(renewed, before);
    thirdRuns(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(noteOf(1), QStringLiteral("first"));
}

// A session lost once the work may have stored something is the work's failure, told to the
// user and not run again behind them: a work whose first statement writes (the server ended
// the session before it, but a write cut off on its way may have been done), and a work that
// had sent another statement before its session ended. The next work goes over a new session.
enum class LostWhile { FirstStatementWrites, AfterAnotherStatement };

TEST_P(KeptServerSideSession, AWorkThatMayHaveStoredIsNotRunAgainInANewSession)
{
    for (const LostWhile when : {LostWhile::FirstStatementWrites, LostWhile::AfterAnotherStatement}) {
        const char *what = when == LostWhile::FirstStatementWrites ? "first statement writes" : "after another statement";
        // The server ends the session: before the work, or once the work has read (the window's
        // thread goes on answering meanwhile, and ends it from another computer). Ended before,
        // the work must come within the second in which the session is not asked for; on a
        // loaded machine that is missed now and then, and the round is made again.
        QString before;
        QElapsedTimer sinceWork;
        for (int round = 0; round < 5; ++round) {
            thirdRuns(QStringLiteral("UPDATE kept_note SET note = 'first' WHERE row_id = 1"));
            thirdRuns(QStringLiteral("DELETE FROM kept_note WHERE row_id = 2"));
            before = sessionBeside();
            sinceWork.start();
            if (when != LostWhile::FirstStatementWrites)
                break;
            endOnTheServer(before);
            if (sinceWork.elapsed() < 900)
                break;
        }
        ASSERT_LT(sinceWork.elapsed(), 900) << what << ": the session would be asked for first";
        std::atomic_int stage{0};
        QTimer endMidway;
        if (when != LostWhile::FirstStatementWrites) {
            endMidway.setInterval(10);
            endMidway.callOnTimeout([&] {
                if (stage != 1)
                    return;
                endMidway.stop();
                endOnTheServer(before);
                stage = 2;
            });
            endMidway.start();
        }
        EXPECT_THROW(RunOnSideSession(*connection, QStringLiteral("Saving"), QStringLiteral("Saving the note..."),
                                      [&](TSideWork &work) {
                                          if (when == LostWhile::AfterAnotherStatement) {
                                              EXPECT_EQ(work.Connection.execSQLScalar(QStringLiteral("SELECT note FROM kept_note WHERE row_id = 1")).toString(),
                                                        QStringLiteral("first"));
                                              stage = 1;
                                              QElapsedTimer waited;
                                              waited.start();
                                              while (stage != 2 && waited.elapsed() < 5000)
                                                  QThread::msleep(5);
                                              work.Connection.execSQL(QStringLiteral("UPDATE kept_note SET note = 'lost' WHERE row_id = 1"));
                                          } else {
                                              work.Connection.execSQL(QStringLiteral("INSERT INTO kept_note (row_id, note) VALUES (2, 'lost')"));
                                          }
                                      }),
                     Data::DbError)
            << what;
        EXPECT_EQ(noteOf(1), QStringLiteral("first")) << what;
        EXPECT_EQ(noteOf(2), QString()) << what;
        const QString after = sessionBeside();
        EXPECT_FALSE(after.isEmpty()) << what;
        EXPECT_NE(after, before) << what;
    }
}

VENDREL_ALL_ENGINES(KeptSideSession);
INSTANTIATE_TEST_SUITE_P(Engines, KeptServerSideSession, testing::Values(TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);
// A server tells its listeners itself.
INSTANTIATE_TEST_SUITE_P(Engines, KeptSqliteSideSession, testing::Values(TestEngine::SQLite), EngineName);

} // namespace
