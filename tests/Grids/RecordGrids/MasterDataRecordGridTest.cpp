/*
 * Checks the rows that the master-data and order-item set-ups build in a vertical grid. Each test
 * binds a module's named data source to an in-memory table, calls a set-up with the grid and that
 * module, and then reads back categories, rows, editors and visibility. The grid is reused for
 * several calls within a test, so a set-up must clear what the last one left, and must empty the
 * grid when the owner does not suit it. The field lists below decide which fields a set-up can
 * find.
 */
#include <gtest/gtest.h>

#include "Grids/InitVerticalGrid.h"
#include "Helper/Services/DMSystem.h"
#include "RecordGridModules.h"
#include "ModuleFixtures.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Tickets/Data/DMTicketNumber.h"

namespace {

using Kind = Ui::VerticalGridRow::Kind;

// A dataset with every field the set-up names: fields are made on demand from a generous list.
Data::MemTable *tableWith(QObject *owner, const QStringList &fields, bool open = true)
{
    auto *table = new Data::MemTable(owner);
    for (const QString &name : fields)
        table->addFieldDef(name, Data::FieldType::String, 20);
    // Records can be appended only after opening, so a table asked to stay closed gets neither. An
    // open one holds a single empty record.
    if (open) {
        table->open();
        table->appendRecord({});
    }
    return table;
}

// Each entry is a category caption and the number of its direct children, in grid order. A
// multi-editor row counts as one child however many cells it has, so the two adjustment fields of
// an order item give "Adjustments 1".
QStringList categoriesWithCounts(const Ui::VerticalGrid &grid)
{
    QStringList list;
    for (const Ui::VerticalGridRow *row : grid.topLevelRows())
        list << QStringLiteral("%1 %2").arg(row->caption).arg(row->children().size());
    return list;
}

const QStringList CustomerFields = {
    "customer_id", "name", "addr1", "addr2", "city", "province", "postal_code", "company_id", "invoice_unit",
    "payment_terms", "credit_limit", "balance", "pr_rule_name", "pct_discount", "unit_price_discount",
    "material_taxes_payable", "delivery_taxes_payable", "phone1_description", "phone1", "phone2_description", "phone2",
    "contact_name", "contact_email", "contact_other", "ticket_table", "ticket_unit", "print_ticket", "print_barcode",
    "print_daily_total", "print_contract_total", "auto_reset_daily_total", "hold", "print_cash_sale_details",
    "print_list_price", "report_path", "report_file_name", "invoice_path", "invoice_file_name", "pdf_write", "pdf_open",
    "pdf_folder", "pdf_file_name_format", "location_latitude", "location_longitude"};
const QStringList MaterialFields = {"material_code", "description", "parent_name", "source", "ticket_table", "ticket_unit",
                                    "print_ticket", "print_barcode", "invoice_unit", "unit_price", "additional_fee",
                                    "minimum_charge", "cost_unit", "cost_rate", "cost_fee", "charge_code", "cost_code",
                                    "taxes_payable"};
const QStringList SourceFields = {"source", "description", "location_latitude", "location_longitude"};
// Nine of these fields, loads_today to date_last_load, fill just six rows under Quantities,
// because some rows hold more than one field.
const QStringList ItemFields = {
    "item", "material_code", "description", "parent_name", "source", "zone", "ticket_table", "ticket_unit",
    "print_ticket", "print_barcode", "print_daily_total", "print_contract_total", "auto_reset_daily_total", "hold",
    "loads_today", "quantity_today", "loads_to_date", "quantity_to_date", "quantity_plan", "balance", "pct_complete",
    "date_first_load", "date_last_load", "loads_to_date_adjustment", "quantity_to_date_adjustment", "invoice_unit",
    "unit_price", "additional_fee", "minimum_charge", "pr_rule_name", "pct_discount", "unit_price_discount", "cost_unit",
    "cost_rate", "cost_fee", "item_cost_code", "cost_code", "taxes_payable"};

// Serves both the zone module and the haul rates of an order. The last three fields matter to the
// haul rates alone: the zone inspector shows no Price Rule category even though its table has
// them.
const QStringList ZoneFields = {"zone", "vehicle_type", "description", "parent_name", "charge_unit", "charge_rate",
                                "charge_fee", "minimum_charge", "minimum_quantity", "pay_unit", "pay_rate", "pay_fee",
                                "charge_code", "pay_code", "taxes_payable", "pr_rule_name", "pct_discount",
                                "unit_price_discount"};
const QStringList TaxRateFields = {"tax_id", "description", "rate", "type", "tag"};
const QStringList RegisterFields = {"table_name", "description", "label", "prefix", "prefix_seperator",
                                    "next_ticket_number", "invoice_path", "invoice_file_name"};
// Used for carriers and drivers alike. The seven fields from phone1_description on give five
// Contact Information rows, since each phone's description and number share a row.
const QStringList CarrierFields = {"carrier_id", "driver_id", "name", "phone1_description", "phone1",
                                   "phone2_description", "phone2", "contact_name", "contact_email", "contact_other"};

class MasterDataInspectorTest : public InspectorModuleTest {
protected:
    // Taking the module by reference lets stack objects and those from make be bound in the same
    // way. The table gets the module as its owner.
    template <class Module>
    void bindModule(Module &module, const char *sourceName, const QStringList &fields, bool open = true)
    {
        bindSource(&module, QString::fromLatin1(sourceName), tableWith(&module, fields, open));
    }

