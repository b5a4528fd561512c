// The weights read into a sale and its lines, and the money of the sale: sub-total, tax and total
// of its lines, the amount tendered and the change due.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include "Platform/Data/Dataset/Money.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Save/TicketSaveSteps.h"

namespace {

// Money in the site's currency as its locale writes it: the symbol before or after the amount
// (dollars in front where the locale has none), quoted so that no letter of it reads as a code.
QString currencyFormat()
{
    const QLocale locale;
    const QString symbol = locale.currencySymbol();
    if (symbol.isEmpty())
        return QStringLiteral("\"$\"#,##0.00");
    const QString quoted = QLatin1Char('"') + symbol + QLatin1Char('"');
    const bool after = !locale.toCurrencyString(1.0).trimmed().startsWith(symbol);
    return after ? QStringLiteral("#,##0.00 ") + quoted : quoted + QStringLiteral("#,##0.00");
}

// Every amount of the counter, a negative one too, in one form: the sign before the currency.
QString totalsFormat()
{
    return currencyFormat();
}

// The amount shown to the cent: the decimal rounded half away from zero, so that no binary
// neighbour of a half cent decides the last digit.
QString money(const QString &format, const Data::Decimal &amount)
{
    const Data::Decimal cents = Data::RoundedMoney(amount);
    // A change of nothing is nothing, never a negative zero.
    return Data::FormatFloat(format, cents.isZero() ? 0.0 : cents.toDouble());
}

// What the tender's mask accepts: a whole amount ("300") or one with one or two decimals after a
// point, the whole part plain or in groups of three after commas, read the same whatever the
// locale. Empty while the text is incomplete ("1," or "300.").
std::optional<Data::Decimal> tendered(const QString &text)
{
    static const QRegularExpression mask(QRegularExpression::anchoredPattern(TFrameTicketRetail::AmountTenderedMask()));
    if (!mask.match(text).hasMatch())
        return std::nullopt;
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return Data::Decimal::parse(plain);
}

bool hasFooterSum(const Ui::GridTableView *view, const Ui::GridColumn *column)
{
    if (column->footerKind == Ui::GridSummaryKind::Sum)
        return true;
    for (const Ui::GridSummaryItem &item : view->footerSummaryItems)
        if (item.column == column && item.kind == Ui::GridSummaryKind::Sum)
            return true;
    return false;
}

// The exact sum of the column's field over the rows; empty when no row holds a value.
std::optional<Data::Decimal> columnSum(Data::Dataset *rows, const QString &fieldName)
{
    const Data::Field *field = rows->findField(fieldName);
    if (!field)
        return std::nullopt;
    std::optional<Data::Decimal> sum;
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QVariant value = rows->valueAt(r, field);
        if (value.isNull())
            continue;
        sum = sum.value_or(Data::Decimal()) + Data::Decimal::fromVariant(value);
    }
    return sum;
}

} // namespace

QString TFrameTicketRetail::AmountTenderedMask()
{
    return QStringLiteral("(([1-9]\\d{0,2}(,\\d{3})*)|(([1-9]\\d*)?\\d))(\\.\\d{1,2})?");
}

// Shared by every retail screen: the change due of a sale counts against it.
Data::Decimal TFrameTicketRetail::KeptTicketTotal;

bool TFrameTicketRetail::SplitTotalStandsIn()
{
    TFormSplitWeigh *split = SplitWeighWindow();
    return split && split->WeightCount() >= 1;
}

void TFrameTicketRetail::ActionCaptureScaleWeightExecute()
{
    if (!FDMTicketsRetail)
        return;
    int weight = CurrentScaleWeight;
    FDMTicketsRetail->ScaleWeightDeclined = false;
    if (SplitTotalStandsIn()) {
        TFormSplitWeigh *split = SplitWeighWindow();
        const QLabel *total = split->findChild<QLabel *>(QStringLiteral("cxLabelTotal"));
        bool ok = false;
        const int value = total ? total->text().trimmed().toInt(&ok) : 0;
        weight = ok ? value : 0;
    } else if (!FReadingInMotionAnswered && weight >= 0 && !TicketSave::ConfirmScaleReading(FDMScale)) {
        // A reading in motion is no weight for trade unless the operator takes it as it is, and a
        // damaged one none at all (a reading below zero is refused on its own).
        FDMTicketsRetail->ScaleWeightDeclined = true;
        weight = 0;
    }
    FDMTicketsRetail->ScaleWeight = weight;
}

