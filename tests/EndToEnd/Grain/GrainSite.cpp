/*
 * Readies a grain site for its program: the home comes first, then the PostgreSQL database when
 * asked for, then the indicator and the scale settings that name its device.
 */
#include "GrainSite.h"

#include <QDir>
#include <gtest/gtest.h>

#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "support/TestEnvironment.h"

GrainSite::GrainSite(const QString &homeTemplate)
    : home(QDir::tempPath() + QLatin1Char('/') + homeTemplate)
{
}

void GrainSite::prepare(bool postgres, int pounds)
{
    ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots));
    if (postgres) {
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
        UseTheServerDatabase(*scratch);
    }
    // The link lies in the home folder, so the home must exist by now; the device is asked for
    // only after a successful start.
    ASSERT_TRUE(indicator.start(pounds, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
    PointTheScaleAt(indicator.device());
}