    QWidget form;
    Ui::VerticalGrid *grid = new Ui::VerticalGrid(&form);
};

TEST_F(MasterDataInspectorTest, CategoriesOfEachInspector)
{
    TDMCustomer &customers = *make<TDMCustomer>();
    TDMMaterial &materials = *make<TDMMaterial>();
    TDMSource &sources = *make<TDMSource>();
    TDMOrder order;
    bindModule(customers, "DataSourceCustomer", CustomerFields);
    bindModule(materials, "DataSourceMaterial", MaterialFields);
    bindModule(sources, "DataSourceSource", SourceFields);
    bindModule(order, "DataSourceItems", ItemFields);
    struct Case {
        TInitVerticalGridProc setUp;
        QObject *owner;
        QStringList categories;
    };
    const QList<Case> cases = {
        {InitVerticalGridCustomer, &customers,
         {"General 7", "Accounting 5", "Price Rule 3", "Taxes 2", "Contact Information 5", "Ticket Printing 10",
          "Ticket Format 2", "Invoice Format 2", "PDF Writer 4", "Location 2"}},
        {InitVerticalGridMaterial, &materials,
         {"General 4", "Ticket Printing 4", "Sales Information 4", "Cost Information 3", "Accounting 2", "Taxes 1"}},
        {InitVerticalGridSource, &sources, {"General 2", "Location 2"}},
        {InitVerticalGridOrderItem, &order,
         {"General 6", "Ticket Printing 8", "Quantities 6", "Adjustments 1", "Sales Information 4", "Price Rule 3",
          "Cost Information 3", "Accounting 2", "Taxes 1"}},
    };
    TDMZone &zones = *make<TDMZone>();
    TDMOrder haulRates;
    // A plain QObject is enough for the tax rates: that set-up goes by the data source it finds on
    // the owner and not by the owner's class.
    QObject taxRates;
    TDMTicketNumber &register_ = *make<TDMTicketNumber>();
    TDMCarrier &carriers = *make<TDMCarrier>();
    bindModule(zones, "DataSourceZone", ZoneFields);
    bindModule(haulRates, "DataSourceHaulRate", ZoneFields);
    bindModule(taxRates, "DataSourceTaxRate", TaxRateFields);
    bindModule(register_, "DataSourceTicketNumber", RegisterFields);
    bindModule(carriers, "DataSourceCarrier", CarrierFields);
    // One carrier module carries two sources with a table each, and the carrier and driver set-ups
    // must each pick their own by name.
    bindModule(carriers, "DataSourceDriver", CarrierFields);
    const QList<Case> more = {
        {InitVerticalGridZone, &zones,
         {"General 4", "Sales Information 5", "Cost Information 3", "Accounting 2", "Taxes 1"}},
        {InitVerticalGridHaulRate, &haulRates,
         {"General 4", "Sales Information 5", "Price Rule 3", "Cost Information 3", "Accounting 2", "Taxes 1"}},
        {InitVerticalGridTaxRate, &taxRates, {"General 5"}},
        {InitVerticalGridTicketNumber, &register_, {"General 6", "Invoice Format 2"}},
        {InitVerticalGridCarrier, &carriers, {"General 2", "Contact Information 5"}},
        {InitVerticalGridDriver, &carriers, {"General 3", "Contact Information 5"}},
    };
    // Any other module's class (or an owner without the data source) leaves the grid empty.
    TDMTruck &stranger = *make<TDMTruck>(0);
    // Every set-up runs twice in a row, so rows added on top of the old ones instead of replacing
    // them would show up as doubled categories.
    for (const Case &c : cases + more) {
        c.setUp(grid, c.owner, QString());
        c.setUp(grid, c.owner, QString());
        EXPECT_EQ(categoriesWithCounts(*grid), c.categories) << c.owner->metaObject()->className();
        // Whatever a set-up does to the dataset's controls while it builds, they must be enabled
        // again once it returns.
        EXPECT_FALSE(grid->dataSet()->controlsDisabled());
        // The truck module suits none of these set-ups. Calling with it while the grid is still
        // full proves that the old rows are removed, not just that no new ones come.
        c.setUp(grid, &stranger, QString());
        EXPECT_EQ(grid->rowCount(), 0);
    }
}

TEST_F(MasterDataInspectorTest, TheOrderItemsQuantitiesAreShownNotEntered)
{
    TDMOrder order;
    bindModule(order, "DataSourceItems", ItemFields);
    InitVerticalGridOrderItem(grid, &order, QString());
    int infoRows = 0;
    // A row with a valid colour of its own is taken for an information row; the others leave the
    // colour unset. All four must use the shared information style, so a change to that style
    // reaches them together.
    for (const Ui::VerticalGridRow *row : grid->allRows())
        if (row->contentStyle.color.isValid()) {
            EXPECT_EQ(row->contentStyle.color, GetDMSystem()->cxStyleVGridInfo.Color);
            ++infoRows;
        }
    EXPECT_EQ(infoRows, 4);
    // Rows can also be found by name, here PctComplete for the field pct_complete. The assertion
    // stops the test before a null row is dereferenced.
    const Ui::VerticalGridRow *progress = grid->findRow(QStringLiteral("PctComplete"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->properties.editClass, Ui::EditPropertiesClass::ProgressBar);
    EXPECT_FALSE(progress->focusing);
    for (const Ui::VerticalGridRow *row : grid->allRows()) {
        // Only rows with several cells are of interest from here on. Each of them sits under a
        // category, so parentRow can be read without a check.
        if (row->kind() != Kind::MultiEditor)
            continue;
        const bool adjustments = row->parentRow()->caption == QLatin1String("Adjustments");
        // The flag is compared, not just tested, so both directions are covered: cells under
        // Adjustments must accept input, and cells of other multi-editor rows must refuse it. A
        // running total is thus corrected through its adjustment and not by typing over it.
        for (const auto &cell : row->cells)
            EXPECT_EQ(cell.properties.editing, adjustments) << cell.fieldName.toStdString();
        if (adjustments) {
            // The captions leave out the word adjustment because the category already says it.
            EXPECT_EQ(row->cells[0].caption, QStringLiteral("Loads to Date"));
            EXPECT_EQ(row->cells[1].caption, QStringLiteral("Quantity"));
        }
    }
}

TEST_F(MasterDataInspectorTest, TheOrderItemZoneIsOptionalAndAClosedListGivesNothing)
{
    TDMOrder order;
    QStringList fields = ItemFields;
    // With all fields present General has six rows. Taking zone away must drop that one row
    // without an error, leaving "General 5".
    fields.removeAll(QStringLiteral("zone"));
    bindModule(order, "DataSourceItems", fields);
    InitVerticalGridOrderItem(grid, &order, QString());
    EXPECT_EQ(categoriesWithCounts(*grid).first(), QStringLiteral("General 5"));

    // The grid still shows the first order at this point, so the closed dataset has to clear both
    // the rows and the data source, not merely add nothing.
    TDMOrder closed;
    bindModule(closed, "DataSourceItems", ItemFields, false);
    InitVerticalGridOrderItem(grid, &closed, QString());
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->dataSource(), nullptr);
}

} // namespace

