/*
 * Builds the agricultural module over databases in different states, on each of three engines, and
 * checks which tables, columns, indexes and register rows it leaves. Most tests follow one
 * pattern: connect, prepare the state by SQL or by an earlier build, construct, then look at the
 * catalogue. Where a second build matters, the first module is reset before it, and
 * vndrel30_systab is what carries knowledge from one build to the next.
 */
#include <gtest/gtest.h>

#include "AgriPrintFixture.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

class AgriPrintConstruction : public AgriPrintFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
    }
};

TEST_P(AgriPrintConstruction, EveryRegisteredTableGetsItsCompanionsAndTheGradingColumns)
{
    connectWithTables({"grain_a"});
    makeAgri();
    for (const char *suffix : {"", "_deleted", "_item", "_image_driver_signature", "_payment", "_attachment", "_container"})
        EXPECT_TRUE(module->TableExists(QStringLiteral("grain_a") + suffix)) << suffix;
    for (const char *suffix : {"", "_item", "_image_driver_signature", "_payment", "_attachment", "_container"})
        EXPECT_TRUE(module->TableExists(QStringLiteral("ticket_scratch_pad") + suffix)) << suffix;
    EXPECT_FALSE(module->TableExists("ticket_scratch_pad_deleted"));
    EXPECT_TRUE(module->TableExists("vndrel30_ticket_cash_sale"));
    EXPECT_FALSE(module->TableExists("vndrel30_weighed_in_attachment")) << "the weighed-in attachments are the standard screen's";
    for (const char *table : {"grain_a", "grain_a_deleted", "ticket_scratch_pad"})
        for (const char *column : {"moisture", "shrinkage", "drying_cost", "test_weight", "fines"})
            EXPECT_TRUE(hasColumn(table, column)) << table << "." << column;
    // Both number lists open during construction. The ticket list stays closed, since it needs a
    // table name in its macro first, which openTickets() supplies in other tests.
    EXPECT_TRUE(agri->QueryTicketNumber->isActive());
    EXPECT_TRUE(agri->QueryTicketNumberPrinter->isActive());
    EXPECT_FALSE(agri->QueryTicket->isActive());
    EXPECT_EQ(agri->QueryTicketScratchPad->property("Tag").toString(), "Ticket Scratch Pad Table");
    EXPECT_EQ(agri->FDMemTableTodaysTotalsByPlacedAt->property("Tag").toString(), "Location 1 Total");
}

TEST_P(AgriPrintConstruction, WithSchemaUpdateOffNothingIsMadeAndTheListsStillOpen)
{
    // A computer that only uses the tables another one made.
    connectWithTables({});
    // The first build, with updates still on, leaves the shared tables in place. grain_a is
    // registered only after that module is gone, so no build has had a chance to make it when
    // updates are turned off.
    makeAgri();
    agri.reset();
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('grain_a', 'Grain')");
    // The switch is set before the second build because the constructor is what makes the tables.
    module->SchemaUpdateEnabled = false;
    makeAgri();
    EXPECT_FALSE(module->TableExists("grain_a"));
    EXPECT_TRUE(agri->QueryTicketNumber->isActive());
    EXPECT_TRUE(agri->QueryTicketNumber->locate("table_name", "grain_a"));
    EXPECT_TRUE(agri->QueryTicketNumberPrinter->isActive());
}

TEST_P(AgriPrintConstruction, AnEmptyRegisterMakesTheSharedTablesOnly)
{
    connectWithTables({});
    makeAgri();
    EXPECT_TRUE(module->TableExists("vndrel30_ticket_cash_sale"));
    EXPECT_TRUE(module->TableExists("ticket_scratch_pad_container"));
    EXPECT_TRUE(hasColumn("vndrel30_weighed_in", "weight_out")) << "the weighed-in upgrades ran";
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name LIKE 'grain%'"), 0);
}

