/*
 * Runs the layout helpers on small real layouts and checks borders, keyboard focus and the freeing
 * of items. The border and clearing tests build their groups in place, while the focus tests share
 * a window whose tab order differs from its layout order, so that the two can't be confused.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

struct BorderCase {
    const char *caption;
    bool captionVisible;
    bool borderAfter;
};

class HideLayoutGroupBordersCase : public testing::TestWithParam<BorderCase> {};

// The group sits inside another with an ordinary caption, which shows that a match doesn't spread
// to the parent.
TEST_P(HideLayoutGroupBordersCase, SwitchesOffOnlyTheBordersOfShownRemoveAndNewGroupCaptions)
{
    Ui::LayoutControl control;
    Ui::LayoutGroup *outer = control.root()->addGroup("Outer", "Outer");
    Ui::LayoutGroup *group = outer->addGroup("Group", QString::fromUtf8(GetParam().caption));
    group->setCaptionVisible(GetParam().captionVisible);
    HideLayoutGroupBorders(&control);
    EXPECT_EQ(group->showBorder(), GetParam().borderAfter);
    EXPECT_TRUE(outer->showBorder());
}

// "New Group" has to be the whole caption, so "New Group 2" keeps its border, while "Remove" may
// stand anywhere in it. Both are case-sensitive, and a hidden caption doesn't count.
INSTANTIATE_TEST_SUITE_P(Cases, HideLayoutGroupBordersCase,
                         testing::Values(BorderCase{"New Group", true, false}, BorderCase{"New Group", false, true},
                                         BorderCase{"Please Remove Me", true, false}, BorderCase{"Remove", true, false},
                                         BorderCase{"new group", true, true}, BorderCase{"remove", true, true},
                                         BorderCase{"New Group 2", true, true}, BorderCase{"Customer", true, true}));

TEST(HideLayoutGroupBorders, NeverSwitchesABorderOn)
{
    Ui::LayoutControl control;
    Ui::LayoutGroup *group = control.root()->addGroup("Group", "Customer");
    group->setShowBorder(false);
    HideLayoutGroupBorders(&control);
    EXPECT_FALSE(group->showBorder());
}

// A layout whose controls come in another order in the tab chain than in the layout.
struct FocusLayout {
    QWidget window;
    // Members are initialised in the order they are declared: the window before the control that
    // it owns as parent, and the control before the items that are added to its root.
    Ui::LayoutControl *control = new Ui::LayoutControl(&window);
    Ui::LayoutItem *empty = control->root()->addItem("Empty", "Empty", nullptr);
    Ui::LayoutItem *label = control->root()->addItem("Label", "", new QLabel("takes no focus"));
    Ui::LayoutItem *second = control->root()->addItem("Second", "Second", new QLineEdit);
    Ui::LayoutItem *first = control->root()->addItem("First", "First", new QLineEdit);

    FocusLayout()
    {
        // Qt can only chain widgets of the same window, so this waits until both edits have been
        // added to the layout.
        QWidget::setTabOrder(first->control(), second->control());
        window.resize(300, 300);
        window.show();
    }
    // Gives the child that last received focus within the window, even when the window itself is
    // not active.
    QWidget *focused() const { return window.focusWidget(); }
};

TEST(FocusFirstLayoutControl, FocusesTheControlFirstInTheTabOrder)
{
    FocusLayout layout;
    // The empty item and the label come earlier in the layout but take no place in the tab order;
    // without this the focus check below would prove little.
    ASSERT_EQ(layout.control->tabOrderOf(layout.first->control()), 0);
    FocusFirstLayoutControl(layout.control);
    EXPECT_EQ(layout.focused(), layout.first->control());
}

TEST(FocusFirstLayoutControl, FocusesNothingWhenTheFirstIsDisabledOrSkipsTabOrTheLayoutIsHidden)
{
    FocusLayout disabled;
    disabled.first->setEnabled(false);
    FocusFirstLayoutControl(disabled.control);
    EXPECT_EQ(disabled.focused(), nullptr) << "the next control is not first in the tab order";

    FocusLayout noTab;
    // The edit can still be focused with the mouse, but no longer with Tab.
    noTab.first->control()->setFocusPolicy(Qt::ClickFocus);
    FocusFirstLayoutControl(noTab.control);
    EXPECT_EQ(noTab.focused(), nullptr);

    FocusLayout hidden;
    hidden.control->hide();
    FocusFirstLayoutControl(hidden.control);
    EXPECT_EQ(hidden.focused(), nullptr);
}

TEST(ClearLayoutGroup, FreesEveryItemAndNestedGroupWithTheirControls)
{
    Ui::LayoutControl control;
    Ui::LayoutGroup *cameras = control.root()->addGroup("Cameras", "Cameras");
    // A QPointer turns null when its widget is destroyed, which tells freeing apart from mere
    // removal from the layout.
    QPointer<QWidget> view = new QLabel("camera 1");
    cameras->addItem("View1", "Camera 1", view);
    cameras->addItem("Spacer", "", nullptr);
    Ui::LayoutGroup *nested = cameras->addGroup("Nested", "Nested");
    QPointer<QWidget> nestedView = new QLabel("camera 2");
    nested->addItem("View2", "Camera 2", nestedView);
    Ui::LayoutItem *outside = control.root()->addItem("Outside", "Outside", new QLineEdit);

    ClearLayoutGroup(cameras);
    EXPECT_EQ(cameras->count(), 0);
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(nestedView.isNull());
    // The cleared group itself stays in the control, and items outside it are kept.
    EXPECT_EQ(control.absoluteItems(), (QList<Ui::LayoutItemBase *>{cameras, outside}));

    // Clearing a group that is already empty is allowed.
    ClearLayoutGroup(cameras);
    EXPECT_EQ(cameras->count(), 0);
}

} // namespace
