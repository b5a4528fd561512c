/*
 * Numbers the messages that report a row added, updated or deleted in one of the lookup tables.
 * Each value is WM_APP plus an offset of its own, because the number tells the receiver both which
 * table changed and how. The offsets have to stay equal to those the database triggers raise.
 */
#pragma once

#include "Platform/Sys/Program/WindowMessages.h"

// The change events of the lookup lists (WM_APP plus the number), as the database triggers
// raise them.
namespace LookupMessages {
constexpr quint32 WM_ADD_CUSTOMER = Sys::WM_APP + 700;
constexpr quint32 WM_UPDATE_CUSTOMER = Sys::WM_APP + 701;
constexpr quint32 WM_DELETE_CUSTOMER = Sys::WM_APP + 702;
constexpr quint32 WM_ADD_COMPANY_INFO = Sys::WM_APP + 703;
constexpr quint32 WM_UPDATE_COMPANY_INFO = Sys::WM_APP + 704;
constexpr quint32 WM_DELETE_COMPANY_INFO = Sys::WM_APP + 705;
constexpr quint32 WM_ADD_MATERIAL = Sys::WM_APP + 706;
constexpr quint32 WM_UPDATE_MATERIAL = Sys::WM_APP + 707;
constexpr quint32 WM_DELETE_MATERIAL = Sys::WM_APP + 708;
constexpr quint32 WM_ADD_MEASUREMENT_UNIT = Sys::WM_APP + 709;
constexpr quint32 WM_UPDATE_MEASUREMENT_UNIT = Sys::WM_APP + 710;
constexpr quint32 WM_DELETE_MEASUREMENT_UNIT = Sys::WM_APP + 711;
constexpr quint32 WM_ADD_TAX_RATE = Sys::WM_APP + 712;
constexpr quint32 WM_UPDATE_TAX_RATE = Sys::WM_APP + 713;
constexpr quint32 WM_DELETE_TAX_RATE = Sys::WM_APP + 714;
constexpr quint32 WM_ADD_TICKET_TABLE = Sys::WM_APP + 715;
constexpr quint32 WM_UPDATE_TICKET_TABLE = Sys::WM_APP + 716;
constexpr quint32 WM_DELETE_TICKET_TABLE = Sys::WM_APP + 717;
// The order differs from here on: vehicle types and sources have delete before update, while the
// other tables go add, update, delete. An update is therefore not always the add number plus one.
constexpr quint32 WM_ADD_VEHICLE_TYPE = Sys::WM_APP + 736;
constexpr quint32 WM_DELETE_VEHICLE_TYPE = Sys::WM_APP + 737;
constexpr quint32 WM_UPDATE_VEHICLE_TYPE = Sys::WM_APP + 738;
constexpr quint32 WM_ADD_TICKET_PRINTER = Sys::WM_APP + 742;
constexpr quint32 WM_UPDATE_TICKET_PRINTER = Sys::WM_APP + 743;
constexpr quint32 WM_DELETE_TICKET_PRINTER = Sys::WM_APP + 744;
constexpr quint32 WM_ADD_SOURCE = Sys::WM_APP + 745;
constexpr quint32 WM_DELETE_SOURCE = Sys::WM_APP + 746;
constexpr quint32 WM_UPDATE_SOURCE = Sys::WM_APP + 747;
} // namespace LookupMessages