namespace {

TEST_F(MasterDataInspectorTest, TheTaxRateTagRowFollowsItsField)
{
    QObject taxRates;
    bindModule(taxRates, "DataSourceTaxRate", TaxRateFields);
    // The lookup must exist under this object name, as a child of the owner, before the set-up
    // runs, because a plain QObject has no member through which it could be reached.
    new Ui::EditRepositoryItem(Ui::EditRepositoryItem::Kind::LookupComboBox,
                               QStringLiteral("cxEditRepositoryTaxRateLookupComboBoxTaxType"), &taxRates);
    // No name is needed for the search, as bindModule has put just one data source on this owner.
    Data::Dataset *data = taxRates.findChild<Data::DataSource *>()->dataSet();
    // Hidden comes first, so the second pass also proves that a row once hidden is shown again
    // when its field is. The field is changed before each set-up because the row takes its
    // visibility from there.
    for (bool shown : {false, true}) {
        data->fieldByName(QStringLiteral("tag"))->setVisible(shown);
        InitVerticalGridTaxRate(grid, &taxRates, QString());
        // The tag row is built even when hidden, and allRows lists hidden rows too, so it stays
        // the last one in both passes.
        const Ui::VerticalGridRow *tag = grid->allRows().last();
        EXPECT_EQ(tag->fieldName, QStringLiteral("tag"));
        EXPECT_EQ(tag->visible, shown);
        EXPECT_EQ(tag->properties.editClass, Ui::EditPropertiesClass::CheckBox);
        // Index 0 is the General category, then come tax_id, description and rate at 1 to 3, which
        // puts type at 4.
        EXPECT_NE(grid->allRows().at(4)->repositoryItem, nullptr); // the tax type lookup
    }
}

TEST_F(MasterDataInspectorTest, CarrierRowsAreBoundByNameOnly)
{
    TDMCarrier &carriers = *make<TDMCarrier>();
    // Only carrier_id exists in this table, yet the full set of rows is expected: a row keeps its
    // field name whether or not the dataset has such a field.
    bindModule(carriers, "DataSourceCarrier", {"carrier_id"});
    InitVerticalGridCarrier(grid, &carriers, QString()); // missing fields raise nothing
    EXPECT_EQ(categoriesWithCounts(*grid), (QStringList{"General 2", "Contact Information 5"}));
    bindModule(carriers, "DataSourceDriver", CarrierFields);
    InitVerticalGridDriver(grid, &carriers, QString());
    // General takes index 0 and its three rows 1 to 3, Contact Information is 4, the two phone
    // rows are 5 and 6, contact_name is 7, and so contact_email is 8.
    const Ui::VerticalGridRow *email = grid->allRows().at(8);
    EXPECT_EQ(email->fieldName, QStringLiteral("contact_email"));
    EXPECT_EQ(email->properties.editClass, Ui::EditPropertiesClass::ButtonEdit);
    // The button editor must be the very item the system module owns, so the pointers are
    // compared.
    EXPECT_EQ(email->repositoryItem, GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail);
}

} // namespace
