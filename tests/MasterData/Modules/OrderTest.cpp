/*
 * Exercises the order module over a seeded database: the defaults a new order, item, zone or
 * location takes, the checks made on posting, the pick lists and totals, and the re-reading after
 * changes made elsewhere. The fixture fills the tables by direct SQL and then opens the module's
 * queries, and the tests append, edit and post through those queries as the screens would.
 * Defaults flow downwards, from customer to order and from order to its details, so a test picks
 * the customer first, then posts the order, then adds details. The helpers read the current row of
 * a dataset, which makes the position of each list part of a test's setup. Two derived fixtures
 * run the change event tests on fewer engines.
 */
#include <QDate>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <memory>
#include <thread>

#include "ChooserAnswerer.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMZone.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterDataFixture.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/PriceRules/VdPriceRule.h"
#include "support/Operator/ProgressBeside.h"
#include "support/SecondSession.h"
#include "support/TableTaken.h"

namespace {

// A database with two customers, three price rules, two materials and the zone list, and an
// order module over it with its lists open.
class OrderTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        ready = useEngine(GetParam());
        connected();
        UpdateMasterDataSchemas();
        // AAA, PCT and AMT give distinct figures (9 percent, 7.5 percent, an amount of 2.25), so a
        // discount taken from the wrong rule shows in its value.
        exec("INSERT INTO vndrel30_price_rule (rule_name, adjustment_type, adjustment_value) VALUES ('AAA', 'Percent', 9), "
             "('PCT', 'Percent', 7.5), ('AMT', 'Amount', 2.25)");
        // The customers' own stored discounts, 50 and 50 for ACME and 12 and 3 for BARE, match no
        // rule. If an order copied them instead of reading the named rule, the expected 2.25 or 0
        // would fail.
        exec("INSERT INTO vndrel30_customer (customer_id, name, company_id, payment_terms, pr_rule_name, pct_discount, unit_price_discount, "
             "material_taxes_payable, delivery_taxes_payable, invoice_unit, ticket_unit, ticket_table, contact_email) VALUES "
             "('ACME', 'Acme Gravel', 'C1', 2, 'AMT', 50, 50, 'GST', 'PST', 'tonne', 'kg', 'shipment_ticket', 'yard@acme.test'), "
             "('BARE', 'Bare Ltd', NULL, 0, NULL, 12, 3, NULL, NULL, 'tonne', 'kg', 'shipment_ticket', NULL)");
        // SAND has a value in each listed column, while FILL is mostly NULL. Going from one to the
        // other shows which item fields are overwritten and how a NULL is carried over.
        exec("INSERT INTO vndrel30_material (material_code, description, parent_name, source, unit_price, additional_fee, minimum_charge, "
             "charge_code, cost_rate, cost_fee, cost_code, ticket_table, ticket_unit, invoice_unit, cost_unit, taxes_payable) VALUES "
             "('SAND', 'Washed sand', 'Aggregates', 'North pit', 12.5, 1.5, 30, 'S-400', 4, 0.5, 'C-400', 'receipt_ticket', 'lb', 'ton', 'ton', 'HST'), "
             "('FILL', NULL, NULL, NULL, NULL, 0, 0, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, 'EXEMPT')");
        exec("INSERT INTO vndrel30_zone (zone, vehicle_type, description, parent_name, charge_unit, charge_rate, charge_fee, minimum_charge, "
             "minimum_quantity, pay_unit, pay_rate, pay_fee, charge_code, pay_code, taxes_payable) VALUES "
             "('NORTH', 'TRI', 'North tri-axle', 'Far', 'load', 40, 5, 80, 2, 'load', 30, 0, 'H-1', 'P-1', 'HAUL')");
        orders.reset(Ui::Create<TDMOrder>(nullptr));
        orders->OpenQueries();
    }

    void TearDown() override
    {
        // The module is destroyed while the fixture's connection still exists, since its queries
        // run over that connection.
        orders.reset();
        MasterDataFixture::TearDown();
    }

    void exec(const char *sql) const { module->GetConnection()->execSQL(QString::fromUtf8(sql)); }
    // These three look up a field of whichever row is current. After an append, locate or cancel
    // the same call reads another row, so expectations must follow the move they are about.
    Data::Field *order(const char *name) const { return orders->QueryOrder->fieldByName(QLatin1String(name)); }
    Data::Field *item(const char *name) const { return orders->QueryItems->fieldByName(QLatin1String(name)); }
    Data::Field *zone(const char *name) const { return orders->QueryHaulRate->fieldByName(QLatin1String(name)); }

    // A failed ASSERT in a helper marks the test as failed but returns from the helper alone; the
    // test body goes on.
    void chooseCustomer(const char *id) { ASSERT_TRUE(orders->CustomerModule->QueryCustomer->locate(QStringLiteral("customer_id"), QLatin1String(id))); }

    // A posted order of the current customer.
    void postOrder(const char *contractId)
    {
        // Only contract_id is set here; what else the order needs comes from the customer the list
        // stands on, so chooseCustomer has to be called first.
        orders->QueryOrder->append();
        order("contract_id")->setAsString(QLatin1String(contractId));
        orders->QueryOrder->post();
    }

    // Order PO-1 of ACME (company C1) with these items posted.
    void postAcmeOrderWithItems(std::initializer_list<const char *> items)
    {
        // The customer is chosen before the order is appended, and the items follow the order's
        // post because they take its row id. The last item of the list is the current one on
        // return.
        chooseCustomer("ACME");
        exec("INSERT INTO vndrel30_company_info (company_id) VALUES ('C1')");
        postOrder("PO-1");
        for (const char *code : items) {
            orders->QueryItems->append();
            item("item")->setAsString(QLatin1String(code));
            orders->QueryItems->post();
        }
    }

    // A new order offers its materials; these tests cancel that window.
    ChooserAnswerer chooser;
    std::unique_ptr<TDMOrder> orders;
};

