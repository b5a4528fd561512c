/*
 * Drives the kiosk module's ticket writes directly, without a frame, and checks the rows they
 * store on each database engine. SetUp stores the default table and company and then makes the
 * kiosk; a test puts the kiosk's lists on the driver's choices, calls a write with a weight and a
 * typed-in flag, and reads the row back by its serial number. The writes return the serial number,
 * or 0 when nothing was stored, and name the ticket table through their first argument. Refused
 * writes are checked as well: they leave LastSerialNumber on the previous ticket and put an entry
 * in the log.
 */
#include "Unattended/FuelDepotKiosk/FuelDepotFixture.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"

namespace {

// The kiosk module's writes with the site's company "1" and the default table
// "shipment_ticket".
class FuelDepotKioskWrites : public FuelDepotFixture {
protected:
    void SetUp() override
    {
        FuelDepotFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it is asked for here before the
        // database is used.
        if (IsSkipped())
            return;
        setDefaultTable("shipment_ticket");
        {
            TWeighOutSettings settings;
            settings.DefaultCompanyID = "1";
            settings.Save();
        }
        // Made last, so that the default table and the company are already stored when the kiosk
        // module comes up.
        makeKiosk();
    }

    // The driver's choices of a one-pass ticket: the owner and truck, then Joe's Fuels, Cole's O-17
    // and DIESEL.
    void choose(const QString &owner, const QString &truck)
    {
        // A failed ASSERT ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE. No
        // trailer is picked here: the trailer list follows from the truck.
        ASSERT_TRUE(kiosk->QueryOwner->locate("owner", owner));
        ASSERT_TRUE(kiosk->FDMemTableTruck->locate("truck_id", truck));
        ASSERT_TRUE(kiosk->QueryCategory->locate("parent_name", "Joe's Fuels"));
        ASSERT_TRUE(kiosk->QueryCustomer->locate("customer_id", "C1"));
        ASSERT_TRUE(kiosk->QueryOrder->locate("contract_id", "O-17"));
        ASSERT_TRUE(kiosk->QueryOrderItem->locate("item", "DIESEL"));
    }

