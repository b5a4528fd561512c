/*
 * Connects the database module to SQLite, PostgreSQL and MariaDB, and to PostgreSQL through ODBC,
 * and checks what a connect prepares: the register of scripts already run, the measurement units,
 * the session settings and the messages shown. A test first points the data source at an engine
 * with useEngine, useServer or editDataSource, then calls connect() and asks the resulting module
 * and its connection. Locale and data source must be set before connect(), because the connect
 * reads them. Tests that make roles or extra databases close the module before dropping these on
 * the server.
 */
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include <QUuid>

#include "Database/Helpers/Dbhelpers.h"
#include "Database/DataSourceKey.h"
#include "Database/EngineFacts.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Schema/SchemaCatalog.h"
#include "DatabaseFixture.h"
#include "Platform/Data/Sql/Statement.h"

namespace {

// Connecting to the loopback PostgreSQL and MariaDB servers as a site's data source would.
class ServerConnectTest : public DatabaseFixture {
protected:
    // Reads through the module's own connection, so connect() must have come first.
    int registerRows() { return scalar(module->GetConnection(), "SELECT COUNT(*) FROM vndrel30_systab").toInt(); }

    // Disconnects and connects the same module, as opposed to building a new one, so a test can go
    // on using the connection pointer it fetched before.
    void reconnect()
    {
        module->ActionDatabaseDisconnectExecute();
        module->ActionDatabaseConnectExecute();
        ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
    }

    // A fresh SQLite file, or a scratch database of the loopback "PG" or "MariaDB" server; the
    // test is skipped where the server is missing.
    void useEngine(const QString &engine)
    {
        // SQLite needs no server, so this branch returns before anything can skip the test.
        if (engine == "SQLite") {
            useFreshSqliteFile();
            return;
        }
        const bool pg = engine == "PG";
        // A skip in here ends this helper alone, which is why the calling tests ask IsSkipped()
        // before they go on.
        VENDREL_REQUIRE_SERVER(pg ? TestEnvironment::postgres() : TestEnvironment::mariadb());
        ASSERT_TRUE(useServer(pg ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB));
    }

