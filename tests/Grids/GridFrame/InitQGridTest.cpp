/*
 * Checks how grid columns and layout items are built from the fields of a dataset, and how
 * footers, check boxes and clearing behave on the result. The fixture fills an in-memory table
 * with twelve rows and offers it through a data source; each test runs a builder first and then
 * reads the columns, the table model or the footer texts. Edits go through the model and are
 * checked in the dataset behind it. The standard and the plain builder are compared where they
 * differ: booleans, calculated fields and closed datasets.
 */
#include <QTableView>
#include <gtest/gtest.h>

#include "GridFixtures.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "support/Data/DataFolder.h"

namespace {

using Ui::GridColumn;

// The position in the array matters as well as the name: it gives the column index, the number in
// the column's object name and the order of the values in each appended record.
struct FieldCase {
    const char *name;
    Data::FieldType type;
};

// Every kind of field the builders treat apart, and the system columns in letter cases of their own.
const FieldCase FixtureFields[] = {
    {"ROW_ID", Data::FieldType::Integer},      {"rowid", Data::FieldType::Integer},
    {"ML_UUID", Data::FieldType::Guid},        {"Last_Modified", Data::FieldType::DateTime},
    {"row_id_copy", Data::FieldType::Integer}, {"active", Data::FieldType::Boolean},
    {"price", Data::FieldType::Currency},      {"ticket_date", Data::FieldType::DateTime},
    {"due_date", Data::FieldType::Date},       {"customer_id", Data::FieldType::String},
    {"net", Data::FieldType::Integer},
};

// The tests share one table view and one dataset. The view starts without columns or a data
// source, because the builders have to supply both.
class InitQGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareTestDataFolder();
        // The builders prefix column names with the view's object name, so it has to be set before
        // any of them runs.
        view->setObjectName(QStringLiteral("cxGridFrameQGridDBTableView1"));
        for (const FieldCase &field : FixtureFields)
            table.addFieldDef(QString::fromLatin1(field.name), field.type, 20);
        table.open();
        // The display format and the visibility are set before a build because the builder carries
        // them over to the column.
        table.fieldByName(QStringLiteral("net"))->setDisplayFormat(QStringLiteral("#,##0 kg"));
        table.fieldByName(QStringLiteral("customer_id"))->setVisible(false);
        // The values follow the order of FixtureFields. In row i net is 100 * i, so it runs from 0
        // to 1100 and adds up to 6600, the total the footer tests expect. Every row starts with
        // active false and its dates null.
        for (int i = 0; i < 12; ++i)
            table.appendRecord({i, i, QStringLiteral("{%1}").arg(i), QVariant(), i, false, 10.5, QVariant(), QVariant(),
                                QStringLiteral("C%1").arg(i), 100 * i});
        table.first();
    }

    // Looks the column up on each call, so a test that builds the view again does not go on using
    // a pointer from the earlier build.
    GridColumn *col(const char *field) const { return view->findColumnByFieldName(QString::fromLatin1(field)); }

    // The view is created with the address of form, and source with that of table, so form and
    // table must be declared first.
    QWidget form;
    Ui::GridTableView *view = new Ui::GridTableView(&form);
    Data::MemTable table;
    Data::DataSource source{&table};
};

TEST_F(InitQGridTest, ColumnsAreNamedAfterTheViewAndTheFieldPosition)
{
    InitQGridFromFields(&form, view, &source);
    ASSERT_EQ(view->columnCount(), int(std::size(FixtureFields)));
    for (int i = 0; i < view->columnCount(); ++i) {
        EXPECT_EQ(view->column(i)->objectName(), QStringLiteral("cxGridFrameQGridDBTableView1Column%1").arg(i));
        EXPECT_EQ(view->column(i)->fieldName, QString::fromLatin1(FixtureFields[i].name));
    }
    // The hidden state comes from the field, which SetUp made invisible; net was left as it was
    // and shows.
    EXPECT_FALSE(col("customer_id")->visible);
    EXPECT_TRUE(col("net")->visible);
    // A second build over the same fields gives the same names, without leftovers.
    InitQGridFromFields(&form, view, &source);
    EXPECT_EQ(view->columnCount(), int(std::size(FixtureFields)));
    EXPECT_EQ(view->column(10)->objectName(), QStringLiteral("cxGridFrameQGridDBTableView1Column10"));
}

