#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "Platform/Ui/Navigation/NavBar.h"
#include "support/Display/WindowFit.h"

namespace {

const char *const FileCaptions[] = {"Home", "Appearance", "New", "Delete", "Save", "Cancel", "Undo", "Restore",
                                    "Export as PDF...", "Export as Excel...", "Export as Word...", "Export as ODS...",
                                    "Export as ODT...", "Email...", "Preview...", "Print"};

// A window as high as a small screen's room, the bar at its side holding a group with more links
// than that height holds in one column, and Exit pinned at its foot.
struct BarOnAWindow {
    QWidget window;
    Ui::NavBar *bar = new Ui::NavBar;
    Ui::NavBarGroup *file = nullptr;
    explicit BarOnAWindow(bool collapsed, int height)
    {
        auto *row = new QVBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(bar);
        bar->setObjectName("dxNavBar1");
        bar->setCollapsed(collapsed);
        bar->addGroup("dxNavBar1GroupTop", "Program");
        file = bar->addGroup("dxNavBar1GroupFile", "File");
        int index = 0;
        for (const char *caption : FileCaptions)
            file->addLink(bar->addItem(QStringLiteral("dxNavBar1Item%1").arg(index++), QLatin1String(caption)));
        bar->pinItem(bar->addItem("dxNavBar1ItemFileExit", "Exit"));
        bar->setActiveGroup(file);
        window.resize(400, height);
        window.show();
        QApplication::processEvents();
        SettlePendingLayouts();
    }
    QList<QToolButton *> links() const
    {
        QList<QToolButton *> shown;
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            if (button->objectName().startsWith("dxNavBar1GroupFile_") && button->isVisible())
                shown << button;
        return shown;
    }
    QToolButton *more() const { return bar->findChild<QToolButton *>("dxNavBar1GroupFileMore"); }
};

// A group taller than the bar keeps the links its height holds and offers the rest, in their
// order and with their words, in a drop-down at its foot: nothing scrolls, the bar keeps its
// width, a link in the drop-down does what it does in the bar; with room again, all stand in it.
TEST(NavBar, TheLinksOfAGroupTallerThanTheBarGoOnInADropDown)
{
    for (const bool collapsed : {true, false}) {
        SCOPED_TRACE(collapsed ? "collapsed" : "expanded");
        BarOnAWindow on(collapsed, 520);
        const int width = [&] {
            BarOnAWindow tall(collapsed, 1400);
            EXPECT_EQ(tall.links().size(), int(std::size(FileCaptions)));
            EXPECT_FALSE(tall.more()->isVisible());
            return tall.bar->width();
        }();
        const QStringList faults = WindowFitFaults(&on.window, QRect(0, 0, 1024, 600));
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        for (const QScrollBar *scroll : on.bar->findChildren<QScrollBar *>())
            EXPECT_FALSE(scroll->isVisible()) << "the bar scrolls its links";
        EXPECT_EQ(on.bar->width(), width);
        ASSERT_TRUE(on.more()->isVisible());
        // The links in the bar, then those of the drop-down: every one, in the group's order,
        // each with its words.
        QStringList shown;
        for (const QToolButton *link : on.links())
            shown << link->text().split(QRegularExpression("\\s+")).join(' ');
        const int inTheBar = int(shown.size());
        EXPECT_GT(inTheBar, 2);
        for (const QAction *entry : on.more()->menu()->actions())
            shown << entry->text();
        QStringList all;
        for (const char *caption : FileCaptions)
            all << QLatin1String(caption);
        EXPECT_EQ(shown, all);
        // Chosen in the drop-down, a link runs as it does in the bar.
        QStringList clicked;
        QObject::connect(on.bar->items().at(inTheBar), &Ui::NavBarItem::clicked, [&](Ui::NavBarItem *item) { clicked << item->caption(); });
        on.more()->menu()->actions().first()->trigger();
        EXPECT_EQ(clicked, QStringList{all.at(inTheBar)});
        // Taller again (the window restored on a large screen): all in the bar.
        on.window.resize(400, 1400);
        QApplication::processEvents();
        SettlePendingLayouts();
        EXPECT_EQ(on.links().size(), int(std::size(FileCaptions)));
        EXPECT_FALSE(on.more()->isVisible());
    }
}

// Opened, the bar is as wide as set unless a name beside its icon needs more: then as wide as the
// longest, whole (a report screen's "Export Report as Excel..."), and as set again once that
// link is not offered. Collapsed, it keeps its narrow width. The width set is what is stored.
TEST(NavBar, OpenedItIsAsWideAsItsLongestName)
{
    BarOnAWindow on(false, 1400);
    const int set = on.bar->expandedWidth();
    EXPECT_EQ(on.bar->width(), set) << "the bar widened for names that fit";
    Ui::NavBarItem *longest = on.bar->addItem("dxNavBar1ItemXLSExport", "Export Report as Excel with the Grouped Totals...");
    on.file->addLink(longest);
    QApplication::processEvents();
    SettlePendingLayouts();
    EXPECT_GT(on.bar->width(), set);
    const QStringList faults = WindowFitFaults(&on.window, QRect(0, 0, 1600, 1600));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_EQ(on.bar->expandedWidth(), set);
    on.bar->setCollapsed(true);
    QApplication::processEvents();
    EXPECT_LT(on.bar->width(), set);
    on.bar->setCollapsed(false);
    longest->setVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(on.bar->width(), set) << "the bar kept the width of a name no longer offered";
}

// Bounded where its window is short of room, the opened bar narrows from the width set to the
// bound, never below what its longest name needs, every name whole; unbounded again, it has the
// width set. The width set stays what is stored.
TEST(NavBar, BoundedItNarrowsToTheBoundButNeverBelowItsLongestName)
{
    BarOnAWindow on(false, 1400);
    on.bar->setExpandedWidth(400);
    QApplication::processEvents();
    const int set = on.bar->width();
    ASSERT_EQ(set, 400);
    on.bar->setExpandedWidthBound(1);
    QApplication::processEvents();
    const int names = on.bar->width();
    ASSERT_LT(names, set);
    const struct {
        int bound, width;
    } cases[] = {{0, set}, {set + 50, set}, {names + 30, names + 30}, {names - 30, names}, {1, names}, {0, set}};
    for (const auto &c : cases) {
        on.bar->setExpandedWidthBound(c.bound);
        QApplication::processEvents();
        SettlePendingLayouts();
        EXPECT_EQ(on.bar->width(), c.width) << "bound " << c.bound;
        const QStringList faults = WindowFitFaults(&on.window, QRect(0, 0, 1600, 1600));
        EXPECT_TRUE(faults.isEmpty()) << "bound " << c.bound << ": " << faults.join('\n').toStdString();
        EXPECT_EQ(on.bar->expandedWidth(), 400);
    }
}

} // namespace
