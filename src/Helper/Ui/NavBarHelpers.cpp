#include "Helper/Ui/NavBarHelpers.h"

#include "Platform/Ui/Navigation/NavBar.h"

void ResetNavBarGroupItems(Ui::NavBarGroup *group, QAction *action, bool visible)
{
    if (!group)
        return;
    group->setVisible(false);
    for (Ui::NavBarItem *item : group->links()) {
        item->setAction(action);
        item->setVisible(visible);
    }
}
