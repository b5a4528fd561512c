/*
 * Watches directories through one inotify descriptor and tells registered handlers of changes.
 * Registrations are kept in one TMonitorInfo per directory path, and FWatchUsers leads from a
 * kernel watch number back to the infos it serves. The worker thread reads records, turns them
 * into relative paths and queues reports; these run later on the application's thread and look
 * their info up again by generation, because it may have gone. FSync guards the lists and watch
 * tables. The worker must be joined before the descriptors are closed.
 */
#include "Helper/Monitor/FileSystemMonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSet>
#include <QThread>
#include <QtDebug>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "Database/Log/DMLog.h"
#include "Helper/Monitor/InotifyRecords.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

// The read buffer size of every monitor of the program; each new monitor sets it afresh.
std::atomic<int> processBufferSize{65536};
// Room for one record with the longest file name, 16 + 255 + 1 = 272 bytes on Linux. A read into
// less could fail on a single long name.
constexpr int minimumBufferSize = int(sizeof(inotify_event)) + NAME_MAX + 1;
// The existence check of the watched directories runs after this long without any change.
constexpr int quietCheckMs = 5000;
// How long the second half of a move may lag behind the first.
constexpr int moveWaitMs = 50;

// The flag belongs to the handler: one without it hears only of direct entries, even when another
// handler has the whole tree watched.
struct TDirectoryHandlerInfo {
    TMonitorChangeHandler Handler;
    bool WatchSubtree = false;
};

// One watched directory with its registrations and the inotify watches that serve it.
struct TMonitorInfo {
    // Used once per monitor. Queued reports carry it in place of a pointer, so a late report
    // cannot reach a new info that happens to have the same address or directory.
    quint64 Generation = 0;
    QString Directory;
    // The union of what the registrations of this directory asked for. It grows with new ones and
    // is not narrowed when one is removed, so a handler can hear of kinds that only another
    // registration wanted.
    TNotifyFlags NotifyFilter;
    QList<TDirectoryHandlerInfo> DirectoryHandlers;
    // Keyed by the full normalized path, the same form that RunHandlers builds from Directory and
    // the relative path.
    QMap<QString, QList<TMonitorChangeHandler>> FileHandlers;
    // Must be kept in step with DirectoryHandlers, since watchMask and the handling of new
    // sub-directories go by this flag.
    bool WatchSubtree = false;
    // Watch number to the watched directory relative to `Directory` ("" for itself).
    QHash<int, QString> Watches;

    bool hasRegistrations() const { return !DirectoryHandlers.isEmpty() || !FileHandlers.isEmpty(); }
    bool anySubtreeHandler() const
    {
        return std::any_of(DirectoryHandlers.cbegin(), DirectoryHandlers.cend(), [](const TDirectoryHandlerInfo &h) { return h.WatchSubtree; });
    }
    // A file handler that wants writes also hears of its file being replaced by a rename (the
    // way many programs save on Linux).
    bool followsReplacedFiles() const { return !FileHandlers.isEmpty() && (NotifyFilter & (nfSize | nfLastWrite)); }
};

// FileHandlers is for the extra report of a replaced file, which the directory handlers do not
// get.
enum class TReportTarget { All, FileHandlers };

// The path of an entry below a directory; either may be relative to a watched directory, and
// an empty one stands for that directory itself.
QString joinPath(const QString &directory, const QString &relative)
{
    if (relative.isEmpty())
        return directory;
    if (directory.isEmpty())
        return relative;
    // The root already ends in a slash: / and etc give /etc, while sub and a.txt give sub/a.txt.
    return directory.endsWith(QLatin1Char('/')) ? directory + relative : directory + QLatin1Char('/') + relative;
}

// The mask may be wider than the filter, as the monitor needs some events for itself; reports then
// keeps the surplus from the handlers. A file handler with nfLastWrite alone leads to modify,
// close-write, create and moved-to events besides the two self events.
quint32 watchMask(const TMonitorInfo &info)
{
    const TNotifyFlags flags = info.NotifyFilter;
    quint32 mask = IN_DELETE_SELF | IN_MOVE_SELF;
    if (flags & (nfFileName | nfDirName))
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (flags & (nfAttributes | nfSecurity))
        mask |= IN_ATTRIB;
    if (flags & (nfSize | nfLastWrite))
        mask |= IN_MODIFY | IN_CLOSE_WRITE;
    if (flags & nfLastAccess)
        mask |= IN_ACCESS;
    if (flags & nfCreation)
        mask |= IN_CREATE;
    // Following the tree needs its new and moved sub-directories.
    if (info.WatchSubtree)
        mask |= IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO;
    if (info.followsReplacedFiles())
        mask |= IN_CREATE | IN_MOVED_TO;
    return mask;
}

