// The column set-up of the ticket grids.
#include "Grids/InitQGridTickets.h"

#include "Database/DMLookupTables.h"
#include "Grids/InitQGrid.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridColumnRules.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Ui/GridTableView.h"

namespace {

bool askOwner(QObject *owner, const char *method)
{
    bool answer = false;
    QMetaObject::invokeMethod(owner, method, Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
    return answer;
}

Data::DataSource *ownedDataSource(QObject *owner, const QString &name)
{
    if (!owner)
        return nullptr;
    for (QObject *child : owner->children())
        if (auto *source = qobject_cast<Data::DataSource *>(child); source && child->objectName() == name)
            return source;
    return nullptr;
}

Ui::EditRepositoryItem *ticketStateLookup(QObject *owner)
{
    if (!owner || !(IsOfClass(owner, "TDMTickets") || IsOfClass(owner, "TDMTicketsPrint")))
        return nullptr;
    for (QObject *child : owner->findChildren<QObject *>())
        if (IsOfClass(child, "TDMTicketSettings"))
            return FindRepositoryItem(child, QStringLiteral("LookupComboBoxTicketState"));
    return nullptr;
}

// A rule that gives the column an editor found by name in the owner; none found clears the item.
std::function<void(Ui::GridColumn *)> ownerEditor(QObject *owner, const char *itemName)
{
    return [owner, itemName](Ui::GridColumn *column) { column->repositoryItem = FindRepositoryItem(owner, QString::fromLatin1(itemName)); };
}

std::function<void(Ui::GridColumn *)> cachedEditor(Ui::EditRepositoryItem *TDMLookupTables::*item)
{
    return [item](Ui::GridColumn *column) { column->repositoryItem = DMLookupTables ? DMLookupTables->*item : nullptr; };
}

std::function<void(Ui::GridColumn *)> visibleWhen(bool visible)
{
    return [visible](Ui::GridColumn *column) { column->visible = visible; };
}

} // namespace

bool InitQGridTicket(Ui::Grid *, Ui::GridTableView *view, QObject *owner, const QString &dataSourceName)
{
    Data::DataSource *source = ownedDataSource(owner, dataSourceName);
    InitQGridFromFields(owner, view, source);
    view->keyFieldNames = QStringLiteral("serial_number");
    view->options.groupByBox = true;
    view->optionsChanged();

    const bool tickets = owner && IsOfClass(owner, "TDMTickets");
    const bool inOut = tickets && askOwner(owner, "GetAllowInOut");
    const bool trailer1 = tickets && askOwner(owner, "GetAllowTrailer1");
    const bool trailer2 = tickets && askOwner(owner, "GetAllowTrailer2");

    TQGridColumnRules rules;
    rules.readOnly = {"serial_number", "ticket_date_date", "DateOnly", "manual_gross", "manual_tare", "overload", "edited_by",
                      "edit_date", "edit_count", "net", "net_3", "total_tare", "ticket_gross", "ticket_net", "ticket_tare",
                      "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare", "ml_uuid", "last_modified"};
    rules.checkBoxes = {"manual_gross", "manual_tare", "overload", "driver_on_scale"};
    Data::Dataset *dataset = view->dataSet();
    // The columns show as their fields do, before the rules of the table.
    for (Ui::GridColumn *column : view->columns())
        if (const Data::Field *field = dataset ? dataset->findField(column->fieldName) : nullptr)
            column->visible = field->visible();
    auto conditional = [&](const char *field, std::function<void(Ui::GridColumn *)> editor, bool allowed) {
        rules.add(QString::fromLatin1(field), editor);
        if (tickets)
            rules.add(QString::fromLatin1(field), visibleWhen(allowed));
    };
    rules.add(QStringLiteral("ticket_date"), ownerEditor(owner, "cxEditRepositoryTicketDateEditTicketDate"));
    conditional("time_in", ownerEditor(owner, "cxEditRepositoryTicketDateEditTicketDate"), inOut);
    rules.add(QStringLiteral("truck_id"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxTruckID"));
    conditional("trailer_1", ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxTrailer1"), trailer1);
    conditional("trailer_2", ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxTrailer2"), trailer2);
    rules.add(QStringLiteral("vehicle_type"), cachedEditor(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxVehicleType));
    rules.add(QStringLiteral("customer_id"), cachedEditor(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCustomer));
    rules.add(QStringLiteral("company_id"), cachedEditor(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));
    rules.add(QStringLiteral("contract_id"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxContractID"));
    rules.add(QStringLiteral("purchase_order"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxPurchaseOrder"));
    rules.add(QStringLiteral("item"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxItemID"));
    rules.add(QStringLiteral("ticket_unit"), cachedEditor(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    rules.add(QStringLiteral("material_code"), cachedEditor(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxMaterial));
    rules.add(QStringLiteral("source"), cachedEditor(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    if (tickets)
        rules.add(QStringLiteral("zone"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxZoneID"));
    else if (owner && IsOfClass(owner, "TDMTicketsPrint"))
        rules.add(QStringLiteral("zone"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxNewZoneID"));
    rules.add(QStringLiteral("placed_at"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxPlacedAt"));
    rules.add(QStringLiteral("station"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxStation"));
    rules.add(QStringLiteral("weighed_by"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxWeighedBy"));
    rules.add(QStringLiteral("image_driver_signature"), ownerEditor(owner, "cxEditRepositoryTicketImageDriverSignature"));
    rules.add(QStringLiteral("gross"), ownerEditor(owner, "cxEditRepositoryTicketCalcGross"));
    rules.add(QStringLiteral("tare"), ownerEditor(owner, "cxEditRepositoryTicketCalcTare"));
    conditional("trailer_1_tare", ownerEditor(owner, "cxEditRepositoryTicketCalcTare"), trailer1);
    conditional("trailer_2_tare", ownerEditor(owner, "cxEditRepositoryTicketCalcTare"), trailer2);
    if (tickets && !trailer1 && !trailer2)
        rules.add(QStringLiteral("total_tare"), visibleWhen(false));
    rules.add(QStringLiteral("item_uom"), cachedEditor(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID));
    rules.add(QStringLiteral("moisture"), ownerEditor(owner, "erTicketLookupComboBoxMoisture"));
    rules.add(QStringLiteral("driver"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxDriver"));
    rules.add(QStringLiteral("carrier_id"), ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxCarrierID"));
    conditional("carrier_id_trailer_1", ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxCarrierTrailer1"), trailer1);
    conditional("carrier_id_trailer_2", ownerEditor(owner, "cxEditRepositoryTicketLookupComboBoxCarrierTrailer2"), trailer2);
    if (Ui::EditRepositoryItem *state = ticketStateLookup(owner))
        rules.add(QStringLiteral("parent_serial_number"), [state](Ui::GridColumn *column) { column->repositoryItem = state; });
    rules.add(QStringLiteral("payment_method"), cachedEditor(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxPaymentMethods));
    rules.apply(view);
    for (Ui::GridColumn *column : view->columns())
        if (column->fieldName.compare(QStringLiteral("serial_number"), Qt::CaseInsensitive) == 0 ||
            column->fieldName.compare(QStringLiteral("ticket_number"), Qt::CaseInsensitive) == 0 ||
            column->fieldName.compare(QStringLiteral("ticket_date"), Qt::CaseInsensitive) == 0)
            column->fixed = true;
    ApplySelectionOptions(view);
    view->columnsChanged();
    return true;
}

void InitQGridTotalsByDate(Ui::Grid *, Ui::GridTableView *view, Data::DataSource *dataSource)
{
    if (!view)
        return;
    InitQGridFromFields(nullptr, view, dataSource);
    Ui::GridBatchUpdate update(view);
    view->setDataSource(dataSource);
    view->options.editing = false;
    view->options.deleting = false;
    view->options.appending = false;
    view->options.incrementalSearch = true;
    view->options.groupByBox = false;
    view->optionsChanged();
    view->footerSummaryItems.clear();
    for (const char *summed : {"loads_today", "quantity_today"})
        if (Ui::GridColumn *column = view->findColumnByFieldName(QLatin1String(summed)))
            AddFooterSumItem(view, column, column->fieldName);
    view->setFooterVisible(true);
    view->summariesChanged();
}
