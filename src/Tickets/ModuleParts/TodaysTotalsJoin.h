#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace Data {
class Dataset;
}

namespace TodaysTotals {

// A list today's totals join (materials, customers, trucks) as its shown column by key, over the
// rows the list shows: the first row of a key gives it, a null key gives none. Empty without the
// list or either column.
QHash<QString, QVariant> ShownByKey(Data::Dataset *list, const char *key, const char *shown);

} // namespace TodaysTotals
