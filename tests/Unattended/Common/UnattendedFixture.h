#pragma once

#include <QDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

#include "support/QStringPrinter.h"

#include "Database/Log/DMLog.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/Data/OtherComputer.h"
#include "Tickets/Data/TicketsFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/DMUnattended.h"
#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"
#include "Unattended/SecondCustomerKiosk/Data/DMUnattendedHalvenrow.h"
#include "Unattended/Common/Weigher.h"
#include "support/WaitFor.h"

// The files below a folder and in its subfolders, by their path under it.
inline QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    QDir root(folder);
    for (const QString &day : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &file : QDir(root.filePath(day)).entryList(QDir::Files))
            files << day + "/" + file;
    for (const QString &file : root.entryList(QDir::Files))
        files << file;
    return files;
}

// The kiosk data modules that share the terminal's lists, links, events and ticket rules (the
// fuel depot's shares its write path, with lists of its own).
enum class UnattendedModule { Reference, Halvenrow, FuelDepot };

inline std::string moduleName(UnattendedModule module)
{
    switch (module) {
    case UnattendedModule::Halvenrow:
        return "Halvenrow";
    case UnattendedModule::FuelDepot:
        return "FuelDepot";
    case UnattendedModule::Reference:
        break;
    }
    return "reference";
}

// One run of the module tests: an engine and a module (the reference terminal's unless said).
struct UnattendedCase {
    UnattendedCase(TicketEngine engine, UnattendedModule module = UnattendedModule::Reference) : Engine(engine), Module(module) {}
    operator TicketEngine() const { return Engine; }
    TicketEngine Engine;
    UnattendedModule Module;
};

inline void PrintTo(const UnattendedCase &c, std::ostream *out)
{
    *out << int(c.Engine) << ' ' << moduleName(c.Module);
}

inline std::string unattendedCaseName(const testing::TestParamInfo<UnattendedCase> &info)
{
    const std::string engine = ticketEngineName(testing::TestParamInfo<TicketEngine>(info.param.Engine, info.index));
    return info.param.Module == UnattendedModule::Reference ? engine : engine + "_" + moduleName(info.param.Module);
}

// The engines given (by default every one) with the modules given (by default the two that share
// the terminal's lists).
inline auto EveryEngineAndModule(std::initializer_list<UnattendedModule> modules = {UnattendedModule::Reference, UnattendedModule::Halvenrow},
                                 std::initializer_list<TicketEngine> engines = {TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB})
{
    std::vector<UnattendedCase> cases;
    for (TicketEngine engine : engines)
        for (UnattendedModule module : modules)
            cases.emplace_back(engine, module);
    return testing::ValuesIn(cases);
}

inline TicketEngine EngineOf(TicketEngine engine) { return engine; }
inline TicketEngine EngineOf(const UnattendedCase &c) { return c.Engine; }
inline UnattendedModule ModuleOf(TicketEngine) { return UnattendedModule::Reference; }
inline UnattendedModule ModuleOf(const UnattendedCase &c) { return c.Module; }

