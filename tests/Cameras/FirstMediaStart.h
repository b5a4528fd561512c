#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A program on a computer where the media support (GStreamer) has never started: a registry
// file of its own that is not there yet, so every plugin is scanned, by a scanner that takes its
// time as on a busy computer. The start happens once per program, so a test of it runs in a
// program of its own: this test program, run again on that test alone.
namespace FirstMediaStart {

inline constexpr char ChildVariable[] = "VENDREL_FIRST_MEDIA_START_CHILD";

// Whether this program is that program.
inline bool InChild()
{
    return qEnvironmentVariableIsSet(ChildVariable);
}

// Runs the test ("Suite.Name") in such a program and expects it to pass, the plugins scanned.
inline void RunTest(const char *test)
{
    QTemporaryDir registryFolder;
    const QString registry = registryFolder.filePath(QStringLiteral("registry.bin"));
    const QString scanner = registryFolder.filePath(QStringLiteral("slow-scanner"));
    QFile script(scanner);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nsleep 3\nexec " VENDREL_GST_PLUGIN_SCANNER " \"$@\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GST_PLUGIN_SCANNER_1_0"), scanner);
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("GST_REGISTRY_1_0"), registry);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    EXPECT_TRUE(QFile::exists(registry)) << "the plugins were scanned afresh";
}

} // namespace FirstMediaStart
