/*
 * Runs the ticket date filter and its day picker against a real database and checks what a user
 * would get: the WHERE clause text, the rows in the bound list and the messages shown. Every test
 * first connects and registers its ticket tables; tickets normally go in before the filter or
 * picker is made, because both read the existing days on creation. A list is then bound with
 * SetDataSet, and each later choice in the filter rewrites the list's macros and reads it again.
 * The answerer inherited from the fixture stands in for the operator and keeps the texts of the
 * message boxes.
 */
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>

#include "Platform/Ui/Layout/LayoutControl.h"
#include <QRadioButton>

#include "Accounting/MinMaxTicketDate.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/DateNavigator.h"
#include "TicketFilterFixture.h"
#include "Tickets/Filter/FrameLayoutSelectTicketDate.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

#include <QApplication>
#include <functional>
#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QTimer>
#include "support/Operator/ErrorRanOut.h"
#include "support/WaitFor.h"
#include <QTreeView>

namespace {

class FrameTicketDateFilterTest : public TicketFilterFixture {
protected:
    // The filter has no parent, so the returned pointer owns it. Its calendar already stands on
    // the last ticket day when it comes back, which is why tests add their tickets before calling
    // this.
    std::unique_ptr<TFrameTicketDateFilter> makeFilter()
    {
        return std::unique_ptr<TFrameTicketDateFilter>(Ui::Create<TFrameTicketDateFilter>(nullptr));
    }
    // Texts are kept in menu order and repeats are not removed, so a comparison with the result
    // checks both the sorting and the uniqueness of the years.
    static QStringList years(TFrameTicketDateFilter &filter)
    {
        QStringList texts;
        for (QAction *item : filter.PopupMenuItemJumpToYear->actions())
            texts << item->text();
        return texts;
    }
};

TEST_P(FrameTicketDateFilterTest, TheFilterStartsOnTheLastDayAndAppliesTheChosenDays)
{
    connectWithTables({"shipment_ticket", "receipt_ticket"});
    // Four tickets on three days in three years. The two on 30 December 2025 tell a count of
    // tickets from a count of days, and the rows go in out of order so that the sorting has work
    // to do.
    addTicket("shipment_ticket", QDateTime(QDate(2024, 11, 3), QTime(8, 0)));
    addTicket("shipment_ticket", QDateTime(QDate(2025, 12, 30), QTime(9, 15)));
    addTicket("shipment_ticket", QDateTime(QDate(2025, 12, 30), QTime(17, 45)));
    addTicket("shipment_ticket", QDateTime(QDate(2023, 6, 1), QTime(12, 0)));
    // The last argument chooses the end of the range: false asks for the first date, true for the
    // last.
    EXPECT_EQ(GetTicketDateAggregate("shipment_ticket", "ticket_date_date", false), QDate(2023, 6, 1));
    EXPECT_EQ(GetTicketDateAggregate("receipt_ticket", "ticket_date_date", true), QDate::currentDate()) << "an empty table";

    auto filter = makeFilter();
    EXPECT_EQ(filter->GetTicketTableName(), "shipment_ticket");
    EXPECT_EQ(filter->cxDateNavigator1->date(), QDate(2025, 12, 30)) << "the last day with tickets";
    EXPECT_TRUE(filter->GetStartDateText().isEmpty()) << "nothing applied yet";
    EXPECT_EQ(filter->GetStartDate(), QDate::currentDate());

    auto list = ticketList();
    // The list has to be bound before the filter is applied, since the clause reaches the query
    // through its macros. Both tickets of 30 December, 9:15 and 17:45, then match the single day.
    filter->SetDataSet(list.get());
    filter->ActionFilterApply->trigger();
    EXPECT_EQ(filter->GetWhereClause(), "WHERE t1.ticket_date_date = '2025-12-30'");
    EXPECT_EQ(list->recordCount(), 2);
    EXPECT_EQ(years(*filter), (QStringList{"2023", "2024", "2025"})) << "each year once, ascending";

    // Ctrl-picked days that leave a gap.
    filter->cxDateNavigator1->setDate(QDate(2024, 11, 3));
    // setDate leaves one selected day and toggleDay adds a second one far away. The days between
    // them must not match, so the clause lists the days instead of using BETWEEN: one ticket in
    // 2024 plus two in 2025 gives 3.
    filter->cxDateNavigator1->toggleDay(QDate(2025, 12, 30));
    EXPECT_TRUE(filter->GetWhereClause().startsWith("WHERE t1.ticket_date_date IN ('2024-11-03', '2025-12-30')"));
    EXPECT_EQ(list->recordCount(), 3);
    EXPECT_EQ(filter->GetStartDate(), QDate(2024, 11, 3));
    EXPECT_EQ(filter->GetEndDate(), QDate(2025, 12, 30));

    // A quick range from a given today, and the jump to another year.
    filter->SetToday([] { return QDate(2025, 12, 31); });
    filter->ActionFilterDateThisMonth->trigger();
    EXPECT_EQ(filter->GetWhereClause(), "WHERE t1.ticket_date_date BETWEEN '2025-12-01' AND '2025-12-31'");
    // The menu holds 2023, 2024 and 2025, so index 1 is 2024. value() gives a null pointer when
    // the menu is shorter, which the assertion catches before the trigger.
    QAction *year2024 = filter->PopupMenuItemJumpToYear->actions().value(1);
    ASSERT_TRUE(year2024);
    // The jump changes the year and keeps the start of the month range: 2025-12-01 becomes
    // 2024-12-01, applied as a single day.
    year2024->trigger();
    EXPECT_EQ(filter->GetWhereClause(), "WHERE t1.ticket_date_date = '2024-12-01'");

    filter->ActionFilterDateFirst->trigger();
    EXPECT_EQ(filter->GetWhereClause(), "WHERE t1.ticket_date_date = '2023-06-01'");
    EXPECT_EQ(list->recordCount(), 1);
}

TEST_P(FrameTicketDateFilterTest, DeletedTicketsAreReadOnlyAndActiveRestoresTheOptions)
{
    connectWithTables({"shipment_ticket"});
    addTicket("shipment_ticket", QDateTime(QDate(2025, 5, 5), QTime(10, 0)));
    auto filter = makeFilter();
    auto list = ticketList();
    // Deleting is off while the list is bound and on afterwards. The two values differ on purpose:
    // after the return to Active, false can only come from the options recorded at binding.
    list->updateOptions().enableDelete = false;
    filter->SetDataSet(list.get());
    list->updateOptions().enableDelete = true; // changed behind the filter's back

    // The Deleted choice points the table_name macro at the companion table with the _deleted
    // suffix. The ticket went into the active table, so the list comes back empty and read-only.
    filter->RadioButtonDeleted->click();
    EXPECT_EQ(list->macroByName("table_name").value(), "shipment_ticket_deleted");
    EXPECT_TRUE(list->updateOptions().readOnly);
    EXPECT_EQ(list->recordCount(), 0);
    filter->RadioButtonActive->click();
    EXPECT_EQ(list->macroByName("table_name").value(), "shipment_ticket");
    EXPECT_FALSE(list->updateOptions().readOnly);
    EXPECT_FALSE(list->updateOptions().enableDelete) << "the options recorded when the list was bound";
    EXPECT_EQ(list->recordCount(), 1);
    EXPECT_FALSE(list->findMacro("table_name_item")) << "a macro the query lacks is never made";
}

TEST_P(FrameTicketDateFilterTest, TheDayPickerListsDaysNewestYearFirst)
{
    connectWithTables({"shipment_ticket"});
    // Three distinct days: 29 February 2024, 9 January 2025 and 1 March 2025, the last one twice.
    // March is inserted before January to show that the months are sorted.
    for (const QDateTime &when : {QDateTime(QDate(2024, 2, 29), QTime(7, 0)), QDateTime(QDate(2025, 3, 1), QTime(7, 0)),
                                  QDateTime(QDate(2025, 3, 1), QTime(8, 0)), QDateTime(QDate(2025, 1, 9), QTime(9, 0))})
        addTicket("shipment_ticket", when);
    std::unique_ptr<TFrameLayoutSelectTicketDate> picker(Ui::Create<TFrameLayoutSelectTicketDate>(nullptr, QStringLiteral("shipment_ticket")));
    auto *model = qobject_cast<QStandardItemModel *>(picker->cxGridDates->model());
    // The fatal assertions on row counts protect the item() and child() calls below, which return
    // null for rows that do not exist.
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->item(0)->text(), "2025");
    EXPECT_EQ(model->item(1)->text(), "2024");
    QStandardItem *y2025 = model->item(0);
    ASSERT_EQ(y2025->rowCount(), 2) << "January and March";
    EXPECT_EQ(y2025->child(0)->text(), "1");
    EXPECT_EQ(y2025->child(1)->text(), "3");
    // The tree runs year, month, day. child(1) is March, its row 0 is the 1st, and column 3 of
    // that row holds the number of loads.
    EXPECT_EQ(y2025->child(1)->child(0, 3)->text(), "2") << "two loads on 1 March";

