#include <QElapsedTimer>
#include <QThread>

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Sys/Program/VdError.h"
#include "PricingFixture.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/ProgressBeside.h"
#include "support/SecondSession.h"

namespace {

// A sale of one stored line, 2 bags of SAND at the material's 20.00, whose line another computer
// holds (its row locked FOR UPDATE) when the sale is given order O1, which sells sand by the bag
// at 18.00 with a minimum of 40.00. The header is stored at once; the lines' pricing waits beside
// the window (on SQLite the other computer's write lock holds the whole file, so the header's own
// save waits first: below).
class SaleRepricingUnderLock : public PricingFixture {
protected:
    void SetUp() override
    {
        PricingFixture::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("INSERT INTO tickets_a_item (parent_serial_number, material_code, item, item_description, item_uom, item_qty, "
                      "item_net, item_rate, item_discount_pct, item_discount_unit_price, item_tare) "
                      "VALUES (123, 'SAND', 'SAND', 'Washed sand', 'EA', 2, 2, 20, 0, 0, 0)");
        lines()->refresh();
        ASSERT_EQ(lines()->recordCount(), 1);
        serial = line("serial_number")->asInteger();
        other = std::make_unique<HeldByOtherComputer>(*db());
        shownBefore = alertTexts().size();
    }
    void TearDown() override
    {
        other.reset();
        PricingFixture::TearDown();
    }
    void hold() { other->hold(QStringLiteral("SELECT serial_number FROM tickets_a_item WHERE serial_number = %1").arg(serial)); }
    QStringList pricingAlerts() const
    {
        QStringList texts = alertTexts().mid(shownBefore);
        texts.removeIf([](const QString &text) { return !text.contains("Sale Item pricing"); });
        return texts;
    }
    void expectLineAsItWas()
    {
        EXPECT_EQ(stored(serial, "item_description"), "Washed sand");
        EXPECT_EQ(stored(serial, "item_rate"), "20");
        EXPECT_EQ(stored(serial, "item_sub_total"), "null");
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE contract_id = 'O1'"), 1) << "the header is stored";
        EXPECT_FALSE(lines()->controlsDisabled());
        EXPECT_EQ(lines()->state(), Data::DatasetState::Browse);
        EXPECT_FALSE(db()->inTransaction());
    }

    // The pricing run by `action` left waiting on the held line: told in plain words within the
    // lock wait (with a margin for a loaded machine); the other computer then lets go.
    void expectToldInUseWithinTheLockWait(const std::function<void()> &action)
    {
        if (GetParam() == TicketEngine::MariaDB)
            db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
        hold();
        QElapsedTimer waited;
        waited.start();
        // A routine called raises it to its caller; an action the clerk presses shows it.
        const qsizetype shown = answerer->texts().size();
        QStringList told;
        try {
            action();
        } catch (const VdError &error) {
            told << error.message();
        }
        const qint64 over = waited.elapsed();
        told << answerer->texts().mid(shown);
        EXPECT_EQ(told, QStringList{TDMTicketsRetail::RepriceInUseMessage}) << told.join(" | ").toStdString();
        EXPECT_LT(over, 12000) << "told and answered after " << over << " ms";
        other->letGo();
    }
    // The pricing run by `action` while the other computer lets go of the line once the progress
    // window shows and a second one takes it again at once, as another clerk does who opens the
    // same sale: nothing is told, and the pricing waited beside the window.
    void priceWhileTheLineIsTakenAgain(const std::function<void()> &action)
    {
        WorkerOnThread clerk;
        std::unique_ptr<HeldByOtherComputer> second;
        QMetaObject::invokeMethod(clerk.worker(), [&] { second = std::make_unique<HeldByOtherComputer>(*db()); }, Qt::BlockingQueuedConnection);
        const QString selection = QStringLiteral("SELECT serial_number FROM tickets_a_item WHERE serial_number = %1").arg(serial);
        hold();
        CancelProgressBesideAfter watcher(60000, [&] {
            other->letGo();
            QMetaObject::invokeMethod(
                clerk.worker(),
                [&] {
                    // Once the pricing has the line: a lock let go goes to whoever asks first, and
                    // the pricing woken from its wait does not always ask before a new clerk.
                    pricingNoLongerWaits(second->session());
                    second->hold(selection);
                },
                Qt::QueuedConnection);
        });
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening());
        WindowAnswers::longestStallMs();
        QString told;
        try {
            action();
        } catch (const VdError &error) {
            told = error.message();
        }
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000);
        watcher.stop();
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        EXPECT_GT(watcher.ticksWhileShown(), 0) << "the pricing never waited beside the window";
        QMetaObject::invokeMethod(clerk.worker(), [&] { second.reset(); }, Qt::BlockingQueuedConnection);
        EXPECT_FALSE(db()->inTransaction());
    }

    // Waits (a few seconds at most) until no session of the server waits for a lock.
    static void pricingNoLongerWaits(Data::Connection &session)
    {
        const QString waiting = session.rdbmsKind() == Data::Engine::PostgreSQL
                                    ? QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted")
                                    : QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_LOCK_WAITS");
        QElapsedTimer since;
        since.start();
        while (session.execSQLScalar(waiting).toInt() > 0 && since.elapsed() < 3000)
            QThread::msleep(10);
    }

    std::unique_ptr<HeldByOtherComputer> other;
    int serial = 0;
    qsizetype shownBefore = 0;
};

