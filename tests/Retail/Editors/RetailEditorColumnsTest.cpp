// The columns of the retail ticket editor's two grids, by field name, over datasets that have
// the fields named.
#include <gtest/gtest.h>

#include "Retail/Editors/InitQGridTicketRetail.h"
#include "Helper/Services/DMSkinController.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Core/SkinController.h"
#include "support/Data/DataFolder.h"

namespace {

// A module of the two data sources over memory tables of the given fields, with the lookup
// editors of the carriers and the weighers (and no driver editor).
class RetailEditorColumns : public testing::Test {
protected:
    void SetUp() override
    {
        // The system module's information colours come with the shipped files.
        PrepareTestDataFolder();
        // The carrier and weigher items are not handed over in the editors struct: the set-up
        // functions get the module, and these repositories hang on it. Keep the item names as they
        // are.
        repository = new Ui::EditRepository(&module);
        carriers = repository->createItem(Ui::EditRepositoryItem::Kind::LookupComboBox, "cxEditRepositoryRetailPrintLookupComboBoxCarrierID");
        weighers = repository->createItem(Ui::EditRepositoryItem::Kind::LookupComboBox, "cxEditRepositoryRetailPrintLookupComboBoxWeighedBy");
        memos = new Ui::EditRepository(&module);
        // The memo goes to the set-up through the struct instead. The driver editor is
        // deliberately left unset here, and the sales grid test relies on that.
        editors.noteMemo = memos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, "cxDBMemo1");
        view = new Ui::GridTableView;
        grid.addLevel("sales", view);
    }

    // Call it once in a test, before the set-up function. The fields must be defined before the
    // table opens, and the source's object name must be the one that the tested set-up expects:
    // DataSourceTicketInbound for sales, DataSourceTicketItem for lines. Strings get a size of 30,
    // other types 0.
    void useFields(const char *sourceName, std::initializer_list<std::pair<const char *, Data::FieldType>> fields)
    {
        for (const auto &[name, type] : fields)
            table.addFieldDef(QLatin1String(name), type, type == Data::FieldType::String ? 30 : 0);
        table.open();
        table.appendRecord({});
        source = new Data::DataSource(&module);
        source->setObjectName(QLatin1String(sourceName));
        source->setDataSet(&table);
    }

    // EXPECT_NE records a missing column by name but does not stop the test, and null is returned.
    // Callers dereference the result at once, so ask only for fields that were passed to
    // useFields.
    Ui::GridColumn *col(const char *name) const
    {
        Ui::GridColumn *column = view->findColumnByFieldName(QLatin1String(name));
        EXPECT_NE(column, nullptr) << name;
        return column;
    }

    // Names come in the view's column order, so comparing the list checks the order of the columns
    // as well as their visibility.
    QStringList visibleColumns() const
    {
        QStringList names;
        for (Ui::GridColumn *column : view->columns())
            if (column->visible)
                names << column->fieldName;
        return names;
    }

    // Declared first and so destroyed last: the repositories made with it as parent outlive the
    // grid, whose columns point to their items.
    QObject module;
    Ui::EditRepository *repository = nullptr;
    Ui::EditRepository *memos = nullptr;
    Ui::EditRepositoryItem *carriers = nullptr;
    Ui::EditRepositoryItem *weighers = nullptr;
    TRetailGridEditors editors;
    Data::MemTable table;
    Data::DataSource *source = nullptr;
    Ui::Grid grid;
    Ui::GridTableView *view = nullptr;
};

using F = Data::FieldType;

