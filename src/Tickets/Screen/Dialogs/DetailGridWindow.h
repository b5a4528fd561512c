#pragma once

#include "Tickets/Data/Dialogs/DetailGridDialog.h"

// Makes a grid frame in a window of its own the detail grid window that ShowDetailGridDialog
// shows.
void InstallDetailGridWindow();
