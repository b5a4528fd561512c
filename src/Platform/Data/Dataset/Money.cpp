/*
 * Rounds an amount with the shared MoneyRounding mode through Decimal::rounded.
 */
#include "Platform/Data/Dataset/Money.h"

namespace Data {

Decimal RoundedMoney(const Decimal &amount, int decimals)
{
    return amount.rounded(decimals, MoneyRounding);
}

} // namespace Data
