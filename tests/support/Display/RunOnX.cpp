/*
 * Runs the current test a second time by starting this same program with a filter naming that one
 * test. The X variants first start a server and pass its display to the child through the
 * environment.
 */
#include "support/Display/RunOnX.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include "support/Display/PrivateXServer.h"

namespace {

// The current test once more on the X server given, on the real xcb platform.
OnXRun RunCurrentTestOn(const PrivateXServer &x)
{
    // Without a display no child is started: passed keeps its default false and the output carries
    // the server's reason.
    if (x.display().isEmpty()) {
        OnXRun run;
        run.output = x.errorText();
        return run;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    return RunCurrentTestInChild(environment);
}

} // namespace

OnXRun RunCurrentTestOnX()
{
    // The temporary server lives until the full expression ends, so it outlasts the child.
    return RunCurrentTestOn(PrivateXServer());
}

OnXRun RunCurrentTestOnDesktop(QSize screen)
{
    return RunCurrentTestOn(PrivateXServer(PrivateXServer::WindowManager::Openbox, screen));
}

OnXRun RunCurrentTestOnMonitors(const QList<QRect> &monitors)
{
    return RunCurrentTestOn(PrivateXServer(PrivateXServer::WindowManager::Openbox, monitors));
}

OnXRun RunCurrentTestInChild(const QProcessEnvironment &environment)
{
    OnXRun run;
    // Null outside a running test, so call this only from within one.
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    if (!child.waitForFinished(240000))
        child.kill();
    run.output = QString::fromLocal8Bit(child.readAll());
    // Exit code 0 alone is not enough: a skipped test, or a filter matching nothing, also exits
    // with 0 but reports "0 tests" passed.
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && run.output.contains(QLatin1String("[  PASSED  ] 1 test"));
    return run;
}
