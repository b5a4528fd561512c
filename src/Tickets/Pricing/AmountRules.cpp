/*
 * Rounds amounts through one pair of helpers, for doubles and for exact decimals, and builds the
 * ordering on the tolerant equality, so that LessThan and SameValue never both hold.
 */
#include "Tickets/Pricing/AmountRules.h"

#include <algorithm>
#include <cmath>

#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"

namespace AmountRules {

namespace {

double rounded(double value, int places)
{
    // NaN and infinities come back unchanged, before the decimal conversion.
    if (!std::isfinite(value))
        return value;
    return Data::RoundedMoney(Data::Decimal::fromDouble(value), places).toDouble();
}

Data::Decimal rounded(const Data::Decimal &value, int places)
{
    return Data::RoundedMoney(value, places);
}

} // namespace

double R2(double value)
{
    return rounded(value, 2);
}

double R4(double value)
{
    return rounded(value, 4);
}

Data::Decimal R2(const Data::Decimal &value)
{
    return rounded(value, 2);
}

Data::Decimal R4(const Data::Decimal &value)
{
    return rounded(value, 4);
}

bool IsZero(double value)
{
    return std::abs(value) <= Tolerance;
}

bool SameValue(double a, double b)
{
    // Near zero the fixed 1e-12 decides; at 2,000,000 the allowed gap is 0.000002.
    return std::abs(a - b) <= std::max(Tolerance, Tolerance * std::min(std::abs(a), std::abs(b)));
}

bool LessThan(double a, double b)
{
    return a < b && !SameValue(a, b);
}

} // namespace AmountRules
