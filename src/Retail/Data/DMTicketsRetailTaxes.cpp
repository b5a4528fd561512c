// The taxes of a sale's item line.
#include "Retail/Data/DMTicketsRetail.h"

#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Pricing/SaleLineTaxes.h"

namespace {

// The module's own copy of the tax rates, in its order.
std::vector<SaleLineTaxes::Rate> RatesOf(Data::MemTable *taxes)
{
    std::vector<SaleLineTaxes::Rate> rates;
    // A copy taken while the lookup had no tax list has no rows and no fields: no taxes.
    if (!taxes->isActive() || taxes->isEmpty())
        return rates;
    const Data::Field *taxID = taxes->fieldByName(QStringLiteral("tax_id"));
    const Data::Field *rate = taxes->fieldByName(QStringLiteral("rate"));
    const Data::Field *perQuantity = taxes->fieldByName(QStringLiteral("type"));
    const Data::Field *onTaxes = taxes->fieldByName(QStringLiteral("tag"));
    rates.reserve(std::size_t(taxes->recordCount()));
    for (int row = 0; row < taxes->recordCount(); ++row)
        rates.push_back({taxes->valueAt(row, taxID).toString(), Data::Decimal::fromVariant(taxes->valueAt(row, rate)),
                         taxes->valueAt(row, perQuantity).toInt() != 0, taxes->valueAt(row, onTaxes).toInt() != 0});
    return rates;
}

} // namespace

void TDMTicketsRetail::CalcItemTaxes()
{
    if (QueryTicketItem->isEmpty() && QueryTicketItem->state() == Data::DatasetState::Browse)
        return;
    const SaleLineTaxes::Line line{item("item_taxes_payable")->asString(), Data::Decimal::fromVariant(item("item_sub_total")->value()),
                                   Data::Decimal::fromVariant(item("item_qty")->value()),
                                   Data::Decimal::fromVariant(item("item_tare")->value())};
    const Data::Decimal total = SaleLineTaxes::Total(SaleLineTaxes::Charges(RatesOf(FDMemTableTaxRate), line));
    item("item_tax_total")->setAsFloat(total.toDouble());
}
