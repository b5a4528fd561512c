/*
 * Checks how connection settings are created, switched between engines, saved and loaded again,
 * with a separate group of app_settings rows for each data source name. A record is often built,
 * changed and destroyed in its own block, after which the rows are read through the fixture or a
 * second record is built over them. Building a record also has effects beyond its own fields: it
 * sets the current SQL folders, rewrites empty folders and plain passwords, and may offer to take
 * over an older ODBC data source. The password tests also search the files under the private home
 * for the plain text.
 */
#include <cstring>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Sys/Security/SecretProtection.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/SettingsFixture.h"
#include "support/Operator/Dialogs.h"
#include "support/TestEnvironment.h"

namespace {

using ConnectionSettings = SettingsFixture;

TEST_F(ConnectionSettings, FirstConstructionDefinesASQLiteDatabaseInTheDataFolder)
{
    {
        // Braces are needed: with parentheses around QString() this line would declare a function.
        // A null name selects the group DataSource, as the next line checks.
        TFDConnectionSettings settings{QString()};
        EXPECT_EQ(settings.DataSourceName(), QStringLiteral("DataSource"));
        EXPECT_EQ(settings.DriverID, QStringLiteral("SQLite"));
        EXPECT_EQ(settings.DatabaseFile, dataFolder + QStringLiteral("/Vendrel.sqlite"));
        EXPECT_EQ(settings.SQLFolderName, dataFolder + QStringLiteral("/SQLite"));
        EXPECT_EQ(settings.ReportsFolderName, dataFolder + QStringLiteral("/SQLite/Reports"));
        EXPECT_EQ(settings.ChartsFolderName, dataFolder + QStringLiteral("/SQLite/Reports/Charts"));
        EXPECT_EQ(settings.CommonSQLFolderName, dataFolder + QStringLiteral("/SQL"));
        EXPECT_EQ(settings.FastReportFolderName, dataFolder + QStringLiteral("/FastReport"));
        EXPECT_EQ(settings.ODBCAdvanced, QStringLiteral("LockingMode=Normal;Synchronous=Normal"));
        EXPECT_FALSE(settings.EventAlerterEnabled);
        EXPECT_FALSE(settings.EventAlerterNotificationEnabled);
        EXPECT_EQ(CurrentSQLFolder(), settings.SQLFolderName);
        EXPECT_EQ(CurrentCommonSQLFolder(), settings.CommonSQLFolderName);
    }
    EXPECT_EQ(rowsOf(QStringLiteral("DataSource")), 36);
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("MonitorBy")), QString(""));
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("Password")), QString(""));
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("EventAlerterEnabled")), QStringLiteral("0"));
}

TEST_F(ConnectionSettings, SwitchingTheDriverResetsAndAppliesTheEngineDefaults)
{
    TFDConnectionSettings settings(QStringLiteral("DataSource"));
    // These fields are filled so that the emptiness checked after the switch can only come from
    // SetDriverID.
    settings.HostName = QStringLiteral("scale-house");
    settings.User_Name = QStringLiteral("operator");
    settings.Password = QStringLiteral("pw");
    settings.Server = QStringLiteral("srv");
    settings.SetDriverID(QStringLiteral("PG"));
    EXPECT_TRUE(settings.Database.isEmpty() && settings.DatabaseFile.isEmpty() && settings.User_Name.isEmpty());
    EXPECT_TRUE(settings.Password.isEmpty() && settings.HostName.isEmpty() && settings.Server.isEmpty());
    // The folders are rebuilt from the driver id, so SQLite/Reports/Charts becomes
    // PG/Reports/Charts, and the current SQL folder moves with them.
    EXPECT_EQ(settings.SQLFolderName, dataFolder + QStringLiteral("/PG"));
    EXPECT_EQ(settings.ChartsFolderName, dataFolder + QStringLiteral("/PG/Reports/Charts"));
    EXPECT_EQ(CurrentSQLFolder(), dataFolder + QStringLiteral("/PG"));
    EXPECT_TRUE(settings.EventAlerterEnabled && settings.EventAlerterNotificationEnabled);
    EXPECT_EQ(settings.ODBCAdvanced, QStringLiteral("keepalives=1;keepalives_idle=300;connect_timeout=10")) << "the connect time-out of every server engine";
    EXPECT_EQ(settings.CommonSQLFolderName, dataFolder + QStringLiteral("/SQL")) << "not reset";

    settings.HostName = QStringLiteral("db1");
    // Setting the id already in force must not run the reset, or HostName would be emptied again.
    settings.SetDriverID(QStringLiteral("PG"));
    EXPECT_EQ(settings.HostName, QStringLiteral("db1")) << "the same id changes nothing";

    settings.SetDriverID(QStringLiteral("MSSQL"));
    EXPECT_TRUE(settings.ODBCAdvanced.isEmpty());
    EXPECT_FALSE(settings.EventAlerterEnabled || settings.EventAlerterNotificationEnabled);
    settings.SetDriverID(QStringLiteral("ASA"));
    EXPECT_EQ(settings.ODBCDriver, QStringLiteral("Adaptive Server Anywhere 8.0"));

    // A shared server is pinged every few seconds; an embedded file never.
    for (const char *driver : {"PG", "MySQL", "MSSQL", "ASA", "SQLite"}) {
        // Going through ODBC first makes the next call a real change of driver even if that id was
        // already set; a repeated id would skip the defaults under test.
        settings.SetDriverID(QStringLiteral("ODBC"));
        settings.SetDriverID(QLatin1String(driver));
        const bool shared = std::strcmp(driver, "SQLite") != 0;
        EXPECT_EQ(settings.PingConnection, shared) << driver;
        // The interval is checked for SQLite too, though its PingConnection is false: it goes back
        // to 60000 rather than keeping the shared value.
        EXPECT_EQ(settings.PingInterval, shared ? TFDConnectionSettings::SharedServerPingInterval : 60000) << driver;
        EXPECT_TRUE(settings.AutoReconnect) << driver;
    }
}

