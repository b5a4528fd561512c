// The daily totals panel of the agricultural screen and the small reactions round the ticket:
// the grouping shown and printed, the day of the ticket list, the print of chosen tickets or of
// the totals grid, the split-weigh window's reading, the panels' close buttons and the zone.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Field.h"
#include "Platform/Sys/VdError.h"
#include "Platform/Ui/ActionList.h"
#include "Platform/Ui/ComponentPrinter.h"
#include "Platform/Ui/Grid.h"
#include "Platform/Ui/GridPrintLink.h"
#include "Platform/Ui/GridTableView.h"
#include "Platform/Ui/LayoutControl.h"
#include "Tickets/Screen/FormSplitWeigh.h"
#include "Tickets/Screen/FrameTicket.h"

namespace {

// Runs the tests on each engine listed at the end of the file. SetUp leaves the ticket table
// behind but no screen, so a test first stores its tickets or changes its settings and then calls
// makeScreen() itself.
class AgriScreenTotals : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriScreenFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for
        // here; otherwise the database would be made for a test that is not going to run.
        if (IsSkipped())
            return;
        makeDatabase(GetParam());
        // The first opening makes the ticket table.
        makeScreen();
        // Only the table is wanted from this first screen. With the screen gone, storeTicket() can
        // insert rows that the next makeScreen() finds when it loads its list.
        screen.reset();
    }
    void storeTicket(const QDate &day, const QString &material)
    {
        const QDateTime at(day, QTime(10, 0));
        // The uuid goes in as text without braces and is converted by the ODBC escape, so one
        // statement serves both engines. The day is stored twice, as a time stamp at 10:00 and as
        // a plain ISO date. The weights agree with each other: 10000 tare + 20000 net = 30000
        // gross.
        db()->execSQL("INSERT INTO grain_a (ml_uuid, truck_id, material_code, tare, net, gross, ticket_date, ticket_date_date) "
                      "VALUES ({ fn CONVERT(:u, uuid) }, 'T1', :m, 10000, 20000, 30000, :d, :dd)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), material, at, day.toString(Qt::ISODate)});
    }
    Data::Dataset *ticketList() { return screen->DataModule()->DataSourceTicket->dataSet(); }
    // Closes the modal windows the print opens (previews), counting them.
    int closingModals(const std::function<void()> &action)
    {
        // A modal window runs its own event loop, so action() does not come back until somebody
        // closes it. The timer fires inside that loop every 50 ms and closes whatever modal window
        // is active. A window that needs more than one tick to go is counted again, so callers
        // compare with "at least". If the action throws, the count is lost and the timer ends with
        // its scope.
        int closed = 0;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&closed] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modal->close();
                ++closed;
            }
        });
        // Must start before the action, which blocks while a window is open.
        closer.start();
        action();
        return closed;
    }
};

TEST_P(AgriScreenTotals, EachGroupingShowsItsOwnLevelImageAndPageHeader)
{
    makeScreen();
    struct Case {
        const char *item;
        const char *level;
        int image;
    };
    // The ticket list comes last and is the one entry with another image, so the action's image
    // has to change from 3 to 32 during the run.
    const Case cases[] = {
        {"Customer", "Daily Total By Customer", 3},     {"Material", "Daily Total By Material", 3}, {"Order", "Daily Total By Order", 3},
        {"Truck", "Daily Total By Truck", 3},           {"Location 1", "Daily Total By Location 1", 3},
        {"Location 2", "Daily Total By Location 2", 3}, {"Ticket List", "Ticket List", 32},
    };
    for (const Case &c : cases) {
        screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QLatin1String(c.item));
        Ui::Grid *grid = screen->cxGridTotalsByDate;
        int shown = 0;
        // Visibility is asked relative to the grid, so the count does not depend on whether the
        // window itself is on the screen. Exactly one level may be visible: two would mean that
        // the level of the previous grouping was not hidden.
        for (int level = 0; level < grid->levelCount(); ++level)
            shown += grid->levelView(level)->isVisibleTo(grid) ? 1 : 0;
        EXPECT_EQ(grid->levelName(grid->activeLevel()), c.level) << c.item;
        EXPECT_EQ(shown, 1) << c.item << ": only its level";
        EXPECT_EQ(Ui::ActionList::imageIndexOf(screen->ActionPrintTodaysTotals), c.image) << c.item;
        EXPECT_EQ(screen->dxComponentPrinter1Link1->settings.pageHeaderLeft, QStringList{c.level}) << c.item;
    }
    // "Location 2" is the station totals.
    screen->cxComboBoxDailyTotalsGroupByName->setCurrentText("Location 2");
    EXPECT_EQ(GetGridViewDataSource(screen->cxGridTotalsByDate->activeView()), screen->DataModule()->DataSourceTodaysTotalsByStation);
}

TEST_P(AgriScreenTotals, APickedDayReloadsTheListAndTheTotalsForThatDayOnly)
{
    const QDate today = QDate::currentDate();
    // Two WHEAT tickets today against one CORN ticket yesterday: both the count and the material
    // tell which day was loaded.
    storeTicket(today, "WHEAT");
    storeTicket(today, "WHEAT");
    storeTicket(today.addDays(-1), "CORN");
    makeScreen();
    ASSERT_EQ(ticketList()->recordCount(), 2) << "today's tickets at the start";
    // setDate() changes the value but does not emit editingFinished, the signal a user causes by
    // leaving the box, so the test emits it by hand.
    screen->cxDateEditDailyTotalsFilterDate->setDate(today.addDays(-1));
    emit screen->cxDateEditDailyTotalsFilterDate->editingFinished();
    ASSERT_EQ(ticketList()->recordCount(), 1);
    EXPECT_EQ(ticketList()->fieldByName("material_code")->asString(), "CORN");
    Data::Dataset *byMaterial = screen->DataModule()->FDMemTableTodaysTotalsByMaterial;
    // Yesterday has CORN alone and so gives one material row; both days together would give two,
    // WHEAT and CORN.
    ASSERT_EQ(byMaterial->recordCount(), 1) << "the totals follow the list";
}

