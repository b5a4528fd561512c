#pragma once

#include <QString>

// The folders of the operating system that the program builds its own folders in. Each returns
// the folder without a trailing separator, or an empty text when the system has none to give.
namespace Sys {

// The documents folder that every user of the computer shares: the public documents on Windows;
// on Linux the first writable generic data location ($XDG_DATA_HOME, by default
// ~/.local/share), so that one variable moves everything the program keeps.
QString CommonDocumentsFolder();

// The user's own Documents folder.
QString PersonalDocumentsFolder();

// The folder for program data of the whole computer: ProgramData on Windows; on Linux
// $VENDREL_MACHINE_FOLDER when set, else /var/lib.
QString CommonAppDataFolder();

// The folder that holds the program file.
QString ProgramFolder();

} // namespace Sys
