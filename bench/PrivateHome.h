#pragma once

#include <QTemporaryDir>

// Points the known folders at a home of the run's own, so that the settings files a benchmark
// writes leave no trace, and runs headless unless told otherwise. Call before the application
// object is made.
inline void UsePrivateBenchHome(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("VENDREL_MACHINE_FOLDER", (home.path() + QStringLiteral("/machine")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
