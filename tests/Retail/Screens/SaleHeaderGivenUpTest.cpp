// A sale's header typed with its line (a gross into the line's cell, then a purchase order into its
// box, key by key, whose Enter stores the sale) while the database gives the store up: another computer holds the
// sale past the site's lock wait (on SQLite another program saving into the file), or the server
// ends the session the save waits in (a restart, a cut cable). The operator is told once, in the
// words the screen uses for it; nothing is stored, neither the header nor its line (read over a
// second session: no header without its line or the reverse). A save given up outside a row, one
// held past the wait and one cancelled at its progress window keep what was typed, open again and
// nothing of it waiting in the cache, as their words say. Once the database is back, Save stores
// both, once, and tells nothing.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Retail/Data/DMTicketsRetail.h"
#include "OpenSaleFixture.h"
#include "Tickets/Data/AtTheSiteLockWait.h"
#include "support/WaitingSessionEnded.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/ScreenPicture.h"

namespace {

class SaleHeaderGivenUp : public OpenSaleFixture {
protected:
    void SetUp() override
    {
        OpenSaleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(beforeTheHold());
        holdTheSalesHeader();
    }
    // What happens to the sale before the other computer takes it.
    virtual void beforeTheHold() {}
    // The operator's save that meets the held sale: the sale typed, its box's Enter storing it.
    virtual void saveTheSale() { typeTheSale(); }

    // 12500 typed into the sale's line's gross, Enter; then PO-41 into the sale's purchase order
    // box, Enter, which stores the sale (its box posts it) with the line being edited.
    void typeTheSale()
    {
        ASSERT_NO_FATAL_FAILURE(typeTheLinesGross(QStringLiteral("12500")));
        ASSERT_TRUE(items()->isEditing()) << "the typed line went in alone";
        QApplication::setActiveWindow(screen.get());
        QLineEdit *order = screen->cxDBTextEditPurchaseOrder;
        order->setFocus();
        order->selectAll();
        QTest::keyClicks(order, QStringLiteral("PO-41"));
        QTest::keyClick(order, Qt::Key_Return);
    }
    QString storedOrder() { return storedOfHeader("purchase_order").toString(); }
    int storedGross() { return storedOfLine("gross"); }

    // The save held past the wait, cancelled at its progress window, or given up as the server
    // ends its session: told once in the sale's words, then as nothingStoredAndSaveStoresWhatWasTyped.
    void heldPastTheWaitKeepsTheSale(const QString &picture)
    {
        ASSERT_NO_FATAL_FAILURE(expectToldOnce([&] { saveTheSale(); }, [] { return true; }, QString::fromLatin1(TDMTicketsRetail::SaleKeptInUseMessage)));
        nothingStoredAndSaveStoresWhatWasTyped(picture);
    }
    void cancelledKeepsTheSale(const QString &picture)
    {
        ASSERT_NO_FATAL_FAILURE(expectToldOnce(
            [&] { ExpectCancelledBesideTheWindow([&] { saveTheSale(); }, QStringLiteral("Saving sale 41..."), 12000); }, [] { return true; },
            QString::fromLatin1(TDMTicketsRetail::SaleCancelledKeptMessage)));
        nothingStoredAndSaveStoresWhatWasTyped(picture);
    }
    void sessionEndedKeepsTheSale(const QString &picture)
    {
        QTimer watch;
        bool ended = false;
        EndTheWaitingSessionOnTheServer(*second, watch, ended);
        ASSERT_NO_FATAL_FAILURE(
            expectToldOnce([&] { saveTheSale(); }, [&] { return ended; }, QString::fromLatin1(TDMTicketsRetail::SaleGivenUpKeptMessage)));
        watch.stop();
        nothingStoredAndSaveStoresWhatWasTyped(picture);
    }

