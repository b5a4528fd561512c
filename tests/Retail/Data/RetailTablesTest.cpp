/*
 * Runs the retail module against live databases and checks which tables, columns and triggers its
 * construction makes, leaves alone or upgrades, and how it starts while a table is locked. The
 * schema work happens inside makeRetail(), so a test first arranges the database with plain SQL
 * and only then builds the module. Where a second construction matters, retail is reset first,
 * while module and db() stay usable between the two. Results are mostly read back with queries of
 * the test's own, so they show what is stored and not what the module remembers.
 */
#include <QDir>
#include <QRegularExpression>
#include <utility>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Schema/SchemaRunner.h"
#include "FirstLayoutItemTable.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "RetailFixture.h"

namespace {

// The least an item table must have. Only missing names fail the test; further columns are
// allowed, and letter case is ignored because engines differ in how they report names.
const QStringList lineColumns{"serial_number", "parent_serial_number", "ml_uuid", "ticket_number", "ticket_date", "ticket_date_date",
                              "time_in", "item", "material_code", "item_description", "shipto_note", "gross", "tare", "net", "net_3",
                              "ticket_unit", "item_uom", "conversion_factor_1", "conversion_factor_2", "item_qty", "item_tare", "item_net",
                              "item_rate", "item_discount_pct", "item_discount_unit_price", "item_sub_total", "item_taxes_payable",
                              "item_tax_total", "item_total", "ticket_gross", "ticket_tare", "ticket_net", "ticket_trailer_1_tare",
                              "ticket_trailer_2_tare", "ticket_total_tare"};

using RetailTables = RetailFixture;

TEST_P(RetailTables, ConstructionMakesTheRetailFamilyOfEveryRegisteredTable)
{
    // Order matters here: the row registers the table, LoadTicketTables() reads the registrations,
    // and makeRetail() then builds a family for both names. Registered after makeRetail(),
    // tickets_b would have no tables.
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('tickets_b', 'Yard B')");
    DMLookupTables->LoadTicketTables();
    makeRetail();
    for (const QString &table : {QStringLiteral("tickets_a"), QStringLiteral("tickets_b")}) {
        for (const char *suffix : {"", "_item", "_payment", "_attachment", "_image_driver_signature", "_item_attachment", "_item_container",
                                   "_deleted"})
            EXPECT_TRUE(module->TableExists(table + QLatin1String(suffix))) << (table + QLatin1String(suffix)).toStdString();
        QStringList columns;
        module->GetFieldNames(table + "_item", columns);
        for (const QString &column : lineColumns)
            EXPECT_TRUE(columns.contains(column, Qt::CaseInsensitive)) << column.toStdString();
        // The line's key is serial_number. The first layout called it row_id, so that name must
        // not appear in a newly made table.
        EXPECT_FALSE(columns.contains("row_id", Qt::CaseInsensitive));
    }
    // Checked outside the loop because there is one cash sale table, not one for each ticket
    // table.
    EXPECT_TRUE(module->TableExists("vndrel30_ticket_cash_sale"));
    if (GetParam() == TicketEngine::MariaDB)
        return; // no database events there, so no retail triggers
    // The retail triggers are recorded before the standard ones of the same table.
    Data::Query triggers;
    triggers.setConnection(db());
    // Sorting by row_id gives the order in which the triggers were recorded, which is what the
    // checks below compare.
    triggers.setSql("SELECT object_name FROM vndrel30_systab WHERE table_name = 'tickets_a' AND object_type = 3 ORDER BY row_id");
    triggers.open();
    QStringList order;
    for (; !triggers.eof(); triggers.next())
        order << triggers.fieldByName("object_name")->asString();
    ASSERT_FALSE(order.isEmpty());
    // The lookahead skips names that begin with trigger_item_, so the first match is a standard
    // trigger. The result is -1 if there is none and 0 if no retail trigger precedes it; the
    // assertion for more than 0 refuses both and keeps the loop and mid() below on a valid index.
    const qsizetype firstStandard = order.indexOf(QRegularExpression("trigger_(?!item_).*"));
    ASSERT_GT(firstStandard, 0) << order.join(' ').toStdString();
    for (qsizetype i = 0; i < firstStandard; ++i)
        EXPECT_TRUE(order.at(i).startsWith("trigger_item_")) << order.join(' ').toStdString();
    // The other half of the order: a retail trigger recorded after the first standard one would
    // show up in this joined tail.
    EXPECT_FALSE(order.mid(firstStandard).join(' ').contains("trigger_item_")) << order.join(' ').toStdString();
}

// The first construction, with updates on, makes the tables of tickets_a. tickets_b is registered
// only afterwards, so a second construction with updates off has something it could create and
// must not.
TEST_P(RetailTables, WithSchemaUpdateOffNothingIsCreatedOrRun)
{
    makeRetail();
    retail.reset();
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('tickets_b', 'Yard B')");
    DMLookupTables->LoadTicketTables();
    module->SchemaUpdateEnabled = false;
    // Baseline for the check after the second construction: an unchanged count shows that no
    // further schema object was recorded.
    const int recorded = count("SELECT COUNT(*) FROM vndrel30_systab");
    makeRetail();
    EXPECT_FALSE(module->TableExists("tickets_b"));
    EXPECT_FALSE(module->TableExists("tickets_b_item"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab"), recorded);
    // The module works on the tables there are.
    storeSale(123, 12346, 0);
    // Adding a line to the stored sale shows that switching updates off stops schema changes only,
    // not ordinary work.
    openSales();
    lines()->append();
    lines()->post();
    EXPECT_EQ(storedLines(123), 1);
}

// An item table of the first layout gets today's columns at the next construction; its lines
// keep their keys, descriptions and item-unit weights, and the office's readers of the lines
// (the retail ticket report's line query, the retail invoice's and the QuickBooks file's) read
// them as they read the old table.
TEST_P(RetailTables, FirstLayoutItemTableIsUpgradedWithItsLines)
{
    // The old table has to exist before makeRetail(), so that construction finds it and upgrades
    // it instead of making a new one.
    module->SchemaRunner().ExecuteScriptText(FirstLayoutItemTableSql(db()->rdbmsKind(), "tickets_a_item"), "first layout");
    for (const char *values : {"(123, 'Washed Sand', 6250, 1250, 5000, 6.25, 30.5)", "(123, 'Pea Gravel', 4000, 0, 4000, 4, 24.475)"})
        db()->execSQL(QStringLiteral("INSERT INTO tickets_a_item (parent_serial_number, description, gross, tare, net, item_qty, "
                                     "item_rate) VALUES %1")
                          .arg(QLatin1String(values)));
    // The database hands out the keys, so they are read here under the old name row_id and
    // compared later with serial_number, rather than assumed to be 1 and 2.
    const int firstKey = count("SELECT MIN(row_id) FROM tickets_a_item");
    const int lastKey = count("SELECT MAX(row_id) FROM tickets_a_item");
    makeRetail();
    Data::Query upgraded;
    upgraded.setConnection(db());
    // The old tare and net must arrive in item_tare and item_net: Washed Sand was stored with 6250
    // gross, 1250 tare and 5000 net, so 1250 and 5000 are expected.
    upgraded.setSql("SELECT serial_number, item_description, gross, item_tare, item_net FROM tickets_a_item ORDER BY serial_number");
    upgraded.open();
    ASSERT_EQ(upgraded.recordCount(), 2);
    EXPECT_EQ(upgraded.fieldByName("serial_number")->asInteger(), firstKey);
    EXPECT_EQ(upgraded.fieldByName("item_description")->asString(), "Washed Sand");
    EXPECT_EQ(upgraded.fieldByName("item_tare")->asFloat(), 1250);
    EXPECT_EQ(upgraded.fieldByName("item_net")->asFloat(), 5000);
    // With the rows sorted by serial_number, the last one must carry the highest old key.
    upgraded.last();
    EXPECT_EQ(upgraded.fieldByName("serial_number")->asInteger(), lastKey);

    // The report's line query, by the ticket.
    Data::Query report;
    report.setConnection(db());
    LoadQuerySQLFromFile(&report, "DMReportTicketRetail", "FDQueryLineItem.sql");
    // Both macros are filled before open(), since they become part of the statement's text: the
    // table name as an identifier, the condition as raw SQL.
    report.macroByName("table_name").setAsIdentifier("tickets_a_item");
    report.macroByName("where_clause").setAsRaw("WHERE t1.parent_serial_number = 123");
    report.open();
    ASSERT_EQ(report.recordCount(), 2);
    EXPECT_EQ(report.fieldByName("serial_number")->asInteger(), firstKey);
    EXPECT_EQ(report.fieldByName("item_description")->asString(), "Washed Sand");
    EXPECT_EQ(report.fieldByName("item_tare")->asFloat(), 1250);
    EXPECT_EQ(report.fieldByName("item_net")->asFloat(), 5000);

    // A new line is stored beside the upgraded ones with the next key.
    storeSale(123, 0, 0);
    // The header 123 was stored only now, yet its two old lines appear under it, because they kept
    // their parent_serial_number.
    openSales();
    ASSERT_EQ(lines()->recordCount(), 2);
    CopyValuesAnswer copyNothing({}, false);
    lines()->append();
    lines()->post();
    EXPECT_EQ(storedLines(123), 3);
    // The key counter must continue after the kept keys; starting over would collide with an
    // upgraded line.
    EXPECT_GT(count("SELECT MAX(serial_number) FROM tickets_a_item"), lastKey);

    // Built again (the upgrade's file newer, as after an update of the program), nothing breaks.
    retail.reset();
    module->SchemaRunner().Reset();
    // The recorded date is set back, so the script counts as newer without its file being touched.
    db()->execSQL("UPDATE vndrel30_systab SET last_modified = :old WHERE object_name LIKE 'ticket_item_01%'", {QDateTime(QDate(2000, 1, 1), QTime(0, 0))});
    makeRetail();
    EXPECT_EQ(storedLines(123), 3);
}

// MariaDB leaves the first test before the trigger checks; the rest of that test applies to all
// three engines.
INSTANTIATE_TEST_SUITE_P(Engines, RetailTables, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The module made while another computer takes the sales' table over and over (a job that locks
// it in turns): who weighed the sales is read beside the window, which answers meanwhile, and the
// list holds every name.
using RetailStartWhileTheTableIsTaken = RetailFixture;

TEST_P(RetailStartWhileTheTableIsTaken, TheWindowAnswersAndTheWeighedByListIsWhole)
{
    makeRetail();
    // Bob weighs two sales and Ann one, stored out of alphabetical order, so the list must both
    // drop the duplicate and sort: 31 Bob, 32 Ann, 33 Bob becomes Ann, Bob.
    for (const auto &[serial, weigher] : {std::pair{31, "Bob"}, std::pair{32, "Ann"}, std::pair{33, "Bob"}}) {
        storeSale(serial, 9000, 3000);
        db()->execSQL("UPDATE tickets_a SET weighed_by = :w WHERE serial_number = :s", {QLatin1String(weigher), serial});
    }
    // The first module was needed only to make the tables and sales. It goes away before the
    // locking starts, so that the measured call covers a complete start.
    retail.reset();
    const std::unique_ptr<TableTakenOverAndOver> taking = salesTableTakenOverAndOver();
    // Without the lock in place the start would meet a free table and the timing below would prove
    // nothing.
    ASSERT_TRUE(taking->holds());
    const qint64 stalled = LongestStallWhileTakenOverAndOver(*taking, *db(), [&] { makeRetail(); });
    EXPECT_GE(stalled, 0);
    // More than one taking means the start lasted into a later lock, so the stall was measured
    // under contention.
    EXPECT_GT(taking->takings(), 1) << "the module's start did not wait for the table";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    Data::Query *weighers = retail->QueryWeighedBy;
    // An inactive query would make the loop below meaningless, so the test stops here if the list
    // was not opened.
    ASSERT_TRUE(weighers->isActive());
    QStringList names;
    for (weighers->first(); !weighers->eof(); weighers->next())
        names << weighers->fieldByName(QStringLiteral("weighed_by"))->asString();
    EXPECT_EQ(names, (QStringList{"Ann", "Bob"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailStartWhileTheTableIsTaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
