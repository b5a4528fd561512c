// The fill-in of the ticket in progress: choosing a truck, trailer, customer, order, order item
// or material fills the fields that depend on it from the chosen master-data row. Each handler
// writes fields whose own handlers then run, so one choice runs a cascade.
#include <QSignalBlocker>

#include "Database/ListsReadBeside.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/ModuleParts/OrderItemOfMaterial.h"
#include "Tickets/ModuleParts/OrderItemsReadAgain.h"
#include "Tickets/Screen/Data/DMTicketsPrintPrivate.h"

using namespace TicketsPrint;

namespace {

// A missing field and a null column both read as empty text, so the comparisons below need no null
// checks of their own.
QString text(const Data::Field *field)
{
    return field && !field->isNull() ? field->asString() : QString();
}

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Compares as text, so null equals empty and the number 20 equals "20". Callers ask this before
// writing so that an unchanged field is not written again, which would run its handler and the
// cascade behind it once more.
bool differs(const Data::Field *field, const QVariant &value)
{
    return text(field) != text(value);
}

// The text of the value; an empty text makes a column that holds no text null.
void copyText(Data::Field *field, const QVariant &value)
{
    // A field may be absent, as F->owner can be; the copy is then skipped.
    if (!field)
        return;
    const QString written = text(value);
    if (written.isEmpty() && !Data::IsStringType(field->dataType()))
        field->clear();
    else
        field->setAsString(written);
}

// A unit from a master row; a row that names none (a customer entered with its name only) leaves
// the ticket in the site's default unit rather than in none, which would weigh it with the
// factors of whatever unit came before.
void copyUnit(Data::Field *field, const QVariant &value, const QString &fallback)
{
    copyText(field, text(value).isEmpty() ? QVariant(fallback) : value);
}

// A field that is already null is left untouched, so no write happens that could start its
// handler.
void clearIfSet(Data::Field *field)
{
    if (field && !field->isNull())
        field->clear();
}

// Null counts as no; any number but 0 counts as yes, so -1 is yes here and no in positive() below.
bool flag(const QVariant &value)
{
    return !value.isNull() && value.toInt() != 0;
}

bool positive(const QVariant &value)
{
    return !value.isNull() && value.toInt() > 0;
}

// A closed list is treated like a missing one. The helpers below accept null, so a handler can run
// while a list is not open and simply finds no row.
Data::Dataset *openList(Data::Dataset *list)
{
    return list && list->isActive() ? list : nullptr;
}

Data::Dataset *openList(const QPointer<Data::DataSource> &source)
{
    return openList(source ? source->dataSet() : nullptr);
}

// The row whose key column holds the text, read without moving the list: the columns asked
// for that the list has; empty when no row has the key.
QVariantMap rowOf(Data::Dataset *list, const char *key, const QString &value, std::initializer_list<const char *> columns)
{
    // An empty map is the sign for "not found"; the handlers set TruckFound, CustomerFound and the
    // like from it.
    QVariantMap row;
    if (!list || list->isEmpty())
        return row;
    // Columns the list lacks are left out, because asking for them would spoil the whole lookup.
    // The caller then gets an invalid value for them, which text() reads as empty.
    QStringList names;
    for (const char *column : columns)
        if (list->findField(QString::fromLatin1(column)))
            names << QString::fromLatin1(column);
    // The key is read along with the other columns, so a row that was found gives a map with at
    // least one entry even when none of the requested columns exist.
    const QString keyName = QString::fromLatin1(key);
    if (!names.contains(keyName))
        names.prepend(keyName);
    const QVariant found = list->lookup(keyName, value, names.join(QLatin1Char(';')));
    if (!found.isValid() || found.isNull())
        return row;
    // With one column the lookup gives the bare value, with several a list in the order of the
    // names; both are brought into one form here.
    const QVariantList values = names.size() == 1 ? QVariantList{found} : found.toList();
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
        row.insert(names.at(i), values.at(i));
    return row;
}

// The list's current row, as far as it has the column.
QVariant current(Data::Dataset *list, const char *column)
{
    if (!list || list->isEmpty())
        return {};
    Data::Field *field = list->findField(QString::fromLatin1(column));
    return field ? field->value() : QVariant();
}

// A missing or closed list counts as 0 rows, so the tests for exactly one row below also cover a
// list that is not open.
int rows(Data::Dataset *list)
{
    return list ? list->recordCount() : 0;
}

// Nothing happens when the list already stands on the key. That test minds upper and lower case
// while the search does not: standing on "a1" and asked for "A1", it still searches.
void moveTo(Data::Dataset *list, const char *key, const QString &value)
{
    if (list && text(current(list, key)) != value)
        list->locate(QString::fromLatin1(key), value, Data::LocateOption::CaseInsensitive);
}

} // namespace

