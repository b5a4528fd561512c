#include <algorithm>
#include <limits>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

namespace {

// The start script in a tree of its own: its setup script, a CMake project that builds nothing,
// a stand-in program, and package tools on the PATH that note every call.
class RunScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid() && tools.isValid());
        const QString repository = QFileInfo(TestEnvironment::sourceDataFolder()).absolutePath();
        ASSERT_TRUE(QDir().mkpath(tree.filePath("scripts")));
        for (const char *script : {"scripts/run", "scripts/setup"}) {
            ASSERT_TRUE(QFile::copy(repository + "/" + script, tree.filePath(script)));
            QFile(tree.filePath(script)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // NONE enables no language, so configuring this project looks for no compiler.
        write(tree.filePath("CMakeLists.txt"), "cmake_minimum_required(VERSION 3.16)\nproject(probe NONE)\nadd_custom_target(vendrel)\nadd_custom_target(vendrel-indicator-sim)\n");
        write(tree.filePath("build/src/App/vendrel"), "#!/bin/sh\necho \"program $*\"\n", true);
        for (const char *tool : {"dpkg-query", "apt-get", "sudo"})
            write(tools.filePath(tool), QStringLiteral("#!/bin/sh\necho %1 >> '%2'\necho 'install ok installed'\n").arg(tool, calls()).toUtf8(), true);
    }

    // A failed ASSERT here returns from this function only; SetUp carries on with its next step.
    static void write(const QString &path, const QByteArray &text, bool executable = false)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        if (executable)
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString calls() const { return tools.filePath("calls.txt"); }
    int packageChecks() const
    {
        QFile file(calls());
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    // The script's output and how long it took.
    std::pair<QString, qint64> run()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", tools.path() + ":" + environment.value("PATH"));
        environment.insert("VENDREL_BUILD_DIR", "build");
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        process.start(tree.filePath("scripts/run"), {"--name", "north"});
        EXPECT_TRUE(process.waitForFinished(60000));
        const qint64 elapsed = clock.elapsed();
        EXPECT_EQ(process.exitCode(), 0);
        return {QString::fromLocal8Bit(process.readAll()), elapsed};
    }

    QTemporaryDir tree;
    QTemporaryDir tools;
};

TEST_F(RunScriptTest, AnUnchangedTreeStartsWithoutThePackageCheckOrAConfigure)
{
    const auto [first, firstTime] = run();
    EXPECT_TRUE(first.contains("program --name north")) << first.toStdString();
    EXPECT_GT(packageChecks(), 0) << "the first start checks the packages";
    const int checked = packageChecks();

    // The best of three starts: the tests run side by side, and one start may wait for the cores.
    qint64 secondTime = std::numeric_limits<qint64>::max();
    // Starts of 1400, 600 and 900 ms leave 600, which passes the limit below; the output and the
    // package count must hold in all three.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto [second, elapsed] = run();
        EXPECT_TRUE(second.contains("program --name north")) << second.toStdString();
        EXPECT_EQ(packageChecks(), checked) << "an unchanged package list is not checked again";
        EXPECT_FALSE(second.contains("Configuring")) << second.toStdString();
        secondTime = std::min(secondTime, elapsed);
    }
    EXPECT_LT(secondTime, 1000) << "first start " << firstTime << " ms";

    // A changed package list is checked again.
    QFile setup(tree.filePath("scripts/setup"));
    // Append keeps the script's content and its execute permission, and the added line is a shell
    // comment, so only the file changes, not what it does.
    ASSERT_TRUE(setup.open(QIODevice::Append));
    setup.write("# one more line\n");
    setup.close();
    const auto [third, thirdTime] = run();
    EXPECT_GT(packageChecks(), checked);
}

} // namespace
