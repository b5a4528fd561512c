// A customer typed key by key into an open sale, which stores the sale and prices its lines again
// for the customer's order, while the database gives the sale's store up: another computer holds
// the sale past the site's lock wait (on SQLite the file), the operator presses Cancel at the
// save's progress window, or the server ends the session the save waits in. Nothing is stored,
// neither the header nor a line priced for a customer the stored sale does not have; the sale
// keeps the typed customer and its lines as they were, told once. Once the database is back, Save
// stores the customer and prices the lines for its order: the stored line and the sale's total
// agree to the cent.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "OpenSaleFixture.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Tickets/Data/AtTheSiteLockWait.h"
#include "Tickets/Screen/Typing.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/ScreenPicture.h"
#include "support/WaitingSessionEnded.h"

namespace {

// Sale 41's line: 6 bags of SAND at the material's 20.00, 120.00, priced for no order. Customer C1's only order O1
// sells sand at 18.00 the bag: chosen, the line comes to 6 x 18.00 = 108.00.
class SaleRepricedGivenUp : public OpenSaleFixture {
protected:
    void beforeTheScreenOpens() override
    {
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema();
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, ticket_unit, invoice_unit, unit_price, taxes_payable, "
                      "minimum_charge) VALUES ('SAND', 'Washed sand', 'kg', 'EA', 20, '', 0)");
        db()->execSQL("INSERT INTO vndrel30_customer (row_id, customer_id, name) VALUES (1, 'C1', 'Springfield Paving')");
        db()->execSQL("INSERT INTO vndrel30_contract (contract_id, customer_id, customer_row_id) VALUES ('O1', 'C1', 1)");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, contract_row_id, item, material_code, description, invoice_unit, "
                      "unit_price, pct_discount, unit_price_discount, taxes_payable, minimum_charge) VALUES ('O1', (SELECT row_id FROM "
                      "vndrel30_contract WHERE contract_id = 'O1'), 'SAND', 'SAND', 'Sand by the bag', 'EA', 18, 0, 0, '', 0)");
        db()->execSQL("UPDATE tickets_a_item SET material_code = 'SAND', item = 'SAND', item_description = 'Washed sand', item_uom = 'EA', "
                      "item_rate = 20, item_discount_pct = 0, item_discount_unit_price = 0, item_sub_total = 120, item_tax_total = 0, "
                      "item_total = 120, priced_for_contract = '' WHERE parent_serial_number = 41");
    }
    void SetUp() override
    {
        OpenSaleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(items()->fieldByName("item_total")->asFloat(), 120.0);
        hold();
    }
    // What the other computer holds: the sale's header, which the customer's store meets first.
    virtual void hold() { holdTheSalesHeader(); }

    void typeTheCustomer() { Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1")); }
    QString storedCustomer() { return storedOfHeader("customer_id").toString(); }
    double storedLineAmount(const char *column)
    {
        return second->execSQLScalar(QStringLiteral("SELECT %1 FROM tickets_a_item WHERE parent_serial_number = 41").arg(QLatin1String(column)))
            .toDouble();
    }

    // Nothing stored: the header has no customer, the line its price of 20.00 and 120.00. The sale
    // shows the typed customer and its order, the line as it was; let go, Save stores the
    // customer and the line at the order's price, once, told nothing but the pricing's note.
    void nothingStoredAndSaveStoresTheCustomerWithItsPrices(const QString &picture)
    {
        EXPECT_EQ(storedCustomer(), QString()) << "the header was stored";
        EXPECT_EQ(storedLineAmount("item_rate"), 20.0) << "a line was priced for a customer the stored sale does not have";
        EXPECT_EQ(storedLineAmount("item_total"), 120.0);
        EXPECT_FALSE(db()->inTransaction());
        EXPECT_FALSE(headers()->updatesPending()) << "the header waits in the cache, to go in behind the operator's back";
        EXPECT_EQ(headers()->state(), Data::DatasetState::Edit) << "the sale shows as stored";
        EXPECT_EQ(headers()->fieldByName("customer_id")->asString(), QStringLiteral("C1")) << "the typed customer was dropped";
        EXPECT_EQ(headers()->fieldByName("contract_id")->asString(), QStringLiteral("O1"));
        EXPECT_EQ(screen->cxDBLookupComboBoxCustomerID->currentText(), QStringLiteral("C1"));
        EXPECT_EQ(items()->fieldByName("item_total")->asFloat(), 120.0);
        EXPECT_EQ(screen->cxLabelTicketInboundSubTotal->text(), QStringLiteral("$120.00"));
        KeepWindowPictures(screen.get(), QStringLiteral("%1-%2").arg(picture, QString::fromStdString(ticketEngineName({GetParam(), 0}))));
        other->letGo();
        const qsizetype after = answerer->texts().size();
        screen->ActionSaveTicket->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedCustomer() == QStringLiteral("C1") && storedLineAmount("item_rate") == 18.0; }, 10000))
            << "stored: " << storedCustomer().toStdString() << ", " << storedLineAmount("item_rate");
        EXPECT_EQ(storedOfHeader("contract_id").toString(), QStringLiteral("O1"));
        // 6 bags at 18.00.
        EXPECT_EQ(storedLineAmount("item_sub_total"), 108.0);
        EXPECT_EQ(storedLineAmount("item_total"), 108.0);
        EXPECT_EQ(storedLines(), 1);
        EXPECT_EQ(screen->cxLabelTicketInboundSubTotal->text(), QStringLiteral("$108.00"));
        EXPECT_FALSE(headers()->updatesPending());
        EXPECT_FALSE(items()->updatesPending());
        EXPECT_EQ(answerer->texts().mid(after), QStringList()) << answerer->texts().mid(after).join(" | ").toStdString();
    }
};

