#include <QAction>

#include "Database/DMDatabase.h"
#include "PricingFixture.h"

namespace {

// A sale of four stored lines: ROCK (priced from the material), SAND (2 bags, at the
// material's 20.00), PEBBLE (priced by hand at 3.00 with 5 % off) and NOPE (no material
// anywhere, at 3.00 for 2), before the sale gets its order.
class SaleRepricing : public PricingFixture {
protected:
    void storeLines()
    {
        const char *rows[] = {"'ROCK', 'Rip rap', 'EA', 1, 12.5, 0", "'SAND', 'Washed sand', 'EA', 2, 20, 0",
                              "'PEBBLE', 'Pea pebble', 'E8', 2, 3, 5", "'NOPE', 'NOPE', 'T3', 2, 3, 0"};
        for (const char *row : rows)
            db()->execSQL(QStringLiteral("INSERT INTO tickets_a_item (parent_serial_number, material_code, item_description, item_uom, "
                                         "item_qty, item_rate, item_discount_pct, item_tare, item_net) VALUES (123, %1, 0, 0)")
                              .arg(QLatin1String(row)));
        db()->execSQL("UPDATE tickets_a_item SET item = material_code, item_net = item_qty, item_discount_unit_price = 0");
        lines()->refresh();
        ASSERT_EQ(lines()->recordCount(), 4);
        for (lines()->first(); !lines()->eof(); lines()->next())
            serials << line("serial_number")->asInteger();
    }