// The window answers while the pricing waits, and the progress window's Cancel leaves the line
// as it was, raised in the words the screen tells (the sale owes its lines their pricing); once
// the other computer lets go the order prices the line.
TEST_P(SaleRepricingUnderLock, ThePricingWaitsBesideTheWindowAndCancelChangesNoLine)
{
    hold();
    QString raised;
    ExpectCancelledBesideTheWindow(
        [&] {
            try {
                useOrder("O1");
            } catch (const VdError &error) {
                raised = error.message();
            }
        },
        "Pricing the sale's lines again...", 3000);
    EXPECT_EQ(raised, QString::fromLatin1(TDMTicketsRetail::LinesPricingOwedMessage)) << "the cancelled pricing was not told";
    EXPECT_TRUE(pricingAlerts().isEmpty()) << pricingAlerts().join('\n').toStdString();
    other->letGo();
    expectLineAsItWas();

    // Priced by its material under O2, then by the order's item under O1: 2 x 18.00 is below the
    // item's minimum of 40.00, which the line then charges.
    useOrder("O2");
    useOrder("O1");
    EXPECT_EQ(stored(serial, "item_description"), "Sand by the bag");
    EXPECT_EQ(stored(serial, "item_sub_total"), "40");
    EXPECT_EQ(stored(serial, "item_total"), "40");
    EXPECT_EQ(stored(serial, "shipto_note"), "Minimum");
    EXPECT_EQ(pricingAlerts().size(), 2) << pricingAlerts().join('\n').toStdString();
}

// The line's amounts go in with its new rate, beside the window: the other computer lets go of
// the line while the pricing waits and takes it again at once, as another clerk does who opens
// the same sale; nothing of the sale is left to write on the window's thread, where it would wait
// for that clerk with the window frozen, and the line never holds a new rate with an old amount.
TEST_P(SaleRepricingUnderLock, TheLinesAmountsGoInWithTheirRateBesideTheWindow)
{
    useOrder("O2");
    priceWhileTheLineIsTakenAgain([&] { useOrder("O1"); });
    // 2 x 18.00 = 36.00 is below the order item's minimum of 40.00, which the line charges.
    EXPECT_EQ(stored(serial, "item_description"), "Sand by the bag");
    EXPECT_EQ(stored(serial, "item_sub_total"), "40");
    EXPECT_EQ(stored(serial, "item_total"), "40");
    EXPECT_EQ(stored(serial, "shipto_note"), "Minimum");
    EXPECT_EQ(line("item_total")->asFloat(), 40.0);
    EXPECT_EQ(pricingAlerts().size(), 2) << pricingAlerts().join('\n').toStdString();
}

