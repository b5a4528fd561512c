#pragma once

#include "Platform/Sys/Program/WindowMessages.h"

// The messages a scale module posts to the window of the screen that uses it; both parameters
// are always 0.
constexpr quint32 WM_SCALE_NO_DATA = Sys::WM_APP + 403;
constexpr quint32 WM_SCALE_WEIGHT = Sys::WM_APP + 404;
constexpr quint32 WM_SCALE_SELECTED = Sys::WM_APP + 405;
constexpr quint32 WM_SCALE_DISCONNECT = Sys::WM_APP + 406;
constexpr quint32 WM_SCALE_CONNECTED = Sys::WM_APP + 409;
constexpr quint32 WM_SCALE_STATUS = Sys::WM_APP + 410;
