#pragma once

#include <QString>

#include "Platform/Ui/Core/ScreenHook.h"

// A note on the cameras' state for the main window's status bar ("Camera lost: Gate"): the
// camera frame sits in tool windows and terminals that have no status bar of their own, and the
// main window installs what shows it. A time-out of 0 keeps the note until the next one.
using TCameraStatusNote = Ui::ScreenHook<struct TCameraStatusNoteTag, void(const QString &text, int timeoutMs)>;
