/*
 * Points the test environment at the temporary home before the data folder is prepared, then
 * settles the screenshot folder.
 */
#include "RoadHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/Data/DataFolder.h"
#include "support/TestEnvironment.h"

void PrepareRoadHome(const QTemporaryDir &home, QString *shots, QString *dataFolder)
{
    // On failure this returns from PrepareRoadHome() only; the caller runs on with both outputs
    // untouched.
    ASSERT_TRUE(home.isValid()) << home.errorString().toStdString();
    TestEnvironment::usePrivateHome(home.path());
    const QString data = PrepareTestDataFolder();
    if (dataFolder)
        *dataFolder = data;
    *shots = RoadShotsFolder(home);
}

QString RoadShotsFolder(const QTemporaryDir &home)
{
    const QString asked = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    const QString folder = asked.isEmpty() ? home.filePath(QStringLiteral("shots")) : asked;
    QDir().mkpath(folder);
    return folder;
}
