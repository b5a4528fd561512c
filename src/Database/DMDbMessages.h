#pragma once

#include "Platform/Sys/Program/WindowMessages.h"

// The connection-state messages the database module posts (recover: sends) to every window
// registered with it, with 0 in both parameters. WM_APP + 1306 is not used.
constexpr quint32 WM_DB_CONNECT = Sys::WM_APP + 1301;
constexpr quint32 WM_DB_DISCONNECT = Sys::WM_APP + 1302;
constexpr quint32 WM_DB_LOST = Sys::WM_APP + 1303;
constexpr quint32 WM_DB_RECOVER = Sys::WM_APP + 1304;
constexpr quint32 WM_DB_RESTORED = Sys::WM_APP + 1305;
constexpr quint32 WM_DB_PING_FAIL = Sys::WM_APP + 1307;
constexpr quint32 WM_DB_CONNECTING = Sys::WM_APP + 1308;
constexpr quint32 WM_DB_DISCONNECTING = Sys::WM_APP + 1309;
