/*
 * Drives the log through whole days: entries are added under a clock the fixture sets, flushed or
 * written as the log is destroyed, and read back from the day's JSON and CSV files. The JSON file
 * is the one a later log reloads; the CSV is its text twin. The tests share the log folder, which
 * is emptied around each of them, and some move it by command line arguments, which must be set
 * before the log is made. Failures are provoked with real files, folders and small disks, and the
 * dialogs they raise are gathered by an answerer that must be alive by then.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mount.h>

#include "Database/Log/DMLog.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DatasetStorage.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "support/Operator/Dialogs.h"
#include "support/Fakes/SmallDisk.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// Where the clock starts in each test, and why the expected files are named 2026-03-05 and the
// expected time is 06:07:08.
const QDateTime Morning(QDate(2026, 3, 5), QTime(6, 7, 8));

// A file that cannot be opened gives the same empty array as an empty one, so a test comparing two
// reads must first assert that the earlier one is not empty.
QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


class DMLogTest : public testing::Test {
protected:
    // Each test writes its days into a log folder no earlier test wrote to, and leaves none: a
    // log reads the day's entries already there, so another test's entries would be its own.
    void SetUp() override { QDir(logFolder()).removeRecursively(); }
    // The arguments are reset before logFolder() is asked, so the folder removed is the default
    // one and not the one a test moved to.
    void TearDown() override
    {
        Sys::ResetCommandLineArguments(); // a test that moved the log folder and stopped half-way
        QDir(logFolder()).removeRecursively();
    }

    // The log gets a function, not a time: it reads the fixture's clock whenever it asks, so
    // assigning now moves the day under a running log. The function holds this, so the log must
    // not outlive the test.
    std::unique_ptr<TDMLog> makeLog()
    {
        return std::make_unique<TDMLog>(nullptr, [this] { return now; });
    }

    QString logFolder() const { return TDMFolderUtils().GetLogFolder(); }
    QString dayFile(const char *day, const char *extension) const
    {
        return QDir(logFolder()).filePath(QString::fromLatin1(day) + QLatin1Char('.') + QString::fromLatin1(extension));
    }
    // Hidden files are listed too, so that a leftover of any name shows. Sorting by name puts the
    // csv before the json in the expected lists.
    QStringList logFiles() const { return QDir(logFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Message1 of every row of a day file, in file order.
    static QStringList messagesIn(const QString &fileName)
    {
        Data::MemTable table;
        table.loadFromFile(fileName);
        QStringList messages;
        for (table.first(); !table.eof(); table.next())
            messages << table.fieldByName("Message1")->asString();
        return messages;
    }

    // Goes by row number rather than first() and next(), so the loop does not step the log's own
    // table away from the entry a test reads next through fieldByName().
    static QStringList messagesIn(Data::Dataset *table)
    {
        QStringList messages;
        for (int r = 0; r < table->recordCount(); ++r)
            messages << table->valueAt(r, table->fieldByName("Message1")).toString();
        return messages;
    }

    // A persistent dataset whose file cannot be written goes: its lost rows are the log's entry.
    void expectTheLostRowsLogged(const QString &file);

    QDateTime now = Morning;
};

TEST_F(DMLogTest, FlushWritesTheDayTextFileByteForByte)
{
    auto log = makeLog();
    log->SetMachineID("M1");
    log->Add("Database", "Connection", "WMOnConnect()", "FormMain", "");
    // Stamped the evening before, yet expected in the file of 5 March: the clock's day chooses the
    // file, not the entry's own date. The quotes and the comma in the text try the CSV escaping.
    log->AddEntryAt(QDateTime(QDate(2026, 3, 4), QTime(23, 59, 58)), "WMSkinForm()", "FormMain", "Dark \"Blue\", ok");
    log->Flush();

    // The stamps of this PC, as the fields keep them (these names are ASCII here).
    const QByteArray stamp = "\"" + Sys::ComputerName().left(20).toUtf8() + "\",\"" +
                             Sys::CurrentUserName().left(20).toUtf8() + "\",\"M1\",\"" +
                             GetLocalIPAddresses().left(48).toUtf8() + "\"";
    // Quotes inside a text are doubled, and lines end in CR LF. An empty text is written as "",
    // while the Data field, which is null, leaves nothing between its commas.
    const QByteArray expected =
        "\"Date\",\"Time\",\"ComputerName\",\"UserName\",\"MachineID\",\"IPAddress\",\"Category\",\"Type\","
        "\"Message1\",\"Message2\",\"Message3\",\"Data\",\"Tag\"\r\n"
        "\"2026-03-05\",\"06:07:08\"," + stamp + ",\"Database\",\"Connection\",\"WMOnConnect()\",\"FormMain\",\"\",,0\r\n"
        "\"2026-03-04\",\"23:59:58\"," + stamp + ",\"\",\"\",\"WMSkinForm()\",\"FormMain\",\"Dark \"\"Blue\"\", ok\",,0\r\n";
    EXPECT_EQ(readFile(dayFile("2026-03-05", "csv")), expected);
    EXPECT_EQ(messagesIn(dayFile("2026-03-05", "json")), (QStringList{"WMOnConnect()", "WMSkinForm()"}));
}

// A terminal holds the log to save each entry: a power cut loses none. Released as often as
// held, entries wait for the next flush again.
TEST_F(DMLogTest, WhileHeldEachEntryIsOnDiskAsItIsAdded)
{
    auto log = makeLog();
    log->HoldSaveEachEntry(true);
    log->HoldSaveEachEntry(true);
    log->Add("Terminal", "WMProcessCard()", "Card Found", "card-4", "");
    EXPECT_EQ(messagesIn(dayFile("2026-03-05", "json")), QStringList{"Card Found"});
    // Holds are counted: two were taken, so this release leaves one and the next entry is still
    // saved at once. Only the second release brings the count to zero.
    log->HoldSaveEachEntry(false);
    log->Add("Terminal", "PrintTicket()", "Ticket 7: printed.", "", "");
    EXPECT_EQ(messagesIn(dayFile("2026-03-05", "json")), (QStringList{"Card Found", "Ticket 7: printed."})) << "one holder is left";
    EXPECT_TRUE(readFile(dayFile("2026-03-05", "csv")).contains("Ticket 7: printed."));
    log->HoldSaveEachEntry(false);
    log->Add("Office", "Connection", "WMOnConnect()", "", "");
    EXPECT_EQ(messagesIn(dayFile("2026-03-05", "json")).size(), 2) << "released: the entry waits for the flush";
    log->Flush();
    EXPECT_EQ(messagesIn(dayFile("2026-03-05", "json")).size(), 3);
}

TEST_F(DMLogTest, TextsAreCutToTheirFieldWidthsWithoutSplittingACharacter)
{
    auto log = makeLog();
    log->SetMachineID("ABCDEFGHIJ");
    // Each text is longer than its field. Message2 is 128 bytes wide, and the accented letter
    // takes two bytes in UTF-8, so 64 of the 100 letters fit; a path in plain ASCII keeps 128
    // characters in the same field.
    log->Add(QString(70, 'c'), QString(65, 't'), QString(200, 'm'), QString(100, QChar(0xE9)), "x");
    Data::Dataset *table = log->FDMemTableLog;
    EXPECT_EQ(table->fieldByName("MachineID")->asString(), "ABCDEFGH");
    EXPECT_EQ(table->fieldByName("Category")->asString(), QString(64, 'c'));
    EXPECT_EQ(table->fieldByName("Type")->asString(), QString(64, 't'));
    EXPECT_EQ(table->fieldByName("Message1")->asString(), QString(128, 'm'));
    EXPECT_EQ(table->fieldByName("Message2")->asString(), QString(64, QChar(0xE9))) << "two bytes each";
    EXPECT_EQ(table->fieldByName("Message3")->asString(), "x");
    EXPECT_EQ(table->fieldByName("Tag")->asInteger(), 0);
    EXPECT_TRUE(table->fieldByName("Data")->isNull());
}

TEST_F(DMLogTest, FirstEntryAfterMidnightClosesThePreviousDayAndStartsTheNext)
{
    now = QDateTime(QDate(2026, 3, 5), QTime(23, 59, 30));
    auto log = makeLog();
    log->Add("Database", "Connection", "before midnight", "", "");
    now = QDateTime(QDate(2026, 3, 6), QTime(0, 0, 5));
    log->Add("Database", "Connection", "after midnight", "", "");

    // Nothing was flushed up to here: adding the entry of 6 March is what wrote the files of 5
    // March.
    EXPECT_EQ(messagesIn(dayFile("2026-03-05", "json")), QStringList{"before midnight"});
    EXPECT_TRUE(readFile(dayFile("2026-03-05", "csv")).contains("\"before midnight\""));
    EXPECT_FALSE(readFile(dayFile("2026-03-05", "csv")).contains("after midnight"));
    EXPECT_EQ(log->GetLogDate(), QDate(2026, 3, 6));
    EXPECT_EQ(messagesIn(log->FDMemTableLog), QStringList{"after midnight"});
    EXPECT_EQ(log->FDMemTableLog->fieldByName("Date")->asString(), "2026-03-06");
    EXPECT_EQ(log->FDMemTableLog->fieldByName("Time")->asString(), "00:00:05");

    // Destroying the log writes what is still pending, so the new day reaches the disk without a
    // flush.
    log.reset();
    EXPECT_EQ(messagesIn(dayFile("2026-03-06", "json")), QStringList{"after midnight"});
    EXPECT_TRUE(readFile(dayFile("2026-03-06", "csv")).contains("\"after midnight\""));
}

TEST_F(DMLogTest, RestartOnTheSameDayContinuesTheDay)
{
    // The first log is a temporary that is destroyed at the end of this statement, so its entry is
    // on disk before the second log opens the day.
    makeLog()->Add("App", "Start", "first run", "", "");
    auto log = makeLog();
    EXPECT_EQ(messagesIn(log->FDMemTableLog), QStringList{"first run"});
    log->Add("App", "Start", "second run", "", "");
    log->Flush();
    // Three lines, each ending in CR LF, split into four pieces, the last one empty. The pieces
    // keep their CR, so they are searched rather than compared.
    const QList<QByteArray> lines = readFile(dayFile("2026-03-05", "csv")).split('\n');
    ASSERT_EQ(lines.size(), 4) << "header, two rows and the end of the last line";
    EXPECT_TRUE(lines[1].contains("\"first run\""));
    EXPECT_TRUE(lines[2].contains("\"second run\""));
}

TEST_F(DMLogTest, ADayWithoutEntriesLeavesNoFiles)
{
    {
        auto log = makeLog();
        log->Flush();
    }
    EXPECT_EQ(logFiles(), QStringList{});

    // Nor does a day that ends while the program runs without an entry.
    auto log = makeLog();
    log->Flush();
    // The clock passes midnight with the 5th still empty, so the entry that follows closes a day
    // with nothing to write, and only the files of the 6th may appear.
    now = now.addDays(1);
    log->Add("App", "Start", "next day", "", "");
    log.reset();
    EXPECT_EQ(logFiles(), (QStringList{"2026-03-06.csv", "2026-03-06.json"}));
}

TEST_F(DMLogTest, TimeTakesTheSeparatorOfTheUsersLocale)
{
    // Finnish writes times with dots. The default locale belongs to the whole process, so it is
    // put back before any check can end the test; the texts read afterwards still have dots, as
    // they were formed when the entries were added.
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    auto log = makeLog();
    log->Add("App", "Start", "", "", "");
    log->AddEntryAt(QDateTime(QDate(2026, 3, 4), QTime(21, 0, 1)), "", "", "");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(log->FDMemTableLog->valueAt(0, log->FDMemTableLog->fieldByName("Time")).toString(), "06.07.08");
    EXPECT_EQ(log->FDMemTableLog->valueAt(1, log->FDMemTableLog->fieldByName("Time")).toString(), "21.00.01");
}

// One way a day file can be spoilt: the bytes written to it, and a title that also becomes part of
// the test's name and so may hold only letters, digits and underscores.
struct DamageCase {
    const char *title;
    QByteArray content;
};

// GoogleTest finds this by its name and argument type and prints the title for a failing case,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.title;
}

class DamagedDayFile : public DMLogTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDayFile, IsSetAsideAndTheDayStartsAfresh)
{
    QDir().mkpath(logFolder());
    QFile damaged(dayFile("2026-03-05", "json"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(GetParam().content);
    // Closed before the log is made, so that the buffered bytes are in the file when the log reads
    // it.
    damaged.close();

    auto log = makeLog();
    EXPECT_TRUE(log->FDMemTableLog->isActive());
    EXPECT_TRUE(log->FDMemTableLog->isEmpty());
    // The pattern would match the json file as well. A single hit that ends in 32 hex digits
    // therefore shows that the damaged file was renamed, not copied, and that no new day file
    // exists before the first entry.
    const QStringList setAside = QDir(logFolder()).entryList({"2026-03-05.*"}, QDir::Files);
    ASSERT_EQ(setAside.size(), 1) << setAside.join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression("^2026-03-05\\.[0-9A-F]{32}$").match(setAside[0]).hasMatch()) << setAside[0].toStdString();
    EXPECT_EQ(readFile(QDir(logFolder()).filePath(setAside[0])), GetParam().content);

    log->Add("App", "Start", "fresh", "", "");
    log.reset();
    EXPECT_EQ(messagesIn(dayFile("2026-03-05", "json")), QStringList{"fresh"});
}

// The cases fail at successive depths: text that is no JSON, JSON that is no dataset, and a
// dataset whose row has two values for its one field.
INSTANTIATE_TEST_SUITE_P(Contents, DamagedDayFile,
                         testing::Values(DamageCase{"NotJson", "{\"fields\": [ trunc"},
                                         DamageCase{"NotADataset", "[1, 2, 3]"},
                                         DamageCase{"RowsDoNotMatchFields",
                                                    "{\"fields\":[{\"name\":\"Date\",\"type\":\"String\"}],\"rows\":[[1,2]]}"}),
                         [](const testing::TestParamInfo<DamageCase> &info) { return std::string(info.param.title); });

TEST_F(DMLogTest, EntriesThatCouldNotBeSavedStayForTheNextFlush)
{
    auto log = makeLog();
    log->Add("App", "Start", "kept", "", "");
    // A folder in the day file's place: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(dayFile("2026-03-05", "json")));
    {
        DialogAnswerer answer(Ui::mbClose);
        log->Flush();
        ASSERT_EQ(answer.texts().size(), 1);
        EXPECT_TRUE(answer.texts()[0].contains("cannot be read")) << answer.texts()[0].toStdString();
    }
    EXPECT_EQ(messagesIn(log->FDMemTableLog), QStringList{"kept"});

    // rmdir removes only an empty folder, so this also shows that the failed flush left nothing
    // inside it.
    ASSERT_TRUE(QDir().rmdir(dayFile("2026-03-05", "json")));
    log->Add("App", "Start", "later", "", "");
    log->Flush();
    EXPECT_EQ(messagesIn(dayFile("2026-03-05", "json")), (QStringList{"kept", "later"}));
}

TEST_F(DMLogTest, AnEmptyLockFileLeftByACrashDoesNotHoldTheLogUp)
{
    ASSERT_TRUE(QDir().mkpath(logFolder()));
    QFile lockFile(dayFile("2026-03-05", "json") + ".lock");
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    lockFile.close();

    // Made before the log, so that a box raised while the day is opened is gathered as well as one
    // raised by the flush.
    DialogAnswerer answer(Ui::mbClose);
    QElapsedTimer clock;
    clock.start();
    auto log = makeLog();
    log->Add("App", "Start", "after the crash", "", "");
    log->Flush();
    // Covers opening, adding and flushing together. A log that waited for the holder of the stale
    // lock would run past these two seconds.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(answer.texts().isEmpty()) << answer.texts().join(" / ").toStdString();
    EXPECT_EQ(messagesIn(dayFile("2026-03-05", "json")), QStringList{"after the crash"});
}

TEST_F(DMLogTest, AReadOnlyLogFolderStillReadsTheDayAndSaysWhyItCannotSave)
{
    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);
    Sys::SetCommandLineArguments({"vendrel", "--log-folder", disk.path()});
    makeLog()->Add("App", "Start", "written before", "", "");
    // Remounting changes the disk in place: the day written just before stays readable, while
    // every new write is refused.
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);

    DialogAnswerer answer(Ui::mbClose);
    auto log = makeLog();
    EXPECT_TRUE(answer.texts().isEmpty()) << "the day is read without a word: " << answer.texts().join(" / ").toStdString();
    EXPECT_EQ(messagesIn(log->FDMemTableLog), QStringList{"written before"});
    log->Add("App", "Start", "not saved", "", "");
    log->Flush();
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts()[0].contains(disk.path())) << answer.texts()[0].toStdString();
    EXPECT_FALSE(answer.texts()[0].contains("in use")) << answer.texts()[0].toStdString();
    // The unsaved entry is still pending, so the log goes while the answerer is there to take any
    // box, and before the arguments that name its folder are reset.
    log.reset();
    Sys::ResetCommandLineArguments();
}

TEST_F(DMLogTest, AFullDiskKeepsTheDayFilesAndTellsOnce)
{
    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);
    Sys::SetCommandLineArguments({"vendrel", "--log-folder", disk.path()});
    auto log = makeLog();
    log->Add("App", "Start", "saved", "", "");
    log->Flush();
    const QString dayFileName = log->GetDayFileName();
    const QByteArray dayBefore = readFile(dayFileName);
    const QByteArray textBefore = readFile(log->GetDayTextFileName());
    // Without this a day file that was never written would read as empty both times, and the
    // comparison after the full disk would pass.
    ASSERT_FALSE(dayBefore.isEmpty());

    disk.fill();
    {
        DialogAnswerer answer(Ui::mbClose);
        log->Add("App", "Start", "pending 1", "", "");
        log->Flush();
        log->Add("App", "Start", "pending 2", "", "");
        log->Flush();
        ASSERT_EQ(answer.texts().size(), 1) << "a full disk is told once: " << answer.texts().join(" / ").toStdString();
        EXPECT_TRUE(answer.texts()[0].contains("the disk is full")) << answer.texts()[0].toStdString();
        EXPECT_TRUE(answer.texts()[0].contains(disk.path()));
    }
    EXPECT_EQ(readFile(dayFileName), dayBefore);
    EXPECT_EQ(readFile(log->GetDayTextFileName()), textBefore);
    // A second log opened on the full disk sees only what was saved; the two pending entries live
    // in the first log's memory until the disk has room.
    EXPECT_EQ(messagesIn(makeLog()->FDMemTableLog), QStringList{"saved"}) << "the day file is not taken for a damaged one";
    EXPECT_EQ(QDir(disk.path()).entryList({"2026-03-05*"}, QDir::Files),
              (QStringList{"2026-03-05.csv", "2026-03-05.json"})) << "nothing was set aside";

    disk.free();
    log->Flush();
    EXPECT_EQ(messagesIn(dayFileName), (QStringList{"saved", "pending 1", "pending 2"}));
    // The header and the three entries, one line end each.
    EXPECT_EQ(readFile(log->GetDayTextFileName()).count("\r\n"), 4);
    log.reset();
    Sys::ResetCommandLineArguments();
}

TEST_F(DMLogTest, APersistentDatasetThatCannotKeepItsRowsWhenItGoesIsLogged)
{
    // A data folder deep in the file system: the entry still says why, within its field widths.
    for (const QString &folder : {QStringLiteral("no-such-folder"), QStringLiteral("no-such-folder-") + QString(120, QLatin1Char('d'))}) {
        SCOPED_TRACE(folder.size());
        expectTheLostRowsLogged(QDir(logFolder()).filePath(folder + QStringLiteral("/Lookups.xml")));
    }
}

void DMLogTest::expectTheLostRowsLogged(const QString &file)
{
    auto log = makeLog();
    // The count before is also the index of the row that will be added. It is needed on the second
    // folder, where the new log reloads the entry of the first pass and the row looked for is
    // number 1, not 0.
    const int before = log->FDMemTableLog->recordCount();
    {
        // The block ends the table's life while the log is still there. Its destruction is what
        // tries to save the row, into a folder that does not exist.
        Data::MemTable table;
        table.setObjectName("FDMemTableLookups");
        table.addFieldDef("Name", Data::FieldType::String, 20);
        table.setPersistent(true);
        table.setPersistentFileName(file);
        table.open();
        table.appendRecord({QStringLiteral("kept nowhere")});
    }
    ASSERT_EQ(log->FDMemTableLog->recordCount(), before + 1);
    auto value = [&](const char *field) { return log->FDMemTableLog->valueAt(before, log->FDMemTableLog->fieldByName(field)).toString(); };
    EXPECT_EQ(value("Message1"), "FDMemTableLookups");
    // The longer folder name alone has 135 characters, 15 and 120, so in that pass the path is
    // certain to be cut.
    EXPECT_EQ(value("Message2"), file.left(128));
    EXPECT_TRUE(value("Message3").startsWith("The file was not saved: ")) << value("Message3").toStdString();
}

TEST_F(DMLogTest, TwoInstancesOnOneDayKeepEachOthersEntries)
{
    auto first = makeLog();
    auto second = makeLog();
    first->Add("App", "Start", "first 1", "", "");
    second->Add("App", "Start", "second 1", "", "");
    first->Flush();
    // The second flush finds the first instance's entry already in the file and takes it in ahead
    // of its own. The first instance has not seen "second 1" yet; its later write must keep it all
    // the same.
    second->Flush();
    EXPECT_EQ(messagesIn(second->FDMemTableLog), (QStringList{"first 1", "second 1"})) << "a flush shows the others' entries";
    first->Add("App", "Start", "first 2", "", "");
    second->Add("App", "Start", "second 2", "", "");
    first.reset();
    second.reset();

    EXPECT_EQ(messagesIn(dayFile("2026-03-05", "json")), (QStringList{"first 1", "second 1", "first 2", "second 2"}));
    EXPECT_EQ(readFile(dayFile("2026-03-05", "csv")).count("\r\n"), 5);
    EXPECT_EQ(logFiles(), (QStringList{"2026-03-05.csv", "2026-03-05.json"})) << "no lock file stays behind";
}

// Two processes write the same day at once, each flushing after every entry; run as a writer,
// this test writes its entries into the folder it is given.
TEST_F(DMLogTest, TwoProcessesWritingOneDayLoseNoEntry)
{
    constexpr int EntriesPerWriter = 100;
    // Set only for the processes started below. It chooses between the two roles of this test and
    // gives each writer the name its entries begin with.
    const QString writer = qEnvironmentVariable("VENDREL_LOG_WRITER");
    if (!writer.isEmpty()) {
        Sys::SetCommandLineArguments({"vendrel", "--log-folder", qEnvironmentVariable("VENDREL_LOG_FOLDER")});
        // Made without a clock function, so unlike the logs of makeLog() it does not follow the
        // fixture's time, and the day file's name is not known beforehand.
        TDMLog log;
        for (int i = 0; i < EntriesPerWriter; ++i) {
            log.Add("Test", "Writer", QStringLiteral("%1 %2").arg(writer).arg(i), "", "");
            log.Flush();
        }
        // A writer must stop here, or it would start writers of its own without end.
        return;
    }

    const QString folder = logFolder();
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char *name : {"A", "B"}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VENDREL_LOG_WRITER", name);
        environment.insert("VENDREL_LOG_FOLDER", folder);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs this same test program again, with a filter that leaves only this test. Both
        // writers are started before either is waited for, so that their writes overlap.
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=DMLogTest.TwoProcessesWritingOneDayLoseNoEntry"});
        writers.push_back(std::move(process));
    }
    for (auto &process : writers) {
        ASSERT_TRUE(process->waitForFinished(120000));
        // A failed check inside a writer reaches this process only as an exit code other than
        // zero.
        ASSERT_EQ(process->exitCode(), 0);
    }

    const QStringList days = QDir(folder).entryList({"*.json"}, QDir::Files);
    ASSERT_EQ(days.size(), 1) << "a writer crossed midnight or set its file aside: " << days.join(' ').toStdString();
    const QStringList messages = messagesIn(QDir(folder).filePath(days[0]));
    QSet<QString> expected;
    for (const char *name : {"A", "B"})
        for (int i = 0; i < EntriesPerWriter; ++i)
            expected.insert(QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(i));
    // The two checks work together: the set finds a lost or foreign entry but hides a repeated
    // one, which the count of 200 would show. The order is left open, as the writers interleave
    // freely.
    EXPECT_EQ(messages.size(), 2 * EntriesPerWriter);
    EXPECT_EQ(QSet<QString>(messages.begin(), messages.end()), expected);
}

} // namespace
