/*
 * Runs the vehicle type, tax rate and zone modules against real databases, editing through their
 * queries and reading the stored rows back with plain SQL. A fixture opens the connection and runs
 * UpdateMasterDataSchemas before a module is created, because the modules work on those tables.
 * Rows that a module should find are inserted by SQL before it is created. The first fixture
 * repeats its tests on three engines; the other two use a fresh SQLite file.
 */
#include "MasterData/Modules/DMTaxRate.h"
#include "MasterData/Modules/DMVehicleType.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMZone.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterDataFixture.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace {

// The test parameter picks the engine, and it has to be picked before connected() opens the
// connection. The result of useEngine is kept in ready, and both tests start with REQUIRE_READY()
// before they create a module.
class TaxVehicleTypeTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        ready = useEngine(GetParam());
        connected();
        UpdateMasterDataSchemas();
    }
};

TEST_P(TaxVehicleTypeTest, TheMinimumChargeIsTheRateTimesTheMinimumQuantityToTheCent)
{
    REQUIRE_READY();
    std::unique_ptr<TDMVehicleType> types(Ui::Create<TDMVehicleType>(nullptr));
    Data::Query *q = types->QueryVehicleType;
    q->insert();
    q->fieldByName(QStringLiteral("type"))->setAsString(QStringLiteral("TANDEM"));
    EXPECT_DOUBLE_EQ(q->fieldByName(QStringLiteral("charge_rate"))->asFloat(), 0);
    EXPECT_FALSE(q->fieldByName(QStringLiteral("charge_unit"))->asString().isEmpty()) << "the default invoice unit";
    struct Case {
        double rate, quantity, minimum;
    };
    // 0.3333 x 5 is 1.6665, which becomes 1.67, so cutting off at the cent would fail; the
    // negative rate must mirror it as -1.67. All three cases reuse one inserted row, so the charge
    // is read only after both of its factors are set.
    for (const Case &c : {Case{12.5, 3, 37.5}, Case{0.3333, 5, 1.67}, Case{-0.3333, 5, -1.67}}) {
        q->fieldByName(QStringLiteral("charge_rate"))->setAsFloat(c.rate);
        q->fieldByName(QStringLiteral("minimum_quantity"))->setAsFloat(c.quantity);
        EXPECT_NEAR(q->fieldByName(QStringLiteral("minimum_charge"))->asFloat(), c.minimum, 1e-9) << c.rate << " x " << c.quantity;
    }
    // A charge typed by hand must survive a quantity of 0. Multiplying regardless would replace 99
    // with 0.
    q->fieldByName(QStringLiteral("minimum_charge"))->setAsFloat(99);
    q->fieldByName(QStringLiteral("minimum_quantity"))->setAsFloat(0);
    EXPECT_DOUBLE_EQ(q->fieldByName(QStringLiteral("minimum_charge"))->asFloat(), 99) << "a zero quantity leaves the charge";
    q->post();
    EXPECT_NEAR(scalar(module->GetConnection(), QStringLiteral("SELECT minimum_charge FROM vndrel30_vehicle_type")).toDouble(), 99, 1e-9);
}

