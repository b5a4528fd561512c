/*
 * Mounts a tmpfs over a folder, fills it through a single file and detaches it on destruction.
 * fill() and free() work by path without looking at the mount, so isMounted() must be true before
 * they are called.
 */
#include "support/Fakes/SmallDisk.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char FillerName[] = ".filler";

} // namespace

SmallDisk::SmallDisk(int kilobytes) : m_path(m_folder.path())
{
    if (m_folder.isValid())
        mount(kilobytes);
}

SmallDisk::SmallDisk(const QString &mountPoint, int kilobytes) : m_path(mountPoint)
{
    mount(kilobytes);
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH succeeds even while a file on the disk is open. This runs before m_folder, a
    // member, removes its folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

void SmallDisk::mount(int kilobytes)
{
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) == 0;
}

void SmallDisk::fill()
{
    // O_APPEND lets a second fill() go on after the existing filler.
    const int fd = ::open(QFile::encodeName(filePath(QLatin1String(FillerName))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    // Bounded: the disk is a few megabytes at most.
    for (int i = 0; i < 100000 && ::write(fd, block.constData(), size_t(block.size())) > 0; ++i) {
    }
    // The last partial block.
    for (int i = 0; i < 4096 && ::write(fd, block.constData(), 1) > 0; ++i) {
    }
    ::close(fd);
}

void SmallDisk::free()
{
    QFile::remove(filePath(QLatin1String(FillerName)));
}
