#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Physical memory facts of the computer, as the operating system reports them (on Linux the
// kernel's /proc/meminfo).
namespace Sys {

struct MemoryStatus {
    quint64 totalPhysical = 0;     // bytes
    quint64 availablePhysical = 0; // bytes
    // Percent of physical memory in use, 0 to 100.
    int memoryLoad() const;
};

// One query of the operating system; zeros when it cannot be asked.
MemoryStatus QueryMemoryStatus();

// The facts of a /proc/meminfo text ("MemTotal:  16318412 kB" ...). Kernels before 3.14 have no
// MemAvailable line; free memory, buffers and page cache stand in for it there.
MemoryStatus ParseMemInfo(const QByteArray &text);

// Where the facts are read from; a test points it at a fixture file.
void SetMemInfoFileName(const QString &fileName);
void ResetMemInfoFileName();

} // namespace Sys
