#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

#include "Database/Log/DMLog.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Data/DataFolder.h"
#include "support/WaitFor.h"

namespace {

const QString header = QStringLiteral("E_TransactionNumber,E_TruckID,E_RunTareWt_MTN,E_RunNetWt_MTN");

QString fixture(const QString &name)
{
    return QStringLiteral(VENDREL_TEST_SOURCE_DIR "/FolderImport/fixtures/rzv/") + name;
}

void writeText(const QString &path, const QByteArray &text, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    ASSERT_TRUE(file.open(mode)) << path.toStdString();
    file.write(text);
}

QByteArray transaction(int number)
{
    return QStringLiteral("%1,T-%1,14000,%2\n").arg(number).arg(20000 + number).toUtf8();
}

// The import with short waits, on a folder of the test's own, and the rows of trans_out read
// through a connection of the test's own.
class RZVFolderMonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareTestDataFolder();
        ASSERT_TRUE(folder.isValid());
        watched = folder.filePath(QStringLiteral("RZV"));
        ASSERT_TRUE(QDir().mkpath(watched));
        QFile::remove(TDMRZVFolderMonitor::ChooseDatabaseFileName());
        writeText(settingsFile(), "[Timer1]\nInterval=1000\n[TimerSettle]\nInterval=300\n[FDConnection1]\nBusyTimeout=200\n");
        DMLog = new TDMLog;
        // The day's log goes on from earlier tests: only what comes from now on counts.
        logBaseline = DMLog->FDMemTableLog->recordCount();
    }

    void TearDown() override
    {
        module.reset();
        delete DMLog;
        DMLog = nullptr;
        QSqlDatabase::removeDatabase(QStringLiteral("rzv-check"));
        QFile::remove(settingsFile());
    }

    static QString settingsFile() { return TDMFolderUtils().GetSettingsFolder() + QStringLiteral("/TDMRZVFolderMonitor_settings.ini"); }
    QString source() const { return watched + QStringLiteral("/Trans-Out.txt"); }
    QStringList processing() const { return QDir(watched + QStringLiteral("/Processing")).entryList(QDir::Files); }
    QStringList rejected() const { return QDir(watched + QStringLiteral("/Rejected")).entryList(QDir::Files, QDir::Name); }

    void makeModule()
    {
        module = std::make_unique<TDMRZVFolderMonitor>();
        module->SetMonitoredFolder(watched);
        module->QueueFile(QStringLiteral("Trans-Out.txt"));
    }

    // Transaction number to net weight, as the file holds them.
    QMap<qlonglong, double> netWeights()
    {
        QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("rzv-check")) ? QSqlDatabase::database(QStringLiteral("rzv-check"))
                                                                             : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rzv-check"));
        db.setDatabaseName(TDMRZVFolderMonitor::ChooseDatabaseFileName());
        db.open();
        QMap<qlonglong, double> rows;
        QSqlQuery query(QStringLiteral("SELECT E_TransactionNumber, E_RunNetWt_MTN FROM trans_out"), db);
        while (query.next())
            rows.insert(query.value(0).toLongLong(), query.value(1).toDouble());
        return rows;
    }

    bool quiet() const { return module && !module->IsImporting(); }

    // Message 1 of the log's entries of the import.
    QStringList logged(const QString &type)
    {
        QStringList texts;
        Data::MemTable *log = DMLog->FDMemTableLog;
        int row = 0;
        for (log->first(); !log->eof(); log->next()) {
            if (row++ < logBaseline)
                continue;
            if (log->fieldByName(QStringLiteral("Category"))->asString() == QLatin1String("RZV6000") &&
                log->fieldByName(QStringLiteral("Type"))->asString() == type)
                texts << log->fieldByName(QStringLiteral("Message1"))->asString();
        }
        return texts;
    }

    int logBaseline = 0;
    QTemporaryDir folder;
    QString watched;
    std::unique_ptr<TDMRZVFolderMonitor> module;
};

