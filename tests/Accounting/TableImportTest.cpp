/*
 * Imports small files with TDMImportExport and checks the rows that arrive and the result text. A
 * test typically writes a file into the fixture's folder, binds the module to a table and then
 * either calls importThroughDialog or sets FolderName and triggers ActionImportFile; column reads
 * the table back and results gives the messages. The cases fix what happens to unknown headings,
 * empty and existing keys, dates, values that are too long and GUID columns. The main suite runs
 * on SQLite, PostgreSQL and MariaDB, the GUID suite on the first two.
 */
#include <QDir>
#include <QFile>

#include "ImportExportFixture.h"
#include "Platform/Sys/Files/IniFile.h"

namespace {

class TableImportTest : public ImportExportFixture {};

TEST_P(TableImportTest, AMappedHeaderFillsItsColumnAndAnUnmappedOneIsLeftOut)
{
    REQUIRE_READY();
    // Dest ID is no column of import_probe, so without a mapping the 7 is dropped and the row
    // still goes in with an empty destination_id.
    const QString path = writeFile(QStringLiteral("items.csv"), "\"Dest ID\",\"description\"\n7,\"Sand\"\n");
    bind();
    importThroughDialog(path);
    EXPECT_EQ(column(QStringLiteral("SELECT destination_id FROM import_probe")), QStringList{QString()}) << results().toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT description FROM import_probe")), QStringList{QStringLiteral("Sand")});

    // The mapping leads from the heading in the file to the column name. It is saved before the
    // second bind, so the test does not ask a module already in use to notice the change.
    Sys::IniFile mapping;
    mapping.setValue(QStringLiteral("FieldName"), QStringLiteral("Dest ID"), QStringLiteral("destination_id"));
    ASSERT_TRUE(mapping.save(TDMImportExport::MappingFileName()));
    exec(QStringLiteral("DELETE FROM import_probe"));
    bind();
    importThroughDialog(path);
    EXPECT_EQ(column(QStringLiteral("SELECT destination_id FROM import_probe")), QStringList{QStringLiteral("7")}) << results().toStdString();
}

TEST_P(TableImportTest, AFileWithoutHeaderTakesItsFirstLineAsTheNames)
{
    REQUIRE_READY();
    // The heading is neither quoted nor marked in another way, so three lines give two rows and
    // the word description is not among them.
    const QString path = writeFile(QStringLiteral("plain.txt"), "description\nGravel\nClay\n");
    bind();
    importThroughDialog(path);
    EXPECT_EQ(column(QStringLiteral("SELECT description FROM import_probe ORDER BY description")), (QStringList{"Clay", "Gravel"}))
        << results().toStdString();
}

TEST_P(TableImportTest, EmptyKeysFollowTheLargestAndTheProgramsNextInsertSucceeds)
{
    REQUIRE_READY();
    exec(QStringLiteral("INSERT INTO import_probe (row_id, description) VALUES (41, 'Old')"));
    // A key written by hand does not move PostgreSQL's sequence. Setting it to 1 makes that plain:
    // the sequence would give 2 next, while the import has to go on from 41 with 42, 43 and 44.
    if (GetParam() == TestEngine::PostgreSQL)
        exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('import_probe', 'row_id'), 1)"));
    const QString path = writeFile(QStringLiteral("keys.csv"), "row_id,description\n,A\n,B\n,C\n");
    bind();
    importThroughDialog(path);
    EXPECT_EQ(column(QStringLiteral("SELECT row_id FROM import_probe ORDER BY row_id")), (QStringList{"41", "42", "43", "44"}))
        << results().toStdString();
    // The record the program adds next takes a key of its own, on every engine.
    exec(QStringLiteral("INSERT INTO import_probe (description) VALUES ('Next')"));
    // 45 shows that the import also moved the engine's own counter past the keys it gave out; a
    // PostgreSQL sequence left at 1 would give 2 here.
    EXPECT_EQ(column(QStringLiteral("SELECT row_id FROM import_probe WHERE description = 'Next'")), QStringList{QStringLiteral("45")});

    // This table is empty and its key has another name: with no largest key to follow, numbering
    // starts at 1.
    createTable(QStringLiteral("serial_probe"), QStringLiteral("serial_number"), QStringLiteral("description VARCHAR(40)"));
    bind(QStringLiteral("serial_probe"));
    importThroughDialog(writeFile(QStringLiteral("serials.csv"), "serial_number,description\n,A\n,B\n,C\n"));
    EXPECT_EQ(column(QStringLiteral("SELECT serial_number FROM serial_probe ORDER BY serial_number")), (QStringList{"1", "2", "3"}))
        << results().toStdString();
}