TEST_F(InitQGridTest, SystemColumnsAreReadOnlyInAnyLetterCaseAndOnlyThey)
{
    InitQGridFromFields(&form, view, &source);
    for (const char *system : {"ROW_ID", "rowid", "ML_UUID", "Last_Modified"}) {
        SCOPED_TRACE(system);
        EXPECT_FALSE(col(system)->properties.editing);
        EXPECT_FALSE(col(system)->properties.focusing);
        // The keys the database gives a row stay out of sight; the time it last changed shows.
        EXPECT_EQ(col(system)->visible, std::string(system) == "Last_Modified");
    }
    // This name only begins like a system column, so the match must cover the whole name and not a
    // prefix.
    EXPECT_TRUE(col("row_id_copy")->properties.editing);
    EXPECT_TRUE(col("net")->properties.editing);
    const int row = 0;
    // The same rule seen through the model: column 0 is ROW_ID and refuses editing, column 4 is
    // row_id_copy and allows it.
    const QModelIndex systemCell = view->table()->model()->index(row, 0);
    EXPECT_FALSE(view->table()->model()->flags(systemCell) & Qt::ItemIsEditable);
    EXPECT_TRUE(view->table()->model()->flags(view->table()->model()->index(row, 4)) & Qt::ItemIsEditable);
}

