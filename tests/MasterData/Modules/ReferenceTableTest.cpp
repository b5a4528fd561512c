#include <QSqlQuery>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <thread>

#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMCompanyInfo.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMDestination.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/DMVehicleType.h"
#include "MasterData/Modules/DMZone.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterDataFixture.h"
#include "Platform/Sys/Files/IniFile.h"
#include "support/TableTaken.h"

namespace {

template <class Module>
std::unique_ptr<Module> make()
{
    return std::unique_ptr<Module>(Ui::Create<Module>(nullptr));
}

class ReferenceTableTest : public MasterDataFixture {
protected:
    bool noticeShown(const QString &text) const { return alertTexts().contains(QStringLiteral("Database: ") + text); }
};

// Two editors of the same table on one computer: a change through one reaches the other by the
// table's trigger, and an edit in progress holds the refresh until it is posted or cancelled.
TEST_F(ReferenceTableTest, OnPostgresAnInsertThroughOneInstanceRefreshesTheOtherAndAnEditHoldsTheRefresh)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    connected();
    auto first = make<TDMDestination>();
    auto second = make<TDMDestination>();
    ASSERT_TRUE(module->IsEventAlerterActive());

    appendRow(first->QueryDestination, {{"description", QStringLiteral("North yard")}});
    EXPECT_TRUE(WaitFor([&] { return second->QueryDestination->recordCount() == 1; }));
    EXPECT_TRUE(noticeShown(QStringLiteral("A Destination record was added")));

    second->QueryDestination->edit();
    second->QueryDestination->fieldByName(QStringLiteral("description"))->setAsString(QStringLiteral("North yard, gate 2"));
    appendRow(first->QueryDestination, {{"description", QStringLiteral("South yard")}});
    EXPECT_TRUE(WaitFor([&] { return second->List(0).RefreshPending; }));
    EXPECT_EQ(second->QueryDestination->recordCount(), 1) << "no refresh while editing";
    second->QueryDestination->cancel();
    EXPECT_EQ(second->QueryDestination->recordCount(), 2) << "the owed refresh follows the cancel at once";
    EXPECT_FALSE(second->List(0).RefreshPending);

    // A post first applies its own change; the list then shows both computers' rows.
    second->QueryDestination->first();
    second->QueryDestination->edit();
    second->QueryDestination->fieldByName(QStringLiteral("description"))->setAsString(QStringLiteral("Harbour"));
    appendRow(first->QueryDestination, {{"description", QStringLiteral("East yard")}});
    EXPECT_TRUE(WaitFor([&] { return second->List(0).RefreshPending; }));
    second->QueryDestination->post();
    EXPECT_TRUE(WaitFor([&] { return second->QueryDestination->recordCount() == 3 && !second->List(0).RefreshPending; }));
    EXPECT_TRUE(WaitFor([&] { return column(first->QueryDestination, "description").contains(QStringLiteral("Harbour")); }));
}

// The per-class alerter of a module: each instance hears every event, and one that goes leaves
// the other registered.
TEST_F(ReferenceTableTest, OnPostgresSourceModulesShareTheirClassAlerterAndOutliveEachOther)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    connected();
    auto first = make<TDMSource>();
    auto second = make<TDMSource>();
    TDMEventAlerter *shared = TDMReferenceTable::SharedEventAlerter(QStringLiteral("TDMSource"));
    ASSERT_TRUE(shared->GetActive());

    QSqlDatabase other = scratchConnection(QStringLiteral("other computer"));
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("INSERT INTO vndrel30_source (source, description) VALUES ('PIT1', 'North pit')")));
    EXPECT_TRUE(WaitFor([&] { return first->QuerySource->recordCount() == 1 && second->QuerySource->recordCount() == 1; }));

    first.reset();
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("INSERT INTO vndrel30_source (source, description) VALUES ('PIT2', 'South pit')")));
    EXPECT_TRUE(WaitFor([&] { return second->QuerySource->recordCount() == 2; }));
    EXPECT_EQ(column(second->QuerySource, "source"), (QStringList{"PIT1", "PIT2"}));
    EXPECT_TRUE(noticeShown(QStringLiteral("A Source record was added")));
    other.close();
}

// After a reconnect every list that follows an event is read again, as if each change had come.
// The lists whose notices show without a caption (customers, zones, companies) tell theirs into
// the one notice as the others do: they must not say that a customer was added, changed and
// deleted when the server only came back.
TEST_F(ReferenceTableTest, OnPostgresTheListsReadAgainAfterAReconnectGiveOneNotice)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    connected();
    auto customers = make<TDMCustomer>();
    auto zones = make<TDMZone>();
    auto companies = make<TDMCompanyInfo>();
    auto sources = make<TDMSource>();
    const qsizetype alertsBefore = alertTexts().size();

    const int session = count(QStringLiteral("SELECT pg_backend_pid()"));
    {
        QSqlDatabase other = scratchConnection(QStringLiteral("other computer"));
        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(session)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other computer"));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    answerer->setButton(Ui::mbYes);
    EXPECT_EQ(count(QStringLiteral("SELECT 41 + 1")), 42) << "the statement runs on the new session";
    ASSERT_TRUE(WaitFor([&] { return alertTexts().size() > alertsBefore; }, 5000));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
    EXPECT_EQ(alertTexts().mid(alertsBefore).join(QLatin1Char('|')), QStringLiteral("Database: ") + TDMDatabase::ListsReadAgainMessage);
}

