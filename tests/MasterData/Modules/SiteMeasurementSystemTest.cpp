#include <gtest/gtest.h>

#include "Database/EngineFacts.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "MasterDataFixture.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/SiteMeasurementSystem.h"
#include "Platform/Data/Dataset/Field.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Store/DMAppSettings.h"

namespace {

// The measurement system of a new database and of the computers that join it, on every engine.
class SiteMeasurementSystemTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        REQUIRE_ENGINE(GetParam());
        // A scale made before the first start takes the locale's system.
        TDMScaleSettings scales;
        scales.EnsureScale(QStringLiteral("Scale 1"));
        scales.SaveChanges();
    }

    static QString weighOut(const char *id) { return TDMAppSettings().ReadString(QStringLiteral("WeighOut"), QLatin1String(id)); }
    static int scaleSystem()
    {
        TDMScaleSettings scales;
        scales.EnsureScale(QStringLiteral("Scale 1"));
        return scales.QueryScaleGeneral->fieldByName(QStringLiteral("measurement_system"))->asInteger();
    }
    // This computer as the site left it: its system, its default units and its scale.
    static void expectThisComputerIn(int system)
    {
        EXPECT_EQ(TAppSettings().GetMeasurementSystem(), system);
        EXPECT_EQ(weighOut("DefaultTicketUnit"), system == 1 ? "lb" : "kg");
        EXPECT_EQ(weighOut("DefaultInvoiceUnit"), system == 1 ? "IT" : "MT");
        EXPECT_EQ(scaleSystem(), system);
    }
};

// The first connect of a new database fills the locale's units, tells which system that is and
// leaves the choice owed (the main window's wizard then asks); a second connect owes nothing.
// The site's choice rewrites the table, and this computer and its scale follow it.
TEST_P(SiteMeasurementSystemTest, ANewDatabaseOwesTheChoiceAndTheChoiceReachesTheTableThisComputerAndItsScale)
{
    const int locale = LocaleUsesUSMeasurement() ? 1 : 0;
    const int chosen = 1 - locale;
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    EXPECT_TRUE(db->NewDatabaseMade);
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_TRUE(answerer->texts().first().contains(QStringLiteral("the default Measurement System is:")));
    EXPECT_TRUE(answerer->texts().first().contains(SiteMeasurementSystem::Name(locale))) << answerer->texts().first().toStdString();
    EXPECT_EQ(SiteMeasurementSystem::OfDatabase(), locale);
    EXPECT_EQ(scaleSystem(), locale);

    // The site chooses the other system.
    ASSERT_TRUE(SetMeasurementSystem(chosen));
    EXPECT_EQ(SiteMeasurementSystem::OfDatabase(), chosen);
    expectThisComputerIn(chosen);

    restart();
    EXPECT_FALSE(module->NewDatabaseMade) << "an existing database owes no choice";
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(QStringLiteral(" | ")).toStdString();
}

// A computer in kilograms joins the pound database another computer made: it takes pounds and
// tons, its scale is set up for pounds, and it is told once; what its user sets afterwards (a
// ticket unit of its own) stays at later connects.
TEST_P(SiteMeasurementSystemTest, AJoiningComputerTakesTheDatabasesSystemOnceAndIsToldWhich)
{
    connected();
    ASSERT_TRUE(SetMeasurementSystem(1));
    SiteMeasurementSystem::TakeOnThisComputer(0);
    expectThisComputerIn(0);
    const qsizetype before = answerer->texts().size();

    EXPECT_TRUE(SiteMeasurementSystem::JoinDatabase(QStringLiteral("PG : yard : north")));
    expectThisComputerIn(1);
    ASSERT_EQ(answerer->texts().size(), before + 1);
    EXPECT_EQ(answerer->texts().last(), "This database's Measurement System is: [B]Imperial (US)[/B]\n\nThis computer now weighs, tickets "
                                         "and invoices in pounds and tons, and its scales are set up for pounds (lb).");

    TDMAppSettings().WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultTicketUnit"), QStringLiteral("kg"));
    EXPECT_FALSE(SiteMeasurementSystem::JoinDatabase(QStringLiteral("PG : yard : north")));
    EXPECT_EQ(weighOut("DefaultTicketUnit"), "kg");
    EXPECT_EQ(answerer->texts().size(), before + 1) << "told once";

    // Another database is joined anew.
    EXPECT_TRUE(SiteMeasurementSystem::JoinDatabase(QStringLiteral("PG : yard : south")));
    EXPECT_EQ(weighOut("DefaultTicketUnit"), "lb");
}

INSTANTIATE_TEST_SUITE_P(Engines, SiteMeasurementSystemTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace
