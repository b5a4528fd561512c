#pragma once

class QObject;
class TDMTruck;
class TFrameTicket;

// The modules behind the weighing screen's header, reached through its ticket data module;
// none while the screen has no data module.
namespace TicketScreenModules {

// The tables of the header's record inspectors, by the module that owns their lists.
enum class Table { Truck, Customer, Order, Company, Source, Material };

TDMTruck *Truck(const TFrameTicket &screen);
// Whether the scratch pad's truck is a row of the truck list.
bool TruckListed(const TFrameTicket &screen);
// The ticket data module, whose inspector actions the header's Ctrl+Alt+I runs.
QObject *DataModule(const TFrameTicket &screen);
// The module whose list an inspector of that table shows.
QObject *InspectorOwner(const TFrameTicket &screen, Table table);

} // namespace TicketScreenModules
