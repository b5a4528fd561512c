/*
 * Checks how the kiosk's data module turns weighings into ticket rows: a weigh-in then a
 * weigh-out, a one-pass weighing against stored tares, and writes that the database refuses. A
 * test moves the terminal's lists with choose(), calls a write method that returns the serial
 * number (0 on failure) and fills in the table name, then reads the row back with storedRow(). The
 * list positions are shared state: the write methods take truck, order and item from wherever the
 * lists stand. A row with parent_serial_number -1 is a weigh-in still waiting for its weigh-out,
 * and -2 marks a finished ticket.
 */
#include "Unattended/Common/UnattendedFixture.h"

namespace {

class TicketWriting : public UnattendedModulesFixture {
protected:
    // A weighed-in row of truck T1 as another computer writes it, and the terminal's inbound list on it.
    int weighedInElsewhere(int gross, int manualGross, int tare, int manualTare, const QString &weighedBy = QString(),
                           const QString &note = QString())
    {
        // A null QString is bound as SQL NULL, while an empty but non-null one goes in as empty
        // text. The tests depend on the difference: a missing weigher must look missing to the
        // terminal, not blank.
        const auto orNull = [](const QString &text) { return text.isNull() ? QVariant() : QVariant(text); };
        // The row names no ticket_unit, order or item, so the completing terminal has to cope with
        // a ticket that lacks them. The last part of the listed-unit test relies on the missing
        // unit.
        db()->execSQL("INSERT INTO tickets_a (truck_id, gross, manual_gross, tare, manual_tare, weighed_by, note, parent_serial_number, "
                      "ticket_date, ml_uuid) VALUES ('T1', :a, :b, :c, :d, :e, :n, -1, :f, :g)",
                      {gross, manualGross, tare, manualTare, orNull(weighedBy), orNull(note), QDateTime::currentDateTime(),
                       QUuid::createUuid().toString(QUuid::WithoutBraces)});
        // The highest serial number is this row's, because nothing else inserts between the two
        // statements.
        const int serial = count("SELECT MAX(serial_number) FROM tickets_a");
        // The alert is delivered by a direct call, so the inbound list learns of the row without
        // waiting for an event from the database. The locate() below then leaves the list on that
        // row, which is where CompleteInboundTicket() finds its ticket when it is given no serial
        // number.
        terminal->FDEventAlerterOnAlert(nullptr, "AddTicket", QVariant());
        // This must stay an EXPECT: the fatal ASSERT macros return without a value and do not
        // compile in a function that returns int.
        EXPECT_TRUE(terminal->QueryTicketInbound->locate("serial_number", serial));
        return serial;
    }

