#pragma once

class QWidget;

namespace Ui {
class LayoutControl;
class LayoutGroup;
}

// Switches off the border of every group whose shown caption is "New Group" (the caption of a
// group the user added while customising) or contains "Remove".
void HideLayoutGroupBorders(Ui::LayoutControl *layoutControl);

// Focuses the control of the first enabled, visible item whose control is first in the tab
// order and takes the tab key, bringing it into view first.
void FocusFirstLayoutControl(Ui::LayoutControl *layoutControl);

// Frees every item of the group, the items of its sub-groups first.
void ClearLayoutGroup(Ui::LayoutGroup *group);

// Enables or disables a control through the layout item that holds it, so that the layout's
// next rebuild keeps the state; a control in no item of the layout is set directly.
void SetLayoutControlEnabled(Ui::LayoutControl *layoutControl, QWidget *control, bool enabled);

// Gives a screen's layout its margin on every side. The right side keeps at least the room the
// main window's splitter keeps at the screen's left, so that the last controls of a screen
// without a margin do not stand on the window's last pixels, which a window frame takes.
void SetLayoutControlMargins(Ui::LayoutControl *layoutControl, int margin);
