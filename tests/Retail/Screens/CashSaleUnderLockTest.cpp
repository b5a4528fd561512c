// The cash-sale window's OK while another computer holds the ticket or its cash sale: the ticket's
// quantity and the cash sale go in together beside the window; Cancel (or a hold past the lock
// wait) stores neither and shows both as stored; let go, OK stores both to the cent.
#include "CashSaleFixture.h"

#include "Platform/Data/Dataset/Field.h"
#include "support/Display/ScreenPicture.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"
#include "Settings/Store/FDConnectionSettings.h"

namespace {

class CashSaleUnderLock : public CashSaleFixture {
protected:
    void SetUp() override
    {
        CashSaleFixture::SetUp();
        if (IsSkipped())
            return;
        // Ticket of 4 yd3 priced at 10.00 a yd3: 40.00 stored.
        serial = storeTicket(10000, "yd3", 4.0);
        storeCashSale(serial, "material_unit_price, payment_total", "10, 40");
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        CashSaleFixture::TearDown();
    }

    // The rows the other computer holds: the ticket's or its cash sale's (on SQLite either is
    // the file's write lock).
    void hold(const char *table)
    {
        other->hold(QStringLiteral("SELECT serial_number FROM %1 WHERE serial_number = %2").arg(QLatin1String(table)).arg(serial));
    }
    // 5 yd3 at 12.35 typed: 61.75 due.
    static void enterTheSale(TFrameCashSale &f)
    {
        type(f.MaterialRate, "12.35");
        type(f.cxDBCalcEditItemQty, "5");
    }
    double quantity() { return db()->execSQLScalar("SELECT item_qty FROM tickets_a WHERE serial_number = :s", {serial}).toDouble(); }
    QString cents(const char *column) { return QString::number(storedNumber(serial, column), 'f', 2); }
    void expectAsStoredBefore()
    {
        EXPECT_DOUBLE_EQ(quantity(), 4.0) << "the ticket's quantity went in without its cash sale";
        EXPECT_EQ(cents("material_unit_price"), "10.00");
        EXPECT_EQ(cents("payment_total"), "40.00");
        EXPECT_EQ(cashSaleRows(serial), 1);
        EXPECT_FALSE(db()->inTransaction());
    }
    qint64 cancelWithin() const { return GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000; }
    QString progressText() const { return QStringLiteral("Saving the cash sale of ticket %1...").arg(serial); }

    int serial = 0;
    std::unique_ptr<HeldByOtherComputer> other;
};

// What the window shows once a save stored nothing: the stored rate and quantity, nothing
// pending, the window still open.
struct ShownAfter {
    bool open = false;
    bool pending = true;
    QString rate;
    double quantity = 0;
};

ShownAfter shownBy(TFrameCashSale &f, QDialog &window)
{
    return {window.isVisible(), f.QueryTicket->updatesPending() || f.QueryCashSale->updatesPending(), f.MaterialRate->text(),
            f.QueryTicket->fieldByName("item_qty")->asFloat()};
}

// OK while the other computer holds the ticket (the first row written) or its cash sale (written
// after the ticket's quantity went in): Cancel stores neither and the window shows both as
// stored; the other computer let go, OK stores 5 yd3 at 12.35 = 61.75.
TEST_P(CashSaleUnderLock, CancelStoresNeitherRowAndTheNextOkStoresBoth)
{
    for (const char *held : {"tickets_a", "vndrel30_ticket_cash_sale"}) {
        SCOPED_TRACE(held);
        db()->execSQL("UPDATE tickets_a SET item_qty = 4 WHERE serial_number = :s", {serial});
        db()->execSQL("UPDATE vndrel30_ticket_cash_sale SET material_unit_price = 10, payment_total = 40 WHERE serial_number = :s", {serial});
        const qsizetype before = answerer->texts().size();
        ShownAfter afterCancel;
        QString changeDue;
        CashSaleWindowSteps steps([&](TFrameCashSale &f, QDialog &window) {
            enterTheSale(f);
            changeDue = f.ChangeDue->text();
            hold(held);
            f.ButtonOK->click();
            afterCancel = shownBy(f, window);
            other->letGo();
            enterTheSale(f);
            f.ButtonOK->click();
        });
        ExpectCancelledBesideTheWindow([&] { EXPECT_EQ(ShowCashSaleDialog("tickets_a", serial, false), 1); }, progressText(), cancelWithin(),
                                       [&] { KeepScreenPictureSoon(QStringLiteral("cash-sale-waits-%1").arg(QString::fromStdString(ticketEngineName({GetParam(), 0})))); });
        ASSERT_EQ(steps.shown(), 1);
        EXPECT_EQ(changeDue, money(-61.75)) << "nothing tendered on 61.75 due";
        EXPECT_TRUE(afterCancel.open) << "Cancel closed the window";
        EXPECT_FALSE(afterCancel.pending) << "Cancel left the changes pending";
        EXPECT_EQ(afterCancel.rate, "10");
        EXPECT_DOUBLE_EQ(afterCancel.quantity, 4.0);
        EXPECT_EQ(answerer->texts().mid(before), QStringList{});
        EXPECT_DOUBLE_EQ(quantity(), 5.0);
        EXPECT_EQ(cents("material_unit_price"), "12.35");
        EXPECT_EQ(cents("payment_total"), "61.75");
        EXPECT_EQ(cents("material_sub_total"), "61.75");
        EXPECT_EQ(cashSaleRows(serial), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CashSaleUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// Held past the lock wait (the site's second, set in the data source): the operator is told once
// that the ticket is in use, neither row is stored and the window shows them as stored.
class CashSaleHeldPastTheLockWait : public CashSaleUnderLock {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!CashSaleUnderLock::useEngine(engine))
            return false;
        editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWaitText(engine, 1000); });
        return true;
    }
};

TEST_P(CashSaleHeldPastTheLockWait, OkIsToldOnceAndStoresNeitherRow)
{
    const qsizetype before = answerer->texts().size();
    ShownAfter afterWait;
    CashSaleWindowSteps steps([&](TFrameCashSale &f, QDialog &window) {
        enterTheSale(f);
        hold("vndrel30_ticket_cash_sale");
        f.ButtonOK->click();
        afterWait = shownBy(f, window);
        other->letGo();
        f.ButtonOK->click();
    });
    ExpectToldAfterTheLockWait([&] { EXPECT_EQ(ShowCashSaleDialog("tickets_a", serial, false), 1); },
                               [&] { return answerer->texts().mid(before); },
                               QStringLiteral("The cash sale of ticket %1 could not be saved: another computer is using the ticket (a ticket being "
                                              "changed, or a report that is still running). Nothing was saved; the window shows the cash sale as "
                                              "it is stored. Enter it again once the other computer is done.")
                                   .arg(serial));
    EXPECT_TRUE(afterWait.open);
    EXPECT_FALSE(afterWait.pending);
    EXPECT_EQ(afterWait.rate, "10");
    EXPECT_DOUBLE_EQ(afterWait.quantity, 4.0);
    // OK again, nothing typed: the amounts are those of the stored rows, 4 yd3 at 10.00.
    expectAsStoredBefore();
}

INSTANTIATE_TEST_SUITE_P(Engines, CashSaleHeldPastTheLockWait, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