TEST_F(ConnectionSettings, EmptyStoredFoldersComeBackAsTheDataFolder)
{
    { TFDConnectionSettings settings; }
    // The first record stored full default paths, so the rows exist and can be emptied here; an
    // UPDATE on a missing row would change nothing.
    exec(QStringLiteral("UPDATE app_settings SET value = '' WHERE id IN ('CommonSQLFolderName', 'FastReportFolderName')"));
    {
        TFDConnectionSettings settings;
        // The fallback is the data folder itself, not the SQL or FastReport subfolder a new store
        // gets.
        EXPECT_EQ(settings.CommonSQLFolderName, dataFolder);
        EXPECT_EQ(settings.FastReportFolderName, dataFolder);
        EXPECT_EQ(CurrentCommonSQLFolder(), dataFolder);
    }
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("CommonSQLFolderName")), dataFolder);
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("FastReportFolderName")), dataFolder);
}

TEST_F(ConnectionSettings, MonitorKeysChangeOnlyThroughTheirSetters)
{
    {
        TFDConnectionSettings settings;
        // Assigning the fields and saving leaves the rows alone; MonitorEnabled stays 0 in the
        // store.
        settings.MonitorEnabled = true;
        settings.MonitorBy = QStringLiteral("Remote");
        settings.Save();
    }
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("MonitorEnabled")), QStringLiteral("0"));
    TFDConnectionSettings settings;
    settings.SetMonitorEnabled(true);
    // The setters store at once: the row is read below while the record still lives and without a
    // Save.
    settings.SetMonitorBy(QStringLiteral("FlatFile"));
    EXPECT_TRUE(settings.GetMonitorEnabled());
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("MonitorBy")), QStringLiteral("FlatFile"));
}

TEST_F(ConnectionSettings, DataSourcesKeepSeparateGroups)
{
    {
        TFDConnectionSettings main(QStringLiteral("DataSource"));
        TFDConnectionSettings remote(QStringLiteral("DataSourceRemote"));
        remote.SetDriverID(QStringLiteral("PG"));
        remote.HostName = QStringLiteral("hq.example");
        // Saving remote last would put PG into main's DriverID if the two shared a group.
        main.Save();
        remote.Save();
    }
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("DriverID")), QStringLiteral("SQLite"));
    EXPECT_EQ(stored(QStringLiteral("DataSourceRemote"), QStringLiteral("DriverID")), QStringLiteral("PG"));
    EXPECT_EQ(stored(QStringLiteral("DataSourceRemote"), QStringLiteral("HostName")), QStringLiteral("hq.example"));
}

// Every file below the folder that holds the bytes.
QStringList filesContaining(const QString &folder, const QByteArray &bytes)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            found.append(file.fileName());
    }
    return found;
}

TEST_F(ConnectionSettings, PasswordIsStoredOnlyProtected)
{
    const QString password = QStringLiteral("Tr0ub4dor&3-yard");
    {
        TFDConnectionSettings settings;
        settings.SetDriverID(QStringLiteral("PG"));
        settings.Password = password;
        settings.Save();
    }
    closeProbe();
    // Searches the whole private home and not just the settings row, so a copy of the password
    // left in another file would be found too.
    EXPECT_EQ(filesContaining(TestEnvironment::privateHome(), password.toUtf8()), QStringList());
    const QString storedText = stored(QStringLiteral("DataSource"), QStringLiteral("Password"));
    EXPECT_TRUE(Sys::IsProtectedSecret(storedText));

    countWrites();
    {
        TFDConnectionSettings settings;
        EXPECT_EQ(settings.Password, password);
    }
    EXPECT_EQ(writes(), 0) << "an unchanged password is not written again";
}

