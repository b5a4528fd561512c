/*
 * Checks what making the print module does to a database and to the operator's screen, on SQLite
 * and on PostgreSQL. SetUp() only chooses the engine; each test then connects with its registered
 * tables, prepares any scripts, options or rows, and calls makePrintModule(). That order matters,
 * because the module is expected to pick these up while it is constructed. Several tests construct
 * it again and compare row counts and alerts with those taken after the first time.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "Platform/Ui/DataControls/EditRepository.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "TicketsPrintFixture.h"

namespace {

class TicketsPrintConstruction : public TicketsPrintFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsPrintFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
    }
    // The tests use this count as a trace of schema scripts: if it stays the same over a
    // construction, no further entry was recorded.
    int systabRows() { return count("SELECT COUNT(*) FROM vndrel30_systab"); }
};

TEST_P(TicketsPrintConstruction, EveryRegisteredTableGetsItsCompanionsAndTheScratchPadNoDeletedTable)
{
    connectWithTables({"yard_a", "yard_b"});
    makePrintModule();
    // The empty suffix stands for the table itself, so yard_a is checked as yard_a,
    // yard_a_deleted, yard_a_item and so on, 7 names for each of the 2 tables.
    for (const QString table : {"yard_a", "yard_b"})
        for (const char *suffix : {"", "_deleted", "_item", "_image_driver_signature", "_payment", "_attachment", "_container"})
            EXPECT_TRUE(module->TableExists(table + suffix)) << (table + suffix).toStdString();
    for (const char *suffix : {"", "_item", "_image_driver_signature", "_payment", "_attachment", "_container"})
        EXPECT_TRUE(module->TableExists(QStringLiteral("ticket_scratch_pad") + suffix)) << suffix;
    // The scratch pad has the same companions except this one.
    EXPECT_FALSE(module->TableExists("ticket_scratch_pad_deleted"));
    EXPECT_TRUE(module->TableExists("vndrel30_ticket_cash_sale"));
    EXPECT_TRUE(module->TableExists("vndrel30_weighed_in_attachment"));
    EXPECT_TRUE(module->TableExists("vndrel30_weighed_in")) << "the printed ticket reads it from the first ticket on";
    // The register and the printer rows stand ready; the ticket queries are closed.
    EXPECT_TRUE(print->DataSourceTicketNumber->dataSet()->isActive());
    EXPECT_EQ(print->DataSourceTicketNumber->dataSet()->recNo(), 1);
    EXPECT_TRUE(print->DataSourceTicketPrinter->dataSet()->isActive());
    EXPECT_FALSE(print->QueryTicket->isActive());
    EXPECT_EQ(print->QueryTicketInbound->property("Tag").toString(), "Ticket Table (Incomplete)");
}

TEST_P(TicketsPrintConstruction, ASecondConstructionRunsNoScript)
{
    connectWithTables({"yard_a", "yard_b"});
    makePrintModule();
    // The first module is destroyed before the counts are taken, so they cover only the second
    // construction.
    print.reset();
    const int rows = systabRows();
    const int shown = alertTexts().size();
    makePrintModule();
    EXPECT_EQ(systabRows(), rows);
    const QStringList later = alertTexts().mid(shown);
    EXPECT_TRUE(later.filter("Updating the database").isEmpty()) << later.join('\n').toStdString();
}

TEST_P(TicketsPrintConstruction, ATicketQueryWithoutWhereClauseFailsTheConstruction)
{
    connectWithTables({"yard_a"});
    // The text lacks the &where_clause macro. The module must refuse such a query when it is made
    // instead of running it later without a filter.
    writeScript("QueryTicket.sql", "SELECT t1.* FROM \"&table_name\" t1", true);
    EXPECT_THROW(makePrintModule(), VdError);
}

TEST_P(TicketsPrintConstruction, ACustomQueryFileOverridesTheShippedOne)
{
    connectWithTables({"yard_a"});
    // Keeps both macros, as the construction requires, and adds a column found in no ticket table.
    // Finding origin in the opened query proves that this text was used.
    writeScript("QueryTicket.sql", "SELECT t1.*, 'custom' AS origin FROM \"&table_name\" t1 &where_clause", true);
    makePrintModule();
    pad()->open();
    ASSERT_NE(pad()->findField("origin"), nullptr);
    EXPECT_TRUE(pad()->isEmpty());
}

// The search options of this computer decide which lookups take free text and what the fixed
// ones show.
TEST_P(TicketsPrintConstruction, TheSearchOptionsShapeTheLookups)
{
    connectWithTables({"yard_a"});
    {
        // The options are saved before the module exists, since it reads them during construction.
        TWeighOutSettings options;
        options.SearchByCustomerID = 0;
        options.SearchByItemID = 1;
        options.SearchByMaterialCode = 0;
        options.SearchByOrderID = 0;
        options.Save();
    }
    makePrintModule();
    using Style = Ui::EditRepositoryItem::ListStyle;
    Ui::EditRepositoryItem *customer = print->cxEditRepositoryTicketLookupComboBoxCustomerID;
    // An option of 0 gives a fixed list and 1 an editable one: the customer is 0 and shows the
    // name, the item is 1 and takes typed text.
    EXPECT_EQ(customer->listStyle, Style::Fixed);
    EXPECT_EQ(customer->listColumns.at(customer->listFieldIndex).fieldName, "name");
    EXPECT_TRUE(customer->listColumns.at(1).sortAscending);
    EXPECT_EQ(print->cxEditRepositoryTicketLookupComboBoxItemID->listStyle, Style::Edit);
    Ui::EditRepositoryItem *material = print->cxEditRepositoryTicketLookupComboBoxMaterialID;
    // With the search by code off, the material lookup shows the description.
    EXPECT_EQ(material->listColumns.at(material->listFieldIndex).fieldName, "description");
    EXPECT_TRUE(print->cxEditRepositoryTicketLookupComboBoxTruckID->listColumns.at(3).sortAscending);
    EXPECT_EQ(print->cxEditRepositoryTicketLookupComboBoxTruckID->listColumns.at(3).fieldName, "driver");
}

// The printer rows are a detail of the register: opened before it, they once saw no table and
// got a row without a table name at every opening, with an error for the missing table.
TEST_P(TicketsPrintConstruction, TenConstructionsAddNoPrinterRowAndShowNoError)
{
    connectWithTables({"yard_a"});
    makePrintModule();
    // Counted after the first construction, which may still add rows of its own; the ten that
    // follow must add none.
    const int rows = count("SELECT COUNT(*) FROM vndrel30_ticket_number_printer");
    const qsizetype alerts = alertTexts().size(), dialogs = answerer->texts().size();
    for (int i = 0; i < 10; ++i)
        makePrintModule();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number_printer"), rows);
    // Looks at the whole table, so a row without a table name from the first construction would be
    // found as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name IS NULL OR table_name = ''"), 0);
    EXPECT_EQ(alertTexts().mid(alerts), QStringList{}) << alertTexts().mid(alerts).join('\n').toStdString();
    EXPECT_EQ(answerer->texts().mid(dialogs), QStringList{}) << answerer->texts().mid(dialogs).join('\n').toStdString();
}

// A register row written by hand, an import or an older version with a name that is no table
// name is skipped, said once, and every other table works.
TEST_P(TicketsPrintConstruction, ARegisterRowThatIsNoTableNameIsSkippedAndToldOnce)
{
    connectWithTables({"yard_a"});
    // The space and the semicolon make this no valid table name, so it must never end up in a
    // script.
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('yard b; --', 'bad')");
    // Entered after the bad row, to show that the skip does not end the work on the other tables.
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('yard_c', 'c')");
    EXPECT_NO_THROW(makePrintModule());
    // The second construction meets the same bad row again, yet the alert count below must stay at
    // 1.
    EXPECT_NO_THROW(makePrintModule());
    EXPECT_TRUE(module->TableExists("yard_a"));
    EXPECT_TRUE(module->TableExists("yard_c_attachment"));
    const QStringList skipped = alertTexts().filter("is skipped");
    ASSERT_EQ(skipped.size(), 1) << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(skipped.front().contains("\"yard b; --\"")) << skipped.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketsPrintConstruction, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
