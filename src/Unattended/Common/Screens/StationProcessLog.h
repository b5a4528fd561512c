#pragma once

class QLabel;
class QWidget;
namespace Ui {
class GridTableView;
class LayoutGroup;
} // namespace Ui

// A station's process log below its pages, for the site's staff: a read-only table of the log's
// lines in a group of its own, hidden until the staff show it; and the process state's label,
// which the station fills and never shows.
class TStationProcessLog {
public:
    struct Parts {
        Ui::LayoutGroup *group = nullptr;
        Ui::GridTableView *lines = nullptr;
        QLabel *processState = nullptr;
    };
    // takesLeftoverHeight: the table takes the height the page above leaves it, a few lines at
    // the least, instead of asking for its full height.
    static Parts Build(QWidget *owner, Ui::LayoutGroup *root, bool takesLeftoverHeight);
};
