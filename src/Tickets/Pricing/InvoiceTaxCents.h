#pragma once

#include <QList>

#include "Platform/Data/Dataset/Decimal.h"

// The cents of one invoice-amount tax over the lines of one invoice. Each line's tax is the rate
// times its amount kept to 4 decimals, and the invoice's tax is their sum rounded to the cent,
// both with halves away from zero: 458.57 at 5 % is 22.93, where each line rounded to the cent
// and summed could come to 22.92. So that every printed line, every total and every file adds up
// to that one tax, the invoice's cents are spread over the lines: each line gets its own tax
// rounded to the cent, and the cents that the sum of those misses go, one each, to the lines
// whose rounding gave away (or took) the most, the first of equals first.
namespace InvoiceTaxCents {

// Rate x amount to 4 decimals, halves away from zero.
Data::Decimal LineTax(const Data::Decimal &rate, const Data::Decimal &amount);

// The invoice's tax: the sum of the lines' taxes to 4 decimals, rounded to the cent.
Data::Decimal InvoiceTax(const Data::Decimal &rate, const QList<Data::Decimal> &amounts);

// Each line's share in cents, in the order of the amounts; the shares add up to InvoiceTax.
QList<Data::Decimal> Spread(const Data::Decimal &rate, const QList<Data::Decimal> &amounts);

} // namespace InvoiceTaxCents
