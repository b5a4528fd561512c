// The sale list of the retail screen: its two modes, the day, the ticket table, new sales and
// their deletion, and the actions that follow the list.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTimer>

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/QGridHelpers.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "RetailScreenFixture.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/Filter/FrameLayoutSelectTicketDate.h"
#include "support/TableTaken.h"

namespace {

// Answers the "Select Date" window: picks the day in its picker and presses OK or Cancel.
class DayPickerAnswer {
public:
    // Polling starts here, so an answer must exist before the action that opens the window is
    // triggered: the tests read shown() right after trigger() returns, when the window has already
    // come and gone. The ticks reach this object from the event loop that runs while the modal
    // window is open.
    DayPickerAnswer(const QDate &day, bool confirm) : m_day(day), m_confirm(confirm)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A tick that finds no modal window, or one without the date picker in it, does
            // nothing and leaves the next tick to try again 10 ms later.
            auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            auto *picker = window ? window->findChild<TFrameLayoutSelectTicketDate *>() : nullptr;
            if (!picker)
                return;
            // The timer keeps running after an answer, so a window that stayed open or came up a
            // second time would be counted again, and the tests' check for exactly 1 would fail.
            ++m_shown;
            picker->SetSelectedDate(m_day);
            (m_confirm ? picker->cxButtonOk : picker->cxButtonCancel)->click();
        });
        m_timer.start();
    }
    int shown() const { return m_shown; }

private:
    QDate m_day;
    bool m_confirm;
    // Owned by value, so the ticking ends with the object. The lambda holds a bare `this`, which
    // is valid only as long as the timer dies with it.
    QTimer m_timer;
    int m_shown = 0;
};

} // namespace

using SaleList = RetailScreenFixture;

TEST_P(SaleList, CompleteListShowsTheChosenDayAndNewWaitsForTheOpenList)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // A parent of -1 puts a sale in the open list and -2 in the complete one. With 72 today and 73
    // yesterday, each mode and day tried below has exactly one sale to show, and its serial number
    // tells which list was read.
    storeSale(71, -1, {1.00});
    storeSale(72, -2, {2.00});
    storeSale(73, -2, {3.00}, yesterday);
    makeScreen();
    screen->ActionCompleteTickets->trigger();
    EXPECT_EQ(headers()->recordCount(), 1);
    EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 72);
    EXPECT_FALSE(screen->ActionNewTicket->isEnabled());
    EXPECT_TRUE(screen->cxDateEdit1->isEnabled());
    EXPECT_EQ(screen->dxLayoutGroupTop->caption(), "Complete Tickets");
    EXPECT_TRUE(screen->TicketGrid()->cxGridFrameQGridDBTableView1->options.multiSelect);

    {
        // The block ends this answer before the next one is made. Two alive at once would both
        // tick on the same window, one pressing Cancel and the other OK.
        DayPickerAnswer cancel(yesterday, false);
        screen->ActionSelectDate->trigger();
        EXPECT_EQ(cancel.shown(), 1);
    }
    EXPECT_EQ(screen->cxDateEdit1->date(), QDate::currentDate()) << "Cancel changes nothing";
    EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 72);
    {
        DayPickerAnswer ok(yesterday, true);
        screen->ActionSelectDate->trigger();
        EXPECT_EQ(ok.shown(), 1);
    }
    EXPECT_EQ(screen->cxDateEdit1->date(), yesterday);
    ASSERT_EQ(headers()->recordCount(), 1);
    EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 73);

    // The day was last set to yesterday, while 71 was stored under the same default day as 72,
    // which left the list when the day changed. Finding 71 here shows that the open list does not
    // go by the day.
    screen->ActionIncompleteTickets->trigger();
    EXPECT_TRUE(screen->ActionNewTicket->isEnabled());
    EXPECT_FALSE(screen->cxDateEdit1->isEnabled());
    EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 71);
}

