/*
 * Checks the folder and file monitor against real changes in a temporary folder. A worker thread
 * reads the kernel's inotify records and queues reports, which reach the handlers when the main
 * thread runs its event loop. The tests use that split: sleeping lets reports pile up undelivered,
 * and waiting with the event loop delivers them. Recorder objects keep what their handlers
 * receive, and the entries under /proc show how many watches and threads the monitor holds.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include "Helper/Monitor/FileSystemMonitor.h"
#include "support/ThreadNames.h"
#include "support/WaitFor.h"

namespace {

// The thread is noted while the handler runs, as it can't be found out afterwards.
struct Report {
    QString path;
    TFileChangeType kind;
    bool onMainThread;
};

// Keeps every report it is handed.
class Recorder : public QObject {
public:
    void Changed(IFileSystemMonitor *, const QString &path, TFileChangeType kind)
    {
        reports << Report{path, kind, QThread::currentThread() == QCoreApplication::instance()->thread()};
    }
    // Builds a new handler value at each call. Removing a registration with such a fresh value
    // works, so the monitor matches handlers by object and method and not by identity.
    TMonitorChangeHandler handler() { return TMonitorChangeHandler(this, &Recorder::Changed); }

    bool has(const QString &path, TFileChangeType kind) const
    {
        return std::any_of(reports.cbegin(), reports.cend(), [&](const Report &r) { return r.path == path && r.kind == kind; });
    }
    bool hasAnyFor(const QString &path) const
    {
        return std::any_of(reports.cbegin(), reports.cend(), [&](const Report &r) { return r.path == path; });
    }
    // Whether the reports hold these, in this order (others may come between).
    bool hasInOrder(const QList<QPair<QString, TFileChangeType>> &expected) const
    {
        // next is the index of the expected entry still to be found. With {old a, new b} expected,
        // the reports old a, modified b, new b move it 0, 1, 1, 2, and 2 equals the size. An empty
        // expectation holds at once.
        qsizetype next = 0;
        for (const Report &r : reports)
            if (next < expected.size() && r.path == expected[next].first && r.kind == expected[next].second)
                ++next;
        return next == expected.size();
    }

    QList<Report> reports;
};

void writeFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    // A failed assertion leaves this helper but not the test that called it. The file is flushed
    // and closed when the function returns.
    ASSERT_TRUE(file.open(mode)) << path.toStdString();
    file.write(bytes);
}

// Lets the worker read and queue what the kernel reported, without running the reports.
void letWorkerQueue()
{
    // Sleeping blocks the main thread without running its event loop, so reports gather in the
    // queue and no handler is called.
    QThread::msleep(300);
}

// Runs the event loop for a while, for tests that expect nothing.
void settle(int milliseconds = 400)
{
    // The condition never holds, so this waits for the full time while events are handled.
    WaitFor([] { return false; }, milliseconds);
}

// The inotify descriptors this process holds.
QStringList inotifyDescriptors()
{
    QStringList found;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // The entries are links whose targets aren't real files, such as an inotify instance, and QDir
    // leaves such links out unless QDir::System is given.
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget().contains(QLatin1String("inotify")))
            found << fd;
    return found;
}

int watchCount(const QString &fd)
{
    QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
    if (!info.open(QIODevice::ReadOnly))
        return -1;
    // The kernel writes one such line for each watch of the descriptor. The result -1 means the
    // descriptor couldn't be read, as opposed to 0 for no watches.
    return int(info.readAll().count("inotify wd:"));
}

// The descriptor of the monitor made by `make`.
QString descriptorOf(const std::function<void()> &make)
{
    // The fixture's own monitor may already hold a descriptor, so the new one is found by
    // comparing the lists before and after. The result is empty if no new one appears.
    const QStringList before = inotifyDescriptors();
    make();
    for (const QString &fd : inotifyDescriptors())
        if (!before.contains(fd))
            return fd;
    return {};
}

bool workerThreadAlive()
{
    // Linux keeps at most 15 characters of a thread's name, and this text is exactly that long.
    return ThreadRunsNamed("File System Mon");
}

class FileSystemMonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The watched folder lies one level below the temporary one, which leaves room beside it
        // for files that are moved in or out.
        watched = folder.filePath(QStringLiteral("in"));
        ASSERT_TRUE(QDir().mkpath(watched));
        monitor = CreateFileSystemMonitor();
    }

    QString in(const QString &name) const { return watched + QLatin1Char('/') + name; }

    QTemporaryDir folder;
    QString watched;
    // Declared last and so destroyed first: the monitor is released before the temporary folder is
    // deleted.
    std::shared_ptr<IFileSystemMonitor> monitor;
};

// One step of the test below. make receives the watched folder and the folder around it, and the
// expected names get the watched path put in front when the step runs.
struct Change {
    const char *name;
    std::function<void(const QString &in, const QString &outside)> make;
    QList<QPair<QString, TFileChangeType>> expected; // names relative to the watched folder
};

TEST_F(FileSystemMonitorTest, EachChangeOfTheFolderReachesTheHandlerOnTheMainThreadAsItsKind)
{
    Recorder recorder;
    ASSERT_TRUE(monitor->AddDirectory(watched, recorder.handler(), false, nfFileName | nfLastWrite | nfSize));
    EXPECT_TRUE(monitor->IsActive());
    // Both are made beside the watched folder, so they cause no reports there; later steps move
    // files to and from them.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("out"))));
    writeFile(folder.filePath(QStringLiteral("in.sql")), "SELECT 3");

    // The steps build on one another: a.sql is created, written to, renamed to b.sql and then
    // moved out, so they can't be reordered. A rename within the folder gives a pair of reports,
    // while a move across its edge looks like a plain removal or addition.
    const Change changes[] = {
        {"create a.sql", [](const QString &dir, const QString &) { writeFile(dir + "/a.sql", QByteArray()); }, {{"a.sql", fcAdded}}},
        {"write to it", [](const QString &dir, const QString &) { writeFile(dir + "/a.sql", "SELECT 1", QIODevice::Append); },
         {{"a.sql", fcModified}}},
        {"mv a.sql b.sql", [](const QString &dir, const QString &) { QFile::rename(dir + "/a.sql", dir + "/b.sql"); },
         {{"a.sql", fcRenamedOld}, {"b.sql", fcRenamedNew}}},
        {"mv b.sql ../out/", [](const QString &dir, const QString &outside) { QFile::rename(dir + "/b.sql", outside + "/out/b.sql"); },
         {{"b.sql", fcRemoved}}},
        {"mv ../in.sql .", [](const QString &dir, const QString &outside) { QFile::rename(outside + "/in.sql", dir + "/in.sql"); },
         {{"in.sql", fcAdded}}},
        {"rm in.sql", [](const QString &dir, const QString &) { QFile::remove(dir + "/in.sql"); }, {{"in.sql", fcRemoved}}},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        // Earlier reports are dropped so that a step is judged by what arrives after it starts.
        recorder.reports.clear();
        change.make(watched, folder.path());
        QList<QPair<QString, TFileChangeType>> expected;
        for (const auto &[name, kind] : change.expected)
            expected.append({in(name), kind});
        EXPECT_TRUE(WaitFor([&] { return recorder.hasInOrder(expected); }, 3000));
        // Looks at all reports gathered in the step, including ones that were not expected.
        for (const Report &report : std::as_const(recorder.reports))
            EXPECT_TRUE(report.onMainThread) << report.path.toStdString();
    }
}

TEST_F(FileSystemMonitorTest, TwoHandlersOfOneFolderShareItsWatchAndBothHearEachChange)
{
    std::shared_ptr<IFileSystemMonitor> own;
    // A separate monitor is made here so that its watches can be counted apart from those of the
    // fixture's monitor.
    const QString fd = descriptorOf([&] { own = CreateFileSystemMonitor(); });
    ASSERT_FALSE(fd.isEmpty());
    Recorder first, second;
    ASSERT_TRUE(own->AddDirectory(watched, first.handler(), false, nfFileName));
    ASSERT_TRUE(own->AddDirectory(watched + QStringLiteral("/"), second.handler(), false, nfFileName));
    // The path with the trailing slash counts as the same folder, so two registrations need a
    // single kernel watch.
    EXPECT_EQ(watchCount(fd), 1);

    writeFile(in("x.sql"), "SELECT 1");
    EXPECT_TRUE(WaitFor([&] { return first.has(in("x.sql"), fcAdded) && second.has(in("x.sql"), fcAdded); }));

    // A handler whose object is gone is left out; the other goes on hearing.
    auto *gone = new Recorder;
    ASSERT_TRUE(own->AddDirectory(watched, gone->handler(), false, nfFileName));
    // The registration is not removed before its object is deleted, so the next change has to pass
    // over a handler without a target.
    delete gone;
    writeFile(in("y.sql"), "SELECT 2");
    EXPECT_TRUE(WaitFor([&] { return first.has(in("y.sql"), fcAdded); }));

    EXPECT_TRUE(own->RemoveDirectory(watched, second.handler()));
    EXPECT_FALSE(own->RemoveDirectory(watched, second.handler())) << "one registration, removed once";
    // The first handler is still registered, so the watch must outlive the removal of the second.
    EXPECT_EQ(watchCount(fd), 1);
}

TEST_F(FileSystemMonitorTest, OnlyTheSubtreeHandlerHearsOfSubFoldersMadeAfterItsRegistration)
{
    Recorder direct, subtree;
    ASSERT_TRUE(monitor->AddDirectory(watched, direct.handler(), false, nfFileName));
    ASSERT_TRUE(monitor->AddDirectory(watched, subtree.handler(), true, nfFileName));

    ASSERT_TRUE(QDir().mkpath(in("sub")));
    letWorkerQueue(); // the new folder's watch stands before its file comes
    writeFile(in("sub/x.sql"), "SELECT 1");
    EXPECT_TRUE(WaitFor([&] { return subtree.has(in("sub/x.sql"), fcAdded); }));
    writeFile(in("top.sql"), "SELECT 1");
    EXPECT_TRUE(WaitFor([&] { return direct.has(in("top.sql"), fcAdded) && subtree.has(in("top.sql"), fcAdded); }));
    // Checked after top.sql has reached both handlers. The sub-folder's file was made earlier, so
    // a wrong report of it to the direct handler would have arrived by now.
    EXPECT_FALSE(direct.hasAnyFor(in("sub/x.sql")));

    // A sub-folder renamed inside the tree keeps being watched under its new name; one moved
    // out of the tree is no longer.
    ASSERT_TRUE(QDir(watched).rename(QStringLiteral("sub"), QStringLiteral("sub2")));
    writeFile(in("sub2/y.sql"), "SELECT 2");
    EXPECT_TRUE(WaitFor([&] { return subtree.has(in("sub2/y.sql"), fcAdded); }));
    ASSERT_TRUE(QDir().rename(in("sub2"), folder.filePath(QStringLiteral("away"))));
    // Lets the reports of the move itself come in before the list is cleared; otherwise they would
    // be taken for reports about z.sql.
    settle(300);
    subtree.reports.clear();
    writeFile(folder.filePath(QStringLiteral("away/z.sql")), "SELECT 3");
    settle();
    EXPECT_TRUE(subtree.reports.isEmpty()) << subtree.reports.value(0).path.toStdString();
}

TEST_F(FileSystemMonitorTest, ASecondRegistrationThatAsksForWritesWidensTheFolderForBothHandlers)
{
    Recorder names, writes;
    ASSERT_TRUE(monitor->AddDirectory(watched, names.handler(), false, nfFileName));
    writeFile(in("f.sql"), "SELECT 1");
    ASSERT_TRUE(WaitFor([&] { return names.has(in("f.sql"), fcAdded); }));
    names.reports.clear();
    writeFile(in("f.sql"), "SELECT 2", QIODevice::Append);
    settle();
    // An absence can't be waited for, so the test lets a fixed time pass first.
    EXPECT_FALSE(names.has(in("f.sql"), fcModified)) << "file names only: no writes";

    // The kind of change is kept for the folder and not for the handler. After this second
    // registration the first handler hears of writes too, although it asked for names alone.
    ASSERT_TRUE(monitor->AddDirectory(watched, writes.handler(), false, nfLastWrite));
    writeFile(in("f.sql"), "SELECT 3", QIODevice::Append);
    EXPECT_TRUE(WaitFor([&] { return names.has(in("f.sql"), fcModified) && writes.has(in("f.sql"), fcModified); }));
}

TEST_F(FileSystemMonitorTest, AFolderWithATrailingSlashIsTheSameAndOneInOtherLetterCaseIsAnother)
{
    const QString reports = folder.filePath(QStringLiteral("Reports"));
    ASSERT_TRUE(QDir().mkpath(reports));
    Recorder recorder;
    ASSERT_TRUE(monitor->AddDirectory(reports + QStringLiteral("/"), recorder.handler(), false, nfFileName));
    EXPECT_TRUE(monitor->RemoveDirectory(reports, recorder.handler())) << "\".../Reports/\" is \".../Reports\"";
    // File names on Linux are case-sensitive, so this path leads nowhere and the registration is
    // refused.
    EXPECT_FALSE(monitor->AddDirectory(folder.filePath(QStringLiteral("reports")), recorder.handler(), false, nfFileName))
        << "\".../reports\" is another folder, and it does not exist";
    EXPECT_FALSE(monitor->AddDirectory(reports, TMonitorChangeHandler(), false, nfFileName)) << "no handler";
    // The "." is dropped, "x/.." cancels out although no x exists, and the slashes at the end go.
    EXPECT_EQ(NormalizeMonitorPath(reports + QStringLiteral("/./x/..//")), reports);
}

TEST_F(FileSystemMonitorTest, AFileRegistrationHearsOfThatFileOnly)
{
    writeFile(in("x.sql"), "SELECT 1");
    writeFile(in("y.sql"), "SELECT 1");
    Recorder recorder;
    // The neighbour y.sql exists as well, so the silence after writing to it shows that reports
    // are filtered by name.
    ASSERT_TRUE(monitor->AddFile(in("x.sql"), recorder.handler(), nfAttributes | nfLastWrite));
    writeFile(in("y.sql"), "SELECT 2", QIODevice::Append);
    settle();
    EXPECT_TRUE(recorder.reports.isEmpty());
    writeFile(in("x.sql"), "SELECT 2", QIODevice::Append);
    EXPECT_TRUE(WaitFor([&] { return recorder.has(in("x.sql"), fcModified); }));

    // Programs that save by writing a new file and renaming it over the old one replace it.
    recorder.reports.clear();
    writeFile(in("x.sql.new"), "SELECT 3");
    // QFile::rename() doesn't overwrite an existing file, so the old one has to go first. The
    // handler must still hear fcModified for the file that takes its place.
    ASSERT_TRUE(QFile::remove(in("x.sql")));
    ASSERT_TRUE(QFile::rename(in("x.sql.new"), in("x.sql")));
    EXPECT_TRUE(WaitFor([&] { return recorder.has(in("x.sql"), fcModified); }));

    EXPECT_TRUE(monitor->RemoveFile(in("x.sql"), recorder.handler()));
    EXPECT_FALSE(monitor->RemoveFile(in("x.sql"), recorder.handler()));
}

TEST_F(FileSystemMonitorTest, AReportStillQueuedWhenTheLastRegistrationGoesRunsNoHandler)
{
    Recorder recorder;
    ASSERT_TRUE(monitor->AddDirectory(watched, recorder.handler(), false, nfFileName | nfLastWrite));
    writeFile(in("queued.sql"), "SELECT 1");
    // The report is now queued for the main thread but not yet delivered. The registration goes
    // before settle() runs the event loop, so delivery has to check that the handler is still
    // registered.
    letWorkerQueue();
    ASSERT_TRUE(monitor->RemoveDirectory(watched, recorder.handler()));
    settle();
    EXPECT_TRUE(recorder.reports.isEmpty());
}

TEST_F(FileSystemMonitorTest, ADeletedFolderIsReportedToItsFolderAndFileHandlersAndCanBeWatchedAgainOnceMadeAnew)
{
    writeFile(in("item.sql"), "SELECT 1");
    Recorder folderHandler, fileHandler;
    ASSERT_TRUE(monitor->AddDirectory(watched, folderHandler.handler(), false, nfFileName));
    ASSERT_TRUE(monitor->AddFile(in("item.sql"), fileHandler.handler(), nfLastWrite));
    ASSERT_TRUE(QDir(watched).removeRecursively());
    // The folder handler is told the path of the folder itself, and the file handler the path of
    // its file, though the file vanished together with its folder.
    EXPECT_TRUE(WaitFor([&] { return folderHandler.has(watched, fcRemoved) && fileHandler.has(in("item.sql"), fcRemoved); }, 3000));
    EXPECT_FALSE(monitor->RemoveDirectory(watched, folderHandler.handler())) << "the folder was unregistered";

    ASSERT_TRUE(QDir().mkpath(watched));
    Recorder again;
    // A folder made anew under the same path is not picked up by the old registration, so it has
    // to be added again.
    ASSERT_TRUE(monitor->AddDirectory(watched, again.handler(), false, nfFileName));
    writeFile(in("new.sql"), "SELECT 1");
    EXPECT_TRUE(WaitFor([&] { return again.has(in("new.sql"), fcAdded); }));
}

TEST_F(FileSystemMonitorTest, ReleasingTheLastReferenceRunsNoQueuedReportAndEndsTheWorker)
{
    Recorder recorder;
    ASSERT_TRUE(monitor->AddDirectory(watched, recorder.handler(), false, nfFileName | nfLastWrite));
    // The worker must have been seen running first, or its absence at the end would prove nothing.
    ASSERT_TRUE(WaitFor([] { return workerThreadAlive(); }));
    for (int i = 0; i < 20; ++i)
        writeFile(in(QStringLiteral("f%1.sql").arg(i)), "SELECT 1");
    letWorkerQueue();
    // Drops the one reference without removing the registration, while reports for the 20 files
    // may be waiting. None of them may reach the recorder, which still exists.
    monitor.reset();
    settle();
    EXPECT_TRUE(recorder.reports.isEmpty());
    EXPECT_FALSE(workerThreadAlive()) << "no thread \"File System Mon\" is left";
}

// An overflow record (the kernel's queue was full) used to end the folder's reading.
TEST_F(FileSystemMonitorTest, AnOverflowRecordLeavesTheWatchReporting)
{
    Recorder recorder;
    ASSERT_TRUE(monitor->AddDirectory(watched, recorder.handler(), true, nfFileName));
    inotify_event overflow{};
    // The kernel gives an overflow record the watch number -1, as it belongs to no folder, so a
    // lookup by number finds nothing for it.
    overflow.wd = -1;
    overflow.mask = IN_Q_OVERFLOW;
    // The record is passed in as raw bytes, in the form in which it would be read from the
    // descriptor. Its name length is 0, so the struct alone is the whole record.
    FeedFileSystemMonitorRecords(*monitor, QByteArray(reinterpret_cast<const char *>(&overflow), sizeof overflow));
    writeFile(in("after.sql"), "SELECT 1");
    EXPECT_TRUE(WaitFor([&] { return recorder.has(in("after.sql"), fcAdded); }));
}

} // namespace
