#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

#include "PrivateHome.h"

// The main of a benchmark that runs the program's modules: a private home (so that the data
// and settings folders are the run's own), a headless application, the benchmarks, and the
// program's own end before the application goes.
inline int RunProgramBenchmarks(int argc, char **argv, const std::function<void()> &start, const std::function<void()> &end)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vendrel-bench-home-XXXXXX"));
    UsePrivateBenchHome(home);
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
