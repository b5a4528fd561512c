// What the weighing screen reads once a weigh-in is stored (the saved ticket and those other
// computers changed, from the change log; with database events, the lists on the event) while a
// third computer takes the ticket table right after the store: the window answers throughout,
// nothing is told, and the list shows the stored ticket.
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Tickets/ModuleParts/TicketChangeLog.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "TicketScreenFixture.h"
#include "support/SecondSession.h"
#include "support/Operator/WindowAnswers.h"
#include "support/TableTaken.h"
#include "support/TestEnvironment.h"

namespace {

class TicketListsReadAgain : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
    }
    // The screen at 1366 x 768 with trucks T1 and T2.
    void openTheScreen()
    {
        makeScreen(GetParam());
        for (const char *truck : {"T1", "T2"})
            db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES (:t, 'TRUCK', 0, 90000, 1)",
                          {QLatin1String(truck)});
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        screen->resize(1366, 768);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    // The database's events on or off; the lists follow the change log from their next reading
    // on without them.
    void useEvents(bool events)
    {
        DMDatabase->ActivateEventAlerter(events);
        screen->DataModule()->QueryTicketInbound->refresh();
        screen->DataModule()->QueryTicket->refresh();
    }
    bool listed(int serial)
    {
        Data::Query *inbound = screen->DataModule()->QueryTicketInbound;
        return !inbound->lookup(QStringLiteral("serial_number"), serial, QStringLiteral("serial_number")).isNull();
    }
};

// Weigh In while another computer reads the ticket table with a lock (the save waits beside the
// window); a third computer asks for the whole table as the save waits and takes it once the
// weigh-in is in. Without events (MariaDB; PostgreSQL with them off) the list reads the saved
// ticket after the commit; with PostgreSQL's events, on the event.
TEST_P(TicketListsReadAgain, AfterAWeighInWhileAnotherComputerTakesTheTicketTable)
{
    ASSERT_NO_FATAL_FAILURE(openTheScreen());
    for (const bool events : {false, true}) {
        if (events && GetParam() != TicketEngine::PostgreSQL)
            continue;
        SCOPED_TRACE(events ? "with events" : "without events");
        useEvents(events);
        ASSERT_EQ(DMDatabase->IsEventAlerterActive(), events);
        weigh(14000);
        chooseTruck(events ? QStringLiteral("T2") : QStringLiteral("T1"), 0);
        const qsizetype before = answerer->texts().size();
        HeldByOtherComputer holder(*db());
        holder.holdTable(QStringLiteral("shipment_ticket"));
        const TableTakenDuringTheSave went = SaveWhileTheTableIsTaken(
            *db(), holder, QStringLiteral("shipment_ticket"),
            [&] {
                screen->cxButtonWeighIn->click();
                const int serial = screen->LastSerialNumber;
                EXPECT_GT(serial, 0);
                EXPECT_TRUE(QTest::qWaitFor([&] { return listed(serial) && !ShownProgressBeside(); }, 15000)) << "the weigh-in is not listed";
            },
            TableTakenByAnotherComputer::Waiting::ItsLock);
        EXPECT_TRUE(went.rowLetGo) << "the table was not asked for while the save waited";
        EXPECT_TRUE(went.taken) << "the other computer never took the table";
        EXPECT_GE(went.stalledMs, 0);
        EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
        EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join(" | ").toStdString();
        EXPECT_EQ(db()->execSQLScalar("SELECT tare FROM shipment_ticket WHERE serial_number = :s", {screen->LastSerialNumber}).toInt(), 14000);
    }
}

