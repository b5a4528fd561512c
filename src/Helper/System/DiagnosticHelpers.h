#pragma once

#include <QElapsedTimer>
#include <QString>

// The time a stopwatch has run, as text for durations of imports, exports, queries and scans:
// "999 ms", "1.50 secs", "1 mins 1 secs", "1 hours 2 mins 3 secs", "1 day 1 hours 1 mins 1 secs".
QString FormatElapsedTime(const QElapsedTimer &stopwatch);
QString FormatElapsedTime(qint64 milliseconds);