void TDMTicketsPrint::TruckIDChange(Data::Field *)
{
    try {
        const QVariantMap truck = rowOf(openList(DataSourceTruckList->dataSet()), "truck_id", text(sp("truck_id")),
                                        {"owner", "driver", "vehicle_type", "tare", "trailer_1", "trailer_1_tare", "trailer_2", "trailer_2_tare",
                                         "allow_overloads", "use_last_customer_id", "use_last_contract", "use_last_contract_item", "use_last_zone",
                                         "customer_id", "contract_id", "contract_item", "zone"});
        // Set before any field is written, because ContractIDChange, which may run from the writes
        // below, reads it.
        TruckFound = !truck.isEmpty();
        // With -1 in parent_serial_number the tare and the trailers already on the ticket are
        // kept, whether the truck is found or not.
        const bool completing = !sp("parent_serial_number")->isNull() && sp("parent_serial_number")->asInteger() == -1;
        if (!TruckFound) {
            if (F->owner)
                F->owner->clear();
            sp("driver")->clear();
            sp("vehicle_type")->clear();
            // An unknown truck has no row to forbid overloads or to name a last customer, order,
            // item or zone, so the flags must not keep the values of the truck before it.
            AllowOverloads = true;
            UseLastCustomerID = UseLastContract = UseLastContractItem = UseLastZone = false;
            if (!completing) {
                for (const char *column : {"tare", "trailer_1", "trailer_2"})
                    clearIfSet(sp(column));
            }
        } else {
            copyText(F->owner, truck.value(QStringLiteral("owner")));
            copyText(sp("driver"), truck.value(QStringLiteral("driver")));
            copyText(sp("vehicle_type"), truck.value(QStringLiteral("vehicle_type")));
            // The order of the columns matters. Writing trailer_1 runs its handler, which puts the
            // trailer list's tare in trailer_1_tare; the truck's own value follows. With 5000 in
            // the trailer list and 5200 in the truck's row, 5200 stays.
            if (!completing) {
                // The truck's stored trailer tares win over what the trailer handlers wrote.
                for (const char *column : {"tare", "trailer_1", "trailer_1_tare", "trailer_2", "trailer_2_tare"})
                    sp(column)->setValue(truck.value(QString::fromLatin1(column)));
            }
            // The flags are complete before the loop below writes contract_id, since
            // ContractIDChange decides by UseLastContractItem which item it fills in.
            AllowOverloads = flag(truck.value(QStringLiteral("allow_overloads")));
            UseLastCustomerID = positive(truck.value(QStringLiteral("use_last_customer_id")));
            UseLastContract = positive(truck.value(QStringLiteral("use_last_contract")));
            UseLastContractItem = positive(truck.value(QStringLiteral("use_last_contract_item")));
            UseLastZone = positive(truck.value(QStringLiteral("use_last_zone")));
            const struct {
                bool useLast;
                const char *ticketColumn;
                const char *truckColumn;
            } lasts[] = {{UseLastCustomerID, "customer_id", "customer_id"},
                         {UseLastContract, "contract_id", "contract_id"},
                         {UseLastContractItem, "item", "contract_item"}};
            // Customer, order, item is the order in which the cascade fills them, so each step
            // here has the last word over the handlers of the step before. If the truck keeps its
            // customer but not its order, CustomerIDChange proposes an order and the next round
            // clears it again.
            for (const auto &last : lasts) {
                const QVariant value = truck.value(QString::fromLatin1(last.truckColumn));
                if (!last.useLast)
                    sp(last.ticketColumn)->clear();
                else if (differs(sp(last.ticketColumn), value))
                    copyText(sp(last.ticketColumn), value);
            }
            // Comes after the loop because ContractIDChange writes the zone too. The truck's last
            // zone goes first, then the zone of a haul rate list with exactly one row; otherwise
            // the zone stays empty.
            Data::Field *zone = sp("zone");
            if (UseLastZone) {
                if (differs(zone, truck.value(QStringLiteral("zone"))))
                    copyText(zone, truck.value(QStringLiteral("zone")));
            } else if (Data::Dataset *zones = openList(DMOrder ? DMOrder->DataSourceHaulRate : nullptr); rows(zones) == 1) {
                zone->setValue(current(zones, "zone"));
            } else {
                zone->clear();
            }
        }
    } catch (const std::exception &) {
        // What was written stays; the allowed weight follows all the same.
    }
    // Stands outside the try block, so the weight is worked out from the new truck even when the
    // fill-in broke off halfway.
    AllowedWeight = GetAllowedWeight();
}

