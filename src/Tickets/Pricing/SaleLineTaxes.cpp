#include "Tickets/Pricing/SaleLineTaxes.h"

#include "Platform/Data/Dataset/Money.h"

#include "Tickets/Pricing/TaxList.h"
#include "Tickets/Pricing/VdTaxRate.h"

namespace SaleLineTaxes {

Rate FromTaxRate(const TVdTaxRate &taxRate)
{
    return {taxRate.TaxID(), Data::Decimal::fromDouble(taxRate.Rate), taxRate.TaxType != 0, taxRate.Tag != 0};
}

std::vector<Charge> Charges(const std::vector<Rate> &rates, const Line &line)
{
    std::vector<Charge> charges;
    const Data::Decimal difference = line.Quantity - line.Tare;
    const Data::Decimal quantity = difference.isNegative() ? -difference : difference;
    Data::Decimal charged;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        const Rate &rate = rates[i];
        // Whole ids of the list, in any letter case: "ST" is no tax of a line that lists "GST".
        if (!TaxList::Contains(line.TaxesPayable, rate.TaxID, Qt::CaseInsensitive))
            continue;
        // The type is looked at before the tag: a tax per quantity is never a tax on taxes.
        Data::Decimal base = line.SubTotal;
        if (rate.PerQuantity)
            base = quantity;
        else if (rate.OnTaxes)
            base = line.SubTotal + charged;
        const Data::Decimal amount = Data::RoundedMoney(rate.Value * base);
        charged += amount;
        charges.push_back({i, base, amount});
    }
    return charges;
}

Data::Decimal Total(const std::vector<Charge> &charges)
{
    Data::Decimal total;
    for (const Charge &charge : charges)
        total += charge.Amount;
    return total;
}

} // namespace SaleLineTaxes