TEST_P(AgriScreenTotals, PrintPreviewsTheChosenTicketsOrTheTotalsGrid)
{
    const QDate today = QDate::currentDate();
    for (int n = 0; n < 4; ++n)
        storeTicket(today, "WHEAT");
    makeScreen();
    screen->cxComboBoxDailyTotalsGroupByName->setCurrentText("Ticket List");
    Ui::GridTableView *view = screen->cxGridTotalsByDateDBTableView[4];
    // The gap at record 1 is on purpose: taking everything from the first to the last chosen
    // record would give four tickets instead of three.
    view->selectRecords({0, 2, 3});
    const Data::Field *serial = ticketList()->fieldByName("serial_number");
    QStringList chosen;
    for (int record : {0, 2, 3})
        chosen << ticketList()->valueAt(record, serial).toString();
    // The serials are sorted as text, where "10" comes before "9". The lists are compared in
    // order, so SelectedTickets has to be in text order as well.
    chosen.sort();
    try {
        closingModals([&] { screen->ActionPrintTodaysTotals->trigger(); });
    } catch (const VdError &) {
        // A site without a Ticket Format has nothing to preview; the tickets were still chosen.
    }
    EXPECT_EQ(screen->SelectedTickets, chosen);

    view->selectRecords({1});
    // With a single record chosen the expected serial is read from the row on which the dataset
    // stands after the print, so the dataset is placed explicitly before it.
    ticketList()->first();
    try {
        closingModals([&] { screen->ActionPrintTodaysTotals->trigger(); });
    } catch (const VdError &) {
    }
    EXPECT_EQ(screen->SelectedTickets, QStringList{ticketList()->fieldByName("serial_number")->asString()}) << "one chosen: the current row";

    screen->cxComboBoxDailyTotalsGroupByName->setCurrentText("Material");
    // The same action must now take the other path: with a totals grouping shown it previews the
    // grid through the component printer. The spy counts exactly one preview, while the number of
    // closings may be higher.
    QSignalSpy previews(screen->dxComponentPrinter1, &Ui::ComponentPrinter::beforePreview);
    EXPECT_GE(closingModals([&] { screen->ActionPrintTodaysTotals->trigger(); }), 1);
    EXPECT_EQ(previews.count(), 1) << "the grid report, not a ticket";
}

TEST_P(AgriScreenTotals, GetWeightPanelsAndTheZoneDoOnlyWhatTheirStateAllows)
{
    changeSettings([](TWeighOutSettings &s) { s.AllowInOut = QStringLiteral("True"); });
    makeScreen();
    ASSERT_EQ(SplitWeighWindow, nullptr);
    // A weight is present, so the missing window is the one thing that holds the action back. No
    // check follows: the test would fail by a crash if the action used the null window.
    screen->CurrentWeight = 12000;
    screen->ActionSplitWeighAdd->trigger(); // no window: nothing

    // Qt reports the widgets of a window that was never shown as invisible, so without show() the
    // checks for closed panels would prove nothing.
    screen->resize(1366, 768);
    screen->show();
    // Closing the inspector takes its splitter along but must leave the totals panel, which is
    // therefore closed last.
    screen->dxLayoutGroupInspector->clickGroupButton(0);
    EXPECT_FALSE(screen->dxLayoutGroupInspector->isVisible());
    EXPECT_FALSE(screen->dxLayoutSplitterTodaysTotals->isVisible());
    EXPECT_TRUE(screen->dxLayoutGroupTodaysTotals->isVisible());
    screen->dxLayoutGroupWeighedIn->clickGroupButton(0);
    EXPECT_FALSE(screen->dxLayoutGroupWeighedIn->isVisible());
    EXPECT_FALSE(screen->dxLayoutSplitterWeighedIn->isVisible());
    EXPECT_FALSE(screen->dxLayoutItemBtnWeighIn->isVisible()) << "the Weigh In button goes with its list";
    screen->dxLayoutGroupTodaysTotals->clickGroupButton(0);
    EXPECT_FALSE(screen->dxLayoutGroupTodaysTotals->isVisible());

    // The zone box writes through only while the ticket is edited and the box has the focus.
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    // Ends any open edit, so that the first call of the handler meets a ticket that is only
    // browsed.
    pad->cancel();
    ASSERT_EQ(pad->state(), Data::DatasetState::Browse);
    screen->cxDBLookupComboBoxZoneID->setEditable(true);
    screen->cxDBLookupComboBoxZoneID->setEditText("ZONE 9");
    screen->cxDBLookupComboBoxZoneIDPropertiesChange();
    EXPECT_EQ(pad->state(), Data::DatasetState::Browse) << "browsing: nothing";
    // Now the ticket is in insert state and the first condition is met. The handler is called
    // directly and the box has no focus, so the missing focus alone must keep "ZONE 9" out of the
    // field.
    pad->append();
    screen->cxDBLookupComboBoxZoneIDPropertiesChange();
    EXPECT_NE(pad->fieldByName("zone")->asString(), "ZONE 9") << "not focused: nothing";
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenTotals, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