// Serves both trailers; every list, flag and column is picked by the number, and any value but 1
// means the second trailer.
void TDMTicketsPrint::trailerChange(int trailer)
{
    const bool first = trailer == 1;
    try {
        // The trailer lists are keyed by truck_id as well, so the trailer's number is looked up in
        // that column.
        const QVariantMap row = rowOf(openList((first ? DataSourceTrailer1List : DataSourceTrailer2List)->dataSet()), "truck_id",
                                      text(sp(first ? "trailer_1" : "trailer_2")), {"owner", "tare"});
        (first ? Trailer1Found : Trailer2Found) = !row.isEmpty();
        Data::Field *carrier = sp(first ? "carrier_id_trailer_1" : "carrier_id_trailer_2");
        Data::Field *tare = sp(first ? "trailer_1_tare" : "trailer_2_tare");
        // An unknown trailer must not keep the carrier and tare of the one before it, or the
        // weights would be reckoned with a trailer that is gone.
        if (row.isEmpty()) {
            carrier->clear();
            tare->clear();
        } else {
            copyText(carrier, row.value(QStringLiteral("owner")));
            tare->setValue(row.value(QStringLiteral("tare")));
        }
    } catch (const std::exception &) {
    }
    AllowedWeight = GetAllowedWeight();
}

void TDMTicketsPrint::Trailer1Change(Data::Field *)
{
    trailerChange(1);
}

void TDMTicketsPrint::Trailer2Change(Data::Field *)
{
    trailerChange(2);
}

void TDMTicketsPrint::CustomerIDChange(Data::Field *)
{
    try {
        Data::Dataset *customers = openList(DataSourceCustomerList->dataSet());
        const QString customerId = text(sp("customer_id"));
        const QVariantMap customer = rowOf(customers, "customer_id", customerId, {"company_id", "ticket_unit", "print_barcode", "hold"});
        // Set before contract_id is written, because ContractIDChange reads it to decide whether
        // the company comes from the customer or from the default.
        CustomerFound = !customer.isEmpty();
        if (!CustomerFound) {
            sp("contract_id")->clear();
            sp("company_id")->setAsString(DefaultCompanyID);
            // Without a customer the units come from the material, if one is known, and from the
            // defaults otherwise.
            const QVariantMap material = MaterialFound ? rowOf(openList(DataSourceMaterialList->dataSet()), "material_code",
                                                               text(sp("material_code")), {"invoice_unit", "ticket_unit"})
                                                       : QVariantMap();
            if (!material.isEmpty()) {
                copyUnit(sp("item_uom"), material.value(QStringLiteral("invoice_unit")), DefaultInvoiceUnit);
                copyUnit(sp("ticket_unit"), material.value(QStringLiteral("ticket_unit")), DefaultTicketUnit);
            } else {
                sp("item_uom")->setAsString(DefaultInvoiceUnit);
                sp("ticket_unit")->setAsString(DefaultTicketUnit);
            }
            PrintBarcode = OnHold = false;
            return;
        }
        // MaterialCodeChange later takes units from the customer list's current row, so the list
        // has to stand on the ticket's customer.
        moveTo(customers, "customer_id", customerId);
        // The order the list stands on is proposed. Writing contract_id runs ContractIDChange and
        // through it the item's fill-in; company and ticket unit are written after that, so the
        // order's values replace what the cascade left there.
        if (Data::Dataset *orders = openList(DataSourceContractList->dataSet()); rows(orders) > 0) {
            copyText(sp("contract_id"), current(orders, "contract_id"));
            copyText(sp("company_id"), current(orders, "company_id"));
            copyUnit(sp("ticket_unit"), current(orders, "ticket_unit"), DefaultTicketUnit);
        } else {
            sp("contract_id")->clear();
            copyText(sp("company_id"), customer.value(QStringLiteral("company_id")));
            copyUnit(sp("ticket_unit"), customer.value(QStringLiteral("ticket_unit")), DefaultTicketUnit);
        }
        // ContractIDChange asks for the purchase orders too; this request is for the case that the
        // list is still closed after the writes above.
        if (!QueryDistinctPurchaseOrder->isActive())
            wantPurchaseOrders();
        PrintBarcode = flag(customer.value(QStringLiteral("print_barcode")));
        OnHold = flag(customer.value(QStringLiteral("hold")));
    } catch (const std::exception &) {
    }
}

