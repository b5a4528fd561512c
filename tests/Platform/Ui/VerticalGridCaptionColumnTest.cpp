/*
 * Shows a small inspector grid at a chosen width, gives its caption column the fitted width, and
 * checks how wide the column comes out and how many lines its captions take. One helper builds and
 * fits the grid; another turns a row's size hint back into a count of lines, so the tests compare
 * ratios and counts and no fixed pixel widths. The last test needs no grid: it checks the caption
 * text whose no-break spaces keep a short word beside its neighbour.
 */
#include <QApplication>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>
#include <memory>

#include "Platform/Ui/VerticalGrid/CaptionColumn.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace {

// An inspector of a few captioned rows under one category, shown at a width, its caption column
// fitted as the screens fit it.
std::unique_ptr<Ui::VerticalGrid> Inspector(const QStringList &captions, int width)
{
    auto grid = std::make_unique<Ui::VerticalGrid>();
    grid->cellAutoHeight = true;
    grid->setVerticalScrollBarOnly();
    Ui::VerticalGridRow *category = grid->addCategoryRow(QStringLiteral("Customer"));
    for (const QString &caption : captions)
        grid->addEditorRow(category)->caption = caption;
    grid->rowsChanged();
    grid->expandAll();
    grid->resize(width, 400);
    grid->show();
    QApplication::processEvents();
    // The fit is asked for once the first events have laid the grid out at its width; the second
    // pass lets the new column width reach the rows before a test measures them.
    grid->setRowHeaderWidth(Ui::FittedCaptionColumnWidth(grid.get()));
    QApplication::processEvents();
    return grid;
}

// The lines a row's caption takes in its column, as the grid lays the row out.
int CaptionLines(const Ui::VerticalGrid *grid, int row)
{
    // The category is the only top-level row, so its index is the parent, and row 0 here is the
    // first caption.
    const QModelIndex caption = grid->model()->index(row, 0, grid->model()->index(0, 0));
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.rect = grid->visualRect(caption);
    const int height = grid->itemDelegateForIndex(caption)->sizeHint(option, caption).height();
    return height / grid->fontMetrics().lineSpacing();
}

TEST(InspectorCaptionColumn, ShortCaptionsTakeTheirOwnWidthAndLeaveTheRestToTheValues)
{
    const auto grid = Inspector({QStringLiteral("Name"), QStringLiteral("Phone 1")}, 400);
    EXPECT_LT(grid->rowHeaderWidth(), grid->viewport()->width() / 2) << "the values get more than half";
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(CaptionLines(grid.get(), row), 1) << row;
}

TEST(InspectorCaptionColumn, ALongCaptionGoesOnInASecondLineWhereTheValuesWouldKeepLessThanTwoFifths)
{
    const auto grid = Inspector({QStringLiteral("Name"), QStringLiteral("Automatically reset the daily totals of every material at midnight")}, 300);
    EXPECT_GE(grid->viewport()->width() - grid->rowHeaderWidth(), grid->viewport()->width() * 2 / 5);
    EXPECT_EQ(CaptionLines(grid.get(), 0), 1);
    EXPECT_GE(CaptionLines(grid.get(), 1), 2);
}

TEST(InspectorCaptionColumn, ACaptionOfTwoWordsStaysOnOneLineInANarrowInspector)
{
    const auto grid = Inspector({QStringLiteral("Registered Gross"), QStringLiteral("Name")}, 120);
    EXPECT_EQ(CaptionLines(grid.get(), 0), 1);
}

TEST(InspectorCaptionColumn, AShortWordKeepsToTheWordBeforeIt)
{
    const QChar nbsp(QChar::Nbsp);
    const struct {
        const char *caption;
        QString laidOut;
    } cases[] = {
        {"Phone 1", QStringLiteral("Phone") + nbsp + QStringLiteral("1")},
        {"Zip Code", QStringLiteral("Zip") + nbsp + QStringLiteral("Code")},
        {"Phone 1 Description / Phone 1",
         QStringLiteral("Phone") + nbsp + QStringLiteral("1 Description / Phone") + nbsp + QStringLiteral("1")},
        {"Registered Gross Weight", QStringLiteral("Registered Gross Weight")},
        {"Name", QStringLiteral("Name")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Ui::UnbrokenCaptionText(QLatin1String(c.caption)), c.laidOut) << c.caption;
}

} // namespace
