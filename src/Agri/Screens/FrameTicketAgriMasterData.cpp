// Applying master data to the agricultural ticket: the truck, a trailer, the customer, the order,
// the order item or the material chosen fills in what follows from it (tares, trailers, company,
// units, ticket table, purchase orders, locations, source, containers) and adapts the screen.
// No master table is changed and nothing is stored here.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTableView>

#include "Database/ListsReadBeside.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Agri/Screens/TicketPadSteps.h"
#include "Tickets/ModuleParts/OrderItemOfMaterial.h"
#include "Tickets/ModuleParts/OrderItemsReadAgain.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Data/TicketScratchPad.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/Shared/PadWaitNote.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"

using namespace PadSteps;

namespace {

// Lets the callers below pass a source that may be null and test only the resulting dataset.
Data::Dataset *listOf(const Data::DataSource *source)
{
    return source ? source->dataSet() : nullptr;
}

// Database flags are read as integers here; any value other than 0 counts as set.
bool flagOf(const QVariant &value)
{
    return IntegerOf(value) != 0;
}

// This text goes into the statement as it stands, while the order's number travels as the
// parameter :contract_id. Whoever puts the clause in must also set that parameter.
const QString ContractClause = QStringLiteral("AND \"contract_id\" = :contract_id");

// Marks an update action as running for one key value while it lives; an action already running
// for that value is not started again by a nested write.
class RunOnce {
public:
    // The kind is part of the key, so truck 12 and trailer 12 do not block each other. Members are
    // initialised in the order they are declared, so m_key must stay declared before m_started,
    // which looks it up.
    RunOnce(QSet<QString> &running, const char *kind, const QString &value)
        : m_running(running), m_key(QLatin1String(kind) + QLatin1Char('\n') + value), m_started(!running.contains(m_key))
    {
        if (m_started)
            m_running.insert(m_key);
    }
    // Only the instance that made the mark removes it. If a nested one that was refused removed it
    // too, the outer action would lose its protection halfway through.
    ~RunOnce()
    {
        if (m_started)
            m_running.remove(m_key);
    }
    // A copy would remove the same mark a second time, possibly while the action is still running.
    RunOnce(const RunOnce &) = delete;
    RunOnce &operator=(const RunOnce &) = delete;
    explicit operator bool() const { return m_started; }

private:
    // The set is held by reference, so it must outlive the guard.
    QSet<QString> &m_running;
    QString m_key;
    bool m_started;
};

} // namespace

void TFrameTicketAgri::ActionUpdateTruckExecute()
{
    // The key holds the truck as it is now. A nested write of the same truck returns at once,
    // while a nested change to another truck still runs in full.
    const RunOnce once(FRunningUpdates, "truck", TextOf(FieldTruckID));
    if (!once)
        return;
    // The selector's list stands on the ticket's truck, whatever wrote it.
    Follow(listOf(_DataSourceTruck), QStringLiteral("truck_id"), TextOf(FieldTruckID));
    Data::Dataset *trucks = listOf(_DataSourceTruck);
    // An unknown or empty truck has no master data: its tare, vehicle type, allowed weight and
    // both trailers are reset instead of keeping those of the truck before it.
    if (!Lists(trucks, QStringLiteral("truck_id"), TextOf(FieldTruckID))) {
        showTareMark(dxLayoutItemTextEditTare, TareMarkStored);
        Set(FieldTare, QVariant());
        ClearIfSet(FieldVehicleType);
        AllowOverloads = true;
        SetAllowedWeight(0);
        // The weight itself does not change. It is set again after AllowOverloads and the allowed
        // weight, so that the setter runs with the new truck's values.
        SetCurrentWeight(CurrentWeight);
        UseLastCustomer = UseLastContract = UseLastContractItem = UseLastZone = false;
        ClearIfSet(FieldTrailer1);
        ClearIfSet(FieldTrailer2);
        return;
    }
    // Reads the row on which Follow has put the list, so it is of use only after the check that
    // the truck is listed.
    const auto column = [trucks](const char *name) { return Current(trucks, QLatin1String(name)); };
    // The flag decides only which mark stands beside the tare; the value comes from the truck's
    // record in either case.
    showTareMark(dxLayoutItemTextEditTare, flagOf(column("manual_tare")) ? TareMarkManual : TareMarkStored);
    Set(FieldTare, column("tare"));
    Copy(FieldVehicleType, column("vehicle_type"));
    AllowOverloads = flagOf(column("allow_overloads"));
    SetCurrentWeight(CurrentWeight);
    UseLastCustomer = flagOf(column("use_last_customer_id"));
    UseLastContract = flagOf(column("use_last_contract"));
    UseLastContractItem = flagOf(column("use_last_contract_item"));
    UseLastZone = flagOf(column("use_last_zone"));
    // The truck's own trailers replace those chosen; a truck without one leaves the choice.
    const std::pair<QPointer<Data::Field>, const char *> trailers[] = {{FieldTrailer1, "trailer_1"}, {FieldTrailer2, "trailer_2"}};
    // With trailer_1 = "T7" and trailer_2 empty, the first trailer becomes T7 and the second keeps
    // what was chosen.
    for (const auto &[trailer, name] : trailers)
        if (const QString own = column(name).toString(); !own.isEmpty())
            Set(trailer, own);
}

