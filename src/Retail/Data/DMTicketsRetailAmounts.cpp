// The amounts of a sale's item line as its fields change: the charged quantity, the subtotal
// with its discounts and minimum charge, the taxes, the total and the screen's totals.
#include "Retail/Data/DMTicketsRetail.h"

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Tickets/Pricing/AmountRules.h"
#include "Tickets/Pricing/SaleLineLimits.h"
#include "Tickets/Pricing/SalePrice.h"
#include "Retail/Data/RetailQuietEdit.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// Field changes drive a chain: quantity, tare, rate or discount lead to a new item_sub_total and
// then the taxes, a changed item_tax_total leads to item_total, and a changed item_total triggers
// the screen's totals. The steps share no arguments; they pass their results through the current
// item row's fields, so each must run after the one it reads from. The text below is also state:
// together with a rate of 0 in shipto_note's row it marks a line charged at its minimum.
const QString minimumNote = QStringLiteral("Minimum");

bool isOneOf(const QString &name, std::initializer_list<const char *> names, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    for (const char *candidate : names)
        if (name.compare(QLatin1String(candidate), cs) == 0)
            return true;
    return false;
}

Data::Decimal toCents(const Data::Decimal &value)
{
    return Data::RoundedMoney(value);
}

} // namespace

void TDMTicketsRetail::DataSourceTicketItemDataChange(Data::DataSource *, Data::Field *field)
{
    if (!field)
        return;
    const QString name = field->fieldName();
    if (isOneOf(name, {"item_qty", "item_tare"})) {
        const TRetailQuietEdit quiet(this, true);
        // CalcItemSubTotal reads item_net, so the net has to be written before it is called
        // further down.
        item("item_net")->setAsFloat(ChargedNet(item("item_qty")->asFloat(), item("item_tare")->asFloat()));
    }
    if (isOneOf(name, {"item_qty", "item_tare", "item_rate", "item_discount_pct", "item_discount_unit_price"}, Qt::CaseInsensitive)) {
        CalcItemSubTotal();
        // Called directly, since CalcItemSubTotal writes item_sub_total within a quiet edit.
        CalcItemTaxes();
    }
    if (name == QLatin1String("item_total")) {
        if (ItemTotalsAction)
            ItemTotalsAction->trigger();
    }
    if (name == QLatin1String("item_tax_total"))
        CalcItemTotal();
    if (isOneOf(name, {"item_taxes_payable", "item_sub_total"}))
        CalcItemTaxes();
    if (name == QLatin1String("material_code"))
        PriceNewMaterial();
}

// Works out net times discounted price, rounded, and puts the minimum charge in its place when the
// result is smaller. With a minimum of 25, a net of 2 at rate 10 gives 20, so the line becomes 25
// with rate 0 and the note set. If the net is then corrected to 4 and the source's rate is 10, the
// result is 40: rate 10 returns and the note goes.
void TDMTicketsRetail::CalcItemSubTotal()
{
    // An empty dataset is left alone only while browsing; a first line being inserted still gets
    // its amounts.
    if (QueryTicketItem->isEmpty() && QueryTicketItem->state() == Data::DatasetState::Browse)
        return;
    const TRetailQuietEdit quiet(this, true);
    Data::Field *note = item("shipto_note");
    Data::Field *rateField = item("item_rate");
    Data::Decimal subtotal;
    // A net of zero is charged nothing, not even the minimum, and loses whatever note it had.
    if (AmountRules::IsZero(item("item_net")->asFloat())) {
        note->setAsString(QString());
    } else {
        if (IsContractItem())
            LoadContractItemMinimum();
        else
            LoadMaterialMinimum();
        // A line held at its minimum shows a rate of 0; it is priced at its source's price again,
        // so that a quantity corrected afterwards is charged for.
        const bool heldAtMinimum = note->asString() == minimumNote && AmountRules::IsZero(rateField->asFloat());
        const Data::Decimal rate = heldAtMinimum ? Data::Decimal::fromDouble(FMinimumSourceRate) : Data::Decimal::fromVariant(rateField->value());
        const Data::Decimal price = SalePrice::Charged(rate, Data::Decimal::fromVariant(item("item_discount_pct")->value()),
                                                       Data::Decimal::fromVariant(item("item_discount_unit_price")->value()));
        subtotal = toCents(Data::Decimal::fromVariant(item("item_net")->value()) * price);
        // The size is compared without its sign, so -30 against a minimum of 25 keeps its amount.
        const double magnitude = (subtotal.isNegative() ? -subtotal : subtotal).toDouble();
        if (subtotal.isZero() || AmountRules::LessThan(magnitude, FMinimumCharge)) {
            if (!AmountRules::IsZero(rateField->asFloat()))
                rateField->setAsFloat(0);
            if (AmountRules::IsZero(FMinimumCharge)) {
                if (note->asString() == minimumNote)
                    note->setAsString(QString());
            } else if (note->asString().isEmpty()) {
                // Written only into an empty note, so a text already there is kept.
                note->setAsString(minimumNote);
            }
            subtotal = Data::Decimal::fromDouble(FMinimumCharge);
        } else {
            if (heldAtMinimum)
                rateField->setAsFloat(rate.toDouble());
            if (note->asString() == minimumNote)
                note->setAsString(QString());
        }
    }
    SaleLineLimits::CheckAmount(QStringLiteral("line amount"), subtotal);
    item("item_sub_total")->setAsFloat(subtotal.toDouble());
}

// Adds subtotal and taxes as decimals and rounds once, at the end. A setting outside the range
// throws before item_total is touched.
void TDMTicketsRetail::CalcItemTotal()
{
    const int digits = WeighOutSettings->RetailTotalRoundToRange;
    if (digits < -20 || digits > 20)
        throw VdError(QStringLiteral("The weigh-out setting RetailTotalRoundToRange is %1; it must lie within -20 and 20 (-2 rounds "
                                     "totals to cents).")
                          .arg(digits));
    const Data::Decimal sum = Data::Decimal::fromVariant(item("item_sub_total")->value()) + Data::Decimal::fromVariant(item("item_tax_total")->value());
    // The setting is a power of ten while RoundedMoney takes decimal places, hence the minus: -2
    // becomes 2 places, and 10.00 plus 0.826 gives 10.83.
    item("item_total")->setAsFloat(Data::RoundedMoney(sum, -WeighOutSettings->RetailTotalRoundToRangeUsed()).toDouble());
}
