/*
 * Drives the import and export actions of the master data editor tiles on a real database engine,
 * the one given as the test's parameter, and checks what the user is told, what is stored and what
 * lands in the file. A test seeds rows by SQL or writes a small file into a temporary folder,
 * primes the dialog answerer with a path, triggers an editor action and reads the outcome from the
 * dataset, the table or the file. The answer has to be primed before the trigger, because the
 * action asks for its file while it runs. Results are read straight after trigger() returns, so
 * the tests count on the whole run taking place inside that call. The second fixture builds on the
 * first and keeps its tile in a member, so that leaving it can wait for TearDown.
 */
#include <QMap>
#include <QAction>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "../../Accounting/ImportExportAnswerer.h"
#include "Accounting/DMImportExport.h"
#include "Accounting/XlsxWorkbook.h"
#include "Database/DMDatabase.h"
#include "EditorFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Data/PdfWords.h"

namespace {

// GoogleTest builds a new fixture object for each test, so the collected lists start empty and the
// temporary folder holds that test's files alone.
class EditorImportExportTest : public EditorFixture {
protected:
    void SetUp() override
    {
        // The base goes first: the flag and the module tested next are read as it leaves them.
        // Where it did not get ready, nothing is switched here and REQUIRE_READY at the head of
        // each test deals with it.
        EditorFixture::SetUp();
        // A site imports with the event alerts off; the test that wants them on says so.
        if (ready && DMDatabase)
            DMDatabase->EventAlerterEnabled = false;
    }

    // The text goes to the connection as it stands, with no parameters, so a caller that builds
    // values into it doubles their apostrophes itself, as the round trip test does.
    void exec(const QString &sql) { module->GetConnection()->execSQL(sql); }

    // Opened without the Text flag, so the bytes land exactly as given and "\n" stays one byte on
    // any platform; the encoding and line number cases depend on that. The QFile closes as it goes
    // out of scope, so the content is complete on disk before the caller can hand the path to an
    // import.
    QString writeFile(const QString &name, const QByteArray &text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }

    // Every caption and label text of the progress item as the module reports its phases.
    void watchProgress(TFrameEditor *editor, QAction *progress)
    {
        // The lambda samples the editor at the moment the module triggers the progress action, in
        // the middle of the run; reading the same properties after the import would show just the
        // end state. With the editor as context object the connection ends when the editor is
        // destroyed.
        QObject::connect(progress, &QAction::triggered, editor, [this, editor] {
            // Caption and label are joined with one blank, so a test compares what the user reads
            // as a single text, such as "Importing: Preparing".
            shown << editor->dxLayoutItemImportExportProgress->caption() + QLatin1Char(' ') + editor->cxLabelImportExportProgress->markup();
            notificationsDuringRun << DMDatabase->EventAlerterNotificationEnabled;
            // One enabled action is enough to record true, so a list without any true proves that
            // both import and export were disabled at each report.
            actionsDuringRun << (editor->ActionImport->isEnabled() || editor->ActionExport->isEnabled());
        });
    }

    // The file the grid's export action writes when the file dialog is answered with this name
    // and type.
    QString exportGrid(QAction *action, const QString &name, int type)
    {
        const QString path = folder.filePath(name);
        answers.setFile(path, type);
        action->trigger();
        // The folder is new for the test, so a file at this path was written by the action just
        // triggered. The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(QFile::exists(path)) << name.toStdString();
        return path;
    }

