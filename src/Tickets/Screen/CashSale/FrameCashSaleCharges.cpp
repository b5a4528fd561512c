// The cash sale's computation: quantities from the ticket, each line's charge, discount,
// surcharge and taxes, the totals and the change due. Every sum and product is exact
// (Data::Decimal); a double is made only to keep the result.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>

#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Tickets/Pricing/AmountRules.h"
#include "Tickets/Pricing/TaxList.h"
#include "Tickets/Pricing/VdTaxRate.h"
#include "Tickets/Screen/CashSale/FrameCashSale.h"

namespace {

using Data::Decimal;

enum TaxType { InvoiceAmount = 0, NetWeight = 1, Fee = 2, SurchargeDelivery = 3, SurchargeMaterial = 4 };

Decimal exact(double value)
{
    return Decimal::fromDouble(value);
}

// A money amount: rounded half away from zero to two decimals.
double r2(const Decimal &value)
{
    return AmountRules::R2(value).toDouble();
}

// A unit price: rounded half away from zero to four decimals.
double r4(const Decimal &value)
{
    return AmountRules::R4(value).toDouble();
}

// "%m": money in the user's currency format, negative form included.
QString money(double value)
{
    return QLocale().toCurrencyString(value);
}

// "%f" (two decimals) and "%.4f": no grouping, the user's decimal point.
QString fixed(double value, int decimals = 2)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// "%.4g": four significant digits, trailing zeros dropped.
QString fourSignificantDigits(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 4);
}

// The tax rates of the lookup cache that the check-list value ticks, in list order.
QList<const TVdTaxRate *> tickedRates(const QString &taxes)
{
    QList<const TVdTaxRate *> rates;
    if (!DMLookupTables || taxes.isEmpty())
        return rates;
    for (int index = 0; index < int(DMLookupTables->TaxRateList.size()); ++index) {
        const TVdTaxRate *rate = DMLookupTables->GetTaxRate(index);
        if (TaxList::Contains(taxes, rate->TaxID()))
            rates << rate;
    }
    return rates;
}

double valueOf(const Data::Field *field)
{
    return field ? field->asFloat() : 0.0;
}

} // namespace

TFrameCashSale::Line TFrameCashSale::material()
{
    return Line{&FMaterial, &FMaterialFields, cxDBCheckComboBoxMaterialTaxes, QStringLiteral("material_taxes_payable"),
                &FMaterialMinimumApplied, dxLayoutItemMaterialMinimum, dxLayoutItemMaterialDiscount, LabelMaterialDiscount,
                LabelMaterialAmountDue, LabelMaterialTax, dxFormattedLabelMaterialPaymentDetails};
}

TFrameCashSale::Line TFrameCashSale::delivery()
{
    return Line{&FDelivery, &FDeliveryFields, cxDBCheckComboBoxDeliveryTaxes, QStringLiteral("delivery_taxes_payable"),
                &FDeliveryMinimumApplied, dxLayoutItemDeliveryMinimum, dxLayoutItemDeliveryDiscount, LabelDeliveryDiscount,
                LabelDeliveryAmountDue, LabelDeliveryTax, dxFormattedLabelDeliveryPaymentDetails};
}

QString TFrameCashSale::taxesOf(const QString &fieldName) const
{
    const Data::Field *field = QueryCashSale->isActive() ? QueryCashSale->findField(fieldName) : nullptr;
    return field ? field->asString() : QString();
}

double TFrameCashSale::ticketNet() const
{
    return FLoadQuantity && QueryTicket->isActive() && !QueryTicket->isEmpty() ? FLoadQuantity->asFloat() : 0.0;
}

