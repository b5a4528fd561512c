/*
 * Turns a duration into text whose form depends on the largest unit it reaches. The stopwatch
 * overload passes its reading to the other one and counts a timer that was never started as 0,
 * which gives "0 ms".
 */
#include "Helper/System/DiagnosticHelpers.h"

#include <QLocale>

QString FormatElapsedTime(const QElapsedTimer &stopwatch)
{
    return FormatElapsedTime(stopwatch.isValid() ? stopwatch.elapsed() : 0);
}

QString FormatElapsedTime(qint64 milliseconds)
{
    constexpr qint64 second = 1000;
    constexpr qint64 minute = 60 * second;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    const qint64 m = milliseconds;
    if (m < second)
        return QStringLiteral("%1 ms").arg(m);
    if (m < minute)
        return QStringLiteral("%1 secs").arg(QLocale().toString(double(m) / 1000.0, 'f', 2));
    const qint64 days = m / day;
    // % and / have equal rank and run from left to right. For 3723000 ms, hours are 1, minutes
    // take the remaining 123000 and give 2, and seconds take 3000 and give 3.
    const qint64 hours = m % day / hour;
    const qint64 minutes = m % hour / minute;
    const qint64 seconds = m % minute / second;
    if (m < hour)
        return QStringLiteral("%1 mins %2 secs").arg(minutes).arg(seconds);
    if (m < day)
        return QStringLiteral("%1 hours %2 mins %3 secs").arg(hours).arg(minutes).arg(seconds);
    return QStringLiteral("%1 %2 %3 hours %4 mins %5 secs")
        .arg(days)
        .arg(days < 2 ? QStringLiteral("day") : QStringLiteral("days"))
        .arg(hours)
        .arg(minutes)
        .arg(seconds);
}
