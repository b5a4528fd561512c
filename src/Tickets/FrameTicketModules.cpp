#include "Tickets/FrameTicketModules.h"

#include "Database/DMLookupTables.h"
#include "MasterData/DMTruck.h"
#include "Tickets/FrameTicket.h"

namespace TicketScreenModules {

// The ticket data module that owns the truck, order, source and material modules is not part of
// the screen yet; until it is, only the shared lookup lists are reached.
TDMTruck *Truck(const TFrameTicket &)
{
    return nullptr;
}

bool TruckListed(const TFrameTicket &)
{
    return false;
}

QObject *DataModule(const TFrameTicket &)
{
    return nullptr;
}

QObject *InspectorOwner(const TFrameTicket &screen, Table table)
{
    if (table == Table::Company)
        return DMLookupTables;
    if (table == Table::Truck)
        return Truck(screen);
    return nullptr;
}

} // namespace TicketScreenModules
