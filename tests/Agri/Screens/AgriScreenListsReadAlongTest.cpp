// The grain screen's Weigh In, Weigh Out and one-pass Print while a third computer takes the table
// the store writes over and over (a job that locks it in turns): each time a request waits behind
// it, it lets go and asks again at once. The lists are read in the store's own work, before its
// commit, and the print's reads beside the window: the window answers throughout, nothing is
// told, the lists show the new load and ticket, and each ticket's PDF copy carries its stored
// weights and its truck.
#include "AgriScreenCompleteFixture.h"
#include "support/Data/DetailReadsWatched.h"
#include "support/Data/PdfWords.h"
#include "support/Data/WeightsTicketLayout.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Data/Reactions/TicketMasterData.h"
#include "Tickets/Data/Reactions/TicketMasterDataModules.h"

namespace {

class AgriScreenListsReadAlong : public AgriScreenComplete {
protected:
    void SetUp() override
    {
        AgriScreenComplete::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        weighInAndOut();
        // The copies show the weights and the truck, a record the print reads beside the ticket.
        ASSERT_TRUE(WriteWeightsTicketLayout(dir.filePath("ticket.fr3")));
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRAILER', 10000, 90000, 1)");
        // The weighed-in list shows the vehicles from lists of its own, as in the program.
        InstallTicketMasterDataModules();
        ASSERT_NO_FATAL_FAILURE(openShownOnScale(30000));
        // Without events the lists follow the change log, and read what it tells with a store.
        DMDatabase->ActivateEventAlerter(false);
        screen->DataModule()->QueryTicket->refresh();
        screen->WeighedInModule()->QueryWeighedIn->refresh();
    }
    void TearDown() override
    {
        AgriScreenComplete::TearDown();
        TTicketMasterData::DefaultFactory() = nullptr;
    }
    Data::Query *weighedIn() { return screen->WeighedInModule()->QueryWeighedIn; }
    bool ticketListed(int serial)
    {
        return serial > 0
            && !screen->DataModule()->QueryTicket->lookup(QStringLiteral("serial_number"), serial, QStringLiteral("serial_number")).isNull();
    }
    bool loadListed() { return !weighedIn()->lookup(QStringLiteral("truck_id"), QStringLiteral("T1"), QStringLiteral("truck_id")).isNull(); }
    // The text of the ticket's PDF copy, which the table's printer row names by its number.
    QString copyOf(int number)
    {
        const QString pdf = dir.filePath(QStringLiteral("grain_a/S%1.pdf").arg(number));
        return QFileInfo::exists(pdf) ? PdfTextAsDrawn(pdf) : QString();
    }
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
        // The ticket's weights worked out by hand; none for a weigh-in, which stores no ticket.
        int gross, tare, net;
    };
    const Step steps[] = {
        {"weigh-in", "vndrel30_weighed_in",
         [&] {
             keyLoad(10000);
             screen->ActionWeighIn->setEnabled(true);
             screen->cxButtonWeighIn->click();
         },
         [&] { return loadListed() && tickets() == 0; }, 0, 0, 0},
        {"weigh-out", "vndrel30_weighed_in",
         [&] {
             ASSERT_TRUE(screen->cxButtonWeighOut->isEnabled()) << "the load is chosen";
             screen->cxButtonWeighOut->click();
         },
         [&] { return !loadListed() && ticketListed(screen->LastSerialNumber); }, 30000, 12000, 30000 - 12000},
        {"one-pass", "grain_a",
         [&] {
             scaleShows(30000);
             keyLoad(10000);
             clickPrint();
         },
         [&] { return ticketListed(screen->LastSerialNumber); }, 30000, 10000, 30000 - 10000},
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
        if (step.net == 0)
            continue;
        const int serial = screen->LastSerialNumber;
        ASSERT_NE(serial, lastBefore) << "no ticket was stored";
        const auto weight = [&](const char *column) {
            return stored(QStringLiteral("SELECT %1 FROM grain_a WHERE serial_number = %2").arg(QLatin1String(column)).arg(serial)).toInt();
        };
        EXPECT_EQ(weight("gross"), step.gross);
        EXPECT_EQ(weight("total_tare"), step.tare);
        EXPECT_EQ(weight("net"), step.net);
        const int number = weight("ticket_number");
        const QString text = copyOf(number);
        ASSERT_FALSE(text.isEmpty()) << "no PDF copy of the " << step.what;
        for (const QString &line : {QStringLiteral("Ticket %1").arg(number), QStringLiteral("Gross %1").arg(step.gross),
                                    QStringLiteral("Tare %1").arg(step.tare), QStringLiteral("Net %1").arg(step.net),
                                    QStringLiteral("Truck T1 TRAILER")})
            EXPECT_TRUE(ReadsAsWords(text, line)) << line.toStdString() << " not in: " << text.toStdString();
    }
    // Last Ticket prints the one-pass ticket again while another computer takes its signatures'
    // table: what follows the ticket closes with it, and is not read again on the window's thread.
    const int number = stored(QStringLiteral("SELECT ticket_number FROM grain_a WHERE serial_number = %1").arg(screen->LastSerialNumber)).toInt();
    const QString copy = dir.filePath(QStringLiteral("grain_a/S%1.pdf").arg(number));
    ASSERT_TRUE(QFile::remove(copy));
    const DetailReadsWatched reads;
    const TakenOverAndOverDuringTheAction again = WhileTheTableIsTakenOverAndOver(
        *db(), QStringLiteral("grain_a_image_driver_signature"), [&] { screen->ActionPrintLastTicket->trigger(); },
        [&] { return QFileInfo::exists(copy); });
    EXPECT_TRUE(again.shown) << "Last Ticket wrote no copy";
    EXPECT_GT(again.takings, 1);
    EXPECT_LT(again.stalledMs, 1000) << "the window did not answer for " << again.stalledMs << " ms";
    EXPECT_TRUE(reads.readForAClosedMaster().isEmpty()) << "read again as the ticket closed" << ": " << reads.readForAClosedMaster().join(", ").toStdString();
    ASSERT_EQ(tickets(), 2);
    EXPECT_EQ(stored("SELECT net FROM grain_a WHERE serial_number = (SELECT MIN(serial_number) FROM grain_a)").toInt(), 18000);
    EXPECT_EQ(stored(QStringLiteral("SELECT gross FROM grain_a WHERE serial_number = %1").arg(screen->LastSerialNumber)).toInt(), 30000);
}

