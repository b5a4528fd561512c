/*
 * Sets up the linked lists an unattended ticket is chosen from and keeps them consistent when one
 * of them is read again. The constructor chains the queries as master and detail, from vehicle
 * type through owner, truck, customer and order down to the order's items, so a choice higher up
 * narrows what the lists below it show. Two paths read masters again along with the trucks:
 * ReReadList, and the handler that runs when the truck query opens. Both set FInTruckRule, because
 * reading a master moves the trucks and could start the rule a second time.
 */
#include "Unattended/Common/Data/DMUnattended.h"

#include <QScopedValueRollback>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/UnattendedMessages.h"

using namespace UnattendedLists;

namespace {

// Closes and opens a list, for a rule that wants it read anew, and goes back to the row chosen.
void reopenAt(Data::Query *list, const QString &column, const QVariant &chosen)
{
    // The caller takes the chosen value beforehand, since a closed list has no current row to read
    // it from.
    list->close();
    list->open();
    ReturnTo(list, column, chosen, true);
}

} // namespace

TDMUnattended::TDMUnattended(QObject *owner, const QString &moduleName) : TDMUnattendedBase(owner, moduleName)
{
    // These two queries come before the links, which use their data sources; the other queries are
    // not made here and must exist once the base constructor returns.
    QueryVehicleType = addQuery(QStringLiteral("QueryVehicleType"), DataSourceVehicleType);
    QueryZone = addQuery(QStringLiteral("QueryZone"), DataSourceZone);
    QueryVehicleType->updateOptions().readOnly = true;
    QueryZone->updateOptions().readOnly = true;
    QueryVehicleType->setIndexFieldNames(QStringLiteral("type"));
    // The third argument names the master's field and the fourth the detail's: an owner is listed
    // when its vehicle_type equals the type of the current vehicle type.
    linkDetail(QueryOwner, DataSourceVehicleType, QStringLiteral("type"), QStringLiteral("vehicle_type"));
    // Fields pair by position, so a truck must match the current owner row in both vehicle_type
    // and owner.
    linkDetail(QueryTruck, DataSourceOwner, QStringLiteral("vehicle_type;owner"), QStringLiteral("vehicle_type;owner"));
    // The customers follow the truck only through parameters of their text, when it has any.
    QueryCustomer->setMasterSource(DataSourceTruck);
    linkDetail(QueryOrder, DataSourceCustomer, QStringLiteral("row_id"), QStringLiteral("customer_row_id"));
    linkDetail(QueryCategory, DataSourceOrder, QStringLiteral("row_id"), QStringLiteral("contract_row_id"));
    // Categories, items and zones are siblings under the order: moving to another item leaves the
    // categories and zones as they are.
    linkDetail(QueryOrderItem, DataSourceOrder, QStringLiteral("row_id"), QStringLiteral("contract_row_id"));
    linkDetail(QueryZone, DataSourceOrder, QStringLiteral("row_id"), QStringLiteral("contract_row_id"));
    linkDetail(QueryCompanyInfo, DataSourceOrder, QStringLiteral("company_id"), QStringLiteral("company_id"));
    linkDetail(QueryTicketInbound, DataSourceTruck, QStringLiteral("truck_id"), QStringLiteral("truck_id"));
    linkDetail(FDQueryMeasurementUnit, DataSourceOrderItem, QStringLiteral("ticket_unit"), QStringLiteral("unit_id"));
    linkDetail(FDQueryTicketNumber, DataSourceOrderItem, QStringLiteral("ticket_table"), QStringLiteral("table_name"));

    connect(QueryTruck, &Data::Dataset::afterOpen, this, &TDMUnattended::QueryTruckAfterOpen);
    connect(QueryOrderItem, &Data::Dataset::afterOpen, this, &TDMUnattended::QueryOrderItemAfterOpen);
    connect(FDQueryTicketNumber, &Data::Dataset::afterOpen, this, &TDMUnattended::FDQueryTicketNumberAfterScroll);

    SetEventNames(UnattendedEventNames());
    // Owners and categories have no entry here; ReReadList brings them along with the trucks and
    // the items.
    SetChangeLists({{QStringLiteral("vehicletype"), QString(), QueryVehicleType, QStringLiteral("type")},
                    {QStringLiteral("truck"), QString(), QueryTruck, QStringLiteral("truck_id")},
                    {QStringLiteral("customer"), QString(), QueryCustomer, QStringLiteral("customer_id")},
                    {QStringLiteral("order"), QString(), QueryOrder, QStringLiteral("row_id")},
                    {QStringLiteral("item"), QString(), QueryOrderItem, QStringLiteral("row_id")},
                    {QStringLiteral("haulrate"), QString(), QueryZone, QStringLiteral("zone")},
                    {QStringLiteral("ticket"), QString(), QueryTicketInbound, QStringLiteral("serial_number")}});
    SetScriptQueries({{QueryVehicleType, QStringLiteral("Vehicle Type Table")}, {QueryOwner, QStringLiteral("Owner Table")},
                      {QueryTruck, QStringLiteral("Truck Table")},              {QueryCustomer, QStringLiteral("Customer Table")},
                      {QueryOrder, QStringLiteral("Order Table")},              {QueryCategory, QStringLiteral("Category Table")},
                      {QueryOrderItem, QStringLiteral("Order Item Table")},     {QueryZone, QStringLiteral("Zone Table")},
                      {QueryCompanyInfo, QStringLiteral("Company Info Table")}, {QueryTicketInsert, QStringLiteral("Ticket Table")},
                      {QueryTicketInbound, QStringLiteral("Ticket Inbound Table")},
                      {QueryTicketAttachment, QStringLiteral("Ticket Attachment Table")}});
}

