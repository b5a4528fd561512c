// Each weighing screen opened from its tile while another computer holds the table of the list it
// reads as it opens (an upgrade altering it, a table lock): the window answers meanwhile, the
// operator is told once in the site's words, and the screen opens without that list; once the
// table is free, coming back to the screen reads the list without a word.
#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "Accounting/Screens/FrameLayoutPostTickets.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "App/FormMain.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnAnEngine.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/ScreenPicture.h"
#include "support/TableTaken.h"

namespace {

struct HeldScreen {
    const char *name;
    // The industry the site weighs for: which screen an industry's tile opens.
    int viewType;
    // The list the screen reads as it opens, on its page.
    std::function<Data::Query *(QWidget *page)> list;
    // The tile that opens the screen.
    Ui::TileItem *TFormMain::*tile = &TFormMain::dxTileControl1ItemTicket;
    // The table the other computer holds, where the list names none of its own.
    const char *table = "vndrel30_weighed_in";
};

Data::Query *standardInbound(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicket *>(page);
    return screen && screen->DataModule() ? screen->DataModule()->QueryTicketInbound : nullptr;
}

Data::Query *retailSales(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketRetail *>(page);
    return screen && screen->DataModule() ? screen->DataModule()->QueryTicketInbound : nullptr;
}

Data::Query *grainLoads(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketAgri *>(page);
    return screen && screen->WeighedInModule() ? screen->WeighedInModule()->QueryWeighedIn : nullptr;
}

Data::Query *editorTickets(QWidget *page)
{
    auto *editor = qobject_cast<TFrameEditorTicket *>(page);
    return editor ? qobject_cast<Data::Query *>(editor->GetFrameTicketDateFilter()->GetDataSet()) : nullptr;
}

Data::Query *postingOrders(QWidget *page)
{
    auto *posting = qobject_cast<TFrameLayoutPostTickets *>(page);
    return posting && posting->DMOrder ? posting->DMOrder->QueryOrder : nullptr;
}

void PrintTo(const HeldScreen &screen, std::ostream *out)
{
    *out << screen.name;
}

const HeldScreen screens[] = {
    {"Standard", 1, standardInbound},
    {"Grain", 2, grainLoads},
    {"Retail", 5, retailSales},
    {"Compact", 6, standardInbound},
    {"TicketsEditor", 1, editorTickets, &TFormMain::dxTileControl1ItemEditorTickets},
    {"PostTickets", 1, postingOrders, &TFormMain::dxTileControl1ItemPostTickets, "vndrel30_contract"},
};

class ScreenOpenedOnAHeldTable : public testing::TestWithParam<std::tuple<SiteEngine, HeldScreen>>, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        siteLogin = true;
        const bool pg = std::get<0>(GetParam()) == SiteEngine::PostgreSQL;
        VENDREL_REQUIRE_SERVER(pg ? TestEnvironment::postgres() : TestEnvironment::mariadb());
        ASSERT_NO_FATAL_FAILURE(startProgram(pg ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB));
        TWeighOutSettings settings;
        settings.WeighOutViewType = screen().viewType;
        settings.SetAllowInOut(true);
        settings.Save();
        settle();
    }
    void TearDown() override { stopProgram(); }

    const HeldScreen &screen() const { return std::get<1>(GetParam()); }
    Ui::TileItem *tile() const { return form->*(screen().tile); }
    QWidget *page() const
    {
        const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
        return open ? open->detail() : nullptr;
    }
    void goHome()
    {
        form->ActionHome->trigger();
        settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page() && tile()->isEnabled(); }, 10000));
    }
};

TEST_P(ScreenOpenedOnAHeldTable, OpensToldOnceWhileTheWindowAnswersAndComingBackReadsTheList)
{
    // The screen opened once makes its tables; the list's table is the one it then reads.
    tile()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 20000));
    Data::Query *first = screen().list(page());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isActive());
    const Data::Macro *named = first->findMacro(QStringLiteral("table_name"));
    const QString table = named && !named->value().isEmpty() ? named->value() : QString::fromLatin1(screen().table);
    ASSERT_NO_FATAL_FAILURE(goHome());

    const Data::Connection &mine = *DMDatabase->GetConnection();
    const std::unique_ptr<Data::Connection> other = OpenSecondSession(mine);
    TableTakenByAnotherComputer::takeOver(*other, table);
    const qsizetype before = answers->texts().size();
    const qsizetype alertsBefore = ShownAlertTexts().size();
    const QString picture = QStringLiteral("%1-%2").arg(QLatin1String(screen().name), QString::fromStdString(ProgramOnAnEngine::EngineName({std::get<0>(GetParam()), 0})));
    answers->setBeforeAnswer([picture] { KeepPictureOfTheWait(QStringLiteral("opened-on-a-held-table-told-%1.png").arg(picture)); });
    qint64 stalledMs = -1;
    {
        WindowAnswers watch;
        ASSERT_TRUE(watch.listening()) << watch.error().toStdString();
        WindowAnswers::longestStallMs();
        tile()->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible() && answers->texts().size() > before; }, 40000))
            << table.toStdString() << " held; opened: " << (page() != nullptr) << ", told: " << answers->texts().mid(before).join('|').toStdString();
        settle();
        stalledMs = WindowAnswers::longestStallMs();
    }
    TableTakenByAnotherComputer::giveBack(*other);
    EXPECT_LT(stalledMs, 1000) << "the window did not answer while the held table was waited for";
    EXPECT_EQ(answers->texts().mid(before), QStringList{QString::fromLatin1(Data::DbError::LockedMessage)});
    EXPECT_FALSE(ShownAlertTexts().mid(alertsBefore).contains(QString::fromLatin1(Data::DbError::LockedMessage))) << "told once, by the screen";
    ASSERT_NE(page(), nullptr) << "the screen did not open";
    Data::Query *list = screen().list(page());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isActive()) << "a list was shown that could not be read";
    answers->setBeforeAnswer({});
    KeepWindowPictures(form, QStringLiteral("opened-on-a-held-table-%1").arg(picture));

    ASSERT_NO_FATAL_FAILURE(goHome());
    tile()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 20000));
    settle();
    list = screen().list(page());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isActive()) << "coming back did not read the list";
    KeepWindowPictures(form, QStringLiteral("came-back-once-free-%1").arg(picture));
    EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before + 1).join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenOpenedOnAHeldTable,
                         testing::Combine(testing::Values(SiteEngine::PostgreSQL, SiteEngine::MariaDB), testing::ValuesIn(screens)),
                         [](const testing::TestParamInfo<std::tuple<SiteEngine, HeldScreen>> &info) {
                             return ProgramOnAnEngine::EngineName({std::get<0>(info.param), 0}) + std::get<1>(info.param).name;
                         });

} // namespace
