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
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "support/Data/StatementsCounted.h"
#include "support/SecondSession.h"
#include "support/TableTaken.h"

namespace {

// What another computer stores that comes into a list.
enum class Arrives {
    Nothing,         // a list no ticket of the other computer's lands in
    WeighedInTicket, // a ticket of the ticket table, weighed in (-1)
    CompleteTicket,  // a ticket of the ticket table, complete (-2)
    WeighedInLoad,   // a load of the grain screen's weighed-in table
};

// A list a screen shows, by the name the site knows it by.
struct ShownList {
    const char *name;
    Data::Query *list;
    Arrives arrives = Arrives::Nothing;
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
    return {{"Incomplete Tickets", dm->QueryTicketInbound, Arrives::WeighedInTicket}, {"Daily Totals", dm->QueryTicket, Arrives::CompleteTicket}};
}

QList<ShownList> grainLists(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketAgri *>(page);
    if (!screen || !screen->DataModule())
        return {};
    QList<ShownList> shown{{"Daily Totals", screen->DataModule()->QueryTicket, Arrives::CompleteTicket}};
    // Weighing in one pass only, the screen has no weighed-in loads.
    if (screen->WeighedInModule())
        shown.prepend({"Weighed-in loads", screen->WeighedInModule()->QueryWeighedIn, Arrives::WeighedInLoad});
    return shown;
}

QList<ShownList> retailLists(QWidget *page)
{
    auto *screen = qobject_cast<TFrameTicketRetail *>(page);
    TDMTicketsRetail *dm = screen ? screen->DataModule() : nullptr;
    if (!dm)
        return {};
    return {{"Sales", dm->QueryTicketInbound, Arrives::WeighedInTicket}, {"Sale items", dm->QueryTicketItem}};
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
        if (GetParam().engine != SiteEngine::SQLite) {
            const bool postgres = GetParam().engine == SiteEngine::PostgreSQL;
            VENDREL_REQUIRE_SERVER(postgres ? TestEnvironment::postgres() : TestEnvironment::mariadb());
            // Before the program's sessions open: the server logs the statements of the sessions
            // opened after it.
            beforeTheProgramConnects = [this] { statements = std::make_unique<StatementsCounted>(*scratch); };
            ASSERT_NO_FATAL_FAILURE(startProgram(postgres ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB));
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

    // What another computer stores for the list to show, by its identifier.
    static QString storeElsewhere(Data::Connection &other, Arrives arrives, const QString &table)
    {
        const QString uuid = QUuid::createUuid().toString();
        const QDateTime now = QDateTime::currentDateTime();
        if (arrives == Arrives::WeighedInLoad) {
            other.execSQL(QStringLiteral("INSERT INTO vndrel30_weighed_in (ml_uuid, truck_id, tare, weight_in, time_in) VALUES (:u, 'T9', 12000, 30000, :t)"),
                          {uuid, now});
            return uuid;
        }
        const bool weighedIn = arrives == Arrives::WeighedInTicket;
        other.execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, truck_id, gross, tare, net) "
                                     "VALUES (:u, :p, :d, :dd, 'T9', :g, 12000, :n)")
                          .arg(table),
                      {uuid, weighedIn ? -1 : -2, now, now.date(), weighedIn ? 0 : 30000, weighedIn ? 12000 : 18000});
        return uuid;
    }
    // The other computer deletes the ticket, or weighs the load out.
    static void takeAwayElsewhere(Data::Connection &other, Arrives arrives, const QString &table, const QString &uuid)
    {
        if (arrives == Arrives::WeighedInLoad)
            other.execSQL(QStringLiteral("UPDATE vndrel30_weighed_in SET serial_number = 1 WHERE ml_uuid = :u"), {uuid});
        else
            other.execSQL(QStringLiteral("DELETE FROM %1 WHERE ml_uuid = :u").arg(table), {uuid});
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

    // Events come from the server: another computer's ticket comes into its list, and leaves it
    // as the other computer deletes it (a load, as it is weighed out there). MariaDB sends none:
    // the lists show what other computers did as the screen is opened again.
    if (GetParam().engine == SiteEngine::SQLite)
        return;
    const bool events = GetParam().engine == SiteEngine::PostgreSQL;
    EXPECT_EQ(DMDatabase->IsEventAlerterActive(), events);
    const std::unique_ptr<Data::Connection> other = OpenSecondSession(*DMDatabase->GetConnection());
    for (qsizetype index = 0; index < shown.size(); ++index) {
        if (shown[index].arrives == Arrives::Nothing)
            continue;
        SCOPED_TRACE(shown[index].name);
        // The list as the screen shows it now: another one after an opening.
        const auto list = [&] {
            const QList<ShownList> now = GetParam().screen.lists(page());
            return now.size() > index ? now[index].list : nullptr;
        };
        const auto follow = [&](const std::function<bool(Data::Query *)> &shows) {
            if (!events) {
                goHome();
                openScreen();
            }
            return QTest::qWaitFor([&] { return list() && list()->isActive() && shows(list()); }, 15000);
        };
        const Arrives arrives = shown[index].arrives;
        const QString table = tableOf(list());
        const QString uuid = storeElsewhere(*other, arrives, table);
        EXPECT_TRUE(follow([&](Data::Query *each) { return lists(each, uuid); }))
            << "the other computer's ticket did not come into the list; " << (list() ? list()->recordCount() : -1) << " listed";
        takeAwayElsewhere(*other, arrives, table, uuid);
        EXPECT_TRUE(follow([&](Data::Query *each) { return !lists(each, uuid); })) << "the ticket the other computer took away stays in the list";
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
    const ShownList &held = first.front();
    const Arrives arrives = held.arrives;
    const QString ticketTable = tableOf(held.list);
    const QString table = arrives == Arrives::WeighedInLoad ? QStringLiteral("vndrel30_weighed_in") : ticketTable;
    ASSERT_NO_FATAL_FAILURE(goHome());
    const std::unique_ptr<Data::Connection> other = OpenSecondSession(*DMDatabase->GetConnection());
    const QString waiting = storeElsewhere(*other, arrives, ticketTable);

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

    const QString later = storeElsewhere(*other, arrives, ticketTable);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lists(weighedIn, later); }, 15000)) << "the event did not bring the list back";
    EXPECT_TRUE(lists(weighedIn, waiting));
    if (auto *screen = qobject_cast<TFrameTicket *>(page())) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->InOutWeighing && screen->dxLayoutGroupInbound->isVisible(); }, 5000))
            << "the weighed-in ticket that waited is not offered";
    }
    // The grain screen's loads come back in their columns, made by the screen's own read.
    if (auto *grain = qobject_cast<TFrameTicketAgri *>(page()); grain && grain->WeighedInGrid) {
        const Ui::GridTableView *view = grain->WeighedInGrid->cxGridFrameQGridDBTableView1;
        QStringList columns;
        for (int column = 0; column < view->columnCount(); ++column)
            columns << view->column(column)->fieldName.toLower();
        EXPECT_TRUE(columns.contains(QStringLiteral("truck_id")) && columns.contains(QStringLiteral("weight_in"))) << columns.join('|').toStdString();
    }
    EXPECT_EQ(answers->texts().size(), before + 1) << answers->texts().mid(before + 1).join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, WeighingListsBackAfterAHold,
                         testing::Values(Case{SiteEngine::PostgreSQL, screens[0], false}, Case{SiteEngine::PostgreSQL, screens[3], false},
                                         Case{SiteEngine::PostgreSQL, screens[2], false}, Case{SiteEngine::PostgreSQL, screens[1], false},
                                         Case{SiteEngine::PostgreSQL, screens[1], true}),
                         caseName);

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (SiteEngine engine : {SiteEngine::SQLite, SiteEngine::PostgreSQL, SiteEngine::MariaDB})
        for (const WeighingScreen &screen : screens)
            for (bool inOut : {true, false})
                all.push_back({engine, screen, inOut});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Screens, WeighingListsReadOnce, testing::ValuesIn(cases()), caseName);

} // namespace
