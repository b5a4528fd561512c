/*
 * Exports small tables through TDMImportExport and reads the written file back as delimited text,
 * JSON or a workbook. Tests that go through the dialogs bind an in-memory table of twelve columns,
 * set the answers for the dialogs and then trigger ActionExport; the answers come first because
 * they are used while the action runs. The quiet tests fill import_probe, set FolderName and
 * trigger ActionExportFile, which leaves the written path in FileName. Two of these import the
 * file again, one into the emptied table and one into a second engine, and compare the rows.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>

#include "Accounting/XlsxWorkbook.h"
#include "ImportExportFixture.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"

namespace {

class TableExportTest : public ImportExportFixture {
protected:
    // Twelve columns, three rows, bound as an editor binds its table.
    void bindTwelveColumns()
    {
        memTable = std::make_unique<Data::MemTable>();
        memTable->setObjectName(QStringLiteral("MemTableItems"));
        // Only c1 is a number, so the expected lines can show both forms: a text stands in quotes
        // and a number stands bare, as in "r1c3",1.
        for (int c = 1; c <= 12; ++c)
            memTable->addFieldDef(QStringLiteral("c%1").arg(c), c == 1 ? Data::FieldType::Integer : Data::FieldType::String, 20);
        memTable->createDataSet();
        for (int r = 1; r <= 3; ++r) {
            QVariantList values{r};
            for (int c = 2; c <= 12; ++c)
                values << QStringLiteral("r%1c%2").arg(r).arg(c);
            memTable->appendRecord(values);
        }
        dataSource = std::make_unique<Data::DataSource>(memTable.get());
        importExport = std::make_unique<TDMImportExport>();
        importExport->SetDataSource(dataSource.get());
    }

    QByteArray read(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<Data::MemTable> memTable;
};

TEST_P(TableExportTest, TheChooserListsEveryFieldAndItsChoiceShapesTheFile)
{
    REQUIRE_READY();
    bindTwelveColumns();
    const QString path = folder.filePath(QStringLiteral("chosen.csv"));
    answers.setFile(path, 1);
    // The steps work on zero-based rows. Taking out row 1 leaves c1, c3, c4 and so on, and moving
    // row 1 up then gives c3, c1, c4 to c12.
    answers.setChooser([](TFrameLayoutImportExport *chooser) {
        chooser->cxListBoxIncluded->setCurrentRow(1); // c2 goes
        chooser->ActionIncludedRemove->trigger();
        chooser->cxListBoxIncluded->setCurrentRow(1); // c3 moves before c1
        chooser->ActionIncludedMoveUp->trigger();
        // Each removal pulls the next column up into row 2, so the same index takes out c4 to c12
        // in nine rounds and leaves 12 - 1 - 9 = 2 columns.
        for (int i = 0; i < 9; ++i) { // c4 ... c12 go
            chooser->cxListBoxIncluded->setCurrentRow(2);
            chooser->ActionIncludedRemove->trigger();
        }
    });
    importExport->ActionExport->trigger();
    EXPECT_EQ(answers.chooserCaptions, (QStringList{"Available columns (12)", "Included columns (12)"}));
    const QList<QByteArray> lines = read(path).split('\n');
    // One heading and three records make four lines, and a closing line break adds an empty fifth.
    // The assertion stops the test before the indexing below could run past the end.
    ASSERT_GE(lines.size(), 4) << read(path).toStdString();
    EXPECT_EQ(lines[0].trimmed(), QByteArray("\"c3\",\"c1\""));
    EXPECT_EQ(lines[1].trimmed(), QByteArray("\"r1c3\",1")) << "the table's row order";
    EXPECT_EQ(importExport->FileName, path);
    EXPECT_TRUE(results().startsWith(QStringLiteral("Export complete: [B][COLOR=#006400]3 exported[/COLOR][/B]"))) << results().toStdString();
}

TEST_P(TableExportTest, ACancelledChooserWritesNothing)
{
    REQUIRE_READY();
    bindTwelveColumns();
    // A file name is ready although it should not be asked for: the count of file dialogs stays at
    // 0 only if the chooser comes first and cancelling it ends the export.
    answers.setFile(folder.filePath(QStringLiteral("never.csv")), 1);
    answers.setCancelChooser(true);
    importExport->ActionExport->trigger();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("never.csv"))));
    EXPECT_EQ(answers.fileDialogs, 0);
}

TEST_P(TableExportTest, OnlyTheLowerCaseJsonExtensionWritesJson)
{
    REQUIRE_READY();
    bindTwelveColumns();
    // The name has no extension, so the .json that the next read relies on has to come from the
    // chosen file type 4.
    answers.setFile(folder.filePath(QStringLiteral("rows")), 4);
    importExport->ActionExport->trigger();
    const QJsonDocument json = QJsonDocument::fromJson(read(folder.filePath(QStringLiteral("rows.json"))));
    ASSERT_TRUE(json.isArray()) << "the JSON type gives a .json file written as JSON";
    EXPECT_EQ(json.array().size(), 3);
    EXPECT_EQ(json.array().first().toObject().value(QStringLiteral("c2")).toString(), QStringLiteral("r1c2"));
    // toInt gives 0 for a JSON string, so the 1 also shows that c1 was written as a number.
    EXPECT_EQ(json.array().first().toObject().value(QStringLiteral("c1")).toInt(), 1);

    // The file type is 4 again, so what differs is the extension typed in the name, and that
    // decides the format over the type.
    answers.setFile(folder.filePath(QStringLiteral("x.JSON")), 4);
    importExport->ActionExport->trigger();
    EXPECT_TRUE(read(folder.filePath(QStringLiteral("x.JSON"))).startsWith("\"c1\",\"c2\"")) << "upper case is delimited text";
}

TEST_P(TableExportTest, TheExcelTypeWritesAWorkbookWithDisplayLabels)
{
    REQUIRE_READY();
    bindTwelveColumns();
    memTable->fields().first()->setDisplayLabel(QStringLiteral("Number"));
    answers.setFile(folder.filePath(QStringLiteral("items.xlsx")), 3);
    answers.setChooser([](TFrameLayoutImportExport *chooser) { chooser->cxCheckBox1->setChecked(true); });
    importExport->ActionExport->trigger();
    const Xlsx::Workbook workbook = Xlsx::Workbook::load(folder.filePath(QStringLiteral("items.xlsx")));
    ASSERT_EQ(workbook.sheets.size(), 1);
    const Xlsx::Sheet &sheet = workbook.sheets.first();
    ASSERT_NE(sheet.cell(0, 0), nullptr);
    EXPECT_EQ(sheet.cell(0, 0)->text, QStringLiteral("Number"));
    EXPECT_TRUE(sheet.cell(0, 0)->bold);
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(importExport->GetResultMessages().size(), 3) << "no elapsed time for a workbook";
}

TEST_P(TableExportTest, AQuietExportWritesTheLabelledFileIntoTheFolder)
{
    REQUIRE_READY();
    exec(QStringLiteral("INSERT INTO import_probe (description, amount) VALUES ('Sand', 1.5), ('Clay', 2)"));
    TDMImportExport *moduleUnderTest = bind(QStringLiteral("import_probe"), QStringLiteral("Destination Table"));
    // No dialog answer is set here. The file takes its name from the second argument of bind, with
    // .csv added, and goes into FolderName.
    moduleUnderTest->FolderName = folder.path();
    moduleUnderTest->ActionExportFile->trigger();
    const QString path = folder.filePath(QStringLiteral("Destination Table.csv"));
    EXPECT_EQ(moduleUnderTest->FileName, path);
    const QList<QByteArray> lines = read(path).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("\"row_id\",\"destination_id\",\"description\""));
}

// Texts a spreadsheet would run as formulas are written behind an apostrophe, and the import
// reads them back as they were; other texts and the numbers are written as they are.
TEST_P(TableExportTest, FormulaTextsAreWrittenAsTextAndReadBackTheSame)
{
    REQUIRE_READY();
    // The first four begin with =, +, - and @ and get an apostrophe. The fifth already begins with
    // one and gets a second, so that taking one off at import returns the text as it was.
    const QStringList texts{"=cmd|' /C calc'!A0", "+1+1", "-2+3", "@SUM(A1)", "'=already quoted", "Sand", "it's -5"};
    for (const QString &text : texts)
        exec(QStringLiteral("INSERT INTO import_probe (description, amount) VALUES ('%1', -1.5)").arg(QString(text).replace("'", "''")));
    TDMImportExport *exporter = bind(QStringLiteral("import_probe"), QStringLiteral("Formulas"));
    exporter->FolderName = folder.path();
    exporter->ActionExportFile->trigger();
    const QByteArray file = read(folder.filePath(QStringLiteral("Formulas.csv")));
    for (const char *guarded : {"\"'=cmd|' /C calc'!A0\"", "\"'+1+1\"", "\"'-2+3\"", "\"'@SUM(A1)\"", "\"''=already quoted\"", "\"Sand\"",
                                "\"it's -5\""})
        EXPECT_TRUE(file.contains(guarded)) << guarded << "\n" << file.toStdString();
    // The amount begins with a minus sign like -2+3, but it comes from a number column and so
    // stands without apostrophe or quotes.
    EXPECT_TRUE(file.contains(",-1.5")) << "a number is no formula: " << file.toStdString();

    // The old rows have to go before the file is read; otherwise their texts could satisfy the
    // last comparison without an import.
    exec(QStringLiteral("DELETE FROM import_probe"));
    TDMImportExport *importer = bind(QStringLiteral("import_probe"), QStringLiteral("Formulas"));
    importer->FileName = folder.filePath(QStringLiteral("Formulas.csv"));
    importer->ActionImportFile->trigger();
    EXPECT_EQ(column(QStringLiteral("SELECT description FROM import_probe ORDER BY row_id")), texts) << results().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, TableExportTest, testing::Values(TestEngine::SQLite), EngineName);

// A table exported quietly from one engine and imported quietly into another gives the same rows.
class TableRoundTripTest : public ImportExportFixture {};

TEST_P(TableRoundTripTest, SqliteToPostgreSQL)
{
    REQUIRE_READY();
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    // The values cover what delimited text can lose: a comma and quotes inside a text, and NULL in
    // three columns.
    exec(QStringLiteral("INSERT INTO import_probe (destination_id, description, amount, ship_date) VALUES "
                        "(3, 'Sand, washed', 1.25, '2026-12-24'), (NULL, 'Say \"hi\"', NULL, NULL)"));
    const QStringList source = column(QStringLiteral("SELECT description FROM import_probe ORDER BY row_id"));
    TDMImportExport *exporter = bind();
    exporter->FolderName = folder.path();
    exporter->ActionExportFile->trigger();
    const QString file = exporter->FileName;
    ASSERT_TRUE(QFile::exists(file));

    ASSERT_TRUE(useEngine(TestEngine::PostgreSQL));
    restart();
    exec(QStringLiteral("CREATE TABLE import_probe (row_id SERIAL PRIMARY KEY, destination_id INTEGER, description VARCHAR(40), "
                        "amount DOUBLE PRECISION, ship_date DATE)"));
    TDMImportExport *importer = bind();
    importer->FileName = file;
    importer->ActionImportFile->trigger();
    EXPECT_EQ(column(QStringLiteral("SELECT description FROM import_probe ORDER BY row_id")), source) << results().toStdString();
    // The NULL amount is expected back as an empty text, not as 0.
    EXPECT_EQ(column(QStringLiteral("SELECT amount FROM import_probe ORDER BY row_id")), (QStringList{"1.25", QString()}));
    EXPECT_EQ(column(QStringLiteral("SELECT row_id FROM import_probe ORDER BY row_id")), (QStringList{"1", "2"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, TableRoundTripTest, testing::Values(TestEngine::SQLite), EngineName);

} // namespace