// A column whose editor is a repository's check box (printer rows store "1" and "0" in an
// integer) shows a check box, not the stored number, and a click stores the item's values.
TEST_F(InitQGridTest, ARepositoryCheckBoxShowsATickAndStoresItsOwnValues)
{
    InitQGridFromFields(&form, view, &source);
    Ui::EditRepository repository;
    Ui::EditRepositoryItem *item = repository.createItem(Ui::EditRepositoryItem::Kind::CheckBox, QStringLiteral("cxEditRepositoryCheck"));
    // The checked value is 100 instead of 1 so that row 1, whose net is 100, appears ticked and a
    // stored 100 can only come from the item.
    item->valueChecked = QStringLiteral("100");
    item->valueUnchecked = QStringLiteral("0");
    item->immediatePost = true;
    GridColumn *net = col("net");
    net->repositoryItem = item;
    // The repository item is assigned after the build, so the view is told about the change before
    // its model is read.
    view->columnsChanged();
    QAbstractItemModel *model = view->table()->model();
    // The model is addressed by the column's position in the view, so the index is taken from the
    // view's own list.
    const int column = int(view->columns().indexOf(net));
    const QModelIndex hundred = model->index(1, column);
    EXPECT_EQ(model->data(hundred, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(model->data(hundred, Qt::DisplayRole).isValid()) << "no number beside the tick";
    // Row 2 holds 200, which is neither the checked nor the unchecked value, and it counts as
    // unchecked.
    EXPECT_EQ(model->data(model->index(2, column), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    ASSERT_TRUE(model->flags(hundred) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(model->setData(model->index(2, column), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(table.state(), Data::DatasetState::Browse) << "the item posts at once";
    // The dataset now stands on the edited row, and its 200 has been replaced by the item's
    // checked value.
    EXPECT_EQ(table.fieldByName(QStringLiteral("net"))->value().toInt(), 100);
}

TEST_F(InitQGridTest, ACheckBoxStoresOneAndZeroAndPostsAtOnce)
{
    InitQGridFromFields(&form, view, &source);
    GridColumn *active = col("active");
    EXPECT_EQ(active->properties.editClass, Ui::EditPropertiesClass::CheckBox);
    EXPECT_FALSE(active->properties.allowGrayed);
    QAbstractItemModel *model = view->table()->model();
    const int column = int(view->columns().indexOf(active));
    const QModelIndex cell = model->index(3, column);
    EXPECT_TRUE(model->flags(cell) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(model->setData(cell, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(table.state(), Data::DatasetState::Browse);
    // The click moved the dataset from the first record to the clicked one. Model rows count from
    // 0 and records from 1, so row 3 is record 4.
    EXPECT_EQ(table.recNo(), 4);
    EXPECT_EQ(table.fieldByName(QStringLiteral("active"))->value().toInt(), 1);
    EXPECT_EQ(model->data(cell, Qt::CheckStateRole).toInt(), Qt::Checked);
    // Clearing the tick must store a real 0, and the model must read it back as unchecked, not as
    // a third state.
    ASSERT_TRUE(model->setData(cell, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(table.fieldByName(QStringLiteral("active"))->value().toInt(), 0);
    EXPECT_EQ(model->data(cell, Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(InitQGridTest, EditorsFollowTheFieldTypes)
{
    InitQGridFromFields(&form, view, &source);
    // A field with a time part gets no filter, while the pure date field below keeps its filter.
    EXPECT_FALSE(col("ticket_date")->filtering);
    EXPECT_EQ(col("ticket_date")->dateKind, Ui::GridDateKind::DateAndTime);
    EXPECT_TRUE(col("due_date")->filtering);
    EXPECT_EQ(col("due_date")->properties.editClass, Ui::EditPropertiesClass::Date);
    EXPECT_EQ(col("due_date")->dateKind, Ui::GridDateKind::DateOnly);
    EXPECT_EQ(col("price")->properties.horzAlignment, Qt::AlignRight);
    EXPECT_EQ(col("net")->properties.editClass, Ui::EditPropertiesClass::Text);
    // The footer formats come from the fields' display formats; text columns have none.
    EXPECT_EQ(col("net")->footerFormat, QStringLiteral("#,##0 kg"));
    EXPECT_EQ(col("net")->groupFooterFormat, QStringLiteral("#,##0 kg"));
    EXPECT_TRUE(col("customer_id")->footerFormat.isEmpty());
    // The build sets only the footer format; the kind of summary is chosen here, and the view is
    // notified before the text is read. The sum 6600 in the format of net gives 6,600 kg.
    col("net")->footerKind = Ui::GridSummaryKind::Sum;
    view->summariesChanged();
    EXPECT_EQ(view->footerText(col("net")), QStringLiteral("6,600 kg"));
}

TEST_F(InitQGridTest, ThePlainBuilderLeavesBooleansAndCalculatedFieldsAlone)
{
    Data::MemTable calculated;
    calculated.addFieldDef(QStringLiteral("net"), Data::FieldType::Integer);
    calculated.addFieldDef(QStringLiteral("done"), Data::FieldType::Boolean);
    // The standard builder makes a calculated field read-only and gives a boolean a check box. The
    // plain builder, run on the same view afterwards, must undo both.
    calculated.addCalculatedField(QStringLiteral("net_tons"), Data::FieldType::Float);
    calculated.open();
    Data::DataSource calculatedSource(&calculated);
    InitQGridFromFields(&form, view, &calculatedSource);
    EXPECT_FALSE(view->findColumnByFieldName(QStringLiteral("net_tons"))->properties.editing);
    EXPECT_EQ(view->findColumnByFieldName(QStringLiteral("done"))->properties.editClass, Ui::EditPropertiesClass::CheckBox);
    InitQGridFromFieldsPlain(&form, view, &calculatedSource);
    EXPECT_TRUE(view->findColumnByFieldName(QStringLiteral("net_tons"))->properties.editing);
    EXPECT_EQ(view->findColumnByFieldName(QStringLiteral("done"))->properties.editClass, Ui::EditPropertiesClass::Text);
}

TEST_F(InitQGridTest, AClosedDatasetKeepsTheStandardViewButEmptiesThePlainOne)
{
    InitQGridFromFields(&form, view, &source);
    // The footer item shows whether a builder returns early or clears the view: it survives the
    // standard builder on a closed dataset and disappears with the plain one.
    AddFooterCountItem(view, col("net"), QString());
    table.close();
    InitQGridFromFields(&form, view, &source);
    EXPECT_EQ(view->columnCount(), int(std::size(FixtureFields)));
    EXPECT_EQ(view->footerSummaryItems.size(), 1);
    // The plain builder clears first and still binds the source, so the view ends up empty but
    // connected. With a null source it is unbound as well.
    InitQGridFromFieldsPlain(&form, view, &source);
    EXPECT_EQ(view->columnCount(), 0);
    EXPECT_TRUE(view->footerSummaryItems.isEmpty());
    EXPECT_EQ(view->dataSource(), &source);
    InitQGridFromFieldsPlain(&form, view, nullptr);
    EXPECT_EQ(view->dataSource(), nullptr);
}

TEST_F(InitQGridTest, FooterItemsCountAndSumTheRowsThatPassTheFilter)
{
    InitQGridFromFieldsPlain(&form, view, &source);
    view->setFooterVisible(true);
    // This column has no field of its own, so the count item takes its field name from the
    // argument. The sum below sits on a column that has a field, and there the argument is not
    // used.
    GridColumn *unbound = view->createColumn();
    Ui::GridSummaryItem &count = AddFooterCountItem(view, unbound, QStringLiteral("net"));
    EXPECT_EQ(count.fieldName, QStringLiteral("net"));
    EXPECT_EQ(view->footerText(unbound), QStringLiteral("Count: 12"));
    // The item's own format replaces the one taken from the field, so 6600 appears as 6,600.00
    // without the kg.
    AddFooterSumItem(view, col("net"), QStringLiteral("ignored")).format = QStringLiteral("#,##0.00;(-#,##0.00)");
    EXPECT_EQ(view->footerSummaryItems.last().fieldName, QStringLiteral("net"));
    EXPECT_EQ(view->footerText(col("net")), QStringLiteral("6,600.00"));
    // The filter compares display texts, hence the kg in the values. Rows 1 and 2 pass, which
    // leaves a count of 2 and a sum of 100 + 200 = 300.
    view->setFilterConditions({{QStringLiteral("net"), {QStringLiteral("100 kg"), QStringLiteral("200 kg")}}});
    EXPECT_EQ(view->footerText(unbound), QStringLiteral("Count: 2"));
    EXPECT_EQ(view->footerText(col("net")), QStringLiteral("300.00"));
}

TEST_F(InitQGridTest, TheLayoutBuilderGivesOneItemPerFieldName)
{
    Ui::GridLayoutView cards(Ui::GridLayoutView::Kind::Layout);
    cards.setObjectName(QStringLiteral("cxGridFrameQGridDBLayoutView1"));
    InitQGridLayoutFromFields(&form, &cards, &source);
    ASSERT_EQ(cards.itemCount(), int(std::size(FixtureFields)));
    EXPECT_EQ(cards.items()[2]->objectName(), QStringLiteral("cxGridFrameQGridDBLayoutView1Column2"));
    // The field is called ML_UUID, so this also shows that items are found regardless of letter
    // case.
    EXPECT_FALSE(cards.findItemByFieldName(QStringLiteral("ml_uuid"))->properties.editing);
    EXPECT_FALSE(cards.findItemByFieldName(QStringLiteral("ticket_date"))->filtering);
    EXPECT_FALSE(cards.findItemByFieldName(QStringLiteral("customer_id"))->visible);
    EXPECT_EQ(cards.dataSource(), &source);
}

TEST_F(InitQGridTest, CreateColumnsFromFieldsFallsBackToTheViewsOwnSource)
{
    InitQGridFromFieldsPlain(&form, view, &source);
    // Clearing the columns leaves the data source bound, and the call without a source argument
    // reads the fields from there. A view with no source simply gets no columns.
    view->clearColumns();
    CreateColumnsFromFields(view);
    EXPECT_EQ(view->columnCount(), int(std::size(FixtureFields)));
    Ui::GridTableView unbound;
    CreateColumnsFromFields(&unbound);
    EXPECT_EQ(unbound.columnCount(), 0);
}

TEST_F(InitQGridTest, ClearingAGridEmptiesTableAndCardViewsButNotLayoutViews)
{
    Ui::Grid grid;
    // This local name hides the fixture's dataset of the same name; source still points to the
    // dataset, not to this view.
    auto *table = new Ui::GridTableView;
    auto *cards = new Ui::GridLayoutView(Ui::GridLayoutView::Kind::Card);
    auto *layout = new Ui::GridLayoutView(Ui::GridLayoutView::Kind::Layout);
    grid.addLevel(QStringLiteral("table"), table);
    grid.addLevel(QStringLiteral("cards"), cards);
    grid.addLevel(QStringLiteral("layout"), layout);
    InitQGridFromFields(&form, table, &source);
    table->setFooterVisible(true);
    AddFooterCountItem(table, table->column(0), QString());
    // Both layout views are filled by the same builder, so their different outcome after ClearGrid
    // comes from their kind alone.
    InitQGridLayoutFromFields(&form, cards, &source);
    InitQGridLayoutFromFields(&form, layout, &source);
    ClearGrid(&grid);
    EXPECT_EQ(table->columnCount(), 0);
    EXPECT_FALSE(table->footerVisible());
    EXPECT_TRUE(table->footerSummaryItems.isEmpty());
    EXPECT_EQ(cards->itemCount(), 0);
    EXPECT_EQ(layout->itemCount(), int(std::size(FixtureFields)));
}

} // namespace
