/*
 * Tests the inspectors of an order and of its two location lists. Each test puts in-memory tables
 * behind the order module's named sources, runs a set-up on the vertical grid and looks rows up by
 * field name. Besides layout and editors, the tests cover what happens when the owner is of the
 * wrong class, when a field is absent, and when a lookup's list columns need widths. The widths
 * depend on a global character width, which the fixture resets after each test.
 */
#include <gtest/gtest.h>

#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridHelpers.h"
#include "RecordGridModules.h"
#include "ModuleFixtures.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace {

using Kind = Ui::VerticalGridRow::Kind;

const QStringList OrderFields = {
    "contract_id", "owner", "description", "internal_contract_id", "purchase_order", "source_id", "effective_date",
    "expiry_date", "company_id", "invoice_unit", "contract_type", "pr_rule_name", "pct_discount", "unit_price_discount",
    "material_taxes_payable", "delivery_taxes_payable", "phone1_description", "phone1", "phone2_description", "phone2",
    "contact_name", "contact_email", "contact_other", "ticket_table", "ticket_unit", "print_ticket", "print_barcode",
    "print_daily_total", "print_contract_total", "auto_reset_daily_total", "hold", "print_cash_sale_details",
    "report_path", "report_file_name", "pdf_write", "pdf_open", "pdf_folder", "pdf_file_name_format",
    "location_latitude", "location_longitude"};
// Both location lists share these fields, so a row or category that appears in only one inspector
// is the set-up's choice and not due to the data.
const QStringList LocationFields = {"item", "description", "ticket_date", "location_latitude", "location_longitude"};
const QStringList ItemListFields = {"item", "material_code", "description", "parent_name", "source", "ticket_unit"};

// If the owner already has a source of this name, that one is returned with the new table behind
// it. The size applies to each field and matters where column widths are derived from it.
Data::DataSource *addSource(QObject *owner, const QString &name, const QStringList &fields, int size = 20)
{
    auto *table = new Data::MemTable(owner);
    for (const QString &field : fields)
        table->addFieldDef(field, Data::FieldType::String, size);
    table->open();
    table->appendRecord({});
    return bindSource(owner, name, table);
}

QStringList captions(const Ui::VerticalGrid &grid)
{
    QStringList list;
    for (const Ui::VerticalGridRow *row : grid.topLevelRows())
        list << row->caption;
    return list;
}

// Returns the first match, or null if there is none. A multi-editor row is found by its first cell
// only: effective_date finds the Duration row, but the field of its second cell would not. Such a
// row must have at least one cell.
const Ui::VerticalGridRow *rowOf(const Ui::VerticalGrid &grid, const QString &field)
{
    for (const Ui::VerticalGridRow *row : grid.allRows())
        if (row->fieldName == field || (row->kind() == Kind::MultiEditor && row->cells.first().fieldName == field))
            return row;
    return nullptr;
}

class OrderInspectorTest : public InspectorModuleTest {
protected:
    void SetUp() override
    {
        // The base set-up prepares the database and settings first, and only then can the order
        // module be created.
        InspectorModuleTest::SetUp();
        order = make<TDMOrder>();
    }
    void TearDown() override
    {
        // The width is a global, so a value set by one test would otherwise carry over into the
        // column sizes of the next.
        GridAverageCharWidth = 0;
        InspectorModuleTest::TearDown();
    }
    QWidget form;
    Ui::VerticalGrid *grid = new Ui::VerticalGrid(&form);
    TDMOrder *order = nullptr;
};

TEST_F(OrderInspectorTest, TheOrderInspector)
{
    Data::DataSource *source = addSource(order, QStringLiteral("DataSourceOrder"), OrderFields);
    // Made before the set-up runs, since the phone rows pick the lookup up by its object name from
    // the order module.
    new Ui::EditRepositoryItem(Ui::EditRepositoryItem::Kind::LookupComboBox,
                               QStringLiteral("cxEditRepositoryContractLookupComboBoxPhoneDescription"), order);
    // The second call must leave the same categories, not a second set below the first.
    InitVerticalGridOrder(grid, order, QString());
    InitVerticalGridOrder(grid, order, QString());
    EXPECT_EQ(captions(*grid), (QStringList{"General", "Duration", "Accounting", "Price Rule", "Taxes", "Contact Information",
                                            "Ticket Printing", "Ticket Format", "PDF Writer", "Location"}));
    EXPECT_EQ(grid->dataSource(), source);
    const Ui::VerticalGridRow *description = rowOf(*grid, QStringLiteral("description"));
    EXPECT_EQ(description->properties.editClass, Ui::EditPropertiesClass::Memo);
    EXPECT_EQ(description->height, 80);
    // Both dates of the order share one row, which is found through its first cell.
    const Ui::VerticalGridRow *duration = rowOf(*grid, QStringLiteral("effective_date"));
    ASSERT_EQ(duration->cells.size(), 2);
    EXPECT_EQ(duration->cells[1].properties.editClass, Ui::EditPropertiesClass::Date);
    EXPECT_EQ(rowOf(*grid, QStringLiteral("phone2_description"))->cells[0].repositoryItem->objectName(),
              QStringLiteral("cxEditRepositoryContractLookupComboBoxPhoneDescription"));
    EXPECT_EQ(rowOf(*grid, QStringLiteral("hold"))->properties.editClass, Ui::EditPropertiesClass::CheckBox);
    EXPECT_FALSE(grid->cellAutoHeight);
}

