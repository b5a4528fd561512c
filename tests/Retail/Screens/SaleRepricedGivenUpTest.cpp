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

// Sale 41's line: 6 bags of SAND at the material's 20.00, 120.00. Customer C1's only order O1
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
                      "item_total = 120 WHERE parent_serial_number = 41");
    }
    void SetUp() override
    {
        OpenSaleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(items()->fieldByName("item_total")->asFloat(), 120.0);
        holdTheSalesHeader();
    }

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

} // namespace
