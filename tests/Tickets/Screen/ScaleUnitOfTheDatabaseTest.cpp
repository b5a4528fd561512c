#include <QToolButton>
#include <gtest/gtest.h>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/RefusedReadings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/TestEnvironment.h"

namespace {

// What a one-pass ticket at the weighing screen stores from a frame, for each pairing of the
// database's unit (its unit table's base unit), the scale's set-up and the frame's unit: the
// reading in the database's unit, or nothing with the unit message where the frame names no
// unit and the scale is set up for the other one (41,050 lb stored as 41,050 kg was the fault).
//
// By hand, with the tables a pound and a kilogram computer make:
//   pounds of a kilogram database:  41,050 lb / 2.204622622 = 18,620.07 -> 18,620 kg;
//   kilograms of a pound database:  18,620 kg / 0.45359237  = 41,050.07 -> 41,050 lb.
// T1's stored tare is 5,000 in the database's unit, so the net is the gross less 5,000.
enum class Database { Pounds, Kilograms };

struct FrameCase {
    const char *name;
    Database database;
    int scaleSystem;        // the scale's measurement system: 1 imperial, 0 metric
    const char *unitsMarker; // the scale's units condition
    const char *frame;       // as the indicator simulator writes it
    int storedGross;         // 0: refused
};

const FrameCase frameCases[] = {
    // An IQplus names its unit by a marker: "L" for pounds, "K" for kilograms.
    {"IQplus pounds, pound database", Database::Pounds, 1, "L", "\\x02   41050LG\\r", 41050},
    {"IQplus pounds, kilogram database", Database::Kilograms, 1, "L", "\\x02   41050LG\\r", 18620},
    {"IQplus kilograms, pound database", Database::Pounds, 0, "K", "\\x02   18620KG\\r", 41050},
    // Letters of either unit on a scale set up for kilograms.
    {"letters lb, kilogram scale, pound database", Database::Pounds, 0, "kg", "\\x02   41050lbG\\r", 41050},
    {"letters kg, kilogram scale, pound database", Database::Pounds, 0, "kg", "\\x02   18620kgG\\r", 41050},
    {"letters lb, kilogram scale, kilogram database", Database::Kilograms, 0, "kg", "\\x02   41050lbG\\r", 18620},
    // No unit in the frame: the number is the database's only where the scale weighs in it.
    {"no unit, pound scale, pound database", Database::Pounds, 1, "L", "\\x02   41050G\\r", 41050},
    {"no unit, kilogram scale, kilogram database", Database::Kilograms, 0, "K", "\\x02   18620G\\r", 18620},
    {"no unit, pound scale, kilogram database", Database::Kilograms, 1, "L", "\\x02   41050G\\r", 0},
    {"no unit, kilogram scale, pound database", Database::Pounds, 0, "K", "\\x02   18620G\\r", 0},
};

class ScaleUnitOfTheDatabase : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        InstallOrderModuleLists();
        makeScreen(GetParam());
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 5000, 0, 1)");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
    }

    // The site's table and this computer's ticket unit as the first start leaves them.
    void useTheDatabase(Database database)
    {
        if (database == Database::Pounds)
            UseTheImperialUnitTable(*db());
        else
            UseTheMetricUnitTable(*db());
        TWeighOutSettings settings;
        settings.DefaultTicketUnit = database == Database::Pounds ? QStringLiteral("lb") : QStringLiteral("kg");
        settings.Save();
    }

    // A scale of its own for the case, reading the indicator that plays the frame.
    void weighWith(const FrameCase &c, int index)
    {
        indicator = std::make_unique<IndicatorSimulator>(IndicatorSimulator::tcpArguments(QLatin1String(c.frame), 50));
        const QString port = indicator->announced(QStringLiteral("LISTEN "));
        ASSERT_FALSE(port.isEmpty());
        TDMScaleSettings *settings = scale->Settings;
        if (index == 1) {
            addTcpScale(QStringLiteral("Scale1"), QStringLiteral("Gate"), port);
        } else {
            scale->PortDisconnect->trigger();
            writeRow(settings->QueryScalePort, {{QStringLiteral("tcp_port"), port}});
            while (!settings->QueryScaleCondition->isEmpty()) {
                settings->QueryScaleCondition->first();
                settings->QueryScaleCondition->deleteRecord();
            }
        }
        writeRow(settings->QueryScaleGeneral, {{QStringLiteral("measurement_system"), c.scaleSystem}});
        const std::pair<QString, QString> conditions[] = {{QStringLiteral("Gross"), QStringLiteral("G")},
                                                          {QStringLiteral("Units"), QLatin1String(c.unitsMarker)}};
        for (const auto &[description, condition] : conditions) {
            settings->QueryScaleCondition->append();
            settings->QueryScaleCondition->fieldByName(QStringLiteral("description"))->setValue(description);
            settings->QueryScaleCondition->fieldByName(QStringLiteral("condition_str"))->setValue(condition);
            settings->QueryScaleCondition->fieldByName(QStringLiteral("enabled"))->setValue(1);
            settings->QueryScaleCondition->post();
        }
        screen->ActivateScale();
        ASSERT_TRUE(waitUntil([&] { return scale->HasWeight() || scale->UnitRefused; }, 5000)) << "no reading came";
    }

    QVariant ticketValue(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }
};

TEST_P(ScaleUnitOfTheDatabase, AOnePassStoresTheReadingInTheDatabasesUnitOrNothingWithTheUnitMessage)
{
    int index = 0;
    for (const FrameCase &c : frameCases) {
        SCOPED_TRACE(c.name);
        useTheDatabase(c.database);
        ASSERT_NO_FATAL_FAILURE(weighWith(c, ++index));
        // The reading of this case's frame, not the one before it.
        if (c.storedGross > 0)
            ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == c.storedGross; }, 5000)) << "the screen holds " << screen->GrossWeight;
        else
            ASSERT_TRUE(waitUntil([&] { return scale->UnitRefused && scale->ScaleUnit == (c.scaleSystem == 1 ? "lb" : "kg"); }, 5000));
        chooseTruck(QStringLiteral("T1"), 5000);
        screen->SetAllowedWeight(0);
        const int before = screen->LastSerialNumber;
        const qsizetype told = answerer->texts().size();
        screen->cxButtonPrint->click();
        if (c.storedGross == 0) {
            EXPECT_EQ(screen->LastSerialNumber, before) << "nothing is stored";
            ASSERT_GT(answerer->texts().size(), told);
            EXPECT_EQ(answerer->texts().at(told).toStdString(), (c.scaleSystem == 1 ? NoUnitOnAPoundScaleTold : NoUnitOnAKilogramScaleTold).toStdString());
            EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE serial_number > :s"), {before}).toInt(), 0);
            Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
            if (pad->state() != Data::DatasetState::Browse)
                pad->cancel();
            continue;
        }
        const int serial = screen->LastSerialNumber;
        ASSERT_GT(serial, before) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(ticketValue("gross", serial).toInt(), c.storedGross);
        EXPECT_EQ(ticketValue("tare", serial).toInt(), 5000);
        EXPECT_EQ(ticketValue("net", serial).toInt(), c.storedGross - 5000);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ScaleUnitOfTheDatabase, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
