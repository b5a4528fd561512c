#pragma once

// The unit price a retail sale line is charged: its rate less its percent discount, then less
// its discount per unit, each step to the cent with halves to the even cent. The counter prices
// a line's amount from it, and the invoices and accounting files bill it as the line's rate, so
// that quantity times rate is the amount to the cent.
namespace Data {
class Decimal;
}

namespace SalePrice {

Data::Decimal Charged(const Data::Decimal &rate, const Data::Decimal &percent, const Data::Decimal &unitDiscount);

} // namespace SalePrice
