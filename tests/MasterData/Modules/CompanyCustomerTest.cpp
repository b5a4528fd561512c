/*
 * Checks the company, customer and measurement unit modules against a real SQLite file: what
 * opening, editing and posting a record does to other fields, other tables and this computer's
 * settings. The fixture gives each of its tests a new database with the current schema. Tests
 * change a record through a module's query, then compare the dataset with the table read by SQL
 * and with settings read afresh, so a value that never left memory is noticed. The unit set
 * comparison stands apart and reads the shipped SQL files without a database.
 */
#include <QFile>

#include "MasterData/Modules/DMCompanyInfo.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterData/Modules/Support/WeighOutOptions.h"
#include "MasterDataFixture.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Store/DMAppSettings.h"

namespace {

class CompanyCustomerTest : public MasterDataFixture {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        // The order counts: the new file is chosen before the connection is made, and the schema
        // update then runs on that connection to create the tables the tests use.
        useFreshSqliteFile();
        connected();
        UpdateMasterDataSchemas();
    }

    // Builds a new settings object for each read, so the answer is what was stored and not a copy
    // held by the test.
    static QString weighOut(const char *id) { return TDMAppSettings().ReadString(QStringLiteral("WeighOut"), QLatin1String(id)); }

    // The two standard ticket tables, as far as a company code change touches them.
    void makeTicketTables()
    {
        // Each table gets two tickets for company 1 and one for company 7. The uneven numbers show
        // whose tickets moved: after 1 becomes 2, a count of 2 for the new code means both went
        // along.
        for (const char *table : {"shipment_ticket", "receipt_ticket"}) {
            module->GetConnection()->execSQL(QStringLiteral("CREATE TABLE %1 (serial_number INTEGER PRIMARY KEY, company_id VARCHAR(20))").arg(QLatin1String(table)));
            module->GetConnection()->execSQL(QStringLiteral("INSERT INTO %1 (company_id) VALUES ('1'), ('1'), ('7')").arg(QLatin1String(table)));
        }
    }

    // Opening is part of the setup: in a new database it is what creates company 1. The caller
    // owns the module.
    std::unique_ptr<TDMCompanyInfo> openCompanies()
    {
        std::unique_ptr<TDMCompanyInfo> companies(Ui::Create<TDMCompanyInfo>(nullptr));
        companies->QueryCompanyInfo->open();
        return companies;
    }

    // A failed locate ends this helper but not the calling test, since ASSERT returns from the
    // function it stands in. A refused post comes back as a dialog, not as an exception, so
    // callers look at dialogs().
    void changeCode(TDMCompanyInfo &companies, const QString &from, const QString &to)
    {
        ASSERT_TRUE(companies.QueryCompanyInfo->locate(QStringLiteral("company_id"), from));
        companies.QueryCompanyInfo->edit();
        companies.QueryCompanyInfo->fieldByName(QStringLiteral("company_id"))->setAsString(to);
        companies.QueryCompanyInfo->post();
    }
};

TEST_F(CompanyCustomerTest, OpeningTheCompaniesOfANewDatabaseMakesCompanyOne)
{
    auto companies = openCompanies();
    EXPECT_EQ(column(companies->QueryCompanyInfo, "company_id"), QStringList{"1"});
    // Counted by SQL as well, to show that the row was stored and is not merely pending in the
    // dataset.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_company_info WHERE company_id = '1'")), 1);
    EXPECT_FALSE(companies->QueryCompanyInfo->fieldByName(QStringLiteral("gst_registration"))->visible()) << "en-US has no GST";
    EXPECT_EQ(companies->QueryCompanyInfo->fieldByName(QStringLiteral("province"))->displayLabel(), QStringLiteral("State"));
}

