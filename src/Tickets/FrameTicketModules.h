#pragma once

class QAction;
class TDMTruck;
class TFrameTicket;

// The modules behind the weighing screen's header, reached through its ticket data module;
// none while the screen has no data module.
namespace TicketScreenModules {
TDMTruck *Truck(const TFrameTicket &screen);
// Whether the scratch pad's truck is a row of the truck list.
bool TruckListed(const TFrameTicket &screen);
} // namespace TicketScreenModules
