/*
 * Checks the connection definition built for each database driver, as a full list of lines, so a
 * missing, extra or misplaced line fails. A test picks a driver through the fixture, changes
 * fields of the one stored settings object and builds again, so later steps in a test inherit what
 * earlier ones set. Besides the lines, the checks cover when a login prompt is needed and which
 * defaults give way to the user's own advanced text.
 */
#include <gtest/gtest.h>
#include <memory>

#include "Database/ConnectionDefBuilder.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Data/DataFolder.h"

namespace {

const QString appLine = QStringLiteral("ApplicationName=Vendrel 3.2-SCALEHOUSE1");

class ConnectionDefBuilderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The data folder has to be ready before the settings object is made.
        PrepareTestDataFolder();
        stored = std::make_unique<TFDConnectionSettings>(QStringLiteral("BuilderTest"));
    }

    // A data source of the driver with the settings' own defaults.
    TFDConnectionSettings &source(const QString &driverID)
    {
        stored->SetDriverID(QStringLiteral("ODBC")); // resets everything on the next switch
        stored->SetDriverID(driverID);
        return *stored;
    }
    // Makes a new builder for each call. The monitor name counts only with monitor set:
    // builder(true) yields an empty "MonitorBy=", while builder() yields no such line.
    TConnectionDefBuilder builder(bool monitor = false, const QString &monitorBy = QString()) const
    {
        return TConnectionDefBuilder(*stored, monitor, monitorBy, appLine);
    }

    std::unique_ptr<TFDConnectionSettings> stored;
};

TEST_F(ConnectionDefBuilderTest, SqlAnywhereLines)
{
    TFDConnectionSettings &s = source("ASA");
    s.DatabaseFile = "C:\\Data\\scale.db";
    s.HostName = "srv1";
    s.User_Name = "dba";
    s.Password = "sql";
    TConnectionDefinition d = builder().SqlAnywhere();
    // The host name does not get a line of its own but is wrapped into the CommLinks text of
    // ODBCAdvanced.
    EXPECT_EQ(d.lines, (QStringList{"DatabaseFile=C:\\Data\\scale.db", appLine, "ODBCAdvanced=CommLinks=tcpip(host=srv1);",
                                    "MetaDefSchema=dba"}));
    EXPECT_FALSE(d.loginPrompt);
    EXPECT_EQ(d.userName, "dba");

    s.HostName.clear();
    s.DatabaseFile.clear();
    s.Server = "yard";
    s.Schema = "site";
    s.Password.clear();
    d = builder(true, "FlatFile").SqlAnywhere();
    // Without a host the ODBCAdvanced line stays, only empty, whereas the line for the database
    // file disappears with its value.
    EXPECT_EQ(d.lines, (QStringList{appLine, "Server=yard", "ODBCAdvanced=", "MetaDefSchema=site", "MonitorBy=FlatFile"}));
    EXPECT_TRUE(d.loginPrompt) << "no stored password";
}

TEST_F(ConnectionDefBuilderTest, SqlServerLinesAndWindowsAuthentication)
{
    TFDConnectionSettings &s = source("MSSQL");
    s.Database = "vendrel";
    TConnectionDefinition d = builder().SqlServer();
    // With no server set there is no "Server=" line here; the MySQL and PostgreSQL lists keep an
    // empty one.
    EXPECT_EQ(d.lines, (QStringList{appLine, "MetaDefSchema=dba", "ExtendedMetadata=true", "MARS=Yes"}));
    EXPECT_EQ(d.database, "vendrel");
    EXPECT_TRUE(d.loginPrompt);

    s.Server = "SCALE\\SQLEXPRESS";
    s.ODBCAdvanced = "Trusted_Connection=Yes";
    d = builder(true).SqlServer();
    EXPECT_EQ(d.lines, (QStringList{appLine, "Server=SCALE\\SQLEXPRESS", "MetaDefSchema=dba", "ExtendedMetadata=true", "MARS=Yes",
                                    "ODBCAdvanced=Trusted_Connection=Yes", "MonitorBy="}));
    EXPECT_FALSE(d.loginPrompt) << "Windows authentication needs no stored login";
    // A second spelling of Windows authentication, in other words and letter case, must suppress
    // the prompt too.
    s.ODBCAdvanced = "integrated security=SSPI";
    EXPECT_FALSE(builder().SqlServer().loginPrompt);
}

