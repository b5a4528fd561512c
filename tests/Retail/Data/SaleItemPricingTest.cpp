#include "Platform/Sys/Program/VdError.h"
#include "PricingFixture.h"

namespace {

using SaleItemPricing = PricingFixture;

// The amounts of a line without a price source (no minimum), from what the operator types:
// the discounted price, less the discount per unit, times the charged quantity, each step to
// the cent in exact decimals, halves away from zero.
TEST_P(SaleItemPricing, TheSubtotalRoundsEachStepToTheCentHalvesAwayFromZero)
{
    struct Case {
        double rate, pct, perUnit, quantity;
        const char *subTotal;
    };
    const Case cases[] = {
        {10, 15, 0, 1, "8.5"},        // 10.00 less 15 %
        {10, 15, 0.5, 1, "8"},        // then less 0.50
        {10, 15, 0.5, 3.333, "26.66"},
        {1, 0, 0, 0.125, "0.13"},
        {1, 0, 0, 0.375, "0.38"},
        {2.5, 0, 0, 1.05, "2.63"},    // 2.625: an exact half, away from zero
        {10.5, 0, 0, 0.05, "0.53"},   // 0.525
        {0.7, 0, 0, 0.05, "0.04"},    // 0.035
        {2.1, 0, 0, 0.05, "0.11"},    // 0.105
    };
    lines()->append();
    line("item_tare")->setAsFloat(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        line("item_qty")->setAsFloat(c.quantity);
        line("item_discount_pct")->setAsFloat(c.pct);
        line("item_discount_unit_price")->setAsFloat(c.perUnit);
        line("item_rate")->setAsFloat(c.rate);
        EXPECT_EQ(amount("item_sub_total"), c.subTotal);
        EXPECT_EQ(amount("item_rate"), text(c.rate));
    }
    // Nothing charged: the subtotal is 0 and the note goes, whatever it held.
    line("shipto_note")->setAsString("Gate 2");
    line("item_qty")->setAsFloat(0);
    EXPECT_EQ(amount("item_sub_total"), "0");
    EXPECT_EQ(line("shipto_note")->asString(), "");
    // A subtotal of 0 without a minimum shows a rate of 0.
    line("item_qty")->setAsFloat(2);
    line("item_discount_pct")->setAsFloat(100);
    line("item_rate")->setAsFloat(5);
    EXPECT_EQ(amount("item_sub_total"), "0");
    EXPECT_EQ(amount("item_rate"), "0");
    lines()->cancel();
}

TEST_P(SaleItemPricing, TheMinimumChargeHoldsUntilTheLineIsWorthMore)
{
    lines()->append();
    line("material_code")->setAsString("SAND"); // each, 20.00, minimum 50.00, GST
    EXPECT_EQ(amount("item_net"), "1");
    EXPECT_EQ(amount("item_sub_total"), "50");
    EXPECT_EQ(amount("item_rate"), "0");
    EXPECT_EQ(line("shipto_note")->asString(), "Minimum");
    EXPECT_EQ(amount("item_tax_total"), "2.5");
    EXPECT_EQ(amount("item_total"), "52.5");
    // The quantity corrected: five bags at 20.00 are worth more than the minimum.
    line("item_qty")->setAsFloat(5);
    EXPECT_EQ(amount("item_sub_total"), "100");
    EXPECT_EQ(amount("item_rate"), "20");
    EXPECT_EQ(line("shipto_note")->asString(), "");
    EXPECT_EQ(amount("item_total"), "105");
    // 26.66 is less than the minimum; a note of the operator's stays.
    line("shipto_note")->setAsString("Gate 2");
    line("item_discount_pct")->setAsFloat(15);
    line("item_discount_unit_price")->setAsFloat(0.5);
    line("item_qty")->setAsFloat(3.333);
    line("item_rate")->setAsFloat(10);
    EXPECT_EQ(amount("item_sub_total"), "50");
    EXPECT_EQ(amount("item_rate"), "0");
    EXPECT_EQ(line("shipto_note")->asString(), "Gate 2");
    // A credit worth more than the minimum stays a credit.
    line("item_discount_pct")->setAsFloat(0);
    line("item_discount_unit_price")->setAsFloat(0);
    line("item_qty")->setAsFloat(5);
    line("item_rate")->setAsFloat(-20);
    EXPECT_EQ(amount("item_sub_total"), "-100");
    lines()->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE item_sub_total = -100 AND item_total = -105"), 1);
}

TEST_P(SaleItemPricing, AMaterialOrItsOrderItemPricesTheLine)
{
    // Without an order: the material's price, unit and taxes, no discounts; the sale's only
    // line in a weight unit takes the sale's weights.
    lines()->append();
    line("item_discount_pct")->setAsFloat(25);
    line("material_code")->setAsString("GRAVEL");
    EXPECT_EQ(line("item")->asString(), "GRAVEL");
    EXPECT_EQ(line("item_description")->asString(), "Crushed gravel");
    EXPECT_EQ(line("item_uom")->asString(), "T3");
    EXPECT_EQ(line("ticket_unit")->asString(), "kg");
    EXPECT_EQ(amount("gross"), "5000");
    EXPECT_EQ(amount("item_qty"), "5");
    EXPECT_EQ(amount("item_tare"), "1");
    EXPECT_EQ(amount("item_net"), "4");
    EXPECT_EQ(amount("item_discount_pct"), "0");
    EXPECT_EQ(amount("item_sub_total"), "40");
    lines()->post();

    // With the order: its item's price, discounts and unit (each counts one).
    useOrder("O1");
    lines()->edit();
    line("material_code")->setAsString("ROCK");
    line("material_code")->setAsString("GRAVEL");
    EXPECT_EQ(line("item_description")->asString(), "Gravel, order price");
    EXPECT_EQ(line("item_uom")->asString(), "EA");
    EXPECT_EQ(amount("item_discount_pct"), "10");
    EXPECT_EQ(amount("item_sub_total"), "7.6"); // 9.00 less 10 % = 8.10, less 0.50
    EXPECT_EQ(amount("item_tax_total"), "0.38");
    // An order item in the line's unit leaves its quantities alone.
    line("item_qty")->setAsFloat(3);
    line("material_code")->setAsString("SAND");
    EXPECT_EQ(amount("item_qty"), "3");
    EXPECT_EQ(amount("item_sub_total"), "54");
    EXPECT_EQ(retail->MinimumCharge(), 40);
    // An order that does not list the material: the material's price.
    line("material_code")->setAsString("ROCK");
    EXPECT_EQ(line("item_description")->asString(), "Rip rap");
    EXPECT_EQ(amount("item_rate"), "12.5");
    EXPECT_EQ(amount("item_discount_pct"), "0");
    EXPECT_EQ(amount("item_qty"), "1");
    EXPECT_EQ(amount("item_net"), "1");
    // A code that is no material is refused with the code named; the line keeps its material.
    try {
        line("material_code")->setAsString("NOPE");
        ADD_FAILURE() << "a code of no material is taken";
    } catch (const VdError &error) {
        EXPECT_EQ(error.message(), "There is no material \"NOPE\".\n\nChoose a material of the list, or add it under Materials first.");
    }
    EXPECT_EQ(line("material_code")->asString(), "ROCK");
    EXPECT_EQ(line("item_description")->asString(), "Rip rap");
    EXPECT_EQ(amount("item_rate"), "12.5");
    lines()->post();

    // A second line in a weight unit keeps its own weights (it does not take the sale's).
    CopyValuesAnswer noCopy({}, false);
    lines()->append();
    line("gross")->setAsInteger(2000);
    line("material_code")->setAsString("PEBBLE");
    EXPECT_EQ(amount("gross"), "2000");
    EXPECT_EQ(amount("item_qty"), "250");
    EXPECT_EQ(amount("item_sub_total"), "250");
    // A half of the unit goes away from zero: 1 x 0.125.
    line("gross")->setAsInteger(1);
    EXPECT_EQ(amount("item_qty"), "0.13");
    lines()->cancel();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleItemPricing, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
