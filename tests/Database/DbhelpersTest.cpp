/*
 * Checks how SQL scripts and field ini files are found under an engine folder and a common folder,
 * then applied to a query or a table's fields, along with helpers for locating rows, copying field
 * properties, sizing controls and loading blobs. The script and field tests build a temporary
 * folder tree, point the two current-folder settings at it and compare what a load leaves behind.
 * Those settings live outside the fixture, so they are set before each such test and reset after
 * it. The remaining tests build their own tables; one of them also opens connections to database
 * servers.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/EngineFixture.h"

using namespace Data;

namespace {

// An engine folder and a common folder with module folders, as a site keeps them.
class ScriptFolders : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Neither folder exists yet. A test creates just the ones it needs through write(), so a
        // search also meets absent folders.
        SetCurrentSQLFolder(root.filePath(QStringLiteral("PG")));
        SetCurrentCommonSQLFolder(root.filePath(QStringLiteral("SQL")));
        // The object name is the stem of the file looked for: QueryCustomer leads to
        // QueryCustomer.sql. A load by module name depends on it being set first.
        query.setObjectName(QStringLiteral("QueryCustomer"));
    }
    void TearDown() override
    {
        // The folders are process-wide settings, so without this reset later tests would still
        // point into a temporary tree that is deleted along with root.
        SetCurrentSQLFolder({});
        SetCurrentCommonSQLFolder({});
    }

    // Takes a path relative to root and replaces a file already there, which lets a test swap a
    // script between two loads. The file closes when the function returns, so the bytes are on
    // disk before the next load. A failed open ends only this helper, not the calling test, though
    // the test is still marked as failed.
    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = root.filePath(relative);
        // Opening a file for writing does not create its parent folders, so they are made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir root;
    Query query;
};

struct SearchCase {
    const char *title;
    std::vector<const char *> present;
    const char *expected; // the folder whose file wins; empty: none
};

class ScriptSearch : public ScriptFolders, public testing::WithParamInterface<SearchCase> {};

TEST_P(ScriptSearch, FirstFoundWins)
{
    // Each script selects the name of its own folder, so the loaded text tells which file won.
    // With PG/DMCustomer and SQL/DMCustomer/Custom both present, the query must end up as SELECT
    // 'PG/DMCustomer'.
    for (const char *folder : GetParam().present)
        write(QString::fromLatin1(folder) + QStringLiteral("/QueryCustomer.sql"), QByteArray("SELECT '") + folder + "'");
    // Gives the query a text beforehand, so the case with no file proves that the load clears it
    // rather than leaving it in place.
    query.setSql(QStringLiteral("SELECT 'design time'"));
    LoadQuerySQL(QStringLiteral("DMCustomer"), &query);
    const QString expected = *GetParam().expected ? QStringLiteral("SELECT '%1'").arg(QString::fromLatin1(GetParam().expected)) : QString();
    EXPECT_EQ(query.sql(), expected) << GetParam().title;
}

INSTANTIATE_TEST_SUITE_P(
    Order, ScriptSearch,
    testing::Values(SearchCase{"engine Custom first", {"PG/DMCustomer/Custom", "PG/DMCustomer", "SQL/DMCustomer"}, "PG/DMCustomer/Custom"},
                    SearchCase{"engine module before common Custom", {"SQL/DMCustomer/Custom", "PG/DMCustomer"}, "PG/DMCustomer"},
                    SearchCase{"common Custom before common", {"SQL/DMCustomer/Custom", "SQL/DMCustomer"}, "SQL/DMCustomer/Custom"},
                    SearchCase{"common alone", {"SQL/DMCustomer"}, "SQL/DMCustomer"},
                    SearchCase{"none: the design-time text is gone", {}, ""}));

TEST_F(ScriptFolders, ACustomFolderWithoutTheFileFallsThrough)
{
    // The Custom folder exists but is empty. The search must go by file, not by folder, and move
    // on to the module folder.
    QDir().mkpath(root.filePath(QStringLiteral("PG/DMCustomer/Custom")));
    write(QStringLiteral("PG/DMCustomer/QueryCustomer.sql"), "SELECT 1");
    LoadQuerySQL(QStringLiteral("DMCustomer"), &query);
    EXPECT_EQ(query.sql(), QStringLiteral("SELECT 1"));
}

TEST_F(ScriptFolders, ScriptsAreReadInTheirEncoding)
{
    write(QStringLiteral("SQL/M/utf8.sql"), "SELECT 'Grüße €'");
    // The literal is split after \xdf because a following e would be read as another hex digit of
    // the same escape. Bytes 80, 93 and 94 are the euro sign and curly quotes in Windows-1252 but
    // control characters in Latin-1, so the test tells those two apart.
    write(QStringLiteral("SQL/M/cp1252.sql"), "SELECT 'Gr\xfc\xdf" "e \x80 \x93x\x94'");
    // Builds little-endian UTF-16 behind its byte order mark, low byte first: é is U+00E9 and
    // becomes E9 00. Appending single chars keeps the zero bytes, which a C string literal would
    // end at.
    QByteArray utf16("\xff\xfe");
    for (QChar c : QStringLiteral("SELECT 'é'"))
        utf16.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    write(QStringLiteral("SQL/M/utf16.sql"), utf16);
    // The mark must be dropped: the text expected below starts directly with SELECT.
    write(QStringLiteral("SQL/M/bom8.sql"), "\xef\xbb\xbfSELECT 'ü'");
    LoadQuerySQLFromFile(&query, QStringLiteral("M"), QStringLiteral("utf8.sql"));
    EXPECT_EQ(query.sql(), QStringLiteral("SELECT 'Grüße €'"));
    LoadQuerySQLFromFile(&query, QStringLiteral("M"), QStringLiteral("cp1252.sql"));
    EXPECT_EQ(query.sql(), QStringLiteral("SELECT 'Grüße € “x”'")) << "not valid UTF-8: Windows-1252";
    LoadQuerySQLFromFile(&query, QStringLiteral("M"), QStringLiteral("utf16.sql"));
    EXPECT_EQ(query.sql(), QStringLiteral("SELECT 'é'"));
    LoadQuerySQLFromFile(&query, QStringLiteral("M"), QStringLiteral("bom8.sql"));
    EXPECT_EQ(query.sql(), QStringLiteral("SELECT 'ü'"));
}

TEST_F(ScriptFolders, MemoryTablesAreLeftAloneAndBadNamesRaise)
{
    // The table carries a name for which a script exists, so only its type keeps the load away
    // from it. For this call and the null one, the check is that nothing is thrown.
    MemTable table;
    table.setObjectName(QStringLiteral("QueryCustomer"));
    write(QStringLiteral("SQL/DMCustomer/QueryCustomer.sql"), "SELECT 1");
    LoadQuerySQL(QStringLiteral("DMCustomer"), &table);
    LoadQuerySQL(QStringLiteral("DMCustomer"), nullptr);
    EXPECT_THROW(LoadQuerySQLFromFile(&query, QStringLiteral("DM|Customer"), QStringLiteral("x.sql")), VdError);
}

// A rule many scripts share is written once and included by name: the included script is found
// as a query's own (a site's Custom one first), included scripts may include others, and a name
// found nowhere or scripts including each other stop the load with the name.
TEST_F(ScriptFolders, IncludedScriptsAreExpandedWhereTheyAreNamed)
{
    write(QStringLiteral("SQL/Rules/Join.sql"), "-- the rule\nJOIN b ON b.id = a.id\n--#include Rules/Where.sql\n");
    write(QStringLiteral("SQL/Rules/Where.sql"), "WHERE b.x = 1\n");
    // The directive is indented here, and the whole line, indentation included, gives way to the
    // script's text. Both included files end in a line break, yet no blank line may appear before
    // ORDER BY.
    write(QStringLiteral("SQL/DMCustomer/QueryCustomer.sql"), "SELECT a.*\nFROM a\n  --#include Rules/Join.sql\nORDER BY 1");
    LoadQuerySQL(QStringLiteral("DMCustomer"), &query);
    EXPECT_EQ(query.sql(), QStringLiteral("SELECT a.*\nFROM a\n-- the rule\nJOIN b ON b.id = a.id\nWHERE b.x = 1\nORDER BY 1"));

    // Only the innermost script gets a site version. The query's script and Join.sql still come
    // from the common folder, which shows that each included name is searched on its own.
    write(QStringLiteral("PG/Rules/Custom/Where.sql"), "WHERE b.x = 2");
    LoadQuerySQL(QStringLiteral("DMCustomer"), &query);
    EXPECT_TRUE(query.sql().contains(QStringLiteral("WHERE b.x = 2"))) << query.sql().toStdString();

    write(QStringLiteral("SQL/DMCustomer/QueryCustomer.sql"), "SELECT 1\n--#include Rules/Missing.sql");
    try {
        LoadQuerySQL(QStringLiteral("DMCustomer"), &query);
        // Reached only if the load did not throw, which would otherwise let the test pass without
        // checking the message.
        ADD_FAILURE() << "loaded";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Rules/Missing.sql"))) << error.message().toStdString();
    }
    // A script including itself is the shortest possible cycle; the load must raise instead of
    // recursing without end.
    write(QStringLiteral("SQL/Rules/Loop.sql"), "--#include Rules/Loop.sql");
    write(QStringLiteral("SQL/DMCustomer/QueryCustomer.sql"), "--#include Rules/Loop.sql");
    EXPECT_THROW(LoadQuerySQL(QStringLiteral("DMCustomer"), &query), VdError);
}

class FieldFiles : public ScriptFolders {
protected:
    void SetUp() override
    {
        // The base set-up has to run as well, since it sets the folders the ini files are searched
        // in; its TearDown is inherited unchanged.
        ScriptFolders::SetUp();
        // The table's name is the stem of its ini files, as in QueryCustomer_Labels.ini.
        table.setObjectName(QStringLiteral("QueryCustomer"));
        table.addFieldDef(QStringLiteral("customer_id"), FieldType::String, 20);
        table.addFieldDef(QStringLiteral("name"), FieldType::String, 40);
        table.addFieldDef(QStringLiteral("credit"), FieldType::Float);
        table.addFieldDef(QStringLiteral("created"), FieldType::DateTime);
        table.open();
    }
    Field *f(const char *name) { return table.fieldByName(QString::fromLatin1(name)); }
    MemTable table;
};

TEST_F(FieldFiles, LaterFilesWinKeyByKeyWithoutRegardToCase)
{
    // The files are merged, not chosen between: customer_id is only in the common file and keeps
    // Customer, name is in both and takes the engine Custom value, and credit is in neither and
    // shows its field name.
    write(QStringLiteral("SQL/DMCustomer/QueryCustomer_Labels.ini"), "[Labels]\nCUSTOMER_ID=Customer\nname=Name\n");
    write(QStringLiteral("PG/DMCustomer/Custom/QueryCustomer_Labels.ini"), "[labels]\nName=Customer Name\n");
    LoadFieldLabels(&table, QStringLiteral("DMCustomer"));
    EXPECT_EQ(f("customer_id")->displayLabel(), QStringLiteral("Customer"));
    EXPECT_EQ(f("name")->displayLabel(), QStringLiteral("Customer Name"));
    EXPECT_EQ(f("credit")->displayLabel(), QStringLiteral("credit"));
}

TEST_F(FieldFiles, SettingsSetWidthFlagsAndFormats)
{
    write(QStringLiteral("SQL/DMCustomer/QueryCustomer_Settings.ini"),
          "[DisplayWidth]\nname=12\ncustomer_id=wide\n[ReadOnly]\nname=TRUE\ncustomer_id=1\n[Visible]\ncredit=Yes\n"
          "[DisplayFormat]\ncredit=#,##0.00\nname=###\ncreated=yyyy-mm-dd\n");
    // Read before the load, because the ini gives this field the width "wide", which must leave
    // the number as it was.
    const int idWidth = f("customer_id")->displayWidth();
    LoadFieldSettings(&table, QStringLiteral("DMCustomer"));
    EXPECT_EQ(f("name")->displayWidth(), 12);
    EXPECT_EQ(f("customer_id")->displayWidth(), idWidth) << "not a whole number: unchanged";
    EXPECT_TRUE(f("name")->readOnly());
    EXPECT_FALSE(f("customer_id")->readOnly()) << "only True counts";
    // Yes does not count as True, so credit is hidden, while created has no entry under Visible
    // and stays shown.
    EXPECT_FALSE(f("credit")->visible());
    EXPECT_TRUE(f("created")->visible());
    EXPECT_EQ(f("credit")->displayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(f("created")->displayFormat(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_TRUE(f("name")->displayFormat().isEmpty()) << "a string field takes no format";
    // The second argument is the fallback for a field without a format of its own, and for a null
    // field.
    EXPECT_EQ(GetFieldDisplayFormat(f("name"), QStringLiteral("#0.00")), QStringLiteral("#0.00"));
    EXPECT_EQ(GetFieldDisplayFormat(f("credit"), QStringLiteral("#0.00")), QStringLiteral("#,##0.00"));
    EXPECT_EQ(GetFieldDisplayFormat(nullptr, QStringLiteral("#0.00")), QStringLiteral("#0.00"));
}

TEST_F(FieldFiles, OneFolderOnly)
{
    // The file lies directly in the given folder, with no module folder between, and outside both
    // current folders.
    write(QStringLiteral("reports/QueryCustomer_Labels.ini"), "[Labels]\nname=From Folder\n");
    LoadFieldLabelsFromFolder(&table, root.filePath(QStringLiteral("reports")));
    EXPECT_EQ(f("name")->displayLabel(), QStringLiteral("From Folder"));
}

TEST(DatasetHelpers, LocateInDataSourceFindsTextWithoutRegardToCase)
{
    MemTable users;
    users.addFieldDef(QStringLiteral("user_name"), FieldType::String, 30);
    DataSource source(&users);
    // The table is still closed here; the search answers false instead of raising.
    EXPECT_FALSE(LocateInDataSource(&source, QStringLiteral("user_name"), QStringLiteral("DBA")));
    users.open();
    EXPECT_FALSE(LocateInDataSource(&source, QStringLiteral("user_name"), QStringLiteral("DBA"))) << "empty";
    users.appendRecord({QStringLiteral("operator")});
    users.appendRecord({QStringLiteral("dba")});
    // Starts from row 1, so that record number 2 afterwards proves the search moved the cursor.
    users.first();
    EXPECT_TRUE(LocateInDataSource(&source, QStringLiteral("user_name"), QStringLiteral("DBA")));
    EXPECT_EQ(users.recNo(), 2);
    EXPECT_FALSE(LocateInDataSource(&source, QStringLiteral("user_name"), QStringLiteral("db"))) << "whole values only";
    EXPECT_FALSE(LocateInDataSource(nullptr, QStringLiteral("user_name"), QStringLiteral("dba")));
    // With the source disabled the search must fail and also leave the cursor on row 1, although
    // the value is in row 2.
    source.setEnabled(false);
    users.first();
    EXPECT_FALSE(LocateInDataSource(&source, QStringLiteral("user_name"), QStringLiteral("dba")));
    EXPECT_EQ(users.recNo(), 1);
}

TEST(DatasetHelpers, CopiesGoToSameNamedFieldsOnly)
{
    MemTable from, to;
    for (MemTable *t : {&from, &to}) {
        t->addFieldDef(QStringLiteral("code"), FieldType::String, 10);
        t->addFieldDef(QStringLiteral("when"), FieldType::DateTime);
    }
    // Each side has a field the other lacks, so the copy must skip unmatched names without
    // raising.
    from.addFieldDef(QStringLiteral("only_source"), FieldType::Integer);
    to.addFieldDef(QStringLiteral("only_target"), FieldType::Integer);
    from.open();
    to.open();
    from.fieldByName(QStringLiteral("code"))->setDisplayLabel(QStringLiteral("Code"));
    from.fieldByName(QStringLiteral("code"))->setReadOnly(true);
    // A string field takes no display format, so the target's must still be empty after the copy.
    from.fieldByName(QStringLiteral("code"))->setDisplayFormat(QStringLiteral("ignored"));
    from.fieldByName(QStringLiteral("when"))->setVisible(false);
    from.fieldByName(QStringLiteral("when"))->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    CopyFieldDisplayLabels(&from, &to);
    CopyFieldProperties(&from, &to);
    CopyFieldProperties(&from, nullptr);
    EXPECT_EQ(to.fieldByName(QStringLiteral("code"))->displayLabel(), QStringLiteral("Code"));
    EXPECT_TRUE(to.fieldByName(QStringLiteral("code"))->readOnly());
    EXPECT_TRUE(to.fieldByName(QStringLiteral("code"))->displayFormat().isEmpty());
    EXPECT_FALSE(to.fieldByName(QStringLiteral("when"))->visible());
    EXPECT_EQ(to.fieldByName(QStringLiteral("when"))->displayFormat(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(to.fieldByName(QStringLiteral("only_target"))->displayLabel(), QStringLiteral("only_target"));
}

TEST(DatasetHelpers, ConnectionUserNamePerEngine)
{
    Connection closed;
    EXPECT_TRUE(GetConnectionUserName(&closed).isEmpty());
    EXPECT_TRUE(GetConnectionUserName(nullptr).isEmpty());
    Connection sqlite;
    sqlite.setDriverName(QStringLiteral("SQLite"));
    sqlite.open();
    EXPECT_EQ(GetConnectionUserName(&sqlite), QStringLiteral("SQLite"));

    for (const bool pg : {true, false}) {
        const auto server = pg ? TestEnvironment::postgres() : TestEnvironment::mariadb();
        VENDREL_REQUIRE_SERVER(server);
        ScratchDatabase scratch(pg ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB, *server);
        auto c = OpenScratchConnection(scratch, pg ? QStringLiteral("PG") : QStringLiteral("MySQL"));
        // Only the start is compared, because a server may add to the name, as MariaDB does with
        // user@host.
        EXPECT_TRUE(GetConnectionUserName(c.get()).startsWith(server->user)) << GetConnectionUserName(c.get()).toStdString();
    }
}

TEST(ControlHelpers, ControlGetsTheFieldsWidthPlusExtraAndItsHeight)
{
    MemTable table;
    table.addFieldDef(QStringLiteral("code"), FieldType::String, 10);
    table.addFieldDef(QStringLiteral("n"), FieldType::Integer);
    table.open();
    QLineEdit edit;
    edit.resize(50, 20);
    // The last two arguments are a limit in characters, 0 for none, and extra characters. The
    // width is (characters + extra) × average + the control's height, so with the average still 0
    // just the height of 20 remains. The average is shared by the process, so this holds only
    // before anything has measured it.
    FitControlToFieldWidth(&edit, table.fieldByName(QStringLiteral("code")), 0, 2);
    EXPECT_EQ(edit.width(), 20) << "before the character width is measured only the height counts";
    const int average = UpdateAverageCharWidth(&edit);
    ASSERT_GT(average, 0);
    EXPECT_EQ(AverageCharWidth(), average);
    FitControlToFieldWidth(&edit, table.fieldByName(QStringLiteral("code")), 0, 2);
    // With an average of 7, for example, this is 70 + 14 + 20 = 104; a limit of 4 without extra
    // gives 28 + 20 = 48.
    EXPECT_EQ(edit.width(), 10 * average + 2 * average + 20);
    FitControlToFieldWidth(&edit, table.fieldByName(QStringLiteral("code")), 12, 0);
    EXPECT_EQ(edit.width(), 10 * average + 20) << "no more than the display width";
    FitControlToFieldWidth(&edit, table.fieldByName(QStringLiteral("code")), 4, 0);
    EXPECT_EQ(edit.width(), 4 * average + 20);
    const int before = edit.width();
    // An integer field and a null field both leave the width alone.
    FitControlToFieldWidth(&edit, table.fieldByName(QStringLiteral("n")), 4, 0);
    FitControlToFieldWidth(&edit, nullptr, 4, 0);
    EXPECT_EQ(edit.width(), before);
}

TEST(ControlHelpers, BlobLoadsOnlyWhileTheRowIsEdited)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("picture.jpg"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xff\xd8jpeg");
    // Closing flushes the bytes, so the load further down reads the complete file.
    f.close();
    MemTable table;
    table.addFieldDef(QStringLiteral("image"), FieldType::Blob);
    table.open();
    table.appendRecord({QByteArray("old")});
    Field *image = table.fieldByName(QStringLiteral("image"));
    // The row is only being browsed, so the load refuses and the old bytes stay.
    EXPECT_FALSE(LoadBlobFieldFromFile(image, file));
    EXPECT_EQ(image->asBytes(), QByteArray("old"));
    table.edit();
    EXPECT_TRUE(LoadBlobFieldFromFile(image, file));
    EXPECT_EQ(image->asBytes(), QByteArray("\xff\xd8jpeg"));
    table.post();
    table.append();
    // A missing file still returns true and leaves the field null, so the result does not tell
    // whether any bytes were read.
    EXPECT_TRUE(LoadBlobFieldFromFile(image, folder.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_TRUE(image->isNull());
}

} // namespace
