// Pricing a whole sale again: after its customer or order changed, or an edit of its header
// was cancelled. The price fields of every line and the amounts they come to go to the item
// table in one batch.
#include "Retail/Data/DMTicketsRetail.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <optional>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/DMOrder.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Application.h"
#include "Retail/Data/RetailQuietEdit.h"

namespace {

// The fields a repricing writes, in the order of its parameters (the line's serial number last):
// the price from its source and what the line's amounts come to at that price.
const char *const repricedFields[] = {"item_uom",           "item_description", "item_rate",      "item_discount_pct",
                                      "item_discount_unit_price", "item_taxes_payable", "shipto_note", "item_sub_total",
                                      "item_tax_total",     "item_total"};

QVariant valueOf(Data::Dataset *rows, const char *name)
{
    return rows->fieldByName(QString::fromLatin1(name))->value();
}

} // namespace

QStringList TDMTicketsRetail::repricedColumns() const
{
    QStringList columns;
    for (const char *name : repricedFields)
        columns << QString::fromLatin1(name);
    // A table whose upgrade has not run yet (schema updates off) has no such column.
    if (QueryTicketItem->findField(QString::fromLatin1(PricedForOrderField)))
        columns << QString::fromLatin1(PricedForOrderField);
    return columns;
}

QStringList TDMTicketsRetail::repriceSetLines() const
{
    QStringList lines;
    for (const QString &name : repricedColumns())
        lines << QStringLiteral("%1 = :%1,").arg(name);
    lines.last().chop(1);
    return lines;
}

// The order as the pricing goes by it (an order item of it, else the material): empty for none.
QVariant TDMTicketsRetail::salesOrderForPricing() const
{
    const Data::Field *order = QueryTicketInbound->findField(QStringLiteral("contract_id"));
    return order ? QVariant(order->asString()) : QVariant(QString());
}

void TDMTicketsRetail::markLinePricedForTheSalesOrder()
{
    Data::Field *pricedFor = QueryTicketItem->findField(QString::fromLatin1(PricedForOrderField));
    // A line the lookup did not put in edit (no order item found) keeps its mark as it was.
    if (!pricedFor || !QueryTicketInbound->isActive() || !QueryTicketItem->isEditing())
        return;
    const TRetailQuietEdit quiet(this, true);
    pricedFor->setValue(salesOrderForPricing());
}

// A line without the mark (priced before the column came) owes nothing: its order is not known.
bool TDMTicketsRetail::LinesPricedForAnotherOrder() const
{
    if (!QueryTicketItem->isActive() || !QueryTicketInbound->isActive() || QueryTicketInbound->isEmpty())
        return false;
    const Data::Field *pricedFor = QueryTicketItem->findField(QString::fromLatin1(PricedForOrderField));
    if (!pricedFor)
        return false;
    const QString order = salesOrderForPricing().toString();
    for (int row = 0; row < QueryTicketItem->recordCount(); ++row)
        if (const QVariant mark = QueryTicketItem->valueAt(row, pricedFor); !mark.isNull() && mark.toString() != order)
            return true;
    return false;
}

// An edit of the header that was given up: the lines follow the header as it is stored.
void TDMTicketsRetail::QueryTicketInboundAfterCancel(Data::Dataset *)
{
    // The lines follow the stored header: a pricing owed to what was typed is given up with it.
    FLinesPricingOwed = QVariant();
    if (Ui::IsTerminating())
        return;
    UpdateSaleItemPricing();
}

// The header is stored before its lines are priced; its own change rules stay out of it.
void TDMTicketsRetail::postHeaderQuietly()
{
    const Data::DetachedHandler detach(DataSourceTicketInbound, &Data::DataSource::dataChange, this,
                                       &TDMTicketsRetail::DataSourceTicketInboundDataChange);
    const QScopedValueRollback pricingFollows(FLinesPricedAfterTheStore, true);
    if (DataSourceTicketInbound->state() != Data::DatasetState::Browse)
        QueryTicketInbound->post();
}

// The order item of the line's material, else the material itself; false when neither exists.
bool TDMTicketsRetail::PriceSlotOf(TPriceSlot &slot)
{
    const QString code = item("material_code")->asString();
    slot.serialNumber = item("serial_number")->value();
    if (LocateContractItem(code)) {
        Data::Dataset *items = OrderItemRows();
        slot.unit = valueOf(items, "invoice_unit");
        slot.description = valueOf(items, "description");
        slot.rate = valueOf(items, "unit_price");
        slot.pctDiscount = valueOf(items, "pct_discount");
        slot.unitDiscount = valueOf(items, "unit_price_discount");
        slot.taxes = valueOf(items, "taxes_payable");
        return true;
    }
    if (LocateMaterial(code)) {
        Data::Dataset *materials = MaterialRows();
        slot.unit = valueOf(materials, "invoice_unit");
        slot.description = valueOf(materials, "description");
        slot.rate = valueOf(materials, "unit_price");
        slot.pctDiscount = 0.0;
        slot.unitDiscount = 0.0;
        slot.taxes = valueOf(materials, "taxes_payable");
        return true;
    }
    return false;
}