    // Every row written to tickets_a on that statement is refused by a trigger with the site's message.
    void refuseWrites(const char *statement)
    {
        // The text goes straight into the SQL as the trigger's event, so it has to be a keyword
        // such as INSERT or UPDATE. The trigger stays in force until it is dropped, so rows a test
        // needs beforehand must be written before this call if the event would catch them.
        const QString on = QString::fromLatin1(statement);
        switch (GetParam()) {
        case TicketEngine::SQLite:
            db()->execSQL("CREATE TRIGGER refuse_weighing BEFORE " + on + " ON tickets_a BEGIN SELECT RAISE(ABORT, 'scale house closed'); END");
            break;
        case TicketEngine::PostgreSQL:
            // PostgreSQL triggers run a function, which has to exist before the trigger names it.
            // The body is itself a quoted string, hence the doubled quotes around the message.
            db()->execSQL("CREATE FUNCTION refuse_weighing() RETURNS trigger AS 'BEGIN RAISE EXCEPTION ''scale house closed''; END' LANGUAGE plpgsql");
            db()->execSQL("CREATE TRIGGER refuse_weighing BEFORE " + on + " ON tickets_a FOR EACH ROW EXECUTE FUNCTION refuse_weighing()");
            break;
        case TicketEngine::MariaDB:
            // SQLSTATE 45000 is the general state for errors raised by user code. The body is a
            // single statement, so it needs no BEGIN and END.
            db()->execSQL("CREATE TRIGGER refuse_weighing BEFORE " + on + " ON tickets_a FOR EACH ROW "
                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'scale house closed'");
            break;
        }
    }
};

TEST_P(TicketWriting, AWeighInThenAWeighOutMakeOneCompleteTicketWhicheverIsHeavier)
{
    struct Case {
        int In, InManual, Out, OutManual;
        int Gross, ManualGross, Tare, ManualTare;
    };
    // The manual flag must travel with its weight. In the first case 14000 is read from the scale
    // and 36000 is typed in: the later weight is heavier, so it becomes gross with flag 1, and the
    // weigh-in stays in tare with flag 0. In the second case the order is reversed and the
    // weigh-in has to move to gross together with its flag 1.
    const Case cases[] = {
        {14000, 0, 36000, 1, 36000, 1, 14000, 0},
        {36000, 1, 14000, 0, 36000, 1, 14000, 0},
        {20000, 1, 20000, 0, 20000, 0, 20000, 1}, // equal: the weigh-in stays in tare
    };
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    for (const Case &c : cases) {
        QString inTable, outTable;
        const int inSerial = terminal->AddInboundTicket(inTable, c.In, c.InManual != 0, false);
        ASSERT_GT(inSerial, 0) << terminal->LastWriteError().toStdString();
        EXPECT_EQ(inTable, "tickets_a");
        // The new weigh-in may reach the inbound list a moment after it is stored, so the test
        // polls for up to five seconds. The successful locate() also puts the list on the row that
        // the next call completes.
        ASSERT_TRUE(WaitFor([&] { return terminal->QueryTicketInbound->locate("serial_number", inSerial); }, 5000));
        const int outSerial = terminal->CompleteInboundTicket(outTable, c.Out, c.OutManual != 0);
        // Completing updates the weigh-in's own row, so the serial number stays the same and no
        // second ticket appears.
        EXPECT_EQ(outSerial, inSerial) << terminal->LastWriteError().toStdString();
        EXPECT_EQ(terminal->LastSerialNumber, inSerial);
        EXPECT_EQ(outTable, "tickets_a");
        const QVariantMap row = storedRow("tickets_a", inSerial);
        EXPECT_EQ(row["gross"].toInt(), c.Gross) << c.In << " then " << c.Out;
        EXPECT_EQ(row["manual_gross"].toInt(), c.ManualGross) << c.In << " then " << c.Out;
        EXPECT_EQ(row["tare"].toInt(), c.Tare) << c.In << " then " << c.Out;
        EXPECT_EQ(row["manual_tare"].toInt(), c.ManualTare) << c.In << " then " << c.Out;
        EXPECT_EQ(row["parent_serial_number"].toInt(), -2);
        // The weigher is signed once, at the weigh-in; nobody typed a note.
        EXPECT_EQ(row["weighed_by"].toString(), WeigherOn(db()));
        EXPECT_TRUE(row["note"].isNull()) << row["note"].toString().toStdString();
        EXPECT_FALSE(row["time_in"].isNull());
    }
}

TEST_P(TicketWriting, AWeighInStoredInGrossElsewhereCountsAsTheInboundWeighing)
{
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    // The weigh-in sits in gross with tare 0, the reverse of what this terminal writes. Completion
    // has to take whichever weight is filled in as the first weighing: 30000 stays in gross with
    // its flag 1, and 12000 goes to tare.
    const int serial = weighedInElsewhere(30000, 1, 0, 0, QString(), QStringLiteral("tarp torn"));
    QString table;
    ASSERT_EQ(terminal->CompleteInboundTicket(table, 12000, false), serial) << terminal->LastWriteError().toStdString();
    const QVariantMap row = storedRow("tickets_a", serial);
    EXPECT_EQ(row["gross"].toInt(), 30000);
    EXPECT_EQ(row["manual_gross"].toInt(), 1);
    EXPECT_EQ(row["tare"].toInt(), 12000);
    EXPECT_EQ(row["manual_tare"].toInt(), 0);
    // T1 has 1000 stored for each trailer, but the tare of this ticket was weighed as a whole, so
    // the stored trailer tares must not be added to it.
    EXPECT_EQ(row["trailer_1_tare"].toInt(), 0);
    EXPECT_EQ(row["trailer_2_tare"].toInt(), 0);
    // A weigh-in that names no weigher takes this one; the office's note stays as typed.
    EXPECT_EQ(row["weighed_by"].toString(), WeigherOn(db()));
    EXPECT_EQ(row["note"].toString(), "tarp torn");
}

TEST_P(TicketWriting, AOnePassTicketTakesTheTrucksStoredTares)
{
    struct Case {
        const char *Order, *Item;
        int Weight;
        int TotalTare, Net;
        const char *Company, *Unit, *Table;
    };
    // T1's stored tares add up to 15000 + 1000 + 1000 = 17000. At 40000 the net is 23000; at 10000
    // it is 7000, the difference without its sign, while gross keeps the 10000 that was weighed.
    // The company comes from the order when it names one (O1 gives 7), otherwise from the customer
    // (O2 has none, C1 gives 5).
    const Case cases[] = {
        {"O1", "M1", 40000, 17000, 23000, "7", "TN", "tickets_a"},
        {"O2", "M1", 10000, 17000, 7000, "5", "TN", "tickets_a"}, // below the tares; the customer's company
    };
    for (const Case &c : cases) {
        choose("TT", "ACME", "T1", "C1", c.Order, c.Item);
        QString table;
        const int serial = terminal->AddCompleteTicket(table, c.Weight, true);
        ASSERT_GT(serial, 0) << terminal->LastWriteError().toStdString();
        EXPECT_EQ(table, c.Table);
        const QVariantMap row = storedRow(table, serial);
        EXPECT_EQ(row["total_tare"].toInt(), c.TotalTare) << c.Weight;
        EXPECT_EQ(row["net"].toInt(), c.Net) << c.Weight;
        EXPECT_EQ(row["gross"].toInt(), c.Weight);
        EXPECT_EQ(row["manual_gross"].toInt(), 1);
        EXPECT_EQ(row["company_id"].toString(), c.Company);
        EXPECT_EQ(row["ticket_unit"].toString(), c.Unit);
        EXPECT_EQ(row["carrier_id"].toString(), "ACME");
        // The truck was weighed once, so there is no weigh-in time to record.
        EXPECT_TRUE(row["time_in"].isNull());
        EXPECT_EQ(row["parent_serial_number"].toInt(), -2);
        EXPECT_FALSE(row["ticket_date_date"].isNull());
    }
    // An item without ticket table writes to the default table, in the default unit and company.
    choose("TT", "(Other)", "T3", "C2", "O3", "M3");
    QString table;
    const int serial = terminal->AddCompleteTicket(table, 30000, false);
    ASSERT_GT(serial, 0) << terminal->LastWriteError().toStdString();
    EXPECT_EQ(table, "shipment_ticket");
    const QVariantMap row = storedRow("shipment_ticket", serial);
    // Neither order O3 nor customer C2 names a company, which leaves the site's default, the last
    // step of the fallback.
    EXPECT_EQ(row["company_id"].toString(), "9");
    EXPECT_EQ(row["ticket_unit"].toString(), "LB");
    // The truck without owner is listed under "(Other)" and its ticket has no carrier.
    EXPECT_TRUE(row["carrier_id"].isNull());
    // T3 has a tare of 11000 and no trailer tares: 30000 - 11000 = 19000.
    EXPECT_EQ(row["net"].toInt(), 19000);
}

TEST_P(TicketWriting, AWeighInFromTheTruckTakesTheTrucksOrderAndItemUnlessTheListsAgree)
{
    // The lists stand on C2, O3 and M3, while T1's own record names C1, O1 and M1. The last
    // argument of AddInboundTicket() makes the truck's record win.
    choose("TT", "ACME", "T1", "C2", "O3", "M3");
    QString table;
    int serial = terminal->AddInboundTicket(table, 14000, false, true);
    ASSERT_GT(serial, 0) << terminal->LastWriteError().toStdString();
    // The customer, order and item identifiers come from the truck, but the lists do not stand on
    // that item. Its ticket table (tickets_a), unit, material and source, and the order's company
    // 7, are therefore not taken over: table, unit and company fall back to the site's defaults,
    // and material_code repeats the item.
    EXPECT_EQ(table, "shipment_ticket");
    QVariantMap row = storedRow(table, serial);
    EXPECT_EQ(row["customer_id"].toString(), "C1");
    EXPECT_EQ(row["contract_id"].toString(), "O1");
    EXPECT_EQ(row["company_id"].toString(), "9");
    EXPECT_EQ(row["item"].toString(), "M1");
    EXPECT_EQ(row["material_code"].toString(), "M1");
    EXPECT_TRUE(row["source"].isNull());
    EXPECT_EQ(row["ticket_unit"].toString(), "LB") << "the truck's item names no unit: the site's ticket unit";
    EXPECT_EQ(row["tare"].toInt(), 14000);
    EXPECT_EQ(row["gross"].toInt(), 0);
    EXPECT_EQ(row["parent_serial_number"].toInt(), -1);
    EXPECT_TRUE(row["note"].isNull()) << row["note"].toString().toStdString();
    EXPECT_EQ(row["weighed_by"].toString(), WeigherOn(db()));

    // Now the lists agree with the truck's record, so the details of the listed item and order are
    // used: GRAVEL from PIT1 in TN, company 7, table tickets_a.
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    serial = terminal->AddInboundTicket(table, 15000, true, true);
    row = storedRow(table, serial);
    EXPECT_EQ(table, "tickets_a");
    EXPECT_EQ(row["company_id"].toString(), "7");
    EXPECT_EQ(row["material_code"].toString(), "GRAVEL");
    EXPECT_EQ(row["source"].toString(), "PIT1");
    EXPECT_EQ(row["ticket_unit"].toString(), "TN");
    EXPECT_EQ(row["manual_tare"].toInt(), 1);
}

TEST_P(TicketWriting, AWriteTheDatabaseRefusesReturnsNothingAndKeepsTheLastSerialNumber)
{
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    QString table;
    // A first ticket that succeeds gives LastSerialNumber a known value, so the refused writes
    // below can be shown to leave it alone.
    const int first = terminal->AddCompleteTicket(table, 30000, false);
    ASSERT_GT(first, 0) << terminal->LastWriteError().toStdString();
    refuseWrites("INSERT");
    const int rows = count("SELECT COUNT(*) FROM tickets_a");
    // Entries made before the refusals are skipped by this count, leaving the filter below with
    // the new ones.
    const int before = logEntries("Database").size();
    EXPECT_EQ(terminal->AddCompleteTicket(table, 31000, false), 0);
    EXPECT_EQ(terminal->AddInboundTicket(table, 12000, false, false), 0);
    EXPECT_EQ(terminal->LastSerialNumber, first);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), rows);
    EXPECT_THAT(terminal->LastWriteError().toStdString(), testing::HasSubstr("scale house closed"));
    // An entry reads type|message1|message2|message3, so this pattern matches a method name ending
    // in Ticket() followed by the serial number 0. It catches both AddCompleteTicket() and
    // AddInboundTicket(), one entry for each refused call.
    const QStringList entries = logEntries("Database").mid(before).filter("Ticket()|0|");
    ASSERT_EQ(entries.size(), 2) << logEntries().join('\n').toStdString();
    EXPECT_THAT(entries.at(0).toStdString(), testing::StartsWith("Database|AddCompleteTicket()|0|"));
    EXPECT_THAT(entries.at(0).toStdString(), testing::HasSubstr("scale house closed"));
    // The insert dataset keeps nothing of the refused write (it stays open, so that the next
    // write reads nothing) and the next write goes on as usual.
    EXPECT_FALSE(terminal->QueryTicketInsert->isActive() && terminal->QueryTicketInsert->updatesPending());
    // PostgreSQL needs the table name to drop a trigger; the braces add that part for this engine
    // alone.
    db()->execSQL("DROP TRIGGER refuse_weighing{IF PG} ON tickets_a{FI}");
    // A greater serial number is enough. Asking for the very next one would fail on an engine that
    // uses up numbers on refused inserts.
    EXPECT_GT(terminal->AddCompleteTicket(table, 32000, false), first);
}

