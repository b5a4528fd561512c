#pragma once

#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "support/Operator/ProgressBeside.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"

// Another computer takes a whole table (an upgrade altering it, a table lock): its request waits
// behind whatever holds the table (the clerk's line waiting on the row it holds) and takes it as
// soon as that is done, for at most holdAtMostMs unless let go sooner.
class TableTakenByAnotherComputer {
public:
    TableTakenByAnotherComputer(const Data::Connection &mine, const QString &table, int holdAtMostMs)
        : m_mine(mine), m_table(table), m_holdAtMostMs(holdAtMostMs), m_taking([this] { take(); })
    {
    }
    ~TableTakenByAnotherComputer()
    {
        letGo();
        m_taking.join();
    }
    // Whether a request waits for the table's lock (asked over a session of the test's own): the
    // other computer's own (a table lock), or a read of the table behind it.
    enum class Waiting { ItsLock, ARead };
    static bool waits(Data::Connection &watcher, Waiting who)
    {
        const bool own = who == Waiting::ItsLock;
        const QString sql = watcher.rdbmsKind() == Data::Engine::PostgreSQL
            ? QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND mode = '%1'").arg(own ? "AccessExclusiveLock" : "AccessShareLock")
            : QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE info LIKE '%1%' AND state LIKE 'Waiting%'")
                  .arg(own ? "LOCK TABLES" : "SELECT");
        return watcher.execSQLScalar(sql).toInt() > 0;
    }
    bool took() const { return m_took; }
    // The whole table taken over the session (until giveBack): on PostgreSQL a table lock in a
    // transaction, on MariaDB a table lock of the session.
    static void takeOver(Data::Connection &session, const QString &table)
    {
        if (session.rdbmsKind() == Data::Engine::PostgreSQL) {
            session.startTransaction();
            session.execSQL(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
        } else {
            session.execSQL(QStringLiteral("LOCK TABLES %1 WRITE").arg(table));
        }
    }
    static void giveBack(Data::Connection &session)
    {
        if (session.rdbmsKind() == Data::Engine::PostgreSQL)
            session.rollback();
        else
            session.execSQL(QStringLiteral("UNLOCK TABLES"));
    }
    void letGo()
    {
        const std::lock_guard lock(m_mutex);
        m_letGo = true;
        m_wake.notify_all();
    }

private:
    void take()
    {
        const std::unique_ptr<Data::Connection> session = OpenSecondSession(m_mine);
        takeOver(*session, m_table);
        m_took = true;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(m_holdAtMostMs), [this] { return m_letGo; });
        }
        giveBack(*session);
    }

    const Data::Connection &m_mine;
    QString m_table;
    int m_holdAtMostMs;
    std::atomic_bool m_took = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_letGo = false;
    std::thread m_taking;
};

// Another computer that takes a whole table over and over (a job that locks it in turns): each
// time it is let go (a read waited behind it) it asks for the table again at once, until
// stopped; each hold lasts at most holdAtMostMs. Every read the window's thread makes while
// what follows a store runs then stalls the window, not only the first.
class TableTakenOverAndOver {
public:
    TableTakenOverAndOver(const Data::Connection &mine, const QString &table, int holdAtMostMs)
        : m_mine(mine), m_table(table), m_holdAtMostMs(holdAtMostMs), m_taking([this] { takeInTurns(); })
    {
    }
    ~TableTakenOverAndOver()
    {
        stop();
        m_taking.join();
    }
    int takings() const { return m_takings; }
    bool holds() const { return m_holds; }
    // Whether another session waits for a table lock (a read or a write of the table behind this
    // computer's hold; asked over a session of the test's own).
    static bool othersWait(Data::Connection &watcher)
    {
        const QString sql = watcher.rdbmsKind() == Data::Engine::PostgreSQL
            ? QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND locktype = 'relation' AND mode <> 'AccessExclusiveLock'")
            : QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE state LIKE 'Waiting for table%' AND info NOT LIKE 'LOCK TABLES%'");
        return watcher.execSQLScalar(sql).toInt() > 0;
    }
    // On the window's thread, every 20 ms while it lives: the hold is let go once another session
    // waits behind it. A read the window's thread makes meanwhile stops this too, and the window
    // stalls until the hold ends by itself.
    class LetGoWhenOthersWait {
    public:
        LetGoWhenOthersWait(TableTakenOverAndOver &taking, const Data::Connection &mine) : m_watcher(OpenSecondSession(mine))
        {
            QObject::connect(&m_stage, &QTimer::timeout, [this, &taking] {
                if (taking.holds() && othersWait(*m_watcher))
                    taking.letGo();
            });
            m_stage.start(20);
        }

    private:
        std::unique_ptr<Data::Connection> m_watcher;
        QTimer m_stage;
    };
    // Lets go of this hold; the table is asked for again at once.
    void letGo()
    {
        const std::lock_guard lock(m_mutex);
        m_letGo = true;
        m_wake.notify_all();
    }
    void stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_wake.notify_all();
    }

