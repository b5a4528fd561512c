#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "Tickets/ModuleParts/TodaysTotalsKey.h"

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

// The column of a totals table that names the unit of each row's quantity, and its caption.
inline const QString UnitColumn = QStringLiteral("quantity_unit");
inline const QString UnitCaption = QStringLiteral("Unit");

// The unit a ticket's net_3 is in: the second measure of its ticket unit as the site's unit
// table labels it (a ticket in pounds on a metric site is in tons, one in kilograms in tonnes).
// Tickets whose quantities are in different measures never add into one figure: the totals
// group by this unit too. A ticket without a unit is taken to be in the invoice unit, as the
// totals always took it; a unit the table does not know is named by its id.
//
// A pass over the day's list asks this of every ticket, and a day's tickets are in one unit or
// a few: the answer is kept for each ticket unit as it is written, so that a ticket costs a
// comparison with the last ticket's unit rather than a trim, an upper-casing and a lookup. The
// answers are those of the unit table when the pass began (the object lives for one pass).
class QuantityUnits {
public:
    // The site's unit table as the shared lookups hold it now.
    explicit QuantityUnits(const QString &invoiceUnit);
    // The unit as a part of the ticket's group keys (a text).
    KeyValue unitOf(const QVariant &ticketUnit) const;

private:
    KeyValue unitOfWritten(const QString &written) const;

    QHash<QString, QString> m_byUnit; // unit id in capitals -> its second measure's label
    QString m_invoiceUnit;
    // The answers given in this pass, by the ticket unit as written; the last one beside them.
    mutable QHash<QString, KeyValue> m_byWritten;
    mutable QString m_lastWritten;
    mutable KeyValue m_lastUnit;
    mutable bool m_answered = false;
};

// The totals' quantities are the tickets' net_3: the caption of each such column of the table
// names their unit ("Quantity (MT)", "Quantity (ton)") where every row of the table is in the
// same one, so the grid, its print and the mail read alike; an empty table names the invoice
// unit. Where the rows are in more than one unit the caption names none: each row names its
// own in the unit column. A caption that names a unit in brackets already is kept, as is every
// caption where no invoice unit is set.
void NameQuantityUnit(Data::Dataset *table, const QStringList &fieldNames, const QString &invoiceUnit);
// The same for a table about to take rows in those units (each once): the grids read the
// captions when the rows come.
void NameQuantityUnit(Data::Dataset *table, const QStringList &fieldNames, const QString &invoiceUnit, const QStringList &rowUnits);

// The units the rows of a totals table are in, each once, in the order first met; empty for a
// table without the unit column.
QStringList UnitsOfRows(Data::Dataset *table);
// The same of the rows about to fill such a table, the unit in the column at that place.
QStringList UnitsOfRows(const std::vector<QVariantList> &rows, qsizetype unitColumn);

} // namespace TodaysTotals
