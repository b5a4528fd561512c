#pragma once

#include <QString>

#include "Platform/Ui/Core/ScreenHook.h"

// The "Info Report" window: the connection's information report as read-only text. The screens
// install it at start-up (InstallInfoReportWindow); without it nothing is shown.
using TInfoReportDialog = Ui::ScreenHook<struct TInfoReportDialogTag, void(const QString &)>;
