/*
 * Checks the grain ticket editor from the outside: tests pick days in its calendar or trigger its
 * actions, then compare the WHERE clause, the listed ticket numbers, the buttons and the inspector
 * with fixed expectations. A first plain test covers the text of the date clause without a
 * database. The others run through AgriEditorFixture, where tickets go in by addTicket, openAgri
 * builds the editor on them, and agriList, agriNumbers and whereClause read back what it shows.
 * Tickets are mostly stored before openAgri, because the editor picks its first day, the newest
 * one, as it opens. Each group of tests has its own subclass so that it can be run on its own set
 * of database engines.
 */
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <functional>

#include "AgriEditorFixture.h"
#include "TicketEditors/ShownFieldRows.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Tickets/Filter/TicketDateClause.h"
#include "support/Operator/WindowAnswers.h"
#include "support/TableTaken.h"

namespace {

// ---- the clause ----

struct ClauseCase {
    const char *name;
    // Given in any order, as some cases do on purpose: the clause must come out sorted.
    QList<QDate> days;
    bool times;
    // The exact text expected, compared character by character; empty means no condition at all.
    QString clause;
};

// Swaps the process-wide default locale for one scope. The destructor puts the former one back
// even when an ASSERT leaves the test early, so later tests don't inherit a foreign date format.
class ScopedLocale {
public:
    // A default-constructed QLocale is a copy of the current default, and members are initialised
    // before the body runs, so m_old holds the former locale and not the new one.
    explicit ScopedLocale(const char *name) : m_old(QLocale()) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~ScopedLocale() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// Dates and times must reach the SQL in ISO form whatever the desktop's locale. The text follows
// from the shape of the selection: one day gives an equality, consecutive days a range, days with
// a gap an IN list, and no day an empty condition.
TEST(AgriDateClause, DaysRunsAndListsWithTimesInEveryLocale)
{
    // Three days in a row, so {d5, d3, d4} is a run once sorted, while {d3, d5} leaves out the 4th
    // and has to become a list.
    const QDate d3(2025, 3, 3), d4(2025, 3, 4), d5(2025, 3, 5);
    // Times narrow one day or a run, where they bound the start of the first day and the end of
    // the last. For days with a gap a single pair of bounds doesn't fit, so the expected clause is
    // the same with and without times.
    const QList<ClauseCase> cases = {
        {"one day", {d5}, false, "ticket_date_date = '2025-03-05'"},
        {"one day with times", {d5}, true, "ticket_date >= '2025-03-05 06:00:00' AND ticket_date <= '2025-03-05 18:30:00'"},
        {"a run", {d5, d3, d4}, false, "ticket_date_date >= '2025-03-03' AND ticket_date_date <= '2025-03-05'"},
        {"a run with times", {d3, d4, d5}, true, "ticket_date >= '2025-03-03 06:00:00' AND ticket_date <= '2025-03-05 18:30:00'"},
        {"a gap", {d3, d5}, false, "ticket_date_date IN ('2025-03-03', '2025-03-05')"},
        {"a gap with times", {d5, d3}, true, "ticket_date_date IN ('2025-03-03', '2025-03-05')"},
        {"no day", {}, true, ""},
    };
    // The two locales write dates differently (month first with slashes, day first with dots), so
    // a clause formatted through the default locale would fail in at least one of them.
    for (const char *locale : {"en_US", "de_DE"}) {
        const ScopedLocale scoped(locale);
        for (const ClauseCase &c : cases) {
            // The two times are passed even where c.times is false, so those cases also show that
            // the flag, and not the mere presence of times, decides.
            const auto selection = TicketDateClause::SelectionOfDays(c.days, c.times, QTime(6, 0), QTime(18, 30));
            EXPECT_EQ(TicketDateClause::AgriTicketCondition(selection), c.clause) << locale << ": " << c.name;
        }
    }
}

// ---- the editor ----

class AgriTicketEditor : public AgriEditorFixture {};

// Each clause, run on the engine, lists exactly the tickets of its days and times.
TEST_P(AgriTicketEditor, TheCalendarListsTheTicketsOfTheChosenDaysAndTimes)
{
    // The times sit on the edges of the window 06:00 to 18:30 used below: ticket 4 is one second
    // early, 5 and 6 lie exactly on the bounds, 7 is a minute late. Tickets 1 and 8 tell the first
    // day's start and the day after the range apart.
    const QList<std::pair<int, const char *>> tickets = {{1, "2025-03-03 05:00:00"}, {2, "2025-03-03 12:00:00"}, {3, "2025-03-04 12:00:00"},
                                                          {4, "2025-03-05 05:59:59"}, {5, "2025-03-05 06:00:00"}, {6, "2025-03-05 18:30:00"},
                                                          {7, "2025-03-05 18:31:00"}, {8, "2025-03-06 12:00:00"}};
    // Stored before the editor opens, since the newest day is looked up on opening.
    for (const auto &[number, date] : tickets)
        addTicket(number, date);
    openAgri();
    Ui::DateNavigator *calendar = agriEditor->cxDateNavigator1;
    EXPECT_EQ(calendar->selectedDays(), QList<QDate>{QDate(2025, 3, 6)}) << "opens on the newest day";
    EXPECT_EQ(agriNumbers(), QList<int>{8});

    // Without times the whole day counts, so the two tickets outside the window, 4 and 7, are
    // listed too.
    calendar->setDate(QDate(2025, 3, 5));
    EXPECT_EQ(agriNumbers(), (QList<int>{4, 5, 6, 7}));
    agriEditor->cxTimeEditStart->setTime(QTime(6, 0));
    agriEditor->cxTimeEditEnd->setTime(QTime(18, 30));
    // With the box ticked both bounds are inclusive: 05:59:59 and 18:31:00 drop out, 06:00:00 and
    // 18:30:00 stay.
    agriEditor->cxCheckBoxIncludeStartEndTimes->click();
    EXPECT_EQ(agriNumbers(), (QList<int>{5, 6}));
    // Three days from the 3rd form one continuous span, not three daily windows. Ticket 1 (05:00
    // on the first day) and 7 (18:31 on the last) fall outside, but ticket 4 at 05:59:59 on the
    // 5th stays, because it lies after the 3rd at 06:00 and before the 5th at 18:30.
    calendar->selectDays(QDate(2025, 3, 3), 3);
    EXPECT_EQ(agriNumbers(), (QList<int>{2, 3, 4, 5, 6})) << "from the start time of the first day to the end time of the last";
    agriEditor->cxCheckBoxIncludeStartEndTimes->click();
    EXPECT_EQ(agriNumbers(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    // Taking the middle day out removes ticket 3 and turns the range into a list of two days.
    calendar->toggleDay(QDate(2025, 3, 4));
    EXPECT_EQ(agriNumbers(), (QList<int>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(whereClause(), "WHERE ticket_date_date IN ('2025-03-03', '2025-03-05')");

    agriEditor->ActionTicketsViewAll->trigger();
    EXPECT_EQ(agriNumbers(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(agriEditor->ActionTicketsViewAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    // With no day chosen a filter run leaves the whole table listed.
    agriEditor->ActionTicketsFilter->trigger();
    // Runs after View All, so eight records means the filter added no condition for an empty
    // selection instead of one that matches nothing.
    EXPECT_EQ(agriList()->recordCount(), 8);
}

// Follows one switch to the deleted tickets and back. Read-only state, button visibility and the
// print item have to change together, and each is checked again after the return, so a switch that
// undoes only some of them fails.
TEST_P(AgriTicketEditor, DeletedBrowsesTheDeletedTableReadOnlyAndActiveUndoesIt)
{
    const int kept = addTicket(1, "2025-03-05 10:00:00");
    const int gone = addTicket(2, "2025-02-10 10:00:00");
    // The test itself writes nothing to shipment_ticket_deleted. The row must arrive there as a
    // result of this delete, under its old serial number, for the checks below to hold.
    db()->execSQL("DELETE FROM shipment_ticket WHERE serial_number = :s", {gone});
    openAgri();
    EXPECT_EQ(browsedTable(), "shipment_ticket");
    using B = Ui::DBNavigator::Button;
    EXPECT_FALSE(agriEditor->cxDBNavigatorFrameEditor->isButtonVisible(B::Custom));

    chooseAgriDeleted();
    EXPECT_EQ(browsedTable(), "shipment_ticket_deleted");
    // The day is looked up again for the newly browsed table: 10 February, although the active
    // table's newest day is 5 March.
    EXPECT_EQ(agriEditor->cxDateNavigator1->selectedDays(), QList<QDate>{QDate(2025, 2, 10)}) << "the deleted table's newest day";
    // Has to hold before a field of the current record is read.
    ASSERT_EQ(agriList()->recordCount(), 1);
    EXPECT_EQ(agriList()->fieldByName("serial_number")->asInteger(), gone);
    EXPECT_TRUE(agriEditor->cxDBNavigatorFrameEditor->isButtonVisible(B::Custom));
    EXPECT_FALSE(agriEditor->PopupMenuItemPrintTicket->isEnabled());
    EXPECT_TRUE(agriList()->updateOptions().readOnly);
    EXPECT_FALSE(agriEditor->cxDBNavigatorFrameEditor->isButtonVisible(B::Edit));
    // Every filter run keeps it so, and Cash Sale meets the refusal.
    agriEditor->ActionFilterDateThisMonth->trigger();
    EXPECT_TRUE(agriList()->updateOptions().readOnly);
    // The month filter before this went by today's date and need not list the February ticket.
    // Choosing its day again gives Cash Sale a current ticket to be refused on.
    agriEditor->cxDateNavigator1->setDate(QDate(2025, 2, 10));
    const int texts = int(answerer->texts().size());
    agriEditor->ActionCashSale->trigger();
    EXPECT_GT(answerer->texts().size(), texts) << "the data layer's refusal is shown";
    // A refused action must not leave the dataset in edit state with a change that can't be
    // posted.
    EXPECT_EQ(agriList()->state(), Data::DatasetState::Browse);

    chooseAgriActive();
    EXPECT_EQ(browsedTable(), "shipment_ticket");
    EXPECT_EQ(agriList()->fieldByName("serial_number")->asInteger(), kept);
    EXPECT_FALSE(agriEditor->cxDBNavigatorFrameEditor->isButtonVisible(B::Custom));
    EXPECT_TRUE(agriEditor->PopupMenuItemPrintTicket->isEnabled());
    EXPECT_FALSE(agriList()->updateOptions().readOnly);
    EXPECT_TRUE(agriEditor->cxDBNavigatorFrameEditor->isButtonVisible(B::Edit));
}

// Cash Sale has to recompute the ticket's figures before it stores them, not just save the row as
// it was loaded.
TEST_P(AgriTicketEditor, CashSaleStoresTheCurrentTicketRecomputed)
{
    const int serial = addTicket(1, "2025-03-05 10:00:00");
    // Spoils the stored net before the editor reads the row. The 18000 expected at the end can
    // then come only from a recompute out of the ticket's weights, not from the value already
    // there.
    db()->execSQL("UPDATE shipment_ticket SET net = 0 WHERE serial_number = :s", {serial});
    openAgri();
    ASSERT_EQ(agriList()->recordCount(), 1);
    agriEditor->ActionCashSale->trigger();
    // Back in Browse means the change was posted and not left pending; if it was not, the messages
    // shown to the operator are printed as the reason.
    EXPECT_EQ(agriList()->state(), Data::DatasetState::Browse) << answerer->texts().join('\n').toStdString();
    // Read with SQL from the table, so it is the stored value that counts and not what the open
    // dataset holds.
    EXPECT_EQ(count("SELECT net FROM shipment_ticket WHERE serial_number = :s", {serial}), 18000);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketEditor, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The editor's reads of the deleted tickets (a day chosen in the calendar, View All, Last: the
// newest day, then its tickets) while another computer takes their table over and over (a job
// that locks it in turns): each waits beside the window, which answers meanwhile, and then lists
// exactly the tickets it asked for.
class AgriTicketEditorWhileTheTableIsTaken : public AgriEditorFixture {};

// Three ways of reading are tried against a table that is locked again and again. Each one must
// really meet the lock, keep the window responsive while it waits, and end with the right tickets
// and no message.
TEST_P(AgriTicketEditorWhileTheTableIsTaken, EachReadWaitsBesideTheWindowAndListsItsTickets)
{
    const QList<std::pair<int, const char *>> tickets = {{1, "2025-03-03 12:00:00"}, {2, "2025-03-05 06:00:00"}, {3, "2025-03-05 18:30:00"},
                                                          {4, "2025-03-06 12:00:00"}};
    for (const auto &[number, date] : tickets)
        addTicket(number, date, "shipment_ticket_deleted");
    // The deleted table keeps the day as the ticket table gave it; no trigger sets it there.
    db()->execSQL("UPDATE shipment_ticket_deleted SET ticket_date_date = CAST(ticket_date AS DATE)");
    // A fatal failure inside openAgri only returns from openAgri. This wrapper ends the test as
    // well, before the missing editor is used.
    ASSERT_NO_FATAL_FAILURE(openAgri());
    mainWindow->show();
    // The editor is placed in a shown and exposed main window, so the stall measured below is that
    // of a window on screen.
    agriEditor->setParent(mainWindow.get());
    agriEditor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    chooseAgriDeleted();
    ASSERT_EQ(browsedTable(), "shipment_ticket_deleted");
    // The order matters: the switch to the deleted table shows ticket 4, then the reads expect 2
    // and 3, all four, and 4 again. Each expected list differs from the one before, so a read that
    // did nothing can't pass.
    const struct {
        const char *name;
        std::function<void()> read;
        QList<int> listed;
    } reads[] = {
        {"a day chosen in the calendar", [&] { agriEditor->cxDateNavigator1->setDate(QDate(2025, 3, 5)); }, {2, 3}},
        {"View All", [&] { agriEditor->ActionTicketsViewAll->trigger(); }, {1, 2, 3, 4}},
        {"the newest day", [&] { agriEditor->ActionFilterDateLast->trigger(); }, {4}},
    };
    for (const auto &read : reads) {
        SCOPED_TRACE(read.name);
        // Messages are compared from this point on, so those of an earlier round don't count
        // against this read.
        const qsizetype before = answerer->texts().size();
        TableTakenOverAndOver taking(*db(), QStringLiteral("shipment_ticket_deleted"), 4000);
        // The read may start only once the table is really held; otherwise it could finish before
        // the first lock and prove nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return taking.holds(); }, 5000));
        // Declared outside the inner scope because it is checked after the objects that take the
        // measure are gone.
        qint64 stalled = -1;
        {
            // Lives just for the read. Both it and the measuring object end with this scope,
            // before the results are judged.
            const TableTakenOverAndOver::LetGoWhenOthersWait stage(taking, *db());
            WindowAnswers answers;
            ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
            // The value is dropped here; only the one taken after the read is kept as the measured
            // stall.
            WindowAnswers::longestStallMs();
            read.read();
            // Keeps the event loop running a little longer, so that a stall caused by work that
            // follows the read is still measured.
            QTest::qWait(300);
            stalled = WindowAnswers::longestStallMs();
        }
        // Guards against an empty success: more than one taking shows that the table was contended
        // while the read was under way.
        EXPECT_GT(taking.takings(), 1) << "the read did not wait for the table";
        EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
        EXPECT_EQ(agriNumbers(), read.listed);
        EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join(" | ").toStdString();
    }
}

// Runs on the two server engines only, where another connection can hold a table lock in turns
// with the editor.
INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketEditorWhileTheTableIsTaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// ---- presets, layout and the frame's switches (SQLite) ----

class AgriTicketEditorFrame : public AgriEditorFixture {};

// One quick-filter action with the day it is pressed on and the period it must select.
struct PresetCase {
    const char *name;
    QDate today;
    QDate calendar; // the calendar's date before the preset; invalid: today's
    // A pointer to member, so the table of cases can name an action without an editor; it is
    // resolved against agriEditor when the case runs.
    QAction *TFrameEditorTicketAgri::*preset;
    QDate first;
    // Length of the period with its first day included, so the last day is first plus days minus
    // one.
    int days;
};

// Needs no tickets: only the calendar's selection and the resulting clause are checked. The days
// are picked where date arithmetic tends to slip, such as week ends, month ends and leap years.
TEST_P(AgriTicketEditorFrame, PresetsSelectTheirPeriodsAsOneRange)
{
    openAgri();
    using F = TFrameEditorTicketAgri;
    // Weeks run from Monday to Sunday: Sunday 9 March still belongs to the week of the 3rd. The
    // month before 31 March is 1 to 28 February, though there is no 31 February to step back to.
    // 2024 is a leap year, hence the 29 and 366 days.
    const QList<PresetCase> cases = {
        {"This Week on a Wednesday", QDate(2025, 3, 5), {}, &F::ActionFilterDateThisWeek, QDate(2025, 3, 3), 7},
        {"This Week on its Monday", QDate(2025, 3, 3), {}, &F::ActionFilterDateThisWeek, QDate(2025, 3, 3), 7},
        {"This Week on its Sunday", QDate(2025, 3, 9), {}, &F::ActionFilterDateThisWeek, QDate(2025, 3, 3), 7},
        {"Previous Week", QDate(2025, 3, 3), {}, &F::ActionFilterDateLastWeek, QDate(2025, 2, 24), 7},
        {"Previous Month", QDate(2025, 3, 31), {}, &F::ActionFilterDateLastMonth, QDate(2025, 2, 1), 28},
        {"This Month in a leap February", QDate(2024, 2, 10), {}, &F::ActionFilterDateThisMonth, QDate(2024, 2, 1), 29},
        {"Today", QDate(2025, 3, 5), {}, &F::ActionFilterDateToday, QDate(2025, 3, 5), 1},
        {"Week for selected date", QDate(2025, 3, 5), QDate(2024, 7, 3), &F::ActionFilterDateCurrentWeek, QDate(2024, 7, 1), 7},
        {"Month for selected date", QDate(2025, 3, 5), QDate(2024, 7, 3), &F::ActionFilterDateCurrentMonth, QDate(2024, 7, 1), 31},
        {"Year for selected date", QDate(2025, 3, 5), QDate(2024, 6, 15), &F::ActionFilterDateCurrentYear, QDate(2024, 1, 1), 366},
    };
    for (const PresetCase &c : cases) {
        // Replaces the editor's idea of today for this case, so the outcome doesn't depend on the
        // day the test runs.
        agriEditor->SetToday([today = c.today] { return today; });
        agriEditor->cxDateNavigator1->setDate(c.calendar.isValid() ? c.calendar : c.today);
        (agriEditor->*c.preset)->trigger();
        const QList<QDate> days = agriEditor->cxDateNavigator1->selectedDays();
        // Fatal, because first() and last() below need a list that isn't empty.
        ASSERT_EQ(days.size(), c.days) << c.name;
        EXPECT_EQ(days.first(), c.first) << c.name;
        EXPECT_EQ(days.last(), c.first.addDays(c.days - 1)) << c.name;
    }
    // Left by the last case, the year 2024: its 366 days must be written as one range and not as a
    // list of 366 dates.
    EXPECT_EQ(whereClause(), "WHERE ticket_date_date >= '2024-01-01' AND ticket_date_date <= '2024-12-31'");
}

TEST_P(AgriTicketEditorFrame, FirstAndLastDayCarryTheDateInAnyLocale)
{
    // The US short format writes the year in two digits, so a day handed on as text could come
    // back in the wrong century. The tickets of 1999 and 2025 lie on either side of the turn.
    const ScopedLocale us("en_US");
    addTicket(1, "1999-12-31 10:00:00");
    addTicket(2, "2025-03-05 10:00:00");
    openAgri();
    agriEditor->ActionFilterDateFirst->trigger();
    EXPECT_EQ(agriEditor->cxDateNavigator1->selectedDays(), QList<QDate>{QDate(1999, 12, 31)});
    agriEditor->ActionFilterDateLast->trigger();
    EXPECT_EQ(agriEditor->cxDateNavigator1->selectedDays(), QList<QDate>{QDate(2025, 3, 5)});
    EXPECT_EQ(agriNumbers(), QList<int>{2});
    // An empty table has no newest day: today, and an empty list without an error.
    agriEditor->ChooseTicketTable("tickets_b");
    EXPECT_EQ(agriEditor->cxDateNavigator1->selectedDays(), QList<QDate>{QDate::currentDate()});
    EXPECT_TRUE(agriList()->isActive());
    EXPECT_EQ(agriList()->recordCount(), 0);
}

// Showing the time fields and applying them are separate steps: the menu item changes the layout
// only, and the check box changes the clause.
TEST_P(AgriTicketEditorFrame, QuickFilterTimesItemOnlyShowsTheTimes)
{
    addTicket(1, "2025-03-05 05:00:00");
    openAgri();
    // Kept from before the menu item is triggered, to show that it leaves the filter as it was.
    const QString clause = whereClause();
    EXPECT_FALSE(agriEditor->dxLayoutGroupTimeStartEnd->isVisible());
    agriEditor->includeTimesMenuAction->trigger();
    EXPECT_TRUE(agriEditor->dxLayoutGroupTimeStartEnd->isVisible());
    EXPECT_FALSE(agriEditor->cxCheckBoxIncludeStartEndTimes->isChecked());
    EXPECT_EQ(whereClause(), clause);
    agriEditor->cxCheckBoxIncludeStartEndTimes->click();
    // Until the operator sets other times the bounds are those of the whole day, so ticking the
    // box loses no ticket of that day.
    EXPECT_EQ(whereClause(), "WHERE ticket_date >= '2025-03-05 00:00:00' AND ticket_date <= '2025-03-05 23:59:59'");
    // The week and month of the chosen date want one chosen day.
    agriEditor->cxDateNavigator1->selectDays(QDate(2025, 3, 4), 2);
    // The actions are enabled or disabled as the menu is about to open. Emitting the signal runs
    // that step without a popup that would wait for input.
    emit agriEditor->PopupMenuQuickFilter->aboutToShow();
    EXPECT_FALSE(agriEditor->ActionFilterDateCurrentWeek->isEnabled());
    EXPECT_FALSE(agriEditor->ActionFilterDateCurrentMonth->isEnabled());
    EXPECT_TRUE(agriEditor->ActionFilterDateCurrentYear->isEnabled());
}

// A hidden inspector must hold neither rows nor a data source, and a change of table must not give
// them back. The second half checks how the inspector's alignment and the splitter follow the
// grid.
TEST_P(AgriTicketEditorFrame, TheInspectorHasRowsOnlyWhileItShowsAndFillsWithoutTheGrid)
{
    addTicket(1, "2025-03-05 05:00:00");
    openAgri();
    Ui::VerticalGrid *inspector = agriEditor->cxDBVerticalGridFrameEditor;
    // The action is a toggle, so it is triggered only when off; a blind trigger could hide the
    // inspector instead.
    if (!agriEditor->ActionLayoutVisibleInspector->isChecked())
        agriEditor->ActionLayoutVisibleInspector->trigger();
    EXPECT_GT(inspector->rowCount(), 0);
    agriEditor->ActionLayoutVisibleInspector->trigger();
    ASSERT_FALSE(agriEditor->ActionLayoutVisibleInspector->isChecked());
    EXPECT_EQ(inspector->rowCount(), 0);
    chooseAgriDeleted();
    EXPECT_EQ(inspector->rowCount(), 0) << "a table switch leaves the hidden inspector without rows";
    EXPECT_EQ(inspector->dataSource(), nullptr);
    chooseAgriActive();
    agriEditor->ActionLayoutVisibleInspector->trigger();
    EXPECT_GT(inspector->rowCount(), 0);
    EXPECT_TRUE(agriEditor->dxLayoutControl1SplitterItemGridControls->isVisible());

    // Hides the grid: the inspector then takes the whole client area, and the splitter, with
    // nothing left to divide, goes too. The next trigger must undo both.
    agriEditor->ActionLayoutVisibleGrid->trigger();
    EXPECT_EQ(agriEditor->dxLayoutControl1GroupInspector->alignVert(), Ui::LayoutGroup::AlignVert::Client);
    EXPECT_FALSE(agriEditor->dxLayoutControl1SplitterItemGridControls->isVisible());
    agriEditor->ActionLayoutVisibleGrid->trigger();
    EXPECT_NE(agriEditor->dxLayoutControl1GroupInspector->alignVert(), Ui::LayoutGroup::AlignVert::Client);
    EXPECT_TRUE(agriEditor->dxLayoutControl1SplitterItemGridControls->isVisible());
}

// The list's columns fit the tickets the chosen days bring, not the list as it stood before it
// reopened (empty, once closed): each date and number shows whole whenever days are chosen.
TEST_P(AgriTicketEditorFrame, TheColumnsFitTheTicketsOfTheChosenDays)
{
    addTicket(1, "2025-03-05 05:00:00");
    // A five-digit number beside the one-digit one of the day before: columns fitted to the first
    // day alone would cut it off.
    addTicket(22222, "2025-03-06 16:45:30");
    openAgri();
    agriEditor->show();
    // Lets the pending show and layout events run first, so that the widths read below are those
    // of a laid-out table.
    QApplication::processEvents();
    QTableView *table = agriView()->table();
    // An ASSERT in this lambda leaves only the lambda, so the text passed in tells which selection
    // failed.
    const auto expectWholeTexts = [&](const char *when) {
        ASSERT_GT(table->model()->rowCount(), 0) << when;
        for (const char *field : {"ticket_date", "ticket_date_date", "ticket_number"}) {
            int column = 0;
            // Stops at the field or at the null that marks the end of the columns; the assertion
            // after the loop tells the two apart. The index found is used for the table's column
            // as well.
            while (agriView()->column(column) && agriView()->column(column)->fieldName != QLatin1String(field))
                ++column;
            ASSERT_NE(agriView()->column(column), nullptr) << field;
            // What the table's own cells ask to show their texts whole.
            EXPECT_GE(table->columnWidth(column), static_cast<QAbstractItemView *>(table)->sizeHintForColumn(column)) << when << ": " << field;
        }
    };
    agriEditor->cxDateNavigator1->setDate(QDate(2025, 3, 5));
    ASSERT_EQ(agriNumbers(), QList<int>{1});
    expectWholeTexts("one day chosen");
    agriEditor->cxDateNavigator1->selectDays(QDate(2025, 3, 5), 2);
    ASSERT_EQ(agriNumbers(), (QList<int>{1, 22222}));
    expectWholeTexts("two days chosen");
}

// While the box is ticked a new ticket gets the day chosen in the calendar, at midnight; without
// it, today.
TEST_P(AgriTicketEditorFrame, NewTicketsTakeTheChosenDayWhileAsked)
{
    addTicket(1, "2025-03-05 05:00:00");
    openAgri();
    ASSERT_TRUE(agriEditor->cxCheckBoxUseSelectedDate->isChecked());
    agriEditor->ActionFileNew->trigger();
    EXPECT_EQ(agriList()->fieldByName("ticket_date")->asDateTime(), QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    // Ends the insert before the box is changed, so the second ticket starts from a browsing list.
    agriEditor->ActionFileCancel->trigger();
    agriEditor->cxCheckBoxUseSelectedDate->click();
    agriEditor->ActionFileNew->trigger();
    // Only the date is compared, since the time of day can't be known beforehand.
    EXPECT_EQ(agriList()->fieldByName("ticket_date")->asDateTime().date(), QDate::currentDate());
    agriEditor->ActionFileCancel->trigger();
}

TEST_P(AgriTicketEditorFrame, AQueryTextWithoutTheSignatureJoinStillLoads)
{
    addTicket(1, "2025-03-05 05:00:00");
    openAgri();
    // The list is closed before its SQL text is replaced, and choosing the table afterwards opens
    // it again with the new text.
    agriList()->close();
    LoadQuerySQLFromFile(agriList(), "DMTicketsAgri", "QueryTicket.sql");
    chooseAgriActive();
    EXPECT_TRUE(agriList()->isActive());
    EXPECT_EQ(agriNumbers(), QList<int>{1});
}

TEST_P(AgriTicketEditorFrame, TheGridAndTheInspectorNameTheColumnsAndTheStates)
{
    // The last argument ends up in parent_serial_number, where -1 and -2 are states and not
    // tickets: the grid must show them as Inbound and Complete.
    addTicket(1, "2025-03-05 05:00:00", "shipment_ticket", -1);
    addTicket(2, "2025-03-05 06:00:00", "shipment_ticket", -2);
    openAgri();
    Ui::GridColumn *status = agriView()->findColumnByFieldName("parent_serial_number");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(agriView()->findColumnByFieldName("serial_number")->shownCaption(), "Serial Number") << "no raw column names";
    EXPECT_EQ(agriView()->findColumnByFieldName("moisture")->shownCaption(), "Moisture %");
    for (const auto &[number, name] : {std::pair{1, "Inbound"}, std::pair{2, "Complete"}}) {
        // Moves to the ticket by number because recordText is asked for the current row, and the
        // order of the rows is not taken for granted.
        ASSERT_TRUE(agriList()->locate("ticket_number", number));
        EXPECT_EQ(agriView()->recordText(agriList()->currentRow(), status), name);
    }
    EXPECT_GT(agriEditor->cxDBVerticalGridFrameEditor->rowCount(), 0) << "the inspector shows from the start";
}

// The after-import step runs after every import attempt: here through "Import Table..." with its
// file dialog cancelled, after rows of a newer day came in.
TEST_P(AgriTicketEditorFrame, AfterAnImportTheNewestDayShows)
{
    addTicket(1, "2025-03-05 05:00:00");
    openAgri();
    addTicket(2, "2025-04-01 09:00:00");
    // With the alerter off it can't be what brings the new ticket in, so the day shown below is
    // the work of the after-import step.
    DMDatabase->EventAlerterEnabled = false;
    FileDialogAnswer cancel;
    agriEditor->ActionImport->trigger();
    EXPECT_EQ(cancel.shown, 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(agriEditor->cxDateNavigator1->selectedDays(), QList<QDate>{QDate(2025, 4, 1)});
    EXPECT_EQ(agriNumbers(), QList<int>{2});
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketEditorFrame, testing::Values(TicketEngine::SQLite), ticketEngineName);

// ---- the inspector between Enter and Post ----

class AgriTicketEditorInspector : public AgriEditorFixture {};

// A gross and a tare typed key by key into the grain list's inspector, each with Enter: before Post
// the inspector shows the weights in the ticket unit and the quantity Post stores, and after Post
// the stored row holds them and the inspector reads the same.
TEST_P(AgriTicketEditorInspector, ShowsTheFiguresPostStoresAsSoonAsAWeightIsEntered)
{
    // The units have to be stored before a ticket is weighed under one of them.
    StoreTicketUnitCorrectionUnits(db());
    int number = 1;
    for (const TicketUnitCorrection &c : TicketUnitCorrections()) {
        SCOPED_TRACE(c.unit);
        // Every round adds a ticket of its own on the same day, so the list grows and the ticket
        // has to be located by serial below.
        const int serial = addTicket(number++, "2025-03-05 10:00:00");
        WeighUnderTheCorrectionsUnit(db(), serial, c);
        openAgri();
        agriEditor->resize(1366, 768);
        if (!agriEditor->ActionLayoutVisibleInspector->isChecked())
            agriEditor->ActionLayoutVisibleInspector->trigger();
        ASSERT_TRUE(agriList()->locate("serial_number", serial));
        Ui::VerticalGrid *inspector = agriEditor->cxDBVerticalGridFrameEditor;
        ExpectTheInspectorShowsWhatPostStores(
            c, inspector, agriEditor, agriList(), agriEditor->cxDBNavigatorFrameEditor, QStringLiteral("grain-inspector"),
            StoredColumnOf(db(), serial));
        // Each round needs a fresh editor that reads its own ticket. The tile's beforeFree step
        // runs while the editor still exists, and the pointer is cleared so that the fixture isn't
        // left with a deleted one.
        TileScreens::Find("TFrameEditorTicketAgri")->beforeFree(agriEditor, context);
        delete agriEditor;
        agriEditor = nullptr;
    }
}

// While the list's search hides the ticket in focus the inspector shows none of it and takes no
// typing (greyed, its captions kept); the ticket found again is shown again.
TEST_P(AgriTicketEditorInspector, ShowsNoTicketTheSearchHides)
{
    const int serial = addTicket(1, "2025-03-05 10:00:00");
    openAgri();
    mainWindow->show();
    agriEditor->setParent(mainWindow.get());
    agriEditor->show();
    if (!agriEditor->ActionLayoutVisibleInspector->isChecked())
        agriEditor->ActionLayoutVisibleInspector->trigger();
    ASSERT_TRUE(agriList()->locate("serial_number", serial));
    Ui::VerticalGrid *inspector = agriEditor->cxDBVerticalGridFrameEditor;
    agriView()->showFindPanel();
    QLineEdit *search = nullptr;
    // The panel and its line edit are looked up until both exist; the condition stores the edit in
    // search as a side effect.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QWidget *panel = agriView()->findChild<QWidget *>("FindPanel");
        return panel && (search = panel->findChild<QLineEdit *>()) != nullptr;
    }, 3000));
    // Hidden comes first, so the second round shows the inspector recovering and not merely its
    // starting state.
    for (const bool shown : {false, true}) {
        search->setFocus();
        // With everything selected, typing replaces the old text and a single Backspace empties
        // the field, which brings the ticket back.
        search->selectAll();
        if (shown)
            QTest::keyClick(search, Qt::Key_Backspace);
        else
            QTest::keyClicks(search, QStringLiteral("zzz"));
        // The inspector may follow the typing with a delay, so its state is polled and not read
        // once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return inspector->isEnabled() == shown; }, 3000)) << shown;
        EXPECT_EQ(InspectorRowOf(inspector, "ticket_number").text, shown ? "1" : "") << shown;
        EXPECT_FALSE(InspectorRowOf(inspector, "ticket_number").caption.isEmpty()) << "the captions stay";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketEditorInspector, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
