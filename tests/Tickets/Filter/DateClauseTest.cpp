/*
 * Checks the two steps from a choice of dates to a ticket filter, each as a pure function compared
 * with a table of cases. One turns selected days, with optional times, into SQL conditions on the
 * ticket, invoice and tare dates, compared as exact text. The other turns a quick range such as
 * the previous week into a first day and a number of days. Today is passed in as an argument, so
 * the results do not depend on when the tests run.
 */
#include <gtest/gtest.h>

#include "Tickets/Filter/TicketDateClause.h"
#include "Tickets/Filter/TicketDateRanges.h"

namespace {

using TicketDateClause::Selection;

// Here spanned counts the calendar days from the first to the last, both included, and not the
// entries of the list. The 3rd to the 5th spans 3; with only two days listed there is a gap. The
// start and end times count only when times is true.
Selection days(QStringList list, int spanned, bool times = false, QTime start = QTime(0, 0), QTime end = QTime(23, 59, 59))
{
    return Selection{std::move(list), spanned, times, start, end};
}

TEST(DateClauseTest, TicketInvoiceAndTareConditions)
{
    const QStringList run{"2024-03-03", "2024-03-04", "2024-03-05"};
    // Two days over a span of 3, so BETWEEN would wrongly take in the 4th and the condition has to
    // list the days with IN.
    const QStringList gap{"2024-03-03", "2024-03-05"};
    // Times affect only the ticket condition, and only for one day or an unbroken run: it then
    // compares ticket_date with full timestamps instead of ticket_date_date with days. With a gap
    // the times are dropped, and invoice and tare go by whole days in each case.
    const struct {
        const char *name;
        Selection selection;
        const char *ticket;
        const char *invoice;
        const char *tare;
    } cases[] = {
        {"one day", days({"2024-03-05"}, 1), "t1.ticket_date_date = '2024-03-05'", "t2.invoice_date = '2024-03-05'",
         "{ fn CONVERT(t1.tare_date, DATE) } = '2024-03-05'"},
        {"one day with times", days({"2024-03-05"}, 1, true),
         "t1.ticket_date BETWEEN '2024-03-05 00:00:00' AND '2024-03-05 23:59:59'", "t2.invoice_date = '2024-03-05'",
         "{ fn CONVERT(t1.tare_date, DATE) } = '2024-03-05'"},
        {"a run", days(run, 3), "t1.ticket_date_date BETWEEN '2024-03-03' AND '2024-03-05'",
         "t2.invoice_date BETWEEN '2024-03-03' AND '2024-03-05'",
         "{ fn CONVERT(t1.tare_date, DATE) } >= '2024-03-03' AND { fn CONVERT(t1.tare_date, DATE) } <= '2024-03-05'"},
        {"a run with times", days(run, 3, true, QTime(6, 0), QTime(18, 30)),
         "t1.ticket_date BETWEEN '2024-03-03 06:00:00' AND '2024-03-05 18:30:00'",
         "t2.invoice_date BETWEEN '2024-03-03' AND '2024-03-05'",
         "{ fn CONVERT(t1.tare_date, DATE) } >= '2024-03-03' AND { fn CONVERT(t1.tare_date, DATE) } <= '2024-03-05'"},
        {"a gap with times", days(gap, 3, true), "t1.ticket_date_date IN ('2024-03-03', '2024-03-05')",
         "t2.invoice_date IN ('2024-03-03', '2024-03-05')", "{ fn CONVERT(t1.tare_date, DATE) } IN ('2024-03-03', '2024-03-05')"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TicketDateClause::TicketCondition(c.selection), c.ticket) << c.name;
        EXPECT_EQ(TicketDateClause::InvoiceCondition(c.selection), c.invoice) << c.name;
        EXPECT_EQ(TicketDateClause::TareCondition(c.selection), c.tare) << c.name;
    }
    // A quote inside the text is doubled, so it does not end the SQL literal early.
    EXPECT_EQ(TicketDateClause::Quoted("it's"), "'it''s'");
}

TEST(DateClauseTest, QuickRangesWithAGivenToday)
{
    using R = TicketDateRanges::Range;
    using D = TicketDateRanges::Days;
    // A Sunday is where the two week modes part: in Monday mode the 14th closes the week of the
    // 8th, so the previous week starts on the 1st; in Sunday mode it opens a week, and the
    // previous one starts on the 7th.
    const QDate sunday14(2025, 12, 14); // the 8th is a Monday
    const QDate wednesday(2025, 12, 17);
    // Today, ThisWeek and ThisMonth go by today, the other ranges by the calendar date. Most rows
    // give the two different dates, so using the wrong one shows.
    const struct {
        const char *name;
        R range;
        QDate calendar;
        QDate today;
        bool sundayMode;
        // The first day and the length in days: 29 for February 2024, 28 for February 2025. A
        // range may begin in another year than its date, as the Sunday-mode week of 1 January 2026
        // begins on 28 December 2025.
        D expected;
    } cases[] = {
        {"today", R::Today, QDate(2020, 1, 1), wednesday, false, {wednesday, 1}},
        {"previous week, Monday mode", R::PreviousWeek, sunday14, wednesday, false, {QDate(2025, 12, 1), 7}},
        {"previous week, Sunday mode", R::PreviousWeek, sunday14, wednesday, true, {QDate(2025, 12, 7), 7}},
        {"this week on a Sunday, Sunday mode", R::ThisWeek, wednesday, sunday14, true, {sunday14, 7}},
        {"this week on a Wednesday, Sunday mode", R::ThisWeek, sunday14, wednesday, true, {sunday14, 7}},
        {"this week on a Wednesday, Monday mode", R::ThisWeek, sunday14, wednesday, false, {QDate(2025, 12, 15), 7}},
        {"next week across the year, Monday mode", R::NextWeek, QDate(2025, 12, 29), wednesday, false, {QDate(2026, 1, 5), 7}},
        {"next week, Sunday mode", R::NextWeek, wednesday, wednesday, true, {QDate(2025, 12, 21), 7}},
        {"week of the date, Sunday mode", R::WeekOfSelectedDate, QDate(2026, 1, 1), wednesday, true, {QDate(2025, 12, 28), 7}},
        {"previous month in January", R::PreviousMonth, QDate(2026, 1, 20), wednesday, false, {QDate(2025, 12, 1), 31}},
        {"next month in December", R::NextMonth, QDate(2025, 12, 20), wednesday, false, {QDate(2026, 1, 1), 31}},
        {"this month, February of a leap year", R::ThisMonth, sunday14, QDate(2024, 2, 10), false, {QDate(2024, 2, 1), 29}},
        {"month of the date", R::MonthOfSelectedDate, QDate(2025, 2, 27), wednesday, false, {QDate(2025, 2, 1), 28}},
        {"a leap year", R::YearOfSelectedDate, QDate(2024, 7, 1), wednesday, false, {QDate(2024, 1, 1), 366}},
        {"a common year", R::YearOfSelectedDate, QDate(2025, 7, 1), wednesday, false, {QDate(2025, 1, 1), 365}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TicketDateRanges::QuickRange(c.range, c.calendar, c.today, c.sundayMode), c.expected)
            << c.name << ": " << TicketDateRanges::QuickRange(c.range, c.calendar, c.today, c.sundayMode).first.toString().toStdString();
}

} // namespace
