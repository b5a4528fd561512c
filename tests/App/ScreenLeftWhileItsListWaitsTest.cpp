// A screen opened while another computer holds the table of its list opens without the list and
// reads it again by itself on a session of its own, which waits for the table up to the lock wait
// each time. The operator who leaves the screen, or ends the program, meanwhile does not wait for
// that read: leaving returns at once, the program ends at once, and the read given up comes to
// nothing once the table is free (no word, no crash), the list read as coming back reads it.
#include <QElapsedTimer>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "Database/Helpers/LockWait.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnAnEngine.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/TableTaken.h"

namespace {

// How the operator goes from the screen while its list waits.
enum class Leaving { Home, Exit };

struct LeftScreen {
    SiteEngine engine;
    Leaving leaving;
};

std::string NameOf(const testing::TestParamInfo<LeftScreen> &info)
{
    return ProgramOnAnEngine::EngineName({info.param.engine, 0}) + (info.param.leaving == Leaving::Home ? "Home" : "Exit");
}

class ScreenLeftWhileItsListWaits : public testing::TestWithParam<LeftScreen>, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        siteLogin = true;
        const bool pg = engine() == SiteEngine::PostgreSQL;
        VENDREL_REQUIRE_SERVER(pg ? TestEnvironment::postgres() : TestEnvironment::mariadb());
        ASSERT_NO_FATAL_FAILURE(startProgram(pg ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB));
        TWeighOutSettings settings;
        settings.WeighOutViewType = 1;
        settings.SetAllowInOut(true);
        settings.Save();
        settle();
    }
    void TearDown() override
    {
        giveBack();
        stopProgram();
        // Whatever read is still out ends before the next test's program starts.
        QThreadPool::globalInstance()->waitForDone(30000);
    }

    SiteEngine engine() const { return GetParam().engine; }
    QWidget *page() const
    {
        const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
        return open ? open->detail() : nullptr;
    }
    Data::Query *weighedIn() const
    {
        auto *screen = qobject_cast<TFrameTicket *>(page());
        return screen && screen->DataModule() ? screen->DataModule()->QueryTicketInbound : nullptr;
    }
    // Another computer takes the table over a session of its own.
    void hold(const QString &table)
    {
        const Data::Connection &mine = *DMDatabase->GetConnection();
        other = OpenSecondSession(mine);
        watcher = OpenSecondSession(mine);
        TableTakenByAnotherComputer::takeOver(*other, table);
    }
    void giveBack()
    {
        if (other)
            TableTakenByAnotherComputer::giveBack(*other);
        other.reset();
    }
    // The screen's own read of its list, on the program's pool, waits behind the hold.
    bool readWaits() const
    {
        return QThreadPool::globalInstance()->activeThreadCount() > 0
            && TableTakenByAnotherComputer::waits(*watcher, TableTakenByAnotherComputer::Waiting::ARead);
    }

    std::unique_ptr<Data::Connection> other;
    std::unique_ptr<Data::Connection> watcher;
};

TEST_P(ScreenLeftWhileItsListWaits, ReturnsAtOnceAndTheReadGivenUpComesToNothing)
{
    // Opened once, the screen names its table; then another computer holds it.
    form->dxTileControl1ItemTicket->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return weighedIn() && weighedIn()->isActive(); }, 20000));
    const QString table = TWeighOutSettings().DefaultTicketTable;
    form->ActionHome->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page() && form->dxTileControl1ItemTicket->isEnabled(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(hold(table));

    const qsizetype before = answers->texts().size();
    form->dxTileControl1ItemTicket->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() && answers->texts().size() > before; }, 40000));
    ASSERT_EQ(answers->texts().mid(before), QStringList{QString::fromLatin1(Data::DbError::LockedMessage)});
    ASSERT_FALSE(weighedIn()->isActive());
    // The list's read again by itself now waits for the table, for the whole lock wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readWaits(); }, 20000)) << "the list was not read again while the table was held";

    // Well inside the lock wait the read would wait out; a screen left at once takes a fraction
    // of a second.
    const qint64 promptlyMs = TLockWait::Seconds * 1000 / 2;
    QElapsedTimer leaving;
    leaving.start();
    if (GetParam().leaving == Leaving::Home) {
        form->ActionHome->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page(); }, 20000));
    } else {
        // Exit, "Are you sure?" answered Yes, and the program's end: its modules go, and the
        // application waits for the work of its pool as it goes.
        answers->setButton(Ui::mbYes);
        form->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 20000));
        stopProgram();
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(int(2 * promptlyMs)));
    }
    EXPECT_LT(leaving.elapsed(), promptlyMs) << "leaving waited for the read of the held table";

    // The other computer is done: the read given up comes to nothing, told nowhere.
    const qsizetype told = answers->texts().size();
    giveBack();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    settle();
    EXPECT_EQ(answers->texts().size(), told) << answers->texts().mid(told).join('|').toStdString();
    if (GetParam().leaving == Leaving::Exit)
        return;
    // Coming back reads the list, without a word.
    form->dxTileControl1ItemTicket->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return weighedIn() && weighedIn()->isActive(); }, 20000)) << "coming back did not read the list";
    settle();
    EXPECT_EQ(answers->texts().size(), told) << answers->texts().mid(told).join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, ScreenLeftWhileItsListWaits,
                         testing::Values(LeftScreen{SiteEngine::PostgreSQL, Leaving::Home}, LeftScreen{SiteEngine::PostgreSQL, Leaving::Exit},
                                         LeftScreen{SiteEngine::MariaDB, Leaving::Home}, LeftScreen{SiteEngine::MariaDB, Leaving::Exit}),
                         NameOf);

} // namespace