private:
    void takeInTurns()
    {
        const std::unique_ptr<Data::Connection> session = OpenSecondSession(m_mine);
        for (;;) {
            {
                const std::lock_guard lock(m_mutex);
                if (m_stopped)
                    return;
            }
            TableTakenByAnotherComputer::takeOver(*session, m_table);
            ++m_takings;
            m_holds = true;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait_for(lock, std::chrono::milliseconds(m_holdAtMostMs), [this] { return m_letGo || m_stopped; });
                m_letGo = false;
            }
            m_holds = false;
            TableTakenByAnotherComputer::giveBack(*session);
        }
    }

    const Data::Connection &m_mine;
    QString m_table;
    int m_holdAtMostMs;
    std::atomic_int m_takings = 0;
    std::atomic_bool m_holds = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_letGo = false;
    bool m_stopped = false;
    std::thread m_taking;
};

// The longest the window went without answering while `work` ran, the other computer taking its
// table over and over and letting each hold go once another session waits behind it (a read
// beside the window); a read the window's thread made stalls it until the hold ends by itself.
// A window whose answers cannot be heard fails the test.
inline qint64 LongestStallWhileTakenOverAndOver(TableTakenOverAndOver &taking, const Data::Connection &mine, const std::function<void()> &work)
{
    const TableTakenOverAndOver::LetGoWhenOthersWait stage(taking, mine);
    WindowAnswers answers;
    if (!answers.listening()) {
        ADD_FAILURE() << answers.error().toStdString();
        return -1;
    }
    WindowAnswers::longestStallMs();
    work();
    return WindowAnswers::longestStallMs();
}

// How an operator's action went while another computer took its table over and over.
struct TakenOverAndOverDuringTheAction {
    // The longest the window went without answering, from the action to half a second after
    // what it leads to showed (-1: the window's answers could not be watched, or the table was
    // never taken).
    qint64 stalledMs = -1;
    // How often the other computer took the table meanwhile.
    int takings = 0;
    // What the action leads to showed within 15 s, no progress window left.
    bool shown = false;
};

// The office's window the operator works from (a designer, an editor, a print is opened from
// it), shown and exposed: the window's answers are watched on a window the screen shows.
inline void ShowOfficeWindow(QWidget &window)
{
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// The operator's action (a store, a delete, opening the designer) on a shown window of the
// program's while another computer takes `table` over and over, from before the action begins,
// letting go whenever a request waits behind it, until `shown` (what the action leads to, on the
// screen) holds. Every read the window's thread makes meanwhile stalls the window.
inline TakenOverAndOverDuringTheAction WhileTheTableIsTakenOverAndOver(const Data::Connection &mine, const QString &table,
                                                                      const std::function<void()> &act, const std::function<bool()> &shown)
{
    TakenOverAndOverDuringTheAction went;
    TableTakenOverAndOver taking(mine, table, 4000);
    if (!QTest::qWaitFor([&] { return taking.holds(); }, 5000)) {
        ADD_FAILURE() << "the other computer never took " << table.toStdString();
        return went;
    }
    {
        const TableTakenOverAndOver::LetGoWhenOthersWait stage(taking, mine);
        WindowAnswers answers;
        if (!answers.listening()) {
            ADD_FAILURE() << answers.error().toStdString();
            return went;
        }
        WindowAnswers::longestStallMs();
        act();
        went.shown = QTest::qWaitFor([&] { return shown() && !ShownProgressBeside(); }, 15000);
        QTest::qWait(500);
        went.stalledMs = WindowAnswers::longestStallMs();
    }
    went.takings = taking.takings();
    return went;
}

// How the clerk's save went while another computer took its table (SaveWhileTheTableIsTaken).
struct TableTakenDuringTheSave {
    // The longest the window went without answering while the save ran.
    qint64 stalledMs = -1;
    // The row's holder let go, the table's request in place.
    bool rowLetGo = false;
    // The other computer took the table at last.
    bool taken = false;
};

// The clerk's save while `holder` holds a row it writes: once the save's progress window shows,
// another computer asks for the whole table; the row is let go when that request waits
// (ItsLock) or once the table is taken (ARead), and the table once a read of it waits behind
// it (unless it is kept to the end), or after 4 s. A read the window's thread makes after the
// save then stalls the window.
inline TableTakenDuringTheSave SaveWhileTheTableIsTaken(const Data::Connection &mine, HeldByOtherComputer &holder, const QString &table,
                                                        const std::function<void()> &save, TableTakenByAnotherComputer::Waiting letTheRowGoWhen,
                                                        bool keptToTheEnd = false)
{
    using Waiting = TableTakenByAnotherComputer::Waiting;
    const std::unique_ptr<Data::Connection> watcher = OpenSecondSession(mine);
    std::unique_ptr<TableTakenByAnotherComputer> taking;
    TableTakenDuringTheSave went;
    QTimer stage;
    QObject::connect(&stage, &QTimer::timeout, [&] {
        if (!taking && ShownProgressBeside()) {
            taking = std::make_unique<TableTakenByAnotherComputer>(mine, table, 4000);
        } else if (taking && !went.rowLetGo) {
            if (letTheRowGoWhen == Waiting::ItsLock ? taking->waits(holder.session(), Waiting::ItsLock) : taking->took()) {
                went.rowLetGo = true;
                holder.letGo();
            }
        } else if (taking && went.rowLetGo && !keptToTheEnd && taking->waits(*watcher, Waiting::ARead)) {
            taking->letGo();
        }
    });
    stage.start(20);
    WindowAnswers answers;
    if (!answers.listening())
        return went;
    WindowAnswers::longestStallMs();
    save();
    went.stalledMs = WindowAnswers::longestStallMs();
    stage.stop();
    went.taken = taking && QTest::qWaitFor([&] { return taking->took(); }, 5000);
    return went;
}
