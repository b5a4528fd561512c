#include <QTest>
#include <gtest/gtest.h>

#include "Devices/Scale/DMScaleSettings.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "KioskRoad.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// A new site's first start on each engine, from a computer whose locale measures in the other
// system than the site: the first connect of the new database names the locale's system, the
// Getting Started wizard lets the site choose its own, and the database's unit table (its base
// unit), this computer's ticket unit and its scale's measurement system follow the choice.
// What a ticket then stores from each frame is the weighing screen's table of frames on every
// engine (ScaleUnitOfTheDatabase).
class FirstConnectUnitsRoad : public KioskRoad {
protected:
    FirstConnectUnitsRoad(const char *road, const char *locale, SiteSystem site)
        : KioskRoad(QLatin1String(road), QStringLiteral("Units_Printer")), m_locale(QLatin1String(locale)), m_site(site)
    {
    }

    void setUpTheYard() override
    {
        ASSERT_NO_FATAL_FAILURE(startTheLightModule());
        ASSERT_TRUE(indicator.start(0, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        {
            TWeighOutSettings settings;
            settings.UnattendedNewWindow = true;
            settings.SetAllowInOut(true);
            settings.Save();
        }
        ASSERT_NO_FATAL_FAILURE(startThePrintQueue());
        computerLocale = m_locale;
        siteSystem = m_site;
        ASSERT_NO_FATAL_FAILURE(startTheProgram(QStringLiteral("kiosk")));
        ASSERT_NO_FATAL_FAILURE(siteExec(QStringList{
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Tandem', 'Tandem dump')"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T-101', 'Tandem', 'Granite Haulers', 5000)"),
        }));
    }

    bool pounds() const { return m_site == SiteSystem::Imperial; }
    QString siteUnit() const { return pounds() ? QStringLiteral("lb") : QStringLiteral("kg"); }

    void walkTheFirstDay()
    {
        // The first start as the site walks it: the locale's system named, then the choice.
        ASSERT_FALSE(firstStart.notices.isEmpty()) << "no notice at the first connect of the new database";
        const QString localeSystem = m_locale.startsWith(QLatin1String("en_US")) ? QStringLiteral("Imperial (US)") : QStringLiteral("Metric");
        EXPECT_TRUE(firstStart.notices.first().contains(localeSystem)) << firstStart.notices.first().toStdString();
        EXPECT_TRUE(firstStart.chose) << "the wizard of a new database lets the site choose";

        // The database, this computer and its scale follow the site's choice.
        EXPECT_EQ(siteScalar(QStringLiteral("SELECT unit_id FROM vndrel30_measurement_unit WHERE unit_type = 1 AND conversion_factor_1 = 1 "
                                            "AND unit_id IN ('lb', 'kg')"))
                      .toString(),
                  siteUnit());
        EXPECT_EQ(TWeighOutSettings().DefaultTicketUnit, siteUnit());
        {
            TDMScaleSettings scales;
            scales.EnsureScale(QStringLiteral("Scale 1"));
            EXPECT_EQ(scales.QueryScaleGeneral->fieldByName(QStringLiteral("measurement_system"))->asInteger(), pounds() ? 1 : 0);
        }

        shot(QStringLiteral("home"));
    }

private:
    QString m_locale;
    SiteSystem m_site;
};

// The walker's site: a computer in a metric locale, a site and scale in pounds.
class FirstConnectFromAMetricComputer : public FirstConnectUnitsRoad {
protected:
    FirstConnectFromAMetricComputer() : FirstConnectUnitsRoad("units-metric-computer", "en_CA.UTF-8", SiteSystem::Imperial) {}
};

// The other way round: an imperial (US) computer on a metric site.
class FirstConnectFromAnImperialComputer : public FirstConnectUnitsRoad {
protected:
    FirstConnectFromAnImperialComputer() : FirstConnectUnitsRoad("units-imperial-computer", "en_US.UTF-8", SiteSystem::Metric) {}
};

TEST_P(FirstConnectFromAMetricComputer, TheSiteChoosesPoundsAndTheDatabaseThisComputerAndItsScaleWeighInPounds)
{
    walkTheFirstDay();
}

TEST_P(FirstConnectFromAnImperialComputer, TheSiteChoosesKilogramsAndTheDatabaseThisComputerAndItsScaleWeighInKilograms)
{
    walkTheFirstDay();
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstConnectFromAMetricComputer, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL, KioskEngine::MariaDB),
                         KioskEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, FirstConnectFromAnImperialComputer, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL, KioskEngine::MariaDB),
                         KioskEngineName);

} // namespace