// The default company's new code is this computer's default and, on SQLite, its tickets carry it.
TEST_F(CompanyCustomerTest, ChangingTheDefaultCompanysCodeMovesItsTicketsAndTheDefault)
{
    makeTicketTables();
    WeighOutOptions::SetDefaultCompanyID(QStringLiteral("1"));
    auto companies = openCompanies();
    // A second company, so that a code change can be tried on one that is not the default.
    appendRow(companies->QueryCompanyInfo, {{"company_id", QStringLiteral("7")}});

    // Company 7 is not the default, so its ticket keeps the old code 7 even though the company is
    // now 8.
    changeCode(*companies, QStringLiteral("7"), QStringLiteral("8"));
    EXPECT_EQ(WeighOutOptions::DefaultCompanyID(), QStringLiteral("1")) << "another company's code";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE company_id = '7'")), 1);

    // Now the default company changes: the stored default follows to 2, and so do its two tickets
    // in each table.
    changeCode(*companies, QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_EQ(WeighOutOptions::DefaultCompanyID(), QStringLiteral("2"));
    for (const char *table : {"shipment_ticket", "receipt_ticket"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE company_id = '2'").arg(QLatin1String(table))), 2) << table;
}

// A change the database refuses moves no ticket and leaves the default where it was.
TEST_F(CompanyCustomerTest, ARefusedCodeChangeLeavesTheTicketsAndTheDefault)
{
    makeTicketTables();
    WeighOutOptions::SetDefaultCompanyID(QStringLiteral("1"));
    auto companies = openCompanies();
    // SQLite runs this trigger before each update of a company, and RAISE(ABORT) makes the
    // statement fail with the given text, which must then turn up in the dialog.
    module->GetConnection()->execSQL(QStringLiteral(
        "CREATE TRIGGER refuse_codes BEFORE UPDATE ON vndrel30_company_info BEGIN SELECT RAISE(ABORT, 'codes are fixed'); END"));
    changeCode(*companies, QStringLiteral("1"), QStringLiteral("2"));
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().first().contains(QStringLiteral("codes are fixed")));
    EXPECT_EQ(WeighOutOptions::DefaultCompanyID(), QStringLiteral("1"));
    // Both tables are checked from opposite ends: the shipment tickets still carry 1, and no
    // receipt ticket has taken 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE company_id = '1'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM receipt_ticket WHERE company_id = '2'")), 0);
    EXPECT_EQ(column(companies->QueryCompanyInfo, "company_id"), QStringList{"1"}) << "the change is cancelled";
}

TEST_F(CompanyCustomerTest, ANewCustomerTakesThisComputersDefaults)
{
    std::unique_ptr<TDMCustomer> customers(Ui::Create<TDMCustomer>(nullptr));
    customers->QueryCustomer->open();
    // Inserts and posts a customer, then returns a reader for its fields. The reader looks at the
    // query's current row, not at a copy, so use it before the next insert; after C2 is added,
    // first(...) would read C2.
    auto insertCustomer = [&](const QString &id) {
        customers->QueryCustomer->insert();
        customers->QueryCustomer->fieldByName(QStringLiteral("customer_id"))->setAsString(id);
        customers->QueryCustomer->post();
        return [&](const char *name) { return customers->QueryCustomer->fieldByName(QLatin1String(name))->value(); };
    };
    auto first = insertCustomer(QStringLiteral("C1"));
    EXPECT_TRUE(first("company_id").isNull()) << "no default company";
    EXPECT_EQ(first("ticket_table").toString(), QStringLiteral("shipment_ticket"));
    // The expected units come from the settings themselves, so the test does not depend on which
    // units are the default here.
    const TAppSettings settings;
    EXPECT_EQ(first("ticket_unit").toString(), settings.GetDefaultWeightUnit());
    EXPECT_EQ(first("invoice_unit").toString(), settings.GetDefaultChargeUnit());
    EXPECT_EQ(first("print_ticket").toInt(), 1);
    EXPECT_EQ(first("print_barcode").toInt(), 0);
    EXPECT_EQ(first("pdf_write").toInt(), 1);

    // Changed while the customer query stays open: the defaults are looked up for each new record,
    // not once on opening, so C2 gets company 9.
    WeighOutOptions::SetDefaultCompanyID(QStringLiteral("9"));
    TDMAppSettings().WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultTicketTable"), QString());
    auto second = insertCustomer(QStringLiteral("C2"));
    EXPECT_EQ(second("company_id").toString(), QStringLiteral("9"));
    // An empty default does not fall back to shipment_ticket, which C1 got while nothing had been
    // set. The comparison takes null and empty text alike.
    EXPECT_EQ(second("ticket_table").toString(), QString()) << "an empty default table is given as it is";
}

// Setting pr_rule_name fills both discount fields: the one the rule's type names gets the value
// and the other becomes 0. Going from Five to Two turns 5 and 0 into 0 and 2.5. The type is
// matched by exact case, so Odd with 'percent' and 9 gives 0 and 0, as do an empty name and a name
// without a rule.
TEST_F(CompanyCustomerTest, APriceRuleGivesEitherThePercentOrTheUnitPriceDiscount)
{
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_price_rule (rule_name, adjustment_type, adjustment_value) "
                                                    "VALUES ('Five', 'Percent', 5), ('Two', 'Amount', 2.5), ('Odd', 'percent', 9)"));
    std::unique_ptr<TDMCustomer> customers(Ui::Create<TDMCustomer>(nullptr));
    customers->QueryCustomer->open();
    appendRow(customers->QueryCustomer, {{"customer_id", QStringLiteral("C1")}});
    struct Case {
        const char *rule;
        double percent, amount;
    };
    // The last rule read matters not: each name finds its own rule.
    for (const Case &c : {Case{"Five", 5, 0}, Case{"Two", 0, 2.5}, Case{"Five", 5, 0}, Case{"Odd", 0, 0}, Case{"", 0, 0}, Case{"None", 0, 0}}) {
        customers->QueryCustomer->edit();
        customers->QueryCustomer->fieldByName(QStringLiteral("pr_rule_name"))->setAsString(QLatin1String(c.rule));
        // Read before the post, because the discounts follow as soon as the rule name is set.
        EXPECT_DOUBLE_EQ(customers->QueryCustomer->fieldByName(QStringLiteral("pct_discount"))->asFloat(), c.percent) << c.rule;
        EXPECT_DOUBLE_EQ(customers->QueryCustomer->fieldByName(QStringLiteral("unit_price_discount"))->asFloat(), c.amount) << c.rule;
        customers->QueryCustomer->post();
    }
}

