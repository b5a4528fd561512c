/*
 * Reads the kernel's memory text from a replaceable path and turns its kilobyte lines into byte
 * counts, from which the load is derived on demand. The path is one value shared by the whole
 * process, so a changed path affects every later query until it is reset.
 */
#include "Platform/Sys/Desktop/MemoryStatus.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <cmath>

namespace Sys {
namespace {

QString &memInfoFileName()
{
    static QString fileName = QStringLiteral("/proc/meminfo");
    return fileName;
}

} // namespace

int MemoryStatus::memoryLoad() const
{
    if (totalPhysical == 0)
        return 0;
    // The values are unsigned: more available than total would wrap round to a huge number, so it
    // counts as nothing used. With 16000 in total and 4000 available, the load is 75.
    const quint64 used = totalPhysical > availablePhysical ? totalPhysical - availablePhysical : 0;
    return int(std::lround(100.0 * double(used) / double(totalPhysical)));
}

MemoryStatus ParseMemInfo(const QByteArray &text)
{
    QHash<QByteArray, quint64> kilobytes;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // Only the number before the unit is kept; lines without a leading number are skipped.
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const quint64 value = parts.value(0).toULongLong(&ok);
        if (ok)
            kilobytes.insert(line.left(colon).trimmed(), value);
    }
    MemoryStatus status;
    // A missing line counts as 0.
    status.totalPhysical = kilobytes.value("MemTotal") * 1024;
    if (kilobytes.contains("MemAvailable")) {
        status.availablePhysical = kilobytes.value("MemAvailable") * 1024;
    } else {
        status.availablePhysical =
            (kilobytes.value("MemFree") + kilobytes.value("Buffers") + kilobytes.value("Cached")) * 1024;
    }
    return status;
}

MemoryStatus QueryMemoryStatus()
{
    QFile file(memInfoFileName());
    // The kernel reports a size of 0 for its files, so read to the end rather than by size.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return ParseMemInfo(file.readAll());
}

void SetMemInfoFileName(const QString &fileName)
{
    memInfoFileName() = fileName;
}

void ResetMemInfoFileName()
{
    memInfoFileName() = QStringLiteral("/proc/meminfo");
}

} // namespace Sys
