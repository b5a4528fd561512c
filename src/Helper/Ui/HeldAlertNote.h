#pragma once

#include <QString>

#include "Platform/Ui/Core/ScreenHook.h"

// An alert that a driver's station kept off the screen (a kiosk that fills it): nobody read it,
// so the program's log keeps it for the operator. The main window installs what writes it.
using THeldAlertNote = Ui::ScreenHook<struct THeldAlertNoteTag, void(const QString &caption, const QString &text)>;