// One UPDATE of the item table, run once for every slot (each slot: the values of the SET
// lines in order, then the line's serial number), in one transaction beside the window over a
// session of its own: a line another computer holds keeps it waiting up to the lock wait while
// the window answers, with Cancel. False once Cancel was pressed (no line changed); a line still
// held after the wait raises RepriceInUseMessage.
bool TDMTicketsRetail::ExecuteItemBatch(const QStringList &setLines, const std::vector<QVariantList> &batchRows)
{
    if (batchRows.empty())
        return true;
    QStringList text{QStringLiteral("UPDATE {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\" SET")};
    text << setLines << QStringLiteral("WHERE serial_number = :serial_number");
    const Data::Macro *table = QueryTicketItem->findMacro(QStringLiteral("table_name"));
    const QString itemTable = table ? table->value() : QString();
    const auto work = [&](TSideWork &side) {
        InOneTransaction(side, [&] {
            Data::Query batch;
            batch.setObjectName(QStringLiteral("QueryTicketItemBatch"));
            batch.setConnection(&side.Connection);
            FindOrAddMacro(&batch, QStringLiteral("table_name")).setAsIdentifier(itemTable);
            batch.setSql(text.join(QLatin1Char('\n')));
            const int size = int(batchRows.size());
            batch.params().setArraySize(size);
            for (int k = 0; k < size; ++k)
                for (int p = 0; p < batch.params().count(); ++p)
                    batch.params()[p].setValue(batchRows[size_t(k)].value(p), k);
            batch.execute(size);
        });
    };
    try {
        return RunOnSideSession(*DMDatabase->GetConnection(), QStringLiteral("Pricing"), QStringLiteral("Pricing the sale's lines again..."),
                                work);
    } catch (const Data::DbError &error) {
        // A line another computer holds past the wait: the engine's words mean nothing here.
        if (TLockWait::IsLockTimeout(error, DMDatabase->GetConnection()->rdbmsKind()))
            throw VdError(QString::fromLatin1(RepriceInUseMessage));
        throw;
    }
}

// The current line priced from its slot (without one, at its own price) with its amounts worked
// out in the query's buffer, which is then given up: the values go to the item table in the one
// batch beside the window, so that no line is ever stored with a new rate and an old amount, and
// nothing of the sale is written on the window's thread.
QVariantList TDMTicketsRetail::RepricedLine(const TPriceSlot *slot, const QVariant &pricedFor)
{
    QueryTicketItem->edit();
    if (Data::Field *mark = QueryTicketItem->findField(QString::fromLatin1(PricedForOrderField)); mark && !pricedFor.isNull()) {
        const QSignalBlocker quiet(mark);
        mark->setValue(pricedFor);
    }
    if (slot) {
        // Written as the batch writes them, without the rules a clerk's entry runs (a unit
        // chosen by hand converts the quantity; the price's own unit does not).
        const auto put = [this](const char *name, const QVariant &value) {
            Data::Field *field = item(name);
            const QSignalBlocker quiet(field);
            field->setValue(value);
        };
        put("item_uom", slot->unit);
        put("item_description", slot->description);
        put("item_rate", slot->rate);
        put("item_discount_pct", slot->pctDiscount);
        put("item_discount_unit_price", slot->unitDiscount);
        put("item_taxes_payable", slot->taxes);
    }
    QVariantList values;
    try {
        CalcItemSubTotal();
        CalcItemTaxes();
        CalcItemTotal();
        for (const QString &name : repricedColumns())
            values << QueryTicketItem->fieldByName(name)->value();
        values << item("serial_number")->value();
    } catch (...) {
        QueryTicketItem->cancel();
        throw;
    }
    QueryTicketItem->cancel();
    return values;
}

// What the operator reads of a line: its material, rate and amount, as they stand.
struct TDMTicketsRetail::TLinePrice {
    QString material, rate, total;
};

TDMTicketsRetail::TLinePrice TDMTicketsRetail::CurrentLinePrice()
{
    const auto money = [](const Data::Field *field) {
        return field->isNull() ? QStringLiteral("0.00") : Data::RoundedMoney(Data::Decimal::fromVariant(field->value())).toString();
    };
    const auto cents = [](QString text) {
        // "12.5" is shown as "12.50", "40" as "40.00".
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point < 0)
            return text + QStringLiteral(".00");
        while (text.size() - point < 3)
            text += QLatin1Char('0');
        return text;
    };
    QString material = item("item_description")->asString();
    if (material.isEmpty())
        material = item("material_code")->asString();
    return {material, cents(money(item("item_rate"))), cents(money(item("item_total")))};
}