    // A database of the server that is dropped again when the test ends.
    struct DroppedAfterwards {
        // Read when the object is destroyed, so a test may still change the name after
        // construction and the changed one is dropped.
        QString name;
        // Each engine quotes names and ends open sessions in its own way, so the test supplies the
        // statement. It also runs when a failed ASSERT leaves the test early.
        std::function<void(const QString &)> drop;
        ~DroppedAfterwards() { drop(name); }
    };
};

// The date literals the program writes for an engine (the invoice date of the QuickBooks files
// among them) are the engine's own form, and the engine reads them back as the same day under
// the regional settings of either side of the ocean.
class EngineDateLiteralTest : public ServerConnectTest, public testing::WithParamInterface<const char *> {};

TEST_P(EngineDateLiteralTest, EveryEngineWritesTheDateItReadsBack)
{
    const QString engine = QString::fromLatin1(GetParam());
    ASSERT_NO_FATAL_FAILURE(useEngine(engine));
    // ASSERT_NO_FATAL_FAILURE does not count a skip as a failure, so it needs this check of its
    // own.
    if (IsSkipped())
        return;
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // The new locale comes first, then the old module is dropped, so that connect() starts
        // afresh under the new regional settings.
        QLocale::setDefault(locale);
        module.reset();
        TDMDatabase *db = connect();
        ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
        // Day and month are both at most 12: a mix-up would give 3 April, a valid but different
        // date, and the comparison would catch it.
        const QDate day(2026, 3, 4);
        const QString literal = db->FormatDateForSQL(QDateTime(day, QTime(0, 0)));
        EXPECT_EQ(literal, "2026-03-04");
        // The braces are the ODBC escape form, which SQLite and PostgreSQL do not parse
        // themselves, so the call also shows that it is translated for the engine.
        const QVariant read = db->GetConnection()->execSQLScalar("SELECT { fn CONVERT(:d, DATE) }", {literal});
        // The engines may answer with a date, a date and time, or plain text. Anything but a date
        // is cut to its first ten characters, as in 2026-03-04, and parsed as ISO.
        EXPECT_EQ(read.typeId() == QMetaType::QDate ? read.toDate() : QDate::fromString(read.toString().left(10), Qt::ISODate), day)
            << read.toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineDateLiteralTest, testing::Values("SQLite", "PG", "MariaDB"));

struct EngineNaming {
    // The word useEngine() takes, which also serves as the suffix of the test's name.
    const char *engine;
    const char *shown;  // the status bar's and the data source page's word
    const char *driver; // the data source's, which names the database to this computer
};

// GoogleTest finds this by the argument's namespace and uses it in its messages; without it a
// parameter would be printed as raw bytes.
void PrintTo(const EngineNaming &naming, std::ostream *os)
{
    *os << naming.engine;
}

class EngineNamingTest : public ServerConnectTest, public testing::WithParamInterface<EngineNaming> {};

// A MariaDB site reads "MariaDB", not the name of the driver it shares with MySQL; what this
// computer keeps to know the database again stays as it was.
TEST_P(EngineNamingTest, TheSiteSeesItsEngineAndTheKeptNameStays)
{
    const QString engine = QString::fromLatin1(GetParam().engine);
    ASSERT_NO_FATAL_FAILURE(useEngine(engine));
    if (IsSkipped())
        return;
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    const QString shown = QString::fromLatin1(GetParam().shown), driver = QString::fromLatin1(GetParam().driver);
    EXPECT_EQ(EngineNameOf(db->GetConnection()), shown);
    const QString caption = GetDataSourceCaption(), key = GetDataSourceKey();
    EXPECT_TRUE(caption.startsWith(shown + " : ")) << caption.toStdString();
    EXPECT_TRUE(key.startsWith(driver + " : ")) << key.toStdString();
    // For MariaDB the caption loses the 7 letters of "MariaDB" and the key the 5 of "MySQL"; what
    // is left, from the " : " on, must be the same text.
    EXPECT_EQ(caption.mid(shown.size()), key.mid(driver.size())) << "only the engine's word differs";
}

// MariaDB is the one row whose shown word and driver differ, so it is the case that tells the two
// apart. The last argument names each test by its engine, which has to be unique and free of
// punctuation.
INSTANTIATE_TEST_SUITE_P(Engines, EngineNamingTest,
                         testing::Values(EngineNaming{"SQLite", "SQLite", "SQLite"}, EngineNaming{"PG", "PG", "PG"},
                                         EngineNaming{"MariaDB", "MariaDB", "MySQL"}),
                         [](const testing::TestParamInfo<EngineNaming> &info) { return std::string(info.param.engine); });

TEST_F(ServerConnectTest, AFreshPostgreSqlDatabaseGetsSchemaDbaTheExtensionAndTheRegister)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    Data::Connection *c = db->GetConnection();
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = 'dba'").toInt(), 1);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM pg_extension WHERE extname = 'uuid-ossp'").toInt(), 1);
    // The module's create scripts, the locale's unit set and the unit step, one row each.
    Data::Statement rows(*c);
    rows.exec("SELECT table_name, object_type, object_name FROM vndrel30_systab ORDER BY object_type, object_name", {});
    QStringList recorded;
    while (rows.query().next())
        recorded << QStringLiteral("%1/%2/%3").arg(rows.query().value(0).toString(), rows.query().value(1).toString(), rows.query().value(2).toString());
    // The order is part of the check: the rows come sorted by type and then by name, so the three
    // of type 1 stand before the two of type 9.
    EXPECT_EQ(recorded, (QStringList{"DMDb/1/invoice_number", "DMDb/1/vndrel30_measurement_unit", "DMDb/1/vndrel30_systab",
                                     "DMDb/9/measurement units", "DMDb/9/vndrel30_measurement_unit_Alter.sql"}));
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'IT')").toInt(), 2);
    ASSERT_EQ(answerer->texts().size(), 1) << "the measurement-system notice of a new database";
    EXPECT_TRUE(answerer->texts().front().contains("Imperial (US)"));
    EXPECT_TRUE(db->QuerySysTab->isActive());
    EXPECT_EQ(db->QuerySysTab->recordCount(), 4);

    // QUuid::fromString gives a null identifier for text that is not a UUID, so this checks the
    // form of the value as well as its presence.
    const QVariant guid = db->NewGuid();
    EXPECT_FALSE(QUuid::fromString(guid.toString()).isNull()) << guid.toString().toStdString();
}

