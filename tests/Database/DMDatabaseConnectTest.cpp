/*
 * Connects the database module to real SQLite files and to servers or drivers that fail, then
 * checks its state, the alerts shown, the log and the messages posted to registered windows. Most
 * tests prepare the data source or the script files first, since these are read during the
 * connect. Several connect a second time, to show that a finished database is left alone and that
 * an interrupted or failed one is completed. A test that installs its own log in the global
 * pointer takes it out again before the log is destroyed.
 */
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "Database/DMDbMessages.h"
#include "Database/Log/DMLog.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Database/Schema/SchemaCatalog.h"
#include "DatabaseFixture.h"
#include "support/Fakes/UnreachableServer.h"

namespace {

using DMDatabaseConnectTest = DatabaseFixture;

TEST_F(DMDatabaseConnectTest, TheDefaultDataSourceMakesVendrelSqliteInTheDataFolderWithTheRegister)
{
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    const QString file = dataFolder + QStringLiteral("/Vendrel.sqlite");
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(GetDatabaseFileName(db->GetConnection()), file);
    EXPECT_TRUE(ConnectionHasTable(db->GetConnection(), "vndrel30_systab"));
    EXPECT_TRUE(ConnectionHasTable(db->GetConnection(), "vndrel30_measurement_unit"));
    EXPECT_TRUE(db->QuerySysTab->isActive());
    EXPECT_EQ(db->DatabaseFolder, dataFolder);
    EXPECT_TRUE(db->ActionDatabaseDisconnect->isEnabled());
    EXPECT_FALSE(db->ActionDatabaseConnect->isEnabled());
    EXPECT_TRUE(db->ActionDatabaseBackup->isEnabled());

    const int rows = scalar(db->GetConnection(), "SELECT COUNT(*) FROM vndrel30_systab").toInt();
    EXPECT_EQ(rows, 5);
    // Kept from before the reconnect, so the alerts of the second connect can be told from those
    // of the first.
    const QStringList alerts = alertTexts();
    db->ActionDatabaseDisconnectExecute();
    db->ActionDatabaseConnectExecute();
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT COUNT(*) FROM vndrel30_systab").toInt(), rows);
    EXPECT_EQ(alertTexts().filter("Updating the database").size(), alerts.filter("Updating the database").size()) << "a second connect runs no script";
    // The dialogs of both connects are counted together, so a notice repeated by the second one
    // would make this two.
    EXPECT_EQ(answerer->texts().size(), 1) << "the measurement notice of the new database, once";
}

// A first start ended after the unit table was made and before its units (a kill, here a unit
// script that fails) completes at the next start.
TEST_F(DMDatabaseConnectTest, AFirstStartEndedBeforeTheUnitsCompletesAtTheNextStart)
{
    useFreshSqliteFile();
    const QString unitScript = dataFolder + "/SQLite/DMDb/en-US/vndrel30_measurement_unit_Alter.sql";
    QFile script(unitScript);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    // The untouched script is held in memory, because the file itself is overwritten twice below.
    const QByteArray good = script.readAll();
    script.close();
    // An ASSERT in here leaves only the lambda; the test itself would go on after a failed open.
    auto writeScript = [&](const QByteArray &text) {
        QFile file(unitScript);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // The added query names a table that does not exist, so the script fails after its own good
    // statements have run.
    writeScript(good + "\nSELECT * FROM no_such_table_the_start_ends_here;\n");
    connect();
    if (module->IsConnected())
        module->ActionDatabaseDisconnectExecute();
    // The module is destroyed and the global pointer to it cleared, so that the second start
    // begins as a new process would.
    module.reset();
    DMDatabase = nullptr;
    writeScript(good);

    // A new answerer starts with no texts, so the count below covers the second start alone.
    answerer = std::make_unique<DialogAnswerer>();
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT COUNT(*) FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'IT', 'kg', 'MT')").toInt(), 4);
    ASSERT_EQ(answerer->texts().size(), 1) << "the notice comes with the units";
    EXPECT_TRUE(answerer->texts()[0].contains("Imperial (US)"));

    // A database of an earlier version, with units of the site's own and no row for the step.
    db->GetConnection()->execSQL("UPDATE vndrel30_measurement_unit SET description = 'Site pounds' WHERE unit_id = 'lb'");
    // Without these register rows the step looks as if it had never run, so only the units
    // themselves can show that nothing is to be done.
    db->GetConnection()->execSQL("DELETE FROM vndrel30_systab WHERE object_name IN ('measurement units', 'vndrel30_measurement_unit_Alter.sql')");
    db->ActionDatabaseDisconnectExecute();
    db->ActionDatabaseConnectExecute();
    EXPECT_EQ(scalar(db->GetConnection(), "SELECT description FROM vndrel30_measurement_unit WHERE unit_id = 'lb'").toString(), "Site pounds");
    EXPECT_EQ(answerer->texts().size(), 1) << "no notice for a database that has its units";
}

TEST_F(DMDatabaseConnectTest, ARegisterWriteTheEngineRefusesIsShownAndLogged)
{
    useFreshSqliteFile();
    TDMLog log;
    DMLog = &log;
    TDMDatabase *db = connect();
    ASSERT_TRUE(db->IsConnected());
    // Created after the connect, because the connect writes register rows of its own that must not
    // be refused.
    db->GetConnection()->execSQL("CREATE TRIGGER refuse BEFORE INSERT ON vndrel30_systab "
                                 "BEGIN SELECT RAISE(ABORT, 'the register refuses new rows'); END");
    Data::Query *sysTab = db->QuerySysTab;
    sysTab->append();
    sysTab->fieldByName("table_name")->setAsString("Test");
    sysTab->fieldByName("object_type")->setAsInteger(9);
    sysTab->fieldByName("object_name")->setAsString("refused.sql");
    // The refusal is not expected to leave post() as an exception; it has to arrive as an alert
    // and as a log row.
    sysTab->post();
    // The log is a local object, so the global pointer must not outlive it.
    DMLog = nullptr;

    EXPECT_EQ(alertTexts().filter("the register refuses new rows").size(), 1) << alertTexts().join('\n').toStdString();
    QStringList logged;
    // Joins the three message columns with slashes, so one string shows the query, the action and
    // the engine's error: "QuerySysTab/Insert/" and then the text.
    for (int r = 0; r < log.FDMemTableLog->recordCount(); ++r)
        logged << log.FDMemTableLog->valueAt(r, log.FDMemTableLog->fieldByName("Message1")).toString() + "/"
                      + log.FDMemTableLog->valueAt(r, log.FDMemTableLog->fieldByName("Message2")).toString() + "/"
                      + log.FDMemTableLog->valueAt(r, log.FDMemTableLog->fieldByName("Message3")).toString();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("QuerySysTab/Insert/")) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].contains("the register refuses new rows")) << logged[0].toStdString();
}