// Tare stores the scale's weight on the truck while another computer takes the truck table over
// and over: the truck's row, the truck list read again after it and the weighed-in list's vehicles
// all go beside the window, nothing is told and both lists show the new tare. Taken past the lock
// wait, what is told matches what was stored; with the table free the next Tare stores.
TEST_P(AgriScreenListsReadAlong, TareStoresTheTrucksTareWhileItsTableIsTakenOverAndOver)
{
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES ('T5', 'TRUCK', 11000, 0)");
    Data::Dataset *trucks = screen->DataModule()->DMTruck->QueryTruck;
    trucks->refresh();
    ASSERT_TRUE(screen->WeighedInModule()->DMTruck && screen->WeighedInModule()->DMTruck->Trucks);
    Data::Dataset *weighedInTrucks = screen->WeighedInModule()->DMTruck->Trucks->dataSet();
    ASSERT_TRUE(weighedInTrucks && weighedInTrucks->isActive());
    weighedInTrucks->refresh();
    const auto listedTare = [](Data::Dataset *list) {
        return list->lookup(QStringLiteral("truck_id"), QStringLiteral("T5"), QStringLiteral("tare")).toInt();
    };
    const auto storedTare = [&] { return stored("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T5'").toInt(); };
    // The operator has chosen the truck on the ticket before the other computer begins.
    setPad("truck_id", QStringLiteral("T5"));
    const auto tare = [&] { screen->cxButtonTare->click(); };

    ASSERT_NO_FATAL_FAILURE(scaleShows(14500));
    qsizetype before = answerer->texts().size();
    const TakenOverAndOverDuringTheAction went = WhileTheTableIsTakenOverAndOver(
        *db(), QStringLiteral("vndrel30_truck"), tare, [&] { return listedTare(trucks) == 14500 && listedTare(weighedInTrucks) == 14500; });
    EXPECT_TRUE(went.shown) << "the lists show " << listedTare(trucks) << " and " << listedTare(weighedInTrucks);
    EXPECT_GT(went.takings, 1) << "no request waited behind the other computer";
    EXPECT_GE(went.stalledMs, 0);
    EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
    EXPECT_EQ(textsSince(before), QStringList{});
    EXPECT_EQ(storedTare(), 14500);

    // Held past the program's lock wait, what is told matches what was stored. Held past two waits
    // (the truck's details, read as the truck is found for the tare, then the store), nothing is
    // stored and the store's refusal is told once. Held past one wait only, the store may go in
    // once the hold ends: then no word says it was not stored or to try again.
    const QStringList notStoredWords{QString::fromLatin1(TDMReferenceTable::RowInUseMessage), QString::fromLatin1(Data::DbError::LockedMessage)};
    struct Hold {
        const char *what;
        int holdMs;
        int scale;
        bool mayStore;
    };
    const Hold holds[] = {{"held past two waits", 30000, 15200, false}, {"held past one wait", 12000, 15600, true}};
    for (const Hold &hold : holds) {
        SCOPED_TRACE(hold.what);
        const int tareBefore = storedTare();
        ASSERT_NO_FATAL_FAILURE(scaleShows(hold.scale));
        before = answerer->texts().size();
        TableTakenByAnotherComputer taking(*db(), QStringLiteral("vndrel30_truck"), hold.holdMs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return taking.took(); }, 5000));
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        WindowAnswers::longestStallMs();
        tare();
        const auto ended = [&] { return (!textsSince(before).isEmpty() || listedTare(trucks) == hold.scale) && !ShownProgressBeside(); };
        ASSERT_TRUE(QTest::qWaitFor(ended, 40000)) << "nothing was told and nothing stored";
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the table was taken";
        EXPECT_FALSE(trucks->updatesPending()) << "a change left pending goes in behind the operator's back";
        // The details owed a read are read again once the tare is over; let that end too.
        taking.letGo();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ShownProgressBeside(); }, 15000));
        const QStringList told = textsSince(before);
        const bool storedNow = storedTare() == hold.scale;
        if (storedNow) {
            EXPECT_TRUE(hold.mayStore) << "stored while taken";
            for (const QString &words : notStoredWords)
                EXPECT_FALSE(told.contains(words)) << "the stored tare was told as not stored: " << told.join(" | ").toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return listedTare(trucks) == hold.scale && listedTare(weighedInTrucks) == hold.scale; }, 15000))
                << "the lists show " << listedTare(trucks) << " and " << listedTare(weighedInTrucks);
        } else {
            EXPECT_EQ(storedTare(), tareBefore);
            EXPECT_TRUE(told.size() == 1 && notStoredWords.contains(told.value(0))) << told.join(" | ").toStdString();
        }
    }
    before = answerer->texts().size();
    ASSERT_NO_FATAL_FAILURE(scaleShows(16000));
    tare();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listedTare(trucks) == 16000 && listedTare(weighedInTrucks) == 16000 && !ShownProgressBeside(); }, 15000))
        << "the lists show " << listedTare(trucks) << " and " << listedTare(weighedInTrucks);
    EXPECT_EQ(storedTare(), 16000);
    EXPECT_EQ(textsSince(before), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenListsReadAlong, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
