// The taxes of a sale's item line.
#include "Tickets/Retail/Data/DMTicketsRetail.h"

#include "Platform/Data/Decimal.h"
#include "Platform/Data/MemTable.h"
#include "Platform/Data/Query.h"
#include "Tickets/Pricing/TaxList.h"

void TDMTicketsRetail::CalcItemTaxes()
{
    if (QueryTicketItem->isEmpty() && QueryTicketItem->state() == Data::DatasetState::Browse)
        return;
    const QString listed = item("item_taxes_payable")->asString();
    const Data::Decimal amount = Data::Decimal::fromVariant(item("item_sub_total")->value());
    const Data::Decimal quantity = Data::Decimal::fromVariant(item("item_qty")->value()) - Data::Decimal::fromVariant(item("item_tare")->value());
    Data::Decimal total;
    Data::MemTable *taxes = FDMemTableTaxRate;
    // A copy taken while the lookup had no tax list has no rows and no fields: no taxes.
    if (taxes->isActive() && !taxes->isEmpty()) {
        Data::Field *taxID = taxes->fieldByName(QStringLiteral("tax_id"));
        Data::Field *rate = taxes->fieldByName(QStringLiteral("rate"));
        Data::Field *perQuantity = taxes->fieldByName(QStringLiteral("type"));
        Data::Field *onTaxes = taxes->fieldByName(QStringLiteral("tag"));
        for (taxes->first(); !taxes->eof(); taxes->next()) {
            // Whole ids of the list: "ST" is no tax of a line that lists "GST".
            if (!TaxList::Contains(listed, taxID->asString(), Qt::CaseInsensitive))
                continue;
            Data::Decimal base = amount;
            if (perQuantity->asInteger() != 0)
                base = quantity.isNegative() ? -quantity : quantity;
            else if (onTaxes->asInteger() != 0)
                base = amount + total;
            total += (Data::Decimal::fromVariant(rate->value()) * base).rounded(2, Data::RoundingMode::HalfEven);
        }
    }
    item("item_tax_total")->setAsFloat(total.toDouble());
}