TEST_P(SaleList, AnotherTicketTableKeepsTheModeAndTheDay)
{
    // The order matters: the first module comes before the row that names tickets_b, the lookups
    // are then loaded again to know the name, and only a module made after that creates the tables
    // the INSERT further down writes to.
    makeRetail();
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('tickets_b', 'Yard B')");
    DMLookupTables->LoadTicketTables();
    // The module makes the second table's family.
    makeRetail();
    retail.reset();
    const QDate yesterday = QDate::currentDate().addDays(-1);
    storeSale(81, -2, {1.00}, yesterday);
    // Written by hand because storeSale puts its sales into tickets_a. Like 81 it is complete (-2)
    // and dated yesterday, so after the switch a list fallen back to the open mode or to today
    // would not show it.
    db()->execSQL("INSERT INTO tickets_b (serial_number, ml_uuid, ticket_date, ticket_date_date, parent_serial_number) "
                  "VALUES (82, { fn CONVERT(:u, uuid) }, :d, :dd, -2)",
                  {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime(yesterday, QTime(9, 0)), yesterday});
    makeScreen();
    screen->cxDateEdit1->setDate(yesterday);
    screen->ActionCompleteTickets->trigger();
    EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 81);
    screen->cxLookupComboBoxTicketTable->setCurrentIndex(screen->cxLookupComboBoxTicketTable->findData("tickets_b"));
    EXPECT_EQ(screen->DataModule()->TableName, "tickets_b");
    EXPECT_TRUE(screen->ActionCompleteTickets->isChecked());
    EXPECT_EQ(screen->cxDateEdit1->date(), yesterday);
    ASSERT_EQ(headers()->recordCount(), 1);
    EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 82);
}

TEST_P(SaleList, AnEmptyListDisablesTheSaleActionsAndGroups)
{
    makeScreen();
    // Makes sure the disabled states below come from an empty list and not from some sale left in
    // the table.
    ASSERT_EQ(headers()->recordCount(), 0);
    for (QAction *action : {screen->ActionDeleteTicket, screen->ActionSaveTicket, screen->ActionSaveAndPrintTicket, screen->ActionEmail,
                            screen->ActionReadGross, screen->ActionReadTare})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // The casts bring the groups and the single item to their common base, since a braced list in
    // a range-for needs one element type.
    for (Ui::LayoutItemBase *group : {(Ui::LayoutItemBase *)screen->dxLayoutGroupCustomer, (Ui::LayoutItemBase *)screen->dxLayoutGroupTruck,
                                      (Ui::LayoutItemBase *)screen->dxLayoutGroupNote, (Ui::LayoutItemBase *)screen->dxLayoutGroupSalePricing,
                                      (Ui::LayoutItemBase *)screen->dxLayoutGroupTicketItems, (Ui::LayoutItemBase *)screen->dxLayoutItemWeighedBy})
        EXPECT_FALSE(group->isEnabled()) << group->objectName().toStdString();
    EXPECT_TRUE(screen->ActionNewTicket->isEnabled());
}