class TransOutFiles : public RZVFolderMonitorTest, public testing::WithParamInterface<const char *> {};

TEST_P(TransOutFiles, AFixtureFileComesIntoTransOutWithoutBeingToldItsFormat)
{
    ASSERT_TRUE(QFile::copy(fixture(QString::fromLatin1(GetParam())), source()));
    makeModule();
    ASSERT_TRUE(WaitFor([&] { return netWeights().size() == 3 && quiet(); }, 5000));
    EXPECT_EQ(netWeights().value(1002), 25920.0);
    EXPECT_EQ(QFileInfo(source()).size(), 0) << "the transaction file stays, empty";
    EXPECT_TRUE(processing().isEmpty());
    EXPECT_EQ(module->QueryTransOut->recordCount(), 3) << "the screen's list shows them";
    module->QueryTransOut->locate(QStringLiteral("E_TransactionNumber"), 1001);
    EXPECT_EQ(module->RunTareWtField->asInteger(), 14200);
    EXPECT_EQ(module->RunNetWtField->asInteger(), 24360);
    // Dates, times and texts are kept as the terminal wrote them.
    QFile file(fixture(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char *column : {"E_TransactionDate", "E_TransactionTime", "E_ProductID"}) {
        const QString value = module->QueryTransOut->fieldByName(QString::fromLatin1(column))->asString();
        EXPECT_FALSE(value.isEmpty()) << column;
        EXPECT_TRUE(text.contains(value.toUtf8())) << column << ": " << value.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TransOutFiles, testing::Values("Trans-Out-comma.txt", "Trans-Out-semicolon.txt", "Trans-Out-tab.txt"),
                         [](const auto &info) {
                             const std::string name(info.param);
                             return name.substr(10, name.size() - 14);
                         });

TEST_F(RZVFolderMonitorTest, ATransactionAlreadyImportedIsUpdatedAndANewOneAdded)
{
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("Trans-Out-comma.txt")), source()));
    makeModule();
    ASSERT_TRUE(WaitFor([&] { return netWeights().size() == 3 && quiet(); }, 5000));

    writeText(source(), "E_TransactionNumber,E_RunTareWt_MTN,E_RunNetWt_MTN\n1001,14200,25000\n1004,13000,19000\n");
    ASSERT_TRUE(WaitFor([&] { return netWeights().size() == 4 && netWeights().value(1001) == 25000.0 && quiet(); }, 5000));
    EXPECT_EQ(netWeights().value(1004), 19000.0);
    module->QueryTransOut->locate(QStringLiteral("E_TransactionNumber"), 1001);
    EXPECT_EQ(module->QueryTransOut->fieldByName(QStringLiteral("E_TruckID"))->asString(), "T-104")
        << "a column the file lacks keeps its value";
}

TEST_F(RZVFolderMonitorTest, AFileQueuedTwiceInAnyLetterCaseIsQueuedOnce)
{
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("Trans-Out-comma.txt")), source()));
    makeModule();
    module->QueueFile(QStringLiteral("TRANS-OUT.TXT"));
    EXPECT_EQ(module->PendingFiles, QStringList{source()});
    ASSERT_TRUE(WaitFor([&] { return netWeights().size() == 3 && quiet(); }, 5000));
    EXPECT_EQ(processing().size(), 0);
}

// A write through a link in a sub-folder changes the transaction file without any change in
// the folder itself: nothing happens until something does change there.
TEST_F(RZVFolderMonitorTest, AChangeInASubFolderImportsNothingAndANewFileInTheFolderImportsTheQueuedFile)
{
    writeText(source(), QByteArray());
    makeModule();
    ASSERT_TRUE(QDir().mkpath(watched + QStringLiteral("/sub")));
    ASSERT_EQ(::link(QFile::encodeName(source()).constData(), QFile::encodeName(watched + QStringLiteral("/sub/link.txt")).constData()), 0);
    writeText(watched + QStringLiteral("/sub/link.txt"), (header + QLatin1Char('\n')).toUtf8() + transaction(1) + transaction(2),
              QIODevice::Append);
    writeText(watched + QStringLiteral("/sub/other.txt"), "x");
    WaitFor([] { return false; }, 1000);
    EXPECT_TRUE(netWeights().isEmpty());
    EXPECT_TRUE(quiet());

    writeText(watched + QStringLiteral("/unrelated.txt"), "x");
    EXPECT_TRUE(WaitFor([&] { return netWeights().size() == 2 && quiet(); }, 5000));
}