TEST_F(ConnectionSettings, PasswordFoundInTheClearIsRewrittenProtectedAtOnce)
{
    const QString password = QStringLiteral("clear-Text-Pa55");
    { TFDConnectionSettings settings; }
    exec(QStringLiteral("UPDATE app_settings SET value = '%1' WHERE id = 'Password'").arg(password));
    {
        TFDConnectionSettings settings;
        EXPECT_EQ(settings.Password, password);
        // The checks run inside the block, so the rewrite must have happened in the constructor
        // and not at destruction.
        closeProbe();
        EXPECT_EQ(filesContaining(TestEnvironment::privateHome(), password.toUtf8()), QStringList()) << "not even while the object lives";
        EXPECT_EQ(Sys::UnprotectSecret(stored(QStringLiteral("DataSource"), QStringLiteral("Password"))), password);
    }
}

TEST_F(ConnectionSettings, UnreadablePasswordFallsBackAloneAndIsNotOverwritten)
{
    {
        TFDConnectionSettings settings;
        settings.Password = QStringLiteral("pw");
        // Finding these values again after the reload shows that one unreadable password does not
        // throw the whole record back to its defaults.
        settings.AutoReconnect = false;
        settings.BackupFolder = QStringLiteral("/srv/backup");
        settings.SQLFolderName = QStringLiteral("/srv/sql");
        settings.Save();
    }
    const QString protectedText = stored(QStringLiteral("DataSource"), QStringLiteral("Password"));
    // The key of this computer is gone (say, the disk was restored elsewhere): a new one is made.
    QFile::remove(Sys::SecretKeyFilePath());
    {
        TFDConnectionSettings settings;
        EXPECT_TRUE(settings.Password.isEmpty());
        EXPECT_FALSE(settings.AutoReconnect);
        EXPECT_EQ(settings.BackupFolder, QStringLiteral("/srv/backup"));
        EXPECT_EQ(settings.SQLFolderName, QStringLiteral("/srv/sql"));
        // Password is empty now because it could not be read, not because it was changed. The save
        // must tell the two apart, or it would replace the protected text, which the old key could
        // still open.
        settings.Save();
    }
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("Password")), protectedText);
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("AutoReconnect")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("DataSource"), QStringLiteral("SQLFolderName")), QStringLiteral("/srv/sql"));
}

// Sets up an older ODBC data source: a database file under old and an odbc.ini entry that points
// to it with a user and password. The entry has to exist before a test builds its settings record,
// since the offer is made during construction.
class LegacyDataSource : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        legacyFile = TestEnvironment::privateHome() + QStringLiteral("/old/vendrel.db");
        QDir().mkpath(QFileInfo(legacyFile).absolutePath());
        QFile db(legacyFile);
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        db.write("legacy database");
        db.close();
        QFile ini(TestEnvironment::privateHome() + QStringLiteral("/odbc/odbc.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        ini.write("[ODBC Data Sources]\nVendrel1 = Adaptive Server Anywhere 8.0\n\n[Vendrel1]\nDatabaseFile = "
            + legacyFile.toUtf8() + "\nUID = dba\nPWD = legacy-pw\n");
    }
    QString legacyFile;
};

TEST_F(LegacyDataSource, TakenOverOnYesWithItsDatabaseCopied)
{
    // The answerer has to exist before the record, whose constructor asks the question.
    DialogAnswerer yes(Ui::mbYes);
    TFDConnectionSettings settings;
    // The copy's folder is named after the driver text in odbc.ini, not the id: old/vendrel.db
    // ends up as Adaptive Server Anywhere 8.0/vendrel.db in the data folder, and DatabaseFile
    // points there.
    const QString copy = dataFolder + QStringLiteral("/Adaptive Server Anywhere 8.0/vendrel.db");
    EXPECT_EQ(settings.DriverID, QStringLiteral("ASA"));
    EXPECT_EQ(settings.DatabaseFile, copy);
    EXPECT_EQ(settings.User_Name, QStringLiteral("dba"));
    EXPECT_EQ(settings.Password, QStringLiteral("legacy-pw"));
    EXPECT_TRUE(QFileInfo(copy).isFile());
    // ASSERT stops here if a text is missing, because at(1) needs a second entry. The first is the
    // question, the second the notice of the copy.
    ASSERT_EQ(yes.texts().size(), 2);
    EXPECT_EQ(yes.texts().at(1), QStringLiteral("The original file has been copied to:\n\n") + copy);
}

TEST_F(LegacyDataSource, AnsweringNoDefinesTheNewSQLiteDatabase)
{
    DialogAnswerer no(Ui::mbNo);
    TFDConnectionSettings settings;
    // The list holds just the question: after No there is no copy and so no notice.
    EXPECT_EQ(no.texts(), QStringList{QStringLiteral("Would you like to use your existing Vendrel 1.5 Data Source?")});
    EXPECT_EQ(settings.DriverID, QStringLiteral("SQLite"));
    EXPECT_EQ(settings.DatabaseFile, dataFolder + QStringLiteral("/Vendrel.sqlite"));
    EXPECT_EQ(settings.ODBCAdvanced, QStringLiteral("LockingMode=Normal;Synchronous=Normal"));
}

} // namespace