TEST_F(ServerConnectTest, ASecondConnectRunsNothingAndARecordedAlterScriptNeverRunsAgain)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    const QString script = dataFolder + "/PG/DMDb/vndrel30_probe_Alter.sql";
    // Writes the script and then sets its modification time. The time is set in a second opening,
    // after the first is closed, because the write itself would otherwise stamp the file with the
    // present time.
    auto writeScript = [&](const QString &text, const QDateTime &stamp) {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    };
    // Two days back, so that the later stamp, one day on, is newer than this one and still lies in
    // the past.
    const QDateTime first = QDateTime::currentDateTime().addDays(-2);
    writeScript("CREATE TABLE IF NOT EXISTS vndrel30_probe (run INTEGER);\nINSERT INTO vndrel30_probe VALUES (1);\n", first);
    // Takes the script out of the data folder again even when an ASSERT ends the test early.
    struct Cleanup {
        QString path;
        ~Cleanup() { QFile::remove(path); }
    } cleanup{script};

    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    Data::Connection *c = db->GetConnection();
    // Taken after the first connect, so it already includes the row for the probe script.
    const int rows = registerRows();
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM vndrel30_probe").toInt(), 1);

    reconnect();
    EXPECT_EQ(registerRows(), rows);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM vndrel30_probe").toInt(), 1) << "nothing runs twice";
    EXPECT_EQ(answerer->texts().size(), 1) << "the measurement notice comes once per database";

    // A newer file (a data folder copied anew) or a higher version: an upgrade runs once.
    writeScript("INSERT INTO vndrel30_probe VALUES (2);\n", first.addDays(1));
    reconnect();
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM vndrel30_probe").toInt(), 1) << "a newer file of a recorded script";
    // The old time stamp is set again so that the version line is the one thing that could mark
    // this script as newer.
    writeScript("-- Version: 2\nINSERT INTO vndrel30_probe VALUES (3);\n", first);
    reconnect();
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM vndrel30_probe").toInt(), 1) << "a higher version of a recorded script";
    EXPECT_EQ(registerRows(), rows);
    // The script that ran had no version line and stands as version 1. The later version 2 must
    // not reach the register, or it would claim a script that was never run.
    EXPECT_EQ(scalar(c, "SELECT version FROM vndrel30_systab WHERE object_name = 'vndrel30_probe_Alter.sql'").toString(), "1");
}

TEST_F(ServerConnectTest, PostgreSqlSeesTheProgramsApplicationName)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    // Filtered by the session's own process number, since pg_stat_activity also lists the sessions
    // of other programs on the server.
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()").toString(),
              "Vendrel 3.2-" + Sys::ComputerName());
    EXPECT_EQ(db->GetConnectedSessionCount(), 1);
    EXPECT_EQ(db->GetDatabaseName(), scratch->name());
    EXPECT_EQ(db->GetSchemaName(), "public");
    EXPECT_EQ(db->GetCurrentUser(), TestEnvironment::postgres()->user);
    EXPECT_EQ(GetDataSourceCaption(), "PG : " + TestEnvironment::postgres()->host + " : " + scratch->name());

    // The date style follows the regional settings, when they say "intl".
    Data::Connection *c = db->GetConnection();
    // Set by hand to a value that differs from the one the module chooses, so that the next two
    // steps show whether an event changed it.
    c->execSQL("SET DateStyle = 'ISO, DMY'");
    // The section name is compared with its case: "Intl" leaves DMY in place, and "intl" below
    // brings back the MDY of the regional settings.
    db->ApplicationEvents1SettingChange(0, "Intl");
    EXPECT_EQ(scalar(c, "SHOW DateStyle").toString(), "ISO, DMY");
    db->ApplicationEvents1SettingChange(0, "intl");
    EXPECT_EQ(scalar(c, "SHOW DateStyle").toString(), "ISO, MDY");
}

