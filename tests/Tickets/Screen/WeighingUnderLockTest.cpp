#include <QToolButton>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "TicketScreenFixture.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"
#include "support/TestEnvironment.h"

namespace {

// The weighing screen's Weigh In and Weigh Out while another computer holds what the save must
// write: on SQLite the file's write lock (another computer saving), on PostgreSQL and MariaDB the
// ticket table (a weigh-in adds a row: PostgreSQL's table lock, MariaDB's locking read over the
// table, which holds its end) or the weighed-in ticket's row (a weigh-out). The save waits
// beside the window; Cancel stores nothing and leaves the screen to weigh again; once the other
// computer lets go the same button stores the ticket.
class WeighingUnderLock : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        if (GetParam() != TicketEngine::SQLite && !(GetParam() == TicketEngine::PostgreSQL ? TestEnvironment::postgres() : TestEnvironment::mariadb()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeScreen(GetParam());
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 0, 90000, 1)");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        screen->resize(1366, 768);
        screen->show();
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        TicketScreenFixture::TearDown();
    }

    // The other computer holds the ticket table (selection empty) or the rows selected.
    void hold(const QString &selection = {})
    {
        if (selection.isEmpty())
            other->holdTable(QStringLiteral("shipment_ticket"));
        else
            other->hold(selection);
    }
    void letGo() { other->letGo(); }

    qint64 cancelWithin() const { return GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000; }
    QStringList toldSince(qsizetype from) const { return answerer->texts().mid(from); }
    QVariant stored(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }
    int tickets() { return db()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(); }

    // Truck T1 on the scale at the weight, the screen ready for its weigh-in.
    void truckOnTheScale(int weight)
    {
        weigh(weight);
        chooseTruck(QStringLiteral("T1"), 0);
    }
    // The weighed-in ticket of T1 loaded from the list of incomplete tickets, the scale at the
    // loaded weight.
    void loadWeighIn(int serial, int loaded)
    {
        weigh(loaded);
        Data::Query *list = screen->DataModule()->QueryTicketInbound;
        list->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
        list->close();
        list->open();
        ASSERT_TRUE(list->locate(QStringLiteral("serial_number"), serial));
        screen->IncompleteGridEnter();
    }

    // With VENDREL_SCREENSHOT_DIR set, the screen and the progress window shown over it are kept
    // as pictures there, named after the engine.
    void keepPicture(const QString &name)
    {
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const QString named = QStringLiteral("%1/%2-%3").arg(folder, name, QString::fromStdString(ticketEngineName({GetParam(), 0})));
        screen->grab().save(named + QStringLiteral("-screen.png"));
        if (QWidget *progress = ShownProgressBeside())
            progress->grab().save(named + QStringLiteral("-progress.png"));
    }

    std::unique_ptr<HeldByOtherComputer> other;
};

// Weigh In waits beside the window while the other computer saves; Cancel stores nothing, tells
// nothing and leaves the truck, its weight and the cash sale option on the screen; let go, Weigh
// In stores the weigh-in: tare 14,000, no gross, net = tare, paid in cash.
TEST_P(WeighingUnderLock, WeighInWaitsBesideTheWindowAndCancelStoresNothing)
{
    truckOnTheScale(14000);
    screen->ActionAddInboundTicketCashSale->trigger();
    ASSERT_TRUE(screen->ActionAddInboundTicketCashSale->isChecked());
    const qsizetype before = answerer->texts().size();
    hold();
    int storedWhileShown = -1;
    ExpectCancelledBesideTheWindow([&] { screen->cxButtonWeighIn->click(); }, "Saving the weigh-in of truck T1...", cancelWithin(),
                                   [&] { storedWhileShown = other->session().execSQLScalar("SELECT COUNT(*) FROM shipment_ticket").toInt(); });
    EXPECT_EQ(storedWhileShown, 0);
    EXPECT_EQ(toldSince(before), QStringList{});
    letGo();
    EXPECT_EQ(tickets(), 0) << "Cancel stored the weigh-in";
    EXPECT_EQ(screen->FieldTruckID->asString(), "T1") << "the screen is as before";
    EXPECT_EQ(screen->GrossWeight, 14000);
    EXPECT_TRUE(screen->cxButtonWeighIn->isEnabled());
    EXPECT_TRUE(screen->ActionAddInboundTicketCashSale->isChecked()) << "Cancel took the cash sale option";
    EXPECT_FALSE(db()->inTransaction());

    screen->cxButtonWeighIn->click();
    EXPECT_EQ(toldSince(before), QStringList{});
    ASSERT_EQ(tickets(), 1);
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0);
    EXPECT_EQ(stored("tare", serial).toInt(), 14000);
    EXPECT_EQ(stored("gross", serial).toInt(), 0);
    EXPECT_EQ(stored("net", serial).toInt(), 14000);
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -1);
    EXPECT_EQ(stored("payment_reference", serial).toString(), "Cash");
    EXPECT_FALSE(screen->ActionAddInboundTicketCashSale->isChecked()) << "the stored weigh-in carries the option";
}