// A yard on the engine of the test: two vehicle types, trucks with and without owner, two
// customers with orders, items in two ticket tables and zones; the terminal's module over it with
// the lists open as the terminal opens them, and the site's company "9" and unit "LB".
template <class Param>
class UnattendedFixtureOf : public TicketsFixture, public testing::WithParamInterface<Param> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(EngineOf(this->GetParam())))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        if (count("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'") == 0)
            db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('shipment_ticket', 'Shipments')");
        TicketTableFamily::UpdateFamily("shipment_ticket");
        // The lists a site's database holds, the material and zone lists the shipped ticket
        // layout reads among them.
        for (const char *module : {"DMVehicleType", "DMTruck", "DMCustomer", "DMOrder", "DMCompanyInfo", "DMMaterial", "DMZone"})
            UpdateModuleSchema(QString::fromLatin1(module));
        DMLog = new TDMLog;
        {
            TWeighOutSettings settings;
            settings.DefaultCompanyID = "9";
            settings.DefaultTicketUnit = "LB";
            settings.DefaultTicketTable = "shipment_ticket";
            settings.Save();
        }
        seedYard();
        makeTerminal();
    }

    void TearDown() override
    {
        terminal.reset();
        fuelDepot.reset();
        delete DMLog;
        DMLog = nullptr;
        TicketsFixture::TearDown();
    }

    void seedYard()
    {
        for (const char *type : {"TT", "QD"})
            db()->execSQL("INSERT INTO vndrel30_vehicle_type (type, description) VALUES (:t, 'x')", {QString::fromLatin1(type)});
        const char *truck = "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, trailer_1_tare, trailer_2_tare, manual_tare, "
                            "customer_id, contract_id, contract_item, driver, payroll_code, use_stored_tare) "
                            "VALUES (:a, :b, :c, :d, :e, :f, 0, 'C1', 'O1', 'M1', 'Dan', :g, 1)";
        db()->execSQL(truck, {"T1", "TT", "ACME", 15000, 1000, 1000, "card-1"});
        db()->execSQL(truck, {"T2", "TT", "ACME", 12000, 0, 0, "card-2"});
        db()->execSQL(truck, {"T3", "TT", QVariant(), 11000, 0, 0, "card-3"});
        db()->execSQL(truck, {"T4", "QD", "BOLT", 9000, 0, 0, "card-4"});
        db()->execSQL("INSERT INTO vndrel30_company_info (company_id, name) VALUES ('7', 'Seven Quarries')");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('C1', 'Cole', '5')");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('C2', 'Dune', NULL)");
        const int c1 = count("SELECT row_id FROM vndrel30_customer WHERE customer_id = 'C1'");
        const int c2 = count("SELECT row_id FROM vndrel30_customer WHERE customer_id = 'C2'");
        const char *order = "INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, company_id) VALUES (:a, :b, :c, :d)";
        db()->execSQL(order, {c1, "C1", "O1", "7"});
        db()->execSQL(order, {c1, "C1", "O2", QVariant()});
        db()->execSQL(order, {c2, "C2", "O3", QVariant()});
        const int o1 = count("SELECT row_id FROM vndrel30_contract WHERE contract_id = 'O1'");
        const int o2 = count("SELECT row_id FROM vndrel30_contract WHERE contract_id = 'O2'");
        const int o3 = count("SELECT row_id FROM vndrel30_contract WHERE contract_id = 'O3'");
        const char *item = "INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, source, ticket_unit, "
                           "ticket_table, parent_name) VALUES (:a, :b, :c, :d, :e, :f, :g, 'Stone')";
        db()->execSQL(item, {o1, "O1", "M1", "GRAVEL", "PIT1", "TN", "tickets_a"});
        db()->execSQL(item, {o1, "O1", "M2", "SAND", "PIT2", "TN", "tickets_a"});
        db()->execSQL(item, {o2, "O2", "M1", "GRAVEL", "PIT1", "TN", "tickets_a"});
        db()->execSQL(item, {o3, "O3", "M3", "FILL", QVariant(), QVariant(), ""});
        const char *zone = "INSERT INTO vndrel30_haul_rate (contract_row_id, contract_id, zone, description) VALUES (:a, 'O1', :b, 'zone')";
        db()->execSQL(zone, {o1, "Z1"});
        db()->execSQL(zone, {o1, "Z2"});
    }

    // The module as a terminal makes it, with its selection lists open; the fuel depot's kiosk
    // in place of the terminal in its cases.
    void makeTerminal()
    {
        if (ModuleOf(this->GetParam()) == UnattendedModule::FuelDepot) {
            fuelDepot.reset(Ui::Create<TDMUnattendedQOV>(nullptr));
            for (Data::Query *list : {fuelDepot->QueryOwner, fuelDepot->QueryTruck, fuelDepot->QueryCategory, fuelDepot->QueryCustomer,
                                      fuelDepot->QueryOrder, fuelDepot->QueryOrderItem, fuelDepot->QueryStation, fuelDepot->QueryCompanyInfo})
                list->open();
            return;
        }
        if (ModuleOf(this->GetParam()) == UnattendedModule::Halvenrow)
            terminal.reset(Ui::Create<TDMUnattendedHalvenrow>(nullptr));
        else
            terminal.reset(Ui::Create<TDMUnattended>(nullptr));
        for (Data::Query *list : {terminal->QueryVehicleType, terminal->QueryOwner, terminal->QueryTruck, terminal->QueryCustomer,
                                  terminal->QueryOrder, terminal->QueryOrderItem, terminal->QueryZone, terminal->QueryCompanyInfo})
            list->open();
    }

    // The driver's choices, list by list, as the terminal's pages move the lists.
    void choose(const QString &type, const QString &owner, const QString &truck, const QString &customer, const QString &order,
                const QString &item)
    {
        ASSERT_TRUE(terminal->QueryVehicleType->locate("type", type));
        ASSERT_TRUE(terminal->QueryOwner->locate("owner", owner));
        ASSERT_TRUE(terminal->QueryTruck->locate("truck_id", truck));
        ASSERT_TRUE(terminal->QueryCustomer->locate("customer_id", customer));
        ASSERT_TRUE(terminal->QueryOrder->locate("contract_id", order));
        ASSERT_TRUE(terminal->QueryOrderItem->locate("item", item));
    }

    // One stored ticket row, read on a connection of its own.
    QVariantMap storedRow(const QString &table, int serial)
    {
        Data::Query row;
        row.setConnection(db());
        row.setSql(QStringLiteral("SELECT * FROM \"%1\" WHERE serial_number = :s").arg(table));
        row.paramByName("s").setValue(serial);
        row.open();
        QVariantMap values;
        if (row.recordCount() == 1)
            for (const Data::Field *f : row.fields())
                values.insert(f->fieldName(), f->value());
        return values;
    }

    // The log entries of the module (or of another category), as "type|message1|message2|message3".
    QStringList logEntries(const QString &type = QString(), QString category = QString())
    {
        if (category.isEmpty())
            category = terminal ? terminal->ModuleName() : QStringLiteral("DMUnattended");
        QStringList entries;
        Data::MemTable *log = DMLog->FDMemTableLog;
        for (log->first(); !log->eof(); log->next()) {
            if (log->fieldByName("Category")->asString() != category)
                continue;
            if (!type.isEmpty() && log->fieldByName("Type")->asString() != type)
                continue;
            entries << QStringList{log->fieldByName("Type")->asString(), log->fieldByName("Message1")->asString(),
                                   log->fieldByName("Message2")->asString(), log->fieldByName("Message3")->asString()}
                           .join('|');
        }
        return entries;
    }

    std::unique_ptr<TDMUnattended> terminal;
    // The fuel depot's kiosk, in its cases only.
    std::unique_ptr<TDMUnattendedQOV> fuelDepot;
};

// The reference terminal's module on each engine of the test.
using UnattendedFixture = UnattendedFixtureOf<TicketEngine>;
// Either kiosk module on each engine: the cases both modules must pass.
using UnattendedModulesFixture = UnattendedFixtureOf<UnattendedCase>;