void TFrameTicketAgri::ActionUpdateTrailer1Execute()
{
    const RunOnce once(FRunningUpdates, "trailer 1", TextOf(FieldTrailer1));
    if (!once)
        return;
    // The selector's list stands on the ticket's trailer, whatever wrote it.
    Follow(listOf(_DataSourceTrailer1), QStringLiteral("truck_id"), TextOf(FieldTrailer1));
    Data::Dataset *list = listOf(_DataSourceTrailer1);
    // One check governs both mark and tare: an unlisted or empty trailer gets the stored mark and
    // a null tare, so neither can come from another row on which the list happens to stand.
    const bool listed = Lists(list, QStringLiteral("truck_id"), TextOf(FieldTrailer1));
    showTareMark(dxLayoutItemTrailer1Tare, listed && flagOf(Current(list, QStringLiteral("manual_tare"))) ? TareMarkManual : TareMarkStored);
    Set(FieldTrailer1Tare, listed ? Current(list, QStringLiteral("tare")) : QVariant());
}

void TFrameTicketAgri::ActionUpdateTrailer2Execute()
{
    // The two trailers use different kinds as well as different lists, so the same number in both
    // fields does not make one update block the other.
    const RunOnce once(FRunningUpdates, "trailer 2", TextOf(FieldTrailer2));
    if (!once)
        return;
    // The selector's list stands on the ticket's trailer, whatever wrote it.
    Follow(listOf(_DataSourceTrailer2), QStringLiteral("truck_id"), TextOf(FieldTrailer2));
    Data::Dataset *list = listOf(_DataSourceTrailer2);
    const bool listed = Lists(list, QStringLiteral("truck_id"), TextOf(FieldTrailer2));
    showTareMark(dxLayoutItemTrailer2Tare, listed && flagOf(Current(list, QStringLiteral("manual_tare"))) ? TareMarkManual : TareMarkStored);
    Set(FieldTrailer2Tare, listed ? Current(list, QStringLiteral("tare")) : QVariant());
}

// Closes the list and, if asked, prepares it for the ticket's register table and customer. It does
// not open it: the caller first settles the contract clause and then calls openPurchaseOrders.
void TFrameTicketAgri::closePurchaseOrders(bool setCustomer)
{
    Data::Query *orders = FDMTicketsAgriPrint->QueryDistinctPurchaseOrder;
    orders->close();
    if (!setCustomer)
        return;
    // Register rows are anyone's to write: only a plain table name reaches the statement.
    const QString table = RegisterTableName ? RegisterTableName->asString() : QString();
    // A refused name is reported again with the table in the message. The query is already closed
    // by then, so no list of the previous customer stays in view.
    try {
        TicketTableFamily::CheckTableName(table);
    } catch (const VdError &error) {
        throw VdError(QStringLiteral("The purchase orders of \"%1\" cannot be listed: %2").arg(table, error.message()));
    }
    // A table name cannot be bound as an SQL parameter, so it goes in as an identifier; the
    // customer can be, and is.
    orders->macros().add(QStringLiteral("table_name")).setAsIdentifier(table);
    orders->paramByName(QStringLiteral("customer_id")).setValue(TextOf(FieldCustomerID));
}

