/*
 * Stores tickets through the kiosk's insert query and checks the row that each database engine
 * then holds, not what the kiosk's own fields show. A test builds its values with fuelLoad, passes
 * them to storeTicket, and uses the serial number it returns to read the row back with storedRow.
 * Kiosk, database and log come from the fixture, so a test that compares row counts or log entries
 * takes its starting figure before it acts. The last test stores no ticket and adds a truck for a
 * card instead.
 */
#include "Unattended/FuelDepotKiosk/FuelDepotFixture.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

class FuelDepotTicketRows : public FuelDepotFixture {
protected:
    // A completed load by default: parent_serial_number is -2, where an open weigh-in has -1.
    // Inserting extra into the map replaces a default of the same key, so a test names only what
    // differs; {"gross", 0} takes the place of 40000 and the tare stays 15000.
    static QVariantMap fuelLoad(const QVariantMap &extra = {})
    {
        QVariantMap values{{"truck_id", "T1"}, {"ticket_unit", "tn"}, {"gross", 40000}, {"tare", 15000}, {"trailer_1_tare", 0},
                           {"trailer_2_tare", 0}, {"parent_serial_number", -2}};
        values.insert(extra);
        return values;
    }
};

TEST_P(FuelDepotTicketRows, TheCarrierOtherIsStoredWithoutCarrierAndOnlyThatExactWord)
{
    // A Stored without a value means the column must be NULL, which is why isNull is compared
    // first and the text only when one is expected.
    struct Case {
        const char *Carrier;
        QVariant Stored;
    };
    // Another letter case or a trailing space makes it a different carrier, which is stored as
    // written.
    for (const Case &c : {Case{"(Other)", QVariant()}, Case{"(other)", "(other)"}, Case{"(Other) ", "(Other) "}, Case{"ACME", "ACME"}}) {
        const int serial = storeTicket(fuelLoad({{"carrier_id", c.Carrier}}));
        ASSERT_GT(serial, 0) << c.Carrier;
        const QVariant stored = storedRow("shipment_ticket", serial)["carrier_id"];
        EXPECT_EQ(stored.isNull(), c.Stored.isNull()) << c.Carrier;
        if (!c.Stored.isNull()) {
            EXPECT_EQ(stored.toString(), c.Stored.toString()) << c.Carrier;
        }
    }
}

// The engines derive the ticket-unit weights from the factors in the row: a row stored in "tn"
// must carry that unit's factors on every engine, or its weights are counted in pounds.
TEST_P(FuelDepotTicketRows, ATicketInItsUnitCarriesTheUnitsFactorsAndWeightsOnEveryEngine)
{
    const int serial = storeTicket(fuelLoad());
    ASSERT_GT(serial, 0);
    const QVariantMap row = storedRow("shipment_ticket", serial);
    // With 40000 gross and 15000 tare, net is 25000. Factor 1 gives the ticket weights, 40000 x
    // 0.5 = 20000 and 25000 x 0.5 = 12500; factor 2 gives net_3, 25000 x 0.001 = 25.
    EXPECT_DOUBLE_EQ(row["conversion_factor_1"].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(row["conversion_factor_2"].toDouble(), 0.001);
    EXPECT_EQ(row["total_tare"].toInt(), 15000);
    EXPECT_EQ(row["net"].toInt(), 25000);
    EXPECT_EQ(row["ticket_gross"].toInt(), 20000);
    EXPECT_EQ(row["ticket_tare"].toInt(), 7500);
    EXPECT_EQ(row["ticket_net"].toInt(), 12500);
    EXPECT_DOUBLE_EQ(row["net_3"].toDouble(), 25.0);
}

// A load is weighed in a listed unit or not stored: a row without one, or in a unit the list has
// lost, takes this computer's pounds (factor 1, tons 0.0005: 25,000 lb net is 12.50 tons); once
// the pounds are gone too, the row is refused rather than stored with weights of 0.
TEST_P(FuelDepotTicketRows, ALoadIsWeighedInAListedUnitOrNotStored)
{
    // The units are told apart without regard to case: the site's "lb" row is the pounds too.
    db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE UPPER(unit_id) = 'LB'");
    db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, conversion_factor_1, conversion_factor_2) "
                  "VALUES ('LB', 'Pounds', 1, 0.0005)");
    // The units are loaded again after each change to their table, so that the next ticket is
    // stored against the changed list.
    DMLookupTables->LoadMeasurementUnits();
    for (const QVariant &unit : {QVariant(), QVariant(QStringLiteral("gone"))}) {
        SCOPED_TRACE(unit.toString().toStdString());
        const int serial = storeTicket(fuelLoad({{"ticket_unit", unit}}));
        ASSERT_GT(serial, 0);
        const QVariantMap row = storedRow("shipment_ticket", serial);
        EXPECT_EQ(row["ticket_unit"].toString(), "LB");
        EXPECT_EQ(row["ticket_net"].toInt(), 25000);
        EXPECT_DOUBLE_EQ(row["net_3"].toDouble(), 12.5);
    }
    db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE UPPER(unit_id) = 'LB'");
    DMLookupTables->LoadMeasurementUnits();
    const int rows = count("SELECT COUNT(*) FROM shipment_ticket");
    EXPECT_THROW(storeTicket(fuelLoad({{"ticket_unit", QVariant()}})), std::exception);
    // Ends whatever insert the exception left open, so no half-entered row remains in the query.
    kiosk->QueryTicketInsert->cancel();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), rows) << "nothing stored";
}

