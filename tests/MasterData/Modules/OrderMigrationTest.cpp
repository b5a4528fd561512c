/*
 * Migration of five order tables is run against real SQLite and PostgreSQL databases, and its SQL
 * is also compared as text for SQL Anywhere. The fixture builds the old tables beside the new
 * ones, then each database test calls MigrateTables and reads the outcome back through SQL, table
 * and view checks and the collected alert texts. A migrated table ends up renamed with its old
 * rows, which frees its old name for a view that a later UpdateSchema call creates. The order
 * matters: orders move before the items, rates and other rows that refer to them.
 */
#include "Database/DMDatabase.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterDataFixture.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Data/Sql/SqlScript.h"

namespace {

// The previous version's five order tables, with rows that move, rows the filters leave out and
// rows whose order does not move.
class OrderMigrationTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connected();
        // The previous version's order tables are there before the program first connects:
        // the first connect's master-data pass makes the new order tables beside them.
        run("CREATE TABLE contract (contract_id VARCHAR(24), customer_id VARCHAR(24), owner VARCHAR(60), description VARCHAR(80), "
            "taxes VARCHAR(200), ticket_unit VARCHAR(10));"
            "INSERT INTO contract VALUES ('O-1', 'C-1', NULL, NULL, 'GST', 'kg');"
            "INSERT INTO contract VALUES ('O-2', 'C-1', 'Own', '', 'PST', 'kg');"
            "INSERT INTO contract VALUES ('O-3', NULL, 'Nobody', 'x', NULL, 'kg');"
            "CREATE TABLE contract_item (contract_id VARCHAR(24), item VARCHAR(24), material_code VARCHAR(24), description VARCHAR(80));"
            "INSERT INTO contract_item VALUES ('O-1', 'SAND', 'SAND', 'Sand');"
            "INSERT INTO contract_item VALUES ('O-2', 'GRIT', 'SAND', 'Grit');"
            "INSERT INTO contract_item VALUES ('O-1', 'LOOSE', NULL, 'No material');"
            "INSERT INTO contract_item VALUES ('O-3', 'SAND', 'SAND', 'Order not moved');"
            "CREATE TABLE haul_rate (contract_id VARCHAR(24), zone VARCHAR(24), vehicle_type VARCHAR(24), description VARCHAR(80));"
            "INSERT INTO haul_rate VALUES ('O-1', 'NORTH', 'TRI', 'North');"
            "INSERT INTO haul_rate VALUES ('O-1', NULL, 'TRI', 'No zone');"
            "INSERT INTO haul_rate VALUES ('O-1', 'NORTH', NULL, 'No vehicle');"
            "INSERT INTO haul_rate VALUES ('O-9', 'NORTH', 'TRI', 'Unknown order');"
            "CREATE TABLE placed_at (contract_id VARCHAR(24), description VARCHAR(80));"
            "INSERT INTO placed_at VALUES ('O-1', 'Gate 4');"
            "INSERT INTO placed_at VALUES ('O-1', '');"
            "CREATE TABLE station (contract_id VARCHAR(24), description VARCHAR(80), item VARCHAR(24));"
            "INSERT INTO station VALUES ('O-1', 'Dock', 'SAND');"
            "INSERT INTO station VALUES ('O-9', 'Elsewhere', 'SAND');");
        // This has to come before the inserts below, which write to vndrel30 tables. The customer
        // and the material must in turn be there before a migration, because its fix-ups look up
        // their row_id by customer_id 'C-1' and material_code 'SAND'.
        UpdateMasterDataSchemas();
        run("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C-1', 'Acme Gravel');"
            "INSERT INTO vndrel30_material (material_code, description) VALUES ('SAND', 'Washed sand');");
        // The new tables, beside the old ones that still hold their names.
        TDMOrder::UpdateSchema();
    }

    // Splits the script and executes its statements one at a time, in script order, so later
    // statements can rely on tables made by earlier ones.
    void run(const QString &script) const
    {
        for (const QString &statement : Data::SplitSqlScript(script))
            module->GetConnection()->execSQL(statement);
    }
    QString text(const QString &sql) const { return scalar(module->GetConnection(), sql).toString(); }
    // The name goes into the statement unquoted and as given, so the same helper counts a table or
    // a view. After a migration and UpdateSchema, an old name such as contract_item therefore
    // counts the view's rows.
    int rows(const char *table) const { return count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }
};

