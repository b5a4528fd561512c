/*
 * Clicks the check boxes beside a grid's rows, the box in the header corner and the cells
 * themselves, and checks that they all work on one selection kept by the view. The clicks are
 * given by visible row, while the selection is read back as dataset record indexes in the view's
 * order, so the two differ once the view is grouped, sorted or filtered. With the tickets numbered
 * from 1, serial 5 is record 4. The box states are read from the same selection, whether a click
 * or code made it.
 */
#include <QAbstractButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "GridFixtures.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Ui/Grid/Table/GridFrozenColumns.h"
#include "Platform/Ui/Grid/Table/GridRowCheckBoxes.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

// A grid of nine tickets with the standard options (check boxes on the rows, persistent
// multi-select), shown, so that clicks land where a user's would.
class GridRowCheckBoxesTest : public ::testing::Test {
protected:
    // Clicks are aimed by section and cell positions, so the form is sized and exposed before a
    // test computes one.
    void SetUp() override
    {
        FillTickets(tickets, 9);
        InitQGridFromFields(&form, view, &source);
        ApplyStandardViewOptions(view);
        form.resize(700, 400);
        view->resize(700, 400);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    Ui::GridColumn *col(const char *field) const { return view->findColumnByFieldName(QString::fromLatin1(field)); }
    Ui::GridRowCheckBoxes *boxes() const { return view->rowCheckBoxes(); }
    // The corner button is a direct child of Qt's table view; searching direct children only keeps
    // out buttons nested deeper, such as those inside editors.
    QAbstractButton *corner() const { return view->table()->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly); }

    // Takes a visible row, group rows included, not a record index. The row has to be within the
    // viewport, since nothing scrolls to it first.
    void clickBox(int row)
    {
        const QPoint at(boxes()->width() / 2, boxes()->sectionViewportPosition(row) + boxes()->sectionSize(row) / 2);
        QTest::mouseClick(boxes()->viewport(), Qt::LeftButton, {}, at);
    }
    void clickCell(int row)
    {
        QTableView *table = view->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 1)).center());
    }
    void clickCorner() { QTest::mouseClick(corner(), Qt::LeftButton, {}, corner()->rect().center()); }

    QWidget form;
    Ui::GridTableView *view = new Ui::GridTableView(&form);
    Data::MemTable tickets;
    Data::DataSource source{&tickets};
};

TEST_F(GridRowCheckBoxesTest, EveryRowAndTheHeaderCornerShowABox)
{
    ASSERT_TRUE(boxes()->isVisible());
    EXPECT_GE(boxes()->width(), 16);
    ASSERT_NE(corner(), nullptr);
    EXPECT_TRUE(corner()->isVisible());
    EXPECT_EQ(boxes()->count(), 9);
    // The cells begin after the boxes.
    EXPECT_EQ(view->table()->viewport()->x(), view->table()->frameWidth() + boxes()->width());

    view->options.checkBoxesOnRows = false;
    view->optionsChanged();
    EXPECT_FALSE(boxes()->isVisible()) << "a view without the option has no boxes";
}

TEST_F(GridRowCheckBoxesTest, TickingRowsAddsThemToTheSelectionAndTickingAgainTakesThemOut)
{
    clickBox(2);
    clickBox(5);
    EXPECT_EQ(view->selectedRecordIndexes(), (QList<int>{2, 5}));
    EXPECT_EQ(boxes()->rowState(2), Qt::Checked);
    EXPECT_EQ(boxes()->rowState(3), Qt::Unchecked);
    // Two of the nine rows are ticked, so the corner is neither checked nor unchecked.
    EXPECT_EQ(boxes()->allState(), Qt::PartiallyChecked);
    clickBox(2);
    EXPECT_EQ(view->selectedRecordIndexes(), QList<int>{5});
    // A click on a row adds it without clearing the others, and a second one takes it out.
    clickCell(7);
    EXPECT_EQ(view->selectedRecordIndexes(), (QList<int>{5, 7}));
    EXPECT_EQ(boxes()->rowState(7), Qt::Checked) << "the box follows the selection";
    clickCell(7);
    EXPECT_EQ(view->selectedRecordIndexes(), QList<int>{5});
    // A selection made by code shows in the boxes too.
    view->selectRecords({0, 1});
    EXPECT_EQ(boxes()->rowState(0), Qt::Checked);
    // selectRecords replaces the selection: record 5 was still selected before the call and is not
    // after it.
    EXPECT_EQ(boxes()->rowState(5), Qt::Unchecked);
}