// The split happens on post: whatever stands before the last separator goes to invoice_path and
// the rest stays in invoice_file_name. Both backslash and slash count as separators, whichever
// system the test runs on.
TEST_F(CompanyCustomerTest, TheInvoiceLayoutIsKeptAsFolderAndFileName)
{
    std::unique_ptr<TDMCustomer> customers(Ui::Create<TDMCustomer>(nullptr));
    customers->QueryCustomer->open();
    Data::Query *q = customers->QueryCustomer;
    // Returns folder and name as they stand after the post, in that order.
    auto save = [&](const QString &fileName) {
        q->edit();
        q->fieldByName(QStringLiteral("invoice_file_name"))->setAsString(fileName);
        q->post();
        return QStringList{q->fieldByName(QStringLiteral("invoice_path"))->asString(), q->fieldByName(QStringLiteral("invoice_file_name"))->asString()};
    };
    appendRow(q, {{"customer_id", QStringLiteral("C1")}});
    EXPECT_EQ(save(QStringLiteral("C:\\Layouts\\Invoice.fr3")), (QStringList{"C:\\Layouts", "Invoice.fr3"}));
    EXPECT_EQ(save(QStringLiteral("Invoice.fr3")), (QStringList{"C:\\Layouts", "Invoice.fr3"})) << "a bare name keeps the folder";
    EXPECT_EQ(save(QStringLiteral("/srv/layouts/Retail.fr3")), (QStringList{"/srv/layouts", "Retail.fr3"}));
    // A blank name is not treated as a bare one: it empties the folder instead of keeping it, and
    // the two spaces stay as typed.
    EXPECT_EQ(save(QStringLiteral("  ")), (QStringList{"", "  "}));
    // The blank case has just emptied the folder, so a known one is stored again for the last
    // check to find.
    save(QStringLiteral("/srv/layouts/Retail.fr3"));

    q->edit();
    q->fieldByName(QStringLiteral("invoice_file_name"))->setAsString(QStringLiteral("/srv/lay|outs/x.fr3"));
    // Here the refusal reaches the caller as an exception, unlike the refused company code, which
    // ends in a dialog.
    try {
        q->post();
        FAIL() << "the post is refused";
    } catch (const VdError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid characters in path"));
    }
    // The record stays in edit after the refusal, and its invoice_path is already empty in the
    // edit buffer. That change is dropped by the cancel, so the table still holds /srv/layouts.
    EXPECT_EQ(q->state(), Data::DatasetState::Edit);
    EXPECT_EQ(q->fieldByName(QStringLiteral("invoice_path"))->asString(), QString());
    q->cancel();
    EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT invoice_path FROM vndrel30_customer")).toString(), QStringLiteral("/srv/layouts"));
}

