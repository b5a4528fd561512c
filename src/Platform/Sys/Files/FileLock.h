#pragma once

#include <QString>

namespace Sys {

// An exclusive lock between processes, held on a lock file beside the file it guards. The
// system holds the lock, not the file's content, so a lock file left behind by a crash (empty,
// or naming a process that is gone) is taken over at once. The holder's process number is
// written into the file for the message of a process that has to wait; writing it is allowed to
// fail (a full disk) without losing the lock.
class FileLock {
public:
    enum class Status {
        Unlocked,
        Locked,
        HeldByOther,  // another running process holds it (holderProcessId() when known)
        CannotCreate, // the lock file cannot be made: systemError() says why
    };

    explicit FileLock(QString lockFileName);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits at most `timeoutMs` for a holder to let go; a lock file that cannot be made fails at once.
    bool tryLock(int timeoutMs);
    // Lets go and removes the lock file.
    void unlock();

    Status status() const { return m_status; }
    int systemError() const { return m_systemError; }
    qint64 holderProcessId() const { return m_holder; }
    QString fileName() const { return m_fileName; }

private:
    bool attempt();

    QString m_fileName;
    int m_fd = -1;
    Status m_status = Status::Unlocked;
    int m_systemError = 0;
    qint64 m_holder = 0;
};

} // namespace Sys
