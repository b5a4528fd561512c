/*
 * Runs TDMFolderMonitor on real folders and a live database, once for each engine, to check which
 * SQL files become open items, how refused files are reported and how items follow their files.
 * The fixture connects first, then clears both item folders and notes how many dialogs and log
 * rows already exist, so the tests count only their own. A test writes its files, creates the
 * monitor and reads the items at once; changes made to a file later are waited for. Tear-down
 * frees the monitor before the log and the connection.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

#include "Database/Log/DMLog.h"
#include "Database/DatabaseFixture.h"
#include "Database/Helpers/Dbhelpers.h"
#include "FolderImport/Data/DMFolderMonitor.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "support/TestEnvironment.h"
#include "support/ThreadNames.h"
#include "support/WaitFor.h"

namespace {

enum class Engine { SQLite, PostgreSQL };

// WriteOnly truncates, so a second call on the same path replaces the text. The text is on disk on
// return, as the QFile closes when it goes out of scope. A failed ASSERT leaves only this helper,
// and the calling test runs on.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// The two queries differ only in the &where_clause line: an item with it opens with no rows, an
// item without it lists each unit.
const QByteArray unitsWithWhere = "SELECT unit_id, description FROM vndrel30_measurement_unit\n&where_clause\n";
const QByteArray allUnits = "SELECT unit_id, description FROM vndrel30_measurement_unit\n";

// Whether a monitor's worker runs in this process.
bool monitorThreadAlive()
{
    // Linux keeps at most 15 characters of a thread's name, and this text is exactly 15 long, so a
    // longer name would have to be looked for in its cut form.
    return ThreadRunsNamed("File System Mon");
}

// A connected shared database of the engine and the two folders monitored SQL files come from,
// emptied before and after each test (the data folder is shared by the tests).
class FolderMonitorTest : public DatabaseFixture, public testing::WithParamInterface<Engine> {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (GetParam() == Engine::SQLite)
            useFreshSqliteFile();
        else if (!useServer(ScratchDatabase::Engine::PostgreSQL))
            VENDREL_SERVER_NOT_AVAILABLE(": PostgreSQL");
        connect();
        ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
        // Taken after connecting, so that a dialog shown while connecting is not counted against
        // the monitor.
        dialogsBefore = answerer->texts().size();
        engineFolder = QDir(CurrentSQLFolder()).filePath(QStringLiteral("DMFolderMonitor"));
        commonFolder = QDir(CurrentCommonSQLFolder()).filePath(QStringLiteral("DMFolderMonitor"));
        ASSERT_FALSE(CurrentSQLFolder().isEmpty());
        removeItemFolders();
        QFile::remove(TDMRZVFolderMonitor::ChooseDatabaseFileName());
        DMLog = new TDMLog;
        // The day's log goes on from earlier tests: only what comes from now on counts.
        logBaseline = DMLog->FDMemTableLog->recordCount();
        // The captions have to be read while the dialog is still open, hence before the answer.
        // Dropping the '&' of the keyboard shortcut turns "&Close" into "Close". The list grows
        // over all dialogs of a test.
        answerer->setBeforeAnswer([this] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
                    if (button->isVisible())
                        buttons << button->text().remove(QLatin1Char('&'));
        });
    }

    void TearDown() override
    {
        // The monitor goes first, while the log and the database connection it was created with
        // still exist.
        monitor.reset();
        delete DMLog;
        DMLog = nullptr;
        removeItemFolders();
        DatabaseFixture::TearDown();
    }

    // A skipped set-up leaves the folders empty, and QDir("") is the working folder.
    void removeItemFolders()
    {
        // The check of the ending keeps the recursive removal to the folders these tests fill,
        // whatever the two members hold.
        for (const QString &itemFolder : {engineFolder, commonFolder})
            if (QDir::isAbsolutePath(itemFolder) && itemFolder.endsWith(QLatin1String("/DMFolderMonitor")))
                QDir(itemFolder).removeRecursively();
    }

    // Files meant to become items must be written before this call, as the tests look at the items
    // right after it.
    void makeMonitor() { monitor.reset(Ui::Create<TDMFolderMonitor>(nullptr)); }

    QStringList itemNames() const
    {
        QStringList names;
        for (const auto &item : monitor->MonitoredItems)
            names << item->Query->objectName();
        return names;
    }

    // Returns null when no item has the name. The monitor keeps ownership, so the pointer must not
    // be used after monitor.reset().
    TVdMonitoredItem *item(const QString &name) const
    {
        for (const auto &item : monitor->MonitoredItems)
            if (item->Query->objectName() == name)
                return item.get();
        return nullptr;
    }

    QStringList dialogs() const { return answerer->texts().mid(dialogsBefore); }

    // Skips the first logBaseline rows: with a baseline of 3, rows 0 to 2 are passed over and
    // counting starts at row 3. Moves the log table's cursor to its end.
    int logEntries(const QString &type)
    {
        int count = 0;
        Data::MemTable *log = DMLog->FDMemTableLog;
        int row = 0;
        for (log->first(); !log->eof(); log->next()) {
            if (row++ < logBaseline)
                continue;
            count += log->fieldByName(QStringLiteral("Category"))->asString() == QLatin1String("DMFolderMonitor") &&
                     log->fieldByName(QStringLiteral("Type"))->asString() == type;
        }
        return count;
    }

    // Asked of the database each time, so the tests don't depend on how many units it is filled
    // with.
    int unitCount() const { return scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM vndrel30_measurement_unit")).toInt(); }

    int logBaseline = 0;
    QString engineFolder;
    QString commonFolder;
    qsizetype dialogsBefore = 0;
    QStringList buttons;
    std::unique_ptr<TDMFolderMonitor> monitor;
};

TEST_P(FolderMonitorTest, EachFileOfTheEngineFolderBecomesAnOpenItemNamedAfterIt)
{
    ASSERT_TRUE(QDir().mkpath(engineFolder));
    ASSERT_TRUE(QDir().mkpath(commonFolder));
    writeText(engineFolder + QStringLiteral("/Units.sql"), allUnits);
    writeText(engineFolder + QStringLiteral("/Daily_Loads.sql"), unitsWithWhere);
    writeText(engineFolder + QStringLiteral("/Daily Loads.sql"), allUnits);
    writeText(engineFolder + QStringLiteral("/notes.txt"), "not a query");
    writeText(commonFolder + QStringLiteral("/Common_Only.sql"), allUnits);
    makeMonitor();

    EXPECT_EQ(itemNames(), (QStringList{QStringLiteral("Daily_Loads"), QStringLiteral("Units")}))
        << "name order, the engine folder only, and the file whose name is no identifier left out";
    TVdMonitoredItem *daily = item(QStringLiteral("Daily_Loads"));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->DataSource->objectName(), "DataSourceDaily_Loads");
    EXPECT_TRUE(daily->Query->isActive());
    EXPECT_EQ(daily->Query->recordCount(), 0) << "the where clause of an item selects nothing until it is given one";
    EXPECT_NE(daily->Query->findField(QStringLiteral("description")), nullptr);
    EXPECT_EQ(item(QStringLiteral("Units"))->Query->recordCount(), unitCount());

    ASSERT_EQ(dialogs().size(), 1) << dialogs().join('\n').toStdString();
    EXPECT_TRUE(dialogs()[0].contains("Daily Loads.sql")) << dialogs()[0].toStdString();
    EXPECT_TRUE(dialogs()[0].contains("must be renamed")) << dialogs()[0].toStdString();
    EXPECT_TRUE(buttons.contains("Close")) << buttons.join(',').toStdString();
    EXPECT_EQ(logEntries(QStringLiteral("Error")), 1);
}

// The counterpart of Common_Only.sql above: the same kind of file is read once the engine folder
// does not exist.
TEST_P(FolderMonitorTest, WithoutAnEngineFolderTheCommonFolderGivesTheItems)
{
    ASSERT_TRUE(QDir().mkpath(commonFolder));
    writeText(commonFolder + QStringLiteral("/Common_Units.sql"), allUnits);
    makeMonitor();
    EXPECT_EQ(itemNames(), QStringList{QStringLiteral("Common_Units")});
    EXPECT_EQ(item(QStringLiteral("Common_Units"))->Query->recordCount(), unitCount());
}

// The existence of the engine folder decides, not its content: even empty, it hides the common
// folder, and without a dialog.
TEST_P(FolderMonitorTest, AnEmptyEngineFolderKeepsTheCommonFolderUnread)
{
    ASSERT_TRUE(QDir().mkpath(engineFolder));
    ASSERT_TRUE(QDir().mkpath(commonFolder));
    writeText(commonFolder + QStringLiteral("/Common_Units.sql"), allUnits);
    makeMonitor();
    EXPECT_TRUE(monitor->MonitoredItems.empty()) << itemNames().join(',').toStdString();
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
}

TEST_P(FolderMonitorTest, NeitherFolderGivesNoItemsAndOneLogEntry)
{
    makeMonitor();
    EXPECT_TRUE(monitor->MonitoredItems.empty());
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
    EXPECT_EQ(logEntries(QStringLiteral("Warning")), 1);
}

TEST_P(FolderMonitorTest, AFileThatWouldDeleteTicketsIsRefusedAndTheTicketsStay)
{
    Data::Connection *db = module->GetConnection();
    // Created only where the schema has no such table; the count of 2 further down relies on it
    // holding no other rows.
    if (!module->TableExists(QStringLiteral("shipment_ticket")))
        db->execSQL(QStringLiteral("CREATE TABLE shipment_ticket (ticket_number INTEGER NOT NULL PRIMARY KEY)"));
    db->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ticket_number) VALUES (1041)"));
    db->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ticket_number) VALUES (1042)"));
    ASSERT_TRUE(QDir().mkpath(engineFolder));
    // Had this statement run, the count would fall from 2 to 0. Units.sql beside it shows that one
    // refused file doesn't stop the others.
    writeText(engineFolder + QStringLiteral("/Purge.sql"), "DELETE FROM shipment_ticket\n");
    writeText(engineFolder + QStringLiteral("/Units.sql"), allUnits);
    makeMonitor();
    EXPECT_EQ(itemNames(), QStringList{QStringLiteral("Units")});
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(), 2);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs()[0].contains("Purge.sql")) << dialogs()[0].toStdString();
    EXPECT_EQ(logEntries(QStringLiteral("Error")), 1) << "the log keeps why it was left out";
}

TEST_P(FolderMonitorTest, SavingTheFileUpdatesTheItemAndDeletingItLeavesWhatItHad)
{
    ASSERT_TRUE(QDir().mkpath(engineFolder));
    const QString path = engineFolder + QStringLiteral("/Units.sql");
    writeText(path, allUnits);
    makeMonitor();
    TVdMonitoredItem *units = item(QStringLiteral("Units"));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->FileSize, allUnits.size());

    // An SQL comment is appended, so the query stays valid while the file size, which the wait
    // looks at, changes.
    const QByteArray longer = allUnits + "-- the same rows, ordered by the site's wish\n";
    writeText(path, longer);
    ASSERT_TRUE(WaitFor([&] { return units->FileSize == longer.size(); }, 8000)) << units->FileSize;
    EXPECT_EQ(units->FileLastWriteTime, QFileInfo(path).lastModified());

    // Changes neither text nor size, so only the attributes can show it. The read-only file can
    // still be removed, since on Unix that depends on the folder's permissions.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    ASSERT_TRUE(WaitFor([&] { return units->FileAttributes.Permissions == QFileInfo(path).permissions(); }, 8000));

    const QDateTime written = units->FileLastWriteTime;
    ASSERT_TRUE(QFile::remove(path));
    // The condition never holds, so this simply gives the monitor 500 ms to react to the removal.
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(units->FileSize, longer.size());
    EXPECT_EQ(units->FileLastWriteTime, written);
}

TEST_P(FolderMonitorTest, AfterTheModuleIsFreedAChangeOfTheFileRunsNothing)
{
    ASSERT_TRUE(QDir().mkpath(engineFolder));
    const QString path = engineFolder + QStringLiteral("/Units.sql");
    writeText(path, allUnits);
    makeMonitor();
    ASSERT_EQ(monitor->MonitoredItems.size(), 1u);
    // Without first seeing the worker alive, the later check that it is gone would pass even if it
    // had never started.
    ASSERT_TRUE(WaitFor([] { return monitorThreadAlive(); })) << "the item's file is watched";
    monitor.reset();
    // The worker has returned once the module is freed; the kernel lists its task a moment longer.
    EXPECT_TRUE(WaitFor([] { return !monitorThreadAlive(); }, 2000)) << "freeing the module stops its items' monitors";
    writeText(path, allUnits + "-- changed after\n");
    WaitFor([] { return false; }, 500);
    SUCCEED() << "no handler of a freed item ran";
}

// The suffix names the engine in the test's name, as in ".../SQLite". The PostgreSQL runs need a
// reachable server, which SetUp checks.
INSTANTIATE_TEST_SUITE_P(Engines, FolderMonitorTest, testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