// Another computer adds a source while a third takes the source table over and over (a job that
// locks it in turns): the list read again on the event waits beside the window, which answers
// meanwhile, and then holds the new row.
TEST_F(ReferenceTableTest, OnPostgresAChangeEventReadsTheListBesideTheWindowWhileAnotherComputerTakesTheTable)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    connected();
    auto sources = make<TDMSource>();
    QWidget window;
    ASSERT_NO_FATAL_FAILURE(ShowOfficeWindow(window));
    const Data::Connection &mine = *module->GetConnection();
    QSqlDatabase other = scratchConnection(QStringLiteral("other computer"));
    const qsizetype alertsBefore = alertTexts().size();
    // The row goes in and its event is sent before the table is taken: the window hears it once
    // it runs its events again, the table then held.
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("INSERT INTO vndrel30_source (source, description) VALUES ('PIT1', 'North pit')")));
    TableTakenOverAndOver taking(mine, QStringLiteral("vndrel30_source"), 4000);
    for (int i = 0; i < 250 && !taking.holds(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(taking.holds());
    const qint64 stalled = LongestStallWhileTakenOverAndOver(taking, mine, [&] {
        EXPECT_TRUE(WaitFor([&] { return sources->QuerySource->recordCount() == 1 && !ShownProgressBeside(); }, 15000))
            << "the added source is not listed";
        QTest::qWait(500);
    });
    EXPECT_GE(stalled, 0);
    EXPECT_GT(taking.takings(), 1) << "the list was not read while the table was taken";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    EXPECT_EQ(column(sources->QuerySource, "source"), QStringList{"PIT1"});
    EXPECT_EQ(column(sources->QuerySource, "description"), QStringList{"North pit"}) << "the row is read whole";
    EXPECT_TRUE(noticeShown(QStringLiteral("A Source record was added")));
    EXPECT_FALSE(sources->List(0).RefreshPending) << "nothing is owed once the read came";
    EXPECT_EQ(alertTexts().size() - alertsBefore, 1) << alertTexts().mid(alertsBefore).join(" | ").toStdString();
    other.close();
}

// Another computer changes a carrier and gives it a driver while a third takes the driver table
// over and over: what the carrier's event reads after the carrier list (its drivers, the cities
// and phone descriptions in use) waits beside the window too, which answers meanwhile, and then
// holds the new driver and the driver's city.
TEST_F(ReferenceTableTest, OnPostgresACarrierEventReadsItsDriversAndPickListsBesideTheWindowWhileAnotherComputerTakesTheDriverTable)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    connected();
    auto carriers = make<TDMCarrier>();
    QSqlDatabase other = scratchConnection(QStringLiteral("other computer"));
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('NORD', 'Nord Haulage')")));
    ASSERT_TRUE(WaitFor([&] { return carriers->QueryCarrier->recordCount() == 1 && !ShownProgressBeside(); }, 5000));
    ASSERT_TRUE(carriers->QueryCarrier->locate(QStringLiteral("carrier_id"), QStringLiteral("NORD")));
    QWidget window;
    ASSERT_NO_FATAL_FAILURE(ShowOfficeWindow(window));
    const Data::Connection &mine = *module->GetConnection();
    ASSERT_TRUE(other.transaction());
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("INSERT INTO vndrel30_driver (driver_id, carrier_id, name, city) VALUES ('D7', 'NORD', 'Ada', 'Kiruna')")));
    ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("UPDATE vndrel30_carrier SET name = 'Nord Haulage AB' WHERE carrier_id = 'NORD'")));
    ASSERT_TRUE(other.commit());
    TableTakenOverAndOver taking(mine, QStringLiteral("vndrel30_driver"), 4000);
    for (int i = 0; i < 250 && !taking.holds(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(taking.holds());
    const qint64 stalled = LongestStallWhileTakenOverAndOver(taking, mine, [&] {
        EXPECT_TRUE(WaitFor(
            [&] {
                return column(carriers->QueryCarrier, "name") == QStringList{"Nord Haulage AB"} && column(carriers->FDQueryCity, "city").contains("Kiruna")
                    && !ShownProgressBeside();
            },
            15000))
            << "the carrier's drivers and pick lists are not read again";
        QTest::qWait(500);
    });
    EXPECT_GE(stalled, 0);
    EXPECT_GT(taking.takings(), 1) << "the lists were not read while the driver table was taken";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    EXPECT_EQ(column(carriers->QueryDriver, "driver_id"), QStringList{"D7"}) << "the carrier's drivers read whole";
    EXPECT_EQ(column(carriers->QueryDriver, "city"), QStringList{"Kiruna"});
    other.close();
}

TEST_F(ReferenceTableTest, ASettingsFileThatDisablesDeletesMakesTheRowsUndeletable)
{
    useFreshSqliteFile();
    connected();
    {
        auto destinations = make<TDMDestination>();
        appendRow(destinations->QueryDestination, {{"description", QStringLiteral("North yard")}});
    }
    const QString file = QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("TDMDestination_settings.ini"));
    Sys::IniFile ini = Sys::IniFile::load(file);
    EXPECT_EQ(ini.value(QStringLiteral("QueryDestination"), QStringLiteral("UpdateOptions.EnableDelete")), QStringLiteral("True"))
        << "the module stores its switches when it goes";
    ini.setValue(QStringLiteral("QueryDestination"), QStringLiteral("UpdateOptions.EnableDelete"), QStringLiteral("false"));
    ASSERT_TRUE(ini.save(file));

    auto destinations = make<TDMDestination>();
    ASSERT_EQ(destinations->QueryDestination->recordCount(), 1);
    EXPECT_THROW(destinations->QueryDestination->deleteRecord(), VdError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_destination")), 1);
    // Inserts and updates stay allowed.
    appendRow(destinations->QueryDestination, {{"description", QStringLiteral("South yard")}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_destination")), 2);
}

// Without an active alerter (MariaDB has no database events) a save refreshes the list at once;
// a refused one shows the engine's message, drops the change and refreshes nothing.
TEST_F(ReferenceTableTest, OnMariaDbASaveRefreshesAtOnceAndARefusedOneIsCancelled)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::MariaDB));
    connected();
    auto sources = make<TDMSource>();
    EXPECT_FALSE(module->IsEventAlerterActive());
    appendRow(sources->QuerySource, {{"source", QStringLiteral("PIT1")}, {"description", QStringLiteral("North pit")}});
    EXPECT_FALSE(sources->QuerySource->fieldByName(QStringLiteral("row_id"))->isNull()) << "read again after the apply";

    appendRow(sources->QuerySource, {{"source", QStringLiteral("PIT1")}, {"description", QStringLiteral("Twin")}});
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().first(), QStringLiteral("The record was not saved: another record already has Source \"PIT1\"."))
        << "MariaDB's refusal in the list's words";
    EXPECT_FALSE(sources->QuerySource->updatesPending());
    EXPECT_EQ(column(sources->QuerySource, "description"), QStringList{"North pit"});
    EXPECT_EQ(sources->List(0).LastApplyResult, 1);
}

class FreshDatabaseTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {};

// A new database of every engine gets the master-data tables with their triggers and views at
// the first connect, and every module opens on it without an error.
TEST_P(FreshDatabaseTest, TheModulesMakeTheirTablesAndOpenCleanOnANewDatabase)
{
    REQUIRE_ENGINE(GetParam());
    connected();
    UpdateMasterDataSchemas();
    // The order tables come with the first order module (the truck module makes one).
    TDMOrder::UpdateSchema();
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
    for (const char *table : {"vndrel30_destination", "vndrel30_source", "vndrel30_carrier", "vndrel30_driver", "vndrel30_truck",
                              "vndrel30_tare_log", "vndrel30_company_info", "vndrel30_customer", "vndrel30_customer_shipping",
                              "vndrel30_customer_contact", "vndrel30_price_rule", "vndrel30_material", "vndrel30_material_container",
                              "vndrel30_material_drying"})
        EXPECT_TRUE(module->TableExists(QLatin1String(table))) << table;
    EXPECT_TRUE(module->ViewExists(QStringLiteral("truck")));
    EXPECT_TRUE(module->ViewExists(QStringLiteral("tare_log")));
    for (const char *view : {"company_info", "customer", "material", "measurement_unit", "contract", "contract_item", "haul_rate", "placed_at",
                             "station"})
        EXPECT_TRUE(module->ViewExists(QLatin1String(view))) << view;
    EXPECT_FALSE(module->TableExists(QStringLiteral("truck"))) << "a view is no table";
    for (const char *table : {"vndrel30_tax_rate", "vndrel30_vehicle_type", "vndrel30_zone", "vndrel30_contract", "vndrel30_contract_item",
                              "vndrel30_haul_rate", "vndrel30_placed_at", "vndrel30_station", "vndrel30_contract_contact"})
        EXPECT_TRUE(module->TableExists(QLatin1String(table))) << table;
    {
        // The lookup lists of these tables load from them on the new database.
        TDMLookupTables lookups(nullptr);
        EXPECT_NO_THROW({
            lookups.LoadCompanyInfo();
            lookups.LoadCustomers();
            lookups.LoadMaterials();
            lookups.LoadMeasurementUnits();
            lookups.LoadSources();
            lookups.LoadTaxRates();
            lookups.LoadVehicleTypes();
        });
        FreeLookupEventAlerter();
    }
    const int recorded = registerRows();

    auto destinations = make<TDMDestination>();
    auto sources = make<TDMSource>();
    auto carriers = make<TDMCarrier>();
    std::unique_ptr<TDMTruck> trucks(Ui::Create<TDMTruck>(nullptr, 0));
    EXPECT_TRUE(destinations->QueryDestination->isActive());
    EXPECT_TRUE(sources->QuerySource->isActive());
    EXPECT_TRUE(carriers->QueryCarrier->isActive() && carriers->QueryDriver->isActive() && carriers->FDQueryCity->isActive());
    EXPECT_TRUE(trucks->QueryTruck->isActive() && trucks->FDQueryCarrier->isActive());
    auto companies = make<TDMCompanyInfo>();
    auto customers = make<TDMCustomer>();
    auto materials = make<TDMMaterial>();
    auto units = make<TDMMeasurementUnit>();
    for (Data::Query *query : {companies->QueryCompanyInfo, customers->QueryCustomer, materials->QueryMaterial})
        query->open();
    EXPECT_TRUE(customers->QueryCustomerShipping->isActive() && customers->QueryContactLookups->isActive());
    EXPECT_TRUE(materials->QueryMaterialContainer->isActive() || materials->QueryMaterial->isEmpty());
    EXPECT_TRUE(units->QueryMeasurementUnit->isActive());
    auto zones = make<TDMZone>();
    EXPECT_TRUE(zones->QueryZone->isActive() && zones->DMVehicleType->QueryVehicleType->isActive());
    EXPECT_EQ(column(companies->QueryCompanyInfo, "company_id"), QStringList{"1"});
    EXPECT_EQ(registerRows(), recorded) << "the second run of the schema step runs nothing";
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();

    // The carrier's driver list follows the carrier list; the city pick list what is in use.
    appendRow(carriers->QueryCarrier, {{"carrier_id", QStringLiteral("ACME")}, {"name", QStringLiteral("Acme Haulage")},
                                       {"city", QStringLiteral("Kamloops")}});
    appendRow(carriers->QueryDriver, {{"driver_id", QStringLiteral("D1")}, {"carrier_id", QStringLiteral("ACME")}});
    carriers->QueryCarrier->refresh();
    EXPECT_EQ(column(carriers->QueryDriver, "driver_id"), QStringList{"D1"});
    EXPECT_EQ(column(carriers->FDQueryCity, "city"), QStringList{"Kamloops"});
}

