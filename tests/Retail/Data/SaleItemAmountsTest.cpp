#include <QAction>

#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Sys/Program/VdError.h"
#include "RetailFixture.h"

namespace {

// The amounts that follow a changed line field, with the tax table holding GST at 5 %.
class SaleItemAmounts : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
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
        if (count("SELECT COUNT(*) FROM tickets_a") == 0)
            storeSale(123, 0, 0);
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
    line("item_tare")->setAsFloat(20);
    EXPECT_EQ(text(line("item_net")->asFloat()), "0");
    // A subtotal written as it is brings its taxes and the total.
    line("item_sub_total")->setAsFloat(100);
    line("item_taxes_payable")->setAsString(";3:GST");
    EXPECT_EQ(text(line("item_tax_total")->asFloat()), "5");
    EXPECT_EQ(text(line("item_total")->asFloat()), "105");
    EXPECT_GT(told, 0);
    lines()->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE item_total = 105"), 1);
}

TEST_P(SaleItemAmounts, TheTotalIsRoundedToTheSettingsDigitsButNeverCoarserThanCents)
{
    struct Case {
        int digits;
        double subTotal;
        const char *total;
    };
    // Cents or finer: the line's total is its subtotal and taxes as the invoice adds them. A
    // coarser digit count in the settings (tenths, whole units) rounds to cents all the same, so
    // the cash taken at the counter is what the invoice asks for.
    const Case cases[] = {{-2, 26.66, "26.66"}, {-4, 26.66, "26.66"}, {-1, 26.66, "26.66"}, {-1, 26.25, "26.25"}, {0, 26.5, "26.5"},
                          {20, 26.66, "26.66"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.digits);
        open(c.digits);
        lines()->append();
        line("item_sub_total")->setAsFloat(c.subTotal);
        EXPECT_EQ(text(line("item_total")->asFloat()), c.total);
        lines()->cancel();
    }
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

// The item table keeps 15 digits: a quantity, price or amount beyond them would be stored without
// its cents, so it is refused in plain words and the line keeps what it had.
TEST_P(SaleItemAmounts, AQuantityOrAmountBeyondWhatALineHoldsIsRefused)
{
    open(-2);
    lines()->append();
    line("item_rate")->setAsFloat(12.5);
    line("item_qty")->setAsFloat(3);
    EXPECT_EQ(text(line("item_sub_total")->asFloat()), "37.5");
    const struct {
        const char *field;
        double value;
        const char *message;
    } refused[] = {
        {"item_qty", 999999999999999.0, "A quantity of 999,999,999,999,999 is more than a sale line holds: at most 999,999,999,999.999."},
        {"item_rate", 1e14, "A price of 100,000,000,000,000 is more than a sale line holds: at most 9,999,999,999,999.99."},
        // 12.50 for 999,999,999,999 t is 12,499,999,999,987.50.
        {"item_qty", 999999999999.0, "A line amount of 12,499,999,999,987.5 is more than a sale line holds: at most 9,999,999,999,999.99."},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.field);
        try {
            line(c.field)->setAsFloat(c.value);
            ADD_FAILURE() << "accepted";
        } catch (const VdError &error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(text(line("item_qty")->asFloat()), "3");
        EXPECT_EQ(text(line("item_rate")->asFloat()), "12.5");
        EXPECT_EQ(text(line("item_sub_total")->asFloat()), "37.5");
    }
    // The largest quantity that fits is stored to the thousandth, and its amount to the cent.
    line("item_rate")->setAsFloat(0.01);
    line("item_qty")->setAsFloat(999999999999.999);
    EXPECT_EQ(text(line("item_sub_total")->asFloat()), "10000000000");
    lines()->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE item_qty = 999999999999.999 AND item_sub_total = 10000000000"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleItemAmounts, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