void TDMTicketsPrint::ContractIDChange(Data::Field *)
{
    try {
        // Closed before its table, condition and parameters change; wantPurchaseOrders at the end
        // has it opened again with the new ones.
        QueryDistinctPurchaseOrder->close();
        if (DMLookupTables && !DMLookupTables->GetTicketTableName().isEmpty())
            QueryDistinctPurchaseOrder->macros().add(QStringLiteral("table_name")).setAsIdentifier(DMLookupTables->GetTicketTableName());
        Data::Dataset *orders = openList(DataSourceContractList->dataSet());
        const QString contractId = text(sp("contract_id"));
        const QVariantMap order = rowOf(orders, "contract_id", contractId, {"company_id", "print_barcode", "hold", "purchase_order"});
        ContractFound = !order.isEmpty();
        Data::Macro &includeContract = QueryDistinctPurchaseOrder->macros().add(QStringLiteral("include_contract_id"));
        if (!ContractFound) {
            const QVariant customerCompany =
                rowOf(openList(DataSourceCustomerList->dataSet()), "customer_id", text(sp("customer_id")), {"company_id"}).value(QStringLiteral("company_id"));
            // An order that is not found leaves the company to the customer, or to the default
            // when the customer is unknown too.
            if (CustomerFound && differs(sp("company_id"), customerCompany))
                copyText(sp("company_id"), customerCompany);
            else if (!CustomerFound)
                sp("company_id")->setAsString(DefaultCompanyID);
            // ContractFound is already false here, so the ItemChange this starts takes its branch
            // without an order and copies the now empty item to the material code.
            clearIfSet(sp("item"));
            {
                // Silences the data source alone, for the length of this block; signals sent by
                // the fields themselves still go out.
                const QSignalBlocker quiet(DataSourceTicketScratchPad);
                clearIfSet(sp("placed_at"));
                clearIfSet(sp("station"));
            }
            includeContract.setAsRaw(QString());
            QueryDistinctPurchaseOrder->paramByName(QStringLiteral("customer_id")).setValue(text(sp("customer_id")));
        } else {
            // Must be taken before moveTo, after which the list would stand on the order in any
            // case. An order that was already current gives no move that could bring its items in
            // afresh, so they are read again by request.
            const bool sameOrder = text(current(orders, "contract_id")).compare(contractId, Qt::CaseInsensitive) == 0;
            moveTo(orders, "contract_id", contractId);
            if (sameOrder)
                ReadOrderItemsAgainWhereUnheard(DataSourceItemList ? DataSourceItemList->dataSet() : nullptr);
            if (differs(sp("company_id"), order.value(QStringLiteral("company_id"))))
                copyText(sp("company_id"), order.value(QStringLiteral("company_id")));
            // Set before the item is written, because ItemChange replaces both flags with those of
            // the item when it finds one.
            PrintBarcode = flag(order.value(QStringLiteral("print_barcode")));
            OnHold = flag(order.value(QStringLiteral("hold")));
            if (differs(sp("purchase_order"), order.value(QStringLiteral("purchase_order"))))
                copyText(sp("purchase_order"), order.value(QStringLiteral("purchase_order")));
            const QVariantMap truck =
                rowOf(openList(DataSourceTruckList->dataSet()), "truck_id", text(sp("truck_id")), {"contract_id", "contract_item"});
            Data::Dataset *items = openList(DataSourceItemList->dataSet());
            // The truck's last item counts only for the order it was stored with. If the truck's
            // row holds order C7 and item 20, choosing C7 fills in 20, while choosing C8 fills in
            // the item its list stands on.
            if (TruckFound && UseLastContractItem && text(truck.value(QStringLiteral("contract_id"))) == contractId)
                copyText(sp("item"), truck.value(QStringLiteral("contract_item")));
            else if (rows(items) > 0)
                copyText(sp("item"), current(items, "item"));
            {
                const QSignalBlocker quiet(DataSourceTicketScratchPad);
                Data::Dataset *zones = openList(DMOrder ? DMOrder->DataSourceHaulRate : nullptr);
                // A single zone leaves no choice and is filled in; with none or several the field
                // is emptied, so that no zone of the former order stays.
                if (rows(zones) == 1)
                    sp("zone")->setValue(current(zones, "zone"));
                else
                    sp("zone")->clear();
                const std::pair<const char *, QPointer<Data::DataSource>> locations[] = {
                    {"placed_at", DMOrder ? DMOrder->DataSourcePlacedAt : nullptr}, {"station", DMOrder ? DMOrder->DataSourceStation : nullptr}};
                // The same rule as for the zone: one row is taken over by its description, any
                // other count clears the field.
                for (const auto &[column, source] : locations) {
                    Data::Dataset *list = openList(source);
                    if (rows(list) == 1)
                        sp(column)->setValue(current(list, "description"));
                    else
                        clearIfSet(sp(column));
                }
            }
            // The condition names :contract_id, so it is put into the query before that parameter
            // gets its value.
            includeContract.setAsRaw(QStringLiteral("AND contract_id = :contract_id"));
            QueryDistinctPurchaseOrder->paramByName(QStringLiteral("customer_id")).setValue(text(sp("customer_id")));
            QueryDistinctPurchaseOrder->paramByName(QStringLiteral("contract_id")).setValue(contractId);
        }
    } catch (const std::exception &) {
    }
    // A try block of its own, so the purchase orders are still asked for when the fill-in above
    // failed.
    try {
        wantPurchaseOrders();
    } catch (const std::exception &) {
    }
}

