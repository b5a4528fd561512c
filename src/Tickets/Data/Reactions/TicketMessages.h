#pragma once

#include "Platform/Sys/Program/WindowMessages.h"

// The change events of the ticket tables (WM_APP plus the number), as the ticket triggers raise
// them: a ticket of today, then a ticket of any day. Every ticket module listens for them.
namespace TicketMessages {
constexpr quint32 WM_ADD_TICKET_CURRENT_DATE = Sys::WM_APP + 718;
constexpr quint32 WM_UPDATE_TICKET_CURRENT_DATE = Sys::WM_APP + 719;
constexpr quint32 WM_DELETE_TICKET_CURRENT_DATE = Sys::WM_APP + 720;
constexpr quint32 WM_ADD_TICKET = Sys::WM_APP + 721;
constexpr quint32 WM_UPDATE_TICKET = Sys::WM_APP + 722;
constexpr quint32 WM_DELETE_TICKET = Sys::WM_APP + 723;
// The same for the items of a ticket, a ticket of any day first.
constexpr quint32 WM_ADD_TICKET_ITEM = Sys::WM_APP + 772;
constexpr quint32 WM_UPDATE_TICKET_ITEM = Sys::WM_APP + 773;
constexpr quint32 WM_DELETE_TICKET_ITEM = Sys::WM_APP + 774;
constexpr quint32 WM_ADD_TICKET_ITEM_CURRENT_DATE = Sys::WM_APP + 775;
constexpr quint32 WM_UPDATE_TICKET_ITEM_CURRENT_DATE = Sys::WM_APP + 776;
constexpr quint32 WM_DELETE_TICKET_ITEM_CURRENT_DATE = Sys::WM_APP + 777;
// A truck weighed in (its load added to the weighed-in table), its load changed, or weighed out.
constexpr quint32 WM_ADD_WEIGHED_IN = Sys::WM_APP + 778;
constexpr quint32 WM_UPDATE_WEIGHED_IN = Sys::WM_APP + 779;
constexpr quint32 WM_DELETE_WEIGHED_IN = Sys::WM_APP + 780;
} // namespace TicketMessages
