/*
 * Writes small text files into a temporary folder and checks that the text reader works out their
 * layout unaided and then reads the right records. Each sample gives the raw bytes with the
 * expected separator, quote character, header, field names, types and values. The reader has to be
 * given its file name first, then guess the format, and only then be opened and read record by
 * record until it returns false. Two more tests cover the text and line number kept for a record
 * and the error for a missing file.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/Data/BatchMove/TextReader.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

struct Sample {
    const char *name;
    // Raw bytes and not a QString, because byte-order mark, line ends and character encoding are
    // part of what the reader has to work out.
    QByteArray bytes;
    char separator;
    char quote;
    bool header;
    QStringList names;
    QList<Data::FieldType> types;
    // Whole numbers stay text here even when the guessed type is Integer ("1001"), while floats,
    // dates and times arrive converted (24.5, QDate, QTime). An empty value is an invalid
    // QVariant.
    QList<QVariantList> records; // as the reader hands them on
};

using Data::FieldType;

class TextFormatGuess : public testing::TestWithParam<Sample> {};

TEST_P(TextFormatGuess, TheReaderWorksOutTheLayoutAndReadsTheRecords)
{
    const Sample &sample = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath("file.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sample.bytes);
    // Closing flushes what QFile still buffers; the reader opens the file by its path and would
    // otherwise see it short or empty.
    file.close();

    Data::BatchMoveTextReader reader;
    reader.setFileName(path);
    reader.guessFormat();
    const Data::TextDataDef &def = reader.dataDef();
    EXPECT_EQ(def.separator, QLatin1Char(sample.separator));
    EXPECT_EQ(def.delimiter, QLatin1Char(sample.quote));
    EXPECT_EQ(def.withFieldNames, sample.header);
    QStringList names;
    QList<FieldType> types;
    for (const Data::BatchMoveField &field : def.fields) {
        names << field.name;
        types << field.type;
    }
    EXPECT_EQ(names, sample.names);
    EXPECT_EQ(types, sample.types);

    reader.open();
    QList<QVariantList> records;
    // One list serves all the records; appending stores a copy, so the next read does not change
    // the records already collected.
    QVariantList values;
    while (reader.readRecord(values))
        records << values;
    reader.close();
    EXPECT_EQ(records, sample.records);
}

const QString none;

// Several samples have a rival reading. In the tab file a comma stands in each data line but not
// in the header, so the tab wins. In the semicolon file the quoted "T; 1" stays one value and
// "24,5" becomes 24.5. Four quotes in a row are a quoted value holding one quote. The blank line
// between two records gives no record. A lone E9 byte is not valid UTF-8, so that file is read as
// Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Files, TextFormatGuess,
    testing::Values(
        Sample{"CommaWithHeader", "Number,Truck,Net\n1001,T1,24360\n1002,T2,18000\n", ',', '"', true, {"Number", "Truck", "Net"},
               {FieldType::Integer, FieldType::String, FieldType::Integer},
               {{"1001", "T1", "24360"}, {"1002", "T2", "18000"}}},
        Sample{"SemicolonQuotedWithDecimalCommas", "\"Number\";\"Truck\";\"Net\"\n\"1001\";\"T; 1\";\"24,5\"\n\"1002\";\"T \"\"2\"\"\";\"18,25\"\n",
               ';', '"', true, {"Number", "Truck", "Net"}, {FieldType::Integer, FieldType::String, FieldType::Float},
               {{"1001", "T; 1", 24.5}, {"1002", "T \"2\"", 18.25}}},
        Sample{"DoubledQuotesAtTheEdgesOfAValue", "Id,Note\n1,\"\"\"a\"\" b\"\"\"\n2,\"\"\"\"\n", ',', '"', true, {"Id", "Note"},
               {FieldType::Integer, FieldType::String}, {{"1", "\"a\" b\""}, {"2", "\""}}},
        Sample{"TabsBetweenValuesThatHoldCommas", "Number\tNote\n1\tx,y\n2\tz,w\n", '\t', '"', true, {"Number", "Note"},
               {FieldType::Integer, FieldType::String}, {{"1", "x,y"}, {"2", "z,w"}}},
        Sample{"NoHeaderRow", "1001,T1,24360\n1002,T2,18000\n", ',', '"', false, {none, none, none},
               {FieldType::Integer, FieldType::String, FieldType::Integer},
               {{"1001", "T1", "24360"}, {"1002", "T2", "18000"}}},
        Sample{"SingleQuotes", "'Code','Name'\n'1','Sand'\n'2','Gravel'\n", ',', '\'', true, {"Code", "Name"},
               {FieldType::Integer, FieldType::String}, {{"1", "Sand"}, {"2", "Gravel"}}},
        Sample{"QuotedLineBreakAndEmptyValue", "Id,Note,Qty\n1,\"two\nlines\",\n\n2,plain,3\n", ',', '"', true, {"Id", "Note", "Qty"},
               {FieldType::Integer, FieldType::String, FieldType::Integer}, {{"1", "two\nlines", QVariant()}, {"2", "plain", "3"}}},
        Sample{"DatesAndTimes", "Id,Day,At\n1,2025-01-31,14:05:09\n2,2025-02-01,08:00\n", ',', '"', true, {"Id", "Day", "At"},
               {FieldType::Integer, FieldType::Date, FieldType::Time},
               {{"1", QDate(2025, 1, 31), QTime(14, 5, 9)}, {"2", QDate(2025, 2, 1), QTime(8, 0)}}},
        Sample{"ByteOrderMarkAndCrLf", "\xEF\xBB\xBFId,Name\r\n1,\xC3\x89ric\r\n", ',', '"', true, {"Id", "Name"},
               {FieldType::Integer, FieldType::String}, {{"1", QString::fromUtf8("\xC3\x89ric")}}},
        Sample{"Windows1252", "Id,Name\n1,Caf\xE9\n", ',', '"', true, {"Id", "Name"}, {FieldType::Integer, FieldType::String},
               {{"1", QString::fromUtf8("Caf\xC3\xA9")}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextReader, AReadRecordKeepsItsTextAndLineForTheReportOfARefusal)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("file.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Id,Note\n1,\"a\nb\"\n2,c\n");
    file.close();
    Data::BatchMoveTextReader reader;
    reader.setFileName(path);
    reader.guessFormat();
    reader.open();
    EXPECT_EQ(reader.headerText(), "Id,Note");
    QVariantList values;
    ASSERT_TRUE(reader.readRecord(values));
    EXPECT_EQ(reader.recordText(), "1,\"a\nb\"");
    EXPECT_EQ(reader.recordNumber(), 2);
    ASSERT_TRUE(reader.readRecord(values));
    EXPECT_EQ(reader.recordText(), "2,c");
    EXPECT_EQ(reader.recordNumber(), 4);
    EXPECT_FALSE(reader.readRecord(values));
}

TEST(TextReader, AMissingFileIsToldByName)
{
    Data::BatchMoveTextReader reader;
    reader.setFileName("/nonexistent/Trans-Out.txt");
    try {
        reader.guessFormat();
        // Without this the test would pass when no exception comes.
        FAIL() << "no error";
    } catch (const VdError &e) {
        EXPECT_TRUE(e.message().contains("/nonexistent/Trans-Out.txt")) << e.message().toStdString();
    }
}

} // namespace
