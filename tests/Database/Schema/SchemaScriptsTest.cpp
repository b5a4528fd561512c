/*
 * Runs CreateTableFromSchemaScript and RunAlterSchemaScript on real databases and judges them by
 * two traces: the rows in the tables and the names and text of the files left in the schema
 * folder. A create script keeps its name whatever happens, while an alter script is renamed after
 * a success and becomes an error file after a failure. The fixture supplies an open SQLite file
 * and an empty schema folder, so each of its tests writes a script, calls the function and
 * compares both traces. The last test uses PostgreSQL and its own scratch database instead of the
 * fixture.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "Database/Helpers/Fdhelpers.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Data/ScratchDatabase.h"

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// on a missing file too.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns nothing because ASSERT_TRUE needs a void function. The QFile closes on return, so the
// script is complete on disk before the function under test looks for it.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opened without text mode, so the bytes arrive on disk as given; the Windows-1252 test
    // depends on that.
    f.write(text);
}

// A settings file of its own in the test's settings folder, with its schema folder under
// <data folder>/SQLite/<file name>/Schema. Each test starts with neither tables nor scripts and
// leaves none: the scripts and tables of one would otherwise be found by the next.
class SchemaScripts : public testing::Test {
protected:
    void SetUp() override
    {
        TDMFolderUtils folders;
        schemaFolder = folders.GetDataFolder() + QStringLiteral("/SQLite/probe-settings.sqlite/Schema");
        databaseFile = folders.GetSettingsFolder() + QStringLiteral("/probe-settings.sqlite");
        // Also cleared before the test, since an interrupted run skips TearDown and SQLite would
        // open its old file with the old tables.
        removeFiles();
        QDir().mkpath(schemaFolder);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(databaseFile);
        ASSERT_TRUE(db.open());
    }
    void TearDown() override
    {
        // Order matters here: the member must let go of the connection before removeDatabase, or
        // Qt warns that it is still in use, and the file is deleted once nothing has it open.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        removeFiles();
    }
    void removeFiles()
    {
        QDir(schemaFolder).removeRecursively();
        QFile::remove(databaseFile);
    }
    QString script(const QString &name) const { return schemaFolder + QLatin1Char('/') + name; }
    QStringList schemaFiles() const { return QDir(schemaFolder).entryList(QDir::Files, QDir::Name); }
    // The text is appended to the SELECT as it stands, so a caller may add a WHERE clause after
    // the table name. A failed query gives -1, which tells a missing table or column from an empty
    // result, 0.
    int count(const QString &table)
    {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT count(*) FROM ") + table) && q.next() ? q.value(0).toInt() : -1;
    }
    void exec(const QString &sql) { ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString(); }

    QString schemaFolder;
    QString databaseFile;
    QSqlDatabase db;
};

TEST_F(SchemaScripts, CreateRunsTheScriptOnlyWhenTheTableIsMissing)
{
    EXPECT_FALSE(CreateTableFromSchemaScript(db, QStringLiteral("scale_general"))) << "no script, no table";
    EXPECT_FALSE(TableExistsOnConnection(db, QStringLiteral("scale_general")));

    // Without IF NOT EXISTS a second run of this script would fail at its first statement, so the
    // later true answer and the unchanged count of 2 show that it was not run again.
    writeFile(script(QStringLiteral("scale_general_Create.sql")),
        "CREATE TABLE scale_general (id INTEGER);\nINSERT INTO scale_general VALUES (1);\nINSERT INTO scale_general VALUES (2);\n");
    EXPECT_TRUE(CreateTableFromSchemaScript(db, QStringLiteral("scale_general")));
    EXPECT_EQ(count(QStringLiteral("scale_general")), 2) << "every statement of the script ran";
    EXPECT_TRUE(CreateTableFromSchemaScript(db, QStringLiteral("scale_general")));
    EXPECT_EQ(count(QStringLiteral("scale_general")), 2) << "a present table is left alone";
    EXPECT_EQ(schemaFiles(), QStringList{QStringLiteral("scale_general_Create.sql")}) << "the create script keeps its name";
}

TEST_F(SchemaScripts, FailingCreateScriptAnswersFalseAndRaisesNothing)
{
    // The column list is never closed, so SQLite rejects the statement. Unlike a failed alter
    // script, the file is expected to keep its .sql name.
    writeFile(script(QStringLiteral("scale_port_Create.sql")), "CREATE TABLE scale_port (id INTEGER;\n");
    EXPECT_FALSE(CreateTableFromSchemaScript(db, QStringLiteral("scale_port")));
    EXPECT_EQ(schemaFiles(), QStringList{QStringLiteral("scale_port_Create.sql")});
}

TEST_F(SchemaScripts, SuccessfulAlterIsRenamedAndRunsOnce)
{
    exec(QStringLiteral("CREATE TABLE ip_camera_general (id INTEGER)"));
    // The INSERT uses the column that the first statement adds, so finding the row proves that
    // both ran, and in this order.
    writeFile(script(QStringLiteral("ip_camera_general_Alter.sql")),
        "ALTER TABLE ip_camera_general ADD COLUMN name TEXT;\nINSERT INTO ip_camera_general (id, name) VALUES (1, 'gate');\n");
    RunAlterSchemaScript(db, QStringLiteral("ip_camera_general"));
    const QStringList files = schemaFiles();
    ASSERT_EQ(files.size(), 1);
    // The .sql ending is gone after the rename, replaced by 32 upper-case hexadecimal digits, so
    // the next call finds no alter script under the expected name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ip_camera_general_Alter\\.[0-9A-F]{32}$")).match(files.first()).hasMatch()) << files.first().toStdString();
    EXPECT_EQ(count(QStringLiteral("ip_camera_general WHERE name = 'gate'")), 1);

    // Nothing is left to run: the same single file and the same single row remain.
    RunAlterSchemaScript(db, QStringLiteral("ip_camera_general"));
    EXPECT_EQ(schemaFiles(), files);
    EXPECT_EQ(count(QStringLiteral("ip_camera_general")), 1);
}

TEST_F(SchemaScripts, FailedAlterBecomesTheErrorFileAndKeepsWhatRan)
{
    exec(QStringLiteral("CREATE TABLE ip_camera_general (id INTEGER)"));
    // The first statement succeeds and the second names a missing table, which shows that a
    // failure does not undo the statements before it.
    const QByteArray alter = "ALTER TABLE ip_camera_general ADD COLUMN name TEXT;\nALTER TABLE no_such_table ADD COLUMN x TEXT;\n";
    writeFile(script(QStringLiteral("ip_camera_general_Alter.sql")), alter);
    RunAlterSchemaScript(db, QStringLiteral("ip_camera_general"));

    EXPECT_EQ(schemaFiles(), QStringList{QStringLiteral("ip_camera_general_Alter.error")});
    // The error file is the engine's message as an SQL comment, an empty line, and then the whole
    // script, including the part that did run.
    EXPECT_EQ(readFile(script(QStringLiteral("ip_camera_general_Alter.error"))),
        QStringLiteral("-- no such table: no_such_table\n\n") + QString::fromUtf8(alter));
    // The table has no rows, so 0 means that the query was accepted; without the added column it
    // would fail and count() would give -1.
    EXPECT_EQ(count(QStringLiteral("ip_camera_general WHERE name IS NULL")), 0) << "the first statement's column exists";

    // A second failing script finds the error file in its way: the call raises and the script stays.
    writeFile(script(QStringLiteral("ip_camera_general_Alter.sql")), "ALTER TABLE no_such_table ADD COLUMN y TEXT;\n");
    EXPECT_THROW(RunAlterSchemaScript(db, QStringLiteral("ip_camera_general")), SchemaScriptError);
    EXPECT_TRUE(QFileInfo::exists(script(QStringLiteral("ip_camera_general_Alter.sql"))));
    EXPECT_TRUE(readFile(script(QStringLiteral("ip_camera_general_Alter.error"))).startsWith(QStringLiteral("-- no such table: no_such_table\n")));
}

// Per-table scripts follow the script loader's rule: text that is not UTF-8 is Windows-1252.
TEST_F(SchemaScripts, TextThatIsNotUtf8IsReadAndWrittenBackAsWindows1252)
{
    // In Windows-1252 the bytes 80, 93, 94 and e9 are the euro sign, the two curly quotes and é.
    // The first three are control characters in Latin-1, so the expected text tells the two
    // encodings apart.
    writeFile(script(QStringLiteral("scale_unit_Create.sql")),
              "CREATE TABLE scale_unit (name TEXT);\nINSERT INTO scale_unit VALUES ('5 \x80 \x93t\x94 \xe9');\n");
    ASSERT_TRUE(CreateTableFromSchemaScript(db, QStringLiteral("scale_unit")));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM scale_unit")) && q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), QStringLiteral("5 \u20ac \u201ct\u201d \u00e9").toStdString());

    // The non-ASCII bytes stand in an SQL comment, so the missing table is what makes the script
    // fail, not the encoding.
    const QByteArray alter = "-- Gr\x94\xdf\x80\nALTER TABLE no_such_table ADD COLUMN x TEXT;\n";
    writeFile(script(QStringLiteral("scale_unit_Alter.sql")), alter);
    RunAlterSchemaScript(db, QStringLiteral("scale_unit"));
    QFile error(script(QStringLiteral("scale_unit_Alter.error")));
    ASSERT_TRUE(error.open(QIODevice::ReadOnly));
    // Compared as raw bytes, because readFile() decodes UTF-8 and would replace the very bytes in
    // question.
    EXPECT_EQ(error.readAll(), "-- no such table: no_such_table\n\n" + alter) << "the error file keeps the script's bytes";
}

TEST_F(SchemaScripts, AlterWaitsUntilTheTableExists)
{
    // With no table to alter, the script is neither run nor counted as failed: it keeps its name
    // and no error file appears.
    writeFile(script(QStringLiteral("ip_camera_general_Alter.sql")), "ALTER TABLE ip_camera_general ADD COLUMN name TEXT;\n");
    RunAlterSchemaScript(db, QStringLiteral("ip_camera_general"));
    EXPECT_EQ(schemaFiles(), QStringList{QStringLiteral("ip_camera_general_Alter.sql")});
}

TEST_F(SchemaScripts, ConnectionWithoutDatabaseFileUsesAnEmptyFolderName)
{
    // No database name is set, so the folder between SQLite and Schema has an empty name, hence
    // the two slashes in the script's path.
    QSqlDatabase memory = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nameless"));
    ASSERT_TRUE(memory.open()) << "SQLite opens a private database without a file name";
    writeFile(TDMFolderUtils().GetDataFolder() + QStringLiteral("/SQLite//Schema/general_Create.sql"), "CREATE TABLE general (id INTEGER);\n");
    EXPECT_TRUE(CreateTableFromSchemaScript(memory, QStringLiteral("general")));
    memory.close();
    memory = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("nameless"));
}

TEST(SchemaScriptsOnServer, OtherDriversNeverFindTheTableSoTheCreateScriptRunsEachTime)
{
    const auto pg = TestEnvironment::postgres();
    VENDREL_REQUIRE_SERVER(pg);
    ScratchDatabase scratch(ScratchDatabase::Engine::PostgreSQL, *pg);
    {
        // The inner block ends the life of db and q before removeDatabase is called for their
        // connection.
        QSqlDatabase db = scratch.open(QStringLiteral("pg"));
        // IF NOT EXISTS lets a repeated run get past the first statement, so the number of rows
        // equals the number of runs.
        writeFile(TDMFolderUtils().GetDataFolder() + QStringLiteral("/PG/") + scratch.name() + QStringLiteral("/Schema/general_Create.sql"),
            "CREATE TABLE IF NOT EXISTS general (id integer);\nINSERT INTO general VALUES (1);\n");
        // False although the script succeeds, because the table is looked for again afterwards and
        // not found with this driver. Two calls therefore give two false answers and two rows.
        EXPECT_FALSE(CreateTableFromSchemaScript(db, QStringLiteral("general")));
        EXPECT_FALSE(CreateTableFromSchemaScript(db, QStringLiteral("general")));
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM general")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);

        writeFile(TDMFolderUtils().GetDataFolder() + QStringLiteral("/PG/") + scratch.name() + QStringLiteral("/Schema/general_Alter.sql"),
            "ALTER TABLE general ADD COLUMN name text;\n");
        RunAlterSchemaScript(db, QStringLiteral("general"));
        // The alter script stays under its own name for the same reason: the table counts as
        // absent, so its turn has not come.
        EXPECT_TRUE(QFileInfo::exists(TDMFolderUtils().GetDataFolder() + QStringLiteral("/PG/") + scratch.name() + QStringLiteral("/Schema/general_Alter.sql")));
        // Drops the query's hold on the connection before it is closed.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pg"));
}

} // namespace
