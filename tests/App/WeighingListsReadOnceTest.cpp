// Each weighing screen opened from its tile, with weighing in and out offered and not: every list
// it shows is read once as it opens (beside the window: a list read again on the window's thread
// kept the operator waiting twice for the day's tickets), and a ticket another computer stores
// then comes into the list that shows it with the database's event.
#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "App/FormMain.h"
#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnAnEngine.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "support/Data/StatementsCounted.h"
#include "support/SecondSession.h"
#include "support/TableTaken.h"

namespace {

// A list a screen shows, by the name the site knows it by.
struct ShownList {
    const char *name;
    Data::Query *list;
    // What a ticket stored elsewhere is, to come into this list: weighed in (-1) or complete (-2);
    // 0 for a list no ticket of the other computer's lands in.
    int parent = 0;
};

struct WeighingScreen {
    const char *name;
    // The industry the site weighs for: which screen the tile opens.
    int viewType;
    std::function<QList<ShownList>(QWidget *page)> lists;
};

QList<ShownList> standardLists(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicket *>(page);
    TDMTicketsPrint *dm = screen ? screen->DataModule() : nullptr;
    if (!dm)
        return {};
    return {{"Incomplete Tickets", dm->QueryTicketInbound, -1}, {"Daily Totals", dm->QueryTicket, -2}};
}

QList<ShownList> grainLists(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketAgri *>(page);
    if (!screen || !screen->DataModule())
        return {};
    QList<ShownList> shown{{"Daily Totals", screen->DataModule()->QueryTicket}};
    // Weighing in one pass only, the screen has no weighed-in loads.
    if (screen->WeighedInModule())
        shown.prepend({"Weighed-in loads", screen->WeighedInModule()->QueryWeighedIn});
    return shown;
}

QList<ShownList> retailLists(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketRetail *>(page);
    TDMTicketsRetail *dm = screen ? screen->DataModule() : nullptr;
    if (!dm)
        return {};
    return {{"Sales", dm->QueryTicketInbound, -1}, {"Sale items", dm->QueryTicketItem}};
}

const WeighingScreen screens[] = {
    {"Standard", 1, standardLists},
    {"Grain", 2, grainLists},
    {"Retail", 5, retailLists},
    {"Compact", 6, standardLists},
};

struct Case {
    SiteEngine engine;
    WeighingScreen screen;
    bool inOut;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.screen.name << (c.inOut ? " weighing in and out" : " one pass");
}

std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return ProgramOnAnEngine::EngineName({info.param.engine, 0}) + info.param.screen.name + (info.param.inOut ? "InOut" : "OnePass");
}

class WeighingListsReadOnce : public testing::TestWithParam<Case>, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        siteLogin = true;
        if (GetParam().engine == SiteEngine::PostgreSQL) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            // Before the program's sessions open: the server logs the statements of the sessions
            // opened after it.
            beforeTheProgramConnects = [this] { statements = std::make_unique<StatementsCounted>(*scratch); };
            ASSERT_NO_FATAL_FAILURE(startProgram(ScratchDatabase::Engine::PostgreSQL));
        } else {
            // Made first: it sees the connections opened after it.
            statements = std::make_unique<StatementsCounted>();
            ASSERT_NO_FATAL_FAILURE(startProgram());
        }
        ASSERT_TRUE(statements->watching()) << "the server's log is not known";
        TWeighOutSettings settings;
        settings.WeighOutViewType = GetParam().screen.viewType;
        settings.SetAllowInOut(GetParam().inOut);
        settings.Save();
        settle();
    }
    void TearDown() override
    {
        stopProgram();
        statements.reset();
    }

    Ui::TileItem *tile() const { return form->dxTileControl1ItemTicket; }
    QWidget *page() const
    {
        const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
        return open ? open->detail() : nullptr;
    }
    void openScreen()
    {
        tile()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 20000));
        settle();
    }
    void goHome()
    {
        form->ActionHome->trigger();
        settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page() && tile()->isEnabled(); }, 10000));
    }

    static QString tableOf(Data::Query *list)
    {
        const Data::Macro *named = list->findMacro(QStringLiteral("table_name"));
        return named ? named->value() : QString();
    }
    static bool lists(Data::Query *list, const QString &uuid)
    {
        if (!list->isActive())
            return false;
        const Data::Field *id = list->findField(QStringLiteral("ml_uuid"));
        for (int row = 0; id && row < list->recordCount(); ++row)
            // A server keeps the number without its braces.
            if (QUuid::fromString(list->valueAt(row, id).toString()) == QUuid::fromString(uuid))
                return true;
        return false;
    }

    std::unique_ptr<StatementsCounted> statements;
};