    picker->SetSelectedDate(QDate(2024, 2, 29));
    EXPECT_EQ(picker->GetSelectedDate(), QDate(2024, 2, 29));
    picker->SetSelectedDate(QDate(2024, 3, 1));
    EXPECT_EQ(picker->GetSelectedDate(), QDate(2024, 2, 29)) << "a day without tickets leaves the row";

    // The action is a toggle. Sorted by load count, the three days stand in one list without year
    // or month rows; a second trigger brings back the tree with its two year rows.
    picker->ActionSortByLoadCount->trigger();
    ASSERT_EQ(model->rowCount(), 3) << "one flat list";
    EXPECT_EQ(picker->GetSelectedDate(), QDate(2025, 3, 1)) << "the busiest day first and current";
    picker->ActionSortByLoadCount->trigger();
    EXPECT_EQ(model->rowCount(), 2);
}

TEST_P(FrameTicketDateFilterTest, OneFiltersSettingsAppearInTheNextFilter)
{
    connectWithTables({"shipment_ticket"});
    {
        // The first filter is destroyed at the end of this block, so whatever the next one shows
        // must have been kept outside the filter object.
        auto first = makeFilter();
        first->WeekSundaytoSaturday->setChecked(true);
        first->PopupMenuItemIncludeStartandEndTimes->trigger();
        first->TimeEditEnd->setTime(QTime(18, 30));
    }
    auto next = makeFilter();
    EXPECT_TRUE(next->WeekSundaytoSaturday->isChecked());
    EXPECT_FALSE(next->WeekMondayToSunday->isChecked());
    EXPECT_TRUE(next->PopupMenuItemIncludeStartandEndTimes->isChecked());
    EXPECT_TRUE(next->dxLayoutItemEndTime->isVisible()) << "the times are shown";
    EXPECT_EQ(next->TimeEditEnd->time(), QTime(18, 30));

    // Times on: a run of days is compared by date and time.
    auto list = ticketList();
    next->SetDataSet(list.get());
    // Three days starting on 3 March end on 5 March. With times shown, the clause compares
    // ticket_date rather than ticket_date_date, from 00:00:00 on the first day to the carried-over
    // 18:30 on the last.
    next->SelectDays(QDate(2025, 3, 3), 3);
    EXPECT_EQ(next->GetWhereClause(), "WHERE t1.ticket_date BETWEEN '2025-03-03 00:00:00' AND '2025-03-05 18:30:00'");
}

