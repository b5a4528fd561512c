#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

// The main of a benchmark that runs the program's modules: a private home (so that the data
// and settings folders are the run's own), a headless application, the benchmarks, and the
// program's own end before the application goes.
inline int RunProgramBenchmarks(int argc, char **argv, const std::function<void()> &start, const std::function<void()> &end)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vendrel-bench-home-XXXXXX"));
    const QByteArray base = home.path().toLocal8Bit();
    qputenv("HOME", base);
    qputenv("XDG_DATA_HOME", base + "/share");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("VENDREL_MACHINE_FOLDER", base + "/machine");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendrel"));
    benchmark::Initialize(&argc, argv);
    if (start)
        start();
    benchmark::RunSpecifiedBenchmarks();
    if (end)
        end();
    benchmark::Shutdown();
    return 0;
}
