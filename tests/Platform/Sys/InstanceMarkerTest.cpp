/*
 * Checks a named marker that tells the first running instance of a program from later ones. Later
 * instances can open it but not free it, and it becomes free when its creator releases it or its
 * process ends.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Sys/Program/InstanceMarker.h"

namespace {

const QString name = QStringLiteral("VendrelTest3.2");

TEST(InstanceMarker, OnlyTheFirstInstanceCreatesItAndOnlyTheCreatorReleases)
{
    Sys::InstanceMarker first(name);
    EXPECT_TRUE(first.created());
    {
        Sys::InstanceMarker second(name);
        EXPECT_FALSE(second.created()) << "a second instance opens the marker and runs on";
        // Releasing from an object that did not create the marker has to do nothing.
        second.release();
    }
    EXPECT_FALSE(Sys::InstanceMarker(name).created()) << "the second instance must not have freed the first one's marker";

    first.release();
    EXPECT_TRUE(Sys::InstanceMarker(name).created());
}

TEST(InstanceMarker, MarkerOfAnInstanceThatEndedWithoutReleasingIsFree)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The object is never deleted, and _exit skips destructors and exit handlers, so the child
        // ends as a crashed program would, without a release.
        auto *marker = new Sys::InstanceMarker(name);
        _exit(marker->created() ? 0 : 1);
    }
    int status = 0;
    // The marker can only be expected to be free once the child has ended, and its exit code tells
    // whether it had created the marker at all.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(Sys::InstanceMarker(name).created());
}

} // namespace
