#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

// A child process that a test stops (SIGSTOP) and lets go on (SIGCONT) to stand for a server, a
// device or a window manager that hangs.
namespace StoppableChild {

// Before the start: the child gets a session of its own, so that a stop, go-on or hang-up meant
// for the test's process group (a shell's job control, a runner that freezes and thaws its jobs)
// neither lets it go on nor makes it hang up in the middle of a test. It still ends with the
// test.
inline void KeepOutOfTheTestsJobControl(QProcess &process)
{
    process.setChildProcessModifier([] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
}

// Whether the kernel has the process stopped ("T" in its status).
inline bool IsStopped(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName > 0 && line.mid(afterName + 2, 1) == "T";
}

// Stops the process and waits (up to two seconds) until it is stopped: a stop is delivered when
// the process next runs, which on a busy computer may be a while, and a question asked meanwhile
// would be answered.
inline void Stop(qint64 pid)
{
    ::kill(pid_t(pid), SIGSTOP);
    for (int attempt = 0; attempt < 200 && !IsStopped(pid); ++attempt)
        QThread::msleep(10);
}

inline void LetGoOn(qint64 pid)
{
    ::kill(pid_t(pid), SIGCONT);
}

} // namespace StoppableChild