    // The truck list read again after the trucks changed.
    void reReadTrucks()
    {
        // The tests change trucks by SQL, past the kiosk's own queries, so the list has to be
        // opened anew to show the new tares.
        kiosk->QueryTruck->close();
        kiosk->QueryTruck->open();
    }
};

// One completion: the weights the open row holds, the weight that completes it, and the weights
// the row must hold afterwards.
struct CompletionCase {
    const char *name;
    // Each weight has its own typed-in mark, and the pair must move together when a weighing
    // changes from gross to tare.
    int storedGross, storedManualGross, storedTare, storedManualTare;
    int weight;
    bool manual;
    // The heavier weighing ends as gross and the lighter as tare. A stored gross, where there is
    // one, is the first weighing: 30000 against 20000 gives gross 30000 and tare 20000, and the
    // stored tare of 5000 is dropped.
    int gross, manualGross, tare, manualTare;
};

TEST_P(FuelDepotKioskWrites, ACompletionSortsTheTwoWeighingsAndSignsTheRow)
{
    const CompletionCase cases[] = {
        {"heavier out", 0, 0, 14000, 0, 36000, false, 36000, 0, 14000, 0},
        {"lighter out, typed in", 0, 0, 14000, 0, 12000, true, 14000, 0, 12000, 1},
        {"equal to the stored tare", 0, 0, 14000, 0, 14000, true, 14000, 1, 14000, 0},
        {"stored gross below", 30000, 1, 5000, 0, 36000, false, 36000, 0, 30000, 1},
        {"stored gross above", 30000, 1, 5000, 0, 20000, false, 30000, 1, 20000, 0},
    };
    // An hour back, so that a time_in overwritten at completion would show.
    const QDateTime timeIn = QDateTime::currentDateTime().addSecs(-3600);
    for (const CompletionCase &c : cases) {
        SCOPED_TRACE(c.name);
        db()->execSQL("INSERT INTO shipment_ticket (truck_id, gross, manual_gross, tare, manual_tare, trailer_1_tare, trailer_2_tare, weighed_by, "
                      "note, time_in, ticket_date, parent_serial_number, ml_uuid) VALUES ('T1', :g, :mg, :t, :mt, 300, 200, '1', '', :ti, :ti, -1, :u)",
                      {c.storedGross, c.storedManualGross, c.storedTare, c.storedManualTare, timeIn, QUuid::createUuid().toString(QUuid::WithoutBraces)});
        const int serial = count("SELECT MAX(serial_number) FROM shipment_ticket");
        // The row was inserted past the kiosk, so its list of open weigh-ins must be read again
        // before the completion.
        kiosk->QueryTicketInbound->refresh();
        kiosk->QueryTicketInbound->first();
        QString table;
        ASSERT_EQ(kiosk->CompleteInboundTicket(table, c.weight, c.manual, serial), serial) << kiosk->LastWriteError().toStdString();
        EXPECT_EQ(table, "shipment_ticket");
        const QVariantMap row = storedRow("shipment_ticket", serial);
        EXPECT_EQ(row.value("gross").toInt(), c.gross);
        EXPECT_EQ(row.value("manual_gross").toInt(), c.manualGross);
        EXPECT_EQ(row.value("tare").toInt(), c.tare);
        EXPECT_EQ(row.value("manual_tare").toInt(), c.manualTare);
        // The insert stored trailer tares of 300 and 200; both weighings are of the whole vehicle,
        // so the completion clears them.
        EXPECT_EQ(row.value("trailer_1_tare").toInt(), 0);
        EXPECT_EQ(row.value("trailer_2_tare").toInt(), 0);
        // The weigh-in's weigher and note stay as they were stored.
        EXPECT_EQ(row.value("weighed_by").toString(), "1");
        EXPECT_EQ(row.value("note").toString(), "");
        // Compared in whole seconds, since an engine's column may not keep the milliseconds.
        EXPECT_EQ(row.value("time_in").toDateTime().toSecsSinceEpoch(), timeIn.toSecsSinceEpoch());
        EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
        // Without a change event the list is read again at once.
        if (!kiosk->EventsHeard()) {
            EXPECT_FALSE(column(kiosk->QueryTicketInbound, "serial_number").contains(QString::number(serial)));
        }
    }
}

TEST_P(FuelDepotKioskWrites, ACompletionOfAWeighInNoLongerOpenStoresNothing)
{
    const int serial = weighIn("shipment_ticket", "T1", -1);
    // Read while the weigh-in is still open; the update after it then completes the row behind the
    // kiosk's back.
    kiosk->QueryTicketInbound->refresh();
    db()->execSQL("UPDATE shipment_ticket SET parent_serial_number = -2, gross = 41000 WHERE serial_number = :s", {serial});
    const int before = kiosk->LastSerialNumber;
    QString table;
    EXPECT_EQ(kiosk->CompleteInboundTicket(table, 36000, false, serial), 0);
    EXPECT_TRUE(kiosk->LastWriteAlreadyCompleted());
    EXPECT_EQ(kiosk->LastSerialNumber, before);
    // The other completion's gross stands; 36000 was not written over it.
    EXPECT_EQ(storedRow("shipment_ticket", serial).value("gross").toInt(), 41000);
    EXPECT_EQ(logEntries("Database").last(), "Database|CompleteInboundTicket()|0|This Ticket has already been completed.");
}

TEST_P(FuelDepotKioskWrites, AOnePassTicketWeighsAgainstTheTrucksAndTrailersStoredTares)
{
    // The truck's 500 and the trailer's 200 make the total tare of 700 that both weights are set
    // against.
    db()->execSQL("UPDATE vndrel30_truck SET tare = 500, driver = 'Dan', manual_tare = 1 WHERE truck_id = 'T1'");
    db()->execSQL("UPDATE vndrel30_truck SET tare = 200 WHERE truck_id = 'TR1'");
    reReadTrucks();
    // 900 - 700 gives 200. 600 lies below the tares, and the net is stored as the positive
    // difference, 100, while gross and tare keep their own columns.
    for (const auto &[weight, net] : {std::pair{900, 200}, std::pair{600, 100}}) {
        SCOPED_TRACE(weight);
        ASSERT_NO_FATAL_FAILURE(choose("ACME", "T1"));
        ASSERT_EQ(current(kiosk->FDMemTableTrailer1, "truck_id"), "TR1");
        QString table;
        const int serial = kiosk->AddCompleteTicket(table, weight, false);
        ASSERT_GT(serial, 0) << kiosk->LastWriteError().toStdString();
        EXPECT_EQ(table, "shipment_ticket");
        const QVariantMap row = storedRow("shipment_ticket", serial);
        // The scale's weight was not typed in, so manual_gross is 0; manual_tare is 1 because the
        // truck's stored tare carries that mark.
        const QVariantMap expected{{"gross", weight}, {"tare", 500},      {"trailer_1_tare", 200}, {"trailer_2_tare", 0},
                                   {"total_tare", 700}, {"net", net},     {"manual_gross", 0},     {"manual_tare", 1},
                                   {"parent_serial_number", -2}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(row.value(it.key()).toInt(), it.value().toInt()) << it.key().toStdString();
        EXPECT_EQ(row.value("truck_id").toString(), "T1");
        EXPECT_EQ(row.value("carrier_id").toString(), "ACME");
        EXPECT_EQ(row.value("trailer_1").toString(), "TR1");
        EXPECT_EQ(row.value("driver").toString(), "Dan");
        EXPECT_EQ(row.value("company_id").toString(), "1");
        EXPECT_EQ(row.value("ticket_unit").toString(), "tn");
        for (const char *empty : {"time_in", "trailer_2", "station"})
            EXPECT_TRUE(row.value(empty).isNull()) << empty;
    }
}

TEST_P(FuelDepotKioskWrites, AOnePassTicketWithoutTrailerOrCompanyOrUnitTakesTheFallbacks)
{
    // The company is taken from the order, then the customer, then the site's settings. C7 tests
    // the second step, and the NULL further down the third.
    db()->execSQL("UPDATE vndrel30_customer SET company_id = 'C7' WHERE customer_id = 'C1'");
    db()->execSQL("UPDATE vndrel30_contract_item SET ticket_unit = NULL WHERE item = 'DIESEL'");
    kiosk->QueryCustomer->refresh();
    kiosk->QueryOrderItem->refresh();
    ASSERT_NO_FATAL_FAILURE(choose("(Other)", "T2"));
    ASSERT_TRUE(kiosk->FDMemTableTrailer1->isEmpty());
    QString table;
    int serial = kiosk->AddCompleteTicket(table, 30000, true);
    ASSERT_GT(serial, 0) << kiosk->LastWriteError().toStdString();
    QVariantMap row = storedRow("shipment_ticket", serial);
    EXPECT_EQ(row.value("trailer_1").toString(), "");
    EXPECT_EQ(row.value("trailer_1_tare").toInt(), 0);
    // With no trailer, the total is T2's stored tare alone.
    EXPECT_EQ(row.value("total_tare").toInt(), 12000);
    EXPECT_EQ(row.value("manual_gross").toInt(), 1);
    EXPECT_EQ(row.value("company_id").toString(), "C7") << "the order has none: the customer's";
    EXPECT_EQ(row.value("ticket_unit").toString(), "LB");
    EXPECT_EQ(row.value("carrier_id").toString(), "") << "no carrier for (Other)";

    db()->execSQL("UPDATE vndrel30_customer SET company_id = NULL WHERE customer_id = 'C1'");
    kiosk->QueryCustomer->refresh();
    // Chosen again, so that the ticket does not depend on where the refresh left the lists.
    ASSERT_NO_FATAL_FAILURE(choose("(Other)", "T2"));
    serial = kiosk->AddCompleteTicket(table, 30000, false);
    ASSERT_GT(serial, 0) << kiosk->LastWriteError().toStdString();
    EXPECT_EQ(storedRow("shipment_ticket", serial).value("company_id").toString(), "1");
}

TEST_P(FuelDepotKioskWrites, ATypedInWeighInIsMarkedAndAFailedOneKeepsThePreviousNumber)
{
    ASSERT_NO_FATAL_FAILURE(choose("ACME", "T1"));
    kiosk->TruckText = "T1";
    QString table;
    const int serial = kiosk->AddInboundTicket(table, 14000, true);
    ASSERT_GT(serial, 0) << kiosk->LastWriteError().toStdString();
    // A weigh-in's weight is stored as the tare until the second weighing, so the typed-in mark
    // belongs there and not on the gross.
    EXPECT_EQ(storedRow("shipment_ticket", serial).value("manual_tare").toInt(), 1);
    EXPECT_EQ(storedRow("shipment_ticket", serial).value("manual_gross").toInt(), 0);

    // From here the database itself refuses the insert, with the "depot closed" text that
    // LastWriteError must pass on.
    refuseInserts();
    EXPECT_EQ(kiosk->AddInboundTicket(table, 15000, false), 0);
    EXPECT_THAT(kiosk->LastWriteError().toStdString(), testing::HasSubstr("depot closed"));
    // Still the first weigh-in's number, so a failed write does not lose track of the last stored
    // ticket.
    EXPECT_EQ(kiosk->LastSerialNumber, serial);
    // Nothing of the refused row stays for the next write; the query stays open empty for it.
    EXPECT_FALSE(kiosk->QueryTicketInsert->updatesPending());
    EXPECT_EQ(kiosk->QueryTicketInsert->state(), Data::DatasetState::Browse);
    EXPECT_TRUE(kiosk->QueryTicketInsert->isEmpty());
    EXPECT_THAT(logEntries("Database").last().toStdString(), testing::StartsWith("Database|AddInboundTicket()|0|"));
}

// Every test above runs once per engine, so its SQL has to be valid on all three.
INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskWrites, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