void TFrameCashSale::DataSourceTicketDataChange(Data::Field *field)
{
    if (FSaving || !QueryTicket->isActive())
        return;
    if (field) {
        if (field->fieldName() == QLatin1String("item_qty")) {
            FMaterial.Quantity = field->asFloat();
            UpdateMaterial();
            // The total due changed: the change due with it.
            ShowChangeDue();
        }
        return;
    }
    const bool hasRow = !QueryTicket->isEmpty();
    const auto text = [this, hasRow](const char *name) {
        const Data::Field *f = hasRow ? QueryTicket->findField(QLatin1String(name)) : nullptr;
        return f ? f->asString() : QString();
    };
    const auto number = [this, hasRow](const char *name) { return hasRow ? valueOf(QueryTicket->findField(QLatin1String(name))) : 0.0; };
    const bool quantityUnit = hasRow && number("item_uom_unit_type") == 2;
    if (quantityUnit) {
        FMaterial.Quantity = number("item_qty");
        FMaterial.UnitLabel = text("item_uom_label_2");
    } else {
        // The net in the invoice unit's measure, as the invoice bills it: a load weighed in
        // pounds and sold by the tonne is charged in tonnes, not in net_3's short tons.
        FMaterial.Quantity = number("material_quantity");
        FMaterial.UnitLabel = text("material_quantity_label");
    }
    for (QWidget *item : {static_cast<QWidget *>(dxLayoutItemItemQtyCaption), static_cast<QWidget *>(cxDBCalcEditItemQty),
                          static_cast<QWidget *>(cxDBLabelItemUOM)})
        item->setVisible(quantityUnit);
    // Delivery is always charged on the net weight in the ticket unit.
    FDelivery.Quantity = number("net_3");
    FDelivery.UnitLabel = text("ticket_unit_label_2");
    ShowRateUnits();
}

// "/ t" after each rate and money discount: the unit the row keeps for its line, else the unit
// the line's quantity is in (the one its rate is multiplied by). No slash without a unit.
void TFrameCashSale::ShowRateUnits()
{
    const bool hasRow = QueryCashSale->isActive() && (!QueryCashSale->isEmpty() || QueryCashSale->isEditing());
    const auto kept = [this, hasRow](const char *column) {
        const Data::Field *field = hasRow ? QueryCashSale->findField(QLatin1String(column)) : nullptr;
        return field ? field->asString().trimmed() : QString();
    };
    const auto per = [](QString unit, const QString &lineUnit) {
        if (unit.isEmpty())
            unit = lineUnit.trimmed();
        return unit.isEmpty() ? QString() : QStringLiteral("/ ") + unit;
    };
    const QString material = per(kept("material_invoice_unit"), FMaterial.UnitLabel);
    const QString delivery = per(kept("delivery_invoice_unit"), FDelivery.UnitLabel);
    cxDBLabel1->setText(material);
    cxDBLabel2->setText(material);
    cxDBLabel3->setText(delivery);
    cxDBLabel4->setText(delivery);
}

void TFrameCashSale::ReadLineValues(const LineFields &fields, TVdCashSaleItem &item)
{
    item.UnitPrice = valueOf(fields.UnitPrice);
    item.AdditionalFee = valueOf(fields.AdditionalFee);
    item.MinimumCharge = valueOf(fields.MinimumCharge);
    item.PctDiscount = valueOf(fields.PctDiscount);
    item.UnitPriceDiscount = valueOf(fields.UnitPriceDiscount);
}

void TFrameCashSale::DataSourceCashSaleDataChange(Data::Field *field)
{
    if (FSaving || FCashSaleChangeSuspended || !QueryCashSale->isActive() || (QueryCashSale->isEmpty() && !QueryCashSale->isEditing()))
        return;
    if (!field) {
        ReadLineValues(FMaterialFields, FMaterial);
        ReadLineValues(FDeliveryFields, FDelivery);
        UpdateMaterial();
        UpdateDelivery();
    } else {
        const QString name = field->fieldName();
        for (const Line &line : {material(), delivery()}) {
            const LineFields &f = *line.Fields;
            if (field == f.UnitPrice || field == f.AdditionalFee || field == f.MinimumCharge || field == f.PctDiscount
                || field == f.UnitPriceDiscount || name == line.TaxesField) {
                ReadLineValues(f, *line.Item);
                UpdateLine(line);
            }
        }
    }
    if (!field || field->fieldName().endsWith(QLatin1String("_invoice_unit")))
        ShowRateUnits();
    ShowChangeDue();
}

