#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "RetailFixture.h"

namespace {

// The tax-rate table of the database, read by the lookup cache in the order of its ids: AQST
// (a tax on taxes, sorted before GST), GST, LOAD (per quantity), ONE, PST, QST (a tax on taxes)
// and ST.
class SaleItemTaxes : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        if (IsSkipped())
            return;
        useTaxRates({"'AQST', 0.09975, 0, 1", "'GST', 0.05, 0, 0", "'LOAD', 2.5, 1, 0", "'ONE', 1, 0, 0", "'PST', 0.07, 0, 0",
                     "'QST', 0.09975, 0, 1", "'ST', 0.5, 0, 0"});
        makeRetail();
        storeSale(123, 0, 0);
        openSales();
    }
    static std::string text(double value) { return Data::Decimal::fromDouble(value).toString().toStdString(); }
};

TEST_P(SaleItemTaxes, EachListedTaxToTheCentInTheTablesOrder)
{
    struct Case {
        const char *listed;
        double subTotal, itemQty, itemTare;
        const char *taxTotal;
    };
    const Case cases[] = {
        {";3:GST;3:PST", 100, 0, 0, "12"},      // 5.00 + 7.00
        {";3:GST;3:QST", 100, 0, 0, "15.47"},   // 5.00, then 0.09975 x 105.00 = 10.47375
        {";4:AQST;3:GST", 100, 0, 0, "14.98"},  // 0.09975 x 100.00 = 9.975, 9.98, then 5.00
        {";4:LOAD", 999, 12.4, 2.4, "25"},      // 2.50 x 10, whatever the subtotal
        {";4:LOAD", 0, 2.4, 12.4, "25"},        // tare above quantity: the difference as it is
        {";3:ONE", 0.125, 0, 0, "0.13"},
        {";3:ONE", 0.375, 0, 0, "0.38"},
        {"gst, pst", 100, 0, 0, "12"},          // a typed list, in lower case
        {";3:gst", 100, 0, 0, "5"},
        {";3:GST", 100, 0, 0, "5"},             // "ST" is no tax of a line listing GST
        {"", 100, 0, 0, "0"},
    };
    lines()->append();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listed);
        // The quantities first: a change of them works the subtotal out from the rate.
        line("item_qty")->setAsFloat(c.itemQty);
        line("item_tare")->setAsFloat(c.itemTare);
        line("item_taxes_payable")->setAsString(QString::fromLatin1(c.listed));
        line("item_sub_total")->setAsFloat(c.subTotal);
        retail->CalcItemTaxes();
        EXPECT_EQ(text(line("item_tax_total")->asFloat()), c.taxTotal);
    }
    lines()->cancel();
}

// A weight that changes on the line brings its taxes along.
TEST_P(SaleItemTaxes, AGrossChangeRecomputesThePerQuantityTax)
{
    lines()->append();
    line("item_taxes_payable")->setAsString(";4:LOAD");
    line("gross")->setAsInteger(12400);
    EXPECT_EQ(text(line("item_qty")->asFloat()), "12.4");
    EXPECT_EQ(text(line("item_tax_total")->asFloat()), "31");
    lines()->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE item_tax_total = 31"), 1);
}

TEST_P(SaleItemTaxes, NoLinesWhileBrowsingWritesNothing)
{
    ASSERT_TRUE(lines()->isEmpty());
    retail->CalcItemTaxes();
    EXPECT_EQ(lines()->state(), Data::DatasetState::Browse);
    EXPECT_TRUE(lines()->isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleItemTaxes, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
