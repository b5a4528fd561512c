/*
 * Builds a small depot in a database of the engine under test, opens the kiosk's module over it
 * and gives tests the means to change rows, deliver messages and read back what happened. SetUp
 * goes from schema to settings to rows to module, since each step uses what the one before left.
 * TearDown goes the other way. Log and alert helpers are globals shared with the module, and the
 * readers below turn their contents into plain strings for comparison. A test that wants a fresh
 * module over changed data can call makeKiosk() again.
 */
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

#include "Database/Log/DMLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/Data/OtherComputer.h"
#include "Tickets/Data/TicketsFixture.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"
#include "support/QStringPrinter.h"
#include "support/WaitFor.h"

// A fuel depot on the engine of the test: the register with "aggregate_ticket" and
// "shipment_ticket" (the default table, set as "Shipment_Ticket"), open weigh-ins in both; owner
// ACME with truck T1 and trailer TR1, truck T2 without owner; customers Cole (orders O-17 and
// O-19) and Dune (O-18), whose products are in the categories "Joe's Fuels" and "Bulk"; the load
// numbers L1 and L2 of DIESEL and K1 of KERO on O-17; the unit "tn". The kiosk's module over it,
// with its lists open as the kiosk opens them.
class FuelDepotFixture : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    // The order matters: the tables must exist before they are seeded, and the log, default table
    // and rows must be there before makeKiosk() opens the lists.
    void SetUp() override
    {
        TicketsFixture::SetUp();
        // The macro leaves this function when the engine cannot be used, so a derived SetUp must
        // check IsSkipped() before it touches the kiosk.
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        for (const char *table : {"aggregate_ticket", "shipment_ticket"}) {
            // The table may already be in the register, so it is entered only when missing;
            // UpdateFamily runs for both tables either way.
            if (count("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE table_name = :t", {QString::fromLatin1(table)}) == 0)
                db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES (:t, 'x')", {QString::fromLatin1(table)});
            TicketTableFamily::UpdateFamily(QString::fromLatin1(table));
        }
        // The lists a site's database holds, the material and zone lists the shipped ticket
        // layout reads among them.
        for (const char *module : {"DMTruck", "DMCustomer", "DMOrder", "DMCompanyInfo", "DMMaterial", "DMZone"})
            UpdateModuleSchema(QString::fromLatin1(module));
        DMLog = new TDMLog;
        // 600000 milliseconds are ten minutes, long enough for an alert to stay in its window
        // until alertsShown() reads it.
        DMAlertWindowHelpers->dxAlertWindowManager1->setDisplayTime(600000);
        setDefaultTable("Shipment_Ticket");
        seedDepot();
        makeKiosk();
    }

    // The module goes first, while the log and the database it works with still exist, and the
    // base class closes down last. After a skipped SetUp the kiosk is null and its reset does
    // nothing.
    void TearDown() override
    {
        kiosk.reset();
        delete DMLog;
        DMLog = nullptr;
        TicketsFixture::TearDown();
    }

    // Saves a whole settings object, so anything not named here is stored with the value a new
    // TWeighOutSettings has.
    static void setDefaultTable(const QString &table)
    {
        TWeighOutSettings settings;
        settings.DefaultCompanyID = "9";
        settings.DefaultTicketUnit = "LB";
        settings.DefaultTicketTable = table;
        settings.Save();
    }

    // Parents come before children: customers, then orders, then products and load numbers,
    // because each child row stores the row_id that rowId() looks up from its parent.
    void seedDepot()
    {
        const char *truck = "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES (:a, :b, :c, :d)";
        db()->execSQL(truck, {"T1", "TANDEM", "ACME", 15000});
        db()->execSQL(truck, {"TR1", "TRAILER", "ACME", 6000});
        // An empty QVariant stores NULL, which makes T2 the truck without an owner.
        db()->execSQL(truck, {"T2", "TANDEM", QVariant(), 12000});
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Cole')");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C2', 'Dune')");
        // An order refers to its customer twice, by row_id and by customer_id, and both must name
        // the same customer.
        const char *order = "INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id) VALUES (:a, :b, :c)";
        db()->execSQL(order, {rowId("vndrel30_customer", "customer_id", "C1"), "C1", "O-17"});
        db()->execSQL(order, {rowId("vndrel30_customer", "customer_id", "C2"), "C2", "O-18"});
        db()->execSQL(order, {rowId("vndrel30_customer", "customer_id", "C1"), "C1", "O-19"});
        const char *item = "INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, ticket_unit, parent_name) "
                           "VALUES (:a, :b, :c, 'tn', :d)";
        db()->execSQL(item, {rowId("vndrel30_contract", "contract_id", "O-17"), "O-17", "DIESEL", "Joe's Fuels"});
        db()->execSQL(item, {rowId("vndrel30_contract", "contract_id", "O-17"), "O-17", "KERO", "Joe's Fuels"});
        db()->execSQL(item, {rowId("vndrel30_contract", "contract_id", "O-18"), "O-18", "GAS", "Bulk"});
        db()->execSQL(item, {rowId("vndrel30_contract", "contract_id", "O-19"), "O-19", "ASPHALT", "Bulk"});
        const char *station = "INSERT INTO vndrel30_station (contract_row_id, contract_id, item, description, ticket_date) "
                              "VALUES (:a, 'O-17', :b, :c, :d)";
        // All three load numbers get the same fixed date, so one that is dated anew stands out
        // through stationDate().
        for (const auto &[product, load] : {std::pair{"DIESEL", "L1"}, std::pair{"DIESEL", "L2"}, std::pair{"KERO", "K1"}})
            db()->execSQL(station, {rowId("vndrel30_contract", "contract_id", "O-17"), product, load, lastYear});
        // The schema may already bring a unit "tn". Removing it first leaves one row with the
        // factors the tests count on.
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'tn'");
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, conversion_factor_1, conversion_factor_2) "
                      "VALUES ('tn', 'Tons', 0.5, 0.001)");
        // The unit was written by plain SQL, so the lookup tables must load it again before they
        // can know it.
        DMLookupTables->LoadMeasurementUnits();
        // Gives two open weigh-ins and one complete ticket, so a list of open ones starts with two
        // rows here.
        for (int parent : {-1, -1, -2})
            weighIn("shipment_ticket", "T1", parent);
        weighIn("aggregate_ticket", "T2", -1);
    }

    // A ticket row of another computer: weighed in (-1) or complete (-2).
    int weighIn(const QString &table, const QString &truck, int parent)
    {
        // A table name cannot be bound as a parameter, so it is put into the text; the values are
        // bound in the order :a to :d. The tare is 14000 whatever the truck's own tare is.
        db()->execSQL(QStringLiteral("INSERT INTO %1 (truck_id, tare, parent_serial_number, ticket_date, ml_uuid) VALUES (:a, 14000, :b, :c, :d)")
                          .arg(table),
                      {truck, parent, QDateTime::currentDateTime(), QUuid::createUuid().toString(QUuid::WithoutBraces)});
        // The highest serial number is the new row's as long as no other session inserts into the
        // table between the two statements.
        return count(QStringLiteral("SELECT MAX(serial_number) FROM %1").arg(table));
    }

    // Finds a parent's row_id by its business key, such as O-17 in contract_id. Table and column
    // go into the text and must come from the code; the value is bound.
    int rowId(const char *table, const char *column, const char *value)
    {
        return count(QStringLiteral("SELECT row_id FROM %1 WHERE %2 = :v").arg(QLatin1String(table), QLatin1String(column)),
                     {QString::fromLatin1(value)});
    }

    // Every insert into shipment_ticket is refused by a trigger with the site's message.
    void refuseInserts()
    {
        // The refusal stays in the database after the call, so rows that a test needs in
        // shipment_ticket must be stored before it.
        switch (GetParam()) {
        case TicketEngine::SQLite:
            // ABORT undoes the refused statement and hands the message to the caller as the error
            // text.
            db()->execSQL("CREATE TRIGGER refuse_weighing BEFORE INSERT ON shipment_ticket BEGIN SELECT RAISE(ABORT, 'depot closed'); END");
            break;
        case TicketEngine::PostgreSQL:
            // PostgreSQL triggers call a function, so it is created first. Its body is itself a
            // quoted string, which is why the quotes around the message are doubled.
            db()->execSQL("CREATE FUNCTION refuse_weighing() RETURNS trigger AS 'BEGIN RAISE EXCEPTION ''depot closed''; END' LANGUAGE plpgsql");
            db()->execSQL("CREATE TRIGGER refuse_weighing BEFORE INSERT ON shipment_ticket FOR EACH ROW EXECUTE FUNCTION refuse_weighing()");
            break;
        case TicketEngine::MariaDB:
            // SQLSTATE 45000 is the general state for errors raised by a program, and the message
            // text travels with it.
            db()->execSQL("CREATE TRIGGER refuse_weighing BEFORE INSERT ON shipment_ticket FOR EACH ROW "
                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'depot closed'");
            break;
        }
    }

    // The module as the kiosk makes it, with its selection lists open.
    void makeKiosk()
    {
        // Destroys the old module before the new one is made. The next reset alone would build the
        // new one while the old was still alive. Pointers to the old module's lists are dead after
        // this.
        kiosk.reset();
        kiosk.reset(Ui::Create<TDMUnattendedQOV>(nullptr));
        // Choices that others depend on are opened first: owner before truck, category before
        // customer, then order, product and load number. QueryTicketInbound is not opened here.
        for (Data::Query *list : {kiosk->QueryOwner, kiosk->QueryTruck, kiosk->QueryCategory, kiosk->QueryCustomer, kiosk->QueryOrder,
                                  kiosk->QueryOrderItem, kiosk->QueryStation, kiosk->QueryCompanyInfo})
            list->open();
    }

    // A new ticket row through the insert dataset, as the kiosk's writes fill it; returns the
    // serial number read back by its identifier.
    int storeTicket(const QVariantMap &values, const QString &table = QStringLiteral("shipment_ticket"))
    {
        Data::Query &row = *kiosk->QueryTicketInsert;
        // An earlier use may have left the dataset open, and the macros below change the text of
        // its statement.
        row.close();
        row.macroByName("table_name").setAsIdentifier(table);
        // A condition that is never true opens the table's columns without any row, so the append
        // below works on an empty result.
        row.macroByName("where_clause").setAsRaw("WHERE 1 = 2");
        // The database assigns the serial number, so the row is marked with an identifier known
        // beforehand and found again by it.
        const QVariant uuid = DMDatabase->NewGuid();
        row.open();
        row.append();
        row.fieldByName("ml_uuid")->setValue(uuid.toString());
        row.fieldByName("ticket_date")->setAsDateTime(QDateTime::currentDateTime());
        // The caller's values come last and can replace the ticket_date set above. They must not
        // replace ml_uuid, or the serial number is looked up under an identifier the row does not
        // have.
        for (auto it = values.begin(); it != values.end(); ++it)
            row.fieldByName(it.key())->setValue(it.value());
        row.post();
        row.close();
        return ReadSerialNumberByUuid(db(), table, uuid);
    }

    // One stored row, read on a connection of its own.
    QVariantMap storedRow(const QString &table, int serial)
    {
        Data::Query row;
        row.setConnection(db());
        // Inside double quotes PostgreSQL takes the name in its exact case, so pass
        // "shipment_ticket" and not the "Shipment_Ticket" of the settings.
        row.setSql(QStringLiteral("SELECT * FROM \"%1\" WHERE serial_number = :s").arg(table));
        row.paramByName("s").setValue(serial);
        row.open();
        QVariantMap values;
        // When no row has the serial number the map stays empty, and a lookup in it gives an
        // invalid QVariant.
        if (row.recordCount() == 1)
            for (const Data::Field *f : row.fields())
                values.insert(f->fieldName(), f->value());
        return values;
    }

    // Gives lastYear for a seeded load number whose date has not been changed.
    QDateTime stationDate(const char *load)
    {
        return db()->execSQLScalar("SELECT ticket_date FROM vndrel30_station WHERE description = :d", {QString::fromLatin1(load)})
            .toDateTime();
    }

    // A change message as the database module's alerter posts it to the module's window.
    void post(int offset)
    {
        // The offset counts from WM_APP, so post(700) posts WM_APP + 700. Posting alone would
        // leave the message in the queue; the next call delivers what waits for this window and
        // leaves the events of other objects queued.
        Sys::PostMessage(kiosk->EventWindow, Sys::WM_APP + offset);
        QCoreApplication::sendPostedEvents(kiosk->EventWindow);
    }

    // The module's log entries, as "type|message1|message2|message3".
    QStringList logEntries(const QString &type = QString())
    {
        // The entries come in the log's own order, which lets a test keep the size and later take
        // the new ones with mid(). The scan leaves the log's cursor at its end.
        QStringList entries;
        Data::MemTable *log = DMLog->FDMemTableLog;
        for (log->first(); !log->eof(); log->next()) {
            if (log->fieldByName("Category")->asString() != "DMUnattendedQOV")
                continue;
            // An empty type lets the entries of all types through.
            if (!type.isEmpty() && log->fieldByName("Type")->asString() != type)
                continue;
            // An empty last message still leaves its bar, as in
            // "FDEventAlerterOnAlert()|QueryCustomer|addcustomer|".
            entries << QStringList{log->fieldByName("Type")->asString(), log->fieldByName("Message1")->asString(),
                                   log->fieldByName("Message2")->asString(), log->fieldByName("Message3")->asString()}
                           .join('|');
        }
        return entries;
    }

    // The alerts shown, as "caption|text|image".
    static QStringList alertsShown()
    {
        QStringList shown;
        // Fetched at each call and not kept, because a test may replace the helpers and their
        // manager.
        Ui::AlertWindowManager *alerts = DMAlertWindowHelpers->dxAlertWindowManager1;
        for (int i = 0; i < alerts->count(); ++i)
            for (const Ui::AlertMessage &message : alerts->window(i)->messages())
                shown << QStringLiteral("%1|%2|%3").arg(message.caption, message.text).arg(message.imageIndex);
        return shown;
    }

    // Reads one column over the whole list and then puts the cursor back, so that a look at the
    // list does not change the driver's choice.
    static QStringList column(Data::Dataset *list, const char *name)
    {
        QStringList values;
        const Data::Bookmark at = list->bookmark();
        for (list->first(); !list->eof(); list->next())
            values << list->fieldByName(QString::fromLatin1(name))->asString();
        // A bookmark that is no longer valid is not followed; the cursor then stays at the end of
        // the list.
        if (list->bookmarkValid(at))
            list->gotoBookmark(at);
        return values;
    }

    // Reads from the record the cursor stands on, which is what the tests take as the driver's
    // choice.
    static QString current(Data::Dataset *list, const char *name) { return list->fieldByName(QString::fromLatin1(name))->asString(); }

    // A fixed moment, where weighIn() and storeTicket() use the current time, so an untouched load
    // number can be told from one dated during the test.
    const QDateTime lastYear = QDateTime(QDate(2025, 6, 1), QTime(8, 0));
    // Null until makeKiosk() has run. It owns the module, so TearDown can end it before the log
    // and the database.
    std::unique_ptr<TDMUnattendedQOV> kiosk;
};