// Covers the sales columns one rule at a time: visibility, lookup editors, widths, locked fields
// and check boxes. The field list mixes letter case and Boolean with Integer flags on purpose,
// since the rules go by name.
TEST_F(RetailEditorColumns, TheSalesGridShowsTheSaleAndLocksWhatIsWorkedOut)
{
    useFields("DataSourceTicketInbound",
              {{"serial_number", F::Integer}, {"ticket_number", F::Integer}, {"ticket_date", F::DateTime}, {"truck_id", F::String},
               {"owner", F::String}, {"carrier_id", F::String}, {"driver", F::String}, {"customer_id", F::String},
               {"ticket_unit", F::String}, {"is_manual", F::Integer}, {"gross", F::Integer}, {"Gross_2", F::Integer}, {"tare", F::Integer},
               {"net", F::Integer}, {"note", F::String}, {"ML_UUID", F::String}, {"overload", F::Boolean}, {"manual_gross", F::Boolean},
               {"weighed_by", F::String}, {"payment_method", F::String}, {"flagged", F::Boolean}});
    ASSERT_TRUE(SetupTicketGridColumns(&grid, view, &module, editors));
    EXPECT_EQ(view->keyFieldNames, "serial_number");
    // Of the 21 fields 14 are shown. The seven hidden ones are serial_number, carrier_id, ML_UUID,
    // overload, manual_gross, weighed_by and payment_method; they still have columns, which is why
    // col() finds them below.
    EXPECT_EQ(visibleColumns(), (QStringList{"ticket_number", "ticket_date", "truck_id", "owner", "driver", "customer_id", "ticket_unit",
                                             "is_manual", "gross", "Gross_2", "tare", "net", "note", "flagged"}));

    // Both carrier fields get the same lookup and widths although only owner is shown, so a hidden
    // column is set up as fully as a visible one.
    for (const char *carrier : {"owner", "carrier_id"}) {
        EXPECT_EQ(col(carrier)->repositoryItem, carriers) << carrier;
        EXPECT_EQ(col(carrier)->minWidth, 150) << carrier;
        EXPECT_EQ(col(carrier)->width, 200) << carrier;
    }
    EXPECT_TRUE(col("owner")->visible);
    EXPECT_FALSE(col("carrier_id")->visible);
    EXPECT_EQ(col("driver")->width, 200) << "no driver editor: the widths still apply";
    EXPECT_EQ(col("driver")->repositoryItem, nullptr);

    EXPECT_FALSE(col("ML_UUID")->properties.editing) << "lists ignore letter case";
    EXPECT_FALSE(col("ML_UUID")->visible);
    // Gross_2 is visible but does not take the width of 100 that gross has on the next line: the
    // similar name is not enough.
    EXPECT_EQ(col("Gross_2")->width, -1);
    EXPECT_EQ(col("gross")->width, 100);
    EXPECT_EQ(col("gross")->headerAlignment, Qt::AlignRight);
    for (const char *locked : {"overload", "manual_gross"}) {
        EXPECT_FALSE(col(locked)->properties.editing) << locked;
        EXPECT_FALSE(col(locked)->visible) << locked;
    }
    EXPECT_FALSE(col("weighed_by")->visible);
    EXPECT_FALSE(col("weighed_by")->properties.editing);
    // The lookup is attached even though the column is hidden and locked, so being read-only does
    // not cost a column its repository item.
    EXPECT_EQ(col("weighed_by")->repositoryItem, weighers);
    EXPECT_EQ(col("ticket_unit")->headerAlignment, Qt::AlignLeft);
    EXPECT_EQ(col("ticket_unit")->width, 100);
    EXPECT_FALSE(col("net")->properties.editing) << "worked out from gross and tares";
    EXPECT_EQ(col("note")->repositoryItem, editors.noteMemo);
    EXPECT_EQ(col("note")->width, 200);
    // The popup is expected to be as wide as the note column, 200 for both.
    EXPECT_EQ(editors.noteMemo->popupWidth, 200);
    // One field is Boolean and the other Integer, yet both must behave alike: two states stored as
    // 1 and 0, no grayed third state, and a click that posts at once.
    for (const char *box : {"flagged", "is_manual"}) {
        EXPECT_TRUE(col(box)->checkPostsAtOnce()) << box;
        EXPECT_EQ(col(box)->checkedValue(), 1) << box;
        EXPECT_EQ(col(box)->uncheckedValue(), 0) << box;
        EXPECT_FALSE(col(box)->properties.allowGrayed) << box;
    }
    EXPECT_TRUE(view->options.multiSelect);
    EXPECT_TRUE(view->options.persistentMultiSelect);
    EXPECT_TRUE(view->options.checkBoxesOnRows);
}

// Compares a locked column, net, with an editable one, ticket_number, first without skins and then
// with them.
TEST_F(RetailEditorColumns, ReadOnlyColumnsTakeTheInfoColoursOnlyWithoutSkins)
{
    useFields("DataSourceTicketInbound", {{"ticket_number", F::Integer}, {"net", F::Integer}});
    Ui::SkinController skins;
    std::unique_ptr<TDMSkinController> controller;
    // The global is filled only if nothing has set it yet. The unique_ptr owns the module made
    // here and frees it when the test ends, so the global is cleared at the bottom in that case
    // only; a module that was already there is left alone.
    if (!DMSkinController)
        DMSkinController = (controller = std::make_unique<TDMSkinController>()).get();
    const TDMSystem::VGridStyle info = GetDMSystem()->cxStyleVGridInfo;
    // The order matters. The first pass gives net the information colours, and the second runs the
    // set-up again on the same view and expects them gone, so it also proves that old colours are
    // removed. Starting with skins would not show that.
    for (bool skinned : {false, true}) {
        skins.setUseSkins(skinned);
        ASSERT_TRUE(SetupTicketGridColumns(&grid, view, &module, editors));
        const Ui::RowStyle style = col("net")->contentStyle;
        // A default QColor is an invalid colour, which here stands for no colour of the column's
        // own.
        EXPECT_EQ(style.color, skinned ? QColor() : info.Color) << skinned;
        EXPECT_EQ(style.textColor, skinned ? QColor() : info.TextColor) << skinned;
        EXPECT_FALSE(col("ticket_number")->contentStyle.isSet()) << "an editable column keeps its colours";
    }
    skins.setUseSkins(false);
    if (controller)
        DMSkinController = nullptr;
}