    // Deletes itself and its files when the fixture is destroyed, which comes after TearDown, so
    // an editor still open there has its files until it is left.
    QTemporaryDir folder;
    ImportExportAnswerer answers;
    QStringList shown;
    // Grows in step with the list of shown texts. Tests look for a true in it, which an empty list
    // passes as well, so they first assert that at least one text was shown; that is what proves
    // there were samples.
    QList<bool> notificationsDuringRun;
    QList<bool> actionsDuringRun;
};

TEST_P(EditorImportExportTest, AnImportShowsItsPhasesAndOnlyTheGreenPartForInsertsOnly)
{
    REQUIRE_READY();
    // Raised before the run so that the checks below mean something: false at each report and true
    // afterwards can then only come from the import lowering the flag and putting it back.
    DMDatabase->EventAlerterNotificationEnabled = true;
    QByteArray text = "description\n";
    for (int i = 1; i <= 12; ++i)
        text += "\"Place " + QByteArray::number(i) + "\"\n";
    OpenTile tile = openTile(QStringLiteral("TFrameEditorDestination"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->ActionImport->isVisible());
    EXPECT_TRUE(editor->ActionExport->isVisible());
    watchProgress(editor, editor->ActionImportProgress);
    answers.setFile(writeFile(QStringLiteral("places.csv"), text));
    editor->ActionImport->trigger();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Importing: Preparing"));
    // The running count has to reach the last row. A count reported at every tenth row and not at
    // the end would stop at 10 and fail here.
    EXPECT_TRUE(shown.contains(QStringLiteral("Rows processed: [B]12[/B]"))) << shown.join('\n').toStdString();
    // With 0 updated and 0 refused rows those two parts are left out altogether, not shown as
    // zeros; the next test has one of each and sees all three.
    EXPECT_EQ(shown.last(), QStringLiteral("Import complete: [B][COLOR=#006400]12 inserted[/COLOR][/B]"));
    EXPECT_FALSE(notificationsDuringRun.contains(true)) << "no alerts of this computer's own rows";
    EXPECT_FALSE(actionsDuringRun.contains(true)) << "a click cannot start a second run";
    EXPECT_TRUE(DMDatabase->EventAlerterNotificationEnabled) << "the flag is back";
    EXPECT_TRUE(editor->ActionImport->isEnabled());
    // The table starts empty and the dataset was opened before the import, so 12 here means that
    // the editor read its rows again after the run.
    EXPECT_EQ(editor->DataSourceFrameEditor->dataSet()->recordCount(), 12) << "the editor shows the imported rows";
    leaveTile(tile);
}

TEST_P(EditorImportExportTest, UpdatesAndErrorsShowThreePartsAndAFailedImportGivesTheFlagBack)
{
    REQUIRE_READY();
    // Seeded before the tile opens, with a fixed key, so that the file's line "1,New" meets an
    // existing row and counts as an update.
    exec(QStringLiteral("INSERT INTO vndrel30_destination (row_id, description) VALUES (1, 'Old')"));
    DMDatabase->EventAlerterNotificationEnabled = true;
    OpenTile tile = openTile(QStringLiteral("TFrameEditorDestination"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    watchProgress(editor, editor->ActionImportProgress);
    // Row 1 is updated, "x" is no key and is refused, the last row is new.
    answers.setFile(writeFile(QStringLiteral("mixed.csv"), "row_id,description\n1,New\nx,Bad\n,Fresh\n"));
    editor->ActionImport->trigger();
    ASSERT_FALSE(shown.isEmpty());
    // The words do not change with the number: a single refused row reads "1 errors". The order is
    // inserted, updated, errors, whatever the order of the rows in the file.
    EXPECT_EQ(shown.last(), QStringLiteral("Import complete: [B][COLOR=#006400]1 inserted[/COLOR][/B], [B][COLOR=#ff8c00]1 updated[/COLOR][/B], "
                                           "[B][COLOR=#8b0000]1 errors[/COLOR][/B]"));

    // A file none of whose columns the table has fails as a whole.
    answers.setFile(writeFile(QStringLiteral("foreign.csv"), "colour,weight\nred,1\n"));
    editor->ActionImport->trigger();
    // The run ends here without storing a row, and still has to clean up as a successful one does;
    // otherwise the editor would stay with its import disabled and alerts silenced.
    EXPECT_TRUE(DMDatabase->EventAlerterNotificationEnabled);
    EXPECT_TRUE(editor->ActionImport->isEnabled());
    leaveTile(tile);
}

TEST_P(EditorImportExportTest, EventAlertsStopAnImportBeforeAnythingHappens)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorDestination"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    // Switched on after the tile is open and off again right after the trigger, ahead of the
    // checks, so that the rest of the test and its teardown run in the state SetUp left.
    DMDatabase->EventAlerterEnabled = true;
    answers.setFile(writeFile(QStringLiteral("places.csv"), "description\nA\n"));
    const qsizetype before = dialogs().size();
    editor->ActionImport->trigger();
    DMDatabase->EventAlerterEnabled = false;
    EXPECT_EQ(dialogs().mid(before), QStringList{QStringLiteral("Please disable Event alerts prior to importing.\n\n"
                                                                "[b]Settings > Data Source > Connection > Options[/b]")});
    // The refusal has to come before the user is asked for a file. A path is primed above, so an
    // import that went on would have opened the dialog, raised this count and stored the row "A".
    EXPECT_EQ(answers.fileDialogs, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_destination")), 0);
    leaveTile(tile);
}

TEST_P(EditorImportExportTest, AnExportOfFiveHundredRowsEndsOnTheWrittenCount)
{
    REQUIRE_READY();
    for (int i = 1; i <= 500; ++i)
        exec(QStringLiteral("INSERT INTO vndrel30_destination (description) VALUES ('Place %1')").arg(i));
    OpenTile tile = openTile(QStringLiteral("TFrameEditorDestination"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    watchProgress(editor, editor->ActionExportProgress);
    const QString path = folder.filePath(QStringLiteral("places.csv"));
    answers.setFile(path, 1);
    editor->ActionExport->trigger();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Exporting: Preparing"));
    EXPECT_EQ(shown.last(), QStringLiteral("Export complete: [B][COLOR=#006400]500 written[/COLOR][/B]"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 501 line feeds: one for the header line and one for each of the 500 rows, the last row
    // included. None of the values holds a line break, so counting bytes counts lines.
    EXPECT_EQ(file.readAll().count('\n'), 501);
    leaveTile(tile);
}

TEST_P(EditorImportExportTest, TheGridExportKeepsThePresetType)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorDestination"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    // A cancelled dialog still leaves the filter it was offered in the answerer, which is all this
    // test reads, so no file is written.
    answers.setFile(QString()); // every file dialog is cancelled
    editor->ActionExportPDF->trigger();
    EXPECT_TRUE(answers.fileDialogFilter.startsWith(QStringLiteral("PDF"))) << answers.fileDialogFilter.toStdString();
    // Cleared so that the next check cannot pass on the text left by the first dialog.
    answers.fileDialogFilter.clear();
    // This action brings no type of its own and is expected to offer the one used last, here PDF.
    // It therefore has to run after the PDF action and before the Excel one.
    editor->ActionQGridExport->trigger();
    EXPECT_TRUE(answers.fileDialogFilter.startsWith(QStringLiteral("PDF"))) << answers.fileDialogFilter.toStdString();
    editor->ActionExportExcel->trigger();
    EXPECT_TRUE(answers.fileDialogFilter.startsWith(QStringLiteral("Excel"))) << answers.fileDialogFilter.toStdString();
    leaveTile(tile);
}

// pdftotext's reading of a PDF file, runs of blanks made one.
QString pdfText(const QString &path)
{
    // Needs the pdftotext program on the path; if it cannot start, waiting for it fails and the
    // test says so. The "-" sends the text to standard output. Because simplified() also turns
    // line breaks into blanks, a caption wrapped over two lines in the PDF is still found as one
    // text.
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(30000));
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

// Returns the page count and hands the paper size back through the pointer, which must not be
// null, as width and height in the form "842 x 595". If the output does not match, the count is 0
// and the size is empty, which the caller's checks then catch.
int pdfPages(const QString &path, QString *size)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    const QRegularExpressionMatch paper = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+)")).match(text);
    *size = paper.captured(1);
    return pages.captured(1).toInt();
}

// The customer grid is wider than an upright A4 page: the PDF turns the page and carries the
// columns that still do not fit onto further pages, every caption and value whole and the flags
// as the site reads them.
TEST_P(EditorImportExportTest, AGridExportedToPdfPrintsEveryCaptionAndValueWhole)
{
    REQUIRE_READY();
    exec(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name, addr1, city, company_id) VALUES "
                        "('NORTHQ', 'Northern Quarry Aggregates', '4410 Gravel Pit Road', 'Thunder Bay', 'C1')"));
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    const QString path = exportGrid(editor->ActionExportPDF, QStringLiteral("customers.pdf"), 6);

    // The expected captions and values are collected from the same grid view the export prints, so
    // a column added to the grid later is checked without a change here.
    const Ui::GridExportTable table = Ui::CollectGridExportTable(editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1, false);
    ASSERT_EQ(table.rows.size(), 1);
    // Guards the point of the test: with only a few columns the page would have no reason to turn
    // or to carry columns over.
    ASSERT_GT(table.headers.size(), 8) << "a wide grid";
    const QString text = pdfText(path);
    for (const QString &caption : table.headers)
        EXPECT_TRUE(text.contains(caption.simplified())) << caption.toStdString();
    for (const char *value : {"NORTHQ", "Northern Quarry Aggregates", "4410 Gravel Pit Road", "Thunder Bay"})
        EXPECT_TRUE(text.contains(QLatin1String(value))) << value;
    // Character 0x2026 is the ellipsis that Qt and others put where a text is cut to fit, so its
    // absence shows that no cell was shortened.
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "nothing cut short: " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("True")) || text.contains(QStringLiteral("False"))) << text.toStdString();
    // Copied out as the pages draw it, each caption and value stands apart from its neighbours.
    const QString drawn = PdfTextAsDrawn(path);
    for (const QString &caption : table.headers)
        EXPECT_TRUE(ReadsAsWords(drawn, caption)) << caption.toStdString() << " in:\n" << drawn.toStdString();
    // Blank cells are skipped, since they leave no words in the PDF to look for.
    for (const QString &value : table.rows.first())
        if (!value.trimmed().isEmpty()) {
            EXPECT_TRUE(ReadsAsWords(drawn, value)) << value.toStdString() << " in:\n" << drawn.toStdString();
        }
    QString size;
    const int pages = pdfPages(path, &size);
    EXPECT_GE(pages, 1);
    const QStringList sides = size.split(QStringLiteral(" x "));
    // An unread size splits into a single part, so this stops the test before the second side is
    // used. With two parts the first is the width, and a width above the height means landscape.
    ASSERT_EQ(sides.size(), 2) << size.toStdString();
    EXPECT_GT(sides[0].toDouble(), sides[1].toDouble()) << "landscape: " << size.toStdString();

    // The workbook holds the flags in the same words.
    const QString workbook = exportGrid(editor->ActionExportExcel, QStringLiteral("customers.xlsx"), 2);
    // An xlsx file is a zip archive, and -p prints the named parts to standard output. Both parts
    // are read because a cell's text can sit in the shared strings or in the sheet itself. The
    // angle brackets in the checks below match an element's whole text, so a longer word
    // containing "No" does not count.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString cells = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(cells.contains(QStringLiteral(">Yes<")) && cells.contains(QStringLiteral(">No<"))) << cells.toStdString();
    EXPECT_FALSE(cells.contains(QStringLiteral(">True<")) || cells.contains(QStringLiteral(">False<"))) << cells.toStdString();
    leaveTile(tile);
}

// A spreadsheet shows a workbook's figure in its cell's number format: the materials' prices
// and fees come out of the Excel export as figures that read as the grid reads them, with their
// cents ("1,250.75", not "1250.75"; "0.50", not "0.5" beside it), a whole minimum charge too
// ("1,200.00"), as the list writes money.
TEST_P(EditorImportExportTest, AGridExportedToExcelKeepsTheFiguresAsTheGridShowsThem)
{
    REQUIRE_READY();
    exec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge) VALUES "
                        "('SAND', 'Washed sand', 12.25, 1250.75, 30), ('FILL', 'Clean fill', 0.5, 0, 1200)"));
    OpenTile tile = openTile(QStringLiteral("TFrameEditorMaterial"));
    auto *editor = qobject_cast<TFrameEditor *>(tile.page);
    ASSERT_NE(editor, nullptr);
    const Xlsx::Workbook read = Xlsx::Workbook::load(exportGrid(editor->ActionExportExcel, QStringLiteral("materials.xlsx"), 2));
    ASSERT_EQ(read.sheets.size(), 1);
    const Xlsx::Sheet &sheet = read.sheets.first();
    // The header row and the two materials.
    ASSERT_EQ(sheet.rowCount(), 3);
    // Maps each caption in the header row to its column index, so the checks do not depend on the
    // order of the grid's columns.
    QHash<QString, int> columns;
    for (int c = 0; c < sheet.columnCount(0); ++c)
        columns.insert(sheet.cell(0, c)->text, c);
    ASSERT_TRUE(columns.contains(QStringLiteral("Material ID")));
    const int codeColumn = columns.value(QStringLiteral("Material ID"));
    struct Figure {
        const char *material, *caption;
        double number;
        const char *format;
    };
    for (const Figure &figure : {Figure{"SAND", "Unit Price", 12.25, "0.00"}, Figure{"FILL", "Unit Price", 0.5, "0.00"},
                                 Figure{"SAND", "Additional Fee", 1250.75, "#,##0.00"}, Figure{"FILL", "Additional Fee", 0, "#,##0.00"},
                                 Figure{"SAND", "Minimum Charge", 30, "#,##0.00"}, Figure{"FILL", "Minimum Charge", 1200, "#,##0.00"}}) {
        SCOPED_TRACE(std::string(figure.material) + " " + figure.caption);
        ASSERT_TRUE(columns.contains(QLatin1String(figure.caption)));
        // The export may list the two materials in either order. Row 1 is taken if it holds the
        // wanted code, else row 2, and the next line confirms the choice, so a missing material
        // fails there and not on a wrong figure.
        const int row = sheet.cell(1, codeColumn)->text == QLatin1String(figure.material) ? 1 : 2;
        ASSERT_EQ(sheet.cell(row, codeColumn)->text, QLatin1String(figure.material));
        const Xlsx::Cell *cell = sheet.cell(row, columns.value(QLatin1String(figure.caption)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, Xlsx::Cell::Kind::Number) << "a figure a spreadsheet can add up";
        EXPECT_DOUBLE_EQ(cell->number, figure.number);
        // Value and format are checked apart: the cell keeps the plain number and the format alone
        // makes its look. 30 under "#,##0.00" reads "30.00" and 0 reads "0.00", while the stored
        // numbers stay 30 and 0.
        EXPECT_EQ(cell->numberFormat, QLatin1String(figure.format));
    }
    leaveTile(tile);
}