TEST_P(FrameTicketDateFilterTest, RefreshTakesTheTypedRange)
{
    connectWithTables({"shipment_ticket"});
    auto filter = makeFilter();
    // Settings pass from one filter to the next, so the times are switched off explicitly; with
    // them on, the expected clauses would carry times.
    filter->PopupMenuItemIncludeStartandEndTimes->setChecked(false);
    auto list = ticketList();
    filter->SetDataSet(list.get());
    const QStringList before = answerer->texts();
    // Returns only the messages that came after the snapshot, so the counts below start at zero.
    auto asked = [&] { return answerer->texts().mid(before.size()); };
    // The start lies three days after the end. Refresh tells the operator once and then swaps the
    // two dates.
    filter->cxDateEditStart->setDate(QDate(2025, 3, 10));
    filter->cxDateEditEnd->setDate(QDate(2025, 3, 7));
    filter->cxButtonRefresh1->click();
    EXPECT_EQ(filter->GetWhereClause(), "WHERE t1.ticket_date_date BETWEEN '2025-03-07' AND '2025-03-10'") << "flipped";
    ASSERT_EQ(asked().size(), 1);
    EXPECT_TRUE(asked().first().contains("is greater than [B]End date[/B]"));

    // 2024 is a leap year. 1 January to 30 December is 364 days apart and counts 365 days with
    // both ends, which is still within the limit; moving the end to the 31st gives 366 and brings
    // up the question.
    filter->cxDateEditStart->setDate(QDate(2024, 1, 1));
    filter->cxDateEditEnd->setDate(QDate(2024, 12, 30)); // 364 days apart: no question
    filter->cxButtonRefresh1->click();
    EXPECT_EQ(filter->GetSelectionDayCount(), 365);
    EXPECT_EQ(asked().size(), 1);
    filter->cxDateEditEnd->setDate(QDate(2024, 12, 31));
    // Answering No must leave the applied selection at 365 days, although the edit already shows
    // the longer range. The same click answered with Yes applies 366.
    answerer->setButton(Ui::mbNo);
    filter->cxButtonRefresh1->click();
    EXPECT_EQ(filter->GetSelectionDayCount(), 365) << "No leaves the filter";
    ASSERT_EQ(asked().size(), 2);
    EXPECT_TRUE(asked().last().startsWith("The date range exceeds 365 days."));
    answerer->setButton(Ui::mbYes);
    filter->cxButtonRefresh1->click();
    EXPECT_EQ(filter->GetSelectionDayCount(), 366);
}