// The standard screen and the agricultural one open on the same tables, in turn: the second
// round finds nothing to do, and tickets store through both.
TEST_P(AgriPrintConstruction, TheStandardAndTheAgriculturalModuleAgreeOnTheTables)
{
    connectWithTables({"grain_a"});
    makePrintModule();
    print.reset();
    makeAgri();
    agri.reset();
    // Taken once both modules have been built, so each has recorded whatever it adds. The second
    // round must not add a row.
    const int afterFirstRound = registerRows();
    // Names and versions are kept as well as the count, so a script that ran again and changed its
    // version would show even with the number of rows unchanged.
    const QList<QVariantList> scripts = rowsOf("SELECT table_name, object_name, version FROM vndrel30_systab ORDER BY 1, 2");
    makePrintModule();
    print.reset();
    makeAgri();
    EXPECT_EQ(registerRows(), afterFirstRound);
    EXPECT_EQ(rowsOf("SELECT table_name, object_name, version FROM vndrel30_systab ORDER BY 1, 2"), scripts);
    // newTicket() sets no ticket_number, so a value found in that column after the post was given
    // by the database.
    Data::Query *row = newTicket("grain_a", 31250, 12040, 0.001, 0.0011);
    row->post();
    EXPECT_GT(agri->LastSerialNumber, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grain_a WHERE ticket_number IS NOT NULL"), 1) << "the standard triggers number the ticket";
}

TEST_P(AgriPrintConstruction, AnUnregisteredTableIsRecordedAndLosesWhatItBroughtARegisteredOneKeepsIt)
{
    connectWithTables({});
    // The standard module is built first because the foreign table below copies its columns from
    // ticket_scratch_pad.
    makePrintModule();
    print.reset();
    // A ticket table another program made: this one has no record of it.
    db()->execSQL("CREATE TABLE foreign_grain AS SELECT * FROM ticket_scratch_pad WHERE 1 = 2");
    // CREATE TABLE AS copies columns but no indexes, so this index is the mark that shows whether
    // the module cleared the table.
    db()->execSQL("CREATE INDEX foreign_grain_by_gross ON foreign_grain (gross)");
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('foreign_grain', 'Old')");
    // Each engine lists its indexes in a catalogue of its own. MariaDB's holds one row for each
    // indexed column, and this index has one column, so a present index counts as 1 on all three.
    const auto indexCount = [this](const char *index) {
        switch (GetParam()) {
        case TicketEngine::SQLite: return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = :n", {index});
        case TicketEngine::PostgreSQL: return count("SELECT COUNT(*) FROM pg_indexes WHERE indexname = :n", {index});
        case TicketEngine::MariaDB:
            return count("SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() AND index_name = :n", {index});
        }
        // Reached by no listed engine; -1 equals neither count the test expects.
        return -1;
    };
    // Without this check, the 0 after the build would also pass if the index had never been made.
    ASSERT_EQ(indexCount("foreign_grain_by_gross"), 1);
    makeAgri();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'foreign_grain' AND object_type = 1 AND object_name = "
                    "'foreign_grain' AND version = '1'"),
              1);
    EXPECT_EQ(indexCount("foreign_grain_by_gross"), 0) << "an adopted table loses its own indexes";
    EXPECT_TRUE(hasColumn("foreign_grain", "moisture"));
    agri.reset();
    // The same index is made again, but the table now has its row in vndrel30_systab from the
    // first build, and that row alone separates this case from the one before.
    db()->execSQL("CREATE INDEX foreign_grain_by_gross ON foreign_grain (gross)");
    makeAgri();
    EXPECT_EQ(indexCount("foreign_grain_by_gross"), 1) << "a registered table keeps them";
    // Still one row: the second build must not record the table again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'foreign_grain' AND object_name = 'foreign_grain'"), 1);
}

TEST_P(AgriPrintConstruction, AMissingContainerTableIsMadeAgain)
{
    connectWithTables({"grain_a"});
    makeAgri();
    agri.reset();
    // The drop leaves vndrel30_systab as it was, so the records alone would not show the loss; the
    // next build has to notice that the table itself is gone.
    db()->execSQL("DROP TABLE grain_a_container");
    makeAgri();
    EXPECT_TRUE(module->TableExists("grain_a_container"));
}

TEST_P(AgriPrintConstruction, ARegisterRowThatIsNoTableNameIsToldOnceAndTheOthersAreBuilt)
{
    // The second name has a space in it, which makes it unfit as a table name, while grain_a
    // beside it must still be built.
    connectWithTables({"grain_a", "t x"});
    makeAgri();
    agri.reset();
    // The second build meets the same bad row, and the count of 1 below covers both builds.
    makeAgri();
    EXPECT_TRUE(module->TableExists("grain_a_container"));
    // The filter includes the quotation marks, so only alerts that quote the name exactly are
    // counted.
    const QStringList told = alertTexts().filter("\"t x\"");
    EXPECT_EQ(told.size(), 1) << alertTexts().join('\n').toStdString();
}

TEST_P(AgriPrintConstruction, ATicketScriptWithoutItsMacroFailsTheConstruction)
{
    connectWithTables({"grain_a"});
    // The script keeps table_name but leaves out where_clause. It has to be on disk before
    // makeAgri(), as construction is where the macro is missed.
    writeAgriScript("QueryTicket.sql", "SELECT t1.* FROM \"&table_name\" t1");
    try {
        makeAgri();
        // FAIL() records the failure and returns; it throws nothing, so the catch below sees only
        // the module's error.
        FAIL() << "built without where_clause";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains("where_clause")) << error.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriPrintConstruction,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