class SaleRepricedHeldPastTheWait : public AtTheSiteLockWait<SaleRepricedGivenUp> {};

TEST_P(SaleRepricedHeldPastTheWait, IsToldOnceStoresNothingAndKeepsTheTypedCustomer)
{
    ASSERT_NO_FATAL_FAILURE(expectToldOnce([&] { typeTheCustomer(); }, [] { return true; }, QString::fromLatin1(TDMTicketsRetail::SaleKeptInUseMessage)));
    nothingStoredAndSaveStoresTheCustomerWithItsPrices(QStringLiteral("retail-repriced-kept-held-past-the-wait"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleRepricedHeldPastTheWait, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

using SaleRepricedCancelled = SaleRepricedGivenUp;

TEST_P(SaleRepricedCancelled, StoresNothingKeepsTheTypedCustomerAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(expectToldOnce(
        [&] { ExpectCancelledBesideTheWindow([&] { typeTheCustomer(); }, QStringLiteral("Saving sale 41..."), 12000); }, [] { return true; },
        QString::fromLatin1(TDMTicketsRetail::SaleCancelledKeptMessage)));
    nothingStoredAndSaveStoresTheCustomerWithItsPrices(QStringLiteral("retail-repriced-kept-cancelled"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleRepricedCancelled, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

using SaleRepricedSessionEnded = SaleRepricedGivenUp;

TEST_P(SaleRepricedSessionEnded, IsToldOnceStoresNothingAndKeepsTheTypedCustomer)
{
    QTimer watch;
    bool ended = false;
    EndTheWaitingSessionOnTheServer(*second, watch, ended);
    ASSERT_NO_FATAL_FAILURE(
        expectToldOnce([&] { typeTheCustomer(); }, [&] { return ended; }, QString::fromLatin1(TDMTicketsRetail::SaleGivenUpKeptMessage)));
    watch.stop();
    nothingStoredAndSaveStoresTheCustomerWithItsPrices(QStringLiteral("retail-repriced-kept-session-ended"));
}

// A server ends a session; an embedded file has none to end.
INSTANTIATE_TEST_SUITE_P(Engines, SaleRepricedSessionEnded, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// The other computer holds the sale's line instead: the customer's store goes in, and the pricing
// of the lines that follows it waits on the line, is held past the lock wait or cancelled. The
// sale is stored with customer C1 while its line keeps the material's 20.00: the sale owes the
// line its order's price. It is not completed at 120.00 while it does; Save prices it once the
// other computer lets go: 6 bags at 18.00 = 108.00.
class SaleLinesPricingHeld : public SaleRepricedGivenUp {
protected:
    void hold() override { holdTheSalesLine(); }

    void customerStoredWithTheLineAtTheOldPrice()
    {
        EXPECT_EQ(storedCustomer(), QStringLiteral("C1")) << "the customer was not stored";
        EXPECT_EQ(storedLineAmount("item_rate"), 20.0);
        EXPECT_EQ(storedLineAmount("item_total"), 120.0);
        EXPECT_FALSE(headers()->updatesPending());
        EXPECT_FALSE(db()->inTransaction());
    }
    // Print, as the held line keeps its pricing from going in (`pricingMet`: the completion's
    // save meeting it, told or cancelled): the completion is refused in words, the sale stays
    // open, and nothing of it is stored complete at the old price.
    void printIsRefused(const std::function<void()> &pricingMet, const QString &words)
    {
        const qsizetype before = answerer->texts().size();
        pricingMet();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answerer->texts().size() > before; }, 30000)) << "the completion told nothing";
        const QStringList told = answerer->texts().mid(before);
        ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
        EXPECT_TRUE(told.first().startsWith(QStringLiteral("The Sale was not completed"))) << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(words)) << told.first().toStdString();
        EXPECT_EQ(storedOfHeader("parent_serial_number").toInt(), -1) << "the sale was completed at the old price";
        customerStoredWithTheLineAtTheOldPrice();
    }
    // Let go, Save prices the line for the order once, and tells nothing but the pricing's note.
    void letGoAndSavePricesTheLine()
    {
        other->letGo();
        const qsizetype after = answerer->texts().size();
        screen->ActionSaveTicket->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedLineAmount("item_rate") == 18.0; }, 10000)) << "the line was not priced for the order";
        EXPECT_EQ(storedLineAmount("item_sub_total"), 108.0);
        EXPECT_EQ(storedLineAmount("item_total"), 108.0);
        EXPECT_EQ(storedLines(), 1);
        EXPECT_EQ(screen->cxLabelTicketInboundSubTotal->text(), QStringLiteral("$108.00"));
        EXPECT_EQ(answerer->texts().mid(after), QStringList()) << answerer->texts().mid(after).join(" | ").toStdString();
        // Priced once: a second Save prices nothing again.
        const qsizetype alerts = ShownAlertTexts().size();
        screen->ActionSaveTicket->trigger();
        QTest::qWait(200);
        QStringList notes = ShownAlertTexts().mid(alerts);
        notes.removeIf([](const QString &note) { return note.contains(QLatin1String(" record was ")); });
        EXPECT_EQ(notes, QStringList()) << notes.join(" | ").toStdString();
    }
    // The program started again on the sale: what it knew of the owed pricing went with it.
    void startAgainOnTheSale()
    {
        screen.reset();
        ASSERT_NO_FATAL_FAILURE(showSale(Sale));
        ASSERT_EQ(headers()->fieldByName("customer_id")->asString(), QStringLiteral("C1"));
        ASSERT_EQ(items()->fieldByName("item_total")->asFloat(), 120.0);
    }
    // Print once the other computer let go: the line is priced for the order first and the sale
    // completed at that price, 6 bags at 18.00 = 108.00.
    void letGoAndPrintCompletesAtTheOrdersPrice()
    {
        other->letGo();
        answerer->setButton(Ui::mbOK);
        screen->cxButtonPrint->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedOfHeader("parent_serial_number").toInt() == -2; }, 20000))
            << "the sale was not completed: " << answerer->texts().join(" | ").toStdString();
        EXPECT_EQ(storedLineAmount("item_rate"), 18.0);
        EXPECT_EQ(storedLineAmount("item_sub_total"), 108.0);
        EXPECT_EQ(storedLineAmount("item_total"), 108.0);
        EXPECT_EQ(storedLines(), 1);
    }
};

