#pragma once

#include <QtGlobal>
#include <atomic>
#include <thread>

// How long a thread has spent in uninterruptible sleep: waiting on the disk (a file synced, a lock
// file made, a page of the program read in) rather than on a server, the network or another
// program. The kernel says it only with delay accounting, which is mostly off; so a thread of its
// own looks at the thread's state every few milliseconds (/proc/self/task/<id>/stat) and adds up
// the time it found the thread so. Time the looking thread itself waited for a processor is not
// counted: it errs towards too little.
class ThreadDiskWait {
public:
    ThreadDiskWait() = default;
    ~ThreadDiskWait();
    ThreadDiskWait(const ThreadDiskWait &) = delete;
    ThreadDiskWait &operator=(const ThreadDiskWait &) = delete;

    // Starts watching the calling thread; false where the kernel does not show thread states.
    bool WatchCallingThread();
    void Stop();
    // Milliseconds found waiting on the disk since the last call.
    qint64 TakeMs();

private:
    void watch(long threadId);

    std::thread m_watcher;
    std::atomic_bool m_stop{false};
    std::atomic<qint64> m_diskNs{0};
    qint64 m_takenNs = 0;
};