// Whether the directory's filter asks for the event.
bool reports(TNotifyFlags flags, quint32 mask)
{
    // A record about a sub-directory is judged by nfDirName, any other by nfFileName. With
    // nfFileName alone a new file is reported and a new folder is not. A creation also passes for
    // nfCreation, a deletion or move does not.
    const TNotifyFlags names = (mask & IN_ISDIR) ? TNotifyFlags(nfDirName) : TNotifyFlags(nfFileName);
    if (mask & IN_CREATE)
        return flags & (names | nfCreation);
    if (mask & (IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
        return flags & names;
    if (mask & IN_ATTRIB)
        return flags & (nfAttributes | nfSecurity);
    if (mask & (IN_MODIFY | IN_CLOSE_WRITE))
        return flags & (nfSize | nfLastWrite);
    if (mask & IN_ACCESS)
        return flags & nfLastAccess;
    return false;
}

QString systemReason(int error)
{
    // The system's own text for this code speaks of a full disk, which would mislead here: inotify
    // uses it for the limit on watches.
    if (error == ENOSPC)
        return QStringLiteral("the number of watched folders has reached this user's limit (/proc/sys/fs/inotify/max_user_watches)");
    if (error == EMFILE)
        return QStringLiteral("the number of file system monitors has reached this user's limit (/proc/sys/fs/inotify/max_user_instances)");
    return QString::fromLocal8Bit(std::strerror(error));
}

// A directory that cannot be watched for a reason of its own (gone, not a directory, not
// readable) is no error of the monitor.
bool isDirectoryProblem(int error)
{
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM || error == ELOOP || error == ENAMETOOLONG;
}

// Must be owned by a shared_ptr, because Queue hands out weak references to the monitor; without
// an owner these are empty and the reports are lost. The registration calls take FSync themselves,
// while HandleRead and the methods below it expect the caller to hold it.
class TFileSystemMonitor final : public IFileSystemMonitor, public std::enable_shared_from_this<TFileSystemMonitor> {
public:
    TFileSystemMonitor();
    ~TFileSystemMonitor() override;

    int GetBufferSize() const override { return processBufferSize; }
    void SetBufferSize(int bytes) override { processBufferSize = bytes; }
    bool AddDirectory(const QString &directory, const TMonitorChangeHandler &handler, bool watchSubtree, TNotifyFlags notifyFlags) override;
    bool AddFile(const QString &fileName, const TMonitorChangeHandler &handler, TNotifyFlags notifyFlags) override;
    bool RemoveDirectory(const QString &directory, const TMonitorChangeHandler &handler) override;
    bool RemoveFile(const QString &fileName, const TMonitorChangeHandler &handler) override;
    bool IsActive() const override;

    void FeedRecords(const QByteArray &bytes);

private:
    // Registration.
    bool Register(const QString &directory, const QString &fileName, const TMonitorChangeHandler &handler, bool watchSubtree,
                  TNotifyFlags notifyFlags);
    void AddRegistration(TMonitorInfo *info, const QString &fileName, const TMonitorChangeHandler &handler, bool watchSubtree);
    TMonitorInfo *Find(const QString &directory) const;
    TMonitorInfo *FindGeneration(quint64 generation) const;
    int AddWatch(TMonitorInfo *info, const QString &relative, bool raise);
    void AddSubtreeWatches(TMonitorInfo *info, const QString &relative, bool reportEntries, bool raise);
    void AddNewDirectory(TMonitorInfo *info, const QString &relative);
    void DropWatches(TMonitorInfo *info, const QString &relative);
    void RenameWatches(TMonitorInfo *info, const QString &from, const QString &to);
    void UpdateMasks(TMonitorInfo *info);
    void RemoveInfo(TMonitorInfo *info);
    void Start();
    void Stop();

    // The worker and what it reads.
    void WorkerLoop();
    void HandleRead(const char *bytes, qsizetype length);
    void HandleRecord(const TInotifyRecord &record);
    void HandleWatchGone(const TInotifyRecord &record);
    void HandleEntry(const TInotifyRecord &record);
    void HandleMovePair(const TInotifyRecord &from, const TInotifyRecord &to);
    void HandleMovedOut(const TInotifyRecord &from, TMonitorInfo *only = nullptr);
    void HandleMovedIn(const TInotifyRecord &to, TMonitorInfo *only = nullptr);
    void FlushPendingMoves(bool all);
    void CheckVanishedDirectories();
    void HandleOverflow();
    QList<TMonitorInfo *> UsersOf(int watch) const;

    // Reports to the main thread.
    void ReportReplacedFile(TMonitorInfo *info, const QString &relative);
    void LaunchHandlers(TMonitorInfo *info, const QString &relative, TFileChangeType changeType, TReportTarget target = TReportTarget::All);
    void RunHandlers(quint64 generation, const QString &relative, TFileChangeType changeType, TReportTarget target);
    void MonitoredDirectoryRemoved(TMonitorInfo *info);
    void LogOnce(const QString &key, const QString &message, const QString &detail);
    template <typename Call>
    void Queue(Call call);

    int FInotify = -1;
    int FStopEvent = -1;
    // Owns its infos. A pointer kept elsewhere is valid only while this list still contains it.
    QList<TMonitorInfo *> FMonitorList;
    // The kernel gives one watch number per directory and descriptor, so registrations whose trees
    // overlap share it. The list tells who still needs the watch.
    QHash<int, QList<TMonitorInfo *>> FWatchUsers;
    std::unique_ptr<QThread> FWorkerThread;
    // Recursive, because RunHandlers holds it while a handler may add or remove registrations on
    // the same thread.
    mutable QRecursiveMutex FSync;
    QObject *FContext = nullptr;
    quint64 FNextGeneration = 1;
    struct TPendingMove {
        TInotifyRecord Record;
        // Set once the record has outlasted the read it came in; the next flush then gives up on
        // its second half.
        bool FromEarlierRead = false;
    };
    std::vector<TPendingMove> FPendingMoves;
    QSet<QString> FLogged;
};

TFileSystemMonitor::TFileSystemMonitor()
{
    processBufferSize = 65536;
    FInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (FInotify < 0)
        throw VdError(QStringLiteral("Failed to create the file system monitor: %1.").arg(systemReason(errno)));
    // Wakes the worker out of poll when the monitor stops.
    FStopEvent = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (FStopEvent < 0) {
        // Kept before close, which may change errno.
        const int error = errno;
        ::close(FInotify);
        throw VdError(QStringLiteral("Failed to create the file system monitor: %1.").arg(systemReason(error)));
    }
    // Reports run where the program's handlers live.
    FContext = new QObject;
    if (QCoreApplication *app = QCoreApplication::instance())
        FContext->moveToThread(app->thread());
}

TFileSystemMonitor::~TFileSystemMonitor()
{
    // The worker uses the lists and both descriptors, so it must have ended before they go.
    Stop();
    // Reports still queued hold no reference and find the monitor gone.
    if (QCoreApplication::instance())
        FContext->deleteLater();
    else
        delete FContext;
    QMutexLocker lock(&FSync);
    for (TMonitorInfo *info : std::as_const(FMonitorList))
        delete info;
    FMonitorList.clear();
    ::close(FStopEvent);
    ::close(FInotify);
}

bool TFileSystemMonitor::IsActive() const
{
    QMutexLocker lock(&FSync);
    return FWorkerThread && !FWorkerThread->isFinished();
}

TMonitorInfo *TFileSystemMonitor::Find(const QString &directory) const
{
    for (TMonitorInfo *info : FMonitorList)
        if (info->Directory == directory)
            return info;
    return nullptr;
}

TMonitorInfo *TFileSystemMonitor::FindGeneration(quint64 generation) const
{
    for (TMonitorInfo *info : FMonitorList)
        if (info->Generation == generation)
            return info;
    return nullptr;
}

QList<TMonitorInfo *> TFileSystemMonitor::UsersOf(int watch) const
{
    // Gives a copy, so callers can remove infos and watches while they go through it.
    return FWatchUsers.value(watch);
}

bool TFileSystemMonitor::AddDirectory(const QString &directory, const TMonitorChangeHandler &handler, bool watchSubtree, TNotifyFlags notifyFlags)
{
    return Register(directory, QString(), handler, watchSubtree, notifyFlags);
}

bool TFileSystemMonitor::AddFile(const QString &fileName, const TMonitorChangeHandler &handler, TNotifyFlags notifyFlags)
{
    const QString file = NormalizeMonitorPath(fileName);
    if (file.isEmpty())
        return false;
    // The file need not exist, but its directory must. For /data/in/a.txt the info is that of
    // /data/in and the full path is the key in FileHandlers.
    return Register(QFileInfo(file).path(), file, handler, false, notifyFlags);
}

void TFileSystemMonitor::AddRegistration(TMonitorInfo *info, const QString &fileName, const TMonitorChangeHandler &handler, bool watchSubtree)
{
    if (!fileName.isEmpty())
        info->FileHandlers[fileName].append(handler);
    else
        info->DirectoryHandlers.append(TDirectoryHandlerInfo{handler, watchSubtree});
}

bool TFileSystemMonitor::Register(const QString &directory, const QString &fileName, const TMonitorChangeHandler &handler, bool watchSubtree,
                                  TNotifyFlags notifyFlags)
{
    // Held to the end: a worker that is already running may read records of the new watch at once,
    // but handles them only when the info is complete.
    QMutexLocker lock(&FSync);
    if (handler.isEmpty())
        return false;
    const QString path = NormalizeMonitorPath(directory);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    const bool subtree = fileName.isEmpty() && watchSubtree;

    if (TMonitorInfo *info = Find(path)) {
        const bool hadSubtree = info->WatchSubtree;
        const bool followedReplaced = info->followsReplacedFiles();
        AddRegistration(info, fileName, handler, subtree);
        // Bits the filter did not have yet. A directory registered with nfFileName and now with
        // nfLastWrite as well needs a wider kernel mask, or the writes would not arrive.
        const bool widened = (notifyFlags & ~info->NotifyFilter) != 0;
        info->NotifyFilter |= notifyFlags;
        info->WatchSubtree = info->anySubtreeHandler();
        if (widened || info->WatchSubtree != hadSubtree || info->followsReplacedFiles() != followedReplaced)
            UpdateMasks(info);
        // Needed only on the change from no subtree to subtree, since until then just the
        // directory itself was watched. Entries found are not reported, as they were there before.
        if (info->WatchSubtree && !hadSubtree)
            AddSubtreeWatches(info, QString(), false, true);
        return true;
    }

    auto *info = new TMonitorInfo;
    info->Generation = FNextGeneration++;
    info->Directory = path;
    info->NotifyFilter = notifyFlags;
    info->WatchSubtree = subtree;
    AddRegistration(info, fileName, handler, subtree);
    try {
        // The watch is made before the info enters the list, so a directory that cannot be watched
        // leaves nothing to undo but the info itself.
        if (AddWatch(info, QString(), true) < 0) {
            delete info;
            return false;
        }
        FMonitorList.append(info);
        if (subtree)
            AddSubtreeWatches(info, QString(), false, true);
        if (!FWorkerThread)
            Start();
    } catch (...) {
        // Once in the list, the info may have watches in the kernel, which RemoveInfo ends.
        // Otherwise the first AddWatch threw and only the memory is left to free.
        if (FMonitorList.contains(info))
            RemoveInfo(info);
        else
            delete info;
        throw;
    }
    return true;
}

// The watch of one directory of the info's tree; -1 when the directory cannot be watched.
int TFileSystemMonitor::AddWatch(TMonitorInfo *info, const QString &relative, bool raise)
{
    const QString path = joinPath(info->Directory, relative);
    // Several registered trees may meet at one directory: masks only ever grow.
    const int watch = inotify_add_watch(FInotify, QFile::encodeName(path).constData(), watchMask(*info) | IN_MASK_ADD | IN_ONLYDIR | IN_EXCL_UNLINK);
    if (watch < 0) {
        const int error = errno;
        if (isDirectoryProblem(error))
            return -1;
        // Raised for registration calls, whose caller can catch it. The worker passes false and
        // gets a log entry, as nobody would catch an exception on its thread.
        if (raise)
            throw VdError(QStringLiteral("Failed to start directory monitoring. %1: %2.").arg(QDir::toNativeSeparators(path), systemReason(error)));
        LogOnce(QStringLiteral("watch"), QStringLiteral("A folder could not be watched."), systemReason(error));
        return -1;
    }
    // Adding a directory again returns the same number, so this refreshes the path and the test
    // below keeps the info from being listed twice.
    info->Watches.insert(watch, relative);
    QList<TMonitorInfo *> &users = FWatchUsers[watch];
    if (!users.contains(info))
        users.append(info);
    return watch;
}

// Watches every sub-directory below the relative one; reports each entry found as added when
// asked (the entries of a directory that was made or moved in before its watch stood).
void TFileSystemMonitor::AddSubtreeWatches(TMonitorInfo *info, const QString &relative, bool reportEntries, bool raise)
{
    const QDir directory(joinPath(info->Directory, relative));
    const QFileInfoList entries = directory.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString child = relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
        // Links to directories are not followed; a link to a parent would otherwise send the
        // recursion round in circles.
        const bool isDirectory = entry.isDir() && !entry.isSymLink();
        // Judged as if the kernel had sent a creation record, so entries found by listing pass the
        // same filter as entries told by the kernel.
        if (reportEntries && reports(info->NotifyFilter, IN_CREATE | (isDirectory ? IN_ISDIR : 0)))
            LaunchHandlers(info, child, fcAdded);
        // The watch stands before the directory is listed: an entry made in between may be told
        // twice, but is not missed.
        if (isDirectory && AddWatch(info, child, raise) >= 0)
            AddSubtreeWatches(info, child, reportEntries, raise);
    }
}

void TFileSystemMonitor::AddNewDirectory(TMonitorInfo *info, const QString &relative)
{
    // The listing of a new parent may have found this directory before its own creation record is
    // handled. Without the test its entries would be reported a second time.
    if (info->Watches.key(relative, -1) >= 0)
        return;
    if (AddWatch(info, relative, false) >= 0)
        AddSubtreeWatches(info, relative, true, false);
}

// Ends the info's watches of the relative directory and of everything below it ("" for all).
void TFileSystemMonitor::DropWatches(TMonitorInfo *info, const QString &relative)
{
    // The slash keeps neighbours apart: dropping a takes a and a/b, but not ab.
    const QString below = relative + QLatin1Char('/');
    for (auto it = info->Watches.begin(); it != info->Watches.end();) {
        if (!relative.isEmpty() && it.value() != relative && !it.value().startsWith(below)) {
            ++it;
            continue;
        }
        const int watch = it.key();
        it = info->Watches.erase(it);
        auto users = FWatchUsers.find(watch);
        if (users == FWatchUsers.end())
            continue;
        users->removeAll(info);
        // Another tree may still need the watch, so it ends in the kernel only with its last user.
        if (users->isEmpty()) {
            FWatchUsers.erase(users);
            inotify_rm_watch(FInotify, watch); // gone already when the kernel dropped it
        }
    }
}

void TFileSystemMonitor::RenameWatches(TMonitorInfo *info, const QString &from, const QString &to)
{
    // The kernel's watch follows the directory itself, so only the recorded paths change: with a
    // renamed to b, a/c becomes b plus /c.
    const QString below = from + QLatin1Char('/');
    for (auto it = info->Watches.begin(); it != info->Watches.end(); ++it) {
        if (it.value() == from)
            it.value() = to;
        else if (it.value().startsWith(below))
            it.value() = to + it.value().mid(from.size());
    }
}

void TFileSystemMonitor::UpdateMasks(TMonitorInfo *info)
{
    // The mask of a watch is changed by adding its path again. IN_MASK_ADD keeps the bits that
    // another tree sharing the watch depends on.
    const quint32 mask = watchMask(*info) | IN_MASK_ADD | IN_ONLYDIR | IN_EXCL_UNLINK;
    for (auto it = info->Watches.cbegin(); it != info->Watches.cend(); ++it)
        inotify_add_watch(FInotify, QFile::encodeName(joinPath(info->Directory, it.value())).constData(), mask);
}

void TFileSystemMonitor::RemoveInfo(TMonitorInfo *info)
{
    // The caller's pointer is dead after this method. Loops over copied lists notice that by
    // testing FMonitorList before they touch an info.
    FMonitorList.removeAll(info);
    DropWatches(info, QString());
    delete info;
}

bool TFileSystemMonitor::RemoveDirectory(const QString &directory, const TMonitorChangeHandler &handler)
{
    QMutexLocker lock(&FSync);
    TMonitorInfo *info = Find(NormalizeMonitorPath(directory));
    if (!info)
        return false;
    bool removed = false;
    // Searched from the end, so the newest of several equal registrations goes, and just one per
    // call: a handler added twice must be removed twice.
    for (qsizetype i = info->DirectoryHandlers.size() - 1; i >= 0; --i) {
        if (info->DirectoryHandlers[i].Handler == handler) {
            info->DirectoryHandlers.removeAt(i);
            removed = true;
            break;
        }
    }
    if (!removed)
        return false;
    if (!info->hasRegistrations()) {
        RemoveInfo(info);
        return true;
    }
    const bool hadSubtree = info->WatchSubtree;
    info->WatchSubtree = info->anySubtreeHandler();
    if (hadSubtree && !info->WatchSubtree) {
        // Only the directory's own watch stays.
        const int own = info->Watches.key(QString(), -1);
        // A copy, since DropWatches erases from the original. Dropping a directory takes
        // everything below it along, so later rounds may find nothing left to do.
        const QHash<int, QString> watches = info->Watches;
        for (auto it = watches.cbegin(); it != watches.cend(); ++it)
            if (it.key() != own)
                DropWatches(info, it.value());
    }
    return true;
}

bool TFileSystemMonitor::RemoveFile(const QString &fileName, const TMonitorChangeHandler &handler)
{
    QMutexLocker lock(&FSync);
    const QString file = NormalizeMonitorPath(fileName);
    TMonitorInfo *info = Find(QFileInfo(file).path());
    if (!info)
        return false;
    auto entry = info->FileHandlers.find(file);
    if (entry == info->FileHandlers.end() || !entry->removeOne(handler))
        return false;
    // A file without handlers must lose its key, because hasRegistrations tests the map itself;
    // with an empty list left in it the info would stay forever.
    if (entry->isEmpty())
        info->FileHandlers.erase(entry);
    if (!info->hasRegistrations())
        RemoveInfo(info);
    return true;
}

void TFileSystemMonitor::Start()
{
    // Register calls this with FSync held. The thread is not stopped when the last registration
    // goes, only by the destructor.
    if (FWorkerThread)
        return;
    FWorkerThread.reset(QThread::create([this] { WorkerLoop(); }));
    FWorkerThread->setObjectName(QStringLiteral("File System Monitor"));
    FWorkerThread->start();
}

void TFileSystemMonitor::Stop()
{
    {
        QMutexLocker lock(&FSync);
        if (FWorkerThread && !FWorkerThread->isFinished()) {
            const quint64 one = 1;
            [[maybe_unused]] const ssize_t written = ::write(FStopEvent, &one, sizeof one);
        }
    }
    // Waits without FSync: the worker may need the lock to finish its round, and holding it here
    // would block both threads.
    if (FWorkerThread) {
        FWorkerThread->wait();
        FWorkerThread.reset();
    }
}

// ---- The worker ----

void TFileSystemMonitor::WorkerLoop()
{
    std::vector<char> buffer;
    while (true) {
        pollfd descriptors[2] = {{FInotify, POLLIN, 0}, {FStopEvent, POLLIN, 0}};
        bool movesPending = false;
        {
            // Taken only for this look and for the handling below, not during poll, so
            // registrations do not have to wait for a quiet worker.
            QMutexLocker lock(&FSync);
            movesPending = !FPendingMoves.empty();
        }
        // Waits 50 ms while half a move is open, else 5000 ms. The check for vanished directories
        // thus needs a quiet spell, and steady changes put it off.
        const int ready = ::poll(descriptors, 2, movesPending ? moveWaitMs : quietCheckMs);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (descriptors[1].revents)
            break;
        if (ready == 0) {
            QMutexLocker lock(&FSync);
            if (movesPending)
                FlushPendingMoves(true);
            else
                CheckVanishedDirectories();
            continue;
        }
        if (!(descriptors[0].revents & POLLIN))
            continue;
        // Sized anew for each read, so a call of SetBufferSize takes effect with the next one.
        buffer.resize(size_t(std::max(minimumBufferSize, processBufferSize.load())));
        const ssize_t length = ::read(FInotify, buffer.data(), buffer.size());
        if (length < 0) {
            // The record stays in the kernel's queue, so a later round can read it into a larger
            // buffer.
            if (errno == EINVAL) // a record larger than the buffer
                processBufferSize = std::max(minimumBufferSize, processBufferSize * 2);
            continue;
        }
        QMutexLocker lock(&FSync);
        HandleRead(buffer.data(), length);
    }
}

// Handles the bytes on the caller's thread just as the worker handles a read. Records whose watch
// number this monitor does not know are ignored, an overflow record excepted.
void TFileSystemMonitor::FeedRecords(const QByteArray &bytes)
{
    QMutexLocker lock(&FSync);
    HandleRead(bytes.constData(), bytes.size());
}

void TFileSystemMonitor::HandleRead(const char *bytes, qsizetype length)
{
    for (const TInotifyRecord &record : TInotifyRecordParser::Parse(bytes, length))
        HandleRecord(record);
    // Comes after all records of the read, because the second half of a move may stand further on
    // in the same bytes.
    FlushPendingMoves(false);
}

void TFileSystemMonitor::HandleRecord(const TInotifyRecord &record)
{
    // An overflow record belongs to no watch, so it must be caught before the test for known watch
    // numbers.
    if (record.Mask & IN_Q_OVERFLOW) {
        HandleOverflow();
        return;
    }
    // The kernel may still deliver records for a watch that was ended a moment ago; they are
    // dropped here.
    if (!FWatchUsers.contains(record.Watch))
        return;
    if (record.Mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
        HandleWatchGone(record);
        return;
    }
    if (record.Name.isEmpty())
        return; // a change of the watched directory itself, which is no entry of it
    if (record.Mask & IN_MOVED_FROM) {
        // Held back, because alone it means a removal and together with its second half a rename.
        FPendingMoves.push_back(TPendingMove{record, false});
        return;
    }
    if (record.Mask & IN_MOVED_TO) {
        // Both halves of one move carry the same cookie.
        const auto from = std::find_if(FPendingMoves.begin(), FPendingMoves.end(),
                                       [&](const TPendingMove &move) { return move.Record.Cookie == record.Cookie; });
        if (from == FPendingMoves.end()) {
            HandleMovedIn(record);
            return;
        }
        const TInotifyRecord first = from->Record;
        FPendingMoves.erase(from);
        HandleMovePair(first, record);
        return;
    }
    HandleEntry(record);
}

// A watched directory that was deleted, moved away or unmounted. For a registered directory
// its handlers hear of it at once; a sub-directory's removal is told by its parent's entry.
void TFileSystemMonitor::HandleWatchGone(const TInotifyRecord &record)
{
    const bool ended = record.Mask & IN_IGNORED;
    for (TMonitorInfo *info : UsersOf(record.Watch)) {
        if (!FMonitorList.contains(info))
            continue;
        const QString relative = info->Watches.value(record.Watch);
        // An unknown watch number gives an empty path as well, so the table is asked too before
        // the registered directory itself is taken to be gone. A registered directory that was
        // merely moved also ends its registrations.
        if (relative.isEmpty() && info->Watches.contains(record.Watch)) {
            MonitoredDirectoryRemoved(info);
            RemoveInfo(info);
        } else if (ended || (record.Mask & IN_DELETE_SELF)) {
            // A sub-directory that was only moved keeps its watches here; the move records of its
            // parent rename or drop them.
            DropWatches(info, relative);
        }
    }
}

void TFileSystemMonitor::HandleEntry(const TInotifyRecord &record)
{
    const bool isDirectory = record.Mask & IN_ISDIR;
    for (TMonitorInfo *info : UsersOf(record.Watch)) {
        if (!FMonitorList.contains(info))
            continue;
        const QString relative = joinPath(info->Watches.value(record.Watch), record.Name);
        if (record.Mask & IN_CREATE) {
            if (reports(info->NotifyFilter, record.Mask))
                LaunchHandlers(info, relative, fcAdded);
            // Independent of the report above, which the filter may have held back: with
            // nfLastWrite alone, a file made anew under a registered name is still told as
            // modified.
            ReportReplacedFile(info, relative);
            if (isDirectory && info->WatchSubtree)
                AddNewDirectory(info, relative);
        } else if (record.Mask & IN_DELETE) {
            if (reports(info->NotifyFilter, record.Mask))
                LaunchHandlers(info, relative, fcRemoved);
        } else if (reports(info->NotifyFilter, record.Mask)) {
            // Attribute, write and access events all become fcModified. Each record is told by
            // itself, so one save can reach a handler several times.
            LaunchHandlers(info, relative, fcModified);
        }
    }
}

void TFileSystemMonitor::HandleMovePair(const TInotifyRecord &from, const TInotifyRecord &to)
{
    const bool isDirectory = from.Mask & IN_ISDIR;
    const QList<TMonitorInfo *> fromUsers = UsersOf(from.Watch);
    const QList<TMonitorInfo *> toUsers = UsersOf(to.Watch);
    for (TMonitorInfo *info : fromUsers) {
        if (!FMonitorList.contains(info))
            continue;
        // The two halves may belong to different trees. With /a and /b registered, moving /a/x to
        // /b/x is a removal for the first and an addition for the second.
        if (!toUsers.contains(info)) {
            HandleMovedOut(from, info);
            continue;
        }
        const QString oldPath = joinPath(info->Watches.value(from.Watch), from.Name);
        const QString newPath = joinPath(info->Watches.value(to.Watch), to.Name);
        if (reports(info->NotifyFilter, from.Mask)) {
            // Queued in this order and run in it, so a handler hears the old name before the new
            // one.
            LaunchHandlers(info, oldPath, fcRenamedOld);
            LaunchHandlers(info, newPath, fcRenamedNew);
        }
        // Covers saving through a temporary file: a.tmp renamed to a.txt reaches the handler of
        // a.txt as a change of that file.
        ReportReplacedFile(info, newPath);
        // Without new paths in the watch table, later changes below the directory would be
        // reported under its old name.
        if (isDirectory && info->WatchSubtree)
            RenameWatches(info, oldPath, newPath);
    }
    for (TMonitorInfo *info : toUsers)
        if (!fromUsers.contains(info))
            HandleMovedIn(to, info);
}

// An entry moved out of the watched tree: removed, as far as the tree can tell.
void TFileSystemMonitor::HandleMovedOut(const TInotifyRecord &from, TMonitorInfo *only)
{
    const QList<TMonitorInfo *> users = only ? QList<TMonitorInfo *>{only} : UsersOf(from.Watch);
    for (TMonitorInfo *info : users) {
        // The record may have waited while registrations changed, so both the info and its watch
        // are tested again.
        if (!FMonitorList.contains(info) || !info->Watches.contains(from.Watch))
            continue;
        const QString relative = joinPath(info->Watches.value(from.Watch), from.Name);
        if (reports(info->NotifyFilter, from.Mask))
            LaunchHandlers(info, relative, fcRemoved);
        // The kernel's watches went along with the directory; left in place, they would report
        // changes from outside the tree.
        if (from.Mask & IN_ISDIR)
            DropWatches(info, relative);
    }
}

// An entry moved into the watched tree from outside: added.
void TFileSystemMonitor::HandleMovedIn(const TInotifyRecord &to, TMonitorInfo *only)
{
    const QList<TMonitorInfo *> users = only ? QList<TMonitorInfo *>{only} : UsersOf(to.Watch);
    for (TMonitorInfo *info : users) {
        if (!FMonitorList.contains(info) || !info->Watches.contains(to.Watch))
            continue;
        const QString relative = joinPath(info->Watches.value(to.Watch), to.Name);
        if (reports(info->NotifyFilter, to.Mask))
            LaunchHandlers(info, relative, fcAdded);
        ReportReplacedFile(info, relative);
        // The content of the directory came in without records of its own, so it is listed and its
        // entries are reported as added.
        if ((to.Mask & IN_ISDIR) && info->WatchSubtree)
            AddNewDirectory(info, relative);
    }
}

// The first half of a move whose second half did not come with this read or the one after
// (or within the short wait for it) went out of every watched tree.
void TFileSystemMonitor::FlushPendingMoves(bool all)
{
    std::vector<TPendingMove> waiting;
    for (TPendingMove &move : FPendingMoves) {
        // A first half from one read is marked at the end of that read, can still be paired during
        // the next, and is given up at the end of that one, or earlier when 50 ms pass without
        // records.
        if (all || move.FromEarlierRead) {
            HandleMovedOut(move.Record);
        } else {
            move.FromEarlierRead = true;
            waiting.push_back(move);
        }
    }
    FPendingMoves = std::move(waiting);
}

// For directories whose removal the kernel did not tell (a network mount that went away).
void TFileSystemMonitor::CheckVanishedDirectories()
{
    const QList<TMonitorInfo *> infos = FMonitorList;
    for (TMonitorInfo *info : infos) {
        if (QFileInfo(info->Directory).isDir())
            continue;
        // Must come before the removal, as it copies the handlers out of the info that the next
        // line deletes.
        MonitoredDirectoryRemoved(info);
        RemoveInfo(info);
    }
}

// The kernel dropped changes: every watch stays, and sub-directories made meanwhile get theirs.
void TFileSystemMonitor::HandleOverflow()
{
    LogOnce(QStringLiteral("overflow"), QStringLiteral("Changes of watched folders came faster than they could be read; some were not reported."),
            QString());
    // The second halves may be among the lost records, so the waiting first halves are settled as
    // removals.
    FlushPendingMoves(true);
    const QList<TMonitorInfo *> infos = FMonitorList;
    // Directories already watched just get the same number again. Entries found are not reported,
    // since old and new ones cannot be told apart here.
    for (TMonitorInfo *info : infos)
        if (info->WatchSubtree)
            AddSubtreeWatches(info, QString(), false, false);
}

// ---- Reports ----

template <typename Call>
void TFileSystemMonitor::Queue(Call call)
{
    // A strong reference would let queued reports keep the monitor alive. The callers hold FSync,
    // so the calls are queued, and later run, in the order of the records.
    std::weak_ptr<TFileSystemMonitor> monitor = weak_from_this();
    QMetaObject::invokeMethod(
        FContext,
        [monitor, call] {
            // Declared first, so that a handler that lets the monitor go ends it only after the
            // lock below is released.
            const std::shared_ptr<TFileSystemMonitor> self = monitor.lock();
            if (self)
                call(*self);
        },
        Qt::QueuedConnection);
}

void TFileSystemMonitor::ReportReplacedFile(TMonitorInfo *info, const QString &relative)
{
    if (info->followsReplacedFiles() && info->FileHandlers.contains(joinPath(info->Directory, relative)))
        LaunchHandlers(info, relative, fcModified, TReportTarget::FileHandlers);
}

void TFileSystemMonitor::LaunchHandlers(TMonitorInfo *info, const QString &relative, TFileChangeType changeType, TReportTarget target)
{
    const quint64 generation = info->Generation;
    // Only plain values travel with the call, no pointer to the info, which may be deleted before
    // the call runs.
    Queue([generation, relative, changeType, target](TFileSystemMonitor &monitor) { monitor.RunHandlers(generation, relative, changeType, target); });
}

void TFileSystemMonitor::RunHandlers(quint64 generation, const QString &relative, TFileChangeType changeType, TReportTarget target)
{
    // Held while the handlers run, so a slow handler holds up the worker as well, and further
    // changes pile up in the kernel's queue.
    QMutexLocker lock(&FSync);
    TMonitorInfo *info = FindGeneration(generation);
    if (!info)
        return; // its registrations were removed meanwhile
    const QString path = joinPath(info->Directory, relative);
    // sub/a.txt lies in a sub-directory and is kept from handlers without the subtree flag; sub
    // itself is a direct entry and is told to them.
    const bool inSubDirectory = relative.contains(QLatin1Char('/'));
    // Handlers may change the registrations: they run from copies, each checked afresh.
    if (target == TReportTarget::All) {
        const QList<TDirectoryHandlerInfo> handlers = info->DirectoryHandlers;
        for (const TDirectoryHandlerInfo &handler : handlers) {
            if (!handler.WatchSubtree && inSubDirectory)
                continue;
            // An earlier handler may have removed the last registration and with it the info,
            // which must then not be touched. A fresh registration of the same directory has
            // another generation and does not get the rest of this report.
            if (FindGeneration(generation) != info)
                return;
            handler.Handler(this, path, changeType);
        }
    }
    if (FindGeneration(generation) != info)
        return;
    // Looked up only after the directory handlers have run, so file registrations they added or
    // removed already count.
    const QList<TMonitorChangeHandler> fileHandlers = info->FileHandlers.value(path);
    for (const TMonitorChangeHandler &handler : fileHandlers) {
        if (FindGeneration(generation) != info)
            return;
        handler(this, path, changeType);
    }
}

void TFileSystemMonitor::MonitoredDirectoryRemoved(TMonitorInfo *info)
{
    // The info goes right after this; the call works from copies.
    const QString directory = info->Directory;
    QList<TMonitorChangeHandler> directoryHandlers;
    for (const TDirectoryHandlerInfo &handler : std::as_const(info->DirectoryHandlers))
        directoryHandlers.append(handler.Handler);
    const QMap<QString, QList<TMonitorChangeHandler>> fileHandlers = info->FileHandlers;
    // The call carries the handlers itself, because RunHandlers would no longer find the info.
    // Ordinary reports of this directory that have not run by then are dropped; this one still
    // reaches its handlers.
    Queue([directory, directoryHandlers, fileHandlers](TFileSystemMonitor &monitor) {
        QMutexLocker lock(&monitor.FSync);
        for (const TMonitorChangeHandler &handler : directoryHandlers)
            handler(&monitor, directory, fcRemoved);
        // A file handler is told the path of its own file, not that of the directory.
        for (auto it = fileHandlers.cbegin(); it != fileHandlers.cend(); ++it)
            for (const TMonitorChangeHandler &handler : it.value())
                handler(&monitor, it.key(), fcRemoved);
    });
}

// The log lives on the main thread; each kind of trouble is logged once per monitor.
void TFileSystemMonitor::LogOnce(const QString &key, const QString &message, const QString &detail)
{
    // The key decides, not the text: a second folder that cannot be watched for another reason is
    // not logged again. Callers hold FSync, which guards the set.
    if (FLogged.contains(key))
        return;
    FLogged.insert(key);
    Queue([message, detail](TFileSystemMonitor &) {
        if (DMLog)
            DMLog->Add(QStringLiteral("File System Monitor"), QStringLiteral("Warning"), message, detail, QString());
        else
            qWarning().noquote() << message << detail;
    });
}

} // namespace

// Gives the form in which directories and files are compared: absolute, cleaned and without a
// slash at the end. /data/in/../out/ becomes /data/out, and / stays as it is. Blank text gives an
// empty path, which the registration calls refuse. Links are not resolved, so two names of one
// directory make two infos that share a watch.
QString NormalizeMonitorPath(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    QString normal = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (normal.size() > 1 && normal.endsWith(QLatin1Char('/')))
        normal.chop(1);
    return normal;
}

// Raises VdError when the system refuses another inotify instance. The shared_ptr is required, as
// the monitor's reports depend on weak references to it.
std::shared_ptr<IFileSystemMonitor> CreateFileSystemMonitor()
{
    return std::make_shared<TFileSystemMonitor>();
}

void FeedFileSystemMonitorRecords(IFileSystemMonitor &monitor, const QByteArray &records)
{
    // Does nothing for another implementation of the interface. Two calls count as two reads, so
    // the halves of a move may be split over them and are still paired.
    if (auto *own = dynamic_cast<TFileSystemMonitor *>(&monitor))
        own->FeedRecords(records);
}