// The weigh-in's reads of the lists go in the save's own work, before its commit: a third computer
// that takes the ticket table as soon as the save lets it go, and keeps it for seconds, holds up
// no read of the lists. While what comes after the store waits for the table (the printing's
// reads of the ticket), the weigh-in and the ticket another computer stored just before it are
// listed already.
TEST_P(TicketListsReadAgain, AWeighInsListsAreReadBeforeAnotherComputerTakesTheTicketTableAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(openTheScreen());
    useEvents(false);
    const std::unique_ptr<Data::Connection> office = OpenSecondSession(*db());
    const bool pg = GetParam() == TicketEngine::PostgreSQL;
    office->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, truck_id, gross, "
                                   "tare, net) VALUES (%1, CURRENT_TIMESTAMP, CURRENT_DATE, 0, 'OFFICE', 30000, 10000, 20000)")
                        .arg(pg ? QStringLiteral("CAST(:u AS UUID)") : QStringLiteral(":u")),
                    {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    weigh(14000);
    chooseTruck(QStringLiteral("T1"), 0);
    const qsizetype before = answerer->texts().size();
    TDMTicketsPrint *module = screen->DataModule();
    const int lastBefore = module->LastSerialNumber;
    // The lists as they stand while something waits after the store.
    bool waitedAfterTheStore = false, listedMeanwhile = false, otherListedMeanwhile = false;
    QTimer look;
    look.callOnTimeout([&] {
        if (waitedAfterTheStore || module->LastSerialNumber == lastBefore || module->LastSerialNumber <= 0 || !ShownProgressBeside())
            return;
        waitedAfterTheStore = true;
        listedMeanwhile = listed(module->LastSerialNumber);
        otherListedMeanwhile =
            !module->QueryTicket->lookup(QStringLiteral("truck_id"), QStringLiteral("OFFICE"), QStringLiteral("truck_id")).isNull();
    });
    look.start(20);
    HeldByOtherComputer holder(*db());
    holder.holdTable(QStringLiteral("shipment_ticket"));
    const TableTakenDuringTheSave went = SaveWhileTheTableIsTaken(
        *db(), holder, QStringLiteral("shipment_ticket"), [&] { screen->cxButtonWeighIn->click(); },
        TableTakenByAnotherComputer::Waiting::ItsLock, true);
    look.stop();
    EXPECT_TRUE(went.rowLetGo) << "the table was not asked for while the save waited";
    EXPECT_TRUE(went.taken) << "the other computer never took the table";
    ASSERT_TRUE(waitedAfterTheStore) << "nothing after the store waited for the table taken";
    EXPECT_TRUE(listedMeanwhile) << "the weigh-in's lists wait for the table taken after the save";
    EXPECT_TRUE(otherListedMeanwhile) << "the other computer's ticket is not listed with the weigh-in";
    EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
    EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join(" | ").toStdString();
    EXPECT_TRUE(listed(screen->LastSerialNumber));
    EXPECT_EQ(db()->execSQLScalar("SELECT tare FROM shipment_ticket WHERE serial_number = :s", {screen->LastSerialNumber}).toInt(), 14000);
}

// The weigh-in's reads of the lists in the save's work fail (the owner of the truck, which the
// weighed-in list shows and no save writes, cannot be read, nor after the commit): the ticket is
// stored all the same and nothing is told. Once the owner reads again, the next weigh-in lists
// both.
TEST_P(TicketListsReadAgain, AWeighInIsStoredWhenItsListsCannotBeReadInTheSave)
{
    ASSERT_NO_FATAL_FAILURE(openTheScreen());
    useEvents(false);
    const std::unique_ptr<Data::Connection> office = OpenSecondSession(*db());
    const qsizetype before = answerer->texts().size();
    const auto weighIn = [&](int weight, const QString &truck) {
        weigh(weight);
        chooseTruck(truck, 0);
        const int lastBefore = screen->DataModule()->LastSerialNumber;
        screen->cxButtonWeighIn->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ShownProgressBeside(); }, 15000));
        const int serial = screen->DataModule()->LastSerialNumber;
        EXPECT_NE(serial, lastBefore) << "the weigh-in was not stored";
        EXPECT_EQ(office->execSQLScalar(QStringLiteral("SELECT tare FROM shipment_ticket WHERE serial_number = :s"), {serial}).toInt(), weight)
            << "the weigh-in is not in the ticket table";
        return serial;
    };
    office->execSQL(QStringLiteral("ALTER TABLE vndrel30_truck RENAME COLUMN owner TO owner_away"));
    const int unread = weighIn(14000, QStringLiteral("T1"));
    office->execSQL(QStringLiteral("ALTER TABLE vndrel30_truck RENAME COLUMN owner_away TO owner"));
    const int next = weighIn(15000, QStringLiteral("T2"));
    EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join(" | ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed(unread) && listed(next); }, 5000)) << "the weigh-ins are not listed";
}

