/*
 * Runs a private cupsd as a child process and drives it with signals, lpadmin and libcups calls.
 * The constructor writes the configuration, starts the daemon and accepts it once that very
 * process is seen listening on the chosen port; then it points libcups and child programs there. A
 * failed start leaves m_running false and a text in m_error. Timed pauses use one helper thread,
 * which shares m_resumeNow with the caller under m_resumerMutex and is joined before another is
 * started or the object goes.
 */
#include "CupsScheduler.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QThread>
#include <cups/cups.h>
#include <unistd.h>
#include "support/Fakes/StoppableChild.h"
#include "support/Fakes/UnreachableServer.h"

namespace {

int freeLoopbackPort()
{
    return ClosedLoopbackPort();
}

// Whether the process holds the socket that listens on that loopback port: the kernel's table of
// TCP sockets names the listening socket's inode, and the process's open files name it too.
bool listensOn(qint64 pid, int port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray address = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QByteArray inode;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        // State 0A is a listening socket; connections accepted on the same port have the same
        // local address but another state. The inode is the tenth column, so shorter lines are
        // passed over, and the heading line never matches the address.
        if (columns.size() > 9 && columns.at(1) == address && columns.at(3) == "0A")
            inode = columns.at(9);
    }
    if (inode.isEmpty())
        return false;
    const QByteArray socket = "socket:[" + inode + "]";
    const QDir files(QStringLiteral("/proc/%1/fd").arg(pid));
    // Entries for sockets are links to names that exist in no folder. QDir counts such dangling
    // links as System, so without that flag the sockets would not be listed.
    for (const QString &name : files.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files | QDir::Dirs)) {
        char target[64] = {};
        // readlink adds no terminating zero, so the text is built from the returned length. A
        // negative length, as for a descriptor closed meanwhile, skips the entry.
        const ssize_t length = ::readlink(QFile::encodeName(files.filePath(name)).constData(), target, sizeof target - 1);
        if (length > 0 && QByteArray(target, int(length)) == socket)
            return true;
    }
    return false;
}

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