TEST_P(TaxVehicleTypeTest, TaxCaptionsTypesAndTheCheckListFollowTheRows)
{
    REQUIRE_READY();
    // The rows go in by SQL before the module exists, so its lists are filled when it is created.
    // They are inserted as PST, GST, T, out of the order expected below.
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES "
                                                    "('PST', 'Provincial', 0.07, 0, 0), ('GST', 'Goods and services', 0.05, 0, 4), "
                                                    "('T', 'Tonnage', 0.248, 1, 0)"));
    std::unique_ptr<TDMTaxRate> taxes(Ui::Create<TDMTaxRate>(nullptr));
    QStringList captions;
    for (const TDMTaxRate::TEntry &entry : taxes->TaxRateList)
        captions << entry.TaxRate->Caption;
    // The row's type decides the caption: type 0 shows the rate as a percentage (0.05 gives 5%),
    // type 1 shows the number as stored (0.248). The entries come sorted by tax_id.
    EXPECT_EQ(captions, (QStringList{"GST (5%)", "PST (7%)", "T (0.248)"}));
    EXPECT_EQ(taxes->cxEditRepositoryTaxRateCheckComboBoxTaxRate->checkItems.size(), 3);
    EXPECT_EQ(taxes->cxEditRepositoryTaxRateCheckComboBoxTaxRate->checkItems.first().description, QStringLiteral("GST"));
    EXPECT_EQ(column(taxes->FDMemTableTaxType, "Description"),
              (QStringList{"Invoice Amount", "Net Weight", "Fee", "Surcharge (Delivery)", "Surcharge (Material)"}));
    taxes->QueryTaxRate->close();
    taxes->QueryTaxRate->open();
    // Three entries, not six: the reopen has to drop the entries of the first open before it adds
    // the rows again.
    EXPECT_EQ(taxes->TaxRateList.size(), 3u) << "a reopen builds the list anew";

    appendRow(taxes->QueryTaxRate, {{"tax_id", QStringLiteral("HST")}});
    // Only tax_id was given. In SQL a NULL does not match "= 0", so the count of 1 proves that the
    // module stored real zeros in the three other columns.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_tax_rate WHERE tax_id = 'HST' AND rate = 0 AND tag = 0 AND type = 0")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, TaxVehicleTypeTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

class VehicleTypeCodeTest : public MasterDataFixture {};

// On SQLite a changed code moves into the tickets, in the transaction that stores it.
TEST_F(VehicleTypeCodeTest, AChangedCodeMovesIntoTheTicketsOnlyWhenItIsStored)
{
    useFreshSqliteFile();
    connected();
    UpdateMasterDataSchemas();
    // The ticket tables are made here with just the columns this test needs. Each holds two TRI
    // tickets, which should follow the rename, and one QUAD ticket, which should stay.
    for (const char *table : {"shipment_ticket", "receipt_ticket"}) {
        module->GetConnection()->execSQL(QStringLiteral("CREATE TABLE %1 (serial_number INTEGER PRIMARY KEY, vehicle_type VARCHAR(20))").arg(QLatin1String(table)));
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO %1 (vehicle_type) VALUES ('TRI'), ('TRI'), ('QUAD')").arg(QLatin1String(table)));
    }
    std::unique_ptr<TDMVehicleType> types(Ui::Create<TDMVehicleType>(nullptr));
    appendRow(types->QueryVehicleType, {{"type", QStringLiteral("TRI")}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE vehicle_type = 'TRI'")), 2) << "a new type moves nothing";
    // Edits the current row, which is still the TRI row that appendRow added.
    auto rename = [&](const QString &code) {
        types->QueryVehicleType->edit();
        types->QueryVehicleType->fieldByName(QStringLiteral("type"))->setAsString(code);
        types->QueryVehicleType->post();
    };
    // The trigger makes the database refuse the update of the type itself. The tickets must then
    // still say TRI, whether or not they were touched earlier in the transaction.
    module->GetConnection()->execSQL(QStringLiteral(
        "CREATE TRIGGER refuse_types BEFORE UPDATE ON vndrel30_vehicle_type BEGIN SELECT RAISE(ABORT, 'types are fixed'); END"));
    rename(QStringLiteral("TRIDEM"));
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE vehicle_type = 'TRI'")), 2) << "a refused change moves nothing";
    module->GetConnection()->execSQL(QStringLiteral("DROP TRIGGER refuse_types"));
    // The tickets still hold TRI, so this second try has to move them from TRI and not from the
    // code that was refused.
    rename(QStringLiteral("TRIDEM"));
    for (const char *table : {"shipment_ticket", "receipt_ticket"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE vehicle_type = 'TRIDEM'").arg(QLatin1String(table))), 2) << table;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE vehicle_type = 'QUAD'")), 1);
}

} // namespace

