#pragma once

#include <QString>
#include <vector>

#include "Platform/Data/Dataset/Decimal.h"

class TVdTaxRate;

// The taxes of one sale item line, as the counter charges them when the sale is made and as the
// retail invoice and the retail accounting files bill them afterwards. A line names its taxes in
// its taxes column; each tax rate of the list (in list order) that it names is charged:
// - a tax per quantity (a non-zero type) at its rate per unit of |quantity - tare|, the
//   difference as it stands, not the charged net that is never below 0;
// - a tax on taxes (a non-zero tag) at its rate of the subtotal plus the taxes charged so far;
// - any other tax at its rate of the subtotal.
// Each tax is rounded to the cent on its own by the one rule of money (Data::RoundedMoney: an
// exact half away from zero, so 5 % of 90.90 is 4.55); the line's tax is their sum.
namespace SaleLineTaxes {

struct Rate {
    QString TaxID;
    Data::Decimal Value;
    bool PerQuantity = false;
    bool OnTaxes = false;
};

struct Line {
    QString TaxesPayable;
    Data::Decimal SubTotal;
    Data::Decimal Quantity;
    Data::Decimal Tare;
};

struct Charge {
    std::size_t RateIndex = 0; // the rate's place in the list handed in
    Data::Decimal Base;        // the quantity or amount the rate was applied to
    Data::Decimal Amount;      // in cents
};

// A rate of the lookup list, whose rate double stands for its shortest decimal text.
Rate FromTaxRate(const TVdTaxRate &taxRate);

// The charges of the line, one per rate it names, in list order (a tax of 0.00 included).
std::vector<Charge> Charges(const std::vector<Rate> &rates, const Line &line);
Data::Decimal Total(const std::vector<Charge> &charges);

} // namespace SaleLineTaxes
