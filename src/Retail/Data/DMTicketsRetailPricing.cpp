// The price of a sale's item line: found when a material is chosen, in the item of the sale's
// order for that material or else in the material itself, with the line's unit and quantities
// set for the unit the source sells in.
#include "Retail/Data/DMTicketsRetail.h"

#include <cmath>

#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Retail/Data/RetailQuietEdit.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// The order of the key columns is fixed by this text: every key list built for it holds the
// contract id first, then the line's material code, which is matched against the order item's
// "item" column.
const QString contractItemKey = QStringLiteral("contract_id;item");
const QString materialKey = QStringLiteral("material_code");

// Accepts null, so the results of OrderItemRows and MaterialRows can be passed in unchecked; a
// closed dataset and an empty one both count as having no rows.
bool hasRows(Data::Dataset *rows)
{
    return rows && rows->isActive() && !rows->isEmpty();
}

QVariant sourceValue(Data::Dataset *source, const char *name)
{
    return source->fieldByName(QString::fromLatin1(name))->value();
}

} // namespace

// Null while DMTruck is null; the two row getters below pass that on as a null dataset rather than
// failing.
TDMOrder *TDMTicketsRetail::PriceOrders() const
{
    return DMTruck ? DMTruck->GetDMOrder() : nullptr;
}

Data::Dataset *TDMTicketsRetail::OrderItemRows() const
{
    TDMOrder *orders = PriceOrders();
    return orders ? orders->QueryItems : nullptr;
}

// The materials the line's material editor lists; read on first use.
Data::Dataset *TDMTicketsRetail::MaterialRows() const
{
    TDMOrder *orders = PriceOrders();
    Data::Dataset *materials = orders && orders->DataSourceMaterial ? orders->DataSourceMaterial->dataSet() : nullptr;
    if (materials && !materials->isActive())
        materials->open();
    return materials;
}

// An empty text stands for "no order": a closed header query, a header without the column and a
// blank value all end there, and the contract lookups below stop at it before building a key.
QString TDMTicketsRetail::SaleContractID() const
{
    if (!QueryTicketInbound->isActive())
        return QString();
    Data::Field *contract = QueryTicketInbound->findField(QStringLiteral("contract_id"));
    return contract ? contract->asString() : QString();
}

// Only answers the question. ApplyContractItemPrice does its own locate before it reads any price,
// so nothing may rely on this call to place the row.
bool TDMTicketsRetail::IsContractItem()
{
    const QString contract = SaleContractID();
    Data::Dataset *items = OrderItemRows();
    if (contract.isEmpty() || !hasRows(items))
        return false;
    return !items->lookup(contractItemKey, QVariantList{contract, item("material_code")->asString()}, QStringLiteral("item")).isNull();
}

// On true the order item rows stand on the matching item, and callers read its fields straight
// from that current row.
bool TDMTicketsRetail::LocateContractItem(const QString &materialCode)
{
    const QString contract = SaleContractID();
    Data::Dataset *items = OrderItemRows();
    if (contract.isEmpty() || !hasRows(items))
        return false;
    const QVariantList key{contract, materialCode};
    // The lookup decides whether there is a match at all; on a miss the function leaves before the
    // locate is tried.
    if (items->lookup(contractItemKey, key, QStringLiteral("item")).isNull())
        return false;
    return items->locate(contractItemKey, key, Data::LocateOption::CaseInsensitive);
}

// Same contract as LocateContractItem: on true the material rows stand on the material.
// MaterialRows opens a closed list first, so the check for rows sees a list that has been read.
bool TDMTicketsRetail::LocateMaterial(const QString &materialCode)
{
    Data::Dataset *materials = MaterialRows();
    if (!hasRows(materials) || materials->lookup(materialKey, materialCode, materialKey).isNull())
        return false;
    return materials->locate(materialKey, materialCode, Data::LocateOption::CaseInsensitive);
}

