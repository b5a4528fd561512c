#pragma once

class QAction;

namespace Ui {
class NavBarGroup;
}

// Hides the group, then binds every item linked in it to the action (none unbinds them) and
// gives each that visibility.
void ResetNavBarGroupItems(Ui::NavBarGroup *group, QAction *action, bool visible);