TEST_F(GridRowCheckBoxesTest, TheCornerTicksEveryRowOrClearsThemAll)
{
    // Starting from one ticked row shows that a partly ticked corner fills the selection first;
    // only a click on a full one clears it.
    clickBox(4);
    clickCorner();
    EXPECT_EQ(view->selectedRecordCount(), 9);
    EXPECT_EQ(boxes()->allState(), Qt::Checked);
    clickCorner();
    EXPECT_EQ(view->selectedRecordCount(), 0);
    EXPECT_EQ(boxes()->allState(), Qt::Unchecked);
}

TEST_F(GridRowCheckBoxesTest, AGroupRowsBoxTicksItsRowsOpenOrClosed)
{
    view->setGroupIndex(col("customer_id"), 0); // ACME 1 4 7, BETA 2 5 8, CORA 3 6 9: all closed
    ASSERT_EQ(view->visibleRowCount(), 3);
    // The serials above are one more than the record indexes: row 1 is BETA, serials 2, 5 and 8,
    // hence records 1, 4 and 7.
    clickBox(1);
    EXPECT_EQ(view->selectedRecordIndexes(), (QList<int>{1, 4, 7})) << "a closed group stands for its rows";
    view->setGroupExpanded(1, true); // the rows show, still ticked
    // ACME, BETA, BETA's three tickets and CORA make six rows, so rows 2 to 4 are now tickets and
    // CORA has moved to row 5.
    ASSERT_EQ(view->visibleRowCount(), 6);
    EXPECT_EQ(boxes()->rowState(1), Qt::Checked);
    EXPECT_EQ(boxes()->rowState(2), Qt::Checked);
    clickBox(3); // serial 5 out
    EXPECT_EQ(boxes()->rowState(1), Qt::PartiallyChecked);
    EXPECT_EQ(view->selectedRecordIndexes(), (QList<int>{1, 7}));
    clickBox(1); // partly ticked: ticks them all
    EXPECT_EQ(view->selectedRecordIndexes(), (QList<int>{1, 4, 7}));
    clickBox(1);
    EXPECT_TRUE(view->selectedRecordIndexes().isEmpty());

    // Opening a group by a click on its row neither ticks it nor clears its ticks.
    const auto clickGroup = [this](int row) {
        const QRect cell = view->table()->visualRect(view->table()->model()->index(row, 1));
        QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickGroup(0);
    EXPECT_TRUE(view->isGroupExpanded(0));
    EXPECT_TRUE(view->selectedRecordIndexes().isEmpty());
    // Closing all groups puts CORA back at row 2, which the next clicks count on.
    view->collapseAll();
    clickBox(2); // CORA, closed
    clickGroup(2);
    EXPECT_TRUE(view->isGroupExpanded(2));
    EXPECT_EQ(view->selectedRecordIndexes(), (QList<int>{2, 5, 8}));
    clickGroup(2);
    EXPECT_FALSE(view->isGroupExpanded(2));
    EXPECT_EQ(view->selectedRecordIndexes(), (QList<int>{2, 5, 8}));
}

TEST_F(GridRowCheckBoxesTest, TickedRowsStayTickedWhenTheViewIsSortedOrFiltered)
{
    clickBox(0);
    clickBox(4);
    view->setSortOrder(col("net"), Ui::GridSortOrder::Descending);
    // By net, highest first, serial 5 (5000) comes before serial 1 (1000), so record 4 is listed
    // before record 0.
    EXPECT_EQ(view->selectedRecordIndexes(), (QList<int>{4, 0}));
    EXPECT_EQ(boxes()->rowState(view->rowOfRecord(4)), Qt::Checked);
    view->setFindText(QStringLiteral("ACME")); // serials 1 4 7
    // Record 4 belongs to BETA, which the find text hides, and the selection lists only rows that
    // are shown.
    EXPECT_EQ(view->selectedRecordIndexes(), QList<int>{0});
}

TEST_F(GridRowCheckBoxesTest, FixedColumnsSitBesideTheBoxes)
{
    col("customer_id")->fixed = true;
    view->columnsChanged();
    EXPECT_EQ(view->frozenColumns()->x(), view->table()->viewport()->x()) << "the boxes stay uncovered";
}

} // namespace
