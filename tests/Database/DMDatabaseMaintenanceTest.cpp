/*
 * Tests backups and maintenance scripts in two ways. The SQLite backup is really made, and the
 * copy is opened over a second connection and compared with the live database. The SQL Anywhere
 * scripts are checked as filled text, and are also sent to an SQLite connection that refuses them,
 * so an alert recorded despite the exception must have come before the script. For this
 * MaintenanceScripts hands callbacks to TDatabaseMaintenance that record alerts and folder
 * questions in the fixture.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "Database/DatabaseMaintenance.h"
#include "Database/MaintenanceScript.h"
#include "DatabaseFixture.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "support/Fakes/PlacesThatTakeNoFile.h"
#include "support/Fakes/SmallDisk.h"

namespace {

class DMDatabaseMaintenanceTest : public DatabaseFixture {
protected:
    // A connected SQLite data source with a table of rows beside the module's own tables.
    TDMDatabase *connectWithRows(int rows)
    {
        databaseFile = useFreshSqliteFile();
        TDMDatabase *db = connect();
        EXPECT_TRUE(db->IsConnected());
        Data::Connection *c = db->GetConnection();
        c->execSQL(QStringLiteral("CREATE TABLE load_row (id INTEGER PRIMARY KEY, weight INTEGER)"));
        // SQLite otherwise commits every insert by itself, which makes many rows slow.
        c->startTransaction();
        for (int i = 1; i <= rows; ++i)
            c->execSQL(QStringLiteral("INSERT INTO load_row (weight) VALUES (:w)"), {i * 10});
        c->commit();
        return db;
    }

    static QVariant fileScalar(const QString &file, const QString &sql)
    {
        // Stays invalid when the file does not open or the query fails; it then reads as 0 or an
        // empty text and does not match the expected value.
        QVariant value;
        {
            // The inner block makes sure that the database handle and the query are gone before
            // removeDatabase() runs, which Qt requires.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup-check"));
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(sql) && query.next())
                    value = query.value(0);
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("backup-check"));
        return value;
    }

    QString databaseFile;
};

TEST_F(DMDatabaseMaintenanceTest, TheSqliteBackupIsAWholeTimeStampedCopy)
{
    TDMDatabase *db = connectWithRows(500);
    const QString folder = scratchFolder.filePath(QStringLiteral("Backups"));
    QDir().mkpath(folder);
    db->GetConnectionSettings()->BackupFolder = folder;
    ASSERT_TRUE(db->ActionDatabaseBackup->isEnabled());
    // One second of slack on both sides of the backup, for the comparison with the stamp in the
    // file name.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const qsizetype dialogsBefore = answerer->texts().size();
    db->ActionDatabaseBackupExecute();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QRegularExpressionMatch name = QRegularExpression(QStringLiteral("^db1\\.(\\d{14})\\.sqlite$")).match(files.front());
    ASSERT_TRUE(name.hasMatch()) << files.front().toStdString();
    const QDateTime stamp = QDateTime::fromString(name.captured(1), QStringLiteral("yyyyMMddHHmmss"));
    // The stamp has whole seconds, so the milliseconds are taken off the lower limit. With before
    // at 10:00:04.700 a stamp of 10:00:04 would otherwise count as too early.
    EXPECT_TRUE(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after) << name.captured(1).toStdString();

    const QString copy = QDir(folder).filePath(files.front());
    EXPECT_EQ(fileScalar(copy, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Tables of the module are compared along with the test's own, as a copy that held just the
    // newest data would not be whole.
    for (const char *table : {"load_row", "vndrel30_systab", "vndrel30_measurement_unit"}) {
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
        EXPECT_EQ(fileScalar(copy, count).toInt(), scalar(db->GetConnection(), count).toInt()) << table;
    }
    // The weights are 10, 20 up to 5000, so the sum is 10 * 500 * 501 / 2 = 1252500. A lost or
    // changed row would alter it even where the counts agree.
    EXPECT_EQ(fileScalar(copy, QStringLiteral("SELECT SUM(weight) FROM load_row")).toInt(), 1252500);
    // mid() leaves out what was shown while connecting, so this also proves that the backup showed
    // a single message.
    EXPECT_EQ(answerer->texts().mid(dialogsBefore), QStringList{"Backup complete."});
}

TEST_F(DMDatabaseMaintenanceTest, AMissingBackupFolderIsReportedAndNothingIsCopied)
{
    TDMDatabase *db = connectWithRows(3);
    for (const PlaceThatTakesNoFile &place : PlacesThatTakeNoFile(scratchFolder.path())) {
        db->GetConnectionSettings()->BackupFolder = place.folder;
        const qsizetype dialogsBefore = answerer->texts().size();
        // An unusable folder is told to the user and gives false. This differs from a copy that
        // breaks off half way, which throws.
        EXPECT_FALSE(db->BackupSQLiteFile());
        EXPECT_EQ(answerer->texts().mid(dialogsBefore),
                  QStringList{QStringLiteral("No backup was made in the backup folder \"%1\": %2.").arg(place.folder, place.reason)});
    }
    db->GetConnectionSettings()->BackupFolder.clear();
    const qsizetype dialogsBefore = answerer->texts().size();
    EXPECT_FALSE(db->BackupSQLiteFile());
    EXPECT_EQ(answerer->texts().mid(dialogsBefore), QStringList{"No backup folder is set for the Data Source, so no backup was made."});
    // The attempt must not make the missing folder by itself.
    EXPECT_FALSE(QFileInfo::exists(scratchFolder.filePath(QStringLiteral("no such folder"))));
    // The pattern would match a stamped copy as well, so finding just db1.sqlite shows that none
    // was put beside the database.
    EXPECT_EQ(QDir(scratchFolder.path()).entryList({QStringLiteral("db1.*")}, QDir::Files), QStringList{"db1.sqlite"});
}

// A backup folder on a disk that fills half way through the copy: the failure is told and no
// half copy is left there to be taken for a backup.
TEST_F(DMDatabaseMaintenanceTest, ABackupThatFillsTheDiskLeavesNoHalfCopy)
{
    TDMDatabase *db = connectWithRows(3);
    // One recursive statement adds 100000 rows, which makes the file larger than the small disk
    // without a loop of inserts.
    db->GetConnection()->execSQL(QStringLiteral("INSERT INTO load_row (weight) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                                "FROM n WHERE i < 100000) SELECT i FROM n"));
    SmallDisk disk(256);
    VENDREL_REQUIRE_SMALL_DISK(disk);
    // 256 * 1024 is 262144 bytes. If the database fitted, the copy would succeed and the test
    // would prove nothing.
    ASSERT_GT(QFileInfo(databaseFile).size(), 256 * 1024) << "the database is larger than the disk";
    db->GetConnectionSettings()->BackupFolder = disk.path();
    // Written out so that the message can be compared; the ADD_FAILURE reports a backup that did
    // not throw.
    try {
        db->BackupSQLiteFile();
        ADD_FAILURE() << "a backup onto a full disk was made";
    } catch (const VdError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("database or disk is full"));
    }
    // Hidden files are listed too, so a leftover under a temporary name would be found.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(SQLiteBackupFileName, TheStampGoesBeforeTheExtension)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    // 5 March 2024 at 14:07:09 gives 20240305140709. Only the last dot starts the extension, so
    // site.2023.db keeps "site.2023" in front of the stamp, and a name without a dot gets the
    // stamp at its end.
    const QList<std::pair<QString, QString>> names{
        {"/data/yard.sqlite", "/backup/yard.20240305140709.sqlite"},
        {"/data/yard", "/backup/yard.20240305140709"},
        {"/data/site.2023.db", "/backup/site.2023.20240305140709.db"},
    };
    for (const auto &[file, backup] : names)
        EXPECT_EQ(TDatabaseMaintenance::SQLiteBackupFileName(file, "/backup", at), backup) << file.toStdString();
}

// The SQL Anywhere scripts cannot run here; their text is checked as the program fills it, and
// the order of alert and script is watched on an SQLite connection, which refuses the script.
class MaintenanceScripts : public DMDatabaseMaintenanceTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as the lines below use its scratch folder.
        DMDatabaseMaintenanceTest::SetUp();
        connection.setDriverName(QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), scratchFolder.filePath(QStringLiteral("asa-stand-in.sqlite")));
        connection.open();
        settings = std::make_unique<TFDConnectionSettings>(QStringLiteral("DataSource"));
        settings->SQLFolderName = asaFolder();
    }

    void TearDown() override
    {
        settings.reset();
        // Closed before the base class cleans up, because the connection's file lies in the
        // scratch folder.
        connection.close();
        DMDatabaseMaintenanceTest::TearDown();
    }

    static QString asaFolder() { return QDir(TestEnvironment::sourceDataFolder()).filePath(QStringLiteral("ASA")); }

    TDatabaseMaintenance maintenance()
    {
        // A new object for each call, working with the settings as the test has just changed them.
        // The alerts and the question count live in the fixture and add up over several calls.
        return TDatabaseMaintenance(connection, *settings, [this](const QString &text) { alerts << text; },
                                    [this] {
                                        ++folderQuestions;
                                        return chosenFolder;
                                    });
    }

    Data::Connection connection;
    std::unique_ptr<TFDConnectionSettings> settings;
    QStringList alerts;
    // What the folder question answers; while it is empty, the user has cancelled.
    QString chosenFolder;
    int folderQuestions = 0;
};

TEST_F(MaintenanceScripts, TheBackupFolderGoesToTheScriptAsOneStringOfTheServer)
{
    TMaintenanceScript backup(asaFolder(), QStringLiteral("backup_database.sql"));
    backup.AddArgument(TMaintenanceScript::ServerFolderText(QStringLiteral("C:\\Backups\\O'Hara")));
    // Backslashes and quotes are doubled, so C:\Backups\O'Hara arrives as 'C:\\Backups\\O''Hara'.
    // With a single quote left in the name the string would end after the O.
    EXPECT_TRUE(backup.Text().contains(QStringLiteral("DIRECTORY 'C:\\\\Backups\\\\O''Hara'"))) << backup.Text().toStdString();
    // These scripts must split into exactly one statement, so the server gets the text whole.
    for (const char *file : {"copy_database.sql", "truncate_log.sql"})
        EXPECT_EQ(Data::SplitSqlScript(TMaintenanceScript(asaFolder(), QLatin1String(file)).Text()).size(), 1) << file;

    settings->BackupFolder = QStringLiteral("C:\\Backups");
    EXPECT_THROW(maintenance().RunBackupScript(), Data::SqlScriptError) << "SQLite refuses a BACKUP statement";
    EXPECT_EQ(alerts, QStringList{"Backup database file to C:\\Backups"}) << "the folder as stored, before the script";
    EXPECT_EQ(folderQuestions, 0);
}

TEST_F(MaintenanceScripts, WithoutAFolderTheUserChoosesOneAndCancellingDoesNothing)
{
    // No folder is stored and the answer is empty, so it ends after the question. No exception
    // also means that no script reached SQLite.
    maintenance().RunBackupScript();
    EXPECT_EQ(folderQuestions, 1);
    EXPECT_TRUE(alerts.isEmpty());

    settings->BackupFolder = QStringLiteral("C:\\Backups");
    // A backup folder is stored by now and still the question comes, which brings the count to 2.
    // The answer is still empty, so nothing is copied.
    maintenance().RunCopyScript();
    EXPECT_EQ(folderQuestions, 2) << "a copy always asks";
    chosenFolder = QStringLiteral("E:\\Copy");
    // With a folder chosen the script does run, and SQLite's refusal is the proof of it.
    EXPECT_THROW(maintenance().RunCopyScript(), Data::SqlScriptError);
    EXPECT_EQ(alerts, QStringList{"Copy database file to E:\\Copy"});

    settings->SQLFolderName = scratchFolder.filePath(QStringLiteral("no-scripts"));
    // VdError and not SqlScriptError is expected, as the script cannot be read. The alert has been
    // shown by then, so it comes even before the file is loaded.
    EXPECT_THROW(maintenance().RunTruncateLogScript(), VdError) << "a missing script";
    EXPECT_EQ(alerts.back(), QStringLiteral("Truncate Database Log file"));
}

TEST_F(MaintenanceScripts, TheScheduleGetsItsTimesAndAFolderPerDay)
{
    TMaintenanceScript schedule(asaFolder(), QStringLiteral("event_periodic_backup.sql"));
    // 1440 minutes are one day.
    TDatabaseMaintenance::FillPeriodicBackupScript(schedule, QStringLiteral("02:30"), QStringLiteral("1440"), QStringLiteral("D:\\Auto"));
    const QString text = schedule.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("START TIME '02:30' EVERY 1440 MINUTES"))) << text.toStdString();
    // The number of the day becomes a subfolder: day 3 of D:\Auto goes to D:\Auto\3, with the
    // backslashes doubled for the string.
    EXPECT_TRUE(text.contains(QStringLiteral("WHEN 3 THEN 'D:\\\\Auto\\\\3'"))) << text.toStdString();
    // Macros are marked with an ampersand in the script, so one that is left would mean a value
    // was not filled in.
    EXPECT_FALSE(text.contains(QLatin1Char('&'))) << "every macro is filled";

    TMaintenanceScript drop(asaFolder(), QStringLiteral("drop_event.sql"));
    drop.SetMacro(QStringLiteral("event_name"), TDatabaseMaintenance::PeriodicBackupEventName);
    EXPECT_TRUE(drop.Text().contains(QStringLiteral("DROP EVENT \"event_periodic_backup\"")));
    // This script does not take table_name, and naming such a macro is an error instead of being
    // ignored.
    EXPECT_THROW(drop.SetMacro(QStringLiteral("table_name"), QStringLiteral("x")), VdError);
}

TEST_F(MaintenanceScripts, ScheduleValuesThatAreNoTimesOrMinutesChangeNothing)
{
    settings->AutomaticBackupFolder = QStringLiteral("D:\\Auto");
    settings->AutomaticBackupStartTime = QStringLiteral("00:00");
    // The first start time closes its quote and goes on with statements of its own, the second
    // pair has extra text after the minutes, and the third has no time. The values become part of
    // the script's text, so they have to be refused before that.
    for (const auto &[start, interval] : QList<std::pair<QString, QString>>{
             {"00:00' EVERY 1 MINUTES HANDLER BEGIN DROP TABLE x; END --", "60"}, {"01:00", "60 MINUTES; DROP"}, {"", "60"}}) {
        EXPECT_THROW(maintenance().SchedulePeriodicBackup(true, start, interval), VdError) << start.toStdString();
        // The stored time is unchanged and no alert came, so the check runs before anything is
        // saved or announced.
        EXPECT_EQ(settings->AutomaticBackupStartTime, QStringLiteral("00:00"));
        EXPECT_TRUE(alerts.isEmpty());
    }
    EXPECT_FALSE(maintenance().IsPeriodicBackupScheduled()) << "only SQL Anywhere keeps schedules";
    // When the schedule is switched off the two values are not judged, so even "bad" gives false
    // and no exception.
    EXPECT_FALSE(maintenance().SchedulePeriodicBackup(false, QStringLiteral("bad"), QStringLiteral("bad")));
    settings->AutomaticBackupFolder.clear();
    // Both values are valid here; it is the empty folder that ends it, quietly and with false.
    EXPECT_FALSE(maintenance().SchedulePeriodicBackup(true, QStringLiteral("01:00"), QStringLiteral("60")));
    EXPECT_TRUE(alerts.isEmpty());
}

} // namespace
