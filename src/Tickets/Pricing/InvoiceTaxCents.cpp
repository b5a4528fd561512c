#include "Tickets/Pricing/InvoiceTaxCents.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace InvoiceTaxCents {

namespace {

constexpr auto Away = Data::RoundingMode::HalfAwayFromZero;

} // namespace

Data::Decimal LineTax(const Data::Decimal &rate, const Data::Decimal &amount)
{
    return (rate * amount).rounded(4, Away);
}

Data::Decimal InvoiceTax(const Data::Decimal &rate, const QList<Data::Decimal> &amounts)
{
    Data::Decimal sum;
    for (const Data::Decimal &amount : amounts)
        sum += LineTax(rate, amount);
    return sum.rounded(2, Away);
}

QList<Data::Decimal> Spread(const Data::Decimal &rate, const QList<Data::Decimal> &amounts)
{
    QList<Data::Decimal> shares;
    QList<Data::Decimal> leftOver; // what each line's own rounding left out (+) or added (-)
    Data::Decimal sum;
    for (const Data::Decimal &amount : amounts) {
        const Data::Decimal exact = LineTax(rate, amount);
        const Data::Decimal cents = exact.rounded(2, Away);
        shares << cents;
        leftOver << exact - cents;
        sum += cents;
    }
    const Data::Decimal cent = Data::Decimal::fromDouble(0.01);
    const Data::Decimal missing = InvoiceTax(rate, amounts) - sum;
    if (missing.isZero())
        return shares;
    // A cent more to the lines that lost the most, a cent less to those that gained the most.
    const bool more = !missing.isNegative();
    std::vector<qsizetype> order(std::size_t(shares.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return more ? leftOver[a] > leftOver[b] : leftOver[a] < leftOver[b];
    });
    // Each line's rounding is off by half a cent at most, so the missing cents are fewer than the
    // lines: each line is moved once at most.
    Data::Decimal left = more ? missing : -missing;
    for (std::size_t i = 0; left > Data::Decimal() && i < order.size(); ++i) {
        shares[order[i]] += more ? cent : -cent;
        left -= cent;
    }
    return shares;
}

} // namespace InvoiceTaxCents