TEST_P(OrderTest, ANewOrderStartsAsACopyOfItsCustomerWithTheDiscountsOfTheNamedRule)
{
    REQUIRE_READY();
    // The rule list stands on another rule than the customer's: the discounts must come from
    // the customer's own rule.
    ASSERT_TRUE(orders->PriceRule->Locate(QStringLiteral("AAA")));
    chooseCustomer("ACME");
    exec("INSERT INTO vndrel30_company_info (company_id) VALUES ('C1')");
    postOrder("PO-1");
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_contract")), 1);
    // The customer's row id is read from the list rather than assumed, because it is assigned by
    // the database.
    const int customerRow = orders->CustomerModule->QueryCustomer->fieldByName(QStringLiteral("row_id"))->asInteger();
    EXPECT_EQ(order("customer_row_id")->asInteger(), customerRow);
    EXPECT_NE(order("row_id")->asInteger(), 0);
    EXPECT_EQ(order("owner")->asString(), QStringLiteral("Acme Gravel"));
    EXPECT_EQ(order("source_id")->asString(), QStringLiteral("C1"));
    EXPECT_EQ(order("company_id")->asString(), QStringLiteral("C1"));
    EXPECT_EQ(order("contract_type")->asInteger(), 2);
    EXPECT_EQ(order("contact_email")->asString(), QStringLiteral("yard@acme.test"));
    EXPECT_EQ(order("delivery_taxes_payable")->asString(), QStringLiteral("PST"));
    EXPECT_EQ(order("effective_date")->asDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(order("pct_discount")->asFloat(), 0.0) << "an amount rule gives no percent";
    EXPECT_DOUBLE_EQ(order("unit_price_discount")->asFloat(), 2.25) << "the customer's rule, not the one the list stood on";

    // Rules chosen and cleared on the order itself; an unknown name gives nothing either.
    struct Case {
        const char *rule;
        double percent, amount;
    };
    // Each case edits the posted order, whose amount is 2.25, and cancels. For the empty name and
    // for GONE the amount therefore has to drop from 2.25 to 0, and for PCT the percent rises to
    // 7.5 while the amount is cleared.
    for (const Case &c : {Case{"PCT", 7.5, 0}, Case{"", 0, 0}, Case{"GONE", 0, 0}, Case{"AMT", 0, 2.25}}) {
        orders->QueryOrder->edit();
        order("pr_rule_name")->setAsString(QLatin1String(c.rule));
        EXPECT_DOUBLE_EQ(order("pct_discount")->asFloat(), c.percent) << c.rule;
        EXPECT_DOUBLE_EQ(order("unit_price_discount")->asFloat(), c.amount) << c.rule;
        orders->QueryOrder->cancel();
    }
}

// The company of a customer without one: the only company there is, else the check refuses.
TEST_P(OrderTest, TheOnlyCompanyIsTakenAndWithTwoTheOrderIsRefused)
{
    REQUIRE_READY();
    chooseCustomer("BARE");
    exec("INSERT INTO vndrel30_company_info (company_id) VALUES ('ONE')");
    postOrder("B-1");
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
    EXPECT_EQ(order("company_id")->asString(), QStringLiteral("ONE"));
    EXPECT_EQ(order("source_id")->asString(), QStringLiteral("ONE"));
    EXPECT_DOUBLE_EQ(order("pct_discount")->asFloat(), 0.0) << "no rule: the customer's discounts are not copied";
    EXPECT_DOUBLE_EQ(order("unit_price_discount")->asFloat(), 0.0);

    // With ONE as the single company the order above could take it. A second record makes the
    // choice ambiguous, so the new order stays without a company and its post is refused.
    exec("INSERT INTO vndrel30_company_info (company_id) VALUES ('TWO')");
    orders->QueryOrder->append();
    order("contract_id")->setAsString(QStringLiteral("B-2"));
    EXPECT_THROW(orders->QueryOrder->post(), Data::AbortError);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().first(), QStringLiteral("You must select a Company ID prior to saving this Order."));
    EXPECT_EQ(orders->QueryOrder->state(), Data::DatasetState::Insert) << "the row stays being edited";

    // The refused row is still in insert state, so it can be emptied further and posted again. The
    // three failures come in one message, in the order customer, company, payment terms, separated
    // by blank lines.
    order("customer_id")->clear();
    order("contract_type")->clear();
    EXPECT_THROW(orders->QueryOrder->post(), Data::AbortError);
    EXPECT_EQ(dialogs().last(), QStringLiteral("You must select a Customer ID prior to saving this Order.\n\n"
                                               "You must select a Company ID prior to saving this Order.\n\n"
                                               "You must select Payment Terms prior to saving this Order."));
    orders->QueryOrder->cancel();
    // Just B-1 is stored: neither refused post left a row behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_contract")), 1);
}