// The purchase orders of the ticket's customer (and order), once the ticket table is known.
void TDMTicketsPrint::openPurchaseOrders()
{
    Data::Macro *table = QueryDistinctPurchaseOrder->findMacro(QStringLiteral("table_name"));
    if (!table || table->isEmpty() || QueryDistinctPurchaseOrder->sql().isEmpty())
        return;
    // Fills in the customer only where no handler has set one yet; a value from ContractIDChange
    // is kept.
    if (Data::Param *customer = QueryDistinctPurchaseOrder->findParam(QStringLiteral("customer_id")); customer && customer->value().isNull())
        customer->setValue(text(sp("customer_id")));
    // Beside the window: the next ticket's customer is set right after a save, while another
    // computer may take the ticket table the list is read from.
    OpenBesideTheWindow(*QueryDistinctPurchaseOrder, QStringLiteral("Reading the purchase orders..."));
}

void TDMTicketsPrint::wantPurchaseOrders()
{
    // While a PurchaseOrdersOnce lives, the request is only noted, so a cascade that asks several
    // times reads the list once, at its end.
    if (FPurchaseOrdersHeld > 0)
        FPurchaseOrdersWanted = true;
    else
        openPurchaseOrders();
}

// Holds may be nested, since they are counted rather than switched on and off. A null module makes
// the object do nothing.
TDMTicketsPrint::PurchaseOrdersOnce::PurchaseOrdersOnce(TDMTicketsPrint *module) : m_module(module)
{
    if (module)
        ++module->FPurchaseOrdersHeld;
}

