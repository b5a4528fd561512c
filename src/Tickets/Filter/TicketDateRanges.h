#pragma once

#include <QDate>

// The quick ranges of the date filter: the first day and the number of days each selects.
namespace TicketDateRanges {

enum class Range {
    Today,
    PreviousWeek,
    ThisWeek,
    NextWeek,
    WeekOfSelectedDate,
    PreviousMonth,
    ThisMonth,
    NextMonth,
    MonthOfSelectedDate,
    YearOfSelectedDate,
};

struct Days {
    QDate first;
    int count = 1;
    bool operator==(const Days &other) const = default;
};

// calendarDate is the calendar's current date, today today's date; in Sunday mode weeks run
// Sunday to Saturday, otherwise Monday to Sunday.
Days QuickRange(Range range, const QDate &calendarDate, const QDate &today, bool sundayMode);

} // namespace TicketDateRanges
