#include <QElapsedTimer>

#include "Platform/Sys/Program/VdError.h"
#include "PricingFixture.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/ProgressBeside.h"
#include "support/SecondSession.h"

namespace {

// A sale of one stored line, 2 bags of SAND at the material's 20.00, whose line another computer
// holds (its row locked FOR UPDATE) when the sale is given order O1, which sells sand by the bag
// at 18.00 with a minimum of 40.00. The header is stored at once; the lines' pricing waits beside
// the window. Not on SQLite: the other computer's write lock there holds the whole file, so the
// header's own save waits first.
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

    std::unique_ptr<HeldByOtherComputer> other;
    int serial = 0;
    qsizetype shownBefore = 0;
};

// The window answers while the pricing waits, and the progress window's Cancel leaves the line
// as it was, with nothing told; once the other computer lets go the order prices the line.
TEST_P(SaleRepricingUnderLock, ThePricingWaitsBesideTheWindowAndCancelChangesNoLine)
{
    hold();
    ExpectCancelledBesideTheWindow([&] { useOrder("O1"); }, "Pricing the sale's lines again...",
                                   3000);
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
    WorkerOnThread clerk;
    std::unique_ptr<HeldByOtherComputer> second;
    QMetaObject::invokeMethod(clerk.worker(), [&] { second = std::make_unique<HeldByOtherComputer>(*db()); }, Qt::BlockingQueuedConnection);
    const QString selection = QStringLiteral("SELECT serial_number FROM tickets_a_item WHERE serial_number = %1").arg(serial);
    useOrder("O2");
    hold();
    CancelProgressBesideAfter watcher(60000, [&] {
        other->letGo();
        QMetaObject::invokeMethod(clerk.worker(), [&] { second->hold(selection); }, Qt::QueuedConnection);
    });
    QString told;
    try {
        useOrder("O1");
    } catch (const VdError &error) {
        told = error.message();
    }
    watcher.stop();
    EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    EXPECT_GT(watcher.ticksWhileShown(), 0) << "the pricing never waited beside the window";
    QMetaObject::invokeMethod(clerk.worker(), [&] { second.reset(); }, Qt::BlockingQueuedConnection);
    // 2 x 18.00 = 36.00 is below the order item's minimum of 40.00, which the line charges.
    EXPECT_EQ(stored(serial, "item_description"), "Sand by the bag");
    EXPECT_EQ(stored(serial, "item_sub_total"), "40");
    EXPECT_EQ(stored(serial, "item_total"), "40");
    EXPECT_EQ(stored(serial, "shipto_note"), "Minimum");
    EXPECT_EQ(line("item_total")->asFloat(), 40.0);
    EXPECT_EQ(pricingAlerts().size(), 2) << pricingAlerts().join('\n').toStdString();
    EXPECT_FALSE(db()->inTransaction());
}

// Left waiting, the clerk is told within the lock wait in plain words, with no line changed.
TEST_P(SaleRepricingUnderLock, APricingThatWaitsTooLongIsToldAndChangesNoLine)
{
    if (GetParam() == TicketEngine::MariaDB)
        db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
    hold();
    QElapsedTimer waited;
    waited.start();
    QString told;
    try {
        useOrder("O1");
    } catch (const VdError &error) {
        told = error.message();
    }
    const qint64 over = waited.elapsed();
    EXPECT_EQ(told, TDMTicketsRetail::RepriceInUseMessage);
    EXPECT_LT(over, 12000) << "told and answered after " << over << " ms";
    other->letGo();
    if (lines()->state() != Data::DatasetState::Browse)
        lines()->cancel();
    expectLineAsItWas();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleRepricingUnderLock, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