TDMTicketsPrint::PurchaseOrdersOnce::~PurchaseOrdersOnce()
{
    // The count is lowered inside the condition, so the order of the three tests matters. With two
    // nested holds the inner one goes from 2 to 1 and leaves; the outer one reaches 0 and opens
    // the list if somebody asked for it.
    if (!m_module || --m_module->FPurchaseOrdersHeld > 0 || !m_module->FPurchaseOrdersWanted)
        return;
    // Cleared before the list is opened, so a failed read does not leave a request behind for the
    // next hold.
    m_module->FPurchaseOrdersWanted = false;
    // An exception that left a destructor would end the program, so a failed read stops here.
    try {
        m_module->openPurchaseOrders();
    } catch (const std::exception &) {
    }
}

// Brings the lookup tables and the ticket numbers to the same table, so that both follow the item
// or material; the ticket numbers are moved only while their query is open.
void TDMTicketsPrint::moveToTicketTable(const QVariant &tableName)
{
    if (DMLookupTables)
        DMLookupTables->LocateTicketTable(text(tableName));
    if (DMTicketNumber && DMTicketNumber->QueryTicketNumber->isActive())
        DMTicketNumber->LocateTable(text(tableName));
}

void TDMTicketsPrint::ItemChange(Data::Field *)
{
    try {
        Data::Dataset *items = openList(DataSourceItemList->dataSet());
        const QString itemId = text(sp("item"));
        // Captures the list by reference and is called again after the items were read anew, so
        // the second call sees the fresh rows.
        const auto itemRow = [&] {
            return rowOf(items, "item", itemId,
                         {"material_code", "source", "item_cost_code", "ticket_unit", "invoice_unit", "ticket_table", "print_barcode", "hold"});
        };
        QVariantMap item = itemRow();
        // An item typed after its order was chosen may have been added since on another computer.
        if (ContractFound && item.isEmpty() && !itemId.isEmpty()) {
            // Done at most once per change, and only for a typed item of a known order; the row is
            // then looked up a second time.
            ReadOrderItemsAgainForATypedItem(DataSourceItemList ? DataSourceItemList->dataSet() : nullptr);
            item = itemRow();
        }
        if (ContractFound) {
            ItemFound = !item.isEmpty();
            if (ItemFound) {
                moveTo(items, "item", itemId);
                // Writing material_code may run MaterialCodeChange, which writes units of its own.
                // The item's units follow below for that reason and have the last word.
                for (const char *column : {"material_code", "source", "item_cost_code"})
                    if (differs(sp(column), item.value(QString::fromLatin1(column))))
                        copyText(sp(column), item.value(QString::fromLatin1(column)));
                if (differs(sp("ticket_unit"), item.value(QStringLiteral("ticket_unit"))))
                    copyUnit(sp("ticket_unit"), item.value(QStringLiteral("ticket_unit")), DefaultTicketUnit);
                copyUnit(sp("item_uom"), item.value(QStringLiteral("invoice_unit")), DefaultInvoiceUnit);
                moveToTicketTable(item.value(QStringLiteral("ticket_table")));
                // The item is the last link of the chain from customer to order to item, so its
                // flags replace those the order set.
                PrintBarcode = flag(item.value(QStringLiteral("print_barcode")));
                OnHold = flag(item.value(QStringLiteral("hold")));
                // Leaves before the lines that would take the item's number for a material code.
                return;
            }
        } else {
            // Without an order there is no item list to search, so typed text such as SAND goes on
            // as the material code.
            ItemFound = false;
        }
        // A typed item that is no item of the order is taken as a material code.
        if (differs(sp("material_code"), itemId))
            copyText(sp("material_code"), itemId);
    } catch (const std::exception &) {
    }
}

