/*
 * Checks how navigation bar items take over a QAction, both through the helper that resets a whole
 * group and through a direct binding. Items belong to the bar and a group only links to them, so a
 * reset reaches the linked items and leaves the others alone.
 */
#include <QAction>
#include <gtest/gtest.h>

#include "Helper/Ui/NavBarHelpers.h"
#include "Platform/Ui/Navigation/NavBar.h"

namespace {

TEST(ResetNavBarGroupItems, HidesTheGroupAndGivesEveryLinkedItemTheActionAndVisibility)
{
    Ui::NavBar bar;
    QAction save("Save");
    Ui::NavBarItem *home = bar.addItem("Home", "Home");
    Ui::NavBarItem *saveItem = bar.addItem("Save", "Save");
    Ui::NavBarItem *other = bar.addItem("Other", "Other");
    // Bound beforehand, so that the null action below has something to undo.
    saveItem->setAction(&save);
    Ui::NavBarGroup *file = bar.addGroup("File", "File");
    file->addLink(home);
    file->addLink(saveItem);

    ResetNavBarGroupItems(file, nullptr, false);
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(saveItem->action(), nullptr);
    EXPECT_FALSE(home->isVisible());
    EXPECT_FALSE(saveItem->isVisible());
    EXPECT_TRUE(other->isVisible()) << "items of other groups are untouched";
    EXPECT_EQ(saveItem->caption(), "Save") << "an unbound item keeps what it showed";

    QAction print("Print");
    ResetNavBarGroupItems(file, &print, true);
    EXPECT_EQ(home->action(), &print);
    EXPECT_EQ(home->caption(), "Print");
    EXPECT_TRUE(home->isVisible());
}

TEST(NavBarItem, ABoundItemFollowsItsActionAndRunsIt)
{
    Ui::NavBar bar;
    QAction action("Log &In...");
    action.setToolTip("Log In");
    Ui::NavBarItem *item = bar.addItem("Item", "Own caption");
    item->setAction(&action);
    EXPECT_EQ(item->caption(), "Log &In...");
    EXPECT_EQ(item->hint(), "Log In");
    action.setEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    // A disabled QAction ignores being triggered, so it has to be enabled again before the click
    // can count.
    action.setEnabled(true);
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++runs; });
    item->click();
    EXPECT_EQ(runs, 1);
    // Unbinding keeps the last caption taken from the action; it neither returns to "Own caption"
    // nor follows later changes.
    item->setAction(nullptr);
    action.setText("Changed");
    EXPECT_EQ(item->caption(), "Log &In...");
}

} // namespace