// Lines must stay in their stored order and their money columns must be ready to sum, so this
// checks the sort, the locked fields and the footer together.
TEST_F(RetailEditorColumns, TheItemGridKeepsTheLinesInOrderAndSumsTheMoney)
{
    useFields("DataSourceTicketItem",
              {{"serial_number", F::Integer}, {"ticket_number", F::Integer}, {"owner", F::String}, {"gross", F::Integer}, {"tare", F::Integer},
               {"net", F::Integer}, {"item_description", F::String}, {"item_uom", F::String}, {"item_qty", F::Float},
               {"item_tare", F::Float}, {"item_net", F::Float}, {"shipto_note", F::String}, {"material_code", F::String},
               {"manual_gross", F::Integer}, {"manual_tare", F::Integer}, {"overload", F::Integer}, {"item_sub_total", F::Float},
               {"item_tax_total", F::Float}, {"item_total", F::Float}});
    // SetUp leaves this memo unset because only the item grid test needs it. It has to be in the
    // struct before the set-up runs, or shipto_note could not be given it.
    editors.shipToNoteMemo = memos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, "cxDBMemo4");
    ASSERT_TRUE(SetupTicketItemGridColumns(&grid, view, &module, editors));
    // Eleven of the 19 fields are shown. The hidden eight are the two numbers, the three flags and
    // the three money totals.
    EXPECT_EQ(visibleColumns(), (QStringList{"owner", "gross", "tare", "net", "item_description", "item_uom", "item_qty", "item_tare",
                                             "item_net", "shipto_note", "material_code"}));
    // The user can neither sort nor filter by a column, visible or hidden, so the grid's own order
    // holds and no line is filtered out of view.
    for (Ui::GridColumn *column : view->columns()) {
        EXPECT_FALSE(column->sorting) << column->fieldName.toStdString();
        EXPECT_FALSE(column->filtering) << column->fieldName.toStdString();
    }
    ASSERT_EQ(view->sortedColumns().size(), 1);
    // The one sort is on ticket_number, which is hidden and has sorting switched off for the user;
    // the order set by the code applies all the same.
    EXPECT_EQ(view->sortedColumns().first()->fieldName, "ticket_number");
    EXPECT_EQ(view->sortedColumns().first()->sortOrder(), Ui::GridSortOrder::Ascending);

    EXPECT_FALSE(col("item_uom")->properties.editing);
    EXPECT_EQ(col("item_uom")->headerAlignment, Qt::AlignLeft);
    // Minimum and actual width are both 100 and automatic sizing is off, so these two columns keep
    // room for their edit buttons when the others are resized.
    for (const char *quantity : {"item_qty", "item_tare"}) {
        EXPECT_EQ(col(quantity)->minWidth, 100) << quantity;
        EXPECT_EQ(col(quantity)->width, 100) << quantity;
        EXPECT_FALSE(col(quantity)->autoWidthSizable) << quantity;
        EXPECT_TRUE(col(quantity)->properties.showEditButtons) << quantity;
        EXPECT_TRUE(col(quantity)->properties.editing) << quantity;
    }
    // These fields are Integer here, so the check box has to come from the set-up and not from a
    // Boolean field type.
    for (const char *flag : {"manual_gross", "manual_tare", "overload"}) {
        EXPECT_TRUE(col(flag)->showsCheckBox()) << flag;
        EXPECT_FALSE(col(flag)->properties.editing) << flag;
        EXPECT_FALSE(col(flag)->visible) << flag;
    }
    EXPECT_FALSE(col("net")->properties.editing);
    EXPECT_EQ(col("shipto_note")->repositoryItem, editors.shipToNoteMemo);
    EXPECT_EQ(col("owner")->repositoryItem, carriers);
    // The carrier column is narrower here than in the sales grid: 150 against 200, with the same
    // lookup item.
    EXPECT_EQ(col("owner")->width, 150);

    // The sums are defined while the footer is still hidden, so showing it later takes a single
    // call and no second set-up.
    EXPECT_FALSE(view->footerVisible());
    for (const char *money : {"item_sub_total", "item_tax_total", "item_total"})
        EXPECT_EQ(col(money)->footerKind, Ui::GridSummaryKind::Sum) << money;
    view->setFooterVisible(true);
    EXPECT_TRUE(view->footerVisible());
}

// The source has the right name and a dataset with a field, so the closed state alone must make
// the set-up return false. It must also leave the view without a single column, not half filled.
TEST_F(RetailEditorColumns, AClosedDatasetGivesNoColumnsAndNoSetUp)
{
    useFields("DataSourceTicketItem", {{"serial_number", F::Integer}});
    table.close();
    EXPECT_FALSE(SetupTicketItemGridColumns(&grid, view, &module, editors));
    EXPECT_EQ(view->columnCount(), 0);
}

} // namespace
