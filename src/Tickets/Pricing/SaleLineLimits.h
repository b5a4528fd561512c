#pragma once

#include <QString>

#include "Platform/Data/Dataset/Decimal.h"

// The largest quantity and amount a sale line holds. The item table keeps them in floating
// columns, which hold 15 significant digits exactly: a quantity to the thousandth up to
// 999,999,999,999.999, a rate or an amount to the cent up to 9,999,999,999,999.99. A value beyond
// would be stored without its last digits, so it is refused before it lands.
namespace SaleLineLimits {

Data::Decimal MaxQuantity();
Data::Decimal MaxAmount();

// Raise VdError in the operator's words when the value lies beyond; `what` names it ("quantity").
void CheckQuantity(const QString &what, const Data::Decimal &value);
void CheckAmount(const QString &what, const Data::Decimal &value);

} // namespace SaleLineLimits
