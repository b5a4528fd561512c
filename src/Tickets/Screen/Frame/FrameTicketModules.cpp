/*
 * Finds the modules behind the screen's header by walking from the screen to its ticket data
 * module and on to the module wanted. Each lookup is made afresh and gives null when a link of the
 * chain is absent, so callers must test the result. InspectorOwner picks the route for a table.
 */
#include "Tickets/Screen/Frame/FrameTicketModules.h"

#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"

namespace TicketScreenModules {

namespace {

// The member pointer lets one walk serve customer, order and material. The QPointer yields null
// once its module is destroyed.
QObject *orderSideModule(const TFrameTicket &screen, QPointer<QObject> TTicketOrderLists::*member)
{
    TDMTicketsPrint *dm = screen.DataModule();
    TTicketOrderLists *order = dm ? dm->GetDMOrder() : nullptr;
    return order ? (order->*member).data() : nullptr;
}

} // namespace

TDMTruck *Truck(const TFrameTicket &screen)
{
    TDMTicketsPrint *dm = screen.DataModule();
    return dm ? dm->DMTruck : nullptr;
}

bool TruckListed(const TFrameTicket &screen)
{
    TDMTruck *trucks = Truck(screen);
    Data::Dataset *list = trucks ? trucks->DataSourceTruck->dataSet() : nullptr;
    if (!list || !list->isActive() || !screen.FieldTruckID)
        return false;
    // An empty id counts as not listed. Otherwise the list is asked for the truck_id of the row
    // with that same truck_id, and a null answer means no such row.
    const QString id = screen.FieldTruckID->asString();
    return !id.isEmpty() && !list->lookup(QStringLiteral("truck_id"), id, QStringLiteral("truck_id")).isNull();
}

QObject *DataModule(const TFrameTicket &screen)
{
    return screen.DataModule();
}

QObject *InspectorOwner(const TFrameTicket &screen, Table table)
{
    switch (table) {
    // The one table that does not depend on the screen's data module.
    case Table::Company:
        return DMLookupTables;
    case Table::Truck:
        return Truck(screen);
    case Table::Customer:
        return orderSideModule(screen, &TTicketOrderLists::CustomerModule);
    case Table::Order:
        return orderSideModule(screen, &TTicketOrderLists::OrderModule);
    case Table::Material:
        return orderSideModule(screen, &TTicketOrderLists::MaterialModule);
    case Table::Source: {
        TDMTicketsPrint *dm = screen.DataModule();
        return dm ? dm->GetDMSource() : nullptr;
    }
    }
    return nullptr;
}

} // namespace TicketScreenModules