TEST_P(OrderTest, AnItemStartsFromItsOrderAndTakesThePricesOfTheMaterialChosen)
{
    REQUIRE_READY();
    chooseCustomer("BARE");
    exec("INSERT INTO vndrel30_company_info (company_id) VALUES ('ONE')");
    postOrder("B-1");
    Data::Dataset *materials = orders->DataSourceMaterial->dataSet();
    ASSERT_TRUE(materials->isActive());
    // The material list is put on SAND before the handler runs; the row id comparison further down
    // reads it from this position.
    ASSERT_TRUE(materials->locate(QStringLiteral("material_code"), QStringLiteral("SAND")));

    orders->cxEditRepositoryContractLookupComboBoxMaterialIDPropertiesChange();
    EXPECT_TRUE(orders->QueryItems->isEmpty()) << "a choice while browsing changes nothing";

    // Appending fills the item from its order before a material is chosen. cost_unit starts as
    // tonne, the order's invoice unit, and becomes ton once SAND brings its own.
    orders->QueryItems->append();
    EXPECT_EQ(item("contract_row_id")->asInteger(), order("row_id")->asInteger());
    EXPECT_EQ(item("contract_id")->asString(), QStringLiteral("B-1"));
    EXPECT_EQ(item("source")->asString(), QStringLiteral("ONE"));
    EXPECT_EQ(item("cost_unit")->asString(), QStringLiteral("tonne")) << "the order's invoice unit";
    // The handler is called directly after the field is set, in place of a change made in the
    // lookup box. The field alone is not taken to fill in the prices.
    item("material_code")->setAsString(QStringLiteral("SAND"));
    orders->cxEditRepositoryContractLookupComboBoxMaterialIDPropertiesChange();
    EXPECT_EQ(item("item")->asString(), QStringLiteral("SAND"));
    EXPECT_EQ(item("material_row_id")->asInteger(), materials->fieldByName(QStringLiteral("row_id"))->asInteger());
    EXPECT_EQ(item("description")->asString(), QStringLiteral("Washed sand"));
    EXPECT_DOUBLE_EQ(item("unit_price")->asFloat(), 12.5);
    EXPECT_DOUBLE_EQ(item("minimum_charge")->asFloat(), 30);
    EXPECT_EQ(item("item_cost_code")->asString(), QStringLiteral("S-400"));
    EXPECT_EQ(item("ticket_unit")->asString(), QStringLiteral("lb"));
    EXPECT_EQ(item("cost_unit")->asString(), QStringLiteral("ton"));
    EXPECT_EQ(item("taxes_payable")->asString(), QStringLiteral("HST")) << "the order has no material taxes: the material's";
    orders->QueryItems->post();
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_contract_item WHERE item = 'SAND' AND unit_price = 12.5")), 1);

    // Another material for the same item: prices, codes and descriptions follow; a null price
    // gives 0 and a null description stays null.
    orders->QueryItems->edit();
    // As with SAND, the list moves to the chosen material first, then the field is set and the
    // handler called.
    ASSERT_TRUE(materials->locate(QStringLiteral("material_code"), QStringLiteral("FILL")));
    item("material_code")->setAsString(QStringLiteral("FILL"));
    orders->cxEditRepositoryContractLookupComboBoxMaterialIDPropertiesChange();
    EXPECT_EQ(item("item")->asString(), QStringLiteral("FILL"));
    // Unit price and description treat NULL differently: the price has to be a real 0, replacing
    // 12.5, while the description is emptied to NULL.
    EXPECT_DOUBLE_EQ(item("unit_price")->asFloat(), 0.0);
    EXPECT_FALSE(item("unit_price")->isNull());
    EXPECT_TRUE(item("description")->isNull());
    EXPECT_EQ(item("taxes_payable")->asString(), QStringLiteral("EXEMPT"));
    // No handler call follows here: clearing the material code by itself puts the order's taxes
    // back in place of EXEMPT.
    item("material_code")->clear();
    EXPECT_EQ(item("taxes_payable")->asString(), QString()) << "no material: the order's (empty) taxes";
    orders->QueryItems->cancel();

    // A Location 2's item choice moves the material list to that item's material.
    ASSERT_TRUE(materials->locate(QStringLiteral("material_code"), QStringLiteral("FILL")));
    // The cancel above returned the item to its stored material, SAND, while the list was left on
    // FILL. The handler has to bring the list from FILL back to SAND.
    orders->cxEditRepositoryContractLookupComboBoxItemIDPropertiesChange();
    EXPECT_EQ(materials->fieldByName(QStringLiteral("material_code"))->asString(), QStringLiteral("SAND"));
}