void TFrameCashSale::ShowChangeDue()
{
    ChangeDue->setText(money((exact(valueOf(FAmountTendered)) - exact(FTotal.GrandTotal)).toDouble()));
}

void TFrameCashSale::UpdateMaterial()
{
    UpdateLine(material());
}

void TFrameCashSale::UpdateDelivery()
{
    UpdateLine(delivery());
}

void TFrameCashSale::UpdateLine(const Line &line)
{
    TVdCashSaleItem &item = *line.Item;
    if (!line.Fields->UnitPrice)
        return;
    item.UnitPrice = valueOf(line.Fields->UnitPrice);
    const QString taxes = taxesOf(line.TaxesField);
    CalcSurcharge(item, taxes);
    const bool discounted = !AmountRules::IsZero(item.PctDiscount) || !AmountRules::IsZero(item.UnitPriceDiscount);
    line.DiscountCaption->setVisible(discounted);
    line.Discount->setVisible(discounted);
    *line.MinimumApplied = CalcCharges(item);
    // The caption shows a mark while the minimum takes the place of the line's amount.
    line.MinimumCaption->setText(*line.MinimumApplied ? QStringLiteral("\u26A0 Minimum:") : QStringLiteral("Minimum:"));
    line.MinimumCaption->setToolTip(*line.MinimumApplied ? QStringLiteral("The minimum charge applies") : QString());
    FTotal.AdditionalFee = (exact(FMaterial.AdditionalFee) + exact(FDelivery.AdditionalFee)).toDouble();
    DescribeCharges(item, *line.MinimumApplied);
    ShowLineTax(taxes, item, line.TaxLabel);
    FTotal.Total = (exact(FMaterial.Total) + exact(FDelivery.Total)).toDouble();
    line.AmountDue->setText(money((exact(item.Total) + exact(item.AdditionalFee)).toDouble()));
    line.Discount->setText(money((exact(item.Total) - exact(item.Amount)).toDouble()));
    LabelSubTotal->setText(money((exact(FTotal.Total) + exact(FTotal.AdditionalFee)).toDouble()));
    line.PaymentDetails->setMarkup(item.PaymentDetails);
}

void TFrameCashSale::CalcSurcharge(TVdCashSaleItem &item, const QString &taxes) const
{
    // Both surcharge kinds count on either line: the operator ticks per line what applies.
    Decimal surcharge;
    for (const TVdTaxRate *rate : tickedRates(taxes))
        if (rate->TaxType == SurchargeDelivery || rate->TaxType == SurchargeMaterial)
            surcharge += exact(rate->Rate);
    item.PctSurcharge = surcharge.toDouble();
}

bool TFrameCashSale::CalcCharges(TVdCashSaleItem &item) const
{
    const Decimal quantity = exact(item.Quantity), unitPrice = exact(item.UnitPrice);
    const Decimal surcharged = Decimal(1) + exact(item.PctSurcharge);
    item.Amount = r2(quantity * unitPrice);
    // An amount equal to the minimum does not apply it.
    const bool minimumApplied = !AmountRules::IsZero(item.MinimumCharge) && AmountRules::LessThan(item.Amount, item.MinimumCharge);
    if (minimumApplied) {
        item.Amount = item.MinimumCharge;
        item.DiscountedUnitPrice = item.UnitPrice;
        item.Total = r2(exact(item.MinimumCharge) * surcharged);
        return true;
    }
    // The money discount comes off first, the percentage off what remains; the surcharge goes on
    // the unit price before it is multiplied by the quantity.
    if ((AmountRules::IsZero(item.UnitPriceDiscount) && AmountRules::IsZero(item.PctDiscount)) || AmountRules::IsZero(item.UnitPrice)) {
        item.DiscountedUnitPrice = item.UnitPrice;
    } else {
        const Decimal remaining = Decimal(1) - Decimal::divide(exact(item.PctDiscount), Decimal(100), Decimal::MaxScale, Data::RoundingMode::HalfEven);
        item.DiscountedUnitPrice = r4((unitPrice - exact(item.UnitPriceDiscount)) * remaining);
    }
    item.Total = r2(AmountRules::R4(exact(item.DiscountedUnitPrice) * surcharged) * quantity);
    return false;
}