// Left waiting, the clerk is told within the lock wait in plain words, with no line changed.
TEST_P(SaleRepricingUnderLock, APricingThatWaitsTooLongIsToldAndChangesNoLine)
{
    expectToldInUseWithinTheLockWait([&] { useOrder("O1"); });
    if (lines()->state() != Data::DatasetState::Browse)
        lines()->cancel();
    expectLineAsItWas();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleRepricingUnderLock, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// On SQLite the other computer's save holds the whole file: the sale's own header save, which
// comes before its lines are priced, waits beside the window. Cancel, and a hold past the lock
// wait, store neither the order nor a price, each told in the sale's words; the sale keeps the
// order as typed, and the save that stores it once the other computer lets go prices the line.
class SaleRepricingWhileTheFileIsHeld : public SaleRepricingUnderLock {
protected:
    // The order given to the sale as its order box does; what its store raised.
    QString giveOrder(const char *order)
    {
        try {
            useOrder(order);
        } catch (const VdError &error) {
            return error.message();
        }
        return QString();
    }
    void expectOrderKeptAsTyped()
    {
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE contract_id = 'O1'"), 0) << "the order is not stored";
        EXPECT_EQ(retail->QueryTicketInbound->state(), Data::DatasetState::Edit) << "the sale shows as stored";
        EXPECT_EQ(retail->QueryTicketInbound->fieldByName("contract_id")->asString(), "O1") << "the typed order was dropped";
        EXPECT_FALSE(retail->QueryTicketInbound->updatesPending());
        EXPECT_EQ(stored(serial, "item_rate"), "20");
        EXPECT_EQ(stored(serial, "item_sub_total"), "null");
        EXPECT_FALSE(db()->inTransaction());
    }
};

TEST_P(SaleRepricingWhileTheFileIsHeld, TheSalesSaveWaitsBesideTheWindowWithCancelAndTheInUseWords)
{
    const QString number = retail->QueryTicketInbound->fieldByName("ticket_number")->asString();
    hold();
    QString told;
    ExpectCancelledBesideTheWindow([&] { told = giveOrder("O1"); },
                                   number.isEmpty() ? QStringLiteral("Saving the sale...") : QStringLiteral("Saving sale %1...").arg(number), 12000);
    EXPECT_EQ(told, TDMTicketsRetail::SaleCancelledKeptMessage);
    EXPECT_TRUE(pricingAlerts().isEmpty()) << pricingAlerts().join('\n').toStdString();
    other->letGo();
    expectOrderKeptAsTyped();

    hold();
    told = giveOrder("O1");
    other->letGo();
    EXPECT_EQ(told, TDMTicketsRetail::SaleKeptInUseMessage);
    expectOrderKeptAsTyped();

    // Stored at last, with the line priced by the order: 2 x 18.00 = 36.00 is below the item's
    // minimum of 40.00, which the line charges.
    EXPECT_EQ(giveOrder("O1"), QString());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE contract_id = 'O1'"), 1);
    EXPECT_EQ(stored(serial, "item_description"), "Sand by the bag");
    EXPECT_EQ(stored(serial, "item_sub_total"), "40");
    EXPECT_EQ(stored(serial, "item_total"), "40");
    EXPECT_EQ(stored(serial, "shipto_note"), "Minimum");
    EXPECT_EQ(pricingAlerts().size(), 1) << pricingAlerts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleRepricingWhileTheFileIsHeld, testing::Values(TicketEngine::SQLite), ticketEngineName);

// Recalculate (the sale lines' calc-all) after the material's price went up to 25.00, while
// another computer holds the line. Nothing of it is written on the window's thread, so it runs on
// SQLite too, where the other computer's write lock holds the whole file.
class SaleRecalculateUnderLock : public SaleRepricingUnderLock {
protected:
    void SetUp() override
    {
        SaleRepricingUnderLock::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("UPDATE vndrel30_material SET unit_price = 25 WHERE material_code = 'SAND'");
        orders()->DataSourceMaterial->dataSet()->refresh();
        lines()->refresh();
    }
    void recalculate() { retail->ActionTickeItemCalcAll->trigger(); }
    void expectLineUnchanged()
    {
        EXPECT_EQ(stored(serial, "item_rate"), "20");
        EXPECT_EQ(stored(serial, "item_sub_total"), "null");
        EXPECT_EQ(stored(serial, "item_total"), "null");
        EXPECT_EQ(lines()->state(), Data::DatasetState::Browse);
        EXPECT_FALSE(lines()->controlsDisabled());
        EXPECT_FALSE(db()->inTransaction());
    }
    // 2 bags at 25.00 = 50.00 (not below SAND's minimum of 50.00), GST 5 % = 2.50, 52.50 in all.
    void expectLineAtTheNewRate()
    {
        EXPECT_EQ(stored(serial, "item_rate"), "25");
        EXPECT_EQ(stored(serial, "item_taxes_payable"), ";3:GST");
        EXPECT_EQ(stored(serial, "item_sub_total"), "50");
        EXPECT_EQ(stored(serial, "item_tax_total"), "2.5");
        EXPECT_EQ(stored(serial, "item_total"), "52.5");
        EXPECT_EQ(line("item_total")->asFloat(), 52.5);
    }
};

TEST_P(SaleRecalculateUnderLock, CancelChangesNoLineAndLetGoEachLineTakesItsRateWithItsAmounts)
{
    hold();
    ExpectCancelledBesideTheWindow([&] { recalculate(); }, "Pricing the sale's lines again...", GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000);
    other->letGo();
    expectLineUnchanged();
    recalculate();
    expectLineAtTheNewRate();
}

// The other computer lets go while the recalculation waits and takes the line again at once: the
// line's amounts went in with its rate, so nothing is left to write (and wait for) afterwards. On
// the servers: on SQLite the computer that takes the file again holds every line of it.
class SaleRecalculateWhileRetaken : public SaleRecalculateUnderLock {};

TEST_P(SaleRecalculateWhileRetaken, TheAmountsGoInWithTheRateWhileAnotherComputerTakesTheLineAgain)
{
    priceWhileTheLineIsTakenAgain([&] { recalculate(); });
    expectLineAtTheNewRate();
}

TEST_P(SaleRecalculateUnderLock, ARecalculationThatWaitsTooLongIsToldAndChangesNoLine)
{
    expectToldInUseWithinTheLockWait([&] { recalculate(); });
    expectLineUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleRecalculateUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, SaleRecalculateWhileRetaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
