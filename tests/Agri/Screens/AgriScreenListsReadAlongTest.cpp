// The grain screen's Weigh In, Weigh Out and one-pass Print while a third computer takes the table
// the store writes over and over (a job that locks it in turns): each time a request waits behind
// it, it lets go and asks again at once. The lists are read in the store's own work, before its
// commit, or beside the window: the window answers throughout, nothing is told, and the lists
// show the new load and ticket.
#include "AgriScreenCompleteFixture.h"

namespace {

class AgriScreenListsReadAlong : public AgriScreenComplete {
protected:
    void SetUp() override
    {
        AgriScreenComplete::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        weighInAndOut();
        ASSERT_NO_FATAL_FAILURE(openShownOnScale(30000));
        // Without events the lists follow the change log, and read what it tells with a store.
        DMDatabase->ActivateEventAlerter(false);
        screen->DataModule()->QueryTicket->refresh();
        screen->WeighedInModule()->QueryWeighedIn->refresh();
    }
    Data::Query *weighedIn() { return screen->WeighedInModule()->QueryWeighedIn; }
    bool ticketListed(int serial)
    {
        return serial > 0
            && !screen->DataModule()->QueryTicket->lookup(QStringLiteral("serial_number"), serial, QStringLiteral("serial_number")).isNull();
    }
    bool loadListed() { return !weighedIn()->lookup(QStringLiteral("truck_id"), QStringLiteral("T1"), QStringLiteral("truck_id")).isNull(); }
    void scaleShows(int weight)
    {
        ASSERT_TRUE(indicator->play(QStringLiteral("\\x02 %1 kg\\r").arg(weight)));
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == weight; }, 10000)) << "the screen shows " << weight;
    }
};

// Weigh In at 30,000, Weigh Out at 12,000 (a net of 18,000), then a one-pass ticket of 30,000
// less its keyed tare of 10,000: each while the table it writes is taken over and over.
TEST_P(AgriScreenListsReadAlong, WeighInWeighOutAndOnePassWhileTheirTableIsTakenOverAndOver)
{
    struct Step {
        const char *what;
        const char *table;
        std::function<void()> act;
        std::function<bool()> listed;
    };
    const Step steps[] = {
        {"weigh-in", "vndrel30_weighed_in",
         [&] {
             keyLoad(10000);
             screen->ActionWeighIn->setEnabled(true);
             screen->cxButtonWeighIn->click();
         },
         [&] { return loadListed() && tickets() == 0; }},
        {"weigh-out", "vndrel30_weighed_in",
         [&] {
             ASSERT_TRUE(screen->cxButtonWeighOut->isEnabled()) << "the load is chosen";
             screen->cxButtonWeighOut->click();
         },
         [&] { return !loadListed() && ticketListed(screen->LastSerialNumber); }},
        {"one-pass", "grain_a",
         [&] {
             scaleShows(30000);
             keyLoad(10000);
             clickPrint();
         },
         [&] { return ticketListed(screen->LastSerialNumber); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // The load is chosen from the list before the other computer begins.
        if (std::string(step.what) == "weigh-out") {
            ASSERT_NO_FATAL_FAILURE(scaleShows(12000));
            screen->WeighedInGridEnter();
        }
        const int lastBefore = screen->LastSerialNumber;
        const qsizetype before = answerer->texts().size();
        const TakenOverAndOverDuringTheAction went = WhileTheTableIsTakenOverAndOver(*db(), QLatin1String(step.table), step.act, step.listed);
        EXPECT_TRUE(went.shown) << "the lists do not show the " << step.what;
        EXPECT_GT(went.takings, 1) << "the table was not taken while the " << step.what << " was stored";
        EXPECT_GE(went.stalledMs, 0);
        EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
        EXPECT_EQ(textsSince(before), QStringList{});
        if (std::string(step.what) != "weigh-in")
            EXPECT_NE(screen->LastSerialNumber, lastBefore) << "no ticket was stored";
    }
    ASSERT_EQ(tickets(), 2);
    EXPECT_EQ(stored("SELECT net FROM grain_a WHERE serial_number = (SELECT MIN(serial_number) FROM grain_a)").toInt(), 18000);
    EXPECT_EQ(stored(QStringLiteral("SELECT gross FROM grain_a WHERE serial_number = %1").arg(screen->LastSerialNumber)).toInt(), 30000);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenListsReadAlong, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
