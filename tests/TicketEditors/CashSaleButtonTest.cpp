/*
 * Drives the editor's cash-sale button from the click to the stored row, on both engines. The test
 * installs the real window behind the CashSaleDialog() hook, and CashSaleWindowSteps fills in and
 * confirms each window while the click is still being handled.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "EditorFixture.h"
#include "Tickets/Data/Dialogs/CashSaleDialog.h"
#include "Tickets/Data/DMTickets.h"
#include "Retail/Screens/CashSaleWindowSteps.h"

namespace {

class CashSaleButton : public EditorFixture {
protected:
    void TearDown() override
    {
        // The hook outlives the test, so it is cleared here; a later test would otherwise open
        // this window too.
        CashSaleDialog() = nullptr;
        EditorFixture::TearDown();
    }
    // Finds a button by the action it carries, and gives null when no button has it.
    QToolButton *toolButton(QAction *action) const
    {
        for (QToolButton *button : editor->findChildren<QToolButton *>())
            if (button->defaultAction() == action)
                return button;
        return nullptr;
    }
};

// The tickets editor's "Add Cash Sale..." button opens the cash-sale window for the chosen
// ticket, and its OK stores the row; a second Add opens that row.
TEST_P(CashSaleButton, AddCashSaleOpensTheWindowForTheChosenTicket)
{
    CashSaleDialog() = [](const QString &tableName, int serialNumber, bool addIfMissing) {
        return TFrameCashSale::ShowCashSaleDialog(tableName, serialNumber, addIfMissing) ? 1 : 0;
    };
    // A second ticket of the same day, so that a row stored for the wrong one would be noticed.
    addTicket(401, "2024-03-05 08:00:00");
    const int chosen = addTicket(402, "2024-03-05 09:00:00");
    openEditor();
    chooseDay(QDate(2024, 3, 5));
    ASSERT_TRUE(list()->locate("serial_number", chosen));
    QToolButton *add = toolButton(editor->GetDMTickets()->ActionCashSaleAdd);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->toolTip().remove('&'), "Add Cash Sale...");
    QStringList rates;
    CashSaleWindowSteps steps([&](TFrameCashSale &frame, QDialog &) {
        rates << frame.MaterialRate->text();
        // The first window gets the rate typed in; the second is only read and confirmed, so its
        // "4.25" can come from nowhere but the stored row.
        if (rates.size() == 1) {
            frame.MaterialRate->setFocus();
            QTest::keyClicks(frame.MaterialRate, "4.25");
        }
        frame.ButtonOK->click();
    });
    add->click();
    ASSERT_EQ(steps.shown(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale WHERE serial_number = :s AND ticket_table = 'shipment_ticket'", {chosen}), 1);
    EXPECT_DOUBLE_EQ(db()->execSQLScalar("SELECT material_unit_price FROM vndrel30_ticket_cash_sale WHERE serial_number = :s", {chosen}).toDouble(),
                     4.25);
    add->click();
    ASSERT_EQ(steps.shown(), 2);
    EXPECT_EQ(rates, (QStringList{"", "4.25"}));
    // Counted without a filter: a second Add must not leave a row for any ticket.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, CashSaleButton, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
