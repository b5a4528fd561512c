#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTime>

// The conditions of the date filter's WHERE clause, over the selected days of its calendar.
namespace TicketDateClause {

struct Selection {
    QStringList days;         // "yyyy-mm-dd", ascending; at least one
    int spannedDays = 0;      // whole days from the first to the last selected day, both counted
    bool times = false;       // "Include Start and End times"
    QTime startTime;
    QTime endTime;
    bool contiguous() const { return days.size() == spannedDays; }
};

// The selection of a calendar's days (any order, each once), with the times that apply while
// `times` is set.
Selection SelectionOfDays(const QList<QDate> &days, bool times, const QTime &startTime, const QTime &endTime);

// Which date the list's columns are filtered on.
enum class Columns { Ticket, Invoice, Tare };

// The text in single quotes, with any single quote inside doubled.
QString Quoted(const QString &text);
// Ticket lists (alias t1): one day, a run of days (by date or, with times, by date and time), or
// the list of days.
QString TicketCondition(const Selection &selection);
// Ticket lists that name the ticket columns without an alias: one day; a run of days by date
// or, with times, from the start time of its first day to the end time of its last; or the list
// of the days, which never takes the times. Times are written "HH:mm:ss" in any locale, as the
// stored dates are. Empty for an empty selection.
QString AgriTicketCondition(const Selection &selection);
// Invoice lists (alias t2, column invoice_date); times never apply.
QString InvoiceCondition(const Selection &selection);
// Stored-tare lists (alias t1, column tare_date converted to a date); times never apply.
QString TareCondition(const Selection &selection);

} // namespace TicketDateClause
