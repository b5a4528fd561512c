/*
 * Drives the pivot grid as a summary screen would and compares what it draws with sums worked out
 * by hand. A test adds fields, changes the data, the fields or the view, lets the pivot catch up
 * through processEvents or ensureCurrent where needed, then reads cells by label and header path.
 * Clicks go to rectangles the grid itself reports, so they follow its layout.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Pivot/PivotCellDelegate.h"
#include "Platform/Ui/Pivot/PivotHeaderView.h"
#include "PivotFixture.h"

namespace {

using PivotGridTest = PivotFixture;
// Column paths for a pivot with one data field; with several, the data field's caption follows, as
// in {"2024-01", "Lines"}.
const QStringList Jan{"2024-01"};
const QStringList Feb{"2024-02"};
const QStringList Total{"Grand Total"};

TEST_F(PivotGridTest, CellsGroupTotalsAndTheGrandTotalAreTheSums)
{
    customersByMonth();
    EXPECT_EQ(rowLabels(), (QStringList{"Acme", "Birch", "Cedar", "Grand Total"}));
    struct Expected {
        const char *row;
        QStringList column;
        const char *text;
        double value;
    };
    // Acme in January is 100.00 + 50.50, Cedar in February 1,234.50 + 10.00. Birch's -12.00 takes
    // the part of the format after the semicolon, which writes it as (-12.00).
    const Expected cases[] = {
        {"Acme", Jan, "150.50", 150.50},      {"Acme", Feb, "200.00", 200.00},     {"Acme", Total, "350.50", 350.50},
        {"Birch", Jan, "75.25", 75.25},       {"Birch", Feb, "(-12.00)", -12.00},  {"Birch", Total, "63.25", 63.25},
        {"Cedar", Jan, "30.00", 30.00},       {"Cedar", Feb, "1,244.50", 1244.50}, {"Cedar", Total, "1,274.50", 1274.50},
        {"Grand Total", Jan, "255.75", 255.75}, {"Grand Total", Feb, "1,432.50", 1432.50}, {"Grand Total", Total, "1,688.25", 1688.25},
    };
    for (const Expected &e : cases) {
        EXPECT_EQ(cell(e.row, e.column), e.text) << e.row << " " << e.column.join('/').toStdString();
        EXPECT_NEAR(model()->cellValue(model()->layout(), rowOf(e.row), columnOf(e.column)).toDouble(), e.value, 1e-9) << e.row;
    }
    // The header names the months and the grand total under the column field's caption.
    EXPECT_EQ(shown()->headerData(0, Qt::Horizontal).toString(), "Customer");
    EXPECT_EQ(shown()->headerData(columnOf(Jan), Qt::Horizontal).toString(), "2024-01");
    EXPECT_EQ(shown()->headerData(columnOf(Total), Qt::Horizontal).toString(), "Grand Total");
    EXPECT_GT(grid()->header()->sizeHint().height(), grid()->header()->rowHeight()) << "field captions above the months";
    expectHeaderCoveredOnce();
}

TEST_F(PivotGridTest, TheDatasetsFilterAndItsChangesReachThePivot)
{
    customersByMonth();
    lines->setFilter("[Month] = '2024-02'");
    lines->setFiltered(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell("Grand Total", Total), "1,432.50");
    EXPECT_EQ(columnOf(Jan), -1) << "no January row passes";

    lines->setFiltered(false);
    lines->appendRecord({107, "Dune", "2024-01", "1", 5.0, 1.0});
    QCoreApplication::processEvents();
    EXPECT_EQ(cell("Dune", Jan), "5.00");
    EXPECT_EQ(cell("Grand Total", Total), "1,693.25");
}

TEST_F(PivotGridTest, ChangesInsideAnUpdateRebuildOnce)
{
    // Watching starts before the fields are added, so the first count covers all of them.
    QSignalSpy rebuilds(model(), &Ui::PivotModel::rebuilt);
    customersByMonth();
    QCoreApplication::processEvents();
    EXPECT_EQ(rebuilds.count(), 1);
    grid()->beginUpdate();
    // Fields are numbered as customersByMonth created them: 2 is the amount, 1 the month.
    grid()->field(2)->setSummaryType(Ui::PivotSummaryType::Max);
    grid()->field(1)->setSortOrder(Qt::DescendingOrder);
    // A record added inside the update joins the same rebuild. Acme then has 200.00 and 999.00 in
    // February; a sum would read 1,199.00.
    lines->appendRecord({108, "Acme", "2024-02", "1", 999.0, 1.0});
    grid()->endUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(rebuilds.count(), 2);
    EXPECT_EQ(cell("Acme", Feb), "999.00") << "the largest line";
    EXPECT_LT(columnOf(Feb), columnOf(Jan)) << "months in descending order";
}

TEST_F(PivotGridTest, CollapsingACustomerShowsItsTotalAlone)
{
    customersAndInvoicesByMonth();
    EXPECT_EQ(rowLabels(), (QStringList{"Acme/101", "102", "Acme Total", "Birch/103", "104", "Birch Total", "Cedar/105", "106",
                                        "Cedar Total", "Grand Total"}));

    // The button beside "Acme", clicked as a user clicks it.
    QTableView *table = grid()->table();
    // "Acme" stands in its group's first row, that of invoice 101, and its button is in column 0.
    // buttonRect works out the place from the cell's rectangle, so the click hits it whatever the
    // column width.
    const QRect acme = table->visualRect(shown()->index(rowOf("Acme"), 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, Ui::PivotCellDelegate::buttonRect(acme).center());
    // The two invoice rows go and the total row takes the plain label "Acme"; the sums are
    // unchanged.
    EXPECT_EQ(rowLabels(), (QStringList{"Acme", "Birch/103", "104", "Birch Total", "Cedar/105", "106", "Cedar Total", "Grand Total"}));
    EXPECT_EQ(cell("Acme", Jan), "150.50");
    EXPECT_EQ(cell("Acme", Feb), "200.00");
    EXPECT_EQ(cell("Acme", Total), "350.50");
    EXPECT_EQ(cell("Grand Total", Total), "1,688.25");

    // The choice outlives a rebuild; expand all opens it again.
    lines->appendRecord({109, "Acme", "2024-01", "1", 1.0, 1.0});
    QCoreApplication::processEvents();
    // 350.50 + 1.00, with the group still closed after the new line has come in.
    EXPECT_EQ(cell("Acme", Total), "351.50");
    EXPECT_EQ(rowLabels().first(), "Acme");
    grid()->expandAll();
    EXPECT_EQ(rowLabels().mid(0, 4), (QStringList{"Acme/101", "102", "109", "Acme Total"}));
}

TEST_F(PivotGridTest, AColumnGroupCollapsesFromItsHeaderButton)
{
    grid()->beginUpdate();
    addField("Month", Ui::PivotArea::Row, 0);
    addField("Customer Name", Ui::PivotArea::Column, 0, "Customer");
    addField("Invoice", Ui::PivotArea::Column, 1);
    addField("Item Total", Ui::PivotArea::Data, 0, "Amount")->setDisplayFormat("#,##0.00");
    grid()->endUpdate();
    grid()->bestFit();
    EXPECT_EQ(columnOf({"Acme", "101"}), 1);
    expectHeaderCoveredOnce();
    Ui::PivotHeaderView *header = grid()->header();
    // Points into the model's current layout, so it is used before the click, which changes that
    // layout.
    const Ui::PivotHeaderCell *acme = nullptr;
    // The group flag picks the cell that heads the customer's columns, rather than another cell
    // with the same text.
    for (const Ui::PivotHeaderCell &cell : model()->layout().header)
        if (cell.text == "Acme" && cell.group)
            acme = &cell;
    ASSERT_TRUE(acme);
    // The button is looked for within one row height at the top of the cell; the full height of a
    // taller cell could put the centre elsewhere.
    const QRect rect = header->cellRect(*acme);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      Ui::PivotCellDelegate::buttonRect(QRect(rect.topLeft(), QSize(rect.width(), header->rowHeight()))).center());
    EXPECT_EQ(columnOf({"Acme", "101"}), -1);
    expectHeaderCoveredOnce();
    EXPECT_EQ(cell("2024-01", {"Acme"}), "150.50") << "the customer's total under its collapsed header";
    EXPECT_EQ(cell("Grand Total", {"Acme"}), "350.50");
    EXPECT_EQ(cell("2024-02", {"Birch", "104"}), "-12.00") << "a format without a negative section keeps the sign";
}

TEST_F(PivotGridTest, ACurrencyFormatShowsANegativeAmountInParentheses)
{
    customersByMonth("$#,##0.00;(-$#,##0.00)");
    EXPECT_EQ(cell("Birch", Feb), "(-$12.00)");
    EXPECT_EQ(cell("Cedar", Feb), "$1,244.50");
    EXPECT_EQ(cell("Grand Total", Total), "$1,688.25");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The format is set again after the locale changes, and ensureCurrent brings the model up to
    // date without waiting for the event loop.
    grid()->field(2)->setDisplayFormat("#,##0.00;(-#,##0.00)");
    model()->ensureCurrent();
    EXPECT_EQ(cell("Grand Total", Total), "1.688,25") << "the locale's separators";
}

TEST_F(PivotGridTest, CountAndAverageFields)
{
    grid()->beginUpdate();
    addField("Customer Name", Ui::PivotArea::Row, 0, "Customer");
    addField("Month", Ui::PivotArea::Column, 0);
    addField("Item Total", Ui::PivotArea::Data, 0, "Lines")->setSummaryType(Ui::PivotSummaryType::Count);
    addField("Item Total", Ui::PivotArea::Data, 1, "Average")->setSummaryType(Ui::PivotSummaryType::Average);
    grid()->endUpdate();
    struct Expected {
        const char *row;
        const char *month;
        const char *lines;
        const char *average;
    };
    // An average is taken over the lines, not over the month averages: Acme is 350.50 / 3 =
    // 116.83, where averaging 75.25 and 200.00 would give 137.63. Birch, 63.25 / 2 = 31.625, shows
    // as 31.63.
    for (const Expected &e : {Expected{"Acme", "2024-01", "2", "75.25"}, Expected{"Acme", "Grand Total", "3", "116.83"},
                              Expected{"Birch", "Grand Total", "2", "31.63"}, Expected{"Cedar", "2024-02", "2", "622.25"},
                              Expected{"Grand Total", "2024-01", "4", "63.94"}, Expected{"Grand Total", "Grand Total", "8", "211.03"}}) {
        EXPECT_EQ(cell(e.row, {e.month, "Lines"}), e.lines) << e.row << " " << e.month;
        EXPECT_EQ(cell(e.row, {e.month, "Average"}), e.average) << e.row << " " << e.month;
    }
    expectHeaderCoveredOnce();
}

TEST_F(PivotGridTest, APrefilterKeepsTheRowsItNames)
{
    customersByMonth();
    auto *bar = grid()->findChild<QLabel *>("PrefilterBar");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVisible());
    // Names the dataset's field here; further down the caption "Customer" is accepted for the same
    // field.
    grid()->setPrefilter("[Customer Name] = 'Birch'");
    model()->ensureCurrent();
    EXPECT_EQ(rowLabels(), (QStringList{"Birch", "Grand Total"}));
    EXPECT_EQ(cell("Grand Total", Total), "63.25");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->text().contains("[Customer Name] = 'Birch'"));

    grid()->setPrefilter("[Customer] <> 'Birch'"); // the pivot field's caption
    model()->ensureCurrent();
    EXPECT_EQ(rowLabels(), (QStringList{"Acme", "Cedar", "Grand Total"}));
    // An unknown field and an unfinished condition are both refused at the call, and the text set
    // before them stays in force.
    EXPECT_THROW(grid()->setPrefilter("[Nobody] = 1"), VdError);
    EXPECT_THROW(grid()->setPrefilter("[Customer Name] = "), VdError);
    EXPECT_EQ(grid()->prefilter(), "[Customer] <> 'Birch'") << "a refused text changes nothing";
    grid()->setPrefilter("");
    model()->ensureCurrent();
    EXPECT_EQ(rowLabels().size(), 4);
    EXPECT_FALSE(bar->isVisible());
}

// The invoice summary's set-up: invoice, date and name rows, one column per charge category,
// the item total under each, and a quantity only under the first category, by the frame's two
// hooks (a custom summary and the cell-draw handler).
TEST_F(PivotGridTest, TheHooksOfAnInvoiceSummary)
{
    grid()->beginUpdate();
    addField("Invoice", Ui::PivotArea::Row, 0)->setValueType(Data::FieldType::Integer);
    addField("Month", Ui::PivotArea::Row, 1, "Date");
    addField("Customer Name", Ui::PivotArea::Row, 2, "Name");
    addField("Other2", Ui::PivotArea::Column, 0, "Category");
    addField("Item Total", Ui::PivotArea::Data, 0)->setDisplayFormat("$#,##0.00;(-$#,##0.00)");
    Ui::PivotField *quantity = grid()->createField();
    quantity->setArea(Ui::PivotArea::Data);
    quantity->setAreaIndex(1);
    quantity->setCaption("Quantity");
    quantity->setFieldName("Net 3");
    // Cells of these two kinds show the quantity. The grand totals do not, which is why the Grand
    // Total group has no Quantity column.
    quantity->setDataVisibility(Ui::PivotCellKind::Cross | Ui::PivotCellKind::Total);
    quantity->setDisplayFormat("#,##0.00;(-#,##0.00)");
    quantity->setVisible(true);
    // The lines are already added up when this is called; it passes the sum on for the first
    // column group alone. Invoice 101 has 10.0 in category 1 and 5.0 in category 2, and just the
    // 10.00 appears.
    quantity->setCustomSummary([](Ui::PivotCustomSummary &summary) {
        summary.value = summary.column->index == 0 ? QVariant(summary.summary.sum) : QVariant(QString());
    });
    quantity->setSummaryType(Ui::PivotSummaryType::Custom);
    int drawn = 0;
    // Counted from the first data column as 0, a category takes two columns, amount then quantity:
    // 0 and 1 for the first, 2 and 3 for the second. Odd numbers from 3 on are therefore the
    // quantities of later categories.
    grid()->setCustomDrawCell([&drawn](Ui::PivotCustomDrawCell &cell) {
        ++drawn;
        if (cell.column >= 3 && cell.column % 2 == 1)
            cell.displayText.clear();
    });
    grid()->endUpdate();
    grid()->bestFit();
    EXPECT_GT(drawn, 0);

    EXPECT_EQ(rowLabels().first(), "101/2024-01/Acme");
    EXPECT_EQ(cell("101", {"1", "Item Total"}), "$100.00");
    EXPECT_EQ(cell("101", {"1", "Quantity"}), "10.00");
    EXPECT_EQ(cell("101", {"2", "Item Total"}), "$50.50");
    EXPECT_EQ(cell("101", {"2", "Quantity"}), "") << "a quantity only under the first category";
    EXPECT_EQ(cell("104", {"5", "Item Total"}), "(-$12.00)");
    EXPECT_EQ(cell("106", {"1", "Quantity"}), "12.50");
    EXPECT_EQ(cell("106", {"Grand Total", "Item Total"}), "$1,244.50");
    EXPECT_EQ(columnOf({"Grand Total", "Quantity"}), -1) << "no quantity among the grand totals";
    expectHeaderCoveredOnce();
    EXPECT_EQ(cell("Grand Total", {"1", "Quantity"}), "") << "nor in the grand total row";
    EXPECT_EQ(model()->areaFields(Ui::PivotArea::Data).size(), 2);

    // Emptied for the next filter, then built again: never more than its fields.
    grid()->beginUpdate();
    // Fields, source and dataset go inside one update, so the grid is not rebuilt half emptied.
    // Without fields there is not even a grand total row.
    grid()->deleteAllFields();
    grid()->setDataSource(nullptr);
    frame->DataSourcePivotGrid->setDataSet(nullptr);
    grid()->endUpdate();
    EXPECT_EQ(grid()->fieldCount(), 0);
    EXPECT_EQ(shown()->rowCount(), 0);
}

} // namespace

namespace {

// A screen may show the grid in a layout of its own; the frame still owns it.
TEST_F(PivotGridTest, TheFrameOwnsItsGridWhereverItIsPlaced)
{
    customersByMonth();
    QWidget elsewhere;
    auto *place = new QVBoxLayout(&elsewhere);
    // Adding the grid to this layout makes the other window its Qt parent, so deleting the frame
    // frees it only if the frame keeps ownership apart from the widget tree.
    place->addWidget(grid());
    elsewhere.show();
    QPointer<Ui::PivotGrid> moved = grid();
    EXPECT_EQ(moved->parentWidget(), &elsewhere);
    EXPECT_EQ(cell("Grand Total", Total), "1,688.25");
    delete frame;
    // Keeps the fixture from holding a dead pointer. The host drops a deleted child by itself, so
    // TearDown does not free the frame twice.
    frame = nullptr;
    EXPECT_TRUE(moved.isNull()) << "freed with the frame";
}

} // namespace
