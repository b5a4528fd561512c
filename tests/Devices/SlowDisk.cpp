/*
 * Runs chosen tests again in a child copy of this test program with a library preloaded, and
 * judges them by the child's exit code and summary line. A variable set for the child alone tells
 * a test whether to hand itself over or do its real work.
 */
#include "SlowDisk.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

constexpr char SlowDiskChild[] = "VENDREL_SLOW_DISK_CHILD";

} // namespace

bool OnSlowDisk()
{
    return qEnvironmentVariableIsSet(SlowDiskChild);
}

void ExpectPassOnSlowDisk(const QString &filter)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(SlowDiskChild), QStringLiteral("1"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VENDREL_SLOW_DISK));
    // A sanitized program takes a library preloaded before its runtime.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Options already set are kept in front: "a=1" becomes "a=1:verify_asan_link_order=0".
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + (sanitizer.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    // A filter "A.x:B.y" has one colon, so 2 passed tests are expected; this also catches a
    // misspelt name, since a run that matches no test can exit with 0.
    const int tests = filter.count(QLatin1Char(':')) + 1;
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] %1 test").arg(tests))) << out.toStdString();
}
