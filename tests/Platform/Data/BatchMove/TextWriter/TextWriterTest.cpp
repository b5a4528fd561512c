/*
 * Fills an in-memory table, moves its rows through BatchMove into a text file and compares the
 * file byte for byte with what is expected. The cases cover quoting, nulls, number and date
 * formats, encodings and the writer's settings. The writer takes its regional defaults when it is
 * constructed, so the default locale is switched around that moment. The remaining tests check
 * those defaults, that a failed run leaves the former file as it was, and that an unknown encoding
 * stops the run before a file appears.
 */
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

#include "Platform/Data/BatchMove/BatchMove.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Files/FileWriter.h"

namespace {

using Data::FieldType;

struct Column {
    const char *name;
    FieldType type;
};

// Cases are filled in by position, so one that needs a later field has to give those before it:
// the German case passes false and {} only to reach locale. The defaults mean no header, no extra
// settings and the C locale.
struct WriterCase {
    const char *title;
    QList<Column> columns;
    QList<QVariantList> rows;
    QByteArray expected;
    bool header = false;
    // Called once the writer has its header flag and file name and before the move runs.
    std::function<void(Data::BatchMoveTextWriter &)> setUp = {};
    QLocale locale = QLocale::c();
};

// GoogleTest finds this function by the type of its argument and shows the title; otherwise it
// would print the bytes of the struct.
void PrintTo(const WriterCase &c, std::ostream *os)
{
    *os << c.title;
}

// The staging table as a module fills it, then one run of the move into a file read back.
QByteArray writeTable(const WriterCase &c, const QString &path)
{
    // The case's locale has to be the default before the writer below is made, as that is when the
    // writer picks up its decimal point.
    QLocale::setDefault(c.locale);
    Data::MemTable table;
    for (const Column &column : c.columns)
        table.addFieldDef(QString::fromUtf8(column.name), column.type, column.type == FieldType::String ? 60 : 0);
    // The field definitions have to be complete before the table is created, and the table created
    // before rows are appended.
    table.createDataSet();
    for (const QVariantList &row : c.rows)
        table.appendRecord(row);
    // Display formats are for the screen, never for the file.
    for (Data::Field *field : table.fields())
        if (Data::IsFloatType(field->dataType()))
            field->setDisplayFormat(QStringLiteral("#0.00"));
    Data::BatchMoveDataSetReader reader;
    reader.setDataSet(&table);
    Data::BatchMoveTextWriter writer;
    // Back to the C locale before the run, so that "37,02" in the German case can only come from
    // what the writer took at its construction. It also keeps the case's locale from reaching the
    // next test.
    QLocale::setDefault(QLocale::c());
    writer.setWithFieldNames(c.header);
    writer.setFileName(path);
    // Calling an empty std::function throws, and most cases leave this one empty.
    if (c.setUp)
        c.setUp(writer);
    Data::BatchMove move;
    move.setReader(&reader);
    move.setWriter(&writer);
    move.execute();
    // The writer still exists here, so the file has to be complete and in place when execute
    // returns, not only once the writer is destroyed.
    QFile file(path);
    // A text no case expects, so a missing file shows as such in the failed comparison.
    if (!file.open(QIODevice::ReadOnly))
        return "(no file)";
    return file.readAll();
}

class TextWriterBytes : public testing::TestWithParam<WriterCase> {};

TEST_P(TextWriterBytes, WritesTheExactBytes)
{
    const WriterCase &c = GetParam();
    QTemporaryDir folder;
    // Hex makes line ends and non-ASCII bytes visible in a failure. The second run, into
    // again.csv, happens only when the comparison fails and adds the same output as readable text.
    EXPECT_EQ(writeTable(c, folder.filePath("out.csv")).toHex(' ').toStdString(), c.expected.toHex(' ').toStdString())
        << writeTable(c, folder.filePath("again.csv")).toStdString();
}

const QVariant null;

// Quoting goes by type: text is always quoted, with inner quotes doubled, whole numbers never, and
// floats or dates only when their text holds the separator, as "37,02" does. Floats take the
// shortest text that reads back to the same double: 0.1 + 0.2 needs all of 0.30000000000000004,
// and 123456789012345678 becomes 123456789012345680. In Windows-1252 the euro sign is the byte 80,
// while a character the set lacks becomes one question mark, even the emoji that takes two UTF-16
// units.
INSTANTIATE_TEST_SUITE_P(
    Values, TextWriterBytes,
    testing::Values(
        WriterCase{"the import file of an invoice line, header and CR LF",
                   {{"RefNumber", FieldType::Integer},
                    {"Other1", FieldType::String},
                    {"Customer", FieldType::String},
                    {"TxnDate", FieldType::Date},
                    {"ItemRate", FieldType::Float},
                    {"Quantity", FieldType::Float},
                    {"Memo", FieldType::String}},
                   {{1001, "0001", "Smith \"Big\" Co, Ltd", QDate(2025, 3, 7), 37.02, 12.5, null}},
                   "\"RefNumber\",\"Other1\",\"Customer\",\"TxnDate\",\"ItemRate\",\"Quantity\",\"Memo\"\r\n"
                   "1001,\"0001\",\"Smith \"\"Big\"\" Co, Ltd\",2025-03-07,37.02,12.5,\"\"\r\n",
                   true},
        WriterCase{"nulls: text as two quotes, the others as nothing",
                   {{"T", FieldType::String}, {"I", FieldType::Integer}, {"F", FieldType::Float}, {"D", FieldType::Date}, {"B", FieldType::Boolean}},
                   {{null, null, null, null, null}},
                   "\"\",,,,\r\n"},
        WriterCase{"floats: the shortest text that reads back, plain or with an exponent",
                   {{"a", FieldType::Float}, {"b", FieldType::Float}, {"c", FieldType::Float}, {"d", FieldType::Float},
                    {"e", FieldType::Float}, {"f", FieldType::Float}, {"g", FieldType::Currency}},
                   {{37.02, 0.1 + 0.2, 1.5E-6, 1E20, 0.00001, 123456789012345678.0, -2.5}},
                   "37.02,0.30000000000000004,1.5E-6,1E20,0.00001,123456789012345680,-2.5\r\n"},
        WriterCase{"a BCD column held as a double",
                   {{"amount", FieldType::Bcd}, {"big", FieldType::FmtBcd}},
                   {{1234567.891, 1e19}},
                   "1234567.891,1E19\r\n"},
        WriterCase{"integers never quoted, even with a comma as decimal point",
                   {{"i", FieldType::Integer}, {"l", FieldType::LargeInt}, {"s", FieldType::SmallInt}, {"f", FieldType::Float},
                    {"b", FieldType::Bcd}},
                   {{-1234567, qint64(9007199254740993), 7, 37.02, 12.5}},
                   "-1234567,9007199254740993,7,\"37,02\",\"12,5\"\r\n",
                   false,
                   {},
                   QLocale(QLocale::German, QLocale::Germany)},
        WriterCase{"booleans as T and F",
                   {{"yes", FieldType::Boolean}, {"no", FieldType::Boolean}},
                   {{true, false}},
                   "T,F\r\n"},
        WriterCase{"dates, times and date-times; midnight drops the time",
                   {{"d", FieldType::Date}, {"t", FieldType::Time}, {"dt", FieldType::DateTime}, {"midnight", FieldType::DateTime},
                    {"stamp", FieldType::TimeStamp}},
                   {{QDate(2025, 3, 7), QTime(6, 5, 4), QDateTime(QDate(2025, 3, 7), QTime(13, 45, 0)),
                     QDateTime(QDate(2025, 3, 8), QTime(0, 0)), QDateTime(QDate(2025, 3, 9), QTime(0, 0, 1))}},
                   "2025-03-07,06:05:04,2025-03-07 13:45:00,2025-03-08,2025-03-09 00:00:01\r\n"},
        WriterCase{"a date format holding the separator is quoted",
                   {{"d", FieldType::Date}},
                   {{QDate(2025, 3, 7)}},
                   "\"07,03,2025\"\r\n",
                   false,
                   [](Data::BatchMoveTextWriter &w) { w.setShortDateFormat("dd,MM,yyyy"); }},
        WriterCase{"windows-1252: a missing character becomes a question mark",
                   {{"t", FieldType::String}},
                   {{QString::fromUtf8("Café")}, {QString::fromUtf8("€")}, {QString::fromUtf8("Ł")}, {QString::fromUtf8("😀")}},
                   "\"Caf\xE9\"\r\n\"\x80\"\r\n\"?\"\r\n\"?\"\r\n"},
        WriterCase{"UTF-8 without a byte-order mark",
                   {{"t", FieldType::String}},
                   {{QString::fromUtf8("Café €")}},
                   "\"Caf\xC3\xA9 \xE2\x82\xAC\"\r\n",
                   false,
                   [](Data::BatchMoveTextWriter &w) { w.setEncoding("UTF-8"); }},
        WriterCase{"separator ';', no quote character and LF from the settings",
                   {{"name", FieldType::String}, {"f", FieldType::Float}, {"i", FieldType::Integer}},
                   {{"a,b", 1.5, 3}},
                   "name;f;i\na,b;1.5;3\n",
                   true,
                   [](Data::BatchMoveTextWriter &w) {
                       w.setSeparatorText(";");
                       // With no quote character nothing is quoted, header included, and a,b goes
                       // out as it stands; the comma does no harm because the separator is now a
                       // semicolon.
                       w.setQuoteCharText("");
                       // The line end is given by name, not as the character itself.
                       w.setEndOfLine("LF");
                   }},
        WriterCase{"a blob is its bytes, unquoted",
                   {{"id", FieldType::Integer}, {"data", FieldType::Blob}, {"t", FieldType::String}},
                   {{1, QByteArray("\x01\xFF,\"", 4), "x"}},
                   QByteArray("1,\x01\xFF,\",\"x\"\r\n", 12)},
        WriterCase{"no rows with the header: the header line alone",
                   {{"RefNumber", FieldType::Integer}, {"Other\"1", FieldType::String}},
                   {},
                   "\"RefNumber\",\"Other\"\"1\"\r\n",
                   true}));

// The regional settings are read when the writer is made.
TEST(TextWriterDefaults, TakeTheDecimalPointAndTimeFormatOfThePC)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Data::BatchMoveTextWriter writer;
    // The locale is put back before anything is checked, so the comma below must have been stored
    // by the constructor.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(writer.decimalSeparatorText(), ",");
    // In a Qt time format t stands for the time zone, which the long format of a locale may
    // include; the writer's format must come without it.
    EXPECT_FALSE(writer.longTimeFormat().contains('t')) << writer.longTimeFormat().toStdString();
    // The separator stays a comma even where the decimal point is one too, which is why such
    // floats have to be quoted.
    EXPECT_EQ(writer.separatorText(), ",");
}

