// What the terminal reads once the driver's ticket is stored (the ticket's serial number, the open
// weigh-ins, the ticket for its print, the lists on the change event) while a third computer takes
// the ticket table just after the store, and takes it again each time it lets go: the station
// answers throughout (its card reader and signals are served by the window's thread), the ticket
// is stored once and the driver reads the outcome.
#include "Unattended/ReferenceTerminal/TerminalWeighingFixture.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "support/TableTaken.h"

namespace {

class TerminalReadsAfterTheStore : public TerminalWeighingFixture {
protected:
    // Finish on the Print page while a third computer takes the ticket table over and over: the
    // store waits beside the window, goes in once the table is let go, and what follows it waits
    // each time the table is taken again. The longest the window went without answering.
    qint64 finishWhileTheTableIsTaken()
    {
        TableTakenOverAndOver taking(*db(), QStringLiteral("tickets_a"), 4000);
        EXPECT_TRUE(WaitFor([&] { return taking.holds(); }, 5000));
        const TableTakenOverAndOver::LetGoWhenOthersWait stage(taking, *db());
        WindowAnswers answers;
        EXPECT_TRUE(answers.listening()) << answers.error().toStdString();
        WindowAnswers::longestStallMs();
        press(Button::Finish);
        EXPECT_TRUE(WaitFor([&] { return !printMessage().isEmpty(); }, 20000)) << "the driver reads no outcome";
        // The change event of the store and what follows it.
        WaitFor([] { return false; }, 1500);
        EXPECT_GT(taking.takings(), 1) << "nothing waited for the table";
        return WindowAnswers::longestStallMs();
    }
};

// A one-pass ticket, a weigh-in and the completion of that weigh-in, each stored while the table
// is taken after the store.
TEST_P(TerminalReadsAfterTheStore, TheStationAnswersWhileAnotherComputerTakesTheTicketTable)
{
    printerRow();
    open();
    const struct {
        const char *name;
        const char *truck;
        bool weighIn;
        int weight;
        int parent;
        int net;
    } visits[] = {{"one-pass", "T2", false, 30000, -2, 18000}, {"weigh-in", "T1", true, 14000, -1, 0}, {"completion", "T1", false, 36000, -2, 22000}};
    frame->TimerClearTicketPrinted->setInterval(50);
    int weighedIn = 0;
    for (const auto &visit : visits) {
        SCOPED_TRACE(visit.name);
        if (weighedIn || std::string(visit.name) == "weigh-in") {
            frame->TimerClearTicketPrinted->start();
            ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000));
        }
        if (weighedIn) {
            // The truck's own weigh-in is completed: Weigh Out asks only for the zone.
            weigh(0);
            ASSERT_NO_FATAL_FAILURE(toOperationPage(visit.truck));
            QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
            ASSERT_EQ(page(), Page::PageZone);
            tapCard(Page::PageZone, "Z1");
            press(Button::Next);
            ASSERT_EQ(page(), Page::PagePrint);
        } else {
            ASSERT_NO_FATAL_FAILURE(toPrintPage(visit.truck, visit.weighIn ? frame->cxButtonWeighIn : frame->cxButtonWeighOut));
        }
        weigh(visit.weight);
        const int before = ticketRows();
        const qint64 stalled = finishWhileTheTableIsTaken();
        EXPECT_LT(stalled, 1000) << "the station did not answer for " << stalled << " ms";
        const int serial = frame->LastSerialNumber();
        ASSERT_GT(serial, 0) << frameLogText().c_str();
        EXPECT_EQ(ticketRows(), before + (std::string(visit.name) == "completion" ? 0 : 1));
        if (visit.weighIn)
            weighedIn = serial;
        else if (std::string(visit.name) == "completion") {
            EXPECT_EQ(serial, weighedIn) << "the weigh-in is completed";
        }
        const QVariantMap row = storedRow("tickets_a", serial);
        EXPECT_EQ(row.value("parent_serial_number").toInt(), visit.parent);
        if (visit.net) {
            EXPECT_EQ(row.value("net").toInt(), visit.net);
        }
        EXPECT_NE(printMessage(), notStoredText());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalReadsAfterTheStore,
                         testing::Values(UnattendedCase(TicketEngine::PostgreSQL), UnattendedCase(TicketEngine::MariaDB),
                                         UnattendedCase(TicketEngine::PostgreSQL, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

} // namespace
