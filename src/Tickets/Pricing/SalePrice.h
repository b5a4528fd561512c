#pragma once

// The unit price a retail sale line is charged: its rate less its percent discount, then less
// its discount per unit, kept exact. The counter's line amount is its quantity times this price,
// rounded once to the cent, and the invoices and accounting files bill it as the line's rate, so
// that the rate on the screen, in the row and on paper is the rate the amount was worked from.
namespace Data {
class Decimal;
}

namespace SalePrice {

Data::Decimal Charged(const Data::Decimal &rate, const Data::Decimal &percent, const Data::Decimal &unitDiscount);

} // namespace SalePrice