// The filter beside its list as a screen shows it: the list takes the last day's tickets, the
// day picker opens over the filter, and leaving it with Cancel keeps the filter. With
// VENDREL_LOOK_SECONDS set each stage stays on the screen that long, for a look.
TEST_P(FrameTicketDateFilterTest, BesideItsListTheFilterShowsTheLastDayAndItsDayPicker)
{
    // An unset variable reads as 0, which skips the wait and closes the picker at once.
    const int look = qEnvironmentVariableIntValue("VENDREL_LOOK_SECONDS") * 1000;
    connectWithTables({"shipment_ticket", "receipt_ticket"});
    // The offsets run 0, 3, ... 39, giving 14 tickets. The last falls on 20 November plus 39 days,
    // 29 December 2025, which is the day the filter is expected to show.
    for (int day = 0; day < 40; day += 3)
        addTicket("shipment_ticket", QDateTime(QDate(2025, 11, 20).addDays(day), QTime(8 + day % 9, 0)));
    addTicket("shipment_ticket", QDateTime(QDate(2024, 6, 3), QTime(9, 0)));
    QWidget window;
    window.setWindowTitle("Tickets");
    auto *layout = new QHBoxLayout(&window);
    auto filter = makeFilter();
    auto list = ticketList();
    filter->SetDataSet(list.get());
    // The layout makes the window the filter's parent. The window is declared first and therefore
    // destroyed last, so the filter is deleted by its own pointer and leaves the window's children
    // before the window goes.
    layout->addWidget(filter.get());
    auto *view = new QTreeView(&window);
    layout->addWidget(view, 1);
    window.resize(900, 600);
    window.show();
    EXPECT_LE(filter->minimumSizeHint().height(), 600) << "the filter fits beside a list of a small window";
    filter->ActionFilterApply->trigger();
    EXPECT_EQ(filter->GetWhereClause(), "WHERE t1.ticket_date_date = '2025-12-29'");
    EXPECT_EQ(list->recordCount(), 1);
    if (look > 0)
        WaitFor([] { return false; }, look);

    QString caption;
    bool overTheFilter = false;
    // The picker is modal, so the trigger below returns only once it is closed. The timer is
    // started beforehand and fires inside the picker's event loop, where it notes the caption and
    // owner and then closes the picker.
    QTimer::singleShot(0, &window, [&] {
        // Without a modal window nothing is recorded, and the caption check after the trigger
        // fails.
        QWidget *picker = QApplication::activeModalWidget();
        if (!picker)
            return;
        caption = picker->windowTitle();
        overTheFilter = picker->isVisible() && picker->parentWidget() && picker->parentWidget()->window() == &window;
        // The picker is the timer's context object, so the close is dropped if the picker has gone
        // by then.
        QTimer::singleShot(look, picker, &QWidget::close);
    });
    filter->ActionFilterSelectDate->trigger();
    EXPECT_EQ(caption, "Select Date");
    EXPECT_TRUE(overTheFilter) << "the picker belongs to the filter's window";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(filter->GetWhereClause(), "WHERE t1.ticket_date_date = '2025-12-29'") << "closing the picker keeps the filter";
}

