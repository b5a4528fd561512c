#pragma once

#include <QString>
#include <QVariant>

namespace Data {
class Dataset;
class MemTable;
} // namespace Data

// The retail line scripts give a sale line's list rate and, beside it, the two discounts the
// counter took off it, in the columns "Discount Pct" and "Discount Unit Price". An invoice or an
// accounting file bills the rate the line was charged at, so that its quantity times its rate
// is its amount to the cent, as an importer that recomputes the amount expects.
namespace SaleLineRates {

extern const QString PercentColumn;
extern const QString UnitDiscountColumn;

// The rate a line of that list rate and those discounts was charged at; a line shown at a rate of
// 0 (one charged its minimum), or of no rate, keeps it.
QVariant ChargedRate(const QVariant &rate, const QVariant &percent, const QVariant &unitDiscount);

// `lines` takes the columns and rows of the opened `source`, with `rateColumn` holding each
// line's charged rate (SalePrice::Charged) and without the two discount columns. A line shown at
// a rate of 0 (one charged its minimum) keeps 0. A source without the discount columns (a site's
// own script) is taken as it is.
void Fill(Data::Dataset *source, Data::MemTable *lines, const QString &rateColumn);

} // namespace SaleLineRates
