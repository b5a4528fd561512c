/*
 * Builds two fixed lists that pair a database event's name with the window message it is delivered
 * as. UnattendedEventNames and UnattendedQOVEventNames share no state: each call builds a new list
 * from constants, so a caller may hold or change its copy without touching another's. The message
 * numbers come from the master data, order and ticket headers, so an event shared with other
 * modules keeps one number. The two lists overlap but neither contains the other, so an event both
 * kinds of terminal need has to be entered in both.
 */
#include "Unattended/Common/Data/UnattendedMessages.h"

#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "Tickets/Data/Reactions/TicketMessages.h"

// Trucks, customers, orders, items and both ticket groups also stand in UnattendedQOVEventNames;
// vehicle types and haul rates stand only here.
TEventNameList UnattendedEventNames()
{
    using namespace MasterDataMessages;
    using namespace OrderMessages;
    using namespace TicketMessages;
    // The text is matched by name, so its spelling must be that of the event raised; a misspelt
    // entry still compiles. Each record kind takes three entries, one each for add, update and
    // delete: the eight kinds here make 24.
    return {{QStringLiteral("AddVehicleType"), WM_ADD_VEHICLE_TYPE},
            {QStringLiteral("DeleteVehicleType"), WM_DELETE_VEHICLE_TYPE},
            {QStringLiteral("UpdateVehicleType"), WM_UPDATE_VEHICLE_TYPE},
            {QStringLiteral("AddTruck"), WM_ADD_TRUCK},
            {QStringLiteral("DeleteTruck"), WM_DELETE_TRUCK},
            {QStringLiteral("UpdateTruck"), WM_UPDATE_TRUCK},
            {QStringLiteral("AddCustomer"), WM_ADD_CUSTOMER},
            {QStringLiteral("UpdateCustomer"), WM_UPDATE_CUSTOMER},
            {QStringLiteral("DeleteCustomer"), WM_DELETE_CUSTOMER},
            {QStringLiteral("AddOrder"), WM_ADD_ORDER},
            {QStringLiteral("UpdateOrder"), WM_UPDATE_ORDER},
            {QStringLiteral("DeleteOrder"), WM_DELETE_ORDER},
            {QStringLiteral("AddItem"), WM_ADD_ITEM},
            {QStringLiteral("UpdateItem"), WM_UPDATE_ITEM},
            {QStringLiteral("DeleteItem"), WM_DELETE_ITEM},
            {QStringLiteral("AddHaulRate"), WM_ADD_HAUL_RATE},
            {QStringLiteral("UpdateHaulRate"), WM_UPDATE_HAUL_RATE},
            {QStringLiteral("DeleteHaulRate"), WM_DELETE_HAUL_RATE},
            {QStringLiteral("AddTicketCurrentDate"), WM_ADD_TICKET_CURRENT_DATE},
            {QStringLiteral("UpdateTicketCurrentDate"), WM_UPDATE_TICKET_CURRENT_DATE},
            {QStringLiteral("DeleteTicketCurrentDate"), WM_DELETE_TICKET_CURRENT_DATE},
            {QStringLiteral("AddTicket"), WM_ADD_TICKET},
            {QStringLiteral("UpdateTicket"), WM_UPDATE_TICKET},
            {QStringLiteral("DeleteTicket"), WM_DELETE_TICKET}};
}

// Locations, trailers and carriers stand only in this list, which leaves out vehicle types and
// haul rates.
TEventNameList UnattendedQOVEventNames()
{
    using namespace MasterDataMessages;
    using namespace OrderMessages;
    using namespace TicketMessages;
    // The nine record kinds make 27 entries. Within a kind the order differs, update before delete
    // for customers but delete before update for trucks, so read an entry by its name and not by
    // its place in the group of three.
    return {{QStringLiteral("AddCustomer"), WM_ADD_CUSTOMER},
            {QStringLiteral("UpdateCustomer"), WM_UPDATE_CUSTOMER},
            {QStringLiteral("DeleteCustomer"), WM_DELETE_CUSTOMER},
            {QStringLiteral("AddOrder"), WM_ADD_ORDER},
            {QStringLiteral("UpdateOrder"), WM_UPDATE_ORDER},
            {QStringLiteral("DeleteOrder"), WM_DELETE_ORDER},
            {QStringLiteral("AddItem"), WM_ADD_ITEM},
            {QStringLiteral("UpdateItem"), WM_UPDATE_ITEM},
            {QStringLiteral("DeleteItem"), WM_DELETE_ITEM},
            {QStringLiteral("AddLocation2"), WM_ADD_LOCATION2},
            {QStringLiteral("UpdateLocation2"), WM_UPDATE_LOCATION2},
            {QStringLiteral("DeleteLocation2"), WM_DELETE_LOCATION2},
            {QStringLiteral("AddTruck"), WM_ADD_TRUCK},
            {QStringLiteral("DeleteTruck"), WM_DELETE_TRUCK},
            {QStringLiteral("UpdateTruck"), WM_UPDATE_TRUCK},
            {QStringLiteral("AddTrailer"), WM_ADD_TRAILER},
            {QStringLiteral("DeleteTrailer"), WM_DELETE_TRAILER},
            {QStringLiteral("UpdateTrailer"), WM_UPDATE_TRAILER},
            {QStringLiteral("AddCarrier"), WM_ADD_CARRIER},
            {QStringLiteral("DeleteCarrier"), WM_DELETE_CARRIER},
            {QStringLiteral("UpdateCarrier"), WM_UPDATE_CARRIER},
            {QStringLiteral("AddTicketCurrentDate"), WM_ADD_TICKET_CURRENT_DATE},
            {QStringLiteral("UpdateTicketCurrentDate"), WM_UPDATE_TICKET_CURRENT_DATE},
            {QStringLiteral("DeleteTicketCurrentDate"), WM_DELETE_TICKET_CURRENT_DATE},
            {QStringLiteral("AddTicket"), WM_ADD_TICKET},
            {QStringLiteral("UpdateTicket"), WM_UPDATE_TICKET},
            {QStringLiteral("DeleteTicket"), WM_DELETE_TICKET}};
}