class SaleLinesPricingHeldPastTheWait : public AtTheSiteLockWait<SaleLinesPricingHeld> {};

TEST_P(SaleLinesPricingHeldPastTheWait, StoresTheCustomerOwesTheLineItsPriceAndIsNotCompletedUntilSavePricesIt)
{
    ASSERT_NO_FATAL_FAILURE(expectToldOnce([&] { typeTheCustomer(); }, [] { return true; }, QString::fromLatin1(TDMTicketsRetail::RepriceInUseMessage)));
    customerStoredWithTheLineAtTheOldPrice();
    ASSERT_NO_FATAL_FAILURE(printIsRefused([&] { screen->cxButtonPrint->click(); }, QString::fromLatin1(TDMTicketsRetail::RepriceInUseMessage)));
    letGoAndSavePricesTheLine();
}

// The program started again while the line still owes its order's price: the stored line tells
// it, priced for no order while the sale has O1. Print still meets the held line and is refused;
// it never completes the sale at 120.00. Once the other computer lets go, Print prices the line
// and completes the sale at 108.00.
TEST_P(SaleLinesPricingHeldPastTheWait, StartedAgainTheLineStillOwesItsPriceAndPrintCompletesItAtTheOrdersPrice)
{
    ASSERT_NO_FATAL_FAILURE(expectToldOnce([&] { typeTheCustomer(); }, [] { return true; }, QString::fromLatin1(TDMTicketsRetail::RepriceInUseMessage)));
    ASSERT_NO_FATAL_FAILURE(startAgainOnTheSale());
    ASSERT_NO_FATAL_FAILURE(printIsRefused([&] { screen->cxButtonPrint->click(); }, QString::fromLatin1(TDMTicketsRetail::RepriceInUseMessage)));
    ASSERT_NO_FATAL_FAILURE(letGoAndPrintCompletesAtTheOrdersPrice());
}