CupsScheduler::CupsScheduler()
{
    const QString root = m_folder.path();
    for (const char *sub : {"spool", "cache", "state", "logs", "out", "ppd"})
        QDir(root).mkpath(QLatin1String(sub));
    // The filters run as the scheduler's own user, which must reach the folders.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    // Each hex digit is one of Qt's groups (owner, user, group, other) and 7 is read, write and
    // execute, so whichever user writes the print output can create files here.
    QFile::setPermissions(root + "/out", QFileDevice::Permissions(0x7777));
    // Administration is open to all, so the lpadmin calls in addQueue() and removeQueue() need no
    // password.
    const QByteArray policy = "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n";
    const QByteArray files = "ServerRoot " + root.toUtf8() + "\nRequestRoot " + root.toUtf8() + "/spool\nTempDir " + root.toUtf8() +
                             "/spool\nCacheDir " + root.toUtf8() + "/cache\nStateDir " + root.toUtf8() + "/state\nErrorLog " +
                             root.toUtf8() + "/logs/error_log\nAccessLog " + root.toUtf8() + "/logs/access_log\nPageLog " +
                             root.toUtf8() + "/logs/page_log\nPrintcap " + root.toUtf8() + "/printcap\nFileDevice Yes\n";
    // The free port is only free when it is asked for: another test beside this one may take it
    // before the scheduler does. The scheduler then runs without a port, and what answers there
    // is the other test's (its scheduler, say), whose queues and jobs this test would share. Its
    // own log says so, and the scheduler is started again on another port.
    for (int start = 0; start < 5 && !m_running; ++start) {
        if (m_scheduler.state() != QProcess::NotRunning) {
            m_scheduler.kill();
            m_scheduler.waitForFinished(5000);
        }
        // The log is searched below for a failed listen. A message left from the previous start
        // would make this one look failed too.
        QFile::remove(root + "/logs/error_log");
        m_port = freeLoopbackPort();
        const QByteArray cupsd = "Listen 127.0.0.1:" + QByteArray::number(m_port) +
                                 "\nBrowsing Off\nDefaultAuthType None\nWebInterface No\nLogLevel warn\n"
                                 "PreserveJobFiles No\nPreserveJobHistory Yes\n" + policy;
        if (!writeFile(root + "/cupsd.conf", cupsd) || !writeFile(root + "/cups-files.conf", files)) {
            m_error = QStringLiteral("cannot write the configuration");
            return;
        }
        // The test pauses it: no job control meant for the test may let it go on.
        StoppableChild::KeepOutOfTheTestsJobControl(m_scheduler);
        // With -f cupsd stays in the foreground, so processId() is the process that holds the
        // socket and receives the signals.
        m_scheduler.start(QStringLiteral("/usr/sbin/cupsd"),
                          {QStringLiteral("-f"), QStringLiteral("-c"), root + "/cupsd.conf", QStringLiteral("-s"), root + "/cups-files.conf"});
        if (!m_scheduler.waitForStarted(5000)) {
            m_error = m_scheduler.errorString();
            return;
        }
        // Up to ten seconds for the scheduler itself to listen there; one that could not have
        // the port says so in its log, and is started again on another.
        for (int attempt = 0; attempt < 100 && !m_running && m_scheduler.state() == QProcess::Running; ++attempt) {
            m_running = listensOn(m_scheduler.processId(), m_port);
            QFile log(root + "/logs/error_log");
            // Leaves only the inner loop: m_running is still false, so the outer loop kills this
            // process and tries another port.
            if (!m_running && log.open(QIODevice::ReadOnly) && log.readAll().contains("Unable to open listen socket"))
                break;
            if (!m_running)
                QThread::msleep(100);
        }
    }
    if (!m_running) {
        m_error = QStringLiteral("the scheduler does not answer on a port of its own");
        return;
    }
    const QByteArray server = "127.0.0.1:" + QByteArray::number(m_port);
    // The variable reaches the lpadmin processes, which inherit the environment; cupsSetServer()
    // covers the libcups calls made in this process.
    qputenv("CUPS_SERVER", server);
    cupsSetServer(server.constData());
}

void CupsScheduler::pause()
{
    if (m_scheduler.state() == QProcess::NotRunning)
        return;
    StoppableChild::Stop(m_scheduler.processId());
}

void CupsScheduler::resume()
{
    // A waiting signal is sent at once, not dropped. After pauseThenGoAway() that signal is
    // SIGKILL, so resuming then ends the scheduler.
    stopResumer();
    if (m_scheduler.state() != QProcess::NotRunning)
        ::kill(pid_t(m_scheduler.processId()), SIGCONT);
}

void CupsScheduler::pauseFor(int ms)
{
    pauseThenSignal(ms, SIGCONT);
}

void CupsScheduler::pauseThenGoAway(int ms)
{
    pauseThenSignal(ms, SIGKILL);
}

void CupsScheduler::goAway()
{
    stopResumer();
    if (m_scheduler.state() == QProcess::NotRunning)
        return;
    // SIGKILL also ends a stopped process, so no SIGCONT is needed first.
    m_scheduler.kill();
    m_scheduler.waitForFinished(5000);
}

void CupsScheduler::pauseThenSignal(int ms, int signal)
{
    // Assigning to a std::thread that is still joinable terminates the program, so the earlier one
    // must be joined first.
    stopResumer();
    if (m_scheduler.state() == QProcess::NotRunning)
        return;
    // The thread gets a plain copy of the process id, because QProcess must not be used from a
    // second thread.
    const pid_t pid = pid_t(m_scheduler.processId());
    StoppableChild::Stop(pid);
    // No lock is needed: the old thread is joined and the new one not yet started.
    m_resumeNow = false;
    m_resumer = std::thread([this, pid, ms, signal] {
        std::unique_lock lock(m_resumerMutex);
        // Both a timeout and an early wake lead to the signal. With pauseFor(3000) and resume()
        // after 500 ms, the flag ends the wait and SIGCONT goes out then. The predicate also
        // covers a flag set before the wait begins.
        m_resumerWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_resumeNow; });
        ::kill(pid, signal);
    });
}

