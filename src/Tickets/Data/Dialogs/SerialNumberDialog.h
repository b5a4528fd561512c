#pragma once

#include "Platform/Ui/Core/ScreenHook.h"

// The question which stored ticket to print, by its serial number: the number typed and confirmed
// with OK (1 or more), or 0 when cancelled. The screens install it at start-up
// (InstallSerialNumberQuestion); without it nothing is asked and the answer is 0, so nothing is
// printed.
using TSerialNumberDialog = Ui::ScreenHook<struct TSerialNumberDialogTag, int()>;
