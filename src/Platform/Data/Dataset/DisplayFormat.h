#pragma once

#include <QDateTime>
#include <QString>

namespace Data {

// Number display formats as the field settings and report layouts write them: up to three
// sections "positive;negative;zero"; "0" a digit always shown, "#" a digit shown when
// significant, "." the decimal point, "," thousands grouping, quoted or other text as it stands.
// A negative section shows the value without its sign.
QString FormatFloat(const QString &format, double value);
// The same with a decimal separator of the caller's, whatever the locale: for files whose reader
// fixes the separator. Grouping, when the format asks for it, takes the locale's separator, or
// the other of "." and "," when that one is the decimal separator.
QString FormatFloat(const QString &format, double value, QChar decimalSeparator);

// Date display formats: d dd ddd dddd (day number, day name), ddddd and dddddd (the locale's
// short and long date), m mm mmm mmmm, yy yyyy, h hh, n nn (minutes; "m" right
// after an hour is minutes too), s ss, z zzz, am/pm, a/p, quoted text; letters are not case
// sensitive. "c" is the short date and long time.
QString FormatDateTime(const QString &format, const QDateTime &value);

} // namespace Data