TEST_P(OrderMigrationTest, TheFiltersLeaveRowsOutAndTheFixUpsCompleteTheMovedRows)
{
    TDMOrder::MigrateTables();
    // O-1 and O-2 move; O-3 has a NULL customer_id and is filtered out.
    EXPECT_EQ(rows("vndrel30_contract"), 2) << "an order without customer stays behind";
    EXPECT_EQ(text("SELECT owner FROM vndrel30_contract WHERE contract_id = 'O-1'"), "Acme Gravel") << "no owner: the customer's name";
    // This depends on the order of the fix-ups: O-1 has neither owner nor description, so the
    // owner must be filled from the customer before the description is taken from the owner. O-2
    // shows that an empty description is filled like a NULL one.
    EXPECT_EQ(text("SELECT description FROM vndrel30_contract WHERE contract_id = 'O-1'"), "Acme Gravel") << "no description: the owner";
    EXPECT_EQ(text("SELECT description FROM vndrel30_contract WHERE contract_id = 'O-2'"), "Own");
    // The single old taxes value 'GST' ends up in both the material and the delivery column, and
    // the text customer_id is resolved to the customer's row_id.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract WHERE contract_id = 'O-1' AND material_taxes_payable = 'GST' AND "
                    "delivery_taxes_payable = 'GST' AND customer_row_id = (SELECT row_id FROM vndrel30_customer WHERE customer_id = 'C-1')"),
              1);

    EXPECT_EQ(rows("vndrel30_contract_item"), 2) << "items without material, or of an order not moved, are gone";
    // Item code and material code differ here on purpose of the check: GRIT must link to the
    // material SAND. The old item table has no taxes column, so 'PST' can come only from its order
    // O-2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item i JOIN vndrel30_contract c ON c.row_id = i.contract_row_id "
                    "WHERE i.item = 'GRIT' AND c.contract_id = 'O-2' AND i.taxes_payable = 'PST' AND "
                    "i.material_row_id = (SELECT row_id FROM vndrel30_material WHERE material_code = 'SAND')"),
              1);
    // Of four old rates one remains: the second lacks a zone, the third a vehicle type, and the
    // fourth names order O-9, which does not exist.
    EXPECT_EQ(rows("vndrel30_haul_rate"), 1) << "zones without zone or vehicle type, or of an unknown order, are gone";
    EXPECT_EQ(text("SELECT taxes_payable FROM vndrel30_haul_rate"), "GST");
    EXPECT_EQ(rows("vndrel30_placed_at"), 1) << "an empty description is not copied";
    EXPECT_EQ(rows("vndrel30_station"), 1);
    // Both halves are needed: the old name must be free for the view, and the old rows must still
    // exist under the legacy name.
    for (const char *table : {"contract", "contract_item", "haul_rate", "placed_at", "station"}) {
        EXPECT_FALSE(module->TableExists(QLatin1String(table))) << table;
        EXPECT_TRUE(module->TableExists(TLegacyTableMigration::LegacyName(QLatin1String(table)))) << table;
    }
    EXPECT_TRUE(alertTexts().filter("Migrating the Order Item Table").size() == 1);
}