TEST_F(OrderInspectorTest, WrongOwnersAndMissingFields)
{
    // The customer module is no order module, whatever sources it holds.
    TDMCustomer *customers = make<TDMCustomer>();
    // The source has the right name and every field, so only the owner's class can be the reason
    // for the empty grid.
    addSource(customers, QStringLiteral("DataSourceOrder"), OrderFields);
    InitVerticalGridOrder(grid, customers, QString());
    EXPECT_EQ(grid->rowCount(), 0);
    InitVerticalGridPlacedAt(grid, customers, QString());
    EXPECT_EQ(grid->dataSource(), nullptr);

    QStringList fields = OrderFields;
    fields.removeAll(QStringLiteral("pr_rule_name"));
    fields.removeAll(QStringLiteral("expiry_date")); // a multi-editor cell: no error for it
    Data::DataSource *source = addSource(order, QStringLiteral("DataSourceOrder"), fields);
    // An ordinary row insists on its field, so the absent pr_rule_name throws, while the absent
    // expiry_date in the earlier Duration row does not.
    EXPECT_THROW(InitVerticalGridOrder(grid, order, QString()), VdError);
    // Building stops where the error arises: Price Rule has its heading, and Taxes and the
    // categories after it are never reached.
    EXPECT_EQ(captions(*grid), (QStringList{"General", "Duration", "Accounting", "Price Rule"}));
    // The controls must be enabled again even when the set-up leaves by an exception, or views of
    // this dataset would stay frozen.
    EXPECT_FALSE(source->dataSet()->controlsDisabled());
}

TEST_F(OrderInspectorTest, LocationOneHasNoItemLocationTwoNoLocationCategory)
{
    addSource(order, QStringLiteral("DataSourceItems"), ItemListFields);
    addSource(order, QStringLiteral("DataSourcePlacedAt"), LocationFields);
    InitVerticalGridPlacedAt(grid, order, QString());
    EXPECT_EQ(captions(*grid), (QStringList{"General", "Location"}));
    // The table does have an item field, so the absent row shows that this inspector does not
    // offer it.
    EXPECT_EQ(rowOf(*grid, QStringLiteral("item")), nullptr);
    EXPECT_EQ(rowOf(*grid, QStringLiteral("description"))->height, 80);

    Data::DataSource *stations = addSource(order, QStringLiteral("DataSourceStation"), LocationFields);
    // An invisible field still gets its row and its lookup; only the row's visible flag follows
    // the field.
    stations->dataSet()->fieldByName(QStringLiteral("item"))->setVisible(false);
    InitVerticalGridStation(grid, order, QString());
    EXPECT_EQ(captions(*grid), QStringList{"General"});
    EXPECT_FALSE(rowOf(*grid, QStringLiteral("item"))->visible);
    EXPECT_EQ(rowOf(*grid, QStringLiteral("item"))->repositoryItem, order->cxEditRepositoryContractLookupComboBoxItemID);
    EXPECT_TRUE(rowOf(*grid, QStringLiteral("ticket_date"))->visible);
}

TEST_F(OrderInspectorTest, LocationTwoSizesTheOrderItemLookup)
{
    addSource(order, QStringLiteral("DataSourceStation"), LocationFields);
    // With a size of 60 every field is wider than the limits expected below, so the result shows
    // the limits and not the field sizes.
    Data::DataSource *items = addSource(order, QStringLiteral("DataSourceItems"), ItemListFields, 60);
    auto *lookup = new Ui::EditRepositoryItem(Ui::EditRepositoryItem::Kind::LookupComboBox,
                                              QStringLiteral("cxEditRepositoryContractLookupComboBoxItemID"), order);
    lookup->listSource = items;
    // The columns start with width 0, which leaves the set-up to fill in each one.
    for (const QString &field : ItemListFields)
        lookup->listColumns.append({field, 0, 0, true});
    GridAverageCharWidth = 7;
    InitVerticalGridStation(grid, order, QString());
    QList<int> widths;
    for (const auto &column : lookup->listColumns)
        widths << column.width;
    // Uncapped, each column would be 60 * 7 = 420 wide. The third, description, is held to 40
    // characters or 280, and the others to 20 characters or 140.
    EXPECT_EQ(widths, (QList<int>{20 * 7, 20 * 7, 40 * 7, 20 * 7, 20 * 7, 20 * 7}));
    EXPECT_EQ(rowOf(*grid, QStringLiteral("item"))->repositoryItem, lookup);
}

} // namespace