// The database refuses the list (its table gone): each change the user makes is told in the box
// with the database's words and goes no further than the filter, while the program's own calls
// hear the error. With the table back the next change reads it.
TEST_P(FrameTicketDateFilterTest, AListTheDatabaseRefusesIsToldForEachChangeAndHeardByTheProgram)
{
    connectWithTables({"shipment_ticket"});
    addTicket("shipment_ticket", QDateTime(QDate(2025, 5, 5), QTime(10, 0)));
    auto filter = makeFilter();
    auto list = ticketList();
    filter->SetDataSet(list.get());
    // A successful read comes first, so the failures that follow can be put down to the renamed
    // table.
    filter->ActionFilterApply->trigger();
    ASSERT_EQ(list->recordCount(), 1);
    // Renaming keeps the ticket, so the list can find it again once the name is restored.
    db()->execSQL("ALTER TABLE shipment_ticket RENAME TO shipment_ticket_away");

    const struct {
        const char *what;
        std::function<void()> press;
    } presses[] = {
        {"Active", [&] { filter->RadioButtonActive->click(); }},
        {"a day picked in the calendar", [&] { filter->cxDateNavigator1->toggleDay(QDate(2025, 5, 6)); }},
        {"This Month", [&] { filter->ActionFilterDateThisMonth->trigger(); }},
        {"Refresh", [&] { filter->cxButtonRefresh1->click(); }},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.what);
        // Counted afresh for each press: one user action must add exactly one message, neither
        // none nor a second.
        const qsizetype before = answerer->texts().size();
        EXPECT_FALSE(ErrorRanOut(press.press)) << "the error went up through the toolkit";
        ASSERT_EQ(answerer->texts().size(), before + 1) << answerer->texts().join('\n').toStdString();
        EXPECT_TRUE(answerer->texts().last().contains("shipment_ticket")) << answerer->texts().last().toStdString();
    }
    const qsizetype told = answerer->texts().size();
    // Called directly instead of through a control, the same work throws to its caller and adds no
    // message.
    EXPECT_ANY_THROW(filter->ActionFilterApplyExecute());
    EXPECT_ANY_THROW(filter->SelectDays(QDate(2025, 5, 5), 1));
    EXPECT_EQ(answerer->texts().size(), told) << "the program's own calls are not told in a box";

    db()->execSQL("ALTER TABLE shipment_ticket_away RENAME TO shipment_ticket");
    // The presses above left another range selected, so 5 May is chosen again before the one
    // ticket is expected.
    filter->SelectDays(QDate(2025, 5, 5), 1);
    filter->RadioButtonActive->click();
    EXPECT_EQ(list->recordCount(), 1);
    EXPECT_EQ(answerer->texts().size(), told);
}

INSTANTIATE_TEST_SUITE_P(Engines, FrameTicketDateFilterTest, testing::Values("SQLite", "PG"));

} // namespace