// A table that fails keeps its old name and rows while the tables before it stay moved; the next
// run moves what is left, once.
TEST_P(OrderMigrationTest, AFailedItemCopyLeavesTheOrdersMovedAndTheItemsForTheNextRun)
{
    // Items SAND and GRIT both have material code SAND, so the second insert breaks this index and
    // the item copy fails midway.
    run("CREATE UNIQUE INDEX one_item_per_code ON vndrel30_contract_item (material_code)");
    EXPECT_THROW(TDMOrder::MigrateTables(), VdError);
    EXPECT_TRUE(module->TableExists("vndrel15_contract"));
    EXPECT_EQ(rows("vndrel30_contract"), 2);
    EXPECT_TRUE(module->TableExists("contract_item"));
    EXPECT_FALSE(module->TableExists("vndrel15_contract_item"));
    EXPECT_EQ(rows("contract_item"), 4);
    // Zero rows, not one: the row inserted before the failure is undone too, so the next run
    // starts from an empty table.
    EXPECT_EQ(rows("vndrel30_contract_item"), 0);

    run("DROP INDEX one_item_per_code");
    // The orders already carry their legacy name and are skipped; copying them again would give
    // four rows instead of two.
    TDMOrder::MigrateTables();
    EXPECT_EQ(rows("vndrel30_contract"), 2) << "the orders are not moved twice";
    EXPECT_EQ(rows("vndrel30_contract_item"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_contract_item WHERE contract_row_id IS NULL OR taxes_payable IS NULL"), 0)
        << "the item fix-ups ran with their table";
    EXPECT_EQ(rows("vndrel30_station"), 1);
}

// The views of the old names are made as a part of the database's update and told in its words,
// not by the module that makes them ("Creating Views for DMOrder").
TEST_P(OrderMigrationTest, TheViewsOfTheOldNamesAreToldAsTheDatabasesUpdate)
{
    TDMOrder::MigrateTables();
    // Setup and migration have already added alerts, so the count marks where those of the next
    // call begin.
    const qsizetype before = alertTexts().size();
    TDMOrder::UpdateSchema();
    ASSERT_TRUE(module->ViewExists(QStringLiteral("contract")));
    const QStringList told = alertTexts().mid(before);
    EXPECT_TRUE(told.contains(QStringLiteral("Database: Updating the database to this version of the program"))) << told.join('\n').toStdString();
    EXPECT_TRUE(told.filter(QStringLiteral("DMOrder")).isEmpty()) << told.join('\n').toStdString();
}

TEST_P(OrderMigrationTest, WithEveryViewThereNothingIsShown)
{
    TDMOrder::MigrateTables();
    TDMOrder::UpdateSchema();
    for (const char *view : {"contract", "contract_item", "haul_rate", "placed_at", "station"})
        EXPECT_TRUE(module->ViewExists(QLatin1String(view))) << view;
    // The old table held four items and the new one holds two, so the count tells which of them
    // the view reads.
    EXPECT_EQ(rows("contract_item"), 2) << "the view reads the new table";
    const qsizetype shown = alertTexts().size();
    TDMOrder::UpdateSchema();
    EXPECT_EQ(alertTexts().size(), shown);
}

// Four parameterized tests times two engines give eight runs. The text test below is a plain TEST
// and runs once, without a database.
INSTANTIATE_TEST_SUITE_P(Engines, OrderMigrationTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// The statements as SQL Anywhere gets them: the schema "dba" before the table each reads,
// changes or renames, and none on the other engines.
TEST(OrderMigrationText, TheSchemaPrefixIsSqlAnywheresOnly)
{
    const QList<TLegacyTableMigration> steps = TDMOrder::LegacyMigrations();
    // Stops the test before the indexing below if the list is shorter. The positions follow the
    // migration order: 0 is contract, 1 contract_item and 3 placed_at.
    ASSERT_EQ(steps.size(), 5);
    const auto asa = [](const QString &sql) { return Data::SqlPreprocessor::process(sql, Data::Engine::ASA).text; };
    const auto pg = [](const QString &sql) { return Data::SqlPreprocessor::process(sql, Data::Engine::PostgreSQL).text; };
    EXPECT_EQ(asa(steps[0].CopySourceSql("contract")), "SELECT * FROM \"dba\".contract WHERE \"customer_id\" IS NOT NULL ORDER BY "
                                                       "\"customer_id\", \"contract_id\"");
    // One condition leaves out both empty and NULL descriptions, since a comparison with a NULL
    // length is not true.
    EXPECT_EQ(steps[3].SourceFilter, "LENGTH(\"description\") > 0");
    // MAX over no matching order gives NULL, as for the item of O-3. The prefix is expected on the
    // updated table, while the table in the sub-select has none.
    EXPECT_TRUE(asa(steps[1].AfterCopy[0]).startsWith("UPDATE \"dba\".\"vndrel30_contract_item\" SET \"contract_row_id\" = (SELECT MAX(\"row_id\") "
                                                       "FROM \"vndrel30_contract\" WHERE"))
        << asa(steps[1].AfterCopy[0]).toStdString();
    // Removes the items that the update before it could not link. Run ahead of that update, it
    // would also delete items whose order link is still to be filled.
    EXPECT_TRUE(pg(steps[1].AfterCopy[1]) == "DELETE FROM \"vndrel30_contract_item\" WHERE \"contract_row_id\" IS NULL");
    EXPECT_TRUE(asa(steps[0].AfterCopy[0]).contains("FROM \"vndrel15_contract\" WHERE")) << "the old taxes are read from the renamed table";
}

} // namespace
