#pragma once

#include <QString>

class QLabel;
class QWidget;
class TDMRZVFolderMonitor;
class TFrameQGrid;

namespace Ui {
class LayoutGroup;
class LayoutItem;
}

// The list of the RZV6000 terminal's transactions that a weighing screen shows when the site
// names the terminal's folder: the folder monitor reads "Trans-Out.txt" there, and a list frame
// (settings name from the placeholder label, its layout in that sub-folder of the layout
// folder) takes the placeholder's place in the item.
struct TransOutList {
    TDMRZVFolderMonitor *monitor = nullptr;
    TFrameQGrid *grid = nullptr;
};

// Builds the list when `folder` is an existing folder, else hides the group and builds nothing.
// A monitor that cannot be made is told (and logged); the screen then weighs without the list.
// Monitor and list are the screen's children.
TransOutList BuildTransOutList(QWidget *screen, const QString &folder, Ui::LayoutGroup *group, Ui::LayoutItem *place, QLabel *placeholder);
