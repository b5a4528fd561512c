/*
 * Drives the item lines of a sale through the retail module's datasets and reads the fields back,
 * so the values checked are those that the append and the field changes work out. The weight tests
 * start from one stored sale with one posted line; later steps edit that line or append another
 * after it. A window may ask what a new line copies from the line before, and an answer object
 * standing in for the operator must exist before the append that opens it. The last test rebuilds
 * the module to see a changed search setting.
 */
#include <QComboBox>
#include <QDir>
#include <QWidget>

#include "Database/DMDatabase.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "RetailFixture.h"

namespace {

class SaleItemLines : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it is asked again here;
        // otherwise the module would be built on a setup that stopped early.
        if (IsSkipped())
            return;
        makeRetail();
    }

    // A sale whose first line took the header's weights, stored.
    void saleWithFirstLine(int gross, int tare)
    {
        // The sale is stored before the list is opened, and the line is posted so that a later
        // append finds a stored line before it. 123 is the key that the tests look for in
        // parent_serial_number.
        storeSale(123, gross, tare);
        openSales();
        lines()->append();
        lines()->post();
    }
    // Gross, tare and net are whole numbers in the ticket's unit; the item fields are the same
    // weights in the line's own unit. They are compared separately because they follow different
    // rules when the tare exceeds the gross.
    void expectWeights(qint64 gross, qint64 tare, double itemQty, double itemTare, qint64 net, double itemNet)
    {
        EXPECT_EQ(line("gross")->asLargeInt(), gross);
        EXPECT_EQ(line("tare")->asLargeInt(), tare);
        EXPECT_DOUBLE_EQ(line("item_qty")->asFloat(), itemQty);
        EXPECT_DOUBLE_EQ(line("item_tare")->asFloat(), itemTare);
        EXPECT_EQ(line("net")->asLargeInt(), net);
        EXPECT_DOUBLE_EQ(line("item_net")->asFloat(), itemNet);
    }
};

