/*
 * Builds the database state that the agricultural ticket tests start from, once for each engine a
 * suite is instantiated with. The steps depend on each other: SetUp picks the engine,
 * connectWithTables connects and fills the register, makeAgri builds the module over it, and
 * openGrain opens its ticket query. makeOpenAgri runs the last three in that order. Tests that
 * check construction itself call the steps singly, so they can change the database in between.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Agri/Data/DMTicketsAgri.h"
#include "Tickets/Data/TicketsFixture.h"

// A database whose register holds the agricultural table "grain_a", the lookup cache and the
// agricultural ticket module over it, on the engine of the test's parameter.
class AgriFixture : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
    }

    void TearDown() override
    {
        // The module goes before the base class tears down. Left to the fixture's destructor, it
        // would be released only after TearDown had finished.
        agri.reset();
        TicketsFixture::TearDown();
    }

    // Connects and registers the tables (the register's module makes the register table).
    void connectWithTables(const QStringList &tables = {QStringLiteral("grain_a")})
    {
        connect();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(module->IsConnected());
        {
            // This module has to exist before the inserts, since it makes the register table; it
            // is dropped at the end of the block.
            std::unique_ptr<TDMTicketNumber> register_(Ui::Create<TDMTicketNumber>(nullptr));
            for (const QString &table : tables)
                db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES (:t, :d)", {table, table});
        }
        // Created and loaded after the inserts, so the registered names are already in the table.
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
    }

    // Needs connectWithTables first. An assignment builds the new module before it releases the
    // old one, so a test that wants a second module calls agri.reset() beforehand.
    void makeAgri() { agri = std::make_unique<TDMTicketsAgri>(); }

    void openGrain(const QString &table = QStringLiteral("grain_a"))
    {
        // A table name cannot be a bound SQL parameter, so it goes in as a macro, set before the
        // query opens.
        agri->QueryTicket->macroByName("table_name").setAsIdentifier(table);
        agri->QueryTicket->macroByName("where_clause").setAsRaw(QString());
        agri->QueryTicket->open();
    }

    // The module over "grain_a", opened.
    void makeOpenAgri()
    {
        connectWithTables();
        makeAgri();
        openGrain();
    }

    // The query is reached through agri, so this and col() need makeAgri first, and their pointers
    // must not be kept past agri.reset().
    Data::Query *grain() { return agri->QueryTicket; }
    Data::Field *col(const char *name) { return grain()->fieldByName(QString::fromLatin1(name)); }
    // The stored column of a ticket, read by SQL.
    QVariant stored(int serial, const char *column)
    {
        // Goes past the open dataset, so it shows what reached the database. The column name
        // becomes part of the SQL text, while the serial number is bound.
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM grain_a WHERE serial_number = :s").arg(QString::fromLatin1(column)), {serial});
    }

    // Master data the rules read: trucks and trailers, customers with their orders, items and
    // locations, materials with their drying tables.
    void seedMasterData()
    {
        const char *truck = "INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES (:a, :b, :c, :d)";
        db()->execSQL(truck, {"T1", "TRUCK", 12000, 0});
        db()->execSQL(truck, {"T0", "TRUCK", 0, 0});
        // The trailers differ in tare, 4000 and 3000, so a computed weight tells which one was
        // used.
        db()->execSQL(truck, {"R1", "TRAILER", 4000, 0});
        db()->execSQL(truck, {"R2", "TRAILER", 3000, 0});
        const char *customer = "INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES (:a, :b, :c)";
        // The customers' company numbers, 9 and 8, differ from the 7 on all the orders, so a
        // result shows which record it came from.
        db()->execSQL(customer, {"ONE", "One Order Farm", "9"});
        db()->execSQL(customer, {"TWO", "Two Order Farm", "8"});
        // Reads the row_id the database assigned, by way of count(), which here returns an id and
        // not a number of rows. The parent row must be inserted before it is looked up.
        const auto rowOf = [this](const char *table, const char *key, const char *value) {
            return count(QStringLiteral("SELECT row_id FROM %1 WHERE %2 = :v").arg(QLatin1String(table), QLatin1String(key)), {QString::fromLatin1(value)});
        };
        const char *order = "INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, company_id, purchase_order) VALUES (:a, :b, :c, :d, :e)";
        db()->execSQL(order, {rowOf("vndrel30_customer", "customer_id", "ONE"), "ONE", "O1", "7", "PO-1"});
        db()->execSQL(order, {rowOf("vndrel30_customer", "customer_id", "TWO"), "TWO", "O2", "7", "PO-2"});
        db()->execSQL(order, {rowOf("vndrel30_customer", "customer_id", "TWO"), "TWO", "O3", "7", "PO-3"});
        const char *item = "INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, source, item_cost_code, ticket_unit) "
                           "VALUES (:a, :b, :c, :d, :e, :f, :g)";
        // Only O1 gets an item and locations; O2 and O3 have none.
        db()->execSQL(item, {rowOf("vndrel30_contract", "contract_id", "O1"), "O1", "WHEAT", "WHEAT", "SILO1", "CC1", "BU"});
        const int o1 = rowOf("vndrel30_contract", "contract_id", "O1");
        db()->execSQL("INSERT INTO vndrel30_placed_at (contract_row_id, contract_id, description) VALUES (:a, 'O1', 'placed one')", {o1});
        // The second locations are those of the order's item.
        db()->execSQL("INSERT INTO vndrel30_station (contract_row_id, contract_id, item, description) VALUES (:a, 'O1', 'WHEAT', 'station one')", {o1});
        const char *material = "INSERT INTO vndrel30_material (material_code, description, source, ticket_unit) VALUES (:a, :b, :c, :d)";
        db()->execSQL(material, {"WHEAT", "Wheat", "SILO1", "BU"});
        db()->execSQL(material, {"CORN", "Corn", "SILO2", "BU"});
        const char *grade = "INSERT INTO vndrel30_material_drying (material_row_id, moisture, shrinkage, drying_cost) VALUES (:a, :b, :c, :d)";
        db()->execSQL(grade, {rowOf("vndrel30_material", "material_code", "CORN"), 15.5, 1.5, 0.04});
        db()->execSQL(grade, {rowOf("vndrel30_material", "material_code", "CORN"), 16.0, 2.25, 0.06});
        // Same moisture as CORN's first step but other figures: at 15.5 CORN has shrinkage 1.5 and
        // WHEAT 9.0, so a lookup that ignores the material is noticed.
        db()->execSQL(grade, {rowOf("vndrel30_material", "material_code", "WHEAT"), 15.5, 9.0, 9.0});
    }

    // Null until makeAgri runs.
    std::unique_ptr<TDMTicketsAgri> agri;
};

// Inline, so several test files can include this header and share one definition. A suite
// instantiated with it runs each TEST_P body three times.
inline const auto AllTicketEngines = testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB);
