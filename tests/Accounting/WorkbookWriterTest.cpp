/*
 * Exports small in-memory datasets through TDMFlexCelDoc into .xlsx files, then loads those files
 * with Xlsx::Workbook and checks what arrived. The writing tests keep one order: open a path, set
 * the options before the export, export, save, and only then load. Refused exports and files are
 * checked by the returned bool together with the texts that the fixture's answerer has gathered.
 * Rows and columns count from 0 when reading back, with the headings in row 0 and the first record
 * in row 1.
 */
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Accounting/DMFlexCelDoc.h"
#include "Accounting/XlsxWorkbook.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "support/Operator/Dialogs.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own empty folder
// and no workbook carries over.
class WorkbookWriterTest : public testing::Test {
protected:
    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    // Three fields: an amount, a whole number and a date, with one row and one of empty values.
    std::unique_ptr<Data::MemTable> threeFields(const QString &name = QStringLiteral("Data"))
    {
        auto table = std::make_unique<Data::MemTable>();
        table->setObjectName(name);
        table->addFieldDef(QStringLiteral("amount"), Data::FieldType::Currency);
        table->addFieldDef(QStringLiteral("loads"), Data::FieldType::Integer);
        table->addFieldDef(QStringLiteral("day"), Data::FieldType::Date);
        table->createDataSet();
        // Values follow the order of the field definitions. 1234.5 needs both a thousands
        // separator and decimals, and day 24 cannot pass for a month, so a swapped date would
        // show.
        table->appendRecord({1234.5, 7, QDate(2026, 12, 24)});
        table->appendRecord({QVariant(), QVariant(), QVariant()});
        return table;
    }

    // The folder and the workbooks in it are deleted when the fixture is destroyed.
    QTemporaryDir folder;
    DialogAnswerer answerer;
};

TEST_F(WorkbookWriterTest, ColumnLetters)
{
    // Letters count without a zero digit: 26 single letters end at index 25, and 26 * 26 pairs end
    // at 26 + 676 - 1 = 701. XFD is 24 * 676 + 6 * 26 + 4 = 16384, so index 16383, the last column
    // of an .xlsx sheet.
    const std::pair<int, const char *> cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto &[index, letters] : cases)
        EXPECT_EQ(TDMFlexCelDoc::GetColumnLetters(index), QLatin1String(letters)) << index;
}

TEST_F(WorkbookWriterTest, ASheetReadsBackWithTypedCellsFormatsAndItsName)
{
    // The date is written as text in the default locale's short form, so the locale must be set
    // before the export for 12/24/26 to come out.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto table = threeFields();
    TDMFlexCelDoc writer;
    writer.SheetNameFromDataSet = true;
    ASSERT_TRUE(writer.Open(path("typed.xlsx"), 1));
    ASSERT_TRUE(writer.ExportDataSet(table.get()));
    writer.SaveFile();

    const Xlsx::Workbook workbook = Xlsx::Workbook::load(path("typed.xlsx"));
    ASSERT_EQ(workbook.sheets.size(), 1);
    const Xlsx::Sheet &sheet = workbook.sheets.first();
    EXPECT_EQ(sheet.name, QStringLiteral("Data"));
    for (int c = 0; c < 3; ++c) {
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(sheet.cell(0, c), nullptr);
        EXPECT_TRUE(sheet.cell(0, c)->bold) << c;
    }
    EXPECT_EQ(sheet.cell(0, 1)->text, QStringLiteral("loads"));
    const Xlsx::Cell *amount = sheet.cell(1, 0);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->kind, Xlsx::Cell::Kind::Number);
    EXPECT_DOUBLE_EQ(amount->number, 1234.5);
    EXPECT_EQ(amount->numberFormat, QStringLiteral("#,##0.00"));
    const Xlsx::Cell *loads = sheet.cell(1, 1);
    ASSERT_NE(loads, nullptr);
    EXPECT_EQ(loads->kind, Xlsx::Cell::Kind::Number);
    // Only the amount carries a number format; the whole number is a numeric cell without one.
    EXPECT_TRUE(loads->numberFormat.isEmpty());
    const Xlsx::Cell *day = sheet.cell(1, 2);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->kind, Xlsx::Cell::Kind::Text) << "a date is a text";
    EXPECT_EQ(day->text, QStringLiteral("12/24/26")) << "the program's short date";
    // The default locale is process-wide, so it is set to C here for the tests that follow.
    QLocale::setDefault(QLocale::c());
    for (int c = 0; c < 3; ++c) {
        // The reader may give no cell at all or one of kind Empty; both count as empty.
        const Xlsx::Cell *empty = sheet.cell(2, c);
        EXPECT_TRUE(!empty || empty->kind == Xlsx::Cell::Kind::Empty) << "an empty value is an empty cell, column " << c;
    }
    // The dataset's object name serves twice, as the sheet's name and as a defined name in the
    // workbook.
    const Xlsx::DefinedName *name = workbook.definedName(QStringLiteral("Data"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->formula, QStringLiteral("=Data!$A1:$C$1"));
}