// With found false the source is never touched and may be null; both values then go to zero, so no
// minimum of a previously chosen material lingers. With found true the source must already stand
// on the priced row.
void TDMTicketsRetail::SetMinimumFrom(Data::Dataset *source, bool found)
{
    FMinimumCharge = found ? source->fieldByName(QStringLiteral("minimum_charge"))->asFloat() : 0.0;
    FMinimumSourceRate = found ? source->fieldByName(QStringLiteral("unit_price"))->asFloat() : 0.0;
    // A NaN or infinite value would spread through any sum it enters, so it counts as no minimum.
    if (!std::isfinite(FMinimumCharge))
        FMinimumCharge = 0;
    if (!std::isfinite(FMinimumSourceRate))
        FMinimumSourceRate = 0;
}

void TDMTicketsRetail::LoadContractItemMinimum()
{
    // The locate runs while the arguments are evaluated, so it has finished before SetMinimumFrom
    // reads the row.
    SetMinimumFrom(OrderItemRows(), LocateContractItem(item("material_code")->asString()));
}

void TDMTicketsRetail::LoadMaterialMinimum()
{
    SetMinimumFrom(MaterialRows(), LocateMaterial(item("material_code")->asString()));
}

// A price source that names no invoice unit (a material imported without one) sells in the
// site's default invoice unit, as a material made in the tile does: never by the piece unasked.
QString TDMTicketsRetail::invoiceUnitOrDefault(const QString &unit) const
{
    return unit.isEmpty() ? WeighOutSettings->DefaultInvoiceUnit : unit;
}

// A material chosen for the line: its code, the units of the listed material, then the price.
void TDMTicketsRetail::PriceNewMaterial()
{
    {
        const TRetailQuietEdit quiet(this, true);
        item("item")->setValue(item("material_code")->value());
    }
    // Not quiet: the unit rules of the line follow these writes.
    const QString code = item("material_code")->asString();
    // A code the material list does not hold leaves the line's units as they are here; the pricing
    // below may still set the invoice unit.
    if (!code.isEmpty() && LocateMaterial(code)) {
        Data::Dataset *materials = MaterialRows();
        item("ticket_unit")->setAsString(materials->fieldByName(QStringLiteral("ticket_unit"))->asString());
        item("item_uom")->setAsString(invoiceUnitOrDefault(materials->fieldByName(QStringLiteral("invoice_unit"))->asString()));
    }
    // The order's item wins over the material. Its invoice unit may then replace the one just
    // written from the material.
    if (IsContractItem())
        ApplyContractItemPrice();
    else
        ApplyMaterialPrice();
}

// When no order item is found the line is not put in edit and keeps its price fields; only the
// minimum is cleared, and the amounts are still worked out again.
void TDMTicketsRetail::ApplyContractItemPrice()
{
    Data::Dataset *items = OrderItemRows();
    const bool found = LocateContractItem(item("material_code")->asString());
    if (found) {
        // Only a browsing line needs this; one already being edited or inserted carries on as it
        // is.
        if (QueryTicketItem->state() == Data::DatasetState::Browse)
            QueryTicketItem->edit();
        SetMinimumFrom(items, true);
        const TRetailQuietEdit quiet(this, true);
        item("item_description")->setValue(sourceValue(items, "description"));
        item("item_rate")->setValue(sourceValue(items, "unit_price"));
        item("item_discount_pct")->setValue(sourceValue(items, "pct_discount"));
        item("item_discount_unit_price")->setValue(sourceValue(items, "unit_price_discount"));
        item("item_taxes_payable")->setValue(sourceValue(items, "taxes_payable"));
        const QString unit = invoiceUnitOrDefault(items->fieldByName(QStringLiteral("invoice_unit"))->asString());
        // The quantities are set again only when the unit changes: a line already in the order's
        // unit with a quantity of 12.5 keeps 12.5.
        if (item("item_uom")->asString() != unit) {
            // Must come before the quantities, which are chosen by the unit the line holds.
            item("item_uom")->setAsString(unit);
            ApplyLookupQuantities();
        }
    } else {
        SetMinimumFrom(items, false);
    }
    markLinePricedForTheSalesOrder();
    CalcItemSubTotal();
    CalcItemTaxes();
}