TEST_P(TableImportTest, TheFileImportContinuesFromTheTablesLargestKeyAndAddsToTheResults)
{
    REQUIRE_READY();
    exec(QStringLiteral("INSERT INTO import_probe (row_id, description) VALUES (1, 'Kept'), (2, 'Kept too')"));
    writeFile(QStringLiteral("Item Table.csv"), "row_id,description,amount\n,New,2.5\n");
    TDMImportExport *moduleUnderTest = bind();
    // The list is emptied in place, so the text checked below comes from the two imports alone.
    moduleUnderTest->GetResultMessages().clear();
    moduleUnderTest->FolderName = folder.path();
    // A bare name is completed with FolderName and .csv. The missing file comes first so that its
    // message has to outlast the import that follows.
    moduleUnderTest->FileName = QStringLiteral("Missing Table");
    moduleUnderTest->ActionImportFile->trigger();
    moduleUnderTest->FileName = QStringLiteral("Item Table");
    moduleUnderTest->ActionImportFile->trigger();
    EXPECT_EQ(column(QStringLiteral("SELECT description FROM import_probe ORDER BY row_id")), (QStringList{"Kept", "Kept too", "New"}))
        << "an empty key never takes one a row holds";
    const QString text = results();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(folder.filePath(QStringLiteral("Missing Table.csv"))) + QStringLiteral(" does not exist.")))
        << "an earlier line stays: " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 inserted"))) << text.toStdString();
}

TEST_P(TableImportTest, AQuietImportOfAMissingFileSaysSo)
{
    REQUIRE_READY();
    // FileName is not set here, so the expected path rests on the name Item Table that comes with
    // a plain bind.
    TDMImportExport *moduleUnderTest = bind();
    moduleUnderTest->FolderName = folder.path();
    moduleUnderTest->ActionImportFile->trigger();
    EXPECT_EQ(moduleUnderTest->GetResultMessages(),
              QStringList{QDir::toNativeSeparators(folder.filePath(QStringLiteral("Item Table.csv"))) + QStringLiteral(" does not exist.")});
}

TEST_P(TableImportTest, AnExistingKeyIsUpdatedWhereTheEngineFindsRowsElseRejected)
{
    REQUIRE_READY();
    exec(QStringLiteral("INSERT INTO import_probe (row_id, description) VALUES (1, 'Old')"));
    bind();
    importThroughDialog(writeFile(QStringLiteral("update.csv"), "row_id,description\n1,New\n"));
    const QString text = results();
    // On MariaDB the row is tried as a new one, so key 1 collides and the old row stays; the other
    // two engines find row 1 and update it.
    if (GetParam() == TestEngine::MariaDB) {
        EXPECT_TRUE(text.contains(QStringLiteral("1 errors"))) << text.toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT description FROM import_probe")), QStringList{QStringLiteral("Old")});
        ASSERT_FALSE(importExport->ErrorFileName.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("[URL=%1]View error messages[/URL]").arg(QDir::toNativeSeparators(importExport->ErrorFileName))));
        QFile errors(importExport->ErrorFileName);
        ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
        EXPECT_TRUE(errors.readAll().toLower().contains("duplicate")) << "the engine's own message";
        // The name is copied first because the reset destroys the module that holds it, and the
        // file goes with the module.
        const QString errorFile = importExport->ErrorFileName;
        importExport.reset();
        EXPECT_FALSE(QFile::exists(errorFile)) << "error files go with the module";
    } else {
        EXPECT_TRUE(text.contains(QStringLiteral("1 updated"))) << text.toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT description FROM import_probe")), QStringList{QStringLiteral("New")});
        EXPECT_TRUE(importExport->ErrorFileName.isEmpty());
        EXPECT_FALSE(text.contains(QStringLiteral("View error messages")));
    }
}

TEST_P(TableImportTest, OnlyAFileWithDatesAsksForTheirFormat)
{
    REQUIRE_READY();
    bind();
    importThroughDialog(writeFile(QStringLiteral("plain.csv"), "description,amount\nSand,1.5\n"));
    EXPECT_TRUE(answers.formatHeaders.isEmpty());
    // 12/24/2026 can only be month, day, year, since there is no month 24. The file before it has
    // no date column and so must not raise the question.
    const QString path = writeFile(QStringLiteral("dated.csv"), "description,ship_date\nSand,12/24/2026\n");
    importThroughDialog(path);
    ASSERT_EQ(answers.formatHeaders.size(), 1);
    const QString shown = QDir::toNativeSeparators(path);
    EXPECT_EQ(answers.formatHeaders.first(),
              QStringLiteral("The file you are importing appears to contain date and time data.\n\nPlease confirm that the following format "
                             "information matches the format of the data that you are importing. \n\n[URL=%1]%1[/URL]\n\nYou can click the "
                             "link to view the file and confirm the date format.")
                  .arg(shown));
    // The Sand row of the first file has no ship_date and is filtered out, so the one row left
    // comes from the dated file.
    EXPECT_EQ(column(QStringLiteral("SELECT ship_date FROM import_probe WHERE description = 'Sand' AND ship_date IS NOT NULL")).size(), 1);
}