TEST_P(TicketWriting, ARefusedCompletionLeavesTheWeighedInTicketAsItWas)
{
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    QString table;
    const int first = terminal->AddCompleteTicket(table, 30000, false);
    ASSERT_GT(first, 0) << terminal->LastWriteError().toStdString();
    // The weigher is given as "7" so that the checks below can tell whether the refused completion
    // left another weigher in the list's row.
    const int serial = weighedInElsewhere(0, 0, 14000, 0, "7");
    refuseWrites("UPDATE");
    EXPECT_EQ(terminal->CompleteInboundTicket(table, 36000, false), 0);
    EXPECT_EQ(terminal->LastSerialNumber, first);
    EXPECT_THAT(terminal->LastWriteError().toStdString(), testing::HasSubstr("scale house closed"));
    // The list must be out of edit with nothing pending, or it would go on showing a weigh-out
    // that was never stored and could carry it into a later write.
    EXPECT_EQ(terminal->QueryTicketInbound->state(), Data::DatasetState::Browse);
    EXPECT_FALSE(terminal->QueryTicketInbound->updatesPending());
    EXPECT_EQ(terminal->QueryTicketInbound->fieldByName("weighed_by")->asString(), "7");
    const QVariantMap row = storedRow("tickets_a", serial);
    // Still -1, so the truck remains weighed in and can be completed later.
    EXPECT_EQ(row["parent_serial_number"].toInt(), -1);
    EXPECT_EQ(row["gross"].toInt(), 0);
    EXPECT_EQ(logEntries("Database").filter("CompleteInboundTicket()|0|").size(), 1);
}

