/*
 * Runs the module's script runners on a connected SQLite database and checks both what the scripts
 * did and what the register vndrel30_systab says about them. Most tests follow one path: write()
 * puts a script in a folder, a Run method executes it, and rowsOf() and count() read the register
 * and the tables. Many then change the script or the register and run again, because the register
 * decides whether a script is new, changed or done. The file dates that write() sets therefore
 * matter as much as the text. The last two tests need no connection and check how script text is
 * read and split.
 */
#include <filesystem>

#include <QDir>
#include <QFile>

#include "Database/Schema/SchemaCatalog.h"
#include "Database/Schema/SchemaRunner.h"
#include "Database/DatabaseFixture.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Data/Sql/Statement.h"

namespace {

// The schema runners on a connected SQLite database, with a script folder of the test's own.
class SchemaRunnerTest : public DatabaseFixture {
protected:
    // A connection comes first because the runners keep their register in the database. The script
    // folder starts out empty, so only what a test writes can run.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        useFreshSqliteFile();
        connect();
        ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
        c = module->GetConnection();
        ASSERT_TRUE(scripts.isValid());
        folder = scripts.path();
    }

    // Writing a name again replaces the script and, with a smaller daysAgo, makes it newer: the
    // default 3 followed by 1 gives a file two days younger. The tests for changed scripts depend
    // on that gap, since two writes within one test would otherwise carry almost the same time.
    void write(const QString &name, const QString &text, int daysAgo = 3)
    {
        const QString path = folder + "/" + name;
        // Lets a name carry a subfolder, such as Custom/trigger_site_only.sql.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        // The file is closed and opened again so that the text is on disk before the date is set;
        // a later flush would stamp it with the present time. ReadWrite keeps the content.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime));
    }

    // The register rows of a name: "type/object/version/remarks".
    QStringList rowsOf(const QString &name)
    {
        Data::Statement statement(*c);
        // Ordered by row_id, the list shows the order in which the scripts were recorded, so
        // comparing it also checks the order of the runs. The first part tells the kind: the tests
        // expect 1 for create, 2 for view, 3 for trigger, 4 for procedure, 6 for function and 9
        // for alter scripts.
        statement.exec("SELECT object_type, object_name, version, remarks FROM vndrel30_systab WHERE table_name = ? ORDER BY row_id", {name});
        QStringList rows;
        while (statement.query().next())
            rows << QStringLiteral("%1/%2/%3/%4").arg(statement.query().value(0).toString(), statement.query().value(1).toString(),
                                                      statement.query().value(2).toString(), statement.query().value(3).toString());
        return rows;
    }

    int count(const QString &sql) { return scalar(c, sql).toInt(); }

    // Deletes the folder and its scripts when the fixture is destroyed.
    QTemporaryDir scripts;
    // Where write() puts its files. The template test points it at the module's own folder
    // instead.
    QString folder;
    // Belongs to the module; SetUp fetches it after the connect.
    Data::Connection *c = nullptr;
};