TEST_P(TableImportTest, TheResultLineCountsWhatWasInserted)
{
    REQUIRE_READY();
    QByteArray text = "description\n";
    for (int i = 1; i <= 12; ++i)
        text += "\"Item " + QByteArray::number(i) + "\"\n";
    const QString path = writeFile(QStringLiteral("twelve.csv"), text);
    bind();
    importThroughDialog(path);
    ASSERT_FALSE(importExport->GetResultMessages().isEmpty());
    // The line names only the count that is not zero: no updates and no errors stand beside the
    // 12.
    EXPECT_EQ(importExport->GetResultMessages().first(), QStringLiteral("Import complete: [B][COLOR=#006400]12 inserted[/COLOR][/B]"));
    EXPECT_TRUE(results().contains(QStringLiteral("\n[URL=%1]").arg(QDir::toNativeSeparators(path))));
    EXPECT_EQ(importExport->InsertCount, 12);
}

// A value longer than its column: SQLite would keep all 5,000 characters of it in a column of 40
// where PostgreSQL and MariaDB refuse it in their own words. On every engine alike the row is
// refused in plain words that name its line and its column, the other rows go in, and nothing
// of the long value is stored. A value typed into the column is held to the same length.
TEST_P(TableImportTest, AValueLongerThanItsColumnIsRefusedAlikeOnEveryEngine)
{
    REQUIRE_READY();
    const QByteArray longValue(5000, 'x');
    bind();
    importThroughDialog(writeFile(QStringLiteral("long.csv"), "description\nSand\n\"" + longValue + "\"\nGravel\n"));
    const QString text = results();
    EXPECT_TRUE(text.contains(QStringLiteral("2 inserted"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 errors"))) << text.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT description FROM import_probe ORDER BY description")), (QStringList{"Gravel", "Sand"}));
    ASSERT_FALSE(importExport->ErrorFileName.isEmpty()) << text.toStdString();
    QFile errors(importExport->ErrorFileName);
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    const QString errorText = QString::fromUtf8(errors.readAll());
    EXPECT_TRUE(errorText.contains(QStringLiteral("Line 3: The value of the column description has 5000 characters, and the column holds 40 "
                                                  "at most.")))
        << errorText.left(400).toStdString();
    EXPECT_FALSE(errorText.contains(QStringLiteral("22001")) || errorText.contains(QStringLiteral("too long"), Qt::CaseInsensitive))
        << "no engine's own words: " << errorText.left(400).toStdString();

    // Typed: the edit is refused before anything reaches the engine.
    bind();
    // The import above left Sand and Gravel in the table, so there is a record to edit.
    query->first();
    query->edit();
    try {
        // 41 is one character over the limit. The assignment itself has to throw, so ADD_FAILURE
        // is reached only when the value was accepted.
        query->fieldByName(QStringLiteral("description"))->setAsString(QString(41, QLatin1Char('y')));
        ADD_FAILURE() << "a value of 41 characters was taken";
    } catch (const VdError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The value of \"description\" is 41 characters long; the field holds at most 40 characters."));
    }
    // The exception refuses the value but the edit was begun before it, so cancel drops that edit
    // and nothing of it is posted.
    query->cancel();
}

INSTANTIATE_TEST_SUITE_P(Engines, TableImportTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

class GuidImportTest : public ImportExportFixture {};

TEST_P(GuidImportTest, AGuidColumnGetsNewIdentifiersWhereTheFileHasValues)
{
    REQUIRE_READY();
    // SQLite accepts GUID as the name of a column type, while PostgreSQL knows its type as UUID.
    const QString guidType = GetParam() == TestEngine::SQLite ? QStringLiteral("GUID") : QStringLiteral("UUID");
    createTable(QStringLiteral("guid_probe"), QStringLiteral("row_id"), QStringLiteral("guid_value %1, description VARCHAR(40)").arg(guidType));
    bind(QStringLiteral("guid_probe"));
    // Both rows carry the same identifier, so two results that differ from it and from each other
    // can't be copies of the file's value.
    const QString given = QStringLiteral("00000000-0000-0000-0000-000000000001");
    importThroughDialog(writeFile(QStringLiteral("guids.csv"), ("guid_value,description\n" + given + ",A\n" + given + ",B\n").toUtf8()));
    const QStringList guids = column(QStringLiteral("SELECT guid_value FROM guid_probe"));
    ASSERT_EQ(guids.size(), 2) << results().toStdString();
    EXPECT_NE(guids[0], guids[1]);
    // Searching with contains also finds the value when it comes back with braces around it.
    for (const QString &guid : guids)
        EXPECT_FALSE(guid.contains(given)) << guid.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, GuidImportTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

} // namespace
