// Preloaded into a program (LD_PRELOAD), this makes every sync of a device's lock file (a file
// named "LCK..<device>", as serial ports are locked for other programs) take two seconds, as on
// a disk that is busy writing something else, and no more; every other sync is the system's own.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {

constexpr useconds_t SyncWaitUs = 2000000;

bool isLockFile(int fd)
{
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return std::strstr(target, "/LCK..") != nullptr;
}

using SyncCall = int (*)(int);

int slowSync(int fd, const char *name)
{
    // A lock file's sync is the busy disk's wait alone: the machine's own disk, busy with other
    // programs' writes, would add a wait of its own that nobody can bound.
    const int saved = errno;
    const bool lockFile = isLockFile(fd);
    errno = saved;
    if (lockFile) {
        ::usleep(SyncWaitUs);
        return 0;
    }
    static SyncCall fsyncCall = reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, "fsync"));
    static SyncCall fdatasyncCall = reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, "fdatasync"));
    const SyncCall call = std::strcmp(name, "fsync") == 0 ? fsyncCall : fdatasyncCall;
    return call ? call(fd) : 0;
}

} // namespace

extern "C" int fsync(int fd)
{
    return slowSync(fd, "fsync");
}

extern "C" int fdatasync(int fd)
{
    return slowSync(fd, "fdatasync");
}