TEST_P(SaleList, DeleteAsksWhenTheSiteConfirmsDeletions)
{
    // `questions` is how many boxes the delete may raise and `deleted` whether the row leaves the
    // table. Where no question is expected, `answer` is set but never used.
    struct DeleteCase {
        const char *name;
        bool confirm;
        Ui::MsgDlgBtn answer;
        int questions;
        bool deleted;
    };
    const DeleteCase cases[] = {
        {"confirmed: No keeps the sale", true, Ui::mbNo, 1, false},
        {"confirmed: Yes deletes it", true, Ui::mbYes, 1, true},
        {"not confirmed: deleted without a question", false, Ui::mbYes, 0, true},
    };
    int serial = 100;
    for (const DeleteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh screen, made after the setting is changed, and a serial number of
        // its own (101, 102, 103). Sale 101 survives its No, so later lists hold more than one
        // sale and goToSale has to pick the right one.
        screen.reset();
        const int sale = storeSale(++serial, -1, {1.00});
        module->GetConnectionSettings()->ConfirmDelete = c.confirm;
        makeScreen();
        goToSale(sale);
        ASSERT_TRUE(screen->ActionDeleteTicket->isEnabled());
        ASSERT_EQ(GridConfirmDeleteSetting(), c.confirm);
        answerer->setButton(c.answer);
        // The answerer gathers texts over the whole test, so only those added after this point
        // belong to the current case.
        const qsizetype before = answerer->texts().size();
        screen->cxDBNavigatorTicketInbound->clickButton(Ui::DBNavigator::Button::Delete);
        const QStringList asked = answerer->texts().mid(before);
        EXPECT_EQ(asked.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(asked.value(0), "Delete the current Sale?");
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = :s", {sale}), c.deleted ? 0 : 1);
    }
}

// The sales' navigator stands for the grid's own: with the grid's search hiding every sale it
// reads "Record 0 of 0" and its Delete takes none of them (nor asks); with one sale shown its
// Delete takes that one once Next has gone to it.
TEST_P(SaleList, TheNavigatorsDeleteTakesOnlyASaleTheGridShows)
{
    // With confirmation off, a wrong delete would go through without a box to stop it, so the row
    // counts below show directly what was taken.
    module->GetConnectionSettings()->ConfirmDelete = false;
    const int first = storeSale(201, -1, {1.00});
    const int second = storeSale(202, -1, {2.00});
    makeScreen();
    screen->show();
    Ui::GridTableView *view = screen->TicketGrid()->cxGridFrameQGridDBTableView1;
    view->setFindPanelDisplayMode(Ui::GridFindPanelDisplayMode::Manual);
    view->showFindPanel();
    auto *field = view->findChild<QWidget *>(QStringLiteral("FindPanel"))->findChild<QLineEdit *>();
    const auto words = [this] { return screen->cxDBNavigatorTicketInbound->findChild<QLabel *>(QStringLiteral("RecordInfo"))->text(); };
    struct Case {
        const char *typed;
        const char *words;
        int deleted; // the sale the Delete takes, 0 for none
    };
    // The search that matches nothing goes first, while both sales are still stored. Its 0 equals
    // neither serial number, so both rows must remain; "202" then hides 201, and only 202 may go.
    for (const Case &c : {Case{"nobody", "Record 0 of 0", 0}, Case{"202", "of 1", second}}) {
        SCOPED_TRACE(c.typed);
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        // The record words are polled for up to two seconds, so the buttons are pressed only once
        // the search has taken effect on the list.
        EXPECT_TRUE(QTest::qWaitFor([&] { return words().endsWith(QString::fromLatin1(c.words)); }, 2000)) << words().toStdString();
        const qsizetype asked = answerer->texts().size();
        screen->cxDBNavigatorTicketInbound->clickButton(Ui::DBNavigator::Button::Next);
        screen->cxDBNavigatorTicketInbound->clickButton(Ui::DBNavigator::Button::Delete);
        EXPECT_EQ(answerer->texts().size(), asked);
        for (int sale : {first, second})
            EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = :s", {sale}), sale == c.deleted ? 0 : 1) << sale;
    }
}

TEST_P(SaleList, LeavingALookupClearsTheInspectorAction)
{
    storeSale(111, -1, {1.00});
    makeScreen();
    screen->show();
    screen->cxDBLookupComboBoxCustomerID->setFocus();
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentInspectorAction() == screen->ActionVGridCustomer; }));
    // A plain text box stands between the two lookups, so the action must first fall back to null.
    // Going straight to the truck would not show that leaving a lookup clears it.
    screen->cxDBTextEditPurchaseOrder->setFocus();
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentInspectorAction() == nullptr; }));
    screen->cxDBLookupComboBoxTruckID->setFocus();
    EXPECT_TRUE(waitUntil([&] { return screen->CurrentInspectorAction() == screen->ActionVGridTruck; }));
}

// A sale deleted while another computer takes the sales' table over and over (a job that locks it
// in turns): the delete and the list read again after it go beside the window, which answers
// throughout; nothing is told, the sale is gone from the list and the table, the other one stays.
using SaleDeleteWhileTaken = RetailScreenFixture;

TEST_P(SaleDeleteWhileTaken, TheWindowAnswersAndTheSaleLeavesTheListAndTheTable)
{
    module->GetConnectionSettings()->ConfirmDelete = false;
    const int kept = storeSale(301, -1, {1.00});
    const int sale = storeSale(302, -1, {2.00});
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    goToSale(sale);
    // Asks the screen's dataset, not the table: a serial number that is not in the list gives a
    // null value.
    const auto listed = [this](int serial) { return !headers()->lookup(QStringLiteral("serial_number"), serial, QStringLiteral("serial_number")).isNull(); };
    const qsizetype before = answerer->texts().size();
    // The last argument says when the action is done. Both halves count, because a row can be gone
    // from the dataset while its deletion still waits in the cache to be stored.
    const TakenOverAndOverDuringTheAction went = WhileTheTableIsTakenOverAndOver(
        *db(), QStringLiteral("tickets_a"), [&] { screen->cxDBNavigatorTicketInbound->clickButton(Ui::DBNavigator::Button::Delete); },
        [&] { return !listed(sale) && !headers()->updatesPending(); });
    EXPECT_TRUE(went.shown) << "the sale is still listed";
    EXPECT_GT(went.takings, 1) << "no request waited behind the other computer";
    // A negative figure would slip through the limit of 1000 below, so it is ruled out first.
    EXPECT_GE(went.stalledMs, 0);
    EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
    EXPECT_EQ(answerer->texts().mid(before), QStringList{});
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = :s", {sale}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = :s", {kept}), 1);
    EXPECT_TRUE(listed(kept));
}

// Both suite names are aliases of one fixture class, but TEST_P registers tests under the name as
// written, so each suite has its own list of engines.
INSTANTIATE_TEST_SUITE_P(Engines, SaleDeleteWhileTaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

INSTANTIATE_TEST_SUITE_P(Engines, SaleList, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