void TFrameTicketRetail::ActionReadGrossExecute()
{
    FDMTicketsRetail->ActionReadGross->trigger();
}

void TFrameTicketRetail::ActionReadTareExecute()
{
    FDMTicketsRetail->ActionReadTare->trigger();
}

void TFrameTicketRetail::ActionReadItemGrossExecute()
{
    FDMTicketsRetail->ActionReadItemGross->trigger();
}

void TFrameTicketRetail::ActionReadItemTareExecute()
{
    FDMTicketsRetail->ActionReadItemTare->trigger();
}

void TFrameTicketRetail::showTotals(const QString &subTotal, const QString &taxTotal, const QString &total)
{
    cxLabelTicketInboundSubTotal->setText(subTotal);
    cxLabelTicketInboundTaxTotal->setText(taxTotal);
    cxLabelTicketInboundTotal->setText(total);
}

void TFrameTicketRetail::ActionUpdateUITicketItemTotalsExecute()
{
    if (!FTicketItemGrid)
        return;
    Ui::GridTableView *view = FTicketItemGrid->cxGridFrameQGridDBTableView1;
    Data::Dataset *rows = view->dataSet();
    const int count = rows && rows->isActive() ? rows->recordCount() : 0;
    if (count == 0) {
        const QString nothing = money(currencyFormat(), Data::Decimal());
        ChangeDue->setText(nothing);
        showTotals(nothing, nothing, nothing);
        KeptTicketTotal = Data::Decimal();
        return;
    }
    view->summariesChanged();
    if (view->columnCount() == 0)
        return;
    const std::pair<Ui::GridColumn *, QLabel *> totals[] = {
        {SubTotalColumn, cxLabelTicketInboundSubTotal}, {TaxColumn, cxLabelTicketInboundTaxTotal}, {TotalColumn, cxLabelTicketInboundTotal}};
    for (const auto &[column, label] : totals) {
        if (!column || !hasFooterSum(view, column))
            continue;
        // A column whose values are all empty sums to nothing, shown as no money.
        const Data::Decimal sum = columnSum(rows, column->fieldName).value_or(Data::Decimal());
        label->setText(money(totalsFormat(), sum));
        if (column == TotalColumn)
            KeptTicketTotal = sum;
    }
    // Nothing tendered yet gives no change, not the whole total below zero.
    const std::optional<Data::Decimal> tender = typedTender();
    ChangeDue->setText(money(totalsFormat(), tender ? *tender - KeptTicketTotal : Data::Decimal()));
}

QString TFrameTicketRetail::ShownMoney(const Data::Decimal &amount)
{
    return money(totalsFormat(), amount);
}

std::optional<Data::Decimal> TFrameTicketRetail::typedTender() const
{
    return tendered(AmountTendered->text());
}

void TFrameTicketRetail::AmountTenderedPropertiesChange()
{
    const std::optional<Data::Decimal> tender = tendered(AmountTendered->text());
    // An empty or unfinished amount leaves the change due as it was.
    if (!tender)
        return;
    ChangeDue->setText(money(currencyFormat(), *tender - KeptTicketTotal));
}

void TFrameTicketRetail::DataSourceTicketItemStateChange(Data::DataSource *source)
{
    Data::Dataset *items = source ? source->dataSet() : nullptr;
    bool enabled = false;
    if (items) {
        switch (items->state()) {
        case Data::DatasetState::Edit:
        case Data::DatasetState::Insert:
            enabled = true;
            break;
        case Data::DatasetState::Browse:
            enabled = items->recordCount() >= 1;
            break;
        default:
            break;
        }
    }
    ActionReadItemGross->setEnabled(enabled);
    ActionReadItemTare->setEnabled(enabled);
}
