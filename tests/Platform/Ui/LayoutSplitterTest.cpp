#include <QApplication>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <gtest/gtest.h>

#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

// A list beside an inspector, a splitter between them: as a screen designs it.
struct SplitDesign {
    Ui::LayoutControl control;
    Ui::LayoutGroup *lists = control.root()->addGroup("GroupLists", "Lists");
    Ui::LayoutItem *list = lists->addItem("ItemList", "List", new QTableView);
    Ui::LayoutSplitterItem *splitter = control.root()->addSplitter("SplitterInspector");
    Ui::LayoutGroup *right = control.root()->addGroup("GroupRight", "Inspector");
    Ui::LayoutItem *inspector = right->addItem("ItemInspector", "Inspector", new QTableView);

    SplitDesign()
    {
        control.root()->setDirection(Ui::LayoutGroup::Direction::Horizontal);
        for (Ui::LayoutGroup *group : {lists, right}) {
            group->setShowBorder(false);
            group->setCaptionVisible(false);
        }
        list->setCaptionVisible(false);
        inspector->setCaptionVisible(false);
    }
    QSplitter *panes() const { return control.findChild<QSplitter *>("RootPanes"); }
    void show(int width)
    {
        control.resize(width, 400);
        control.show();
        control.rebuildIfPending();
        QApplication::processEvents();
    }
};

// The splitter's position is the length of what follows it: that side keeps it when the
// control grows, the user's drag changes it, and the layout carries it to the next start.
TEST(LayoutSplitter, WhatFollowsKeepsThePositionAndTheLayoutKeepsTheUsersDrag)
{
    QByteArray saved;
    {
        SplitDesign design;
        design.splitter->setPosition(250);
        design.show(800);
        QSplitter *panes = design.panes();
        ASSERT_NE(panes, nullptr);
        ASSERT_EQ(panes->count(), 2);
        EXPECT_EQ(panes->sizes().at(1), 250);
        EXPECT_TRUE(panes->widget(1)->isAncestorOf(design.inspector->control()));
        EXPECT_TRUE(panes->widget(0)->isAncestorOf(design.list->control()));

        design.control.resize(1000, 400);
        QApplication::processEvents();
        EXPECT_EQ(panes->sizes().at(1), 250) << "the first side takes what the control gains";

        design.splitter->setPosition(300);
        EXPECT_EQ(panes->sizes().at(1), 300) << "a new position shows at once";

        // The user drags the splitter.
        const int total = panes->sizes().at(0) + panes->sizes().at(1);
        panes->setSizes({total - 420, 420});
        emit panes->splitterMoved(total - 420, 1);
        EXPECT_EQ(design.splitter->position(), 420);

        // A change of the layout builds the panes anew; the position holds.
        design.control.setItemCaption(design.right, "Record");
        design.control.rebuildIfPending();
        QApplication::processEvents();
        ASSERT_NE(design.panes(), nullptr);
        EXPECT_EQ(design.panes()->sizes().at(1), 420);
        saved = design.control.saveLayout();
    }
    SplitDesign design;
    design.control.loadLayout(saved);
    EXPECT_EQ(design.splitter->position(), 420);
    design.show(900);
    EXPECT_EQ(design.panes()->sizes().at(1), 420);
}

// A hidden splitter, or one with nothing shown on a side, divides nothing: the items sit in the
// group as they would without it.
TEST(LayoutSplitter, ASplitterWithNothingOnOneSideDividesNothing)
{
    struct Case {
        const char *what;
        bool splitterShown, inspectorShown;
    };
    for (const Case &c : {Case{"hidden splitter", false, true}, Case{"nothing after it", true, false}}) {
        SplitDesign design;
        design.splitter->setVisible(c.splitterShown);
        design.right->setVisible(c.inspectorShown);
        design.show(600);
        EXPECT_EQ(design.panes(), nullptr) << c.what;
        EXPECT_TRUE(design.list->control()->isVisibleTo(&design.control)) << c.what;
    }
    // Shown again, the splitter divides the group.
    SplitDesign design;
    design.splitter->setVisible(false);
    design.show(600);
    design.control.setItemVisible(design.splitter, true);
    design.control.rebuildIfPending();
    ASSERT_NE(design.panes(), nullptr);
    EXPECT_EQ(design.panes()->count(), 2);
}

// A row that wraps above a splitter, as a counter's header above its sale's lines: on a place
// too narrow for its fields side by side, the field on the next line is shown whole in its pane
// (the pane is as high as both lines, the page scrolls), not squeezed to the first line.
TEST(LayoutSplitter, ARowThatWrapsAboveASplitterShowsItsNextLineWhole)
{
    Ui::LayoutControl control;
    Ui::LayoutGroup *top = control.root()->addGroup("GroupTop", "Header");
    top->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    top->setWrapItems(true);
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    for (QLineEdit *field : {first, second})
        field->setMinimumWidth(300);
    top->addItem("ItemFirst", "First", first)->setCaptionVisible(false);
    top->addItem("ItemSecond", "Second", second)->setCaptionVisible(false);
    control.root()->addSplitter("SplitterLines");
    Ui::LayoutGroup *lines = control.root()->addGroup("GroupLines", "Lines");
    auto *list = new QTableView;
    list->setMinimumHeight(120);
    lines->addItem("ItemList", "List", list)->setCaptionVisible(false);
    control.resize(420, 180);
    control.show();
    control.rebuildIfPending();
    QApplication::processEvents();
    ASSERT_NE(control.findChild<QSplitter *>("RootPanes"), nullptr);
    ASSERT_GT(second->mapTo(control.widget(), QPoint(0, 0)).y(), first->mapTo(control.widget(), QPoint(0, 0)).y())
        << "the second field on the next line";
    EXPECT_EQ(second->visibleRegion().boundingRect().size(), second->size()) << "the field on the next line is cut";
    EXPECT_GE(list->height(), 120) << "the list below keeps its least height";
}

} // namespace