// The C locale, the default of many Linux machines: an unattended start meets no question
// about the date format, and a new database gets the metric units.
TEST_F(ServerConnectTest, TheCLocaleConnectsToPostgreSqlWithoutAQuestionAndGetsTheMetricUnits)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    // Set before the connect, which picks both the date style and the unit set from the default
    // locale.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    ASSERT_EQ(answerer->texts().size(), 1) << answerer->texts().join(" / ").toStdString();
    EXPECT_TRUE(answerer->texts()[0].contains("]Metric[/URL]")) << answerer->texts()[0].toStdString();
    // Year first is the third order beside the MDY and DMY of the test above.
    EXPECT_EQ(scalar(db->GetConnection(), "SHOW DateStyle").toString(), "ISO, YMD");
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT COUNT(*) FROM vndrel30_measurement_unit WHERE unit_id IN ('kg', 'MT')").toInt(), 2);

    reconnect();
    // The count covers both connects, so 1 means that the second added neither a notice nor a
    // question.
    EXPECT_EQ(answerer->texts().size(), 1) << "the next start shows nothing at all";
}

TEST_F(ServerConnectTest, ADateFormatOfNoGroupIsToldOnceARun)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    // The connect has already left its own notice, so the test counts from here: two calls with
    // the same format may add one message, not two.
    const qsizetype before = answerer->texts().size();
    SetPostgreSqlDateStyle(db->GetConnection(), "d MMM yyyy");
    SetPostgreSqlDateStyle(db->GetConnection(), "d MMM yyyy");
    ASSERT_EQ(answerer->texts().size(), before + 1);
    EXPECT_EQ(answerer->texts().last(), "The current system date format is not supported.");
}

TEST_F(ServerConnectTest, AMissingPostgreSqlDatabaseIsCreatedOwnedByTheUser)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    DroppedAfterwards created{"vdt_made_" + QUuid::createUuid().toString(QUuid::Id128).left(12),
                              [](const QString &name) { adminExec(ScratchDatabase::Engine::PostgreSQL, "DROP DATABASE IF EXISTS \"" + name + "\" WITH (FORCE)"); }};
    // Capitals and spaces survive in PostgreSQL only inside double quotes, so an unquoted name
    // anywhere on the way would fail or reach another database. With 30 characters the name stays
    // below the server's limit of 63.
    created.name = "Vdt Made " + created.name; // a name that needs quoting
    // Server and login stay as useServer() set them; the database name alone now points to one
    // that does not exist yet.
    editDataSource([&](TFDConnectionSettings &s) { s.Database = created.name; });
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(db->GetDatabaseName(), created.name);
    EXPECT_TRUE(ConnectionHasTable(db->GetConnection(), "vndrel30_systab"));
    // The local object drops the database at the end of this body, before the fixture is torn
    // down, so the module has to let go of it here.
    module.reset();
}

TEST_F(ServerConnectTest, WithoutTheExtensionNewIdentifiersComeFromTheEngine)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    // A login that may use the database but not add to it: no schema, no extension.
    const QString role = "vdt_limited_" + QUuid::createUuid().toString(QUuid::Id128).left(10);
    adminExec(ScratchDatabase::Engine::PostgreSQL, "CREATE ROLE " + role + " LOGIN PASSWORD 'limited-pw'");
    // CONNECT without CREATE on the database is the point of the test: adding a schema or an
    // extension needs the latter.
    adminExec(ScratchDatabase::Engine::PostgreSQL, "GRANT CONNECT ON DATABASE " + scratch->name() + " TO " + role);
    {
        QSqlDatabase own = scratchConnection("grants");
        // A schema belongs to one database, so this grant must be made inside the scratch database
        // and not through the admin connection. It lets the login create the module's tables in
        // public.
        QSqlQuery query(own);
        ASSERT_TRUE(query.exec("GRANT CREATE, USAGE ON SCHEMA public TO " + role));
    }
    QSqlDatabase::removeDatabase("grants");
    editDataSource([&](TFDConnectionSettings &s) {
        s.User_Name = role;
        s.Password = "limited-pw";
    });
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    // Shows that the setup had its effect; with the extension present, the identifiers below would
    // prove nothing.
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT COUNT(*) FROM pg_extension WHERE extname = 'uuid-ossp'").toInt(), 0);
    EXPECT_EQ(db->DatabaseFolder, "Unable to determine folder name") << "only a superuser may see the data folder";
    EXPECT_TRUE(alertTexts().filter("Error:").isEmpty()) << alertTexts().join('\n').toStdString();
    const QVariant guid = db->NewGuid();
    EXPECT_FALSE(QUuid::fromString(guid.toString()).isNull()) << guid.toString().toStdString();
    // Two calls must differ, which rules out a value that is made once and then repeated.
    EXPECT_NE(db->NewGuid(), guid);
    // PostgreSQL refuses to drop a role that still owns objects or holds rights, so the order is
    // fixed: first the session ends, then the scratch database goes with the role's tables and
    // grants, then the role.
    module.reset();
    scratch.reset();
    adminExec(ScratchDatabase::Engine::PostgreSQL, "DROP ROLE " + role);
}

