#include "Tickets/Pricing/SalePrice.h"

#include "Platform/Data/Dataset/Decimal.h"

namespace SalePrice {

Data::Decimal Charged(const Data::Decimal &rate, const Data::Decimal &percent, const Data::Decimal &unitDiscount)
{
    // A hundredth of an exact decimal is exact with two more places: nothing is rounded here.
    const Data::Decimal discounted = rate * (Data::Decimal(100) - percent);
    const Data::Decimal price = Data::Decimal::divide(discounted, Data::Decimal(100), discounted.scale() + 2, Data::RoundingMode::HalfEven);
    return price - unitDiscount;
}

} // namespace SalePrice
