#include "Platform/Sys/Program/InstanceMarker.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace Sys {
namespace {

QString markerPath(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QString fileName = name;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    return folder + QLatin1Char('/') + fileName + QStringLiteral(".lock");
}

} // namespace

InstanceMarker::InstanceMarker(const QString &name) : m_lock(std::make_unique<QLockFile>(markerPath(name)))
{
    // A marker held by a live process never goes stale by age; one left by a process that is
    // gone is taken over.
    m_lock->setStaleLockTime(0);
    m_created = m_lock->tryLock(0);
}

qint64 InstanceMarker::holderProcessId() const
{
    qint64 process = 0;
    QString host;
    QString application;
    if (m_created || !m_lock->getLockInfo(&process, &host, &application))
        return 0;
    return process;
}

InstanceMarker::~InstanceMarker()
{
    release();
}

void InstanceMarker::release()
{
    if (!m_created)
        return;
    m_lock->unlock();
    m_created = false;
}

} // namespace Sys