TEST_P(SaleItemLines, TheFirstLineTakesTheHeadersWeightsInItsUnit)
{
    // Declared before the append so that it would notice the window; a first line has no line
    // before it to copy from, hence the 0.
    CopyValuesAnswer answer;
    saleWithFirstLine(12346, 0);
    EXPECT_EQ(answer.shown(), 0);
    EXPECT_DOUBLE_EQ(line("conversion_factor_1")->asFloat(), 0.001);
    // 12346 kg times the factor 0.001 is 12.346, which is kept as 12.35.
    expectWeights(12346, 0, 12.35, 0, 12346, 12.35);
    EXPECT_EQ(line("item_uom")->asString(), "T3");
    EXPECT_EQ(line("ticket_unit")->asString(), "kg");
    EXPECT_EQ(line("parent_serial_number")->asInteger(), 123);
    EXPECT_FALSE(line("ml_uuid")->asString().isEmpty());
    EXPECT_TRUE(line("ticket_number")->isNull());
    EXPECT_EQ(line("ticket_date_date")->asDateTime().date(), QDate::currentDate());
    EXPECT_EQ(storedLines(123), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = 123 AND item_qty = 12.35"), 1);
}

TEST_P(SaleItemLines, ALineAfterOneWithoutQuantityAndItemTareOpensNoWindow)
{
    saleWithFirstLine(0, 0);
    // A count of 5000 pieces: the gross changes, the quantity stays 0.
    lines()->edit();
    // The unit changes first: in T3 a gross of 5000 would give a quantity of 5, and the line would
    // no longer be one without quantity.
    line("item_uom")->setAsString("EA");
    line("gross")->setAsInteger(5000);
    lines()->post();
    ASSERT_DOUBLE_EQ(line("item_qty")->asFloat(), 0);
    // The line before has a gross of 5000, so no window here means that the gross alone does not
    // open it.
    CopyValuesAnswer answer;
    lines()->append();
    EXPECT_EQ(answer.shown(), 0);
    expectWeights(0, 0, 0, 0, 0, 0);
}

// One answer to the window and the weights expected from it, in the order expectWeights takes
// them. An empty choose leaves the window as it opens; confirm false cancels it.
struct CopyCase {
    const char *name;
    CopyValuesAnswer::Choose choose;
    bool confirm;
    qint64 gross, tare;
    double itemQty, itemTare;
    qint64 net;
    double itemNet;
};

// A fixture of its own, so that its tests can be registered for other engines than those of
// SaleItemLines, whose helpers it inherits.
class CopyValues : public SaleItemLines {};

// After a line of gross 20000 and tare 8000 (20 and 8 in the unit), the new line takes what the
// window's choice says, recomputed in its own unit.
TEST_P(CopyValues, TheChoiceDecidesTheNewLinesWeights)
{
    using Frame = TFrameLayoutRetailSelectQty;
    // Net is the difference without its sign, while the item net stops at 0. "Gross/Quantity ->
    // Tare" gives gross 0 and tare 20000, so net 20000 but item net 0.
    const CopyCase cases[] = {
        {"Tare -> Gross/Quantity, as offered at first", {}, true, 8000, 0, 8, 0, 8000, 8},
        {"Gross/Quantity -> Tare", [](Frame &f) { CopyValuesAnswer::click(f.dxLayoutCheckBoxGrossToTare); }, true, 0, 20000, 0, 20, 20000, 0},
        {"Net -> Gross/Quantity", [](Frame &f) { CopyValuesAnswer::click(f.dxLayoutCheckBoxNetToGross); }, true, 12000, 0, 12, 0, 12000, 12},
        {"Do not copy weights", [](Frame &f) { CopyValuesAnswer::click(f.dxLayoutCheckBoxDoNotCopyWeights); }, true, 0, 0, 0, 0, 0, 0},
        {"both check boxes",
         [](Frame &f) {
             CopyValuesAnswer::click(f.dxLayoutCheckBoxTareToGross); // none of the four: the boxes open
             CopyValuesAnswer::click(f.dxLayoutCheckBoxGrossToGross);
             CopyValuesAnswer::click(f.dxLayoutCheckBoxTareToTare);
         },
         true, 20000, 8000, 20, 8, 12000, 12},
        {"Tare -> Tare alone",
         [](Frame &f) {
             // This choice is already on when the window opens, so the click takes it off and
             // leaves the tare box as the sole choice.
             CopyValuesAnswer::click(f.dxLayoutCheckBoxTareToGross);
             CopyValuesAnswer::click(f.dxLayoutCheckBoxTareToTare);
         },
         true, 0, 8000, 0, 8, 8000, 0},
        {"Cancel", {}, false, 0, 0, 0, 0, 0, 0},
    };
    saleWithFirstLine(20000, 8000);
    expectWeights(20000, 8000, 20, 8, 12000, 12);
    for (const CopyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The window remembers its last choice in this file. Without the removal a case would open
        // with the choice of the case before, and its clicks would start from another state.
        QFile::remove(uiFile);
        lines()->last();
        CopyValuesAnswer answer(c.choose, c.confirm);
        lines()->append();
        EXPECT_EQ(answer.shown(), 1);
        expectWeights(c.gross, c.tare, c.itemQty, c.itemTare, c.net, c.itemNet);
        // Dropping the new line keeps the stored 20000/8000 line as the one that the next case
        // copies from.
        lines()->cancel();
    }
}

TEST_P(CopyValues, TheWindowOffersTheLastChoiceAgain)
{
    saleWithFirstLine(20000, 8000);
    {
        // The choice is remembered although the line is cancelled. The block ends this answer
        // before the next one is made.
        CopyValuesAnswer answer([](TFrameLayoutRetailSelectQty &f) { CopyValuesAnswer::click(f.dxLayoutCheckBoxNetToGross); });
        lines()->append();
        lines()->cancel();
    }
    TRetailCopyChoice offered;
    // Only reads what the window offers and clicks nothing, so the gross of 12000 (20000 less
    // 8000) comes from the remembered choice.
    CopyValuesAnswer answer([&](TFrameLayoutRetailSelectQty &f) { offered = f.Choice(); });
    lines()->last();
    lines()->append();
    EXPECT_TRUE(offered.NetToGross);
    EXPECT_FALSE(offered.TareToGross);
    EXPECT_EQ(line("gross")->asInteger(), 12000);
}

TEST_P(SaleItemLines, WeightRulesOfALine)
{
    saleWithFirstLine(3000, 8000);
    // Gross below tare: the scale net is still the difference, nothing is charged.
    expectWeights(3000, 8000, 3, 8, 5000, 0);
    lines()->edit();
    // Filled before the gross changes, so that the null below shows the change clearing it.
    line("ticket_gross")->setAsInteger(3);
    line("gross")->setAsInteger(12346);
    expectWeights(12346, 8000, 12.35, 8, 4346, 4.35);
    EXPECT_TRUE(line("ticket_gross")->isNull()) << "the ticket-unit copies are cleared";
    // On a count unit a gross change leaves the quantity alone.
    line("item_uom")->setAsString("EA");
    // 7 is no conversion of 9000, which would be 9 in T3, so a recomputed quantity would show.
    line("item_qty")->setAsFloat(7);
    line("gross")->setAsInteger(9000);
    EXPECT_DOUBLE_EQ(line("item_qty")->asFloat(), 7);
    EXPECT_EQ(line("net")->asInteger(), 1000);
    EXPECT_DOUBLE_EQ(line("conversion_factor_1")->asFloat(), 1);
    EXPECT_TRUE(line("conversion_factor_2")->isNull());
    lines()->post();
}

// The unit is named by its label, as the pages name it, not by its id.
TEST_P(SaleItemLines, AUnitChangeOfAStoredLineIsToldAndOfANewLineNot)
{
    // The label is made different from the id so that the message shows which of the two it uses.
    // The units are loaded again because the lookup holds its own copy.
    db()->execSQL("UPDATE vndrel30_measurement_unit SET unit_label_1 = 'thousand' WHERE unit_id = 'T3'");
    DMLookupTables->LoadMeasurementUnits();
    saleWithFirstLine(12346, 0);
    const QString told = "Unit Change: The Unit for the current Sale Item has changed to thousand.\n\n"
                         "Make sure the Gross/Quantity and Tare amounts are accurate for that Unit.";
    lines()->edit();
    line("item_uom")->setAsString("EA");
    line("item_uom")->setAsString("T3");
    EXPECT_EQ(alertTexts().count(told), 1) << alertTexts().join("|").toStdString();
    lines()->post();
    CopyValuesAnswer answer;
    lines()->append();
    line("item_uom")->setAsString("EA");
    line("item_uom")->setAsString("T3");
    // The texts add up over the test, so a count still at 1 means that the new line's change back
    // to T3 told nothing.
    EXPECT_EQ(alertTexts().count(told), 1) << alertTexts().join("|").toStdString();
    lines()->cancel();
}

TEST_P(SaleItemLines, DeletingTheOnlyLineLeavesANewStoredLine)
{
    saleWithFirstLine(12346, 0);
    // Read before the deletion, to show afterwards that the one line left is another row and not
    // the old one.
    const int first = line("serial_number")->asInteger();
    lines()->deleteRecord();
    EXPECT_EQ(lines()->recordCount(), 1);
    EXPECT_EQ(lines()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(storedLines(123), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE serial_number = :s", {first}), 0);
}

TEST_P(SaleItemLines, ADeletedSaleShowsItsLinesFromTheLiveItemTable)
{
    saleWithFirstLine(12346, 0);
    retail->QueryTicketItem->close();
    retail->QueryTicketInbound->close();
    // The copy keeps the serial number, by which the lines in tickets_a_item still find their
    // sale.
    db()->execSQL("INSERT INTO tickets_a_deleted (serial_number, ml_uuid, ticket_date, gross) "
                  "SELECT serial_number, ml_uuid, ticket_date, gross FROM tickets_a");
    openSales("tickets_a_deleted");
    ASSERT_EQ(retail->QueryTicketInbound->recordCount(), 1);
    ASSERT_EQ(lines()->recordCount(), 1);
    EXPECT_EQ(line("gross")->asInteger(), 12346);
}

TEST_P(SaleItemLines, LookupTextInListOnABrowsingListAnswersFalseAndWritesNothing)
{
    saleWithFirstLine(12346, 0);
    QWidget host;
    auto *editor = new QComboBox(&host);
    editor->setEditable(true);
    auto *link = new Ui::FieldLink(editor, retail->DataSourceTicketItem, "material_code");
    // The list is searched by unit_id, so "T3" is found whatever the bound field is called.
    link->setLookup(retail->FDMemTableMeasurementSystem, "unit_id", "unit_id");
    editor->setEditText("NOT-IN-LIST");
    EXPECT_FALSE(retail->LookupTextInList(editor));
    EXPECT_EQ(lines()->state(), Data::DatasetState::Browse);
    EXPECT_TRUE(line("material_code")->isNull());
    // Editing, the same text is looked up: not found, and nothing is written without the focus.
    lines()->edit();
    EXPECT_FALSE(retail->LookupTextInList(editor));
    editor->setEditText("T3");
    EXPECT_TRUE(retail->LookupTextInList(editor));
    lines()->cancel();
    EXPECT_FALSE(retail->LookupTextInList(nullptr));
}

TEST_P(SaleItemLines, WithSearchByItemIDOffTheItemEditorMatchesAndSortsByDescription)
{
    {
        const Ui::EditRepositoryItem *item = retail->LookupItem("ItemID");
        EXPECT_EQ(item->listStyle, Ui::EditRepositoryItem::ListStyle::Edit);
        EXPECT_EQ(item->listColumns.at(item->listFieldIndex).fieldName, "item");
    }
    // The old module goes before the setting is saved, and the new one is built after it, so that
    // it starts with the changed value.
    retail.reset();
    {
        TWeighOutSettings settings;
        settings.SearchByItemID = 0;
        settings.Save();
    }
    makeRetail();
    const Ui::EditRepositoryItem *item = retail->LookupItem("ItemID");
    EXPECT_EQ(item->listStyle, Ui::EditRepositoryItem::ListStyle::Fixed);
    EXPECT_EQ(item->listColumns.at(item->listFieldIndex).fieldName, "description");
    // Exactly the description column may sort; a sort left on another column fails too.
    for (const auto &column : item->listColumns)
        EXPECT_EQ(column.sortAscending, column.fieldName == "description") << column.fieldName.toStdString();
    // The customer editor keeps searching by its key.
    EXPECT_EQ(retail->LookupItem("CustomerID")->listStyle, Ui::EditRepositoryItem::ListStyle::Edit);
}

// CopyValues needs its own registration: it inherits the fixture, not the tests of SaleItemLines.
INSTANTIATE_TEST_SUITE_P(Engines, SaleItemLines, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, CopyValues, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
