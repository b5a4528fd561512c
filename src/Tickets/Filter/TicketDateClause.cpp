/*
 * Turns the days selected in a calendar into SQL conditions for ticket, invoice and tare lists.
 * SelectionOfDays sorts the days and drops duplicates, and the condition functions rely on that:
 * the first and last entries bound the range, and a day count equal to the span means there are no
 * gaps. One day becomes an equality, a run becomes a range and days with gaps become an IN list,
 * while times apply to ticket runs only.
 */
#include "Tickets/Filter/TicketDateClause.h"

#include <algorithm>

namespace TicketDateClause {

namespace {

QString quotedList(const QStringList &days)
{
    QStringList quoted;
    for (const QString &day : days)
        quoted << Quoted(day);
    return quoted.join(QStringLiteral(", "));
}

const QString dayFormat = QStringLiteral("yyyy-MM-dd");
const QString timeFormat = QStringLiteral("HH:mm:ss");

// Date and time form one literal, such as '2024-03-01 06:30:00', so the quotes go around both.
QString dayAndTime(const QString &day, const QTime &time)
{
    return Quoted(day + QLatin1Char(' ') + time.toString(timeFormat));
}

} // namespace

Selection SelectionOfDays(const QList<QDate> &days, bool times, const QTime &startTime, const QTime &endTime)
{
    QList<QDate> sorted = days;
    std::sort(sorted.begin(), sorted.end());
    // Duplicates would defeat the gap test: March 1, 1 and 3 count three days over a span of three
    // and would pass as a run that includes March 2. Without the duplicate it is two days over
    // three, which gives an IN list.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    Selection selection;
    for (const QDate &day : sorted)
        selection.days << day.toString(dayFormat);
    selection.spannedDays = sorted.isEmpty() ? 0 : int(sorted.first().daysTo(sorted.last())) + 1;
    selection.times = times;
    selection.startTime = startTime;
    selection.endTime = endTime;
    return selection;
}

QString AgriTicketCondition(const Selection &s)
{
    if (s.days.isEmpty())
        return QString();
    // Tested before the single day, so that one day with times still becomes a range from its
    // start time to its end time.
    if (s.contiguous() && s.times)
        return QStringLiteral("ticket_date >= %1 AND ticket_date <= %2").arg(dayAndTime(s.days.first(), s.startTime),
                                                                              dayAndTime(s.days.last(), s.endTime));
    if (s.days.size() == 1)
        return QStringLiteral("ticket_date_date = ") + Quoted(s.days.first());
    if (s.contiguous())
        return QStringLiteral("ticket_date_date >= %1 AND ticket_date_date <= %2").arg(Quoted(s.days.first()), Quoted(s.days.last()));
    return QStringLiteral("ticket_date_date IN (") + quotedList(s.days) + QLatin1Char(')');
}

QString Quoted(const QString &text)
{
    // The replacement works on a copy, as it edits in place: O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString TicketCondition(const Selection &s)
{
    if (!s.times && s.days.size() == 1)
        return QStringLiteral("t1.ticket_date_date = ") + Quoted(s.days.first());
    if (s.contiguous() && !s.times)
        return QStringLiteral("t1.%1 BETWEEN %2 AND %3").arg(QStringLiteral("ticket_date_date"), Quoted(s.days.first()), Quoted(s.days.last()));
    // Only a run with times gets here, a single day included. BETWEEN includes both ends.
    if (s.contiguous()) {
        const QString start = QStringLiteral("%1 %2").arg(s.days.first(), s.startTime.toString(QStringLiteral("hh:mm:ss")));
        const QString end = QStringLiteral("%1 %2").arg(s.days.last(), s.endTime.toString(QStringLiteral("hh:mm:ss")));
        return QStringLiteral("t1.%1 BETWEEN %2 AND %3").arg(QStringLiteral("ticket_date"), Quoted(start), Quoted(end));
    }
    return QStringLiteral("t1.ticket_date_date IN (") + quotedList(s.days) + QLatin1Char(')');
}

QString InvoiceCondition(const Selection &s)
{
    if (s.days.size() == 1)
        return QStringLiteral("t2.invoice_date = ") + Quoted(s.days.first());
    if (s.contiguous())
        return QStringLiteral("t2.invoice_date BETWEEN %1 AND %2").arg(Quoted(s.days.first()), Quoted(s.days.last()));
    return QStringLiteral("t2.invoice_date IN (") + quotedList(s.days) + QLatin1Char(')');
}

QString TareCondition(const Selection &s)
{
    // The time of day is cut off before comparing; otherwise a tare taken at 14:30 on the last day
    // would lie after that day's bare date and be left out.
    const QString date = QStringLiteral("{ fn CONVERT(t1.tare_date, DATE) }");
    if (s.days.size() == 1)
        return date + QStringLiteral(" = ") + Quoted(s.days.first());
    if (s.contiguous())
        return date + QStringLiteral(" >= ") + Quoted(s.days.first()) + QStringLiteral(" AND ") + date + QStringLiteral(" <= ") +
               Quoted(s.days.last());
    return date + QStringLiteral(" IN (") + quotedList(s.days) + QLatin1Char(')');
}

} // namespace TicketDateClause
