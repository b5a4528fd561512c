#pragma once

#include <QList>

#include "Platform/Data/Dataset/Decimal.h"

// The cents of one invoice-amount tax over the lines of one invoice. Each line's tax is the rate
// times its amount rounded once to the cent, so that identical lines carry identical taxes. The
// invoice's tax is the rate times the invoice's taxed total, rounded once: two lines of 10.10 at
// 5 % carry 0.51 each (0.505 each), and the invoice's tax on 20.20 is 1.01. Where the lines' cents
// do not add up to the invoice's tax, the difference is the invoice's rounding of that tax: the
// invoice prints it as a line of its own (and every file carries it), so that every total is
// the sum of what is printed above it.
namespace InvoiceTaxCents {

struct Split {
    QList<Data::Decimal> Lines; // each line's tax in cents, in the order of the amounts
    Data::Decimal Rounding;     // the invoice's tax less the sum of Lines (0 when they agree)
};

// The invoice's tax: the rate times the sum of the amounts, rounded to the cent.
Data::Decimal InvoiceTax(const Data::Decimal &rate, const QList<Data::Decimal> &amounts);

// Each line's tax and the rounding that brings their sum to InvoiceTax.
Split SplitTax(const Data::Decimal &rate, const QList<Data::Decimal> &amounts);

} // namespace InvoiceTaxCents
