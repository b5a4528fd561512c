#include "Platform/Sys/Files/FileLock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sys {

namespace {

constexpr int RetryPauseMs = 20;

qint64 readProcessId(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    return n > 0 ? QByteArray(text, int(n)).trimmed().toLongLong() : 0;
}

} // namespace

FileLock::FileLock(QString lockFileName) : m_fileName(std::move(lockFileName)) {}

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::attempt()
{
    const QByteArray path = QFile::encodeName(m_fileName);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_status = Status::CannotCreate;
        m_systemError = errno;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_status = Status::HeldByOther;
        m_holder = readProcessId(fd);
        ::close(fd);
        return false;
    }
    // The previous holder may have removed the file between our open and our lock: then we hold
    // a lock nobody else sees, and must lock the file that is there now.
    struct stat held {}, current {};
    if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &current) != 0 || held.st_ino != current.st_ino
        || held.st_dev != current.st_dev) {
        ::close(fd);
        m_status = Status::HeldByOther;
        return false;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size()) {
        // The lock holds without the number (a full disk): waiters just cannot name us.
    }
    m_fd = fd;
    m_status = Status::Locked;
    m_holder = 0;
    return true;
}

bool FileLock::tryLock(int timeoutMs)
{
    if (m_status == Status::Locked)
        return true;
    QElapsedTimer clock;
    clock.start();
    // Bounded by the time-out; a lock file that cannot be made does not get better by waiting.
    while (!attempt()) {
        if (m_status == Status::CannotCreate || clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(RetryPauseMs);
    }
    return true;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that a waiter who opened it sees the change and opens anew.
    ::unlink(QFile::encodeName(m_fileName).constData());
    ::close(m_fd);
    m_fd = -1;
    m_status = Status::Unlocked;
}

} // namespace Sys