namespace {

// Each zone test starts with two vehicle types and four haul rates. Two rates match Z1 with TRI;
// the others differ in just the vehicle type or just the zone, so an update that checks only one
// of the two is caught.
class ZoneTest : public MasterDataFixture {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        useFreshSqliteFile();
        connected();
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema(); // the order zones that a price update writes
        module->GetConnection()->execSQL(QStringLiteral(
            "INSERT INTO vndrel30_vehicle_type (type, description, charge_rate, charge_fee, minimum_charge, minimum_quantity, pay_rate) "
            "VALUES ('TRI', 'Tri-axle', 4.25, 10, 50, 3, 3.5), ('QUAD', 'Quad', 5, 0, 0, 0, 4)"));
        module->GetConnection()->execSQL(QStringLiteral(
            "INSERT INTO vndrel30_haul_rate (zone, vehicle_type, charge_rate) VALUES ('Z1', 'TRI', 1), ('Z1', 'TRI', 1), ('Z1', 'QUAD', 1), "
            "('Z2', 'TRI', 1)"));
        zones.reset(Ui::Create<TDMZone>(nullptr));
    }
    void TearDown() override
    {
        // The module works on the connection of the base fixture, so it goes first. Left to the
        // member's destructor, it would outlive the base TearDown.
        zones.reset();
        MasterDataFixture::TearDown();
    }
    Data::Field *field(const char *name) const { return zones->QueryZone->fieldByName(QLatin1String(name)); }
    std::unique_ptr<TDMZone> zones;
};

TEST_F(ZoneTest, ChoosingAVehicleTypeCopiesItsPricesAndTheUpdateTouchesOnlyMatchingOrderZones)
{
    Data::Query *q = zones->QueryZone;
    q->insert();
    EXPECT_TRUE(field("vehicle_type")->isNull()) << "no single vehicle type in the lookup lists";
    field("zone")->setAsString(QStringLiteral("Z1"));
    // The zone is set before the vehicle type because the description is built from both: "Z1" and
    // the type's description "Tri-axle".
    field("vehicle_type")->setAsString(QStringLiteral("TRI"));
    EXPECT_DOUBLE_EQ(field("charge_rate")->asFloat(), 4.25);
    EXPECT_DOUBLE_EQ(field("charge_fee")->asFloat(), 10);
    // TRI's own numbers would multiply to 4.25 x 3 = 12.75, so 50 shows that the copied charge is
    // not recalculated while the type is being chosen.
    EXPECT_DOUBLE_EQ(field("minimum_charge")->asFloat(), 50) << "the type's minimum charge, not rate x quantity";
    EXPECT_EQ(field("description")->asString(), QStringLiteral("Z1 - Tri-axle"));
    q->post();

    // Yes is prepared before the edits, so the question asked after the price change is answered
    // with consent to update the haul rates.
    answerer->setButton(Ui::mbYes);
    q->edit();
    field("description")->setAsString(QStringLiteral("North"));
    q->post();
    EXPECT_TRUE(dialogs().isEmpty()) << "a description is no price";
    q->edit();
    field("charge_rate")->setAsFloat(6);
    q->post();
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().first().contains(QStringLiteral("Z1")));
    // The new rate recalculates the minimum charge with the quantity copied from TRI: 6 x 3 = 18,
    // in place of the 50. Both matching haul rates get the two values.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_haul_rate WHERE charge_rate = 6 AND minimum_charge = 18")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_haul_rate WHERE charge_rate = 1")), 2) << "other zones and types stay";
}

TEST_F(ZoneTest, AZoneWithoutAVehicleTypeIsNotSaved)
{
    zones->QueryZone->insert();
    field("zone")->setAsString(QStringLiteral("Z9"));
    EXPECT_THROW(zones->QueryZone->post(), Data::AbortError);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().first().startsWith(QStringLiteral("You must specify a "))) << dialogs().first().toStdString();
    // The refused post leaves the row in insert state, so the entry can still be completed. The
    // test ends it with cancel() before the module is destroyed.
    EXPECT_EQ(zones->QueryZone->state(), Data::DatasetState::Insert);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_zone")), 0);
    zones->QueryZone->cancel();
}

} // namespace
