/*
 * Rounds one tax both per line and on the whole, and keeps the difference.
 */
#include "Tickets/Pricing/InvoiceTaxCents.h"

#include "Platform/Data/Dataset/Money.h"

namespace InvoiceTaxCents {

Data::Decimal InvoiceTax(const Data::Decimal &rate, const QList<Data::Decimal> &amounts)
{
    Data::Decimal taxed;
    for (const Data::Decimal &amount : amounts)
        taxed += amount;
    return Data::RoundedMoney(rate * taxed);
}

Split SplitTax(const Data::Decimal &rate, const QList<Data::Decimal> &amounts)
{
    Split split;
    Data::Decimal sum;
    for (const Data::Decimal &amount : amounts) {
        const Data::Decimal cents = Data::RoundedMoney(rate * amount);
        split.Lines << cents;
        sum += cents;
    }
    // May be negative: three amounts of 0.10 at 0.05 give 0.01 each, 0.03 in all, while the tax on
    // 0.30 is 0.02, so Rounding is -0.01.
    split.Rounding = InvoiceTax(rate, amounts) - sum;
    return split;
}

} // namespace InvoiceTaxCents
