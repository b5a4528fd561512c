#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <initializer_list>

// How much a benchmark does. A smoke run (VENDREL_BENCH_SMOKE=1: the suite runs every benchmark
// once, so that one that no longer runs to its end is seen at once) takes the smallest data, one
// repetition and one iteration: it proves the benchmark runs, its times are no figures.
inline bool BenchSmoke()
{
    return qEnvironmentVariableIntValue("VENDREL_BENCH_SMOKE") == 1;
}

// The count of a run for figures, or of a smoke run.
inline int BenchCount(int figures, int smoke)
{
    return BenchSmoke() ? smoke : figures;
}

// The sizes a benchmark runs at: all of them for figures, the smallest (the first) in a smoke run.
inline void BenchSizes(benchmark::internal::Benchmark *benchmark, std::initializer_list<int64_t> sizes)
{
    for (const int64_t size : sizes) {
        benchmark->Arg(size);
        if (BenchSmoke())
            return;
    }
}

// Where a benchmark keeps the data it generates for its next run: a folder of this build's own
// beside the benchmark programs, readable by its owner only. Never a fixed name in the shared
// temporary folder, which any other run (or user) could have made, filled or changed meanwhile.
inline QString BenchKeptFile(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/kept-data");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + QLatin1Char('/') + (BenchSmoke() ? QStringLiteral("smoke-") : QString()) + name;
}
