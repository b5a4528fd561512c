// The one-pass ticket of the Print button while another computer holds or takes the ticket table.
#include "AgriScreenCompleteFixture.h"

namespace {

// Print of a one-pass ticket while another computer holds the ticket table (on SQLite the file's
// write lock, on PostgreSQL a table lock, on MariaDB a locking read over the table, which holds
// its end): the ticket waits beside the window with its containers. Cancel stores nothing and
// leaves the load on the screen with its weight; once the other computer lets go, Print stores it.
class AgriScreenCompleteUnderLock : public AgriScreenComplete {
protected:
    void SetUp() override
    {
        AgriScreenComplete::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(openShownOnScale(30000));
        keyLoad(10000);
        for (const auto &[column, value] : {std::pair{"moisture", 16.5}, std::pair{"shrinkage", 2.8}, std::pair{"drying_cost", 0.43}})
            setPad(column, value);
        screen->cxGridContainer->AddLine(QStringLiteral("Tote"), 2.3, 25);
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        AgriScreenComplete::TearDown();
    }
    qint64 cancelWithin() const { return GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000; }

    std::unique_ptr<HeldByOtherComputer> other;
};

TEST_P(AgriScreenCompleteUnderLock, CancelKeepsTheLoadAndItsWeightAndLetGoPrintStoresIt)
{
    screen->cxButtonScaleLockWeight->click();
    ASSERT_TRUE(screen->ScaleModule()->ScaleLockWeight->isChecked());
    const qsizetype before = answerer->texts().size();
    other->holdTable(QStringLiteral("grain_a"));
    ExpectCancelledBesideTheWindow([&] { clickPrint(); }, "Saving the ticket of truck T1...", cancelWithin(), [&] {
        KeepPictureOfTheWait(QStringLiteral("agri-complete-waits-%1.png").arg(QString::fromStdString(ticketEngineName({GetParam(), 0}))));
    });
    EXPECT_EQ(textsSince(before), QStringList{});
    other->letGo();
    EXPECT_EQ(tickets(), 0) << "Cancel stored the ticket";
    EXPECT_EQ(tickets("grain_a_container"), 0);
    EXPECT_EQ(screen->FieldTruckID->asString(), "T1") << "the load stays on the screen";
    EXPECT_EQ(screen->cxGridContainer->Lines().size(), 1);
    EXPECT_TRUE(screen->ScaleModule()->ScaleLockWeight->isChecked()) << "the weight stays locked for the next try";
    EXPECT_FALSE(screen->DataModule()->QueryTicketPrint->updatesPending());
    EXPECT_FALSE(db()->inTransaction());

    // Let go: 30,000 less the tare of 10,000 and the totes' 25 x 2.3 = 57.5 (58 as the first
    // trailer's tare) is a net of 19,942, graded as typed.
    clickPrint();
    EXPECT_EQ(textsSince(before), QStringList{});
    ASSERT_EQ(tickets(), 1);
    EXPECT_EQ(stored("SELECT gross FROM grain_a").toInt(), 30000);
    EXPECT_EQ(stored("SELECT trailer_1_tare FROM grain_a").toInt(), 58);
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 19942);
    EXPECT_DOUBLE_EQ(stored("SELECT moisture FROM grain_a").toDouble(), 16.5);
    EXPECT_DOUBLE_EQ(stored("SELECT shrinkage FROM grain_a").toDouble(), 2.8);
    EXPECT_EQ(qRound(stored("SELECT drying_cost FROM grain_a").toDouble() * 100), 43) << "0.43 to the cent";
    const int serial = stored("SELECT serial_number FROM grain_a").toInt();
    EXPECT_EQ(screen->LastSerialNumber, serial);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM grain_a_container WHERE serial_number = %1 AND qty = 25").arg(serial)).toInt(), 1);
    EXPECT_FALSE(screen->ScaleModule()->ScaleLockWeight->isChecked()) << "the stored ticket used the weight";
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenCompleteUnderLock,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// Print while another computer reads the ticket table with a lock (the store waits beside the
// window); a third computer asks for the whole table as the store waits and takes it once the
// ticket is in: what the screen reads after the store (the stored ticket, the tickets other
// computers changed, or the event's list) waits beside the window, which answers throughout, and
// the list shows the stored ticket.
using AgriScreenReadAgain = AgriScreenCompleteUnderLock;

TEST_P(AgriScreenReadAgain, AfterTheStoreWhileAnotherComputerTakesTheTicketTable)
{
    const qsizetype before = answerer->texts().size();
    other->holdTable(QStringLiteral("grain_a"));
    Data::Query *list = screen->DataModule()->QueryTicket;
    const TableTakenDuringTheSave went = SaveWhileTheTableIsTaken(
        *db(), *other, QStringLiteral("grain_a"),
        [&] {
            clickPrint();
            const int serial = screen->LastSerialNumber;
            EXPECT_GT(serial, 0);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !list->lookup(QStringLiteral("serial_number"), serial, QStringLiteral("serial_number")).isNull() && !ShownProgressBeside(); },
                15000))
                << "the stored ticket is not listed";
        },
        TableTakenByAnotherComputer::Waiting::ItsLock);
    EXPECT_TRUE(went.rowLetGo) << "the table was not asked for while the store waited";
    EXPECT_TRUE(went.taken) << "the other computer never took the table";
    EXPECT_GE(went.stalledMs, 0);
    EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
    EXPECT_EQ(textsSince(before), QStringList{});
    EXPECT_EQ(stored("SELECT net FROM grain_a").toInt(), 19942);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenReadAgain, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