TEST_P(TicketWriting, TheSerialNumberIsReadBackByIdentifierWhileAnotherComputerInserts)
{
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    // This object ends before the terminal does. Its connection is the context object of the
    // signal below, so the link is cut with it and the lambda cannot run on a reference that has
    // gone.
    OtherComputer other(*db());
    // The other computer's row lands between this terminal's insert and its read-back.
    QObject::connect(terminal->QueryTicketInsert, &Data::Dataset::afterPost, &other.connection(), [&] {
        other.connection().execSQL("INSERT INTO tickets_a (truck_id, gross, parent_serial_number, ml_uuid) VALUES ('X9', 1, -2, :u)",
                                   {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    });
    QString table;
    const int serial = terminal->AddCompleteTicket(table, 40000, false);
    ASSERT_GT(serial, 0) << terminal->LastWriteError().toStdString();
    // Reading back the highest serial number would return the row of truck X9 instead.
    EXPECT_EQ(storedRow("tickets_a", serial)["truck_id"].toString(), "T1");
    // Proves that the other row really came after this one; without that, the check above would
    // pass even for a read-back by highest number.
    EXPECT_LT(serial, count("SELECT MAX(serial_number) FROM tickets_a"));
}

TEST_P(TicketWriting, BeforePostSetsTheCarrierAndOnSqliteTheDerivedWeights)
{
    // The update covers a unit that is already listed and the insert below one that is not, so the
    // factors are the same either way. The units are then loaded again, because the module would
    // otherwise go on with the old factors.
    db()->execSQL("UPDATE vndrel30_measurement_unit SET conversion_factor_1 = 0.5, conversion_factor_2 = 0.001 WHERE unit_id = 'TN'");
    if (count("SELECT COUNT(*) FROM vndrel30_measurement_unit WHERE unit_id = 'TN'") == 0)
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, conversion_factor_1, conversion_factor_2) "
                      "VALUES ('TN', 'Tons', 0.5, 0.001)");
    DMLookupTables->LoadMeasurementUnits();
    struct Case {
        const char *Owner;
        bool StoredNull;
    };
    // The exact text "(Other)" alone stands for a truck without owner and is stored as NULL.
    // Another case or a trailing space makes it an ordinary owner name, stored unchanged.
    for (const Case &c : {Case{"(Other)", true}, Case{"(other)", false}, Case{"(Other) ", false}}) {
        db()->execSQL("UPDATE vndrel30_truck SET owner = :o WHERE truck_id = 'T2'", {QString::fromLatin1(c.Owner)});
        // The truck and owner lists must show the new owner before choose() can locate it.
        terminal->FDEventAlerterOnAlert(nullptr, "UpdateTruck", QVariant());
        choose("TT", c.Owner, "T2", "C1", "O1", "M1");
        QString table;
        // T2 has a tare of 12000, so the net is 24345 - 12000 = 12345. Times 0.5 that is 6172.5,
        // which becomes 6170 when rounded to tens.
        const int serial = terminal->AddCompleteTicket(table, 24345, false);
        ASSERT_GT(serial, 0) << terminal->LastWriteError().toStdString();
        const QVariantMap row = storedRow(table, serial);
        EXPECT_EQ(row["carrier_id"].isNull(), c.StoredNull) << c.Owner;
        if (!c.StoredNull) {
            EXPECT_EQ(row["carrier_id"].toString(), c.Owner);
        }
        // net 12345: by the first factor to tens, by the second to hundredths.
        EXPECT_EQ(row["ticket_net"].toInt(), 6170);
        EXPECT_FALSE(row["ticket_date_date"].isNull());
    }
    QString table;
    // The lists still stand on the loop's last choice. The net is 25, and 25 x 0.001 = 0.025 lies
    // halfway between two hundredths: 0.02 is expected, not 0.03.
    const int serial = terminal->AddCompleteTicket(table, 12025, false);
    ASSERT_GT(serial, 0) << terminal->LastWriteError().toStdString();
    EXPECT_NEAR(storedRow(table, serial)["net_3"].toDouble(), 0.02, 1e-9);
}

