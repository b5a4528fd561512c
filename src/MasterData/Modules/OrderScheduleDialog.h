#pragma once

#include <QString>

#include "Platform/Ui/Core/ScreenHook.h"

class TDMOrder;

// The "Create Scheduled Tickets" dialog over the order module's current order, item, zone and
// locations, writing into the ticket table of that name. The screens install it at start-up
// (InstallOrderScheduleWindow); without it nothing is shown.
using TOrderScheduleDialog = Ui::ScreenHook<struct TOrderScheduleDialogTag, void(TDMOrder &, const QString &)>;