TEST_F(ServerConnectTest, MariaDbKeepsStrictModeBesideAnsiQuotes)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::MariaDB));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    // The mode is a comma-separated list. It is split so that whole names are compared and the
    // order does not matter.
    const QString mode = scalar(db->GetConnection(), "SELECT @@SESSION.sql_mode").toString();
    EXPECT_TRUE(mode.split(',').contains("ANSI_QUOTES")) << mode.toStdString();
    EXPECT_TRUE(mode.split(',').contains("STRICT_TRANS_TABLES")) << mode.toStdString();
    EXPECT_TRUE(ConnectionHasTable(db->GetConnection(), "vndrel30_systab"));
    // The same five records that the PostgreSQL test lists by name: three of type 1 and two of
    // type 9.
    EXPECT_EQ(registerRows(), 5);
    // Counted after the first connect, which may well announce updates. A recorded time that came
    // back altered would make the reconnect announce another.
    const int alerts = alertTexts().filter("Updating the database").size();
    reconnect();
    EXPECT_EQ(registerRows(), 5);
    EXPECT_EQ(alertTexts().filter("Updating the database").size(), alerts) << "the recorded times read back as written";
}

TEST_F(ServerConnectTest, MariaDbKeepsAccentsAndDegreeSigns)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::MariaDB));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    Data::Connection *c = db->GetConnection();
    // The signs à and ° take two bytes each in UTF-8, so a wrong character set on one side of the
    // trip would change the text.
    c->execSQL("UPDATE vndrel30_measurement_unit SET description = :d WHERE unit_id = 'kg'", {QStringLiteral("Kilogramme à 15 °C")});
    EXPECT_EQ(scalar(c, "SELECT description FROM vndrel30_measurement_unit WHERE unit_id = 'kg'").toString(), "Kilogramme à 15 °C");
    // Needed beside the text check, because a wrong character set used both for writing and for
    // reading could still give back the same text.
    EXPECT_EQ(scalar(c, "SELECT @@character_set_connection").toString(), "utf8mb4");
}

TEST_F(ServerConnectTest, AMissingMariaDbDatabaseIsCreated)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::MariaDB));
    DroppedAfterwards created{"vdt_made_" + QUuid::createUuid().toString(QUuid::Id128).left(12),
                              [](const QString &name) { adminExec(ScratchDatabase::Engine::MariaDB, "DROP DATABASE IF EXISTS `" + name + "`"); }};
    // This name needs no quoting; the test is about the creation and the character set.
    editDataSource([&](TFDConnectionSettings &s) { s.Database = created.name; });
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(db->GetDatabaseName(), created.name);
    // Asks for the default of the new database itself, which tables made later without a character
    // set of their own take over.
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT default_character_set_name FROM information_schema.schemata WHERE schema_name = DATABASE()").toString(),
              "utf8mb4");
    // Closes the session before the local object drops the database at the end of the test.
    module.reset();
}

TEST_F(ServerConnectTest, TheMySqlUserNameComesFromTheServer)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::MariaDB));
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    // The server reports user@host, and the host part depends on how it sees the client, so the
    // check stops at the @.
    const QString user = GetConnectionUserName(db->GetConnection());
    EXPECT_TRUE(user.startsWith(TestEnvironment::mariadb()->user + "@")) << user.toStdString();
}

} // namespace