// A ticket is weighed in a listed unit or not stored at all: weights of 0 in its ticket unit
// would bill nothing. The site's pounds (factor 1, tons 0.0005) are listed; tons are not. T3
// (tare 11,000) at 30,000 nets 19,000 lb, that is 9.50 tons.
TEST_P(TicketWriting, ATicketIsWeighedInAListedUnitOrNotStored)
{
    // Emptying the table first makes TN and KG unlisted, whatever the schema or another step had
    // put there.
    db()->execSQL("DELETE FROM vndrel30_measurement_unit");
    db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, conversion_factor_1, conversion_factor_2) "
                  "VALUES ('LB', 'Pounds', 1, 'lb', 1, 0.0005)");
    DMLookupTables->LoadMeasurementUnits();
    const struct {
        const char *label;
        const char *item;       // M3 names no unit, M1 the unlisted TN
        const char *siteUnit;   // this computer's default ticket unit
        const char *storedUnit; // null: nothing stored
    } cases[] = {
        {"an item without a unit takes the site's", "M3", "LB", "LB"},
        {"an unlisted unit is weighed in the site's", "M1", "LB", "LB"},
        {"no unit and the site's unlisted", "M3", "KG", nullptr},
        {"an unlisted unit and the site's unlisted", "M1", "KG", nullptr},
        {"no unit and no site's unit", "M3", "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TWeighOutSettings weighOut;
        weighOut.DefaultTicketUnit = QString::fromLatin1(c.siteUnit);
        weighOut.Save();
        // The terminal is made anew after the setting is saved, so it works with this case's
        // default unit from the start. Its lists are opened again too, which is why choose() has
        // to follow.
        terminal.reset();
        makeTerminal();
        // M3 belongs to order O3 of customer C2, and M1 to O1 of C1. The truck is T3 in both, so
        // the net does not change with the item.
        const bool m3 = QLatin1String(c.item) == QLatin1String("M3");
        choose("TT", "(Other)", "T3", m3 ? "C2" : "C1", m3 ? "O3" : "O1", QString::fromLatin1(c.item));
        // M1 writes to tickets_a and M3 to the default shipment_ticket, so both tables are counted
        // to show that a refused ticket landed in neither.
        const int rows = count("SELECT COUNT(*) FROM tickets_a") + count("SELECT COUNT(*) FROM shipment_ticket");
        QString table;
        const int serial = terminal->AddCompleteTicket(table, 30000, false);
        if (!c.storedUnit) {
            EXPECT_EQ(serial, 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a") + count("SELECT COUNT(*) FROM shipment_ticket"), rows) << "nothing stored";
            EXPECT_TRUE(terminal->LastWriteError().contains(QLatin1String("the ticket was not stored"))) << terminal->LastWriteError().toStdString();
            continue;
        }
        ASSERT_GT(serial, 0) << terminal->LastWriteError().toStdString();
        const QVariantMap row = storedRow(table, serial);
        EXPECT_EQ(row["ticket_unit"].toString(), QLatin1String(c.storedUnit));
        EXPECT_EQ(row["net"].toInt(), 19000);
        EXPECT_EQ(row["ticket_net"].toInt(), 19000);
        EXPECT_DOUBLE_EQ(row["net_3"].toDouble(), 9.5);
    }

    // A weigh-in another computer stored without a unit is completed in the site's pounds:
    // 36,000 out against 14,000 in nets 22,000 lb, 11.00 tons.
    TWeighOutSettings weighOut;
    // The last case above left the site's unit empty, so the pounds have to be saved again before
    // a new terminal is made.
    weighOut.DefaultTicketUnit = QStringLiteral("LB");
    weighOut.Save();
    terminal.reset();
    makeTerminal();
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    const int weighIn = weighedInElsewhere(0, 0, 14000, 0);
    QString table;
    // The weigh-in is named by its serial number here. The chosen item M1 is in the unlisted TN
    // and the row has no unit, so the site's LB is what remains.
    const int completed = terminal->CompleteInboundTicket(table, 36000, false, weighIn);
    ASSERT_EQ(completed, weighIn) << terminal->LastWriteError().toStdString();
    const QVariantMap row = storedRow("tickets_a", weighIn);
    EXPECT_EQ(row["ticket_unit"].toString(), "LB");
    EXPECT_EQ(row["ticket_net"].toInt(), 22000);
    EXPECT_DOUBLE_EQ(row["net_3"].toDouble(), 11.0);
}

TEST_P(TicketWriting, ACardNoTruckCarriesBecomesATruckOnce)
{
    const int before = logEntries().size();
    terminal->AddCardTruck("card-77");
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'card-77' AND payroll_code = 'card-77' AND vehicle_type = 'NS' "
                    "AND use_stored_tare = 1"),
              1);
    // T1 is already a truck's identifier, though its card is card-1. Adding it again must change
    // nothing: no exception, no second row and, as checked last, no log entry.
    EXPECT_NO_THROW(terminal->AddCardTruck("T1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T1'"), 1);
    EXPECT_EQ(logEntries().size(), before);
}

// Three engines with two modules make six runs of each test. The fuel depot's kiosk is not among
// them: its fixture fills fuelDepot and leaves terminal null, and these tests use terminal
// throughout.
INSTANTIATE_TEST_SUITE_P(Engines, TicketWriting, EveryEngineAndModule(), unattendedCaseName);

} // namespace