TEST_F(DMDatabaseConnectTest, AServerThatIsDownLeavesItsErrorReadableAndInTheLog)
{
    // Held for the whole test, so that the port number stays reserved and goes on refusing
    // connections.
    const RefusingLoopbackPort down;
    const quint16 port = down.port();
    editDataSource([&](TFDConnectionSettings &s) { PointAtUnreachablePostgres(s, port); });
    TDMLog log;
    DMLog = &log;
    // Alerts would now close after 50 ms; the wait of 400 ms further down is eight times that, so
    // an alert still open then is one that does not close by itself.
    DMAlertWindowHelpers->dxAlertWindowManager1->setDisplayTime(50);
    connect();
    DMLog = nullptr;
    ASSERT_FALSE(module->IsConnected());
    QTest::qWait(400);
    ASSERT_EQ(DMAlertWindowHelpers->dxAlertWindowManager1->count(), 1) << "the error stays until dismissed";
    ASSERT_EQ(log.FDMemTableLog->recordCount(), 1);
    // Reads from row 0, which the count checked just above has shown to exist.
    auto value = [&](const char *field) { return log.FDMemTableLog->valueAt(0, log.FDMemTableLog->fieldByName(field)).toString(); };
    EXPECT_EQ(value("Category") + "/" + value("Type"), "Database/Connection");
    EXPECT_EQ(value("Message2"), QStringLiteral("127.0.0.1:%1").arg(port));
    EXPECT_FALSE(value("Message3").isEmpty());
}