struct TerminalWriter {
    const char *name;
    bool holdsFileOpen;
};

class TerminalWriting : public RZVFolderMonitorTest, public testing::WithParamInterface<TerminalWriter> {};

// The terminal goes on writing while the import runs: no transaction may be lost or doubled.
TEST_P(TerminalWriting, EveryTransactionWrittenMeanwhileArrivesOnce)
{
    makeModule();
    constexpr int count = 30;
    const QByteArray path = QFile::encodeName(source());
    const bool holdOpen = GetParam().holdsFileOpen;
    std::atomic<bool> done = false;
    std::thread terminal([&] {
        const QByteArray head = (header + QLatin1Char('\n')).toUtf8();
        int fd = -1;
        for (int i = 1; i <= count; ++i) {
            if (fd < 0)
                fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
            // A file the terminal starts gets the column names first.
            if (::lseek(fd, 0, SEEK_END) == 0)
                [[maybe_unused]] const ssize_t written = ::write(fd, head.constData(), size_t(head.size()));
            const QByteArray line = transaction(1000 + i);
            [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
            if (!holdOpen) {
                ::close(fd);
                fd = -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (fd >= 0)
            ::close(fd);
        done = true;
    });
    const bool arrived = WaitFor([&] { return done && netWeights().size() == count && quiet() && QFileInfo(source()).size() == 0; }, 20000);
    terminal.join();
    EXPECT_TRUE(arrived) << netWeights().size() << " of " << count;
    const QMap<qlonglong, double> rows = netWeights();
    for (int i = 1; i <= count; ++i)
        EXPECT_EQ(rows.value(1000 + i), 20000.0 + 1000 + i) << 1000 + i;
    EXPECT_TRUE(QFileInfo::exists(source()));
    EXPECT_EQ(QFileInfo(source()).size(), 0);
    EXPECT_TRUE(processing().isEmpty()) << processing().join(", ").toStdString();
    EXPECT_TRUE(QDir(TDMFolderUtils().GetDataFolder()).entryList({QStringLiteral("Trans-Out*")}).isEmpty()) << "no copy in the data folder";
}

INSTANTIATE_TEST_SUITE_P(Writers, TerminalWriting,
                         testing::Values(TerminalWriter{"HoldsTheFileOpen", true}, TerminalWriter{"OpensAppendsAndClosesEachLine", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A terminal that pauses in the middle of a record, for longer than the settle time: its half
// line is not a transaction. The quiet spells are counted, not timed: the test drives them.
// While the last line has no line end nothing is imported, however long it waits; once it
// ends, every transaction is stored once.
TEST_F(RZVFolderMonitorTest, AWriterThatPausesMidLineHasEveryTransactionStoredOnce)
{
    writeText(settingsFile(), "[Timer1]\nInterval=600000\n[TimerSettle]\nInterval=600000\n[FDConnection1]\nBusyTimeout=200\n");
    makeModule();
    const QByteArray path = QFile::encodeName(source());
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    auto write = [fd](const QByteArray &bytes) {
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    };
    const QByteArray second = transaction(2);
    write((header + QLatin1Char('\n')).toUtf8() + transaction(1) + second.left(4));
    module->ActionBatchMoveExecute();
    ASSERT_EQ(processing().size(), 1) << "the file went to Processing; the terminal writes on into it";
    for (int spell = 1; spell < 20; ++spell)
        module->TimerSettleTimer();
    EXPECT_TRUE(netWeights().isEmpty()) << "nothing of a file whose last line is still being written";
    EXPECT_EQ(processing().size(), 1);
    EXPECT_TRUE(module->IsImporting()) << "the half line waits for its end";

    write(second.mid(4) + transaction(3));
    ::close(fd);
    module->TimerSettleTimer(); // it grew: a new quiet spell starts
    module->TimerSettleTimer();
    EXPECT_EQ(netWeights(), (QMap<qlonglong, double>{{1, 20001.0}, {2, 20002.0}, {3, 20003.0}}));
    EXPECT_TRUE(processing().isEmpty());
    EXPECT_TRUE(rejected().isEmpty());
    EXPECT_TRUE(quiet());
}

// A terminal that gives up a record half written and starts a new file with its column names:
// the half record is never stored; it goes to "Rejected" with its reason, and the others in.
TEST_F(RZVFolderMonitorTest, AHalfRecordTheTerminalGaveUpGoesToRejectedAndTheNewFileIn)
{
    writeText(settingsFile(), "[Timer1]\nInterval=600000\n[TimerSettle]\nInterval=600000\n[FDConnection1]\nBusyTimeout=200\n");
    makeModule();
    const QByteArray head = (header + QLatin1Char('\n')).toUtf8();
    writeText(source(), head + transaction(1) + transaction(2).left(14));
    module->ActionBatchMoveExecute();
    module->TimerSettleTimer();
    writeText(source(), head + transaction(3));
    {
        // Written a moment after the first, the new file can carry the same time: the file
        // system's clock ticks in milliseconds. Both are moved in one second, and go by the
        // order of their moves.
        ASSERT_EQ(processing().size(), 1);
        const QDateTime first = QFileInfo(watched + QStringLiteral("/Processing/") + processing().first()).lastModified();
        QFile again(source());
        ASSERT_TRUE(again.open(QIODevice::ReadWrite));
        ASSERT_TRUE(again.setFileTime(first, QFileDevice::FileModificationTime));
    }
    module->TimerSettleTimer(); // the new file goes to Processing
    module->TimerSettleTimer();
    EXPECT_EQ(netWeights(), (QMap<qlonglong, double>{{1, 20001.0}, {3, 20003.0}}));
    EXPECT_TRUE(processing().isEmpty()) << processing().join(", ").toStdString();
    ASSERT_EQ(rejected().size(), 2) << rejected().join(", ").toStdString();
    QFile records(watched + QStringLiteral("/Rejected/") + rejected().value(1));
    ASSERT_TRUE(records.open(QIODevice::ReadOnly)) << rejected().value(1).toStdString();
    EXPECT_EQ(records.readAll(), head + "2,T-2,14000,20\n");
    QFile reasons(watched + QStringLiteral("/Rejected/") + rejected().value(0));
    ASSERT_TRUE(reasons.open(QIODevice::ReadOnly));
    EXPECT_EQ(reasons.readAll(), "Line 3: The record has no line end: the terminal started a new file before finishing it.\n");
    EXPECT_TRUE(quiet());
}

// How a terminal writes its file while it pauses in the middle of a record.
struct PausingWriter {
    const char *name;
    bool opensAgain; // closes the file at the pause and opens it again to append the rest
    bool locks;      // holds an exclusive lock on the file while it writes
};

class WriterPausingMidLine : public RZVFolderMonitorTest, public testing::WithParamInterface<std::tuple<PausingWriter, double>> {};

// The pause is a multiple of the settle time (shortened here, in the same ratio): whatever the
// terminal does, every transaction is stored once and whole, and nothing is left or rejected.
TEST_P(WriterPausingMidLine, EveryTransactionIsStoredOnceAndWhole)
{
    constexpr int settle = 200;
    writeText(settingsFile(), QStringLiteral("[Timer1]\nInterval=1000\n[TimerSettle]\nInterval=%1\n[FDConnection1]\nBusyTimeout=200\n")
                                  .arg(settle)
                                  .toUtf8());
    makeModule();
    const auto [writer, ratio] = GetParam();
    const QByteArray path = QFile::encodeName(source());
    const QByteArray head = (header + QLatin1Char('\n')).toUtf8();
    const QByteArray split = transaction(2002);
    const int splitAt = split.indexOf(",14") + 3; // "2002,T-2002,14": the tare begun, no net
    std::atomic<bool> done = false;
    std::thread terminal([&] {
        int fd = -1;
        auto open = [&] {
            fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
            if (writer.locks)
                ::flock(fd, LOCK_EX);
        };
        auto close = [&] {
            if (writer.locks)
                ::flock(fd, LOCK_UN);
            ::close(fd);
            fd = -1;
        };
        auto write = [&](const QByteArray &bytes) { [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size())); };
        open();
        write(head + transaction(2001) + split.left(splitAt));
        if (writer.opensAgain)
            close();
        std::this_thread::sleep_for(std::chrono::milliseconds(int(settle * ratio)));
        if (writer.opensAgain)
            open(); // the rest of the record: no column names in the middle of a line
        write(split.mid(splitAt) + transaction(2003));
        close();
        std::this_thread::sleep_for(std::chrono::milliseconds(settle * 3));
        open();
        if (::lseek(fd, 0, SEEK_END) == 0)
            write(head); // a file the terminal starts gets the column names first
        write(transaction(2004));
        close();
        done = true;
    });
    const QMap<qlonglong, double> expected{{2001, 22001.0}, {2002, 22002.0}, {2003, 22003.0}, {2004, 22004.0}};
    const bool arrived = WaitFor([&] { return done && netWeights() == expected && quiet() && processing().isEmpty(); }, 20000);
    terminal.join();
    EXPECT_TRUE(arrived);
    EXPECT_EQ(netWeights(), expected);
    QSqlQuery tare(QStringLiteral("SELECT COUNT(*) FROM trans_out WHERE E_RunTareWt_MTN = 14000"), QSqlDatabase::database(QStringLiteral("rzv-check")));
    ASSERT_TRUE(tare.next());
    EXPECT_EQ(tare.value(0).toInt(), 4);
    EXPECT_TRUE(processing().isEmpty()) << processing().join(", ").toStdString();
    EXPECT_TRUE(rejected().isEmpty()) << rejected().join(", ").toStdString();
    EXPECT_EQ(QFileInfo(source()).size(), 0);
    EXPECT_TRUE(logged(QStringLiteral("Import")).isEmpty()) << logged(QStringLiteral("Import")).join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterPausingMidLine,
                         testing::Combine(testing::Values(PausingWriter{"KeepsTheFileOpen", false, false},
                                                          PausingWriter{"OpensItAgainToAppend", true, false},
                                                          PausingWriter{"LocksIt", false, true},
                                                          PausingWriter{"LocksAndOpensItAgain", true, true}),
                                          testing::Values(2.5, 5.0, 13.0)),
                         [](const auto &info) {
                             const double ratio = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_Pause" + std::to_string(int(ratio * 10)) + "TenthsOfTheSettleTime";
                         });

// A database that another program holds stops the import: the file waits, one working copy
// only, and goes in once the database is free.
TEST_F(RZVFolderMonitorTest, WhileTheDatabaseIsLockedTheOneWorkingFileWaitsAndTheRetryImportsIt)
{
    makeModule();
    {
        QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rzv-locker"));
        locker.setDatabaseName(TDMRZVFolderMonitor::ChooseDatabaseFileName());
        ASSERT_TRUE(locker.open());
        QSqlQuery lock(locker);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("Trans-Out-comma.txt")), source()));
        ASSERT_TRUE(WaitFor([&] { return logged(QStringLiteral("Import failed")).size() == 1; }, 5000));
        EXPECT_EQ(processing().size(), 1);
        // The terminal writes on; each change and each retry tries the same working file.
        writeText(source(), (header + QLatin1Char('\n')).toUtf8() + transaction(1004), QIODevice::Append);
        WaitFor([] { return false; }, 2500);
        EXPECT_EQ(processing().size(), 1) << "no second working file";
        EXPECT_GT(QFileInfo(source()).size(), 0) << "the new transaction waits in its file";
        EXPECT_EQ(logged(QStringLiteral("Import failed")).size(), 1) << "the lasting failure is logged once";
        QSqlQuery count(locker);
        ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM trans_out")) && count.next());
        EXPECT_EQ(count.value(0).toInt(), 0);
        ASSERT_TRUE(lock.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rzv-locker"));
    EXPECT_TRUE(WaitFor([&] { return netWeights().size() == 4 && quiet() && QFileInfo(source()).size() == 0; }, 8000));
    EXPECT_TRUE(processing().isEmpty());
}

TEST_F(RZVFolderMonitorTest, ARecordTheTableRefusesGoesToRejectedWithItsReasonAndTheOthersAreImported)
{
    writeText(source(), (header + QStringLiteral("\n2001,T1,14000,21000\n,T2,14000,22000\n2003,T3,14000,23000\n")).toUtf8());
    makeModule();
    ASSERT_TRUE(WaitFor([&] { return netWeights().size() == 2 && quiet() && processing().isEmpty(); }, 5000));
    EXPECT_TRUE(netWeights().contains(2001) && netWeights().contains(2003));
    const QStringList kept = rejected();
    ASSERT_EQ(kept.size(), 2) << kept.join(", ").toStdString();
    QFile records(watched + QStringLiteral("/Rejected/") + kept.filter(QRegularExpression(QStringLiteral("\\d\\.txt$"))).value(0));
    ASSERT_TRUE(records.open(QIODevice::ReadOnly)) << records.fileName().toStdString();
    EXPECT_EQ(records.readAll(), (header + QStringLiteral("\n,T2,14000,22000\n")).toUtf8());
    QFile reasons(watched + QStringLiteral("/Rejected/") + kept.filter(QStringLiteral(".reason.txt")).value(0));
    ASSERT_TRUE(reasons.open(QIODevice::ReadOnly));
    const QString why = QString::fromUtf8(reasons.readAll());
    EXPECT_TRUE(why.startsWith("Line 3: ") && why.contains("NOT NULL")) << why.toStdString();
    ASSERT_EQ(logged(QStringLiteral("Import")).size(), 1);
    EXPECT_TRUE(logged(QStringLiteral("Import")).first().startsWith("1 transaction was rejected. Line 3: "))
        << logged(QStringLiteral("Import")).first().toStdString();
}

// An unbalanced quote does not swallow the transactions after it: the line goes to Rejected
// with its reason and a log line, every other transaction is stored, nothing is lost.
TEST_F(RZVFolderMonitorTest, AnUnbalancedQuoteRejectsItsLineOnly)
{
    const QString file = header + QStringLiteral("\n1081,\"T-17,14000,21000\n1082,T18,14100,22000\n1083,T19,14200,23000\n");
    writeText(source(), file.toUtf8());
    makeModule();
    ASSERT_TRUE(WaitFor([&] { return netWeights().size() == 2 && quiet() && processing().isEmpty(); }, 5000));
    EXPECT_EQ(netWeights().keys(), (QList<qlonglong>{1082, 1083})) << "1082 and 1083 are no part of 1081's truck";
    const QStringList kept = rejected();
    ASSERT_EQ(kept.size(), 2) << kept.join(", ").toStdString();
    QFile records(watched + QStringLiteral("/Rejected/") + kept.filter(QRegularExpression(QStringLiteral("\\d\\.txt$"))).value(0));
    ASSERT_TRUE(records.open(QIODevice::ReadOnly));
    EXPECT_EQ(records.readAll(), (header + QStringLiteral("\n1081,\"T-17,14000,21000\n")).toUtf8()) << "the line as the terminal wrote it";
    const QStringList lines = logged(QStringLiteral("Import"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first(), QStringLiteral("1 transaction was rejected. Line 2: The quote opened in column 6 is never closed."));
}

// A file that is no UTF-8 text, nor Windows-1252 text, waits for no retry: it is rejected whole.
TEST_F(RZVFolderMonitorTest, AFileMixingEncodingsIsRejectedWholeWithThePlaceOfTheFirstStrayByte)
{
    writeText(source(), (header + QStringLiteral("\n2001,Montr\u00e9al,14000,21000\n")).toUtf8() + "2002,Qu\xE9" "bec,14000,22000\n");
    makeModule();
    ASSERT_TRUE(WaitFor([&] { return rejected().size() == 2 && quiet(); }, 5000));
    EXPECT_TRUE(netWeights().isEmpty());
    EXPECT_TRUE(processing().isEmpty());
    ASSERT_EQ(logged(QStringLiteral("Import")).size(), 1);
    EXPECT_TRUE(logged(QStringLiteral("Import")).first().contains("line 3, column 8")) << logged(QStringLiteral("Import")).first().toStdString();
}

TEST_F(RZVFolderMonitorTest, AFileWithNoColumnOfTheTableIsRejectedWhole)
{
    writeText(source(), "Ticket,Weight\n1,2\n");
    makeModule();
    ASSERT_TRUE(WaitFor([&] { return rejected().size() == 2 && quiet(); }, 5000));
    EXPECT_TRUE(processing().isEmpty());
    EXPECT_TRUE(netWeights().isEmpty());
    ASSERT_EQ(logged(QStringLiteral("Import")).size(), 1);
    EXPECT_TRUE(logged(QStringLiteral("Import")).first().contains("None of the columns")) << logged(QStringLiteral("Import")).first().toStdString();
}

// Working files a stopped program left in "Processing" go in first, oldest first, and the
// transaction file after them: the latest weights of a transaction win.
TEST_F(RZVFolderMonitorTest, WorkingFilesLeftInProcessingAreImportedOldestFirstBeforeTheTransactionFile)
{
    const QString processingFolder = watched + QStringLiteral("/Processing/");
    ASSERT_TRUE(QDir().mkpath(processingFolder));
    const QByteArray head = (header + QLatin1Char('\n')).toUtf8();
    writeText(processingFolder + QStringLiteral("Trans-Out.20250131150000.txt"), head + "3001,T-1,14000,22000\n3002,T-2,14000,22500\n");
    writeText(processingFolder + QStringLiteral("Trans-Out.20250131140509.txt"), head + "3001,T-1,14000,21000\n");
    writeText(source(), head + "3001,T-1,14000,23000\n3003,T-3,14000,23500\n");
    makeModule();
    ASSERT_TRUE(WaitFor([&] { return netWeights().size() == 3 && quiet() && QFileInfo(source()).size() == 0; }, 8000))
        << netWeights().size();
    EXPECT_EQ(netWeights().value(3001), 23000.0) << "the transaction file is the newest";
    EXPECT_EQ(netWeights().value(3002), 22500.0);
    EXPECT_TRUE(processing().isEmpty()) << processing().join(", ").toStdString();
}

TEST_F(RZVFolderMonitorTest, AMissingFileOrFolderIsNothingToImportAndNoFailure)
{
    makeModule();
    WaitFor([] { return false; }, 500);
    EXPECT_TRUE(logged(QStringLiteral("Import failed")).isEmpty());
    EXPECT_FALSE(module->Timer1->isActive()) << "no retry without a failure";
    module->SetMonitoredFolder(folder.filePath(QStringLiteral("gone")));
    module->ActionBatchMove->trigger();
    EXPECT_TRUE(logged(QStringLiteral("Import failed")).isEmpty());
}

} // namespace