TEST_P(WeighingListsReadOnce, EachListIsReadOnceAtTheOpeningAndFollowsAnotherComputersTicket)
{
    // The first opening makes the screen's tables.
    ASSERT_NO_FATAL_FAILURE(openScreen());
    ASSERT_NO_FATAL_FAILURE(goHome());

    // The window's own session: a list read there kept the window waiting for it.
    const QString windows = StatementsCounted::sessionOf(*DMDatabase->GetConnection());
    statements->restart();
    ASSERT_NO_FATAL_FAILURE(openScreen());
    const QList<ShownList> shown = GetParam().screen.lists(page());
    ASSERT_FALSE(shown.isEmpty());
    const QStringList run = statements->run();
    for (const ShownList &each : shown) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(each.list->isActive()) << "the list was not read";
        const QString text = each.list->preparedText();
        EXPECT_EQ(statements->count(text), 1) << text.toStdString() << "\n--- run:\n" << run.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_EQ(statements->count(text, windows), 0)
            << "read on the window's thread (" << windows.toStdString() << "): " << statements->sessionsOf(text).join(' ').toStdString();
    }

    // Events come from the server: another computer's ticket comes into its list.
    if (GetParam().engine != SiteEngine::PostgreSQL)
        return;
    const std::unique_ptr<Data::Connection> other = OpenSecondSession(*DMDatabase->GetConnection());
    for (const ShownList &each : shown) {
        if (each.parent == 0)
            continue;
        SCOPED_TRACE(each.name);
        const QString uuid = QUuid::createUuid().toString();
        const QDateTime now = QDateTime::currentDateTime();
        other->execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, truck_id, gross, tare, net) "
                                      "VALUES (:u, :p, :d, :dd, 'T9', :g, 12000, :n)")
                           .arg(tableOf(each.list)),
                       {uuid, each.parent, now, now.date(), each.parent == -1 ? 0 : 30000, each.parent == -1 ? 12000 : 18000});
        EXPECT_TRUE(QTest::qWaitFor([&] { return lists(each.list, uuid); }, 15000))
            << "the other computer's ticket did not come into the list; " << each.list->recordCount() << " listed";
    }
}

// A screen opened while another computer holds its ticket table, on a site without weighing in
// and out where a weighed-in ticket waits (the standard screens then show their list of them), and
// on the retail screen: told once, the lists left closed; once the table is free, the next ticket
// another computer stores brings them back with its event, without a word, and the standard
// screen then offers the ticket that waited as it would have at the opening.
class WeighingListsBackAfterAHold : public WeighingListsReadOnce {};

TEST_P(WeighingListsBackAfterAHold, TheNextEventReadsTheListsTheOpeningWasHeldFrom)
{
    ASSERT_NO_FATAL_FAILURE(openScreen());
    const QList<ShownList> first = GetParam().screen.lists(page());
    ASSERT_FALSE(first.isEmpty());
    const QString table = tableOf(first.front().list);
    ASSERT_NO_FATAL_FAILURE(goHome());
    const std::unique_ptr<Data::Connection> other = OpenSecondSession(*DMDatabase->GetConnection());
    const auto store = [&](int parent) {
        const QString uuid = QUuid::createUuid().toString();
        const QDateTime now = QDateTime::currentDateTime();
        other->execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, truck_id, tare, net) "
                                      "VALUES (:u, :p, :d, :dd, 'T9', 12000, 12000)")
                           .arg(table),
                       {uuid, parent, now, now.date()});
        return uuid;
    };
    const QString waiting = store(-1);

    const qsizetype before = answers->texts().size();
    TableTakenByAnotherComputer::takeOver(*other, table);
    tile()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible() && answers->texts().size() > before; }, 40000));
    settle();
    TableTakenByAnotherComputer::giveBack(*other);
    EXPECT_EQ(answers->texts().mid(before), QStringList{QString::fromLatin1(Data::DbError::LockedMessage)});
    ASSERT_NE(page(), nullptr);
    const QList<ShownList> shown = GetParam().screen.lists(page());
    ASSERT_FALSE(shown.isEmpty());
    Data::Query *weighedIn = shown.front().list;
    ASSERT_FALSE(weighedIn->isActive()) << "a list was shown that could not be read";

    const QString later = store(-1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lists(weighedIn, later); }, 15000)) << "the event did not bring the list back";
    EXPECT_TRUE(lists(weighedIn, waiting));
    if (auto *screen = qobject_cast<TFrameTicket *>(page())) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->InOutWeighing && screen->dxLayoutGroupInbound->isVisible(); }, 5000))
            << "the weighed-in ticket that waited is not offered";
    }
    EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before + 1).join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, WeighingListsBackAfterAHold,
                         testing::Values(Case{SiteEngine::PostgreSQL, screens[0], false}, Case{SiteEngine::PostgreSQL, screens[3], false},
                                         Case{SiteEngine::PostgreSQL, screens[2], false}),
                         caseName);

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (SiteEngine engine : {SiteEngine::SQLite, SiteEngine::PostgreSQL})
        for (const WeighingScreen &screen : screens)
            for (bool inOut : {true, false})
                all.push_back({engine, screen, inOut});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Screens, WeighingListsReadOnce, testing::ValuesIn(cases()), caseName);

} // namespace