namespace {

using OdbcConnectTest = DatabaseFixture;

// An ODBC data source through the PostgreSQL ODBC driver, with the PostgreSQL scripts.
// The driver manager of the test reads its drivers from the private ODBC folder.
void installSystemOdbcDrivers()
{
    // The system's list is copied so that the driver name used below, "PostgreSQL Unicode", can be
    // found. This has to happen before connect(), when the driver manager looks the driver up.
    QFile system("/etc/odbcinst.ini");
    ASSERT_TRUE(system.open(QIODevice::ReadOnly));
    QFile own(qEnvironmentVariable("ODBCSYSINI") + "/odbcinst.ini");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(system.readAll());
}

TEST_F(OdbcConnectTest, AnOdbcSourceOfAKnownEngineIsPreparedAsThatEngine)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    installSystemOdbcDrivers();
    const auto server = TestEnvironment::postgres();
    // Made directly and not by useServer(), since the data source is to be an ODBC one and is
    // filled in by hand below.
    scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *server);
    editDataSource([&](TFDConnectionSettings &s) {
        s.SetDriverID("ODBC");
        // The driver ID says only ODBC, so the data source has to name the folder whose scripts
        // suit the engine behind it.
        s.SetSQLFolderName(dataFolder + "/PG");
        s.ODBCDriver = "PostgreSQL Unicode";
        // Server, port and database travel in the connection string; user and password go through
        // their own fields.
        s.ODBCAdvanced = QStringLiteral("Server=%1;Port=%2;Database=%3").arg(server->host).arg(server->port).arg(scratch->name());
        s.User_Name = server->user;
        s.Password = server->password;
    });
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    // The engine is recognised behind the ODBC driver, and the register gets the same five rows as
    // over the native one.
    EXPECT_EQ(db->GetConnection()->rdbmsKind(), Data::Engine::PostgreSQL);
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT COUNT(*) FROM vndrel30_systab").toInt(), 5);
    EXPECT_TRUE(db->QuerySysTab->isActive());
    EXPECT_FALSE(QUuid::fromString(db->NewGuid().toString()).isNull());
    EXPECT_TRUE(DMFireDACDrivers->ODBCDriverNames().contains("PostgreSQL Unicode"));
    EXPECT_EQ(DMFireDACDrivers->FDPhysODBCDriverLink1.ODBCDriver, "PostgreSQL Unicode");
}

// A password with the signs of the connection string logs in, and adds no attributes.
TEST_F(OdbcConnectTest, APasswordWithSemicolonsAndBracesLogsIn)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    installSystemOdbcDrivers();
    const auto server = TestEnvironment::postgres();
    scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *server);
    // In an ODBC connection string the semicolon ends an attribute, the equals sign parts name and
    // value, and the closing brace ends a braced value unless it is doubled. Passed on as it is,
    // this password would be cut after its first letter and the rest read as another attribute.
    const QString password = "a;b}c=d";
    const QString role = "vdt_odbc_" + QUuid::createUuid().toString(QUuid::Id128).left(10);
    // The password holds no single quote, so it can stand in the SQL literal without escaping.
    adminExec(ScratchDatabase::Engine::PostgreSQL, "CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'");
    // As owner of the database the role may add the schema and the extension, so the password is
    // the one thing that could stop the connect.
    adminExec(ScratchDatabase::Engine::PostgreSQL, "ALTER DATABASE " + scratch->name() + " OWNER TO " + role);
    {
        QSqlDatabase own = scratchConnection("grants");
        // Run inside the scratch database, because the public schema to be changed is the one of
        // that database.
        QSqlQuery(own).exec("ALTER SCHEMA public OWNER TO " + role);
    }
    QSqlDatabase::removeDatabase("grants");
    editDataSource([&](TFDConnectionSettings &s) {
        s.SetDriverID("ODBC");
        s.SetSQLFolderName(dataFolder + "/PG");
        s.ODBCDriver = "PostgreSQL Unicode";
        s.ODBCAdvanced = QStringLiteral("Server=%1;Port=%2;Database=%3").arg(server->host).arg(server->port).arg(scratch->name());
        s.User_Name = role;
        s.Password = password;
    });
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    // Asks the server who is logged in, which proves that the role's own login was used.
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT current_user").toString(), role);
    module.reset();
    DMDatabase = nullptr;
    // The role owns this database and its public schema, so the database has to go first;
    // PostgreSQL would refuse to drop the role before that.
    scratch.reset();
    adminExec(ScratchDatabase::Engine::PostgreSQL, "DROP ROLE " + role);
}

} // namespace