TEST_F(SchemaRunnerTest, CreateScriptsRunOnceInNameOrderAndAreRecorded)
{
    // Written first, but it inserts into a table that only A_log_Create.sql makes, so the run
    // succeeds only in name order.
    write("b_table_Create.sql", "CREATE TABLE b_table (id INTEGER);\nINSERT INTO order_log VALUES ('b');\n");
    write("A_log_Create.sql", "-- Version: 4.2\nCREATE TABLE order_log (name TEXT);\nINSERT INTO order_log VALUES ('a');\n");
    write("x_other_Alter.sql", "SELECT 1;\n");
    module->RunCreateScripts(folder, "DMProbe", "");
    // A_log takes 4.2 from its version comment and b_table, which has none, gets 1. The alter
    // script in the same folder leaves no row.
    EXPECT_EQ(rowsOf("DMProbe"), (QStringList{"1/A_log/4.2/A_log_Create.sql", "1/b_table/1/b_table_Create.sql"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM order_log"), 2);

    // Newer and with other text, yet the count stays at 2: for create scripts the register row
    // alone decides.
    write("b_table_Create.sql", "INSERT INTO order_log VALUES ('changed');\n", 0);
    module->RunCreateScripts(folder, "DMProbe", "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM order_log"), 2) << "a create script never runs twice";

    // Another name runs them anew; an empty name records each under its own object name.
    write("c_more_Create.sql", "INSERT INTO order_log VALUES ('c');\n");
    // The prefix c_ keeps the other create scripts out. Under an empty name they would count as
    // not yet run, and the changed b_table script would add a fourth row to order_log.
    module->RunCreateScripts(folder, "", "c_");
    EXPECT_EQ(rowsOf("c_more"), QStringList{"1/c_more/1/c_more_Create.sql"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM order_log"), 3);
}

TEST_F(SchemaRunnerTest, AFailingScriptLeavesNothingBehindAndReportsItsFile)
{
    // The first statement succeeds and the second fails, so half_made can be missing afterwards
    // only if the whole script was rolled back.
    write("broken_Create.sql", "CREATE TABLE half_made (id INTEGER);\nINSERT INTO nowhere VALUES (1);\n");
    try {
        module->RunCreateScripts(folder, "DMProbe", "");
        FAIL() << "the script error reaches the caller";
    } catch (const Data::DbError &error) {
        EXPECT_TRUE(error.message().contains("no such table: nowhere")) << error.message().toStdString();
        // Statements are counted from 1 in the message.
        EXPECT_TRUE(error.message().contains("broken_Create.sql, statement 2"));
    }
    EXPECT_FALSE(module->TableExists("half_made"));
    EXPECT_TRUE(rowsOf("DMProbe").isEmpty());
    // A transaction left open here would take in whatever the connection runs next.
    EXPECT_FALSE(c->inTransaction());
    // The caller gets the exception and the site sees the error once, not once for each layer it
    // passes through.
    EXPECT_EQ(alertTexts().filter("no such table: nowhere").size(), 1);
}

TEST_F(SchemaRunnerTest, AlterScriptsMatchTheirPrefixAndRunWithTheTableMacro)
{
    c->execSQL("CREATE TABLE tickets (id INTEGER)");
    c->execSQL("CREATE TABLE tickets_item (id INTEGER)");
    write("ticket_table_Alter.sql", "ALTER TABLE &table_name ADD COLUMN gross INTEGER;\n");
    // The macro is replaced as plain text, even with more letters behind it: &table_name_item
    // becomes tickets_item. A companion table therefore needs no macro of its own.
    write("ticket_item_Alter.sql", "ALTER TABLE &table_name_item ADD COLUMN net INTEGER;\n");
    module->RunAlterScripts(folder, "tickets", "ticket_table");
    // An alter script is recorded under its full file name, whereas a create script loses its
    // _Create.sql ending. The row also shows that the prefix ticket_table left
    // ticket_item_Alter.sql alone.
    EXPECT_EQ(rowsOf("tickets"), QStringList{"9/ticket_table_Alter.sql/1/ticket_table_Alter.sql"});
    EXPECT_TRUE(c->tableInfo("tickets").columns.contains("gross"));
    module->RunAlterScripts(folder, "tickets", "ticket_item");
    // Reopening makes the column check use a new session.
    c->close();
    c->open();
    EXPECT_TRUE(c->tableInfo("tickets_item").columns.contains("net"));
    EXPECT_TRUE(alertTexts().contains("Database: Updating the database to this version of the program"));
    EXPECT_EQ(alertTexts().filter("_Alter.sql").join('\n').toStdString(), "") << "a script's name is shown to the site";
}

TEST_F(SchemaRunnerTest, AnIndexMacroNamesTheIndexAfterItsTable)
{
    c->execSQL("CREATE TABLE tickets (id INTEGER, day DATE)");
    // What follows &index_ is joined to the table's name, so &index_by_day becomes tickets_by_day.
    // Two tables can then share a script although SQLite wants index names unique in the database.
    write("ticket_table_01_Alter.sql", "CREATE INDEX \"&index_by_day\" ON \"&table_name\" (day);\n");
    module->RunAlterScripts(folder, "tickets", "ticket_table");
    EXPECT_EQ(c->execSQLScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'tickets_by_day'").toInt(), 1);
}

TEST_F(SchemaRunnerTest, CustomTriggersReplaceTheirNamesakesAndChangedOnesAreMadeAnew)
{
    c->execSQL("CREATE TABLE tickets (id INTEGER, gross INTEGER, net INTEGER)");
    // The shipped script sets net to gross and its namesake in Custom to twice that, so the net of
    // the inserted row tells which one ran: 10 or 20.
    write("trigger_iu_before_00_calc_ticket_weights.sql",
          "CREATE TRIGGER &trigger_name AFTER INSERT ON &table_name BEGIN UPDATE &table_name SET net = NEW.gross WHERE id = NEW.id; END;\n");
    write("Custom/trigger_iu_before_00_calc_ticket_weights.sql",
          "-- &operation\nCREATE TRIGGER &trigger_name AFTER INSERT ON &table_name BEGIN UPDATE &table_name SET net = NEW.gross * 2 WHERE id = NEW.id; END;\n");
    // Has no shipped namesake and still runs: Custom can add triggers as well as replace them.
    write("Custom/trigger_site_only.sql", "CREATE TRIGGER site_only AFTER DELETE ON tickets BEGIN SELECT 1; END;\n");
    module->RunTriggerScripts(folder, "tickets", "");
    // One row for each name, not one for each file. The object name has neither folder nor
    // extension, while the remarks keep the path and so tell that the Custom file was used.
    EXPECT_EQ(rowsOf("tickets"), (QStringList{"3/trigger_iu_before_00_calc_ticket_weights/1/Custom/trigger_iu_before_00_calc_ticket_weights.sql",
                                              "3/trigger_site_only/1/Custom/trigger_site_only.sql"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name = 'tickets_trigger_iu_before_00_calc_ticket_weights'"), 1);
    c->execSQL("INSERT INTO tickets (id, gross) VALUES (1, 10)");
    EXPECT_EQ(count("SELECT net FROM tickets WHERE id = 1"), 20) << "the Custom file ran";

    // SQLite has no ALTER TRIGGER: a changed trigger is dropped and made anew.
    write("Custom/trigger_iu_before_00_calc_ticket_weights.sql",
          "CREATE TRIGGER &trigger_name AFTER INSERT ON &table_name BEGIN UPDATE &table_name SET net = NEW.gross * 3 WHERE id = NEW.id; END;\n", 1);
    // The file is now one day old instead of three, which makes it a changed script. A gross of 10
    // then gives 30, which also proves the old trigger is gone.
    module->RunTriggerScripts(folder, "tickets", "");
    c->execSQL("INSERT INTO tickets (id, gross) VALUES (2, 10)");
    EXPECT_EQ(count("SELECT net FROM tickets WHERE id = 2"), 30);
    // The changed script takes over its row in the register instead of adding a third.
    EXPECT_EQ(rowsOf("tickets").size(), 2);
}

// Shipped trigger scripts open with their version and a remark; a newer copy of one (every
// upgrade installs them anew) must still replace the triggers it made.
TEST_F(SchemaRunnerTest, AChangedTriggerScriptThatOpensWithCommentsIsMadeAnew)
{
    c->execSQL("CREATE TABLE tickets (id INTEGER, gross INTEGER, net INTEGER)");
    // One script makes two triggers, with comments before each. The runner has to find both names
    // behind the comments, because SQLite refuses to create a trigger whose name is taken. The
    // placeholder is the factor, 1 in the first copy and 2 in the second.
    const QString script = "-- Version: 1\n-- Every insert works out the net.\n"
                           "CREATE TRIGGER tickets_net AFTER INSERT ON tickets BEGIN UPDATE tickets SET net = NEW.gross * %1 WHERE id = NEW.id; END;\n"
                           "/* and every delete is told */\nCREATE TRIGGER tickets_gone AFTER DELETE ON tickets BEGIN SELECT 1; END;\n";
    write("trigger_tickets.sql", script.arg(1));
    module->RunTriggerScripts(folder, "DMProbe", "");
    write("trigger_tickets.sql", script.arg(2), 1);
    // If either trigger were overlooked when the old ones are dropped, its CREATE would fail here.
    ASSERT_NO_THROW(module->RunTriggerScripts(folder, "DMProbe", "")) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN ('tickets_net', 'tickets_gone')"), 2);
    // The old copy would give 10, the new one gives 20.
    c->execSQL("INSERT INTO tickets (id, gross) VALUES (1, 10)");
    EXPECT_EQ(count("SELECT net FROM tickets WHERE id = 1"), 20) << "the newer script's trigger runs";
}

TEST_F(SchemaRunnerTest, FunctionScriptsRunOnceEvenWhenChanged)
{
    c->execSQL("CREATE TABLE runs (n INTEGER)");
    write("func_probe.sql", "INSERT INTO runs VALUES (1);\n");
    module->RunFunctionScripts(folder, "DMProbe", "");
    // The text, the version and the date all change, and still nothing runs. Unlike triggers and
    // views, a recorded function script is done for good, and its row keeps version 1.
    write("func_probe.sql", "-- Version: 2\nINSERT INTO runs VALUES (2);\n", 0);
    module->RunFunctionScripts(folder, "DMProbe", "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM runs"), 1);
    EXPECT_EQ(rowsOf("DMProbe"), QStringList{"6/func_probe/1/func_probe.sql"});
}

TEST_F(SchemaRunnerTest, ViewsAndProceduresRecordTheirKinds)
{
    c->execSQL("CREATE TABLE tickets (id INTEGER)");
    // Becomes tickets_inbound by the same plain replacement of the macro.
    write("view_tickets_inbound.sql", "CREATE VIEW &table_name_inbound AS SELECT * FROM &table_name;\n");
    write("proc_noop.sql", "SELECT '&operation';\n");
    module->RunViewScripts(folder, "tickets", "");
    module->RunProcedureScripts(folder, "tickets", "");
    EXPECT_TRUE(module->ViewExists("tickets_inbound"));
    EXPECT_FALSE(module->TableExists("tickets_inbound")) << "a view is no base table";
    EXPECT_EQ(rowsOf("tickets"), (QStringList{"2/view_tickets_inbound/1/view_tickets_inbound.sql", "4/proc_noop/1/proc_noop.sql"}));
    // A changed view is made anew on SQLite.
    write("view_tickets_inbound.sql", "CREATE VIEW &table_name_inbound AS SELECT id, 1 AS inbound FROM &table_name;\n", 0);
    // SQLite can neither alter nor replace a view, so the new column appears only if the old view
    // was dropped first.
    module->RunViewScripts(folder, "tickets", "");
    EXPECT_TRUE(c->tableInfo("tickets_inbound").columns.contains("inbound"));
}

// Runners may be called for folders that do not exist; that counts as having no scripts and is no
// error.
TEST_F(SchemaRunnerTest, AMissingFolderRunsNothing)
{
    EXPECT_NO_THROW(module->RunAlterScripts(folder + "/nowhere", "DMProbe", ""));
    EXPECT_NO_THROW(module->RunTriggerScripts(folder + "/nowhere", "DMProbe", ""));
}

// The folder must be listed anew on each run. A runner that kept its earlier list while the
// folder's time stood still would miss b_Alter.sql.
TEST_F(SchemaRunnerTest, AFileAddedAfterARunIsFound)
{
    c->execSQL("CREATE TABLE runs (n INTEGER)");
    write("a_Alter.sql", "INSERT INTO runs VALUES (1);\n");
    module->RunAlterScripts(folder, "DMProbe", "");
    // A coarse file-system clock gives the folder the same stamp after the second file arrives.
    const auto folderStamp = std::filesystem::last_write_time(folder.toStdString());
    write("b_Alter.sql", "INSERT INTO runs VALUES (2);\n");
    // Adding a file moves the folder's time forward; this puts it back to what it was at the first
    // run.
    std::filesystem::last_write_time(folder.toStdString(), folderStamp);
    module->RunAlterScripts(folder, "DMProbe", "");
    // One row from each script: 1 would mean the new file was missed, 3 that a_Alter.sql ran
    // twice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM runs"), 2);
}

TEST_F(SchemaRunnerTest, TemplatesMakeANamedTableAndRecordIt)
{
    const QString module_folder = "DMTickets";
    // Templates are looked up below the module's SQL folder, so write() has to put them there and
    // not in the temporary folder.
    folder = QDir(module->GetSQLFolderName()).filePath(module_folder);
    write("ticket_Create.sql", "CREATE TABLE &table_name (serial_number INTEGER PRIMARY KEY);\n");
    // Removes the folder however the test ends, a failed assertion or an exception included. It
    // deletes all the folder holds, not just the scripts written here.
    struct Cleanup {
        QString path;
        ~Cleanup() { QDir(path).removeRecursively(); }
    } cleanup{folder};
    EXPECT_TRUE(module->CreateTableFromTemplate(module_folder, "ticket_Create.sql", "tickets_yard"));
    EXPECT_TRUE(module->TableExists("tickets_yard"));
    EXPECT_EQ(rowsOf("tickets_yard"), QStringList{"1/tickets_yard/1/ticket_Create.sql"});
    // An existing table is answered with true before the template matters, so the missing file
    // goes unnoticed. For a table that does not exist, the same missing file gives false.
    EXPECT_TRUE(module->CreateTableFromTemplate(module_folder, "no_such_template.sql", "tickets_yard")) << "it exists already";
    EXPECT_FALSE(module->CreateTableFromTemplate(module_folder, "no_such_template.sql", "tickets_other"));
    // The name is put into the script as text and cannot be bound as a parameter, so one that is
    // not a plain identifier has to be refused before anything runs.
    EXPECT_THROW(module->CreateTableFromTemplate(module_folder, "ticket_Create.sql", "x; DROP TABLE vndrel30_systab"), VdError);
    EXPECT_TRUE(module->TableExists("vndrel30_systab"));

    write("vndrel30_ticket_cash_sale_Create.sql", "CREATE TABLE vndrel30_ticket_cash_sale (id INTEGER);\n");
    // No template is passed: the script is found by the table's name with _Create.sql behind it.
    // Without such a script the answer is false.
    EXPECT_TRUE(module->CreateTableIfMissing(module_folder, "vndrel30_ticket_cash_sale"));
    EXPECT_EQ(rowsOf("vndrel30_ticket_cash_sale").size(), 1);
    EXPECT_FALSE(module->CreateTableIfMissing(module_folder, "vndrel30_not_scripted"));
}

TEST_F(SchemaRunnerTest, DeletingByNameSparesNamesThatMerelyBeginAlike)
{
    // The names probe the edges of the match. For t1, the companions t1_item and
    // t1_deleted_container belong to the family, but t10, t1x and even t1_extra do not, so a
    // common beginning with an underscore is not enough. In an SQL LIKE pattern an underscore
    // stands for any character, so an unescaped vndrel30_x would also take vndrel30ax.
    for (const char *name : {"t1", "t1_item", "t1_deleted_container", "t10", "t1x", "t1_extra", "vndrel30ax"})
        c->execSQL("INSERT INTO vndrel30_systab (table_name, object_type, object_name) VALUES (:t, 9, 'a_Alter.sql')", {QString::fromLatin1(name)});
    c->execSQL("INSERT INTO vndrel30_systab (table_name, object_type, object_name) VALUES ('vndrel30_x', 9, 'a_Alter.sql')");
    module->DeleteSysTabRowsByTableName("t1");
    module->DeleteSysTabRowsByTableName("vndrel30_x");
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name IN ('t1', 't1_item', 't1_deleted_container', 'vndrel30_x')"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name IN ('t10', 't1x', 't1_extra', 'vndrel30ax')"), 4)
        << "only the family's own tables go, not every name that begins alike";
    // The open query must not go on showing rows that the deletes removed.
    EXPECT_EQ(module->QuerySysTab->recordCount(), count("SELECT COUNT(*) FROM vndrel30_systab")) << "the register query is refreshed";

    module->DeleteSysTabRowsByType(1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE object_type = 1"), 0);
    // Type 0 stands for all types and empties the register.
    module->DeleteSysTabRowsByType(0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab"), 0);
    EXPECT_EQ(module->QuerySysTab->recordCount(), 0);

    // With the type-1 rows gone the module's create scripts count as not yet run.
    module->RunCreateScripts(QDir(module->GetSQLFolderName()).filePath("DMDb"), "DMDb", "");
    // The register was empty just before, so these rows come from this run alone.
    EXPECT_EQ(rowsOf("DMDb").size(), 3);
}

// QuerySysTab is the way by which other code edits the register. A post or a delete on it must
// reach the table at once, because the runners decide by what is recorded there.
TEST_F(SchemaRunnerTest, RowsOtherModulesPostReachTheDatabaseAndTheRunners)
{
    Data::Query *sysTab = module->QuerySysTab;
    sysTab->append();
    sysTab->fieldByName("table_name")->setAsString("tickets");
    sysTab->fieldByName("object_type")->setAsInteger(1);
    sysTab->fieldByName("object_name")->setAsString("tickets");
    sysTab->fieldByName("version")->setAsString("1");
    sysTab->post();
    // Nothing waits in the query's cache, so no separate step is needed to apply the row.
    EXPECT_FALSE(sysTab->updatesPending());
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'tickets'"), 1);

    // The posted row has type 1 and the object name that this file name yields, so the runner
    // takes the script as already run and the table is never made.
    write("tickets_Create.sql", "CREATE TABLE should_not_exist (id INTEGER);\n");
    module->RunCreateScripts(folder, "tickets", "");
    EXPECT_FALSE(module->TableExists("should_not_exist")) << "the runner saw the posted row";

    ASSERT_TRUE(sysTab->locate("table_name", "tickets"));
    sysTab->deleteRecord();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'tickets'"), 0) << "a delete is applied too";
}

TEST_F(SchemaRunnerTest, DropAllTriggersSparesTriggerFunctions)
{
    c->execSQL("CREATE TABLE tickets (id INTEGER)");
    write("trigger_a.sql", "CREATE TRIGGER tickets_a AFTER INSERT ON tickets BEGIN SELECT 1; END;\n");
    // Shares the trigger_ beginning and the register type 3 with the real trigger, so the type
    // alone cannot tell them apart when the triggers are dropped.
    write("trigger_function_calc.sql", "SELECT 1;\n");
    module->RunTriggerScripts(folder, "tickets", "");
    module->DropAllTriggers();
    EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'"), 0);
    // The dropped trigger's row goes with it, while the function's row stays.
    EXPECT_EQ(rowsOf("tickets"), QStringList{"3/trigger_function_calc/1/trigger_function_calc.sql"});
    EXPECT_TRUE(alertTexts().contains("Database: Dropping Triggers for the tickets Table"));
}

TEST(SchemaScriptTextTest, VersionsAreReadFromTheirComment)
{
    EXPECT_EQ(TSchemaRunner::ScriptVersion("-- Version: 3.1\nCREATE TABLE t (id INTEGER);"), "3.1");
    // The version comment need not come first, and its case, the colon and the space after the
    // dashes do not matter.
    EXPECT_EQ(TSchemaRunner::ScriptVersion("/* x */\n--version 7\n"), "7");
    // A script without a version comment counts as version 1.
    EXPECT_EQ(TSchemaRunner::ScriptVersion("CREATE TABLE t (id INTEGER);"), "1");
    EXPECT_TRUE(TSchemaRunner::IsValidTableName("tickets_2024"));
    // A name may hold digits but not begin with one.
    EXPECT_FALSE(TSchemaRunner::IsValidTableName("2024_tickets"));
    // The companions of a long ticket table name still fit the engines' 63 characters.
    EXPECT_TRUE(TSchemaRunner::IsValidTableName("ticket_scratch_pad_image_driver_signature"));
    // One character above the limit of 63.
    EXPECT_FALSE(TSchemaRunner::IsValidTableName(QString(64, 'a')));
    EXPECT_FALSE(TSchemaRunner::IsValidTableName("yard; DROP TABLE yard"));
}

// The shipped module scripts of every engine, SQL Server and SQL Anywhere among them, split into
// whole statements and declare their version.
TEST(SchemaScriptTextTest, TheShippedModuleScriptsSplitIntoStatements)
{
    // Only reads files, so the scripts of all five engines are covered without a server.
    for (const char *engine : {"SQLite", "PG", "MySQL", "MSSQL", "ASA"}) {
        const QString base = TestEnvironment::sourceDataFolder() + "/" + engine + "/DMDb";
        for (const QString &name : {QString("vndrel30_systab_Create.sql"), QString("vndrel30_measurement_unit_Create.sql"),
                                    QString("en-US/vndrel30_measurement_unit_Alter.sql"), QString("en-CA/vndrel30_measurement_unit_Alter.sql")}) {
            const TSchemaScript script = TSchemaRunner::ReadScript(base + "/" + name, name);
            EXPECT_EQ(script.version, "1") << engine << " " << name.toStdString();
            const QStringList statements = Data::SplitSqlScript(script.text);
            EXPECT_FALSE(statements.isEmpty());
            // A semicolon left inside a statement would mean that two statements were not
            // separated. The check suits these scripts because none of them needs one within a
            // statement.
            for (const QString &statement : statements)
                EXPECT_FALSE(statement.contains(';')) << engine << " " << statement.toStdString();
        }
        // Each listing is a query about a single table. Without the :table_name parameter it could
        // not be limited to that table.
        for (const char *listing : {"triggers", "views", "indexes", "foreign_keys"}) {
            QFile file(base + "/" + listing + "_by_table_name.sql");
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            EXPECT_TRUE(file.readAll().contains(":table_name")) << engine << " " << listing;
        }
    }
}

} // namespace