TEST_F(ConnectionDefBuilderTest, MySqlLines)
{
    struct Case {
        QString advanced;
        QStringList middle; // the lines between "Server=" and the character set
    };
    // Port 3306 is added at the end unless the text names a port in either letter case. Blanks
    // split as semicolons do, so Init Command=x falls into "Init" and "Command=x"; double quotes
    // around it keep it as one line and are themselves dropped.
    const QList<Case> cases{
        {"", {}},
        {"Port=3307;Compress=True", {"Port=3307", "Compress=True"}},
        {"port=3307", {"port=3307"}},
        {"Compress=True", {"Compress=True", "Port=3306"}},
        {"Init Command=x", {"Init", "Command=x", "Port=3306"}},
        {"\"Init Command=x\";Compress=True", {"Init Command=x", "Compress=True", "Port=3306"}},
    };
    for (const Case &c : cases) {
        // Called inside the loop so that each case starts from the driver's defaults and not from
        // the previous case's text.
        TFDConnectionSettings &s = source("MySQL");
        s.ODBCAdvanced = c.advanced;
        s.Database = "yard";
        const QStringList expected = QStringList{"Server="} + c.middle + QStringList{"CharacterSet=utf8mb4", "MetaDefCatalog=yard"};
        EXPECT_EQ(builder().MySql().lines, expected) << c.advanced.toStdString();
    }
}

TEST_F(ConnectionDefBuilderTest, PostgreSqlLines)
{
    TFDConnectionSettings &s = source("PG");
    s.Server = "db1";
    s.Database = "vendrel";
    s.User_Name = "vendrel";
    s.Password = "pw";
    // The default advanced text of a PostgreSQL data source carries its own time-out.
    EXPECT_EQ(builder().PostgreSql().lines,
              (QStringList{"Server=db1", "Port=5432", "MetaDefSchema=public", "ExtendedMetadata=true", "GUIDEndian=Big", appLine,
                           "PGAdvanced=keepalives=1;keepalives_idle=300;connect_timeout=10"}));
    // With the advanced text gone, its connect_timeout goes too, so a LoginTimeout line takes its
    // place and the PGAdvanced line is dropped.
    s.ODBCAdvanced.clear();
    s.Server.clear();
    EXPECT_EQ(builder(true, "Remote").PostgreSql().lines,
              (QStringList{"Server=", "Port=5432", "LoginTimeout=10", "MetaDefSchema=public", "ExtendedMetadata=true", "GUIDEndian=Big",
                           "MonitorBy=Remote", appLine}));
    // A port in the text removes the Port=5432 line and an application name removes the builder's
    // own, both whatever their letter case. No time-out is named, so LoginTimeout=10 stays.
    s.ODBCAdvanced = "port=5433;Application_Name=Yard";
    EXPECT_EQ(builder().PostgreSql().lines, (QStringList{"Server=", "LoginTimeout=10", "MetaDefSchema=public", "ExtendedMetadata=true",
                                                        "GUIDEndian=Big", "PGAdvanced=port=5433;Application_Name=Yard"}));
    EXPECT_FALSE(builder().PostgreSql().loginPrompt);
}

TEST_F(ConnectionDefBuilderTest, SQLiteLines)
{
    TFDConnectionSettings &s = source("SQLite");
    TConnectionDefinition d = builder().SQLite("/data/yard.sqlite");
    EXPECT_EQ(d.lines, (QStringList{"StringFormat=ANSI", "LockingMode=Normal", "Synchronous=Normal", "SQLiteAdvanced=legacy_alter_table=ON"}));
    EXPECT_EQ(d.database, "/data/yard.sqlite");
    EXPECT_FALSE(d.loginPrompt);
    EXPECT_TRUE(d.userName.isEmpty());

    // Here the user's text takes the place of the locking, synchronous and SQLiteAdvanced
    // defaults. It is split at semicolons only, so "Init Command=x" stays whole, unlike in the
    // MySQL lines.
    s.ODBCAdvanced = "Init Command=x;sqliteadvanced=cache_size=2000";
    EXPECT_EQ(builder().SQLite("y").lines, (QStringList{"StringFormat=ANSI", "Init Command=x", "sqliteadvanced=cache_size=2000"}));
}

TEST_F(ConnectionDefBuilderTest, OdbcLinesCarryTheLogin)
{
    TFDConnectionSettings &s = source("ODBC");
    s.ODBCDriver = "PostgreSQL Unicode";
    s.ODBCAdvanced = "Server=127.0.0.1;Database=yard";
    s.User_Name = "clerk";
    s.Password = "pw";
    TConnectionDefinition d = builder().ODBC();
    // The login is part of the lines for this driver, and the application name is not.
    EXPECT_EQ(d.lines, (QStringList{"DriverID=ODBC", "ODBCDriver=PostgreSQL Unicode", "ODBCAdvanced=Server=127.0.0.1;Database=yard",
                                    "Password=pw", "User_Name=clerk"}));
    EXPECT_FALSE(d.setsOwnParams);
    EXPECT_FALSE(d.loginPrompt);
    // The password is still stored, so a missing user name alone is enough to ask for the login.
    s.User_Name.clear();
    EXPECT_TRUE(builder().ODBC().loginPrompt);
}

} // namespace
