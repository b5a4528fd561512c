#pragma once

#include "Grids/InitVerticalGrid.h"
#include "Platform/Ui/Core/ScreenHook.h"

// The "Inspector" dialog: a record inspector in a dialog of its own, set up by `setUp` with the
// component and its name, modal. The screens install it at start-up (InstallInspectorWindow);
// without it nothing is shown.
using TInspectorDialog = Ui::ScreenHook<struct TInspectorDialogTag, void(const TInitVerticalGridProc &, QObject *, const QString &)>;
