/*
 * Checks that choosing a node stores the number under its Qt::UserRole as the tree's help context.
 */
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "App/FrameMessageTree.h"

namespace {

TEST(FrameMessageTree, ChoosingANodeMakesItsNumberTheTreesHelpContext)
{
    TFrameMessageTree frame;
    auto *first = new QTreeWidgetItem(frame.cxTreeView1, {"Scale not connected"});
    first->setData(0, Qt::UserRole, 8120);
    auto *second = new QTreeWidgetItem(frame.cxTreeView1, {"Printer missing"});
    second->setData(0, Qt::UserRole, 8130);
    frame.cxTreeView1->setCurrentItem(second);
    EXPECT_EQ(TFrameMessageTree::HelpContext(frame.cxTreeView1), 8130);

    // The handler is called directly, first without a node, then with a valid node but a sender
    // that is no tree. Staying at 8130 instead of 8120 shows both were ignored.
    frame.cxTreeView1Change(frame.cxTreeView1, nullptr);
    QObject notATree;
    frame.cxTreeView1Change(&notATree, first);
    EXPECT_EQ(TFrameMessageTree::HelpContext(frame.cxTreeView1), 8130) << "no node, or not a tree: nothing changes";
    EXPECT_EQ(TFrameMessageTree::HelpContext(&notATree), 0);
}

} // namespace
