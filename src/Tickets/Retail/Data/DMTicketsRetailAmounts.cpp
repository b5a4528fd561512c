// The amounts of a sale's item line as its fields change: the charged quantity, the taxes, the
// total and the screen's totals.
#include "Tickets/Retail/Data/DMTicketsRetail.h"

#include "Platform/Data/DataSource.h"
#include "Platform/Data/Decimal.h"
#include "Platform/Data/Query.h"
#include "Platform/Sys/VdError.h"
#include "Tickets/Pricing/AmountRules.h"
#include "Tickets/Settings/WeighOutSettings.h"

// The amounts follow each other through the fields: a new sub-total or tax list makes
// CalcItemTaxes write item_tax_total, that change leads to CalcItemTotal, and the item_total it
// writes triggers the screen's totals. A null field names no single change and starts nothing.
void TDMTicketsRetail::DataSourceTicketItemDataChange(Data::DataSource *, Data::Field *field)
{
    if (!field)
        return;
    const QString name = field->fieldName();
    if (name == QLatin1String("item_qty") || name == QLatin1String("item_tare")) {
        // Until the block ends, writing item_net does not come back into this handler.
        const Data::DetachedHandler detach(DataSourceTicketItem, &Data::DataSource::dataChange, this,
                                           &TDMTicketsRetail::DataSourceTicketItemDataChange);
        const Data::ControlsDisabled quiet(QueryTicketItem);
        const double net = AmountRules::R2(item("item_qty")->asFloat() - item("item_tare")->asFloat());
        // A tare above the quantity gives no negative net: 2 less 5 is stored as 0.
        item("item_net")->setAsFloat(net < -AmountRules::Tolerance ? 0.0 : net);
    }
    if (name == QLatin1String("item_total")) {
        if (ItemTotalsAction)
            ItemTotalsAction->trigger();
    }
    if (name == QLatin1String("item_tax_total"))
        CalcItemTotal();
    if (name == QLatin1String("item_taxes_payable") || name == QLatin1String("item_sub_total"))
        CalcItemTaxes();
}

void TDMTicketsRetail::CalcItemTotal()
{
    const int digits = WeighOutSettings->RetailTotalRoundToRange;
    // The setting is an exponent of ten, so its sign is turned for rounded(): -2 keeps two
    // decimals, and a sum of 10.125 becomes 10.12, as a tie goes to the even digit.
    if (digits < -20 || digits > 20)
        throw VdError(QStringLiteral("The weigh-out setting RetailTotalRoundToRange is %1; it must lie within -20 and 20 (-2 rounds "
                                     "totals to cents).")
                          .arg(digits));
    const Data::Decimal sum = Data::Decimal::fromVariant(item("item_sub_total")->value()) + Data::Decimal::fromVariant(item("item_tax_total")->value());
    item("item_total")->setAsFloat(sum.rounded(-digits, Data::RoundingMode::HalfEven).toDouble());
}
