/*
 * Checks where the shared folders lie and that environment variables can move them. The first
 * answers depend on the test environment's private home.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "Platform/Sys/Files/KnownFolders.h"
#include "support/TestEnvironment.h"

namespace {

TEST(KnownFolders, CommonDocumentsFollowTheUsersDataHome)
{
    EXPECT_EQ(Sys::CommonDocumentsFolder(), TestEnvironment::privateHome() + QStringLiteral("/share"));
    const QString moved = TestEnvironment::privateHome() + QStringLiteral("/elsewhere");
    QDir().mkpath(moved);
    // The variable changes after a first call, so the folder has to be looked up anew and not
    // remembered.
    qputenv("XDG_DATA_HOME", moved.toLocal8Bit());
    EXPECT_EQ(Sys::CommonDocumentsFolder(), moved);
}

TEST(KnownFolders, MachineFolderCanBeMoved)
{
    EXPECT_EQ(Sys::CommonAppDataFolder(), TestEnvironment::privateHome() + QStringLiteral("/machine"));
    qunsetenv("VENDREL_MACHINE_FOLDER");
    EXPECT_EQ(Sys::CommonAppDataFolder(), QStringLiteral("/var/lib"));
}

} // namespace
