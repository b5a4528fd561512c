#pragma once

#include <QString>

#include "Platform/Ui/Core/ScreenHook.h"

namespace Data {
class DataSource;
}

// Shows the rows of a data source in a grid window of its own, for looking into what a module
// built: a sizeable window centred over the main window at 0.8 of its monitor's size, titled
// `caption`, holding a grid frame whose layout is kept as "<settingsName>_grid.ini" (columns from
// the fields, the saved layout restored, no footer, the navigator with its information panel,
// columns fitted). Modal; the frame saves its layout when the window closes. The screens install
// the window at start-up (InstallDatasetGridWindow); without it nothing is shown.
void ShowDatasetGridWindow(const QString &caption, Data::DataSource *source, const QString &settingsName);

using TDatasetGridWindow =
    Ui::ScreenHook<struct TDatasetGridWindowTag, void(const QString &, Data::DataSource *, const QString &)>;
