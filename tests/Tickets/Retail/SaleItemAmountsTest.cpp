/*
 * Checks on each database engine how the amounts of a sale line follow an edit to one of its
 * fields. Each test calls open(), which saves the rounding setting before it builds the retail
 * object, then appends a line, sets fields and reads the derived ones back as decimal text.
 */
#include <QAction>

#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "RetailFixture.h"

namespace {

// The amounts that follow a changed line field, with the tax table holding GST at 5 %.
class SaleItemAmounts : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        useTaxRates({"'GST', 0.05, 0, 0"});
    }
    void open(int roundToRange)
    {
        retail.reset();
        {
            TWeighOutSettings settings;
            settings.RetailTotalRoundToRange = roundToRange;
            settings.Save();
        }
        makeRetail();
        // A test may call open() several times; the sale stored the first time serves the later
        // calls.
        if (count("SELECT COUNT(*) FROM tickets_a") == 0)
            storeSale(123, 0, 0);
        // Each call makes a new retail object, so the action is attached again.
        retail->ItemTotalsAction = &itemTotals;
        openSales();
    }
    static std::string text(double value) { return Data::Decimal::fromDouble(value).toString().toStdString(); }

    QAction itemTotals;
};

TEST_P(SaleItemAmounts, TaxesAndTotalFollowTheSubtotalAndTheScreenIsTold)
{
    open(-2);
    int told = 0;
    QObject::connect(&itemTotals, &QAction::triggered, [&] { ++told; });
    lines()->append();
    // The charged quantity follows quantity and tare, never below 0.
    line("item_qty")->setAsFloat(12.35);
    line("item_tare")->setAsFloat(2);
    EXPECT_EQ(text(line("item_net")->asFloat()), "10.35");
    // 12.35 less 20 would be -7.65.
    line("item_tare")->setAsFloat(20);
    EXPECT_EQ(text(line("item_net")->asFloat()), "0");
    // A subtotal written as it is brings its taxes and the total.
    line("item_sub_total")->setAsFloat(100);
    line("item_taxes_payable")->setAsString(";3:GST");
    // 100 x 0.05 = 5, which makes the total 105.
    EXPECT_EQ(text(line("item_tax_total")->asFloat()), "5");
    EXPECT_EQ(text(line("item_total")->asFloat()), "105");
    EXPECT_GT(told, 0);
    lines()->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE item_total = 105"), 1);
}

TEST_P(SaleItemAmounts, TheTotalIsRoundedToTheSettingsDigits)
{
    struct Case {
        int digits;
        double subTotal;
        const char *total;
    };
    // The digits are a power of ten: -2 keeps hundredths, 0 whole units. Ties go to the even
    // digit, so 26.25 gives 26.2 and 26.5 gives 26.
    const Case cases[] = {{-2, 26.66, "26.66"}, {-1, 26.66, "26.7"}, {0, 26.66, "27"}, {-1, 26.25, "26.2"}, {0, 26.5, "26"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.digits);
        open(c.digits);
        lines()->append();
        line("item_sub_total")->setAsFloat(c.subTotal);
        EXPECT_EQ(text(line("item_total")->asFloat()), c.total);
        lines()->cancel();
    }
    // One past the upper limit; saving and opening must still succeed, as they stand outside the
    // try.
    open(21);
    try {
        // The new line's amounts are worked out at once, and its total is refused.
        lines()->append();
        line("item_sub_total")->setAsFloat(10);
        ADD_FAILURE() << "a digit count outside -20 ... 20 is refused";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains("RetailTotalRoundToRange")) << error.message().toStdString();
    }
    lines()->cancel();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleItemAmounts, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
