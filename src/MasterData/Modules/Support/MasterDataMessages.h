#pragma once

#include "Database/LookupMessages.h"
#include "Platform/Sys/Program/WindowMessages.h"

// The window messages that the change events of the reference tables are registered with
// (WM_APP plus the number). The numbers of a table's add, update and delete are not always in
// that order: they are the ones each module has always used.
namespace MasterDataMessages {
// The tables the lookup cache lists share their numbers with it.
using namespace LookupMessages;
constexpr quint32 WM_ADD_TRUCK = Sys::WM_APP + 724;
constexpr quint32 WM_DELETE_TRUCK = Sys::WM_APP + 725;
constexpr quint32 WM_UPDATE_TRUCK = Sys::WM_APP + 726;
constexpr quint32 WM_ADD_TRAILER = Sys::WM_APP + 727;
constexpr quint32 WM_DELETE_TRAILER = Sys::WM_APP + 728;
constexpr quint32 WM_UPDATE_TRAILER = Sys::WM_APP + 729;
constexpr quint32 WM_ADD_CARRIER = Sys::WM_APP + 730;
constexpr quint32 WM_DELETE_CARRIER = Sys::WM_APP + 731;
constexpr quint32 WM_UPDATE_CARRIER = Sys::WM_APP + 732;
constexpr quint32 WM_ADD_DRIVER = Sys::WM_APP + 733;
constexpr quint32 WM_DELETE_DRIVER = Sys::WM_APP + 734;
constexpr quint32 WM_UPDATE_DRIVER = Sys::WM_APP + 735;
constexpr quint32 WM_ADD_DESTINATION = Sys::WM_APP + 751;
constexpr quint32 WM_DELETE_DESTINATION = Sys::WM_APP + 752;
constexpr quint32 WM_UPDATE_DESTINATION = Sys::WM_APP + 753;
} // namespace MasterDataMessages