TEST_F(CompanyCustomerTest, ThePickListsOfferWhatIsInUseAndAlwaysPhoneAndFax)
{
    std::unique_ptr<TDMCustomer> customers(Ui::Create<TDMCustomer>(nullptr));
    customers->QueryCustomer->open();
    // With no customers yet, the list holds just the two fixed entries.
    EXPECT_EQ(column(customers->FDMemTablePhoneDescription, "phone_description"), (QStringList{"Phone", "Fax"}));
    appendRow(customers->QueryCustomer, {{"customer_id", QStringLiteral("C1")}, {"name", QStringLiteral("Gravel Co")},
                                         {"phone1_description", QStringLiteral("Fax")}});
    // The shipping address belongs to the customer added just before. It is given neither a name
    // nor a link to that customer, and the checks below expect both to be filled in from the
    // current customer.
    appendRow(customers->QueryCustomerShipping, {{"city", QStringLiteral("Kamloops")}, {"phone2_description", QStringLiteral("Cell")}});
    EXPECT_EQ(customers->QueryCustomerShipping->fieldByName(QStringLiteral("name"))->asString(), QStringLiteral("Gravel Co"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer_shipping WHERE customer_row_id = "
                                   "(SELECT row_id FROM vndrel30_customer WHERE customer_id = 'C1')")),
              1);
    EXPECT_EQ(column(customers->FDMemTableCity, "city"), QStringList{"Kamloops"});
    // The descriptions come from the customer and from its shipping address. Fax is both fixed and
    // in use, yet appears once. The list is sorted because its order is not what is tested.
    QStringList phones = column(customers->FDMemTablePhoneDescription, "phone_description");
    phones.sort();
    EXPECT_EQ(phones, (QStringList{"Cell", "Fax", "Phone"}));
}

// The unit set of the chosen system is run and its default units become this computer's.
TEST_F(CompanyCustomerTest, SettingTheMeasurementSystemRunsItsUnitSetAndStoresItsDefaults)
{
    // Emptied first, so that the units counted below can only come from the set being run.
    module->GetConnection()->execSQL(QStringLiteral("DELETE FROM vndrel30_measurement_unit"));
    EXPECT_TRUE(SetMeasurementSystem(1));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'IT')")), 2);
    EXPECT_EQ(TAppSettings().GetMeasurementSystem(), 1);
    EXPECT_EQ(weighOut("DefaultTicketUnit"), QStringLiteral("lb"));
    EXPECT_EQ(weighOut("DefaultInvoiceUnit"), QStringLiteral("IT"));

    // Switching back runs on a table that already holds the other system's units, and must still
    // succeed without a dialog.
    EXPECT_TRUE(SetMeasurementSystem(0));
    EXPECT_EQ(TAppSettings().GetMeasurementSystem(), 0);
    EXPECT_EQ(weighOut("DefaultTicketUnit"), QStringLiteral("kg"));
    EXPECT_EQ(weighOut("DefaultInvoiceUnit"), QStringLiteral("MT"));
    EXPECT_TRUE(dialogs().isEmpty());

    std::unique_ptr<TDMMeasurementUnit> units(Ui::Create<TDMMeasurementUnit>(nullptr));
    // Filled on creation, with no query opened by the test.
    EXPECT_EQ(column(units->FDMemTableUnitType, "Description"), (QStringList{"Weight", "Quantity"}));
}