void TDMTicketsPrint::MaterialCodeChange(Data::Field *)
{
    try {
        const QString materialCode = text(sp("material_code"));
        const QVariantMap material =
            rowOf(openList(DataSourceMaterialList->dataSet()), "material_code", materialCode, {"source", "invoice_unit", "ticket_unit", "ticket_table"});
        // Set before any unit is written; CustomerIDChange relies on it when it looks for units
        // without a customer.
        MaterialFound = !material.isEmpty();
        Data::Dataset *orders = openList(DataSourceContractList->dataSet());
        Data::Dataset *customers = openList(DataSourceCustomerList->dataSet());
        // ItemChange is detached while the item is cleared. It would otherwise find an empty item,
        // copy that to material_code and wipe out the material that was just chosen.
        const auto clearItemQuietly = [this] {
            if (sp("item")->isNull())
                return;
            const Data::DetachedHandler detach(sp("item"), &Data::Field::changed, this, &TDMTicketsPrint::ItemChange);
            sp("item")->clear();
        };
        // The order's item list speaks for its own items before the material list.
        Data::Dataset *items = openList(DataSourceItemList->dataSet());
        // Asked only for a known order. Without a result the material list decides below.
        if (const std::optional<QString> item = ContractFound ? OrderItemOfMaterial(items, materialCode, text(sp("item"))) : std::nullopt) {
            // A different item is written and its handler fills in the rest. If the item stays,
            // only the ticket unit is brought in line, and only where item and material code are
            // the same text: item SAND for material SAND gets its unit back, item 20 for SAND is
            // left alone.
            if (differs(sp("item"), *item))
                copyText(sp("item"), *item);
            else if (const QVariant unit = rowOf(items, "item", *item, {"ticket_unit"}).value(QStringLiteral("ticket_unit"));
                     *item == materialCode && differs(sp("ticket_unit"), unit))
                copyUnit(sp("ticket_unit"), unit, DefaultTicketUnit);
            // The material list must not write its units and source over those of the order's
            // item.
            return;
        }
        if (!MaterialFound) {
            clearItemQuietly();
            clearIfSet(sp("source"));
            // For an unknown material the units come from the nearest source there is: the order,
            // then the customer, then the defaults. The current rows can be used because
            // ContractIDChange and CustomerIDChange have moved the lists to the ticket's own order
            // and customer.
            if (ContractFound) {
                copyUnit(sp("item_uom"), current(orders, "invoice_unit"), DefaultInvoiceUnit);
                copyUnit(sp("ticket_unit"), current(orders, "ticket_unit"), DefaultTicketUnit);
            } else if (CustomerFound) {
                copyUnit(sp("item_uom"), current(customers, "invoice_unit"), DefaultInvoiceUnit);
                copyUnit(sp("ticket_unit"), current(customers, "ticket_unit"), DefaultTicketUnit);
            } else {
                sp("item_uom")->setAsString(DefaultInvoiceUnit);
                sp("ticket_unit")->setAsString(DefaultTicketUnit);
            }
            return;
        }
        // A known material that is no item of the order cannot keep the former item's number.
        clearItemQuietly();
        sp("source")->setValue(material.value(QStringLiteral("source")));
        copyUnit(sp("item_uom"), material.value(QStringLiteral("invoice_unit")), DefaultInvoiceUnit);
        // The two units follow different rules: the invoice unit is the material's own, while the
        // ticket unit is that of the order or customer and the material's only without both. With
        // TN on the order and LB on the material, the ticket is in TN.
        if (ContractFound)
            copyUnit(sp("ticket_unit"), current(orders, "ticket_unit"), DefaultTicketUnit);
        else if (CustomerFound)
            copyUnit(sp("ticket_unit"), current(customers, "ticket_unit"), DefaultTicketUnit);
        else
            copyUnit(sp("ticket_unit"), material.value(QStringLiteral("ticket_unit")), DefaultTicketUnit);
        // Reached only when no item of the order was found; for an item, ItemChange moves to the
        // item's ticket table instead.
        moveToTicketTable(material.value(QStringLiteral("ticket_table")));
    } catch (const std::exception &) {
    }
}