void TFrameTicketAgri::reopenPurchaseOrders(bool withContract)
{
    closePurchaseOrders(true);
    Data::Query *orders = FDMTicketsAgriPrint->QueryDistinctPurchaseOrder;
    // The macro is written in both cases, since a clause left from the last call would keep
    // narrowing the list to an order. It comes before the parameter because the clause is what
    // brings :contract_id into the statement.
    orders->macros().add(QStringLiteral("include_contract_id")).setAsRaw(withContract ? ContractClause : QString());
    if (withContract)
        orders->paramByName(QStringLiteral("contract_id")).setValue(TextOf(FieldContractID));
    openPurchaseOrders();
}

// Beside the window: the list reads the ticket table, which another computer may take just as
// the next truck's ticket is begun after a store.
void TFrameTicketAgri::openPurchaseOrders()
{
    OpenBesideTheWindow(*FDMTicketsAgriPrint->QueryDistinctPurchaseOrder, QStringLiteral("Reading the purchase orders..."));
}

// Fills in the company and an order of the customer, then reads the purchase orders that go with
// them. The action for the order sets the finer details.
void TFrameTicketAgri::ActionUpdateCustomerExecute()
{
    const RunOnce once(FRunningUpdates, "customer", TextOf(FieldCustomerID));
    if (!once)
        return;
    // The selector's list stands on the ticket's customer, whatever wrote it.
    Follow(listOf(_DataSourceCustomer), QStringLiteral("customer_id"), TextOf(FieldCustomerID));
    Data::Dataset *customers = listOf(_DataSourceCustomer);
    if (!Lists(customers, QStringLiteral("customer_id"), TextOf(FieldCustomerID))) {
        Set(FieldContractID, QVariant());
        // A customer typed but not listed leaves the order field usable; with no customer at all
        // it is locked.
        dxLayoutItemContractID->setEnabled(!TextOf(FieldCustomerID).isEmpty());
        closePurchaseOrders(false);
        PrintBarcode = false;
        return;
    }
    Copy(FieldCompanyID, Current(customers, QStringLiteral("company_id")));
    closePurchaseOrders(true);
    Data::Query *purchaseOrders = FDMTicketsAgriPrint->QueryDistinctPurchaseOrder;
    Data::Dataset *contracts = listOf(_DataSourceContract);
    // The order on which the contract list stands is taken. Without orders the field is emptied
    // and the clause left blank, so the purchase orders are not narrowed to one order.
    if (HasRows(contracts)) {
        Set(FieldContractID, Current(contracts, QStringLiteral("contract_id")).toString());
        purchaseOrders->macros().add(QStringLiteral("include_contract_id")).setAsRaw(ContractClause);
        // The value is read back from the ticket field, so the query uses what the ticket really
        // holds after the write.
        purchaseOrders->paramByName(QStringLiteral("contract_id")).setValue(TextOf(FieldContractID));
    } else {
        Set(FieldContractID, QVariant());
        purchaseOrders->macros().add(QStringLiteral("include_contract_id")).setAsRaw(QString());
    }
    openPurchaseOrders();
    dxLayoutItemContractID->setEnabled(true);
    PrintBarcode = flagOf(Current(customers, QStringLiteral("print_barcode")));
}

