#include "App/ThreadDiskWait.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr auto LookEvery = std::chrono::milliseconds(4);
// A look that came much later than asked (the looking thread waited for a processor) counts
// no more than this: what the thread did meanwhile is not known.
constexpr qint64 LongestCountedNs = 100'000'000;

// The state letter of the thread ('R', 'S', 'D', ...), or 0 when it cannot be read.
char threadState(const char *statPath)
{
    FILE *file = std::fopen(statPath, "r");
    if (!file)
        return 0;
    char text[512];
    const size_t size = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[size] = 0;
    // "id (name) S ...": the name may hold blanks and brackets, the state follows the last ')'.
    const char *end = std::strrchr(text, ')');
    return end && end[1] == ' ' ? end[2] : 0;
}

} // namespace

ThreadDiskWait::~ThreadDiskWait()
{
    Stop();
}

bool ThreadDiskWait::WatchCallingThread()
{
    Stop();
    const long threadId = long(::syscall(SYS_gettid));
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/stat", threadId);
    if (threadState(path) == 0)
        return false;
    m_stop = false;
    m_watcher = std::thread([this, threadId] { watch(threadId); });
    return true;
}

void ThreadDiskWait::Stop()
{
    if (!m_watcher.joinable())
        return;
    m_stop = true;
    m_watcher.join();
}

qint64 ThreadDiskWait::TakeMs()
{
    const qint64 total = m_diskNs.load();
    const qint64 taken = (total - m_takenNs) / 1'000'000;
    m_takenNs += taken * 1'000'000;
    return taken;
}

void ThreadDiskWait::watch(long threadId)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/stat", threadId);
    using Clock = std::chrono::steady_clock;
    Clock::time_point before = Clock::now();
    bool wasOnDisk = false;
    while (!m_stop) {
        std::this_thread::sleep_for(LookEvery);
        const bool onDisk = threadState(path) == 'D';
        const Clock::time_point now = Clock::now();
        const qint64 sinceNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now - before).count();
        before = now;
        // Between two looks that both found it so, the whole time; after a change of state,
        // half of it.
        if (onDisk || wasOnDisk)
            m_diskNs += std::min(sinceNs, LongestCountedNs) / (onDisk && wasOnDisk ? 1 : 2);
        wasOnDisk = onDisk;
    }
}