// Another computer changed more tickets than the change log names one by one (a bulk change at the
// office), so the weigh-in's list is read whole, and with it the pick lists (trucks, customers,
// orders, the purchase orders of the ticket table) and, with the trucks, whether the truck chosen
// still lacks its driver's signature; the change log is followed again from its latest change,
// while a third computer takes a table over and over: the ticket table, the change table the
// save's trigger writes and the log's start reads, or the truck table. The window answers
// throughout, nothing is told, and the weigh-in, the other computer's tickets and the truck's
// signature row are listed.
TEST_P(TicketListsReadAgain, AfterAWeighInThatReadsTheListsWholeWhileAnotherComputerTakesTheTicketTable)
{
    ASSERT_NO_FATAL_FAILURE(openTheScreen());
    useEvents(false);
    const bool pg = GetParam() == TicketEngine::PostgreSQL;
    const QString bulk = QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, ticket_date, parent_serial_number, truck_id, purchase_order) "
                                        "VALUES (%1, CURRENT_TIMESTAMP, 0, :t, 'PO-BULK')")
                             .arg(pg ? QStringLiteral("CAST(:u AS UUID)") : QStringLiteral(":u"));
    // Each its own weight: the screen shows the new indicator's weight once it reads it.
    const struct {
        const char *table;
        const char *truck;
        const char *bulkTruck;
        int weight;
    } takings[] = {{"shipment_ticket", "T1", "BULK", 14000}, {"vndrel30_ticket_change", "T2", "BULK2", 15000}, {"vndrel30_truck", "T1", "BULK3", 16000}};
    for (const auto &taken : takings) {
        SCOPED_TRACE(taken.table);
        {
            const std::unique_ptr<Data::Connection> office = OpenSecondSession(*db());
            for (int i = 0; i <= TicketChangeLog::ReadWholeAbove; ++i)
                office->execSQL(bulk, {QUuid::createUuid().toString(QUuid::WithoutBraces), QLatin1String(taken.bulkTruck)});
        }
        // The scale weighs once the office is done: its frames are not read while the test writes.
        weigh(taken.weight);
        chooseTruck(QLatin1String(taken.truck), 0);
        ASSERT_TRUE(screen->DataModule()->QueryDistinctPurchaseOrder->isActive()) << "the purchase orders are not listed";
        const qsizetype before = answerer->texts().size();
        TableTakenOverAndOver taking(*db(), QLatin1String(taken.table), 4000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return taking.holds(); }, 5000));
        qint64 stalled = -1;
        {
            const TableTakenOverAndOver::LetGoWhenOthersWait stage(taking, *db());
            WindowAnswers answers;
            ASSERT_TRUE(answers.listening());
            WindowAnswers::longestStallMs();
            screen->cxButtonWeighIn->click();
            const int serial = screen->LastSerialNumber;
            EXPECT_GT(serial, 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return listed(serial) && !ShownProgressBeside(); }, 15000)) << "the weigh-in is not listed";
            QTest::qWait(1000);
            stalled = WindowAnswers::longestStallMs();
        }
        EXPECT_GT(taking.takings(), 2) << "the lists were not read while the table was taken";
        EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
        EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join(" | ").toStdString();
        Data::Query *list = screen->DataModule()->QueryTicket;
        EXPECT_FALSE(list->lookup(QStringLiteral("truck_id"), QLatin1String(taken.bulkTruck), QStringLiteral("truck_id")).isNull())
            << "the other computer's tickets are not listed";
        const TDMTruck *trucks = screen->DataModule()->DMTruck;
        Data::Query *signatures = trucks->QueryDriverSignatureNull;
        ASSERT_TRUE(signatures->isActive());
        EXPECT_EQ(signatures->recordCount(), 1) << "the truck's signature row";
        EXPECT_EQ(signatures->fieldByName(QStringLiteral("row_id"))->asInteger(), trucks->QueryTruck->fieldByName(QStringLiteral("row_id"))->asInteger());
        EXPECT_EQ(signatures->fieldByName(QStringLiteral("is_null"))->asInteger(), 1) << "the truck has no signature stored";
    }
}

// A weighed-in ticket deleted with the incomplete list's navigator while a third computer takes
// the ticket table over and over: the deletion goes beside the window with the lists read again
// in its work. The window answers throughout, nothing is told, and the list shows the ticket
// gone and the other weigh-in still there.
TEST_P(TicketListsReadAgain, AWeighedInTicketDeletedWhileAnotherComputerTakesTheTicketTable)
{
    ASSERT_NO_FATAL_FAILURE(openTheScreen());
    useEvents(false);
    int serials[2] = {};
    for (int i = 0; i < 2; ++i) {
        weigh(14000 + 1000 * i);
        chooseTruck(i == 0 ? QStringLiteral("T1") : QStringLiteral("T2"), 0);
        screen->cxButtonWeighIn->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ShownProgressBeside(); }, 15000));
        serials[i] = screen->LastSerialNumber;
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed(serials[i]); }, 5000)) << "weigh-in " << i << " is not listed";
    }
    // The navigator the incomplete list shows, on the list's data source.
    Ui::DBNavigator shown;
    Ui::DBNavigator *navigator = &shown;
    navigator->setConfirmDelete(false);
    navigator->setDataSource(screen->DataModule()->DataSourceTicketInbound);
    ASSERT_TRUE(screen->DataModule()->QueryTicketInbound->locate(QStringLiteral("serial_number"), serials[0]));
    const qsizetype before = answerer->texts().size();
    const TakenOverAndOverDuringTheAction went = WhileTheTableIsTakenOverAndOver(
        *db(), QStringLiteral("shipment_ticket"), [&] { navigator->clickButton(Ui::DBNavigator::Button::Delete); },
        [&] { return !listed(serials[0]); });
    EXPECT_TRUE(went.shown) << "the deleted ticket is listed";
    EXPECT_GT(went.takings, 1) << "the table was not taken while the ticket was deleted";
    EXPECT_GE(went.stalledMs, 0);
    EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
    EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join(" | ").toStdString();
    EXPECT_TRUE(listed(serials[1])) << "the other weigh-in left the list";
    EXPECT_FALSE(screen->DataModule()->QueryTicketInbound->updatesPending());
    const std::unique_ptr<Data::Connection> office = OpenSecondSession(*db());
    EXPECT_EQ(office->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE serial_number = :s"), {serials[0]}).toInt(), 0)
        << "the ticket is not deleted";
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketListsReadAgain, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
