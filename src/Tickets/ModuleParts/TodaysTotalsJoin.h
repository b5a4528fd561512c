#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace Data {
class Dataset;
class Decimal;
}

namespace TodaysTotals {

// A list today's totals join (materials, customers, trucks) as its shown column by key, over the
// rows the list shows: the first row of a key gives it, a null key gives none. Empty without the
// list or either column.
QHash<QString, QVariant> ShownByKey(Data::Dataset *list, const char *key, const char *shown);

// A day's quantity as the totals show it: the exact sum of the tickets' net_3 to the hundredth,
// an exact half to the even neighbour, as each ticket's net_3 is rounded (15.795 t shows 15.80,
// 31.865 t shows 31.86). The binary sum the columns once held put 15.795 a hair below the half
// and 31.865 a hair above it, so the grid's format rounded each the other way.
double ShownQuantity(const Data::Decimal &sum);

} // namespace TodaysTotals
