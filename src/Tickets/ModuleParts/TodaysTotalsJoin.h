#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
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

// The totals' quantities are the tickets' net in the invoice unit (net_3, tons where the scale
// weighs pounds): the caption of each such column of the table names that unit as the site's
// unit table labels it ("Quantity (MT)"), not the unit the scale weighs in, so the grid, its
// print and the mail read alike. A caption that names a unit in brackets already is kept, as is
// every caption where no invoice unit is set.
void NameQuantityUnit(Data::Dataset *table, const QStringList &fieldNames, const QString &invoiceUnit);

} // namespace TodaysTotals
