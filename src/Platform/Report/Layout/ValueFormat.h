#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "Platform/Report/Layout/Layout.h"

namespace Report {

// printf-like formats as layouts write them: "%d", "%2.2f", "%2.2n" (thousands grouped),
// "%2.2m" (money), "%g", "%e", "%s", "%x", "%u", with width, precision, "-" and "index:".
// A conversion without an argument left, or of a value that does not fit it, raises LayoutError.
QString FormatValues(const QString &format, const QVariantList &args);

// A value under a text object's display format.
QString FormatDisplayValue(const QVariant &value, const DisplayFormat &format);

// The locale's short date and long time, as a layout's dates print by default.
QString ShortDateText(const QDate &date);
QString LongTimeText(const QTime &time);

} // namespace Report