// Unlike the order item's pricing, this puts the line in edit even when nothing is found, because
// a code that is no material is written too: as its own description, at rate zero and without
// taxes or discounts.
void TDMTicketsRetail::ApplyMaterialPrice()
{
    const QString code = item("material_code")->asString();
    const bool found = LocateMaterial(code);
    if (QueryTicketItem->state() == Data::DatasetState::Browse)
        QueryTicketItem->edit();
    if (!found) {
        SetMinimumFrom(nullptr, false);
        const TRetailQuietEdit quiet(this, true);
        item("item_description")->setAsString(code);
        item("item_discount_pct")->setAsFloat(0);
        item("item_taxes_payable")->setAsString(QString());
        item("item_discount_unit_price")->setAsFloat(0);
        if (item("item_uom")->asString() != WeighOutSettings->DefaultInvoiceUnit)
            item("item_uom")->setAsString(WeighOutSettings->DefaultInvoiceUnit);
        item("item_rate")->setAsFloat(0);
    } else {
        Data::Dataset *materials = MaterialRows();
        SetMinimumFrom(materials, true);
        const TRetailQuietEdit quiet(this, true);
        item("item_description")->setValue(sourceValue(materials, "description"));
        item("item_rate")->setValue(sourceValue(materials, "unit_price"));
        // The discounts are cleared because only an order item brings them; otherwise those of an
        // earlier order price would stay on the line.
        item("item_discount_pct")->setAsFloat(0);
        item("item_discount_unit_price")->setAsFloat(0);
        item("item_taxes_payable")->setValue(sourceValue(materials, "taxes_payable"));
        item("item_uom")->setAsString(invoiceUnitOrDefault(sourceValue(materials, "invoice_unit").toString()));
        // Runs even when the unit is unchanged, so pricing from a material can replace a quantity
        // already on the line.
        ApplyLookupQuantities();
    }
    markLinePricedForTheSalesOrder();
    CalcItemSubTotal();
    CalcItemTaxes();
}

// The quantities of a line whose unit a lookup set: a weight unit on the sale's only line takes
// the sale's weights; on a sale of several lines the quantities stay; any other unit counts one.
void TDMTicketsRetail::ApplyLookupQuantities()
{
    // Without the lookup module no unit is known to be a weight, and the line counts one.
    if (DMLookupTables && DMLookupTables->IsWeightUnit(item("item_uom")->asString())) {
        if (QueryTicketItem->recordCount() > 1)
            return;
        // A closed header query or a missing column gives a weight of zero.
        Data::Field *headerGross = QueryTicketInbound->isActive() ? QueryTicketInbound->findField(QStringLiteral("gross")) : nullptr;
        Data::Field *headerTare = QueryTicketInbound->isActive() ? QueryTicketInbound->findField(QStringLiteral("tare")) : nullptr;
        const qint64 gross = headerGross ? headerGross->asLargeInt() : 0;
        const qint64 tare = headerTare ? headerTare->asLargeInt() : 0;
        item("gross")->setAsLargeInt(gross);
        item("tare")->setAsLargeInt(tare);
        // The absolute difference keeps the net positive whichever weight is larger: gross 15000
        // and tare 40000 give 25000.
        item("net")->setAsLargeInt(std::llabs(gross - tare));
        const double factor = item("conversion_factor_1")->asFloat();
        item("item_qty")->setAsFloat(ItemUnitWeight(gross, factor));
        item("item_tare")->setAsFloat(ItemUnitWeight(tare, factor));
        // Worked out from the quantity and tare as the fields now hold them, so both must be
        // written first.
        item("item_net")->setAsFloat(ChargedNet(item("item_qty")->asFloat(), item("item_tare")->asFloat()));
        return;
    }
    // One less no tare gives a net of one. The line's gross, tare and net weights are not touched
    // on this path.
    item("item_qty")->setAsFloat(1);
    item("item_tare")->setAsFloat(0);
    item("item_net")->setAsFloat(1);
}