// Every line keeps its material: it is priced again for the sale's customer and order, in the
// order's item for that material or else in the material, and the operator is told which line's
// price or amount changed.
void TDMTicketsRetail::UpdateSaleItemPricing()
{
    if (!QueryTicketItem->isActive() || QueryTicketItem->isEmpty())
        return;
    postHeaderQuietly();
    // The header is stored with its customer and order: its lines owe their prices until the
    // batch below goes in. Held past the wait or cancelled, the pricing stays owed, and the next
    // save (a completion's too) prices them before the sale is ever completed at the old prices.
    // A header the database refused waits as typed; the save that stores it prices its lines.
    FLinesPricingOwed = header("serial_number")->value();
    if (DMDatabase && QueryTicketInbound->updatesPending())
        return;
    // The order items are those of the sale's order.
    LocateSaleOrder();
    Data::Dataset *items = OrderItemRows();
    // Handlers and views come back whatever happens below: a failed run leaves the sale usable.
    const Data::ControlsDisabled orderItemsQuiet(items);
    if (DataSourceTicketItem->state() != Data::DatasetState::Browse)
        QueryTicketItem->post();
    const TRetailQuietEdit quiet(this, true);

    std::vector<TLinePrice> before;
    std::vector<QVariantList> batchRows;
    QueryTicketItem->first();
    for (int row = 0; row < QueryTicketItem->recordCount(); ++row) {
        before.push_back(CurrentLinePrice());
        TPriceSlot slot;
        // Every line is priced for the sale's order, also one whose material has no price to take.
        batchRows.push_back(RepricedLine(PriceSlotOf(slot) ? &slot : nullptr, salesOrderForPricing()));
        QueryTicketItem->next();
    }
    // Cancelled: every line stays as it was and the pricing stays owed. Told now, as a held
    // pricing is: the sale shows its customer's order with the lines at their old prices, which
    // the operator would otherwise learn of only when Print refuses.
    if (!ExecuteItemBatch(repriceSetLines(), batchRows))
        throw VdError(QString::fromLatin1(LinesPricingOwedMessage));
    FLinesPricingOwed = QVariant();
    // Read beside the window: another computer may take the lines' table just then. Cancelled,
    // the lines as they were read before are not compared as if repriced.
    if (!readLinesAgain())
        return;

    QStringList changes;
    QueryTicketItem->first();
    for (int row = 0; row < QueryTicketItem->recordCount(); ++row) {
        const TLinePrice after = CurrentLinePrice();
        if (size_t(row) < before.size() && (after.rate != before[size_t(row)].rate || after.total != before[size_t(row)].total))
            changes << QStringLiteral("%1: rate %2 -> %3, amount %4 -> %5")
                           .arg(after.material, before[size_t(row)].rate, after.rate, before[size_t(row)].total, after.total);
        QueryTicketItem->next();
    }
    if (!QueryTicketItem->isEmpty()) {
        readLinesAgain();
        QueryTicketItem->first();
    }
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QStringLiteral("Update"),
                                        changes.isEmpty() ? QStringLiteral("Sale Item pricing updated: no price changed.")
                                                          : QStringLiteral("Sale Item pricing updated:\n") + changes.join(QLatin1Char('\n')),
                                        TDMAlertWindowHelpers::ImageInformation, false);
}

// Each line's rate and tax list from the price it is sold at: the item query's own unit price
// and tax list where it carries them, else those of the line's material. A line whose material
// is no material keeps its own. The amounts each line comes to at its rate are worked out with
// it and go to the item table in the same batch beside the window: a line never holds a new
// rate with its old amount.
void TDMTicketsRetail::ActionTickeItemCalcAllExecute()
{
    if (!QueryTicketItem->isActive() || QueryTicketItem->isEmpty())
        return;
    if (DataSourceTicketItem->state() != Data::DatasetState::Browse)
        QueryTicketItem->post();
    const TRetailQuietEdit quiet(this, true);
    const Data::Field *unitPrice = QueryTicketItem->findField(QStringLiteral("unit_price"));
    const Data::Field *taxes = QueryTicketItem->findField(QStringLiteral("taxes_payable"));
    std::vector<QVariantList> batchRows;
    QueryTicketItem->first();
    for (int row = 0; row < QueryTicketItem->recordCount(); ++row) {
        // The line's own price fields, with the rate and tax list it is sold at.
        TPriceSlot slot{valueOf(QueryTicketItem, "item_uom"),          valueOf(QueryTicketItem, "item_description"),
                        valueOf(QueryTicketItem, "item_rate"),         valueOf(QueryTicketItem, "item_discount_pct"),
                        valueOf(QueryTicketItem, "item_discount_unit_price"), valueOf(QueryTicketItem, "item_taxes_payable"),
                        valueOf(QueryTicketItem, "serial_number")};
        if (unitPrice && taxes) {
            slot.rate = unitPrice->value();
            slot.taxes = taxes->value();
        } else if (LocateMaterial(item("material_code")->asString())) {
            Data::Dataset *materials = MaterialRows();
            slot.rate = valueOf(materials, "unit_price");
            slot.taxes = valueOf(materials, "taxes_payable");
        }
        batchRows.push_back(RepricedLine(&slot));
        QueryTicketItem->next();
    }
    if (ExecuteItemBatch(repriceSetLines(), batchRows))
        readLinesAgain();
    QueryTicketItem->first();
}

bool TDMTicketsRetail::readLinesAgain()
{
    return RefreshBesideTheWindow(*QueryTicketItem, QStringLiteral("Reading the sale's lines again..."));
}