TEST_F(DMDatabaseConnectTest, AnUnsupportedDriverIsRefusedAndNothingOpens)
{
    editDataSource([](TFDConnectionSettings &s) { s.DriverID = QStringLiteral("Oracle"); });
    MessageRecorder window;
    // The module is made before connect() so that the window is registered in time for the first
    // message.
    makeModule()->AddConnectionWindow(&window);
    connect();
    // Messages to the windows are posted and not sent; without this step the list would be empty
    // even if some were on their way.
    processPostedEvents();
    EXPECT_FALSE(module->IsConnected());
    ASSERT_EQ(answerer->texts().size(), 1);
    EXPECT_EQ(answerer->texts().front(), "The Database driver that has been selected is not supported.\nDriver: \"Oracle\"");
    EXPECT_TRUE(window.received.isEmpty());
}

TEST_F(DMDatabaseConnectTest, TheDriverIdIsComparedWithoutLetterCase)
{
    editDataSource([](TFDConnectionSettings &s) { s.DriverID = QStringLiteral("sqlite"); });
    EXPECT_TRUE(connect()->IsConnected());
}

TEST_F(DMDatabaseConnectTest, TheWindowsGetTheStateMessagesInOrder)
{
    MessageRecorder first, second;
    makeModule()->AddConnectionWindow(&first);
    module->AddConnectionWindow(&second);
    // Registered a second time on purpose: if that counted twice, the first window would get each
    // message double and its list would differ from the second's.
    module->AddConnectionWindow(&first);
    connect();
    ASSERT_TRUE(module->IsConnected());
    processPostedEvents();
    EXPECT_EQ(first.received, (QList<quint32>{WM_DB_CONNECTING, WM_DB_CONNECT}));
    // The lists are not cleared, so the full sequence of connect and disconnect is compared at the
    // end.
    module->ActionDatabaseDisconnectExecute();
    processPostedEvents();
    EXPECT_FALSE(module->IsConnected());
    EXPECT_EQ(first.received, (QList<quint32>{WM_DB_CONNECTING, WM_DB_CONNECT, WM_DB_DISCONNECTING, WM_DB_DISCONNECT}));
    EXPECT_EQ(second.received, first.received);
}

} // namespace