// A server holds a row lock of its own; on SQLite the held file stops the customer's store first.
INSTANTIATE_TEST_SUITE_P(Engines, SaleLinesPricingHeldPastTheWait, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

using SaleLinesPricingCancelled = SaleLinesPricingHeld;

TEST_P(SaleLinesPricingCancelled, StoresTheCustomerOwesTheLineItsPriceAndIsNotCompletedUntilSavePricesIt)
{
    // Told as it is cancelled, not first when Print refuses.
    const qsizetype before = answerer->texts().size();
    ExpectCancelledBesideTheWindow([&] { typeTheCustomer(); }, QStringLiteral("Pricing the sale's lines again..."), 12000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answerer->texts().size() > before; }, 5000));
    EXPECT_EQ(answerer->texts().mid(before), QStringList{QString::fromLatin1(TDMTicketsRetail::LinesPricingOwedMessage)})
        << answerer->texts().mid(before).join(" | ").toStdString();
    customerStoredWithTheLineAtTheOldPrice();
    ASSERT_NO_FATAL_FAILURE(printIsRefused(
        [&] { ExpectCancelledBesideTheWindow([&] { screen->cxButtonPrint->click(); }, QStringLiteral("Pricing the sale's lines again..."), 12000); },
        QString::fromLatin1(TDMTicketsRetail::LinesPricingOwedMessage)));
    letGoAndSavePricesTheLine();
}

// Cancelled, then the program started again: Print cancelled at the pricing again is refused in
// the same words; let go, Print completes the sale at the order's price.
TEST_P(SaleLinesPricingCancelled, StartedAgainTheLineStillOwesItsPriceAndPrintCompletesItAtTheOrdersPrice)
{
    ExpectCancelledBesideTheWindow([&] { typeTheCustomer(); }, QStringLiteral("Pricing the sale's lines again..."), 12000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answerer->texts().isEmpty(); }, 5000));
    customerStoredWithTheLineAtTheOldPrice();
    ASSERT_NO_FATAL_FAILURE(startAgainOnTheSale());
    ASSERT_NO_FATAL_FAILURE(printIsRefused(
        [&] { ExpectCancelledBesideTheWindow([&] { screen->cxButtonPrint->click(); }, QStringLiteral("Pricing the sale's lines again..."), 12000); },
        QString::fromLatin1(TDMTicketsRetail::LinesPricingOwedMessage)));
    ASSERT_NO_FATAL_FAILURE(letGoAndPrintCompletesAtTheOrdersPrice());
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleLinesPricingCancelled, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
