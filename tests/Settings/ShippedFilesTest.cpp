/*
 * Checks that InstallShippedFiles brings missing files from the program's folder into a site's
 * data folder, keeps files the site has edited, and copies engine script folders only for SQLite
 * and the engines named in the call. The last test gets such a list of engines from stored data
 * source settings through EngineFoldersInUse. The two copying tests use separate pairs of folders
 * below the private home, so neither sees the other's files.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "Settings/Store/DMAppSettings.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/SettingsFixture.h"
#include "Settings/Store/ShippedFiles.h"
#include "support/TestEnvironment.h"

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives a marker text, which keeps it apart from an empty file
    // and makes a failed comparison readable.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ShippedFiles, MissingFilesAreCopiedAndSiteEditsAreKept)
{
    const QString shipped = TestEnvironment::privateHome() + QStringLiteral("/program/data");
    const QString data = TestEnvironment::privateHome() + QStringLiteral("/site-data");
    writeFile(shipped + QStringLiteral("/SQLite/app-settings.sqlite/Schema/app_settings_Create.sql"), "CREATE TABLE app_settings (x);");
    writeFile(shipped + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql"), "SELECT 1");
    // Takes the write permission off the shipped file, so that the last check of this test can
    // tell the copy's permissions from those of its source.
    QFile::setPermissions(shipped + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    writeFile(data + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql"), "SELECT 2 -- edited by the site");

    EXPECT_TRUE(InstallShippedFiles(shipped, data).isEmpty());
    EXPECT_EQ(readFile(data + QStringLiteral("/SQLite/app-settings.sqlite/Schema/app_settings_Create.sql")), "CREATE TABLE app_settings (x);");
    EXPECT_EQ(readFile(data + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql")), "SELECT 2 -- edited by the site");

    // With the edited file gone, the next run treats it as missing and brings back the shipped
    // text, SELECT 1.
    QFile::remove(data + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql"));
    EXPECT_TRUE(InstallShippedFiles(shipped, data).isEmpty());
    EXPECT_EQ(readFile(data + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql")), "SELECT 1");
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql")).permissions() & QFileDevice::WriteOwner)
        << "the site's copy is writable even when the installed file is not";
}

TEST(ShippedFiles, OnlyTheNamedEnginesAndSQLiteGetTheirScripts)
{
    const QString shipped = TestEnvironment::privateHome() + QStringLiteral("/program-engines/data");
    const QString data = TestEnvironment::privateHome() + QStringLiteral("/site-engines");
    // Each file holds its own relative path as content, so reading a copy also tells which file it
    // came from.
    for (const char *file : {"SQLite/a.sql", "PG/DMTickets/a.sql", "MySQL/a.sql", "MSSQL/a.sql", "ASA/a.sql", "SQL/DMCustomer/c.sql",
                             "Report/r.fr3", "states.txt"})
        writeFile(shipped + QLatin1Char('/') + QLatin1String(file), file);

    // Only PG is named. SQLite, SQL, Report and the loose states.txt come along unnamed, while the
    // other three engines do not even get an empty folder.
    EXPECT_TRUE(InstallShippedFiles(shipped, data, {QStringLiteral("PG")}).isEmpty());
    for (const char *file : {"SQLite/a.sql", "PG/DMTickets/a.sql", "SQL/DMCustomer/c.sql", "Report/r.fr3", "states.txt"})
        EXPECT_TRUE(QFileInfo::exists(data + QLatin1Char('/') + QLatin1String(file))) << file;
    for (const char *folder : {"MySQL", "MSSQL", "ASA"})
        EXPECT_FALSE(QFileInfo::exists(data + QLatin1Char('/') + QLatin1String(folder))) << folder;

    EXPECT_TRUE(InstallShippedFiles(shipped, data, {QStringLiteral("MySQL")}).isEmpty());
    EXPECT_EQ(readFile(data + QStringLiteral("/MySQL/a.sql")), "MySQL/a.sql") << "a newly chosen engine gets its folder";
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/MSSQL")));
}

using ShippedEngines = SettingsFixture;

TEST_F(ShippedEngines, TheDataSourcesOfTheComputerNameTheirEngines)
{
    {
        TFDConnectionSettings main(QStringLiteral("DataSource"));
        TFDConnectionSettings remote(QStringLiteral("DataSourceRemote"));
        remote.SetDriverID(QStringLiteral("PG"));
        TFDConnectionSettings outside(QStringLiteral("DataSourceOutside"));
        outside.SetDriverID(QStringLiteral("MySQL"));
        // The driver is MySQL, but the folder ends in MSSQL and lies outside the data folder.
        // MySQL is therefore expected from the driver, and MSSQL must not appear.
        outside.SQLFolderName = QStringLiteral("/srv/elsewhere/MSSQL");
        remote.Save();
        outside.Save();
    }
    const TDMAppSettings store;
    QStringList engines = EngineFoldersInUse(store, dataFolder);
    // Sorted because the order of the result is not under test.
    engines.sort();
    EXPECT_EQ(engines, (QStringList{"MySQL", "PG", "SQLite"})) << "a script folder outside the data folder names nothing";
}

} // namespace
