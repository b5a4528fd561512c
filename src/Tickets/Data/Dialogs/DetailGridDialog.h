#pragma once

#include <QSize>
#include <QString>
#include <functional>

#include "Platform/Ui/Core/ScreenHook.h"

class QObject;
namespace Data {
class DataSource;
}
namespace Ui {
class Grid;
class GridTableView;
} // namespace Ui

// How a detail grid window is laid out: a share of the work area (percent) or a fixed size.
struct TDetailGridWindow {
    QString caption;
    // The grid's layout and print settings are kept under this name.
    QString settingsName;
    unsigned heightPercent = 80;
    unsigned widthPercent = 80;
    QSize fixedSize; // when valid, used instead of the percentages
};

using TDetailGridSetUp = std::function<void(Ui::Grid *grid, Ui::GridTableView *view, Data::DataSource *dataSource)>;

// Shows a modal window with a standard grid over one detail list of a ticket or a load: navigator
// with its information panel, no custom buttons, no footer unless the set-up turns it on,
// deleting allowed and confirmed when the data source's "ConfirmDelete" is on, columns fitted to
// their contents. A pending edit of the list is posted when the window closes; a refused post is
// dropped, as the row stays in the list to be corrected or cancelled. The grid frame and the
// window are gone when it returns. The screens install the window at start-up
// (InstallDetailGridWindow); without it nothing is shown.
void ShowDetailGridDialog(QObject *owner, const TDetailGridWindow &window, Data::DataSource *dataSource, const TDetailGridSetUp &setUp);

using TDetailGridDialog = Ui::ScreenHook<struct TDetailGridDialogTag,
                                         void(QObject *, const TDetailGridWindow &, Data::DataSource *, const TDetailGridSetUp &)>;
