/*
 * Checks the columns that the customer, truck, order, carrier, ticket-number and printer set-ups,
 * among others, produce in a table view. A case binds a small table to a module's named source,
 * runs the routine on the shared view and compares the text from DescribeColumns, which covers
 * editors as well as states such as hidden or readonly. Further tests look at key fields and view
 * options, and at a layout view that gets the same editors but hides fewer fields. The fixture
 * also keeps the global DMPrinter alive for as long as the modules exist.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GridColumnDescription.h"
#include "Grids/Modules/InitQGridMasterData.h"
#include "Grids/Modules/InitQGridOrders.h"
#include "Grids/Modules/InitQGridReferenceTables.h"
#include "Grids/Modules/InitQGridTicketPrinting.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTaxRate.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "RecordGridModules.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Tickets/Data/DMTicketNumber.h"

namespace {

// The column set-ups of the master, order, reference and ticket-printing tables, each over a
// small table of the module's data source.
class TableGridColumnsTest : public InspectorModuleTest {
protected:
    // The base part runs first so that the database is ready before the printer module is built.
    // The module goes into the global DMPrinter, which the code under test reads for itself, and
    // not into the list that make fills.
    void SetUp() override
    {
        InspectorModuleTest::SetUp();
        DMPrinter = new TDMPrinter(nullptr);
    }
    // The base part runs first here too, so the modules from make are destroyed while DMPrinter
    // still exists. The global is then set to null so that no later test sees a dangling pointer,
    // and the alerter shared by the ticket printers goes last, when none of them is left.
    void TearDown() override
    {
        InspectorModuleTest::TearDown();
        delete DMPrinter;
        DMPrinter = nullptr;
        TDMTicketPrinter::FreeSharedEventAlerter();
    }

    // A table of text fields, those named in `invisible` marked not to show.
    Data::MemTable *table(QObject *owner, const QStringList &fields, const QStringList &invisible = {})
    {
        // The owner given here is the module or form the table belongs to, so the tests never
        // delete a table themselves.
        auto *made = new Data::MemTable(owner);
        for (const QString &name : fields)
            made->addFieldDef(name, Data::FieldType::String, 20);
        made->open();
        // Visibility is set on the fields of the opened table. Each name must also be in the field
        // list, because the result of findField is used unchecked.
        for (const QString &name : invisible)
            made->findField(name)->setVisible(false);
        return made;
    }

    // Has to be declared before the view, which is built on it.
    QWidget form;
    Ui::GridTableView *view = new Ui::GridTableView(&form);
};

// The tables deliberately mix letter cases, because the routines do not treat every name alike.
// Hold, HOLD, Remarks, TAG and ROWID are still recognised and get their check box or hidden state,
// whereas Province and Invoice_Path get no editor although their lower-case forms do. A change in
// how names are compared would alter one of the two groups.
TEST_F(TableGridColumnsTest, EachSetUpGivesItsColumnsTheirEditorsAndStates)
{
    using Routine = std::function<bool(Ui::GridTableView *, QObject *)>;
    // These three modules serve several cases: customers three, orders six and carriers two. Each
    // case uses a different source name on the shared module, so a routine that picked the wrong
    // source would describe the wrong fields.
    auto *customers = make<TDMCustomer>();
    auto *orders = make<TDMOrder>();
    auto *carriers = make<TDMCarrier>();
    // One case covers one routine. The name only labels failures, and the module and source name
    // together say where the table is bound.
    struct Case {
        const char *name;
        QObject *module;
        const char *sourceName;
        // A wrapper and not a plain function pointer, because the signatures differ: the carrier
        // and driver routines also take the name of their data source.
        Routine routine;
        QStringList fields;
        // Fields the dataset itself marks as not shown. Their columns must come out hidden even
        // where the routine would show them, as with fax for the carrier and item for the second
        // location list.
        QStringList invisible;
        // An entry is the field name, a colon, the editor if there is one, and then the states.
        // For example, "pct_complete:progress hidden width=200" is a hidden progress bar of width
        // 200. A column with nothing special is left out, so customer_id has no entry in the
        // customer case but has one in the order case, where it is hidden. For the ticket printers
        // even description is listed, because no column there can be sorted or filtered.
        QStringList expected;
    } cases[] = {
        {"customer", customers, "DataSourceCustomer", [](auto *v, auto *m) { return InitQGridCustomer(nullptr, v, m); },
         {"customer_id", "company_id", "city", "province", "Province", "phone1_description", "ticket_table", "invoice_unit",
          "payment_terms", "material_taxes_payable", "contact_email", "pr_rule_name", "print_ticket", "pdf_write", "Hold",
          "print_list_price", "shipto_name", "report_path"},
         {},
         {"company_id:cxEditRepositoryLookupTableLookupComboBoxCompanyID", "city:cxEditRepositoryCustomerLookupComboBoxCity",
          "province:cxEditRepositorySystemComboBoxProvince", "phone1_description:cxEditRepositoryCustomerLookupComboBoxPhoneDescription",
          "ticket_table:cxEditRepositoryLookupTableLookupComboBoxTableName", "invoice_unit:cxEditRepositoryLookupTableLookupComboBoxUnitID",
          "payment_terms:cxEditRepositoryLookupTableLookupComboBoxPaymentTerms",
          "material_taxes_payable:cxEditRepositoryLookupTableCheckComboBoxTaxRate",
          "contact_email:cxEditRepositorySystemButtonEditSendEmail", "pr_rule_name:cxEditRepositoryPriceRuleLookupComboBox",
          "print_ticket:check", "pdf_write:check hidden", "Hold:check hidden", "print_list_price:check hidden", "shipto_name:hidden",
          "report_path:hidden"}},
        {"ship-to", customers, "DataSourceCustomerShipping", [](auto *v, auto *m) { return InitQGridCustomerShipping(nullptr, v, m); },
         {"row_id", "city", "phone2_description", "contact_email", "email_ticket", "email_ticket_via"},
         {},
         {"row_id:readonly hidden", "city:cxEditRepositoryCustomerLookupComboBoxCity",
          "phone2_description:cxEditRepositoryCustomerLookupComboBoxPhoneDescription",
          "contact_email:cxEditRepositorySystemButtonEditSendEmail", "email_ticket:cxEditRepositoryCustomerCheckBoxEmailTicket",
          "email_ticket_via:cxEditRepositoryEmailLookupComboBoxEmailVia"}},
        {"contact", customers, "DataSourceCustomerContact", [](auto *v, auto *m) { return InitQGridCustomerContact(nullptr, v, m); },
         {"row_id", "first_name", "salutation", "job_title", "email_ticket_via", "phone1_description", "phone2_description", "Remarks"},
         {},
         {"row_id:readonly hidden", "salutation:cxEditRepositoryCustomerLookupComboBoxSalutation hidden",
          "job_title:cxEditRepositoryCustomerLookupComboBoxJobTitle", "email_ticket_via:cxEditRepositoryEmailLookupComboBoxEmailVia hidden",
          "phone1_description:cxEditRepositoryCustomerLookupComboBoxPhoneDescription",
          "phone2_description:cxEditRepositoryCustomerLookupComboBoxPhoneDescription hidden", "Remarks:hidden"}},
        {"truck", make<TDMTruck>(0), "DataSourceTruck", [](auto *v, auto *m) { return InitQGridTruck(nullptr, v, m); },
         {"truck_id", "driver", "owner", "description", "type_description", "manual_tare", "agw", "customer_id", "contract_item",
          "vehicle_type", "trailer_1", "allow_overloads", "use_stored_tare", "image_driver", "total_tare", "Allowed"},
         {},
         {"driver:cxEditRepositoryTruckLookupComboBoxDriver", "owner:cxEditRepositoryTruckLookupComboBoxCarrierID",
          "description:cxEditRepositoryTruckLookupComboBoxDescription", "type_description:readonly",
          "manual_tare:cxEditRepositoryTruckCheckBoxManualTare readonly caption=Tare Method",
          "customer_id:cxEditRepositoryContractLookupComboBoxCustomerID", "contract_item:cxEditRepositoryContractLookupComboBoxItemID",
          "vehicle_type:cxEditRepositoryLookupTableLookupComboBoxVehicleType", "trailer_1:cxEditRepositoryTruckLookupComboBoxTrailer1",
          "allow_overloads:check", "use_stored_tare:cxEditRepositoryTruckLookupComboBoxAutoCompleteMode", "image_driver:hidden",
          "total_tare:readonly", "Allowed:readonly"}},
        {"order", orders, "DataSourceOrder", [](auto *v, auto *m) { return InitQGridOrder(nullptr, v, m); },
         {"contract_id", "customer_id", "company_id", "source_id", "contract_type", "print_ticket", "HOLD", "pr_rule_name",
          "delivery_taxes_payable", "purchase_order"},
         {},
         {"customer_id:noedit nofocus hidden", "company_id:cxEditRepositoryLookupTableLookupComboBoxCompanyID hidden",
          "source_id:cxEditRepositoryLookupTableLookupComboBoxSource hidden",
          "contract_type:cxEditRepositoryLookupTableLookupComboBoxPaymentTerms", "print_ticket:check hidden", "HOLD:check hidden",
          "pr_rule_name:cxEditRepositoryPriceRuleLookupComboBox",
          "delivery_taxes_payable:cxEditRepositoryLookupTableCheckComboBoxTaxRate"}},
        {"order item", orders, "DataSourceItems", [](auto *v, auto *m) { return InitQGridOrderItem(nullptr, v, m); },
         {"item", "material_code", "pct_complete", "cost_unit", "source", "hold", "balance"},
         {},
         {"material_code:cxEditRepositoryContractLookupComboBoxMaterialID", "pct_complete:progress hidden width=200",
          "cost_unit:cxEditRepositoryLookupTableLookupComboBoxUnitID hidden", "source:cxEditRepositoryLookupTableLookupComboBoxSource",
          "hold:check hidden", "balance:hidden"}},
        {"haul rate", orders, "DataSourceHaulRate", [](auto *v, auto *m) { return InitQGridHaulRate(nullptr, v, m); },
         {"zone", "charge_unit", "pay_rate", "taxes_payable", "pr_rule_name"},
         {},
         {"charge_unit:cxEditRepositoryLookupTableLookupComboBoxUnitID hidden", "pay_rate:hidden",
          "taxes_payable:cxEditRepositoryLookupTableCheckComboBoxTaxRate hidden", "pr_rule_name:cxEditRepositoryPriceRuleLookupComboBox"}},
        {"location 1", orders, "DataSourcePlacedAt", [](auto *v, auto *m) { return InitQGridPlacedAt(nullptr, v, m); },
         {"contract_id", "description", "ticket_date"},
         {},
         {"contract_id:noedit nofocus hidden", "description:memo nofilter width=200", "ticket_date:noedit nofocus"}},
        {"location 2", orders, "DataSourceStation", [](auto *v, auto *m) { return InitQGridStation(nullptr, v, m); },
         {"contract_id", "item", "description", "ticket_date"},
         {"item"},
         {"contract_id:noedit nofocus hidden", "item:nofocus hidden nofilter", "description:memo nofilter width=200",
          "ticket_date:nofocus"}},
        {"order contact", orders, "DataSourceContact", [](auto *v, auto *m) { return InitQGridOrderContact(nullptr, v, m); },
         {"row_id", "city", "salutation", "phone1_description", "phone2_description", "email_ticket_via"},
         {},
         {"row_id:readonly hidden", "city:cxEditRepositoryCustomerLookupComboBoxCity",
          "salutation:cxEditRepositoryContractLookupComboBoxSalutation hidden",
          "phone1_description:cxEditRepositoryContractLookupComboBoxPhoneDescription",
          "phone2_description:cxEditRepositoryContractLookupComboBoxPhoneDescription hidden",
          "email_ticket_via:cxEditRepositoryEmailLookupComboBoxEmailVia hidden"}},
        {"tax rate", make<TDMTaxRate>(), "DataSourceTaxRate", [](auto *v, auto *m) { return InitQGridTaxRate(nullptr, v, m); },
         {"TAG", "type", "rate"},
         {},
         {"TAG:hidden", "type:cxEditRepositoryTaxRateLookupComboBoxTaxType"}},
        {"unit", make<TDMMeasurementUnit>(), "DataSourceMeasurementUnit",
         [](auto *v, auto *m) { return InitQGridMeasurementUnit(nullptr, v, m); },
         {"ROWID", "unit_id", "unit_type"},
         {},
         {"ROWID:readonly hidden", "unit_type:cxEditRepositoryMeasurementUnitLookupComboBoxUnitType"}},
        {"carrier", carriers, "DataSourceCarrier",
         [](auto *v, auto *m) { return InitQGridCarrier(nullptr, v, m, QStringLiteral("DataSourceCarrier")); },
         {"row_id", "carrier_id", "city", "phone2_description", "fax"},
         {"fax"},
         {"row_id:readonly hidden", "city:cxEditRepositoryCarrierLookupComboBoxCity",
          "phone2_description:cxEditRepositoryCarrierLookupComboBoxPhoneDescription", "fax:hidden"}},
        {"driver", carriers, "DataSourceDriver",
         [](auto *v, auto *m) { return InitQGridDriver(nullptr, v, m, QStringLiteral("DataSourceDriver")); },
         {"driver_id", "carrier_id", "owner", "city"},
         {},
         {"carrier_id:cxEditRepositoryCarrierLookupComboBoxID hidden", "owner:readonly hidden",
          "city:cxEditRepositoryCarrierLookupComboBoxCity"}},
        {"ticket tables", make<TDMTicketNumber>(), "DataSourceTicketNumber",
         [](auto *v, auto *m) { return InitQGridTicketNumber(nullptr, v, m); },
         {"table_name", "invoice_path", "invoice_file_name", "Invoice_Path"},
         {},
         {"invoice_path:cxEditRepositoryFolderUtilsFolderName", "invoice_file_name:cxEditRepositoryFolderUtilsFileName"}},
        {"ticket printers", make<TDMTicketPrinter>(), "DataSourceTicketPrinter",
         [](auto *v, auto *m) { return InitQGridTicketPrinter(nullptr, v, m); },
         {"table_name", "enabled", "copies", "report_path", "pdf_open", "pdf_email", "bin1_enabled", "preview", "ticket_operation",
          "description"},
         {},
         {"table_name:cxEditRepositoryLookupTableLookupComboBoxTableName nosort nofilter",
          "enabled:cxEditRepositoryTicketNumberCheckBoxPrinterEnabled nosort nofilter",
          "copies:cxEditRepositoryTicketNumberSpinTicketCopies nosort nofilter",
          "report_path:cxEditRepositoryFolderUtilsFolderName nosort nofilter",
          "pdf_open:cxEditRepositoryTicketNumberCheckBoxPDFOpen nosort nofilter",
          "pdf_email:cxEditRepositoryTicketNumberCheckBoxPDFOpen nosort nofilter", "bin1_enabled:check nosort nofilter",
          "preview:check nosort nofilter", "ticket_operation:LookupComboBoxTicketOperation nosort nofilter",
          "description:nosort nofilter"}},
    };
    // The view is not reset between cases. States such as nosort or hidden must therefore not leak
    // from one routine's columns into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Binding comes before the routine, which builds one column for each field it finds in the
        // source.
        bindSource(c.module, QString::fromLatin1(c.sourceName), table(c.module, c.fields, c.invisible));
        // The result alone proves little, since a routine may also return true for a module it
        // does not recognise; the comparison of the columns is the real check.
        EXPECT_TRUE(c.routine(view, c.module));
        EXPECT_EQ(DescribeColumns(view->columns()), c.expected);
    }
}

// Runs four routines one after another on the same view. Each must set the key and the options it
// cares about itself, because the view still holds the values of the one before.
TEST_F(TableGridColumnsTest, KeysGroupByBoxesAndSelectionFollowEachTable)
{
    auto *carriers = make<TDMCarrier>();
    auto *printers = make<TDMTicketPrinter>();
    auto *numbers = make<TDMTicketNumber>();
    // No columns are compared for this table, so it needs little more than row_id, the field that
    // has to become the key.
    bindSource(carriers, QStringLiteral("DataSourceDriver"), table(carriers, {"row_id", "driver_id"}));
    bindSource(printers, QStringLiteral("DataSourceTicketPrinter"), table(printers, {"table_name", "preview"}));
    bindSource(numbers, QStringLiteral("DataSourceTicketNumber"), table(numbers, {"table_name"}));
    // The invoice routine takes a data source directly and needs no module, so the source lives on
    // the stack and its table belongs to the form.
    Data::DataSource invoices(table(&form, {"row_id", "invoice_number", "invoice_path"}));

    // An assertion is used so that the checks after it do not run against a view that was never
    // set up.
    ASSERT_TRUE(InitQGridDriver(nullptr, view, carriers, QStringLiteral("DataSourceDriver")));
    EXPECT_EQ(view->keyFieldNames, QStringLiteral("row_id"));
    // Multi-selection is to persist for drivers, which goes together with having a key field to
    // tell the rows apart.
    EXPECT_TRUE(view->options.persistentMultiSelect);
    ASSERT_TRUE(InitQGridInvoice(nullptr, view, &invoices));
    // The invoice table has a row_id as well, yet the key must move to invoice_number. A key left
    // over from the drivers would still read row_id.
    EXPECT_EQ(view->keyFieldNames, QStringLiteral("invoice_number"));
    // The column invoice_number is absent from the list because it has neither an editor nor a
    // special state.
    EXPECT_EQ(DescribeColumns(view->columns()), (QStringList{"row_id:readonly hidden", "invoice_path:hidden"}));
    ASSERT_TRUE(InitQGridTicketPrinter(nullptr, view, printers));
    // Grouping is switched off for the printers, whose columns cannot be sorted or filtered
    // either.
    EXPECT_FALSE(view->options.groupByBox);
    // The preview check box of the printer rows stores 1 and 0 and posts at once.
    const Ui::GridColumn *preview = view->findColumnByFieldName(QStringLiteral("preview"));
    // The pointer is used unchecked, which relies on preview being among the fields bound above.
    EXPECT_EQ(preview->properties.valueChecked, QVariant(1));
    EXPECT_TRUE(preview->properties.immediatePost);
    ASSERT_TRUE(InitQGridTicketNumber(nullptr, view, numbers));
    // The printers have just turned the box off, so true here means that the ticket-number routine
    // turns it on itself and does not rely on a default.
    EXPECT_TRUE(view->options.groupByBox);

    // Without a view the carrier and driver set-ups report it and touch nothing.
    EXPECT_FALSE(InitQGridCarrier(nullptr, nullptr, carriers, QStringLiteral("DataSourceCarrier")));
    // The driver source is bound and was used successfully above, so the null view is the only
    // reason for false. This differs from a module of the wrong class, for which a routine can
    // return true.
    EXPECT_FALSE(InitQGridDriver(nullptr, nullptr, carriers, QStringLiteral("DataSourceDriver")));
}

// In the table view the contact routine hides salutation, email_ticket_via and remarks. Here the
// same routine gets a layout view and must leave all three showing.
TEST_F(TableGridColumnsTest, TheContactLayoutViewHidesNoneOfTheNamesTheTableViewHides)
{
    auto *customers = make<TDMCustomer>();
    // fax is marked invisible in the dataset and row_id is hidden by the routine, so both sources
    // of a hidden state are present next to names that only the table view hides.
    bindSource(customers, QStringLiteral("DataSourceCustomerContact"),
               table(customers, {"row_id", "first_name", "salutation", "email_ticket_via", "remarks", "fax"}, {"fax"}));
    // Declared after the fixture's form and on the stack, so it is destroyed before its parent.
    Ui::GridLayoutView layout(Ui::GridLayoutView::Kind::Layout, &form);
    ASSERT_TRUE(InitQGridCustomerContact(nullptr, &layout, customers));
    // Only the field the dataset marks invisible and the keys the database fills stay hidden;
    // the editors are those of the table view.
    EXPECT_EQ(DescribeColumns(layout.items()),
              (QStringList{"row_id:readonly hidden", "salutation:cxEditRepositoryCustomerLookupComboBoxSalutation",
                           "email_ticket_via:cxEditRepositoryEmailLookupComboBoxEmailVia", "fax:hidden"}));
    // These three settings belong to the layout view: values get at least 200 of width, one record
    // is shown at a time, and items offer no filter.
    EXPECT_EQ(layout.minValueWidth, 200);
    EXPECT_TRUE(layout.singleRecordView);
    EXPECT_FALSE(layout.itemFiltering);

    // The same layout view is now given the ship-to source, so the second routine has to replace
    // the six items of the contacts.
    bindSource(customers, QStringLiteral("DataSourceCustomerShipping"), table(customers, {"city", "email_ticket"}));
    ASSERT_TRUE(InitQGridCustomerShipping(nullptr, &layout, customers));
    // Exactly two entries may remain. A row_id or fax item left from the contacts would add a
    // hidden entry and break the comparison.
    EXPECT_EQ(DescribeColumns(layout.items()), (QStringList{"city:cxEditRepositoryCustomerLookupComboBoxCity",
                                                             "email_ticket:cxEditRepositoryCustomerCheckBoxEmailTicket"}));
}

} // namespace