TEST_P(EditorImportExportTest, TheCustomerEditorPreparesBeforeTheFileDialogOpens)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCustomer"));
    auto *editor = qobject_cast<TFrameEditorCustomer *>(tile.page);
    ASSERT_NE(editor, nullptr);
    // Stays -1 if the action never fires, which keeps "not prepared at all" apart from 0,
    // "prepared before any file dialog". The later check for at least one dialog shows that the
    // import did go on to ask for a file.
    int dialogsWhenPrepared = -1;
    QObject::connect(editor->Action1, &QAction::triggered, editor, [&] { dialogsWhenPrepared = answers.fileDialogs; });
    answers.setFile(QString());
    editor->ActionImport->trigger();
    EXPECT_EQ(dialogsWhenPrepared, 0);
    EXPECT_GE(answers.fileDialogs, 1);
    leaveTile(tile);
}

INSTANTIATE_TEST_SUITE_P(Engines, EditorImportExportTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// Files through "Import Table..." and "Export Table..." of the destinations on every engine:
// every character comes back, and a file the import cannot take is refused in the user's words,
// with its line.
class EditorImportFileTest : public EditorImportExportTest {
protected:
    // Returns a marker instead of an empty array when the file cannot be opened, so a missing file
    // fails a comparison with a readable text and is not taken for an empty one.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Sorted by key because SQL promises no order without it, and the tests compare the list as a
    // whole.
    QStringList descriptions()
    {
        Data::Query read;
        read.setConnection(module->GetConnection());
        read.setSql(QStringLiteral("SELECT description FROM vndrel30_destination ORDER BY row_id"));
        read.open();
        QStringList values;
        for (read.first(); !read.eof(); read.next())
            values << read.fields().first()->asString();
        return values;
    }

    // Returns null when the page is not a record editor, so callers assert on it. The fixture
    // keeps the tile, so the pointer stays good until TearDown. Call it once in a test: unlike
    // importThrough it does not look for a tile already open.
    TFrameEditor *openDestinations()
    {
        tile = std::make_unique<OpenTile>(openTile(QStringLiteral("TFrameEditorDestination")));
        return qobject_cast<TFrameEditor *>(tile->page);
    }

    // What the user is told by the run: the message boxes it showed, joined.
    QString toldDuring(const std::function<void()> &run)
    {
        // The list of message boxes grows over the whole test, so its length before the run marks
        // where the new ones begin. A run that shows none gives an empty text.
        const qsizetype before = dialogs().size();
        run();
        return dialogs().mid(before).join(QLatin1Char('\n'));
    }

    // The file given through the tile's own "Import Table...", the tile opened on first use;
    // answers what the user was told.
    QString importThrough(const QString &tileClass, const QString &name, const QByteArray &text)
    {
        // The tile class counts on the first call only; later calls reuse the open tile whatever
        // class they name, so a test keeps to one class.
        if (!tile)
            tile = std::make_unique<OpenTile>(openTile(tileClass));
        auto *editor = qobject_cast<TFrameEditor *>(tile->page);
        // The reason is returned as if the user had been told it, so the caller's check for
        // "inserted" fails and prints it.
        if (!editor)
            return QStringLiteral("the tile opened no editor");
        answers.setFile(writeFile(name, text));
        return toldDuring([&] { editor->ActionImport->trigger(); });
    }

    // The columns of the row the file's key names, as stored, each as text; empty when the table
    // has no such row.
    QMap<QString, QString> storedRow(const QString &table, const QString &key, const QString &value, const QStringList &columns)
    {
        Data::Query read;
        read.setConnection(module->GetConnection());
        // One arg() call with all four texts fills the places in a single pass, so a percent sign
        // in a value is not taken for a place. Names and value go in unescaped, and just the first
        // row found is read, so the key should name a single row.
        read.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'").arg(columns.join(QStringLiteral(", ")), table, key, value));
        read.open();
        QMap<QString, QString> row;
        if (!read.isEmpty())
            for (const QString &column : columns)
                row[column] = read.fieldByName(column)->asString();
        return row;
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown after a failed ASSERT too, so the tile is left even when a test
        // stops halfway. It has to happen before the base's TearDown, while what the base set up
        // is still there for the editor.
        if (tile)
            leaveTile(*tile);
        tile.reset();
        EditorImportExportTest::TearDown();
    }

    std::unique_ptr<OpenTile> tile;
};

TEST_P(EditorImportFileTest, ARoundTripKeepsEveryCharacter)
{
    REQUIRE_READY();
    // Each name strains something different: accents and a sharp s, letters that windows-1252 does
    // not have (Łódź), and the comma, quote and line break that CSV must put in quotes.
    const QStringList names{QStringLiteral("Montréal"), QStringLiteral("Straße 12"), QStringLiteral("Łódź"), QStringLiteral("Pit 3, north"),
                            QStringLiteral("Say \"hi\""), QStringLiteral("Two\nlines")};
    for (int i = 0; i < names.size(); ++i)
        exec(QStringLiteral("INSERT INTO vndrel30_destination (row_id, description) VALUES (%1, '%2')")
                 .arg(i + 1)
                 .arg(QString(names[i]).replace(QLatin1Char('\''), QStringLiteral("''"))));
    TFrameEditor *editor = openDestinations();
    ASSERT_NE(editor, nullptr);
    const QString first = folder.filePath(QStringLiteral("places.csv"));
    answers.setFile(first, 1);
    editor->ActionExport->trigger();
    const QByteArray written = readFile(first);
    // The literal is split before "d" because a hex escape takes in all hex digits that follow it,
    // and d is one: written together, the last byte of ó and the d would be read as one number.
    EXPECT_TRUE(written.contains("\xC5\x81\xC3\xB3" "d\xC5\xBA")) << "Łódź in UTF-8: " << written.constData();
    // A question mark is what a conversion to a narrower character set leaves for a letter it
    // cannot hold. None of the names contains one, so any found here would be a lost letter.
    EXPECT_FALSE(written.contains('?')) << written.constData();

    // Emptied so that the six rows come back as inserts; with the old rows in place they could
    // count as updates, and a value lost in the file could go unseen.
    exec(QStringLiteral("DELETE FROM vndrel30_destination"));
    answers.setFile(first);
    const QString told = toldDuring([&] { editor->ActionImport->trigger(); });
    EXPECT_TRUE(told.contains(QLatin1String("6 inserted"))) << told.toStdString();
    EXPECT_EQ(descriptions(), names);

    const QString second = folder.filePath(QStringLiteral("again.csv"));
    answers.setFile(second, 1);
    editor->ActionExport->trigger();
    // Comparing whole files also covers what the list of descriptions cannot show, such as the
    // other columns, the quoting and the order of the rows.
    EXPECT_EQ(readFile(second), written) << "the file of the imported rows is the file they came from, byte for byte";
}

TEST_P(EditorImportFileTest, WhatTheImportRefusesIsToldWithItsPlaceAndNoSql)
{
    REQUIRE_READY();
    struct Case {
        const char *what;
        QByteArray bytes;
        QStringList stored;
        const char *told; // a part of what the user is told
    };
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // "PK" followed by 3 and 4 is how a zip archive, and so a workbook, begins.
    QByteArray workbook("PK\x03\x04\x14\x00\x06\x00", 8);
    workbook += QByteArray(40, '\0') + "[Content_Types].xml";
    const Case cases[] = {
        {"UTF-8 with one stray byte", "description\nMontr\xC3\xA9" "al\nQu\xE9" "bec\n", {},
         "The text at line 3, column 3 is neither UTF-8 nor windows-1252"},
        {"wholly Windows-1252", "description\nMontr\xE9" "al\n", {QStringLiteral("Montréal")}, "1 inserted"},
        {"an unbalanced quote", "description\nGravel\n\"Sand, washed\nStone\n", {QStringLiteral("Gravel"), QStringLiteral("Stone")},
         "Line 3: The quote opened in column 1 is never closed."},
        {"a line with a value too many", "row_id,description\n1,Gravel\n2,Sand,washed\n", {QStringLiteral("Gravel")},
         "Line 3: The line holds 3 values, but the first line names 2 columns."},
        {"a header naming no column", "colour,weight\nred,1\n", {}, "no column of the file is a column of the table vndrel30_destination"},
        {"a workbook", workbook, {}, "is not a text file (it may be a workbook)"},
    };
    TFrameEditor *editor = openDestinations();
    ASSERT_NE(editor, nullptr);
    int n = 0;
    for (const Case &c : cases) {
        // All cases share one table and one open editor, so it is emptied to keep a case from
        // seeing the rows of the one before.
        exec(QStringLiteral("DELETE FROM vndrel30_destination"));
        answers.setFile(writeFile(QStringLiteral("case%1.csv").arg(++n), c.bytes));
        const QString told = toldDuring([&] { editor->ActionImport->trigger(); });
        EXPECT_EQ(descriptions(), c.stored) << c.what << ": " << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << c.what << ": " << told.toStdString();
        for (const char *sql : {"syntax", "SQL", "WHERE", "query"})
            EXPECT_FALSE(told.contains(QLatin1String(sql))) << c.what << ": " << told.toStdString();
    }
}

// Adds MariaDB to the two engines of the base suite. GoogleTest does not run the base fixture's
// tests again for a derived one. It does include tests of this fixture defined further down, as
// the suite is put together after all of them are registered.
INSTANTIATE_TEST_SUITE_P(Engines, EditorImportFileTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace

namespace {

// Materials in the README's columns name no units: each takes the site's default invoice, cost
// and ticket units, as a material added in the tile does, and is sold by weight, not by the piece.
TEST_P(EditorImportFileTest, MaterialsWithoutUnitsTakeTheSitesDefaultUnits)
{
    REQUIRE_READY();
    {
        // Saved before importThrough opens the tile, so both the editor and the import start from
        // these units.
        TWeighOutSettings settings;
        settings.DefaultInvoiceUnit = QStringLiteral("IT");
        settings.DefaultTicketUnit = QStringLiteral("lb");
        settings.Save();
    }
    const QString told = importThrough(QStringLiteral("TFrameEditorMaterial"), QStringLiteral("materials.csv"),
                                       "material_code,description,unit_price,taxes_payable\n"
                                       "TOPSOIL,Screened topsoil,23.75,;3:GST\n"
                                       "MULCH,Cedar mulch,41.00,;3:GST\n");
    EXPECT_TRUE(told.contains(QLatin1String("2 inserted"))) << told.toStdString();
    const QStringList units{QStringLiteral("invoice_unit"), QStringLiteral("cost_unit"), QStringLiteral("ticket_unit")};
    // One setting feeds two columns: the default invoice unit "IT" is expected as invoice unit and
    // as cost unit, and the ticket unit takes its own "lb".
    const QMap<QString, QString> expected{{units[0], QStringLiteral("IT")}, {units[1], QStringLiteral("IT")}, {units[2], QStringLiteral("lb")}};
    for (const char *material : {"TOPSOIL", "MULCH"})
        EXPECT_EQ(storedRow(QStringLiteral("vndrel30_material"), QStringLiteral("material_code"), QLatin1String(material), units), expected)
            << material;
}

// Customers in the README's columns name no company, ticket table or units: each takes what a
// customer added in the tile gets from this computer's settings (its tickets would otherwise
// carry no company and the grain screen would weigh them in no unit), while a column the file
// has keeps the file's values.
TEST_P(EditorImportFileTest, CustomersWithoutTheirSettingsTakeThoseOfACustomerAddedInTheTile)
{
    REQUIRE_READY();
    // An imperial site whose new customers go to its second company and its receiving tickets.
    TAppSettings().SetMeasurementSystem(1);
    TWeighOutSettings site;
    site.DefaultCompanyID = QStringLiteral("2");
    site.DefaultTicketTable = QStringLiteral("receiving_ticket");
    site.Save();
    const QString customers = QStringLiteral("TFrameEditorCustomer");
    QString told = importThrough(customers, QStringLiteral("customers.csv"),
                                 "customer_id,name,city\n"
                                 "SMITH,Smith Gravel,Regina\n"
                                 "JONES,Jones Farms,Moose Jaw\n");
    EXPECT_TRUE(told.contains(QLatin1String("2 inserted"))) << told.toStdString();
    // The second file goes through the tile already open. It names both units but neither company
    // nor ticket table, so BYKILO keeps kg and MT and still gets company 2 and receiving_ticket:
    // defaults are decided column by column, not for the row as a whole.
    told = importThrough(customers, QStringLiteral("customers-units.csv"), "customer_id,name,ticket_unit,invoice_unit\nBYKILO,By the kilo,kg,MT\n");
    EXPECT_TRUE(told.contains(QLatin1String("1 inserted"))) << told.toStdString();
    const QStringList columns{QStringLiteral("company_id"), QStringLiteral("ticket_table"), QStringLiteral("ticket_unit"), QStringLiteral("invoice_unit")};
    const struct {
        const char *customer, *ticketUnit, *invoiceUnit;
    } expected[] = {{"SMITH", "lb", "IT"}, {"JONES", "lb", "IT"}, {"BYKILO", "kg", "MT"}};
    for (const auto &row : expected) {
        const QMap<QString, QString> stored{{columns[0], QStringLiteral("2")},
                                            {columns[1], QStringLiteral("receiving_ticket")},
                                            {columns[2], QLatin1String(row.ticketUnit)},
                                            {columns[3], QLatin1String(row.invoiceUnit)}};
        EXPECT_EQ(storedRow(QStringLiteral("vndrel30_customer"), QStringLiteral("customer_id"), QLatin1String(row.customer), columns), stored)
            << row.customer;
    }
}

// Trucks as another system lists them: the tares without their total, the customer, order and
// item without the flags that make a ticket recall them.
TEST_P(EditorImportFileTest, TrucksOfAnotherSystemKeepTheirTaresAndBringTheirCustomerAndOrder)
{
    REQUIRE_READY();
    // A truck with its total already in place, to show that the import works out totals and flags
    // for the file's trucks and leaves the rest of the table alone.
    exec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, tare, trailer_1_tare, total_tare) VALUES ('OLD', 10000, 3000, 13000)"));
    tile = std::make_unique<OpenTile>(openTile(QStringLiteral("TFrameEditorTruck")));
    auto *editor = qobject_cast<TFrameEditor *>(tile->page);
    ASSERT_NE(editor, nullptr);
    answers.setFile(writeFile(QStringLiteral("trucks.csv"), "truck_id,tare,customer_id,contract_id,contract_item,trailer_1_tare\n"
                                                            "T101,14000,C100,O100,GRAVEL,\n"
                                                            "T102,16500,,,,2500\n"
                                                            "T103,0,C200,O200,,\n"));
    const QString told = toldDuring([&] { editor->ActionImport->trigger(); });
    EXPECT_TRUE(told.contains(QLatin1String("3 inserted"))) << told.toStdString();

    struct Expected {
        const char *truck;
        int totalTare, recallsCustomer, recallsOrder, recallsItem;
    };
    // The total is the sum of the tares, an empty one counting as nothing: T102 gives 16500 + 2500
    // = 19000 and T101 stays at 14000. A flag is 1 where the file gives the matching value, so
    // T103, with customer and order but no item, gets 1, 1, 0.
    const Expected expected[] = {
        {"T101", 14000, 1, 1, 1},
        {"T102", 19000, 0, 0, 0}, // no customer given: nothing to recall
        {"T103", 0, 1, 1, 0},
        {"OLD", 13000, 0, 0, 0}, // a truck the file does not name stays as it was
    };
    for (const Expected &e : expected) {
        Data::Query read;
        read.setConnection(module->GetConnection());
        read.setSql(QStringLiteral("SELECT total_tare, use_last_customer_id, use_last_contract, use_last_contract_item, use_last_zone "
                                   "FROM vndrel30_truck WHERE truck_id = '%1'")
                        .arg(QLatin1String(e.truck)));
        read.open();
        ASSERT_FALSE(read.isEmpty()) << e.truck;
        EXPECT_EQ(read.fieldByName("total_tare")->asInteger(), e.totalTare) << e.truck;
        EXPECT_EQ(read.fieldByName("use_last_customer_id")->asInteger(), e.recallsCustomer) << e.truck;
        EXPECT_EQ(read.fieldByName("use_last_contract")->asInteger(), e.recallsOrder) << e.truck;
        EXPECT_EQ(read.fieldByName("use_last_contract_item")->asInteger(), e.recallsItem) << e.truck;
        // The file has no zone column, so this flag stays 0 even for trucks whose other flags were
        // raised.
        EXPECT_EQ(read.fieldByName("use_last_zone")->asInteger(), 0) << e.truck;
    }
    Data::Dataset *shown = editor->DataSourceFrameEditor->dataSet();
    // The total is not in the file, so finding it in the editor's dataset means that the rows were
    // read again after the import had stored it.
    ASSERT_TRUE(shown->locate(QStringLiteral("truck_id"), QStringLiteral("T101")));
    EXPECT_EQ(shown->fieldByName(QStringLiteral("total_tare"))->asInteger(), 14000) << "the editor shows the stored total";

    // A file that says a truck does not recall its customer is taken at its word.
    answers.setFile(writeFile(QStringLiteral("flags.csv"), "truck_id,customer_id,use_last_customer_id\nT201,C100,0\n"));
    editor->ActionImport->trigger();
    // Customer C100 alone would raise the flag, as it did for T101; the file's own 0 has to win
    // over that.
    EXPECT_EQ(count(QStringLiteral("SELECT use_last_customer_id FROM vndrel30_truck WHERE truck_id = 'T201'")), 0);
    // Shows that the row did go in, so the 0 above is a stored flag and not the answer for a truck
    // that is not there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T201'")), 1);
}

} // namespace
