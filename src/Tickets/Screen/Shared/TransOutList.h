#pragma once

#include <QString>

class QLabel;
class QWidget;
class TDMRZVFolderMonitor;
class TFrameQGrid;

namespace Data {
class Dataset;
}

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

// The transaction a ticket is made from: the one row the operator ticked in the list. Both
// weighing screens use these steps; every one does nothing without the list.

// Refuses, with the message, when two or more transactions are ticked.
bool RefusedForSeveralTransactions(const TFrameQGrid *grid);
// With exactly one transaction ticked, the transaction list standing on it; else null.
Data::Dataset *StandOnTickedTransaction(TDMRZVFolderMonitor *monitor, const TFrameQGrid *grid);
// Deletes the ticked transaction once its ticket is stored, without asking (exactly one must be
// ticked); the list's own delete then asks again as the data source's setting says.
void DeleteUsedTransaction(TDMRZVFolderMonitor *monitor, const TFrameQGrid *grid);