void TFrameTicketAgri::ActionUpdateContractExecute()
{
    const RunOnce once(FRunningUpdates, "order", TextOf(FieldContractID));
    if (!once)
        return;
    Data::Dataset *contracts = listOf(_DataSourceContract);
    const QString contract = TextOf(FieldContractID);
    if (!Lists(contracts, QStringLiteral("contract_id"), contract)) {
        // Without a listed order the company, unit and ticket table come from the customer, and
        // from the weigh-out settings if the customer is not listed either.
        if (!ApplyCustomerDefaults())
            ApplyWeighOutDefaults();
        Set(FieldItem, QVariant());
        dxLayoutGroupOrderItems->setEnabled(false);
        // Index 1 is chosen wherever the order has no items to offer, and index 0 once it has; the
        // enabled state of the order items group changes along with it.
        dxLayoutGroupItemsMaterials->setItemIndex(1);
        Set(FieldPlacedAt, QVariant());
        Set(FieldStation, QVariant());
        reopenPurchaseOrders(false);
        PrintBarcode = false;
        return;
    }
    // Moving the list to the order gives it a new current row. If it already stands there nothing
    // moves, so the items are asked for again through the helper instead.
    if (Current(contracts, QStringLiteral("contract_id")).toString() != contract)
        Position(contracts, QStringLiteral("contract_id"), contract);
    else
        ReadOrderItemsAgainWhereUnheard(listOf(_DataSourceItems));
    Copy(FieldCompanyID, Current(contracts, QStringLiteral("company_id")));
    Copy(FieldPurchaseOrder, Current(contracts, QStringLiteral("purchase_order")));
    Data::Dataset *items = listOf(_DataSourceItems);
    // An order without items supplies the unit and ticket table itself. With items these come from
    // the item, in ActionUpdateItemExecute.
    if (!HasRows(items)) {
        Set(FieldItem, QVariant());
        dxLayoutGroupOrderItems->setEnabled(false);
        dxLayoutGroupItemsMaterials->setItemIndex(1);
        ApplyOrderDefaults();
    } else {
        Set(FieldItem, Current(items, QStringLiteral("item")).toString());
        dxLayoutGroupOrderItems->setEnabled(true);
        dxLayoutGroupItemsMaterials->setItemIndex(0);
    }
    // Both location lists go back to their first row, as a position kept from the previous order
    // would mean nothing. No ticket field is written by this.
    for (Data::DataSource *places : {_DataSourcePlacedAt, _DataSourceStation})
        if (Data::Dataset *list = listOf(places); list && list->isActive())
            list->first();
    reopenPurchaseOrders(true);
    PrintBarcode = flagOf(Current(contracts, QStringLiteral("print_barcode")));
}

// Returns false without writing anything if the customer is not listed, which lets callers chain
// it with the order's defaults and the weigh-out settings.
bool TFrameTicketAgri::ApplyCustomerDefaults()
{
    Data::Dataset *customers = listOf(_DataSourceCustomer);
    const QString customer = TextOf(FieldCustomerID);
    if (!customers || !Lists(customers, QStringLiteral("customer_id"), customer))
        return false;
    // The list is moved only when it stands elsewhere, so a list already in place is not
    // disturbed.
    if (Current(customers, QStringLiteral("customer_id")).toString() != customer)
        Position(customers, QStringLiteral("customer_id"), customer);
    Copy(FieldCompanyID, Current(customers, QStringLiteral("company_id")));
    Copy(FieldTicketUnit, Current(customers, QStringLiteral("ticket_unit")));
    switchTicketTable(Current(customers, QStringLiteral("ticket_table")).toString(), false);
    PrintBarcode = flagOf(Current(customers, QStringLiteral("print_barcode")));
    return true;
}

// The order's counterpart of ApplyCustomerDefaults, with the same return rule. Callers that have
// an order try this one first, since an order is more specific than its customer.
bool TFrameTicketAgri::ApplyOrderDefaults()
{
    Data::Dataset *contracts = listOf(_DataSourceContract);
    const QString contract = TextOf(FieldContractID);
    if (!contracts || !Lists(contracts, QStringLiteral("contract_id"), contract))
        return false;
    if (Current(contracts, QStringLiteral("contract_id")).toString() != contract)
        Position(contracts, QStringLiteral("contract_id"), contract);
    Copy(FieldCompanyID, Current(contracts, QStringLiteral("company_id")));
    Copy(FieldTicketUnit, Current(contracts, QStringLiteral("ticket_unit")));
    switchTicketTable(Current(contracts, QStringLiteral("ticket_table")).toString(), false);
    PrintBarcode = flagOf(Current(contracts, QStringLiteral("print_barcode")));
    return true;
}