TEST_P(OrderTest, ItemTotalsGiveTheBalanceAndTodaysFiguresOnlyForALoadOfToday)
{
    REQUIRE_READY();
    chooseCustomer("ACME");
    exec("INSERT INTO vndrel30_company_info (company_id) VALUES ('C1')");
    postOrder("PO-1");
    const int orderRow = order("row_id")->asInteger();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    // The first arg call replaces %1 in all three rows, the second fills %2 and %3 with the dates
    // in one pass. A has a load today and adjustments, B has yesterday's load and no plan, and C
    // has no quantity to date and no load date.
    module->GetConnection()->execSQL(
        QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, item, description, quantity_plan, quantity_to_date, "
                       "quantity_to_date_adjustment, loads_to_date, loads_to_date_adjustment, loads_today, quantity_today, date_last_load) VALUES "
                       "(%1, 'A', 'Road base', 300, 100, 50, 4, 3, 2, 20, '%2'), (%1, 'B', '', NULL, 10, NULL, 1, NULL, 5, 50, '%3'), "
                       "(%1, 'C', NULL, 80, NULL, 0, 0, 0, 7, 70, NULL)")
            .arg(orderRow)
            .arg(today, yesterday));
    orders->QueryItems->refresh();
    Data::MemTable *totals = orders->FDMemTableItemTotals;
    ASSERT_EQ(orders->QueryItems->recordCount(), 3);
    // Moves the items to the given code and returns a reader of the totals. The reader looks at
    // the live table rather than a copy, so a's values must be read before the items move on to B.
    auto totalsOf = [&](const char *code) {
        EXPECT_TRUE(orders->QueryItems->locate(QStringLiteral("item"), QLatin1String(code)));
        EXPECT_EQ(totals->recordCount(), 1) << "the totals follow the current item";
        return [totals](const char *name) { return totals->fieldByName(QLatin1String(name))->value(); };
    };
    auto a = totalsOf("A");
    // For A, 100 plus the adjustment of 50 gives 150 to date, and 300 planned less 150 leaves a
    // balance of 150. The loads are 4 + 3 = 7.
    EXPECT_DOUBLE_EQ(a("balance").toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(a("quantity_to_date").toDouble(), 150.0);
    EXPECT_EQ(a("loads_to_date").toInt(), 7);
    EXPECT_EQ(a("loads_today").toInt(), 2) << "the latest load was today";
    auto b = totalsOf("B");
    // B stores 5 loads today, but its last load is dated yesterday, so 0 is shown. Its missing
    // plan counts as 0 and its missing adjustment adds nothing, hence 0 - 10 = -10.
    EXPECT_EQ(b("loads_today").toInt(), 0) << "yesterday's load is not today's";
    EXPECT_DOUBLE_EQ(b("quantity_today").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(b("quantity_plan").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(b("balance").toDouble(), -10.0);
    auto c = totalsOf("C");
    EXPECT_EQ(c("loads_today").toInt(), 7) << "no latest load date: the stored figures";
    // C has a plan of 80, yet its quantity to date is NULL. The balance stays NULL instead of
    // showing the full 80 as outstanding.
    EXPECT_TRUE(c("balance").isNull()) << "no quantity to date: no balance";
    // The field names are compared as a list, so their order is checked too.
    EXPECT_EQ(totals->fieldNames(), QStringList({"row_id", "item", "date_first_load", "date_last_load", "loads_today", "quantity_today",
                                                 "loads_to_date", "quantity_to_date", "quantity_plan", "balance"}));

    // The description pick list: items and materials, each once, never empty.
    EXPECT_EQ(column(orders->FDMemTableItemDescription, "description"), QStringList({"Road base", "Washed sand"}));
    EXPECT_EQ(column(orders->FDMemTableSource, "source"), QStringList{"North pit"});
}

TEST_P(OrderTest, PhoneDescriptionsOfferPhoneAndFaxWithoutAnyContact)
{
    REQUIRE_READY();
    // Phone and Fax are offered before there is any contact, in this order, while job titles and
    // salutations have no such defaults.
    EXPECT_EQ(column(orders->FDMemTablePhoneDescription, "phone_description"), QStringList({"Phone", "Fax"}));
    EXPECT_TRUE(orders->FDMemTableJobTitle->isEmpty());
    EXPECT_TRUE(orders->FDMemTableSalutation->isEmpty());

    exec("INSERT INTO vndrel30_customer_contact (customer_row_id, job_title, salutation, phone1_description, phone2_description) "
         "VALUES (1, 'Dispatcher', 'Ms.', 'Cell', 'Cell'), (1, '', NULL, 'Phone', 'Yard')");
    // The contacts were inserted by direct SQL, so the lookup query is read again first and the
    // pick lists are then rebuilt from it.
    orders->CustomerModule->QueryContactLookups->refresh();
    orders->LoadContactLookups();
    QStringList phones = column(orders->FDMemTablePhoneDescription, "phone_description");
    // Sorted because the test is about which entries appear, not their order. Cell stands twice in
    // the first contact and Phone is also a default, yet each may appear once.
    phones.sort();
    EXPECT_EQ(phones, QStringList({"Cell", "Fax", "Phone", "Yard"})) << "each once";
    // The second contact's job title is an empty string and adds no entry.
    EXPECT_EQ(column(orders->FDMemTableJobTitle, "job_title"), QStringList{"Dispatcher"});
}

TEST_P(OrderTest, ANewOrderZoneTakesTheOrdersTermsAndItsZoneAndTypeFindTheZoneRates)
{
    REQUIRE_READY();
    chooseCustomer("ACME");
    exec("INSERT INTO vndrel30_company_info (company_id) VALUES ('C1')");
    postOrder("PO-1");
    exec("INSERT INTO vndrel30_vehicle_type (type, description, charge_rate, charge_fee, charge_unit, pay_rate, minimum_charge, "
         "minimum_quantity) VALUES ('TRI', 'Tri-axle', 4.25, 10, 'tonne', 3.5, 50, 3)");

    // The vehicle type was inserted after the lists were opened, so the append has to find it all
    // the same. As the only type it is filled in with its rates, while taxes and price rule come
    // from the order.
    orders->QueryHaulRate->append();
    EXPECT_EQ(zone("vehicle_type")->asString(), QStringLiteral("TRI")) << "the only vehicle type";
    EXPECT_EQ(zone("description")->asString(), QStringLiteral("Tri-axle"));
    EXPECT_DOUBLE_EQ(zone("charge_rate")->asFloat(), 4.25);
    EXPECT_DOUBLE_EQ(zone("minimum_charge")->asFloat(), 50);
    EXPECT_EQ(zone("taxes_payable")->asString(), QStringLiteral("PST")) << "the order's delivery taxes";
    EXPECT_EQ(zone("pr_rule_name")->asString(), QStringLiteral("AMT"));
    EXPECT_DOUBLE_EQ(zone("unit_price_discount")->asFloat(), 0.0);
    EXPECT_EQ(zone("contract_row_id")->asInteger(), order("row_id")->asInteger());

    // Zone and type typed in lower case find the zone row; a pair not in the list resets.
    zone("zone")->setAsString(QStringLiteral("north"));
    // The pair north and tri matches the zone list's NORTH and TRI regardless of case. Its figures
    // replace those of the vehicle type: the rate goes from 4.25 to 40 and the minimum quantity
    // from 3 to 2.
    zone("vehicle_type")->setAsString(QStringLiteral("tri"));
    EXPECT_DOUBLE_EQ(zone("charge_rate")->asFloat(), 40);
    EXPECT_DOUBLE_EQ(zone("minimum_quantity")->asFloat(), 2);
    EXPECT_EQ(zone("parent_name")->asString(), QStringLiteral("Far"));
    EXPECT_EQ(zone("taxes_payable")->asString(), QStringLiteral("HAUL"));
    // Changing the description must not start another rate lookup, which could overwrite rates
    // already in the row.
    zone("description")->setAsString(QStringLiteral("typed"));
    EXPECT_DOUBLE_EQ(zone("charge_rate")->asFloat(), 40) << "a description is no pricing";
    // NORTH has no row for QUAD, so the rates of the earlier match may not linger: the rate falls
    // from 40 to 0, the unit returns from load to the order's tonne, and the taxes from HAUL to
    // PST.
    zone("vehicle_type")->setAsString(QStringLiteral("QUAD"));
    EXPECT_DOUBLE_EQ(zone("charge_rate")->asFloat(), 0.0);
    EXPECT_TRUE(zone("description")->isNull());
    EXPECT_EQ(zone("charge_unit")->asString(), QStringLiteral("tonne")) << "the order's invoice unit";
    EXPECT_EQ(zone("taxes_payable")->asString(), QStringLiteral("PST"));

    // Without a vehicle type the post is refused. The row stays in editing, so giving the type
    // again is enough for the next post to succeed.
    zone("vehicle_type")->clear();
    EXPECT_THROW(orders->QueryHaulRate->post(), Data::AbortError);
    EXPECT_EQ(dialogs().last(), QStringLiteral("You must specify an Vehicle Type ID prior to saving this Zone."));
    zone("vehicle_type")->setAsString(QStringLiteral("TRI"));
    orders->QueryHaulRate->post();
    // The zone is stored as it was typed; the match with NORTH did not rewrite it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_haul_rate WHERE zone = 'north' AND vehicle_type = 'TRI'")), 1);

    // Two vehicle types: the new zone starts empty with the order's units.
    exec("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('QUAD', 'Quad')");
    // With two types there is no single one to take, so the type stays empty, the rates are 0 and
    // the units fall back to the order's.
    orders->QueryHaulRate->append();
    EXPECT_TRUE(zone("vehicle_type")->isNull());
    EXPECT_DOUBLE_EQ(zone("charge_rate")->asFloat(), 0.0);
    EXPECT_EQ(zone("pay_unit")->asString(), QStringLiteral("tonne"));
    orders->QueryHaulRate->cancel();

    // The zone list is open exactly while the order zones are; the pick lists rebuild on reopening.
    orders->QueryHaulRate->close();
    EXPECT_FALSE(orders->ZoneModule->QueryZone->isActive());
    orders->QueryHaulRate->open();
    EXPECT_TRUE(orders->ZoneModule->QueryZone->isActive());
    // NORTH is from the zone list and north from the order's zone posted above. The pick list
    // keeps spellings that differ in case apart, although the rate lookup treats them as equal.
    QStringList zones = column(orders->FDMemTableZoneDistinct, "zone");
    zones.sort();
    EXPECT_EQ(zones, QStringList({"NORTH", "north"}));
}

// The engines whose tables raise change events (MariaDB's raise none).
class OrderTestWithEvents : public OrderTest {};

// A change made elsewhere re-reads the items at once while they are browsed and waits for the
// post while one is being edited.
TEST_P(OrderTestWithEvents, AnItemChangeEventReReadsTheItemsOrWaitsForTheEdit)
{
    REQUIRE_READY();
    postAcmeOrderWithItems({"A", "B"});
    // The condition is never true, so this is a plain wait of 300 ms. It lets changes raised by
    // the posts above pass before alerts are switched on and counted.
    WaitFor([] { return false; }, 300);
    module->EventAlerterNotificationEnabled = true;
    // Alerts are looked for beyond this count, so an earlier text of the same wording cannot
    // satisfy the check.
    const qsizetype alertsBefore = alertTexts().size();

    exec("UPDATE vndrel30_contract_item SET description = 'elsewhere' WHERE item = 'A'");
    EXPECT_TRUE(WaitFor([&] { return column(orders->QueryItems, "description").contains(QStringLiteral("elsewhere")); }));
    EXPECT_TRUE(WaitFor([&] { return alertTexts().mid(alertsBefore).contains(QStringLiteral("Database: An Order Item record was updated")); }))
        << alertTexts().join('\n').toStdString();

    // B is edited here while the outside change is to A. The re-read is held back for the whole
    // list, not just for the row being edited, since reading the list again would disturb the open
    // edit.
    ASSERT_TRUE(orders->QueryItems->locate(QStringLiteral("item"), QStringLiteral("B")));
    orders->QueryItems->edit();
    item("description")->setAsString(QStringLiteral("mine"));
    exec("UPDATE vndrel30_contract_item SET description = 'again' WHERE item = 'A'");
    // Waiting for the pending flag proves that the event has arrived. Only then does the missing
    // "again" show that the re-read was put off rather than not yet asked for.
    EXPECT_TRUE(WaitFor([&] { return orders->RefreshPendingItems(); }));
    EXPECT_FALSE(column(orders->QueryItems, "description").contains(QStringLiteral("again"))) << "no re-read while editing";
    orders->QueryItems->post();
    // The post releases the waiting re-read. The list must then hold both the other change and the
    // row just posted, and the flag must be down again.
    EXPECT_TRUE(WaitFor([&] {
        const QStringList descriptions = column(orders->QueryItems, "description");
        return descriptions.contains(QStringLiteral("again")) && descriptions.contains(QStringLiteral("mine")) && !orders->RefreshPendingItems();
    }));
}

// Another computer changes the order and, with it, one of its detail tables (a contact, an item)
// while a third takes that detail table over and over: the order's event reads the order list
// and then its details again beside the window, which answers meanwhile, and the detail lists
// (and the item totals) hold the other computer's row.
class OrderTestOnAServerWithEvents : public OrderTest {};

TEST_P(OrderTestOnAServerWithEvents, AnOrderChangeEventReadsItsDetailsBesideTheWindowWhileAnotherComputerTakesADetailTable)
{
    REQUIRE_READY();
    postAcmeOrderWithItems({"A"});
    const int orderRow = order("row_id")->asInteger();
    QWidget window;
    ASSERT_NO_FATAL_FAILURE(ShowOfficeWindow(window));
    WaitFor([] { return false; }, 300);
    const Data::Connection &mine = *module->GetConnection();
    // Each round names its own owner text, so the wait below can tell this round's re-read of the
    // order from the previous one.
    const struct {
        const char *table;
        const char *detailRow;
        const char *owner;
    } takings[] = {
        {"vndrel30_contract_contact", "INSERT INTO vndrel30_contract_contact (contract_row_id, last_name) VALUES (:o, 'Lindqvist')", "Acme Contact"},
        {"vndrel30_contract_item", "INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, quantity_to_date) VALUES (:o, 'PO-1', 'B', 0)",
         "Acme Items"},
    };
    for (const auto &taken : takings) {
        SCOPED_TRACE(taken.table);
        {
            // The second session lives in this block alone and is closed before the table is
            // taken. The detail row and the order's new owner are committed together, so neither
            // can be read without the other.
            const std::unique_ptr<Data::Connection> other = OpenSecondSession(mine);
            other->startTransaction();
            other->execSQL(QLatin1String(taken.detailRow), {orderRow});
            other->execSQL(QStringLiteral("UPDATE vndrel30_contract SET owner = :w WHERE row_id = :o"), {QLatin1String(taken.owner), orderRow});
            other->commit();
        }
        // The events are sent before the table is taken: the window hears them once it runs its
        // events again, the table then held.
        TableTakenOverAndOver taking(mine, QLatin1String(taken.table), 4000);
        // sleep_for blocks this thread without running Qt events, which keeps the change events
        // unheard until the table is held. It gives up after 250 times 20 ms, that is 5 seconds.
        for (int i = 0; i < 250 && !taking.holds(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(taking.holds());
        // The owner shows that the order list was read again, and the missing progress display
        // that no reading is still going on. Lindqvist is inserted in the first round and must
        // still be there in the second; item B exists only from the second round on.
        const auto detailsRead = [&] {
            return order("owner")->asString() == QLatin1String(taken.owner) && !ShownProgressBeside()
                && column(orders->QueryContact, "last_name").contains(QStringLiteral("Lindqvist"))
                && (QLatin1String(taken.table) != QLatin1String("vndrel30_contract_item") || column(orders->QueryItems, "item").contains(QStringLiteral("B")));
        };
        // The stall is measured while the re-read runs and for another 500 ms, so a late block of
        // the window also counts.
        const qint64 stalled = LongestStallWhileTakenOverAndOver(taking, mine, [&] {
            EXPECT_TRUE(WaitFor(detailsRead, 15000)) << "the order's details are not read again";
            QTest::qWait(500);
        });
        EXPECT_GE(stalled, 0);
        // More than one taking means that the table was taken again in the meantime, so the
        // reading really did compete with the other session.
        EXPECT_GT(taking.takings(), 1) << "the details were not read while their table was taken";
        EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    }
    EXPECT_EQ(column(orders->QueryItems, "item"), (QStringList{"A", "B"})) << "the items read whole";
    ASSERT_TRUE(orders->QueryItems->locate(QStringLiteral("item"), QStringLiteral("B")));
    // The totals cover the current item only, so the list is moved to B before they are compared.
    EXPECT_EQ(column(orders->FDMemTableItemTotals, "item"), QStringList{"B"}) << "the item totals read again with the items";
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
}

// Opening the lists where one table is missing still opens the others, silently.
TEST_P(OrderTest, AMissingTableLeavesOnlyItsListClosed)
{
    REQUIRE_READY();
    orders->CloseQueries();
    // The view is dropped before the table, because PostgreSQL refuses to drop a table that a view
    // still depends on.
    exec("DROP VIEW station");
    exec("DROP TABLE vndrel30_station");
    orders->OpenQueries();
    EXPECT_FALSE(orders->QueryStation->isActive());
    // The other lists are checked one by one, with the query's name in the failure text, so a list
    // left closed by the missing table can be identified.
    for (Data::Query *query : {orders->QueryOrder, orders->QueryItems, orders->QueryHaulRate, orders->QueryPlacedAt, orders->QueryContact})
        EXPECT_TRUE(query->isActive()) << query->objectName().toStdString();
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
}

TEST_P(OrderTest, NewLocationsTakeTheOrderAndTheCurrentItemAndTheFilterFollowsTheItem)
{
    REQUIRE_READY();
    chooseCustomer("ACME");
    exec("INSERT INTO vndrel30_company_info (company_id) VALUES ('C1')");
    orders->QueryOrder->append();
    order("contract_id")->setAsString(QStringLiteral("PO-1"));
    // The coordinates are set on the order before its post, so that the new location below has
    // something to take over: 50.5 must appear there without being entered.
    order("location_latitude")->setAsFloat(50.5);
    order("location_longitude")->setAsFloat(-120.25);
    orders->QueryOrder->post();
    // One code contains a quote, which has to survive both the filter and the stored row. After
    // the loop B is the current item.
    for (const char *code : {"O'NEIL", "B"}) {
        orders->QueryItems->append();
        item("item")->setAsString(QLatin1String(code));
        orders->QueryItems->post();
    }
    orders->QueryPlacedAt->append();
    EXPECT_DOUBLE_EQ(orders->QueryPlacedAt->fieldByName(QStringLiteral("location_latitude"))->asFloat(), 50.5);
    EXPECT_EQ(orders->QueryPlacedAt->fieldByName(QStringLiteral("contract_id"))->asString(), QStringLiteral("PO-1"));
    orders->QueryPlacedAt->cancel();

    ASSERT_TRUE(orders->QueryItems->locate(QStringLiteral("item"), QStringLiteral("O'NEIL")));
    // The filter is rebuilt from the current item. The quote in O'NEIL is doubled inside the
    // filter text, as otherwise it would end the string early.
    EXPECT_EQ(orders->QueryStation->filter(), QStringLiteral("[item] = 'O''NEIL'"));
    // The new location takes its item from the item list's current row, which also makes it match
    // the active filter, so it is still listed after the post.
    orders->QueryStation->append();
    orders->QueryStation->fieldByName(QStringLiteral("description"))->setAsString(QStringLiteral("Gate 4"));
    EXPECT_EQ(orders->QueryStation->fieldByName(QStringLiteral("item"))->asString(), QStringLiteral("O'NEIL"));
    orders->QueryStation->post();
    EXPECT_EQ(orders->QueryStation->recordCount(), 1);
    // Moving to B changes the filter alone: the list shows 0 rows, while the location stays in the
    // table, as the count below confirms.
    ASSERT_TRUE(orders->QueryItems->locate(QStringLiteral("item"), QStringLiteral("B")));
    EXPECT_EQ(orders->QueryStation->recordCount(), 0) << "another item's locations are not listed";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_station WHERE item = 'O''NEIL' AND contract_id = 'PO-1'")), 1);
}

// The derived fixtures share OrderTest's setup but not its tests, which are registered for
// OrderTest alone. Each fixture therefore needs its own instantiation, with the engines its tests
// can run on.
INSTANTIATE_TEST_SUITE_P(Engines, OrderTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, OrderTestWithEvents, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);
// This test opens a second session that holds a table and also relies on change events, so it is
// run on PostgreSQL alone.
INSTANTIATE_TEST_SUITE_P(Engines, OrderTestOnAServerWithEvents, testing::Values(TestEngine::PostgreSQL), EngineName);

} // namespace
