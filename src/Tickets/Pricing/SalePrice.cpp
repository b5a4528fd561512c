#include "Tickets/Pricing/SalePrice.h"

#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"

namespace SalePrice {

namespace {

Data::Decimal toCents(const Data::Decimal &value)
{
    return Data::RoundedMoney(value);
}

} // namespace

Data::Decimal Charged(const Data::Decimal &rate, const Data::Decimal &percent, const Data::Decimal &unitDiscount)
{
    const Data::Decimal discounted = rate * (Data::Decimal(100) - percent);
    const Data::Decimal price = toCents(Data::Decimal::divide(discounted, Data::Decimal(100), discounted.scale() + 2, Data::RoundingMode::HalfEven));
    return toCents(price - unitDiscount);
}

} // namespace SalePrice