INSTANTIATE_TEST_SUITE_P(Engines, FreshDatabaseTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

TEST_F(ReferenceTableTest, WithSchemaUpdateOffNothingRunsAndTheRegisterIsUnchanged)
{
    useFreshSqliteFile();
    editDataSource([](TFDConnectionSettings &s) { s.SchemaUpdateEnabled = false; });
    connected();
    const QStringList before = module->GetConnection()->database().tables();
    UpdateMasterDataSchemas();
    EXPECT_EQ(module->GetConnection()->database().tables(), before);
    EXPECT_FALSE(module->ViewExists(QStringLiteral("truck")));
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
}

// The labels of the address columns follow the computer's locale; elsewhere the query's stay.
TEST_F(ReferenceTableTest, CarrierAddressLabelsFollowTheLocale)
{
    useFreshSqliteFile();
    connected();
    struct Case {
        QLocale locale;
        const char *province;
        const char *postalCode;
    };
    for (const Case &c : {Case{QLocale(QLocale::English, QLocale::UnitedStates), "State", "Zip Code"},
                          Case{QLocale(QLocale::French, QLocale::Canada), "Province", "Code postal"},
                          Case{QLocale(QLocale::English, QLocale::Canada), "Province", "Postal Code"},
                          Case{QLocale(QLocale::English, QLocale::UnitedKingdom), "Province/State", "Postal/Zip Code"}}) {
        QLocale::setDefault(c.locale);
        auto carriers = make<TDMCarrier>();
        for (Data::Query *list : {carriers->QueryCarrier, carriers->QueryDriver}) {
            EXPECT_EQ(list->fieldByName(QStringLiteral("province"))->displayLabel(), QLatin1String(c.province)) << c.locale.name().toStdString();
            EXPECT_EQ(list->fieldByName(QStringLiteral("postal_code"))->displayLabel(), QLatin1String(c.postalCode));
        }
    }
}

} // namespace
