#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/TestEnvironment.h"

namespace {

// The weighing screen of a computer whose tickets and scale are in kilograms, on a database
// whose unit table a computer in pounds made (pounds of factor 1, kilograms 0.45359237), its
// indicator sending pounds. The ticket keeps the reading in the database's pounds and, in its
// kilograms, the factor times the weight with the fraction dropped, rounded to the nearest ten.
class TwoComputersUnits : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        if (GetParam() == TicketEngine::PostgreSQL && !TestEnvironment::postgres())
            VENDREL_SERVER_NOT_AVAILABLE(": PostgreSQL");
        InstallOrderModuleLists();
        makeScreen(GetParam(), {}, [this] {
            UseTheImperialUnitTable(*db());
            TWeighOutSettings settings;
            settings.DefaultTicketUnit = QStringLiteral("kg");
        });
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 12040, 0, 1)");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
    }

    // The indicator sends pounds to the scale, which its settings page set up for kilograms.
    void weighPounds(int pounds)
    {
        indicator = std::make_unique<IndicatorSimulator>(IndicatorSimulator::tcpArguments(QStringLiteral("\\x02 %1lbG\\r").arg(pounds, 8), 50));
        const QString port = indicator->announced(QStringLiteral("LISTEN "));
        ASSERT_FALSE(port.isEmpty());
        addTcpScale(QStringLiteral("Scale1"), QStringLiteral("Gate"), port);
        Data::Query *conditions = scale->Settings->QueryScaleCondition;
        for (const auto &[description, condition] : {std::pair{"Gross", "G"}, std::pair{"Units", "kg"}}) {
            conditions->append();
            conditions->fieldByName(QStringLiteral("description"))->setValue(QLatin1String(description));
            conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QLatin1String(condition));
            conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
            conditions->post();
        }
        screen->ActivateScale();
        ASSERT_EQ(scale->StatusUnits, "kg");
        ASSERT_TRUE(waitUntil([&] { return !scale->WeightText.isEmpty(); }, 5000)) << "no weight came";
    }

    QVariant ticketValue(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }
};

// 30,000 lb shows as 30,000 x 0.45359237 = 13,607.77, that is 13,608 kg. Against T1's stored
// 12,040 lb the ticket holds gross 30,000, tare 12,040, net 17,960 lb; in kilograms gross
// 13,607 -> 13,610, tare 5,461.25 -> 5,460, net 8,150; net_3 17,960 x 0.00045359237 = 8.15 tonnes.
TEST_P(TwoComputersUnits, TheOnePassTicketHoldsThePoundReadingInItsKilograms)
{
    ASSERT_NO_FATAL_FAILURE(weighPounds(30000));
    EXPECT_EQ(scale->WeightText, "13608") << "the display is in the scale's kilograms";
    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 30000; }, 5000)) << screen->GrossWeight;
    chooseTruck(QStringLiteral("T1"), 12040);
    EXPECT_EQ(screen->LabelNetWtValue->text(), "17960") << "the net against the stored tare, both in the database's pounds";
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();

    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ticketValue("ticket_unit", serial).toString(), "kg");
    EXPECT_DOUBLE_EQ(ticketValue("conversion_factor_1", serial).toDouble(), 0.45359237);
    const std::pair<const char *, int> weights[] = {{"gross", 30000},       {"tare", 12040},       {"net", 17960},
                                                    {"ticket_gross", 13610}, {"ticket_tare", 5460}, {"ticket_net", 8150}};
    for (const auto &[column, weight] : weights)
        EXPECT_EQ(ticketValue(column, serial).toInt(), weight) << column;
    EXPECT_DOUBLE_EQ(ticketValue("net_3", serial).toDouble(), 8.15);
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoComputersUnits, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