void CupsScheduler::stopResumer()
{
    if (!m_resumer.joinable())
        return;
    {
        // Setting the flag under the mutex keeps it from falling between the thread's check and
        // its sleep, where the notification would be lost.
        std::lock_guard lock(m_resumerMutex);
        m_resumeNow = true;
    }
    m_resumerWake.notify_all();
    // Once this returns the signal has been sent and the thread is no longer joinable, so a second
    // call does nothing.
    m_resumer.join();
}

CupsScheduler::~CupsScheduler()
{
    // A stopped process does not act on SIGTERM until it continues, so it must be resumed before
    // terminate(). This also joins the helper thread, which may not be destroyed while joinable.
    resume();
    if (m_scheduler.state() != QProcess::NotRunning) {
        m_scheduler.terminate();
        if (!m_scheduler.waitForFinished(5000))
            m_scheduler.kill();
        m_scheduler.waitForFinished(2000);
    }
    qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

bool CupsScheduler::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 20 seconds. A program that asks a paused scheduler can use all of that and then
    // counts as failed.
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        m_error = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

// The PDF printer's driver with input slots, so that bins can be asked for and chosen.
QString CupsScheduler::writeDriver()
{
    QFile source(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    QByteArray ppd = source.readAll();
    ppd += "\n*OpenUI *InputSlot/Paper Source: PickOne\n*OrderDependency: 20 AnySetup *InputSlot\n*DefaultInputSlot: Upper\n"
           "*InputSlot Upper/Upper Tray: \"\"\n*InputSlot Lower/Lower Tray: \"\"\n*InputSlot Manual/Manual Feed: \"\"\n"
           "*CloseUI: *InputSlot\n";
    const QString path = m_folder.filePath(QStringLiteral("ppd/slots.ppd"));
    // An empty path means that the driver could not be read or written; addQueue() relies on this.
    return writeFile(path, ppd) ? path : QString();
}

bool CupsScheduler::addQueue(const QString &name, bool makeDefault)
{
    const QString driver = writeDriver();
    if (driver.isEmpty()) {
        m_error = QStringLiteral("no driver");
        return false;
    }
    if (!run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                                    QStringLiteral("file://") + outputFile(name), QStringLiteral("-P"), driver}))
        return false;
    // The default can be set only once the queue exists, hence the second call.
    return !makeDefault || run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), name});
}

bool CupsScheduler::removeQueue(const QString &name)
{
    return run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), name});
}

QString CupsScheduler::outputFile(const QString &name) const
{
    return m_folder.filePath(QStringLiteral("out/") + name + QStringLiteral(".prn"));
}

QStringList CupsScheduler::jobAttribute(int jobId, const char *attribute) const
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://127.0.0.1:" + QByteArray::number(m_port) + "/jobs/" + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, attribute);
    QStringList values;
    // cupsDoRequest() frees the request, so only the response is deleted here. With no response or
    // no such attribute the list stays empty; an attribute with two values gives two entries.
    if (ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")) {
        if (ipp_attribute_t *found = ippFindAttribute(response, attribute, IPP_TAG_ZERO)) {
            for (int i = 0; i < ippGetCount(found); ++i)
                values << QString::fromUtf8(ippGetString(found, i, nullptr));
        }
        ippDelete(response);
    }
    return values;
}

int CupsScheduler::completedJobs(const QString &name) const
{
    cups_job_t *jobs = nullptr;
    const QByteArray queue = name.toUtf8();
    // The 0 asks for the jobs of all users. Completed here includes cancelled and aborted jobs,
    // and finished jobs are still listed because the configuration keeps the job history. On
    // failure the count is -1, which cupsFreeJobs() ignores and the caller receives.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 0, CUPS_WHICHJOBS_COMPLETED);
    cupsFreeJobs(count, jobs);
    return count;
}