void TFrameCashSale::DescribeCharges(TVdCashSaleItem &item, bool minimumApplied) const
{
    QString text;
    if (minimumApplied)
        text = AmountRules::IsZero(item.AdditionalFee) ? QStringLiteral("(Minimum)") : QStringLiteral("%1 (Minimum)").arg(fixed(item.MinimumCharge));
    else if (!AmountRules::IsZero(item.DiscountedUnitPrice))
        text = QStringLiteral("%1 %2 @ %3")
                   .arg(fixed(item.Quantity), item.UnitLabel,
                        fixed(r4((Decimal(1) + exact(item.PctSurcharge)) * exact(item.DiscountedUnitPrice)), 4));
    if (!AmountRules::IsZero(item.AdditionalFee)) {
        if (!text.isEmpty())
            text += QStringLiteral(" + ");
        text += money(item.AdditionalFee) + QStringLiteral(" Fee");
    }
    item.PaymentDetails = text;
}

void TFrameCashSale::CalcTaxes(TVdCashSaleItem &item, const QString &taxes) const
{
    const Decimal weight = exact(ticketNet());
    item.TaxDetails.clear();
    const QList<const TVdTaxRate *> rates = tickedRates(taxes);
    // Fees and weight taxes first: they belong to the line's amount and total. A weight tax is
    // on the ticket's net weight on both lines, not on the line's quantity.
    Decimal amount = exact(item.Amount), total = exact(item.Total);
    for (const TVdTaxRate *rate : rates) {
        if (rate->TaxType != Fee && rate->TaxType != NetWeight)
            continue;
        const double t = rate->TaxType == Fee ? rate->Rate : r2(exact(rate->Rate) * weight);
        amount += exact(t);
        total += exact(t);
        if (!item.PaymentDetails.isEmpty())
            item.PaymentDetails += QStringLiteral(", ");
        item.PaymentDetails += QStringLiteral("%1 (%2)").arg(rate->TaxID(), money(t));
    }
    item.Amount = amount.toDouble();
    item.Total = total.toDouble();
    // Then the taxes on the amount, each rounded by itself before it is added.
    const Decimal base = total + exact(item.AdditionalFee);
    Decimal tax;
    for (const TVdTaxRate *rate : rates) {
        if (rate->TaxType != InvoiceAmount)
            continue;
        const double x = r2(base * exact(rate->Rate));
        tax += exact(x);
        if (!item.TaxDetails.isEmpty())
            item.TaxDetails += QStringLiteral(", ");
        item.TaxDetails += QStringLiteral("%1 (%2%=%3)").arg(rate->TaxID(), fourSignificantDigits((exact(rate->Rate) * Decimal(100)).toDouble()), money(x));
    }
    item.Tax = tax.toDouble();
    item.GrandTotal = (base + tax).toDouble();
}

void TFrameCashSale::ShowLineTax(const QString &taxes, TVdCashSaleItem &item, QLabel *taxLabel)
{
    CalcTaxes(item, taxes);
    taxLabel->setText(Data::FormatFloat(QStringLiteral("#,##0.00"), item.Tax));
    taxLabel->setToolTip(item.TaxDetails);
    ShowTotalDue();
}

void TFrameCashSale::ShowTotalDue()
{
    FTotal.GrandTotal = (exact(FMaterial.GrandTotal) + exact(FDelivery.GrandTotal)).toDouble();
    LabelTotal->setText(money(FTotal.GrandTotal));
}