void TDMUnattended::ReReadList(Data::Query *list, const QString &keyField)
{
    TDMUnattendedBase::ReReadList(list, keyField);
    // The vehicle types and owners are read with the trucks, and keep the driver's choice.
    if (list == QueryTruck && !FInTruckRule) {
        // Taken after the base has read the trucks again but before the masters are refreshed,
        // which can move the truck list off this row.
        const QVariant chosen = CurrentValue(list, keyField);
        // The guard gives the flag its old value back on leaving the block, also when a refresh
        // throws.
        const QScopedValueRollback<bool> guard(FInTruckRule, true);
        // Vehicle types go first because the owners are their detail.
        for (Data::Query *master : {QueryVehicleType, QueryOwner}) {
            const QString column = master == QueryVehicleType ? QStringLiteral("type") : QStringLiteral("owner");
            const QVariant masterChoice = CurrentValue(master, column);
            if (master->isActive()) {
                master->refresh();
                ReturnTo(master, column, masterChoice, true);
            }
        }
        // The truck is sought last, when both masters are back on their rows and the list holds
        // that owner's trucks again.
        ReturnTo(list, keyField, chosen);
    }
    // The categories are read with the items.
    if (list == QueryOrderItem && QueryCategory->isActive())
        QueryCategory->refresh();
}

void TDMUnattended::QueryTruckAfterOpen(Data::Dataset *)
{
    // Reading the vehicle types and owners again moves the trucks' masters; the rule runs once.
    if (FInTruckRule)
        return;
    const QScopedValueRollback<bool> guard(FInTruckRule, true);
    // Both choices are taken first: reading the vehicle types again moves the owners.
    const QVariant type = CurrentValue(QueryVehicleType, QStringLiteral("type"));
    const QVariant owner = CurrentValue(QueryOwner, QStringLiteral("owner"));
    // The type is restored before the owners are opened, so that they are read for the chosen type
    // and the chosen owner can be found among them.
    reopenAt(QueryVehicleType, QStringLiteral("type"), type);
    reopenAt(QueryOwner, QStringLiteral("owner"), owner);
}

void TDMUnattended::QueryOrderItemAfterOpen(Data::Dataset *)
{
    // Unlike the refresh in ReReadList, this also opens categories that were closed, and it does
    // not seek the earlier category.
    QueryCategory->close();
    QueryCategory->open();
}