TEST_P(FuelDepotTicketRows, TheTicketsDateIsTheDateOfItsTimeAlsoWhenItIsCompletedTheNextDay)
{
    // No gross and parent -1 make this an open weigh-in, the kind of row the inbound list holds.
    const int serial = storeTicket(fuelLoad({{"gross", 0}, {"parent_serial_number", -1}}));
    ASSERT_GT(serial, 0);
    EXPECT_EQ(storedRow("shipment_ticket", serial)["ticket_date_date"].toDate(), QDate::currentDate());
    // The weigh-out comes after midnight.
    kiosk->FDEventAlerterOnAlert(nullptr, "AddTicket", QVariant());
    // The alert is handed to the kiosk directly, and the new weigh-in must be in the list by the
    // time that call returns.
    ASSERT_TRUE(kiosk->QueryTicketInbound->locate("serial_number", serial));
    const QDateTime tomorrow(QDate::currentDate().addDays(1), QTime(0, 20));
    kiosk->QueryTicketInbound->edit();
    // Only ticket_date is set here; ticket_date_date must follow it to the new day without being
    // written by the test.
    kiosk->QueryTicketInbound->fieldByName("ticket_date")->setAsDateTime(tomorrow);
    kiosk->QueryTicketInbound->fieldByName("gross")->setAsInteger(40000);
    kiosk->QueryTicketInbound->fieldByName("parent_serial_number")->setAsInteger(-2);
    kiosk->QueryTicketInbound->post();
    const QVariantMap row = storedRow("shipment_ticket", serial);
    EXPECT_EQ(row["ticket_date_date"].toDate(), tomorrow.date());
    // (40000 - 15000) x 0.5 = 12500: completing the row also works out its ticket weights anew.
    EXPECT_EQ(row["ticket_net"].toInt(), 12500);
}

TEST_P(FuelDepotTicketRows, AStoredTicketStampsItsLoadNumberAndNoOther)
{
    ASSERT_GT(storeTicket(fuelLoad({{"contract_id", "O-17"}, {"station", "L1"}})), 0);
    const QDateTime stamped = stationDate("L1");
    EXPECT_LT(qAbs(stamped.secsTo(QDateTime::currentDateTime())), 30) << stamped.toString().toStdString();
    // L2 belongs to the same contract and product as L1, and K1 to the same contract, so a stamp
    // by contract or product alone would show here.
    EXPECT_EQ(stationDate("L2"), lastYear);
    EXPECT_EQ(stationDate("K1"), lastYear);
    EXPECT_EQ(logEntries("Database").last(), "Database|QueryTicketInsert|AfterPost|");
}

// A refused row is no ticket: it raises with the engine's message, stamps nothing and leaves
// nothing pending; the log says why.
TEST_P(FuelDepotTicketRows, ARefusedRowRaisesWithTheEnginesMessageAndStampsNothing)
{
    refuseInserts();
    const int before = logEntries("Database").size();
    const int rows = count("SELECT COUNT(*) FROM shipment_ticket");
    try {
        storeTicket(fuelLoad({{"contract_id", "O-17"}, {"station", "L1"}}));
        // Without this line a store that raises nothing would pass through the try block
        // unnoticed.
        ADD_FAILURE() << "the refused row was taken for a stored one";
    } catch (const VdError &error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("depot closed"));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), rows);
    EXPECT_EQ(stationDate("L1"), lastYear);
    EXPECT_FALSE(kiosk->QueryTicketInsert->updatesPending());
    // Only entries written since the count was taken are looked at, so the fixture's earlier ones
    // can't satisfy the checks.
    const QStringList logged = logEntries("Database").mid(before);
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_THAT(logged.last().toStdString(), testing::StartsWith("Database|QueryTicketInsert|Not stored|"));
    EXPECT_THAT(logged.last().toStdString(), testing::HasSubstr("depot closed"));
    EXPECT_EQ(logged.filter("AfterPost"), QStringList());
}

TEST_P(FuelDepotTicketRows, TheSerialNumberIsReadBackByIdentifierWhileAnotherComputerInserts)
{
    OtherComputer other(*db());
    // The other computer's row goes in as soon as the kiosk's row is posted, so the table's
    // highest number is then X9's and not the kiosk's. The other connection is the context object,
    // which ends the signal connection when it is destroyed, before the kiosk goes.
    QObject::connect(kiosk->QueryTicketInsert, &Data::Dataset::afterPost, &other.connection(), [&] {
        other.connection().execSQL("INSERT INTO shipment_ticket (truck_id, gross, parent_serial_number, ml_uuid) VALUES ('X9', 1, -2, :u)",
                                   {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    });
    const int serial = storeTicket(fuelLoad());
    ASSERT_GT(serial, 0);
    EXPECT_EQ(storedRow("shipment_ticket", serial)["truck_id"].toString(), "T1");
    // Shows that the other row really came in between: it took the number right after the kiosk's.
    EXPECT_EQ(serial + 1, count("SELECT MAX(serial_number) FROM shipment_ticket"));
}

TEST_P(FuelDepotTicketRows, AnUnknownCardBecomesOneTruck)
{
    kiosk->AddTruckForCard("0012345678");
    // The same card a second time must find the truck already there and add none.
    kiosk->AddTruckForCard("0012345678");
    ASSERT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = '0012345678'"), 1);
    EXPECT_EQ(db()->execSQLScalar("SELECT payroll_code FROM vndrel30_truck WHERE truck_id = '0012345678'").toString(), "0012345678");
    EXPECT_EQ(db()->execSQLScalar("SELECT vehicle_type FROM vndrel30_truck WHERE truck_id = '0012345678'").toString(), "NS");
    // count returns the query's single number, here the flag's value 1 and not a number of rows.
    EXPECT_EQ(count("SELECT use_stored_tare FROM vndrel30_truck WHERE truck_id = '0012345678'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotTicketRows,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