// A load weighed in a system's default ticket unit is totalled and billed (its net_3) in that
// system's default invoice unit: the weight units' second measure is the ton or the tonne.
TEST_F(CompanyCustomerTest, TheDefaultTicketUnitsSecondMeasureIsTheDefaultInvoiceUnit)
{
    // The factors turn the ticket unit into the invoice unit: 40000 lb times 0.0005 is 20 ton, and
    // 20000 kg times 0.001 is 20 MT. The label is listed apart from the unit id because they can
    // differ, as with IT and ton.
    const struct {
        int system;
        const char *ticketUnit;
        const char *invoiceUnit;
        const char *label;
        double factor;
    } cases[] = {{1, "lb", "IT", "ton", 0.0005}, {0, "kg", "MT", "MT", 0.001}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ticketUnit);
        ASSERT_TRUE(SetMeasurementSystem(c.system));
        const auto value = [&](const char *column, const char *unit) {
            return scalar(module->GetConnection(),
                          QStringLiteral("SELECT %1 FROM vndrel30_measurement_unit WHERE unit_id = '%2'").arg(QLatin1String(column), QLatin1String(unit)));
        };
        // The ticket unit's second measure and the invoice unit's first must agree in label and
        // factor; otherwise a load would be totalled in one unit and billed in another.
        EXPECT_EQ(value("unit_label_2", c.ticketUnit).toString(), QLatin1String(c.label));
        EXPECT_DOUBLE_EQ(value("conversion_factor_2", c.ticketUnit).toDouble(), c.factor);
        EXPECT_EQ(value("unit_label_1", c.invoiceUnit).toString(), QLatin1String(c.label));
        EXPECT_DOUBLE_EQ(value("conversion_factor_1", c.invoiceUnit).toDouble(), c.factor);
        EXPECT_DOUBLE_EQ(value("rounding_precision_2", c.ticketUnit).toDouble(), 0.01);
    }
}

// Every engine's unit sets carry the same units with the same values as SQLite's.
TEST(MeasurementUnitSets, EveryEngineShipsTheSameUnits)
{
    // Collects the lines that start with a quoted SELECT, one for each unit. Some engines need a
    // dummy table after FROM, so that ending is removed, and trimming drops spaces and carriage
    // returns; what is left can be compared as text across engines.
    const auto values = [](const QString &engine, const char *system) {
        QFile file(TestEnvironment::sourceDataFolder() + QStringLiteral("/%1/DMDb/%2/vndrel30_measurement_unit_Alter.sql").arg(engine, QLatin1String(system)));
        // A file that can't be opened is reported here and gives no rows, so the comparison fails
        // as well.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QStringList rows;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("SELECT '")))
                rows << QString(line).remove(QLatin1String(" FROM dummy")).remove(QLatin1String(" FROM DUAL")).trimmed();
        return rows;
    };
    for (const char *system : {"en-US", "en-CA"}) {
        const QStringList sqlite = values(QStringLiteral("SQLite"), system);
        // Without this count, two empty lists would compare equal and the test would pass on files
        // that hold no units.
        EXPECT_EQ(sqlite.size(), 5) << system;
        for (const char *engine : {"PG", "MySQL", "MSSQL", "ASA"})
            EXPECT_EQ(values(QLatin1String(engine), system), sqlite) << engine << " " << system;
    }
}

TEST_F(CompanyCustomerTest, AUnitSetThatGivesNoUnitsWarnsAndKeepsTheSettings)
{
    {
        // Stores metric as the starting point. The block ends this object before the call under
        // test, and the check at the end reads through a new one.
        TAppSettings metric;
        metric.SetMeasurementSystem(0);
        metric.Save();
    }
    WeighOutOptions::SetDefaultUnits(QStringLiteral("kg"), QStringLiteral("MT"));
    // Two things together leave no units: the table is emptied, and the SQL folder is pointed at a
    // place that does not exist, so no unit set can be read.
    module->GetConnection()->execSQL(QStringLiteral("DELETE FROM vndrel30_measurement_unit"));
    module->GetConnectionSettings()->SQLFolderName = scratchFolder.filePath(QStringLiteral("no-such-folder"));
    EXPECT_FALSE(SetMeasurementSystem(1));
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().first().contains(QStringLiteral("are missing"))) << dialogs().first().toStdString();
    // The system asked for was 1, but 0 and kg are still stored: the settings change only when the
    // set has given units.
    EXPECT_EQ(TAppSettings().GetMeasurementSystem(), 0);
    EXPECT_EQ(weighOut("DefaultTicketUnit"), QStringLiteral("kg"));
}

} // namespace
