#include "Tickets/FrameTicketModules.h"

#include "Tickets/FrameTicket.h"

namespace TicketScreenModules {

// The ticket data module that owns these is not part of the screen yet.
TDMTruck *Truck(const TFrameTicket &)
{
    return nullptr;
}

bool TruckListed(const TFrameTicket &)
{
    return false;
}

} // namespace TicketScreenModules
