// The lists of a site some years on: customers, materials, trucks and carriers with names as
// long as their fields take, a truck waiting to weigh out on the weighing screen, and
// the terminal's transactions beside them. Every list is opened as the user opens it (its tile,
// its button) and looked at whole, its cells included, at both screen sizes.
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QUuid>

#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Database/DMDatabase.h"
#include "BusySite.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Shell/FrameLayout.h"
#include "Tickets/Screen/Frame/FrameTicketCompact.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

using ListsOfABusySite = BusySite;

// The loads of a busy morning, weighed in and waiting, more than the list shows at once.
constexpr int LoadsOfABusyDay = 24;

// The lookup tiles' lists with the long names: each list whole, its every cell.
TEST_P(ListsOfABusySite, TheLookupListsWithLongNames)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    QStringList faults;
    for (Ui::TileItem *tile : {form->dxTileControl1ItemEditorCustomer, form->dxTileControl1ItemEditorMaterial,
                               form->dxTileControl1ItemEditorTruck, form->dxTileControl1ItemEditorCarrier}) {
        tile->click();
        settle();
        faults << look(tile->text() + QStringLiteral(" with long names"));
        home();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Each record editor's inspector shown beside its list of long names, as the user shows it (the
// view's inspector toggle): every caption on one line where the values keep room, every value
// whole.
TEST_P(ListsOfABusySite, EachRecordEditorsInspectorBesideTheLongNames)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    QStringList faults;
    for (Ui::TileItem *tile : {form->dxTileControl1ItemEditorCustomer, form->dxTileControl1ItemEditorMaterial,
                               form->dxTileControl1ItemEditorTruck, form->dxTileControl1ItemEditorCarrier,
                               form->dxTileControl1ItemEditorDestination, form->dxTileControl1ItemEditorZone}) {
        tile->click();
        settle();
        TFrameEditor *editor = nullptr;
        for (TFrameEditor *shown : form->findChildren<TFrameEditor *>())
            if (shown->isVisible())
                editor = shown;
        if (!editor) {
            faults << tile->text() + QStringLiteral(": the tile opened no record editor");
            continue;
        }
        if (!editor->cxDBVerticalGridFrameEditor->isVisible())
            editor->ActionLayoutVisibleInspector->trigger();
        settle();
        if (!editor->cxDBVerticalGridFrameEditor->isVisible())
            faults << tile->text() + QStringLiteral(": the inspector does not show");
        faults << look(tile->text() + QStringLiteral(" with its inspector"));
        home();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The standard weighing screen with a truck waiting: its list of the trucks weighed in and the
// terminal's transactions beside it.
TEST_P(ListsOfABusySite, TheStandardScreensWaitingTrucksAndTheTerminalsTransactions)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    auto *screen = openTheWeighingScreen<TFrameTicket>(1, [this] { weighInATruck(); }, terminalFolder());
    ASSERT_NE(screen, nullptr) << "the tile opened no weighing screen";
    ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->ScaleModule() != nullptr; }, 10000));
    EXPECT_TRUE(listsTheWaiting(screen, 1)) << "the incomplete list does not show the truck";
    EXPECT_TRUE(shows(screen->TransOutGrid, 2)) << "the screen shows no transactions";
    settle();
    const QStringList faults = look(QStringLiteral("Print Tickets, a truck waiting and the transactions"));
    home();
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The agricultural weighing screen with a load weighed in: its list of the loads, the day's
// totals with the load's long material, and the terminal's transactions.
TEST_P(ListsOfABusySite, TheAgriculturalScreensLoadsAndTheTerminalsTransactions)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    // A load of the day in the totals, and one weighed in and not yet out.
    auto *agri = openTheWeighingScreen<TFrameTicketAgri>(2, [this] {
        // Today's: the Daily Totals show the day the screen opens on.
        weighInATruck(QStringLiteral("shipment_ticket"), QDate::currentDate());
        weighInALoad();
    }, terminalFolder());
    ASSERT_NE(agri, nullptr) << "the tile opened no agricultural screen";
    EXPECT_TRUE(shows(agri->WeighedInGrid, 1)) << "the screen does not list the load weighed in";
    EXPECT_TRUE(shows(agri->TransOutGrid, 2)) << "the screen shows no transactions";
    EXPECT_EQ(agri->DataModule()->DataSourceTodaysTotalsByMaterial->dataSet()->recordCount(), 1) << "the day's totals show no load";
    settle();
    // The day's columns are fitted to their rows once those have come, and the lists then given
    // the room the columns lack: on a busy machine a moment after the screen has settled.
    (void)QTest::qWaitFor([&] { return ShownWindowsFitFaults(QRect(QPoint(0, 0), GetParam())).isEmpty(); }, 5000);
    const QStringList faults = look(QStringLiteral("Print Tickets (agricultural), a load weighed in and the transactions"));
    // The scale opens a moment after the screen, and its note ("No scale is set up") shows in the
    // row of the ticket's buttons: the lists keep their width and the screen stays whole.
    const int widthBeforeTheNote = grainListsWidth(agri);
    EXPECT_TRUE(QTest::qWaitFor([agri] { return agri->cxLabelNoData->isVisible(); }, 10000)) << "the screen tells of no scale set up";
    settle();
    EXPECT_EQ(grainListsWidth(agri), widthBeforeTheNote) << "the lists narrowed as the scale's note showed";
    const QStringList faultsWithTheNote = look(QStringLiteral("Print Tickets (agricultural), the scale's note shown"));
    home();
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_TRUE(faultsWithTheNote.isEmpty()) << faultsWithTheNote.join('\n').toStdString();
}

