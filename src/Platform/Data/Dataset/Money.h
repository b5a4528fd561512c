#pragma once

#include "Platform/Data/Dataset/Decimal.h"

namespace Data {

// How every amount of money is rounded, on every path (invoice lines, taxes, totals, grids,
// printed invoices and summaries, accounting files, the counter): halves away from zero, as a
// till rounds and as the accounting packages read their files. 12.34 x 14.25 = 175.845 is 175.85.
constexpr RoundingMode MoneyRounding = RoundingMode::HalfAwayFromZero;

// An amount of money rounded by the one rule of money, to cents unless told (negative: to tens,
// hundreds ...). Every rounding of an amount, a tax or a total goes through here.
Decimal RoundedMoney(const Decimal &amount, int decimals = 2);

} // namespace Data