TEST(TextWriterFile, AFailedWriteLeavesTheOldFileAndNoPartOfTheNew)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("out.csv");
    // Puts a file in place first, so the test can tell whether the failed run touched it.
    Sys::WriteFileReplacing(path, "old file\r\n");
    Data::MemTable table;
    table.addFieldDef("n", FieldType::Integer);
    table.createDataSet();
    for (int i = 0; i < 5; ++i)
        table.appendRecord({i});
    Data::BatchMoveDataSetReader reader;
    reader.setDataSet(&table);
    Data::BatchMoveTextWriter writer;
    writer.setFileName(path);
    Data::BatchMove move;
    move.setReader(&reader);
    move.setWriter(&writer);
    bool finished = false;
    // Records whether the run ever reached its finishing phase, which a run stopped by an
    // exception must not report.
    QObject::connect(&move, &Data::BatchMove::progress, [&](Data::BatchMovePhase phase) {
        finished = finished || phase == Data::BatchMovePhase::Finishing;
    });
    // A record the hook refuses stops the run after three were written.
    move.setWriteValueHook([](int, QVariant &value) {
        // The rows hold 0 to 4, so the exception comes at the fourth row, when output for 0, 1 and
        // 2 has already been produced. It has to leave execute as a VdError.
        if (value.toInt() == 3)
            throw VdError("refused");
    });
    EXPECT_THROW(move.execute(), VdError);
    EXPECT_FALSE(finished);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old file\r\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"out.csv"}) << "no temporary file left";
}

TEST(TextWriterFile, AnUnknownEncodingIsToldBeforeAnythingIsWritten)
{
    QTemporaryDir folder;
    Data::MemTable table;
    // The table stays without rows, so the error has to come from the encoding's name and not from
    // converting a value.
    table.addFieldDef("n", FieldType::Integer);
    table.createDataSet();
    Data::BatchMoveDataSetReader reader;
    reader.setDataSet(&table);
    Data::BatchMoveTextWriter writer;
    writer.setFileName(folder.filePath("out.csv"));
    writer.setEncoding("EBCDIC");
    Data::BatchMove move;
    move.setReader(&reader);
    move.setWriter(&writer);
    try {
        move.execute();
        FAIL() << "written";
    } catch (const VdError &e) {
        EXPECT_NE(e.message().indexOf("EBCDIC"), -1) << e.message().toStdString();
    }
    // Not even an empty file may be left, so the encoding has to be checked before the target is
    // created.
    EXPECT_FALSE(QFile::exists(folder.filePath("out.csv")));
}

} // namespace
