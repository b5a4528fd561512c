/*
 * Gives a grain site its private home, data folder, screenshot folder, optional PostgreSQL
 * database and running indicator, in that order; a failed assertion ends prepare at once and skips
 * the later steps.
 */
#include "GrainSite.h"

#include <QDir>
#include <gtest/gtest.h>

#include "SiteSetup.h"
#include "support/DataFolder.h"
#include "support/TestEnvironment.h"

GrainSite::GrainSite(const QString &homeTemplate)
    : home(QDir::tempPath() + QLatin1Char('/') + homeTemplate)
{
}

void GrainSite::prepare(bool postgres, int pounds)
{
    // The path of a QTemporaryDir that could not be made is empty, so this check comes before the
    // path is used.
    ASSERT_TRUE(home.isValid());
    TestEnvironment::usePrivateHome(home.path());
    PrepareTestDataFolder();
    shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", home.filePath(QStringLiteral("shots")));
    QDir().mkpath(shots);
    if (postgres) {
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
        UseTheServerDatabase(*scratch);
    }
    ASSERT_TRUE(indicator.start(pounds, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
    PointTheScaleAt(indicator.device());
}
