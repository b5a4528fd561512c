#include <QPushButton>

#include "PrintFixture.h"
#include "Retail/Screens/CashSaleWindowSteps.h"

namespace {

class PrintAfterSaveCashSaleTest : public PrintFixture {};

// Print after save opens the cash-sale window of a ticket that has a cash sale, before it prints,
// and goes straight on for one without.
TEST_F(PrintAfterSaveCashSaleTest, OnlyATicketWithACashSaleShowsTheWindow)
{
    CashSaleDialog() = [](const QString &tableName, int serialNumber, bool addIfMissing) {
        return TFrameCashSale::ShowCashSaleDialog(tableName, serialNumber, addIfMissing) ? 1 : 0;
    };
    writeLayout();
    addPrinter({});
    const int withSale = addTicket(21), without = addTicket(22);
    db()->execSQL("INSERT INTO vndrel30_ticket_cash_sale (ticket_table, serial_number, payment_total) VALUES ('yard_a', :s, 0)", {withSale});
    QList<int> printedBeforeWindow;
    CashSaleWindowSteps steps([&](TFrameCashSale &frame, QDialog &) {
        printedBeforeWindow << int(jobs.size());
        frame.ButtonOK->click();
    });
    ASSERT_TRUE(print->PrintTicketAfterSave(withSale, "yard_a", 2));
    EXPECT_EQ(steps.shown(), 1);
    EXPECT_EQ(printedBeforeWindow, QList<int>{0});
    EXPECT_EQ(jobs.size(), 1);
    ASSERT_TRUE(print->PrintTicketAfterSave(without, "yard_a", 2));
    EXPECT_EQ(steps.shown(), 1);
    EXPECT_EQ(jobs.size(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale WHERE serial_number = :s", {without}), 0);
}

} // namespace