// Weigh Out of a loaded weigh-in whose row the other computer holds: the window answers,
// Cancel leaves the ticket weighed in and the weigh-in loaded, and nothing goes to print; let
// go, Weigh Out completes it: gross 38,000 less tare 14,000 is a net of 24,000.
TEST_P(WeighingUnderLock, WeighOutWaitsBesideTheWindowAndCancelStoresNothing)
{
    truckOnTheScale(14000);
    screen->cxButtonWeighIn->click();
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
    loadWeighIn(serial, 38000);
    screen->ActionCompleteInboundTicketCashSale->trigger();
    ASSERT_TRUE(screen->ActionCompleteInboundTicketCashSale->isChecked());
    const qsizetype before = answerer->texts().size();
    hold(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE serial_number = %1").arg(serial));
    ExpectCancelledBesideTheWindow([&] { screen->cxButtonWeighOut->click(); }, "Saving the weigh-out of truck T1...", cancelWithin(),
                                   [&] { keepPicture("weigh-out-waits"); });
    EXPECT_EQ(toldSince(before), QStringList{});
    letGo();
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -1) << "Cancel completed the ticket";
    EXPECT_EQ(stored("gross", serial).toInt(), 0);
    EXPECT_EQ(screen->FieldTare->asInteger(), 14000) << "the weigh-in stays loaded";
    EXPECT_FALSE(screen->DataModule()->QueryTicketInbound->updatesPending());
    EXPECT_TRUE(screen->ActionCompleteInboundTicketCashSale->isChecked()) << "Cancel took the cash sale option";
    EXPECT_FALSE(db()->inTransaction());

    screen->cxButtonWeighOut->click();
    // The completed ticket goes to print once stored (this computer has no printer), once.
    const QStringList told = toldSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told.front().startsWith("No printer is set up on this computer, so the Ticket was")) << told.front().toStdString();
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -2);
    EXPECT_EQ(stored("gross", serial).toInt(), 38000);
    EXPECT_EQ(stored("tare", serial).toInt(), 14000);
    EXPECT_EQ(stored("net", serial).toInt(), 24000);
    EXPECT_EQ(stored("payment_reference", serial).toString(), "Cash");
    EXPECT_FALSE(screen->ActionCompleteInboundTicketCashSale->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Engines, WeighingUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The same screen left waiting past the lock wait, on PostgreSQL, whose wait ends when it says:
// the operator is told which weighing of which truck could not be saved; nothing is stored and
// the same Weigh Out stores it afterwards.
class WeighingHeldPastTheLockWait : public WeighingUnderLock {};

TEST_P(WeighingHeldPastTheLockWait, AWeighOutIsToldAndStoresNothing)
{
    truckOnTheScale(14000);
    screen->cxButtonWeighIn->click();
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0);
    loadWeighIn(serial, 38000);
    const qsizetype before = answerer->texts().size();
    hold(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE serial_number = %1").arg(serial));
    ExpectToldAfterTheLockWait([&] { screen->cxButtonWeighOut->click(); }, [&] { return toldSince(before); },
                               TicketSaveFailure::InUseText(QStringLiteral("weigh-out"), QStringLiteral("T1")));
    letGo();
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -1);
    EXPECT_EQ(screen->FieldTare->asInteger(), 14000);
    screen->cxButtonWeighOut->click();
    EXPECT_EQ(stored("net", serial).toInt(), 24000) << toldSince(before).join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(PostgreSQL, WeighingHeldPastTheLockWait, testing::Values(TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
