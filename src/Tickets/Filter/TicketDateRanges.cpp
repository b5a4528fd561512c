/*
 * Works out the first day and length of each quick range. Previous, next and selected ranges count
 * from the calendar's date, the others from today.
 */
#include "Tickets/Filter/TicketDateRanges.h"

namespace TicketDateRanges {

namespace {

QDate mondayOf(const QDate &day)
{
    // Qt numbers Monday 1 to Sunday 7, so a Wednesday (3) moves back two days.
    return day.addDays(1 - day.dayOfWeek());
}

// The first day of the week that holds the day.
QDate weekStart(const QDate &day, bool sundayMode)
{
    if (!sundayMode)
        return mondayOf(day);
    // A Sunday starts its own week here; going through its Monday would land a week early.
    return day.dayOfWeek() == Qt::Sunday ? day : mondayOf(day).addDays(-1);
}

Days month(const QDate &first)
{
    return {first, first.daysInMonth()};
}

} // namespace

Days QuickRange(Range range, const QDate &d, const QDate &t, bool sundayMode)
{
    switch (range) {
    case Range::Today: return {t, 1};
    case Range::PreviousWeek: return {weekStart(d, sundayMode).addDays(-7), 7};
    case Range::ThisWeek: return {weekStart(t, sundayMode), 7};
    case Range::NextWeek: return {weekStart(d, sundayMode).addDays(7), 7};
    case Range::WeekOfSelectedDate: return {weekStart(d, sundayMode), 7};
    // Stepping from the 1st avoids clipped dates: March 31 gives February 1.
    case Range::PreviousMonth: return month(QDate(d.year(), d.month(), 1).addMonths(-1));
    case Range::ThisMonth: return month(QDate(t.year(), t.month(), 1));
    case Range::NextMonth: return month(QDate(d.year(), d.month(), 1).addMonths(1));
    case Range::MonthOfSelectedDate: return month(QDate(d.year(), d.month(), 1));
    case Range::YearOfSelectedDate: return {QDate(d.year(), 1, 1), d.daysInYear()};
    }
    return {t, 1};
}

} // namespace TicketDateRanges
