#pragma once

#include <QString>

#include "Platform/Ui/Core/ScreenHook.h"

// What became of the user's last action (a ticket printed or filed as PDF, a mail sent or not
// sent), for the main window's status bar, where it stays until the next one: the alert that
// tells it goes after a few seconds. The main window installs what shows it.
using TResultStatusNote = Ui::ScreenHook<struct TResultStatusNoteTag, void(const QString &text)>;