TEST_F(WorkbookWriterTest, DisplayLabelsHeadTheColumnsWhenAsked)
{
    auto table = threeFields();
    // The label differs from the field name only in its capital L, which is enough because QString
    // compares case-sensitively.
    table->fieldByName(QStringLiteral("loads"))->setDisplayLabel(QStringLiteral("Loads"));
    TDMFlexCelDoc writer;
    writer.UseDisplayLabels = true;
    ASSERT_TRUE(writer.Open(path("labels.xlsx"), 1));
    ASSERT_TRUE(writer.ExportDataSet(table.get()));
    writer.SaveFile();
    const Xlsx::Sheet sheet = Xlsx::Workbook::load(path("labels.xlsx")).sheets.first();
    EXPECT_EQ(sheet.cell(0, 1)->text, QStringLiteral("Loads"));
    EXPECT_EQ(sheet.cell(0, 0)->text, QStringLiteral("amount")) << "a label never set is the field name";
}

TEST_F(WorkbookWriterTest, TheColumnLimitRefusesSixteenThousandThreeHundredEightyFourFields)
{
    // Both sides of the limit: 16384 fields are refused and 16383 are written, one fewer than the
    // sheet has columns.
    for (const int fields : {16384, 16383}) {
        Data::MemTable wide;
        for (int c = 0; c < fields; ++c)
            wide.addFieldDef(QStringLiteral("f%1").arg(c), Data::FieldType::Integer);
        wide.createDataSet();
        // Each value equals its column index, so a shifted or dropped column shows up as a wrong
        // number in the last cell.
        QVariantList row;
        for (int c = 0; c < fields; ++c)
            row << c;
        wide.appendRecord(row);
        const QString file = folder.filePath(QStringLiteral("wide%1.xlsx").arg(fields));
        TDMFlexCelDoc writer;
        ASSERT_TRUE(writer.Open(file, 1));
        // Only texts added after this point are compared, whatever the answerer held before.
        const qsizetype before = answerer.texts().size();
        const bool written = writer.ExportDataSet(&wide);
        if (fields == 16384) {
            EXPECT_FALSE(written);
            EXPECT_EQ(answerer.texts().mid(before),
                      QStringList{QStringLiteral("The number of columns in this dataset exceeds the Worksheet column limit.")});
            // The refused export is neither saved nor loaded.
            continue;
        }
        ASSERT_TRUE(written);
        writer.SaveFile();
        const Xlsx::Sheet sheet = Xlsx::Workbook::load(file).sheets.first();
        ASSERT_NE(sheet.cell(1, 16382), nullptr);
        EXPECT_DOUBLE_EQ(sheet.cell(1, 16382)->number, 16382);
    }
}

TEST_F(WorkbookWriterTest, WritingIntoAnExistingWorkbookKeepsItsOtherSheets)
{
    TDMFlexCelDoc first;
    ASSERT_TRUE(first.Open(path("book.xlsx"), 2));
    auto table = threeFields(QStringLiteral("Tickets"));
    first.SheetNameFromDataSet = true;
    // Sheet numbers given to the writer count from 1, so sheet 2 is sheets[1] when read back.
    ASSERT_TRUE(first.ExportDataSetToSheet(table.get(), 2));
    first.Save();

    TDMFlexCelDoc second;
    // The book already has two sheets; opening it with 1 must not cut it down, as the count of 2
    // below checks.
    ASSERT_TRUE(second.Open(path("book.xlsx"), 1));
    auto other = threeFields(QStringLiteral("Summary"));
    second.SheetNameFromDataSet = true;
    ASSERT_TRUE(second.ExportDataSetToSheet(other.get(), 1));
    second.Save();

    const Xlsx::Workbook workbook = Xlsx::Workbook::load(path("book.xlsx"));
    ASSERT_EQ(workbook.sheets.size(), 2);
    EXPECT_EQ(workbook.sheets[0].name, QStringLiteral("Summary"));
    EXPECT_EQ(workbook.sheets[1].name, QStringLiteral("Tickets"));
    ASSERT_NE(workbook.sheets[1].cell(1, 0), nullptr);
    EXPECT_DOUBLE_EQ(workbook.sheets[1].cell(1, 0)->number, 1234.5) << "the kept sheet has its values";
    EXPECT_EQ(workbook.sheets[1].cell(1, 0)->numberFormat, QStringLiteral("#,##0.00")) << "and its formats";
    EXPECT_NE(workbook.definedName(QStringLiteral("Tickets")), nullptr);
    EXPECT_NE(workbook.definedName(QStringLiteral("Summary")), nullptr);
}

TEST_F(WorkbookWriterTest, AFileThatIsNoWorkbookIsRefusedWithAWarning)
{
    QFile bad(path("bad.xlsx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    // Closing flushes the text to disk, so the writer finds the bad content and not an empty file.
    bad.close();
    TDMFlexCelDoc writer;
    const qsizetype before = answerer.texts().size();
    EXPECT_FALSE(writer.Open(path("bad.xlsx"), 1));
    EXPECT_EQ(answerer.texts().size(), before + 1);
}

} // namespace