namespace {

// Gives its tests the module's script files in the data folder, to replace or remove before a
// connect, and a count of the alerts that mention a text.
class DMDatabasePreparationFailureTest : public DatabaseFixture {
protected:
    QString moduleScript(const QString &name) const { return dataFolder + "/SQLite/DMDb/" + name; }
    void writeScript(const QString &name, const QByteArray &text)
    {
        QFile file(moduleScript(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // Counts alerts and not occurrences: an alert that holds the text twice still adds one.
    int alertsContaining(const QString &text) const
    {
        int count = 0;
        for (const QString &alert : alertTexts())
            count += alert.contains(text) ? 1 : 0;
        return count;
    }
};

TEST_F(DMDatabasePreparationFailureTest, AFailingModuleScriptIsShownOnceAndTheConnectionClosed)
{
    useFreshSqliteFile();
    // The first statement succeeds and the second fails, which gives the "statement 2" expected in
    // the alert and leaves a new table to be undone.
    writeScript("vndrel30_zz_broken_Create.sql", "CREATE TABLE vndrel30_zz_broken (id INTEGER);\nINSERT INTO no_such_table VALUES (1);\n");
    MessageRecorder window;
    makeModule()->AddConnectionWindow(&window);
    connect();
    processPostedEvents();
    EXPECT_FALSE(module->IsConnected());
    EXPECT_TRUE(module->ActionDatabaseConnect->isEnabled());
    EXPECT_FALSE(module->ActionDatabaseDisconnect->isEnabled());
    EXPECT_EQ(alertsContaining("no such table: no_such_table"), 1) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(alertsContaining("vndrel30_zz_broken_Create.sql, statement 2"), 1);
    // WM_DB_CONNECT is absent: the windows hear of the attempt and then of its closing, but not of
    // a connection.
    EXPECT_EQ(window.received, (QList<quint32>{WM_DB_CONNECTING, WM_DB_DISCONNECTING, WM_DB_DISCONNECT}));

    // The failed script left nothing behind: its table and its register row are not there, and
    // once mended it runs at the next connect.
    writeScript("vndrel30_zz_broken_Create.sql", "CREATE TABLE vndrel30_zz_broken (id INTEGER);\n");
    connect();
    ASSERT_TRUE(module->IsConnected());
    // The register holds the object's name without the "_Create.sql" ending of its file.
    EXPECT_EQ(scalar(module->GetConnection(), "SELECT COUNT(*) FROM vndrel30_systab WHERE object_name = 'vndrel30_zz_broken'").toInt(), 1);
    EXPECT_TRUE(ConnectionHasTable(module->GetConnection(), "vndrel30_zz_broken"));
    QFile::remove(moduleScript("vndrel30_zz_broken_Create.sql"));
}

TEST_F(DMDatabasePreparationFailureTest, AMissingRegisterScriptIsReportedByName)
{
    useFreshSqliteFile();
    ASSERT_TRUE(QFile::remove(moduleScript("vndrel30_systab_Create.sql")));
    connect();
    EXPECT_FALSE(module->IsConnected());
    EXPECT_EQ(alertsContaining("vndrel30_systab_Create.sql"), 1) << alertTexts().join('\n').toStdString();
}

// Messages of a connect that fails name what they are about.
TEST_F(DMDatabaseConnectTest, ASqlFolderWithoutTheScriptsIsNamedWithTheFileLookedFor)
{
    const QString empty = scratchFolder.filePath("empty-sql");
    ASSERT_TRUE(QDir().mkpath(empty));
    useFreshSqliteFile();
    // The first connect completes the database with the normal scripts, so the second fails for
    // want of a script folder and not for an unfinished database.
    ASSERT_TRUE(connect()->IsConnected());
    module.reset();
    DMDatabase = nullptr;
    editDataSource([&](TFDConnectionSettings &s) { s.SetSQLFolderName(empty); });
    connect();
    EXPECT_FALSE(module->IsConnected());
    const QString alerts = alertTexts().join('\n');
    // Both parts are looked for, the file name and the folder searched, since either alone would
    // not tell the user where to look.
    EXPECT_TRUE(alerts.contains("QuerySysTab.sql")) << alerts.toStdString();
    EXPECT_TRUE(alerts.contains(empty + "/DMDb")) << alerts.toStdString();
}

TEST_F(DMDatabaseConnectTest, ASqliteFileThatCannotBeOpenedIsNamed)
{
    // A folder bearing the name of a database file: SQLite cannot open it, whatever rights the
    // test runs with.
    const QString folder = scratchFolder.filePath("a-folder.sqlite");
    ASSERT_TRUE(QDir().mkpath(folder));
    editDataSource([&](TFDConnectionSettings &s) { s.DatabaseFile = folder; });
    connect();
    EXPECT_FALSE(module->IsConnected());
    const QString alerts = alertTexts().join('\n');
    EXPECT_TRUE(alerts.contains("unable to open database file")) << alerts.toStdString();
    EXPECT_TRUE(alerts.contains(folder)) << alerts.toStdString();
}

// Started from another folder, a relative SQL folder still means the one in the data folder.
TEST_F(DMDatabaseConnectTest, ARelativeSqlFolderLiesInTheDataFolder)
{
    useFreshSqliteFile();
    editDataSource([](TFDConnectionSettings &s) { s.SetSQLFolderName("SQLite"); });
    const QString started = QDir::currentPath();
    // Moves the process away from the data folder, so a path resolved against the current folder
    // would miss the scripts.
    ASSERT_TRUE(QDir::setCurrent(scratchFolder.path()));
    connect();
    // Put back before the checks, because the current folder belongs to the whole process and
    // later tests would inherit it.
    QDir::setCurrent(started);
    EXPECT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(module->GetSQLFolderName(), dataFolder + "/SQLite");
}

} // namespace