// The last step of the chain, so it has no result to return. Unlike the two above it also writes
// FieldItemUom, which matters to callers that have already set that unit.
void TFrameTicketAgri::ApplyWeighOutDefaults()
{
    Copy(FieldCompanyID, FWeighOutSettings->DefaultCompanyID);
    Copy(FieldTicketUnit, FWeighOutSettings->DefaultTicketUnit);
    Copy(FieldItemUom, FWeighOutSettings->DefaultInvoiceUnit);
    switchTicketTable(FWeighOutSettings->DefaultTicketTable, false);
}

void TFrameTicketAgri::switchTicketTable(const QString &target, bool materialForm)
{
    // The register is moved only if it stands on another table, and upper and lower case are
    // ignored in the search.
    if (TicketNumberList && TicketNumberList->isActive() && RegisterTableName && RegisterTableName->asString() != target)
        TicketNumberList->locate(QStringLiteral("table_name"), target, Data::LocateOption::CaseInsensitive);
    // The register form shows the register's table, found or not; the material form the target.
    const QString shown = materialForm || !RegisterTableName ? target : RegisterTableName->asString();
    QComboBox *tables = cxLookupComboBoxTicketTable;
    int row = -1;
    for (int at = 0; at < tables->count() && row < 0; ++at)
        if (tables->itemData(at).toString() == shown)
            row = at;
    // A name missing from the list can be shown only as free text, and setEditText needs an
    // editable box, so this must come first. A name found at row 2 makes the box fixed again and
    // selects that row.
    tables->setEditable(row < 0);
    if (row >= 0)
        tables->setCurrentIndex(row);
    else
        tables->setEditText(shown);
}

void TFrameTicketAgri::ActionUpdateItemExecute()
{
    // Writing the material code below may lead through ActionUpdateMaterialExecute back to the
    // same item; this guard ends that round.
    const RunOnce once(FRunningUpdates, "item", TextOf(FieldItem));
    if (!once)
        return;
    Data::Dataset *items = listOf(_DataSourceItems);
    const QString item = TextOf(FieldItem);
    bool listed = Lists(items, QStringLiteral("item"), item);
    // A typed item may have been added since the list was read, so the list is read once more
    // before the item is treated as unknown. An empty item or a disabled group does not cause a
    // read.
    if (!listed && !item.isEmpty() && dxLayoutGroupOrderItems->isEnabled()) {
        ReadOrderItemsAgainForATypedItem(items);
        listed = Lists(items, QStringLiteral("item"), item);
    }
    // The labels are bound before the early return, so that an unknown item shows no description
    // or totals of the item on which the list stands.
    bindLabels({cxDBLabelItemDescription, cxDBLabelTicketUnit}, listed ? _DataSourceItems : nullptr,
               {QStringLiteral("description"), QStringLiteral("ticket_unit")});
    bindLabels({cxDBLabelLoadsToday, cxDBLabelQuantityToday, cxDBLabelLoadsToDate, cxDBLabelQuantityToDate, cxDBLabelPlanQuantity, cxDBLabelBalance},
               listed ? _DataSourceItemTotals : nullptr,
               {QStringLiteral("loads_today"), QStringLiteral("quantity_today"), QStringLiteral("loads_to_date"), QStringLiteral("quantity_to_date"),
                QStringLiteral("plan_quantity"), QStringLiteral("balance")});
    // Beyond the labels, an unlisted item changes nothing: material, source, units and ticket
    // table stay as they were set.
    if (!listed)
        return;
    if (Current(items, QStringLiteral("item")).toString() != item)
        Position(items, QStringLiteral("item"), item);
    for (const auto &[field, column] : {std::pair{FieldMaterialCode, "material_code"}, std::pair{FieldSource, "source"},
                                        std::pair{FieldItemCostCode, "item_cost_code"}, std::pair{FieldTicketUnit, "ticket_unit"}})
        Copy(field, Current(items, QLatin1String(column)));
    // The item's invoice unit goes into FieldItemUom as text, so a null in the list is written as
    // an empty string.
    Set(FieldItemUom, Current(items, QStringLiteral("invoice_unit")).toString());
    switchTicketTable(Current(items, QStringLiteral("ticket_table")).toString(), false);
    PrintBarcode = flagOf(Current(items, QStringLiteral("print_barcode")));
}

