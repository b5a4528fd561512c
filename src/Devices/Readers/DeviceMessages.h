#pragma once

#include "Platform/Sys/Program/WindowMessages.h"

// The messages the port device reader and the card reader post to their own message window,
// which acts on some and forwards them to the window of the screen that uses the reader; both
// parameters are always 0.

constexpr quint32 WM_DEVICE_PORT_CHANGED = Sys::WM_APP + 1101;
constexpr quint32 WM_DEVICE_NO_DATA = Sys::WM_APP + 1103;
constexpr quint32 WM_DEVICE_DATA = Sys::WM_APP + 1104;
constexpr quint32 WM_DEVICE_SELECTED = Sys::WM_APP + 1105;
constexpr quint32 WM_DEVICE_DISCONNECT = Sys::WM_APP + 1106;
constexpr quint32 WM_DEVICE_REFRESH_SKIN = Sys::WM_APP + 1107;

constexpr quint32 WM_CARDREADER_PORT_CHANGED = Sys::WM_APP + 1201;
constexpr quint32 WM_CARDREADER_NO_DATA = Sys::WM_APP + 1203;
constexpr quint32 WM_CARDREADER_DATA = Sys::WM_APP + 1204;
constexpr quint32 WM_CARDREADER_SELECTED = Sys::WM_APP + 1205;
constexpr quint32 WM_CARDREADER_DISCONNECT = Sys::WM_APP + 1206;
constexpr quint32 WM_CARDREADER_CONNECTED = Sys::WM_APP + 1209;
constexpr quint32 WM_CARDREADER_DISCONNECTED = Sys::WM_APP + 1210;

// A posted WM_QUIT that reaches a reader's window closes its connection.
constexpr quint32 WM_QUIT = 18;
