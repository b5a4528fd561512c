// The date filter of the agricultural ticket editor: the days chosen in the calendar, with the
// start and end times while they are included, become the WHERE clause of the ticket list, and
// the presets choose a day or a period and then filter.
#include <QCheckBox>
#include <QTimeEdit>

#include "Accounting/MinMaxTicketDate.h"
#include "Database/ListsReadBeside.h"
#include "Agri/Editors/FrameEditorTicketAgri.h"
#include "Agri/Editors/FrameEditorTicketAgriPrivate.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/DateNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Agri/Data/DMTicketsAgri.h"
#include "Tickets/Filter/TicketDateClause.h"
#include "Tickets/Filter/TicketDateRanges.h"

void TFrameEditorTicketAgri::ActionTicketsFilterExecute()
{
    const bool times = cxCheckBoxIncludeStartEndTimes->isChecked();
    Data::Query *query = ticketQuery();
    if (!query)
        return;
    const QList<QDate> days = cxDateNavigator1->selectedDays();
    const QString condition =
        TicketDateClause::AgriTicketCondition(TicketDateClause::SelectionOfDays(days, times, cxTimeEditStart->time(), cxTimeEditEnd->time()));
    // No day chosen (after Clear Filter or a table switch): the list stays as it is.
    if (condition.isEmpty())
        return;
    {
        const BusyCursor busy;
        query->close();
        query->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE ") + condition);
        query->updateOptions().readOnly = DeletedChosen();
        // Beside the window: another computer may hold the ticket table (a store, an upgrade).
        OpenBesideTheWindow(*query, QStringLiteral("Reading the tickets..."));
    }
    showRecordButtons();
    FDMTicketsAgri->SelectedDate = QDateTime(days.first(), QTime(0, 0));
    if (Ui::GridTableView *view = ticketView(); view && view->groupedColumnCount() > 0)
        ActionQGridExpandAll->trigger();
}

void TFrameEditorTicketAgri::ActionFilterDateTodayExecute()
{
    selectPeriod(FToday(), 1);
}

// The day is carried as a date: no text in the user's date format is read back.
void TFrameEditorTicketAgri::selectTicketDay(bool latest)
{
    FFilterOnSelection = false;
    cxDateNavigator1->clearDaySelection();
    FFilterOnSelection = true;
    Data::Query *query = ticketQuery();
    const Data::Macro *table = query ? query->findMacro(QStringLiteral("table_name")) : nullptr;
    const QString browsed = table && !table->value().isEmpty() ? table->value() : BrowsedTableName();
    cxDateNavigator1->setDate(GetTicketDateAggregate(browsed, QStringLiteral("ticket_date_date"), latest));
}

void TFrameEditorTicketAgri::ActionFilterDateFirstExecute()
{
    selectTicketDay(false);
}

void TFrameEditorTicketAgri::ActionFilterDateLastExecute()
{
    selectTicketDay(true);
}

void TFrameEditorTicketAgri::selectPeriod(const QDate &first, int count)
{
    FFilterOnSelection = false;
    cxDateNavigator1->clearDaySelection();
    FFilterOnSelection = true;
    // The selection's change runs the filter.
    cxDateNavigator1->selectDays(first, count);
}

namespace {

// Weeks run Monday to Sunday here.
TicketDateRanges::Days range(TicketDateRanges::Range which, const QDate &calendarDate, const QDate &today)
{
    return TicketDateRanges::QuickRange(which, calendarDate, today, false);
}

} // namespace

void TFrameEditorTicketAgri::ActionFilterDateThisWeekExecute()
{
    const auto days = range(TicketDateRanges::Range::ThisWeek, cxDateNavigator1->date(), FToday());
    selectPeriod(days.first, days.count);
}

void TFrameEditorTicketAgri::ActionFilterDateLastWeekExecute()
{
    const auto days = range(TicketDateRanges::Range::PreviousWeek, cxDateNavigator1->date(), FToday());
    selectPeriod(days.first, days.count);
}

void TFrameEditorTicketAgri::ActionFilterDateThisMonthExecute()
{
    const auto days = range(TicketDateRanges::Range::ThisMonth, cxDateNavigator1->date(), FToday());
    selectPeriod(days.first, days.count);
}

void TFrameEditorTicketAgri::ActionFilterDateLastMonthExecute()
{
    const auto days = range(TicketDateRanges::Range::PreviousMonth, cxDateNavigator1->date(), FToday());
    selectPeriod(days.first, days.count);
}

void TFrameEditorTicketAgri::ActionFilterDateCurrentWeekExecute()
{
    const auto days = range(TicketDateRanges::Range::WeekOfSelectedDate, cxDateNavigator1->date(), FToday());
    selectPeriod(days.first, days.count);
}

void TFrameEditorTicketAgri::ActionFilterDateCurrentMonthExecute()
{
    const auto days = range(TicketDateRanges::Range::MonthOfSelectedDate, cxDateNavigator1->date(), FToday());
    selectPeriod(days.first, days.count);
}

void TFrameEditorTicketAgri::ActionFilterDateCurrentYearExecute()
{
    const auto days = range(TicketDateRanges::Range::YearOfSelectedDate, cxDateNavigator1->date(), FToday());
    selectPeriod(days.first, days.count);
}