// An item of the order that matches the material takes precedence. Otherwise the units, source and
// ticket table come from the material, the order, the customer or the settings, depending on what
// is listed and whether the order has items.
void TFrameTicketAgri::ActionUpdateMaterialExecute()
{
    const RunOnce once(FRunningUpdates, "material", TextOf(FieldMaterialCode));
    if (!once)
        return;
    // The selector's list stands on the ticket's material, whatever wrote it.
    Follow(listOf(_DataSourceMaterial), QStringLiteral("material_code"), TextOf(FieldMaterialCode));
    Data::Dataset *materials = listOf(_DataSourceMaterial);
    const QString material = TextOf(FieldMaterialCode);
    const bool listed = Lists(materials, QStringLiteral("material_code"), material);
    bindLabels({cxDBLabelMaterialDescription}, listed ? _DataSourceMaterial : nullptr, {QStringLiteral("description")});
    // The order's item of the material, as on every weighing screen: the load counts against it.
    Data::Dataset *orderItems = dxLayoutGroupOrderItems->isEnabled() ? listOf(_DataSourceItems) : nullptr;
    if (const std::optional<QString> item = OrderItemOfMaterial(orderItems, material, TextOf(FieldItem))) {
        // The item is written only if it differs, so a ticket already on the right item does not
        // start its update again. Units, source and table are left to that item, and only the
        // containers are loaded here.
        if (TextOf(FieldItem) != *item)
            Set(FieldItem, *item);
        if (listed)
            LoadMaterialContainers();
        else
            clearContainers();
        Set(FieldMoisture, QVariant());
        return;
    }
    Set(FieldItem, material);
    if (!listed) {
        // For an unknown material the order's defaults are tried first, then the customer's, then
        // the settings. Containers of the previous material are removed.
        if (!ApplyOrderDefaults() && !ApplyCustomerDefaults())
            ApplyWeighOutDefaults();
        clearContainers();
    } else {
        const auto column = [materials](const char *name) { return Current(materials, QLatin1String(name)); };
        LoadMaterialContainers();
        if (dxLayoutGroupOrderItems->isEnabled()) {
            // No item of the order: the material's source and sell unit, the order's unit and table.
            Set(FieldSource, column("source"));
            Set(FieldItemUom, column("invoice_unit").toString());
            if (!ApplyOrderDefaults() && !ApplyCustomerDefaults()) {
                // Only the unit and table are taken from the settings here. Calling
                // ApplyWeighOutDefaults would also overwrite the invoice unit that was just taken
                // from the material.
                Set(FieldTicketUnit, FWeighOutSettings->DefaultTicketUnit);
                switchTicketTable(FWeighOutSettings->DefaultTicketTable, true);
            }
        } else {
            // The material code written as the item above is withdrawn again, because there is no
            // order with items for it to stand in.
            Set(FieldItem, QVariant());
            Set(FieldSource, column("source"));
            // The ticket unit decides for both units. If it is null and the invoice unit is
            // filled, the material's invoice unit is still not used: both come from the settings,
            // so the two are taken from the same place.
            if (!column("ticket_unit").isNull()) {
                Set(FieldTicketUnit, column("ticket_unit"));
                Set(FieldItemUom, column("invoice_unit"));
            } else {
                Set(FieldTicketUnit, FWeighOutSettings->DefaultTicketUnit);
                Set(FieldItemUom, FWeighOutSettings->DefaultInvoiceUnit);
            }
            const QVariant table = column("ticket_table");
            // The table is decided apart from the units, so a material may bring its own table and
            // still use the default units. True makes the box show this table even if the register
            // lacks it.
            switchTicketTable(table.isNull() ? FWeighOutSettings->DefaultTicketTable : table.toString(), true);
        }
    }
    // Moisture belongs to the load weighed before, so it is emptied here as on the path for an
    // order item.
    Set(FieldMoisture, QVariant());
}