// The retail counter's list of the sales waiting (Incomplete), with a truck weighed in.
TEST_P(ListsOfABusySite, TheRetailCountersIncompleteSales)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    auto *counter = openTheWeighingScreen<TFrameTicketRetail>(5, [this] { weighInATruck(); });
    ASSERT_NE(counter, nullptr) << "the tile opened no retail screen";
    counter->cxButtonIncomplete->click();
    settle();
    EXPECT_TRUE(shows(counter->TicketGrid(), 1)) << "the counter's Incomplete list does not show the sale";
    settle();
    QStringList faults = counterPartsOutOfView(counter);
    faults << look(QStringLiteral("Print Tickets (retail), Incomplete"));
    home();
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A busy yard's counter: sales waiting, each of many lines with the long material. As the clerk
// opens the counter, and again coming back to it from another screen: both lists with their
// navigators and weight buttons, the live weight and the sale's and the list's buttons wholly in
// view, nothing scrolled, and the sale's first line whole in its list.
TEST_P(ListsOfABusySite, TheRetailCountersSalesAndTheirLinesWithTheirNavigatorsInView)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    constexpr int sales = 30;
    constexpr int lines = 24;
    ASSERT_NE(openTheWeighingScreen<TFrameTicketRetail>(5, [this] { ringUpSales(sales, lines); }), nullptr) << "the tile opened no retail screen";
    QStringList faults;
    for (const QString &visit : {QStringLiteral("opened"), QStringLiteral("back from Customers")}) {
        SCOPED_TRACE(visit.toStdString());
        if (visit != QStringLiteral("opened")) {
            home();
            form->dxTileControl1ItemEditorCustomer->click();
            settle();
            home();
            form->dxTileControl1ItemTicket->click();
            settle();
        }
        const auto *counter = shownCounter();
        ASSERT_NE(counter, nullptr) << "the tile opened no retail screen";
        counter->cxButtonIncomplete->click();
        settle();
        ASSERT_TRUE(shows(counter->TicketGrid(), sales)) << "the counter's Incomplete list does not show the sales";
        ASSERT_TRUE(shows(counter->TicketItemGrid(), lines)) << "the sale's lines are not listed";
        settle();
        const QString place = QStringLiteral("Print Tickets (retail), %1 sales of %2 lines, %3").arg(sales).arg(lines).arg(visit);
        for (const QString &fault : counterPartsOutOfView(counter))
            faults << place + QStringLiteral(" | ") + fault;
        const QTableView *table = counter->TicketItemGrid()->cxGridFrameQGridDBTableView1->table();
        const int firstLineTop = table->rowViewportPosition(0);
        if (firstLineTop < 0 || firstLineTop + table->rowHeight(0) > table->viewport()->height())
            faults << place + QStringLiteral(" | the sale's first line is not whole in its list");
        faults << look(place);
    }
    home();
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Each weighing screen's list of what waits (the standard, the fuel depot's and the compact
// screen's trucks, the grain screen's loads), with a busy day's rows and the terminal's
// transactions and without either: every navigator shown and the live weight and the buttons the
// operator weighs with wholly in view as the page opens, nothing scrolled. With rows each screen
// is opened a second time, after the others.
TEST_P(ListsOfABusySite, EachWeighingScreensIncompleteListAndItsNavigatorInView)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    struct Screen {
        const char *name;
        int viewType;
        std::function<TFrameLayout *(QWidget *)> find;
        // The buttons that stand on the page the list is seen on, each to be in view with it.
        QStringList buttons;
    };
    const auto standard = [](QWidget *form) -> TFrameLayout * { return form->findChild<TFrameTicket *>(QStringLiteral("FrameTicket")); };
    // The live weight (the gauge) stands with the buttons: whole in view, never half.
    const QStringList standardButtons{QStringLiteral("dxGaugeControl1"), QStringLiteral("cxButtonTare"), QStringLiteral("cxButtonTicketNew"),
                                      QStringLiteral("cxButtonPrint")};
    const Screen screens[] = {
        {"standard", 1, standard, standardButtons},
        // A fuel depot weighs on the standard screen in its own arrangement.
        {"fuel", 7, standard, standardButtons},
        // The compact screen shows the live weight on another page than its lists.
        {"compact", 6, [](QWidget *form) -> TFrameLayout * { return form->findChild<TFrameTicketCompact *>(); }, {}},
        // New is an entry of Print's menu there.
        {"grain", 2, [](QWidget *form) -> TFrameLayout * { return form->findChild<TFrameTicketAgri *>(); },
         {QStringLiteral("dxGaugeControl1"), QStringLiteral("cxButtonWeighIn"), QStringLiteral("cxButtonTare"), QStringLiteral("cxButtonPrint"),
          QStringLiteral("cxButtonScaleLockWeight"), QStringLiteral("cxButtonWeighOut")}},
    };
    QStringList faults;
    for (const bool rows : {false, true}) {
        for (const Screen &kind : screens) {
            const QString place = QStringLiteral("%1 screen, %2").arg(QLatin1String(kind.name), rows ? QStringLiteral("a busy day waiting and the transactions") : QStringLiteral("none waiting"));
            SCOPED_TRACE(place.toStdString());
            // With rows the terminal's transactions are listed too, with their navigator.
            useView(kind.viewType, rows ? terminalFolder() : QString());
            form->dxTileControl1ItemTicket->click();
            settle();
            TFrameLayout *screen = kind.find(form);
            ASSERT_NE(screen, nullptr) << "the tile opened no such screen";
            // The compact screen shows its lists on pages of their own: the operator opens it.
            if (auto *pages = qobject_cast<QTabWidget *>(screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupMain"))))
                for (int tab = 0; tab < pages->count(); ++tab)
                    if (pages->tabText(tab) == QStringLiteral("Incomplete Tickets"))
                        pages->setCurrentIndex(tab);
            const auto *grain = qobject_cast<TFrameTicketAgri *>(screen);
            if (grain && rows) {
                EXPECT_TRUE(shows(grain->WeighedInGrid, LoadsOfABusyDay)) << "the screen does not list the loads weighed in";
            }
            settle();
            // The grain screen's loads are listed whether any wait or none, with room for three
            // of them whole.
            if (grain && !(grain->WeighedInGrid && grain->WeighedInGrid->cxGridFrameQGridDBTableView1->navigator()->isVisible())) {
                faults << place + QStringLiteral(": the loads weighed in are not listed with their navigator");
            } else if (grain) {
                const QString few = roomForFewerRows(grain->WeighedInGrid->cxGridFrameQGridDBTableView1->table(), 3, QStringLiteral("the loads'"));
                if (!few.isEmpty())
                    faults << place + QStringLiteral(": ") + few;
            }
            int navigators = 0;
            for (const Ui::DBNavigator *navigator : screen->findChildren<Ui::DBNavigator *>()) {
                if (!navigator->isVisible())
                    continue;
                ++navigators;
                if (!StationViews::WhollyShown(form, navigator))
                    faults << place + QStringLiteral(": a list's navigator is not in view: ") + StationViews::PlaceIn(form, navigator);
            }
            if (navigators == 0)
                faults << place + QStringLiteral(": no list's navigator shown");
            for (const QString &name : kind.buttons) {
                const auto *button = screen->findChild<QWidget *>(name);
                if (!button || !StationViews::WhollyShown(form, button))
                    faults << place + QStringLiteral(": a button is not in view: ") + (button ? StationViews::PlaceIn(form, button) : name);
            }
            faults << look(place);
            home();
        }
        if (!rows) {
            weighInATruck();
            for (int load = 0; load < LoadsOfABusyDay; ++load)
                weighInALoad();
        }
    }
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ListsOfABusySite, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