    QList<int> serials;
};

TEST_P(SaleRepricing, TheOrderPricesEveryLineInOneBatchThenEachLineIsWorkedOut)
{
    storeLines();
    // The sale gets its order: every line is priced again and keeps its material.
    useOrder("O1");
    // Not listed by the order: the material's price, 1 x 12.50.
    EXPECT_EQ(stored(serials[0], "material_code"), "ROCK");
    EXPECT_EQ(stored(serials[0], "item_description"), "Rip rap");
    EXPECT_EQ(stored(serials[0], "item_qty"), "1");
    EXPECT_EQ(stored(serials[0], "item_sub_total"), "12.5");
    EXPECT_EQ(stored(serials[0], "item_total"), "12.5");
    // Listed by the order: its item's six price fields, then its minimum (2 x 18.00 < 40.00).
    EXPECT_EQ(stored(serials[1], "material_code"), "SAND");
    EXPECT_EQ(stored(serials[1], "item_description"), "Sand by the bag");
    EXPECT_EQ(stored(serials[1], "item_taxes_payable"), "");
    EXPECT_EQ(stored(serials[1], "item_rate"), "0");
    EXPECT_EQ(stored(serials[1], "item_sub_total"), "40");
    EXPECT_EQ(stored(serials[1], "shipto_note"), "Minimum");
    // Not listed: the material's, without discounts; the quantities stay.
    EXPECT_EQ(stored(serials[2], "item_rate"), "1");
    EXPECT_EQ(stored(serials[2], "item_discount_pct"), "0");
    EXPECT_EQ(stored(serials[2], "item_sub_total"), "2");
    // Nowhere: its stored price, worked out again.
    EXPECT_EQ(stored(serials[3], "item_description"), "NOPE");
    EXPECT_EQ(stored(serials[3], "item_rate"), "3");
    EXPECT_EQ(stored(serials[3], "item_sub_total"), "6");
    EXPECT_EQ(lines()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(line("serial_number")->asInteger(), serials[0]);
    EXPECT_FALSE(lines()->updatesPending());
    EXPECT_FALSE(lines()->controlsDisabled());
    // The operator reads what changed, line by line.
    const QString told = alertTexts().join('\n');
    EXPECT_TRUE(told.contains("Sand by the bag: rate 20.00 -> 0.00, amount 0.00 -> 40.00")) << told.toStdString();
    EXPECT_TRUE(told.contains("Rip rap: rate 12.50 -> 12.50, amount 0.00 -> 12.50")) << told.toStdString();
    EXPECT_TRUE(told.contains("Pea pebble: rate 3.00 -> 1.00, amount 0.00 -> 2.00")) << told.toStdString();
}

// A customer chosen after the lines were entered: no line loses its material or its amount; each
// takes the price of its material for that customer.
TEST_P(SaleRepricing, AnOrderWithoutItemsKeepsEveryLinesMaterialAndAmount)
{
    storeLines();
    useOrder("O2");
    EXPECT_EQ(stored(serials[0], "material_code"), "ROCK");
    EXPECT_EQ(stored(serials[0], "item_description"), "Rip rap");
    EXPECT_EQ(stored(serials[0], "item_rate"), "12.5");
    EXPECT_EQ(stored(serials[0], "item_total"), "12.5");
    // 2 bags of sand at the material's 20.00 make 40.00, below the material's minimum of 50.00.
    EXPECT_EQ(stored(serials[1], "material_code"), "SAND");
    EXPECT_EQ(stored(serials[1], "item_sub_total"), "50");
    EXPECT_EQ(stored(serials[1], "shipto_note"), "Minimum");
    EXPECT_EQ(stored(serials[3], "item_total"), "6");
}

TEST_P(SaleRepricing, ACancelledHeaderEditPricesTheLinesAgain)
{
    storeLines();
    // The order given elsewhere and read again: nothing is priced yet.
    orders()->OpenQueries();
    ASSERT_TRUE(orders()->DataSourceCustomer->dataSet()->locate("customer_id", "C1"));
    ASSERT_TRUE(orders()->QueryOrder->locate("contract_id", "O1"));
    db()->execSQL("UPDATE tickets_a SET contract_id = 'O1'");
    retail->QueryTicketInbound->refresh();
    EXPECT_EQ(stored(serials[0], "material_code"), "ROCK");
    retail->QueryTicketInbound->edit();
    retail->QueryTicketInbound->fieldByName("note")->setAsString("Typed, then given up");
    retail->QueryTicketInbound->cancel();
    EXPECT_EQ(stored(serials[0], "material_code"), "ROCK");
    EXPECT_EQ(stored(serials[1], "item_description"), "Sand by the bag");
}

TEST_P(SaleRepricing, ASaleWithoutLinesIsLeftAlone)
{
    ASSERT_TRUE(lines()->isEmpty());
    retail->UpdateSaleItemPricing();
    retail->ActionTickeItemCalcAll->trigger();
    EXPECT_TRUE(lines()->isEmpty());
    EXPECT_EQ(lines()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item"), 0);
}

// The batch refused by the database: the error reaches the caller, and the sale's line rules
// and views are back.
TEST_P(SaleRepricing, AFailedBatchLeavesTheSaleUsable)
{
    storeLines();
    if (GetParam() == TicketEngine::SQLite) {
        db()->execSQL("CREATE TRIGGER refuse_pebble BEFORE UPDATE ON tickets_a_item WHEN NEW.item_rate = 1 "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        db()->execSQL("CREATE FUNCTION refuse_pebble() RETURNS trigger AS $$ BEGIN IF NEW.item_rate = 1 THEN "
                      "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        db()->execSQL("CREATE TRIGGER refuse_pebble BEFORE UPDATE ON tickets_a_item FOR EACH ROW EXECUTE FUNCTION refuse_pebble()");
    }
    EXPECT_ANY_THROW(useOrder("O1"));
    EXPECT_FALSE(lines()->controlsDisabled());
    EXPECT_FALSE(orders()->QueryItems->controlsDisabled());
    EXPECT_EQ(stored(serials[2], "item_rate"), "3") << "the batch is whole or not at all";
    // The line rules answer again.
    lines()->cancel();
    lines()->last();
    lines()->edit();
    line("item_qty")->setAsFloat(4);
    EXPECT_EQ(amount("item_sub_total"), "12");
    lines()->cancel();
}

TEST_P(SaleRepricing, RecalculateTakesEachLinesRateAndTaxesFromItsMaterial)
{
    storeLines();
    retail->ActionTickeItemCalcAll->trigger();
    // Held at its minimum, the sand line shows a rate of 0.
    EXPECT_EQ(stored(serials[1], "item_rate"), "0");
    EXPECT_EQ(stored(serials[1], "shipto_note"), "Minimum");
    EXPECT_EQ(stored(serials[1], "item_taxes_payable"), ";3:GST");
    EXPECT_EQ(stored(serials[2], "item_rate"), "1");
    EXPECT_EQ(stored(serials[3], "item_rate"), "3");
    // Each line's amounts at its rate: sand 2 x 20.00 = 40.00 is below its minimum of 50.00,
    // plus GST 5 % = 2.50; pebble 2 eighths-units at 1.00 less 5 % = 1.90; NOPE 2 x 3.00.
    EXPECT_EQ(stored(serials[1], "item_sub_total"), "50");
    EXPECT_EQ(stored(serials[1], "item_total"), "52.5");
    EXPECT_EQ(stored(serials[2], "item_sub_total"), "1.9");
    EXPECT_EQ(stored(serials[3], "item_sub_total"), "6");
    EXPECT_FALSE(lines()->updatesPending());
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleRepricing, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