void TFrameTicketAgri::clearContainers()
{
    // The grid's total is trailer 1's tare: a grid that is empty already is left alone, so that
    // a trailer's own tare stays where no containers were.
    if (!cxGridContainer->Lines().isEmpty())
        cxGridContainer->Clear();
}

// Replaces the grid's lines with the containers of the current material. Clearing comes first, so
// a repeated call does not double the lines.
void TFrameTicketAgri::LoadMaterialContainers()
{
    clearContainers();
    TTicketOrderLists *order = FDMTicketsAgriPrint->DMOrder.get();
    Data::Dataset *containers = order ? listOf(order->DataSourceMaterialContainer) : nullptr;
    // The containers follow the material list once open.
    if (containers && !containers->isActive() && HasRows(listOf(_DataSourceMaterial)))
        containers->open();
    if (containers && containers->isActive()) {
        // The columns are looked up once, before the loop. A missing one gives an empty
        // description or 0.0 rather than stopping the load.
        const Data::Field *description = containers->findField(QStringLiteral("description"));
        const Data::Field *tare = containers->findField(QStringLiteral("tare"));
        const Data::Field *quantity = containers->findField(QStringLiteral("qty"));
        for (int row = 0; row < containers->recordCount(); ++row)
            cxGridContainer->AddLine(description ? containers->valueAt(row, description).toString() : QString(),
                                     tare ? containers->valueAt(row, tare).toDouble() : 0.0,
                                     quantity ? containers->valueAt(row, quantity).toDouble() : 0.0);
    }
    // The widths are fitted after the last line is added, because they depend on the contents.
    cxGridContainer->cxGridContainerTableView1->resizeColumnsToContents();
}

// Starts an empty ticket on the scratch pad and brings the screen in line with it. It may return
// without doing so if the pad is missing or still waiting to be read.
void TFrameTicketAgri::ActionTicketNewExecute()
{
    Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    // A pad closed since (the connection made again) is read as at the opening, waiting for a
    // held ticket table the same way; one that waits already begins the load by itself.
    const auto *query = qobject_cast<const Data::Query *>(pad);
    if (!pad || (query && TicketScratchPadWaits(*query)))
        return;
    // If the pad cannot be opened now, the callback begins the first load once it has been read,
    // and this call stops here.
    if (!pad->isActive() && !TPadWaitNote::OpenPad(this, pad, padTicketTable(), [this] { beginFirstLoadOnceThePadIsRead(); }))
        return;
    if (!pad->isActive())
        pad->open();
    // Unsaved entries of the ticket on the pad are dropped first, so that append starts a blank
    // row instead of storing them.
    pad->cancel();
    pad->append();
    // A new ticket has no tare yet: none of it is marked as keyed by hand.
    for (Ui::LayoutItem *item : {dxLayoutItemTextEditTare, dxLayoutItemTrailer1Tare, dxLayoutItemTrailer2Tare, dxLayoutItemTotalTare})
        showTareMark(item, TareMarkStored);
    PrintBarcode = false;
    // The actions are run by hand so that marks, flags, labels and lists match the blank row.
    // Trailers and order need no call of their own: the truck's and customer's actions clear them
    // when nothing is listed.
    for (QAction *update : {ActionUpdateTruck, ActionUpdateCustomer, ActionUpdateItem, ActionUpdateMaterial})
        update->trigger();
    ActionPrintWeighedInTicket->setEnabled(false);
    setFocus();
    // This stays last, so that what is remembered includes everything the actions above have
    // written to the new ticket.
    rememberTicketAsItCame();
}

void TFrameTicketAgri::_DataSourceItemsStateChange(Data::DataSource *source)
{
    // The list returns to browsing after it is opened or an edit ends, and its values may then
    // differ. Running the action again takes them over into the ticket; other states are ignored.
    if (source->state() == Data::DatasetState::Browse)
        ActionUpdateItem->trigger();
}

void TFrameTicketAgri::_DataSourceMaterialStateChange(Data::DataSource *source)
{
    // Same rule for the material list. If the change happens while the action is already running
    // for this material, RunOnce turns the call away.
    if (source->state() == Data::DatasetState::Browse)
        ActionUpdateMaterial->trigger();
}