    // Nothing of the sale stored, the header and its line alike; the sale keeps what was typed,
    // waiting to be saved, and once the database is back Save stores both once and tells nothing.
    void nothingStoredAndSaveStoresWhatWasTyped(const QString &picture)
    {
        EXPECT_EQ(storedOrder(), QString()) << "the header was stored";
        EXPECT_EQ(storedGross(), 9000) << "the line was stored";
        EXPECT_EQ(storedLines(), 1);
        EXPECT_FALSE(db()->inTransaction());
        other->letGo();
        // Open again as typed, not waiting in the cache to go in with whatever is saved next.
        EXPECT_EQ(headers()->state(), Data::DatasetState::Edit) << "the sale shows as stored";
        EXPECT_FALSE(headers()->updatesPending()) << "the sale waits in the cache, to go in behind the operator's back";
        EXPECT_EQ(headers()->fieldByName("purchase_order")->asString(), QStringLiteral("PO-41")) << "the typed order was dropped";
        EXPECT_EQ(screen->cxDBTextEditPurchaseOrder->text(), QStringLiteral("PO-41"));
        EXPECT_EQ(items()->fieldByName("gross")->asInteger(), 12500) << "the typed line was dropped";
        EXPECT_EQ(items()->fieldByName("net")->asInteger(), 9500) << "12500 less the tare of 3000";
        // The typed gross priced again at the line's rate of none: the line and the sale come to 0.00.
        EXPECT_EQ(items()->fieldByName("item_total")->asFloat(), 0.0);
        EXPECT_EQ(screen->cxLabelTicketInboundSubTotal->text(), QStringLiteral("$0.00")) << "the sale's total is not that of its line as typed";
        KeepWindowPictures(screen.get(), QStringLiteral("%1-%2").arg(picture, QString::fromStdString(ticketEngineName({GetParam(), 0}))));
        const qsizetype after = answerer->texts().size();
        screen->ActionSaveTicket->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedGross() == 12500 && storedOrder() == QStringLiteral("PO-41"); }, 10000))
            << "stored: " << storedOrder().toStdString() << ", " << storedGross();
        EXPECT_EQ(storedLines(), 1) << "the line was stored twice";
        EXPECT_EQ(storedOfLine("net"), 9500);
        EXPECT_FALSE(headers()->updatesPending());
        EXPECT_FALSE(items()->updatesPending());
        EXPECT_EQ(answerer->texts().mid(after), QStringList()) << answerer->texts().mid(after).join(" | ").toStdString();
    }
};

// Held past the site's lock wait (a second, set in the data source).
class SaleHeaderHeldPastTheWait : public AtTheSiteLockWait<SaleHeaderGivenUp> {};

TEST_P(SaleHeaderHeldPastTheWait, IsToldOnceStoresNeitherRowAndKeepsWhatWasTyped)
{
    heldPastTheWaitKeepsTheSale(QStringLiteral("retail-sale-kept-held-past-the-wait"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleHeaderHeldPastTheWait, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// Cancel pressed at the save's progress window while another computer holds the sale (on SQLite
// the file): the wait ends, and the sale stays as typed, unsaved, and says so.
class SaleHeaderCancelled : public SaleHeaderGivenUp {};

TEST_P(SaleHeaderCancelled, StoresNeitherRowKeepsWhatWasTypedAndSaysSo)
{
    cancelledKeepsTheSale(QStringLiteral("retail-sale-kept-cancelled"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleHeaderCancelled, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The session ended by the server as the save waits on the held sale.
class SaleHeaderSessionEnded : public SaleHeaderGivenUp {};

TEST_P(SaleHeaderSessionEnded, IsToldOnceStoresNeitherRowAndKeepsWhatWasTyped)
{
    sessionEndedKeepsTheSale(QStringLiteral("retail-sale-kept-session-ended"));
}

// A server ends a session; an embedded file has none to end.
INSTANTIATE_TEST_SUITE_P(Engines, SaleHeaderSessionEnded, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// The same sale refused first by the database (a rule of the site's, a trigger on the sales'
// table), told, and left waiting as typed; the rule dropped, the operator presses Save with
// nothing typed since, and that save, which sends the waiting sale again, meets the held sale.
// What was sent is kept as typed, as after a save of typed values.
template <class Given>
class Resent : public Given {
protected:
    void beforeTheHold() override
    {
        ASSERT_NO_FATAL_FAILURE(this->refusedFirst(QStringLiteral("tickets_a"), QStringLiteral("NEW.purchase_order = 'PO-41'"),
                                                   [this] { this->typeTheSale(); }, {this->headers(), this->items()}));
    }
    void saveTheSale() override { this->screen->ActionSaveTicket->trigger(); }
};

class SaleResentHeldPastTheWait : public Resent<SaleHeaderHeldPastTheWait> {};

TEST_P(SaleResentHeldPastTheWait, IsToldOnceStoresNeitherRowAndKeepsWhatWasSent)
{
    heldPastTheWaitKeepsTheSale(QStringLiteral("retail-resent-kept-held-past-the-wait"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleResentHeldPastTheWait, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

class SaleResentCancelled : public Resent<SaleHeaderGivenUp> {};

TEST_P(SaleResentCancelled, StoresNeitherRowKeepsWhatWasSentAndSaysSo)
{
    cancelledKeepsTheSale(QStringLiteral("retail-resent-kept-cancelled"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleResentCancelled, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

class SaleResentSessionEnded : public Resent<SaleHeaderGivenUp> {};

TEST_P(SaleResentSessionEnded, IsToldOnceStoresNeitherRowAndKeepsWhatWasSent)
{
    sessionEndedKeepsTheSale(QStringLiteral("retail-resent-kept-session-ended"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleResentSessionEnded, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace

