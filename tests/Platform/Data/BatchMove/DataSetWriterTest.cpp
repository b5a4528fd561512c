/*
 * Runs a BatchMove from a CSV file into a query on a real database table and checks what the run
 * reports and what the table then holds. The fixture wires text reader, move, dataset writer and
 * query together once. Each test then writes its file, sets the mode, calls execute and compares
 * counters, progress phases and collected errors with the rows, which a separate query reads back.
 * The last test needs no database: it checks how ConvertValue turns text into floating-point and
 * 64-bit whole numbers.
 */
#include <QFile>
#include <QLocale>
#include <optional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/Data/BatchMove/BatchMove.h"
#include "Platform/Data/BatchMove/DataSetWriter.h"
#include "Platform/Data/BatchMove/TextReader.h"
#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/EngineFixture.h"

namespace {

// A table whose key is text and one of whose columns is a reserved word, with two rows.
class BatchMoveWriting : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal assertion or a skip in the base SetUp returns only from that function, so
        // without this check the code below would go on to use the connection.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The NOT NULL on description matters to the tests: a record with an empty description is
        // their way to get a refusal from the table. The columns order and qty accept null, so a
        // file may leave them out.
        connection->execSQL("CREATE TABLE bm_item (item_code VARCHAR(10) NOT NULL PRIMARY KEY, description VARCHAR(40) NOT NULL, "
                            "\"order\" INTEGER, qty NUMERIC(10,2))");
        connection->execSQL("INSERT INTO bm_item (item_code, description, \"order\", qty) VALUES ('A1', 'Sand', 1, 1.5)");
        connection->execSQL("INSERT INTO bm_item (item_code, description, \"order\", qty) VALUES ('A2', 'Gravel', 2, 2.5)");
        ASSERT_TRUE(files.isValid());
        query.setObjectName("QueryItem_Import");
        query.setConnection(connection.get());
        query.setSql("SELECT * FROM bm_item");
        // AppendUpdate tells a known record from a new one by this field, so it has to name the
        // column that identifies a row.
        query.updateOptions().keyFields = "item_code";
        reader.setFileName(files.filePath("items.csv"));
        move.setReader(&reader);
        move.setWriter(&writer);
        writer.setDataSet(&query);
        // Phases are kept as plain numbers in the order they are reported, so a test can compare
        // the whole run with one list.
        QObject::connect(&move, &Data::BatchMove::progress, [this](Data::BatchMovePhase phase) { phases << int(phase); });
    }

    // The query works over the connection the base class holds, so it is closed before the base
    // tears down.
    void TearDown() override
    {
        query.close();
        EngineTest::TearDown();
    }

    // Writes to the name the reader already has, so it works only after SetUp has set it. The
    // QFile closes as it goes out of scope, which puts the bytes on disk before the move reads
    // them.
    void writeFile(const QByteArray &text)
    {
        QFile file(reader.fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Skips the records the table refuses, keeping them.
    void skipRefused()
    {
        // The handler answers through the action reference. An error that is not a refusal of the
        // record still ends the run, so a broken statement or connection cannot pass for a skipped
        // row.
        QObject::connect(&move, &Data::BatchMove::error, [this](const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &action) {
            refused << error;
            action = error.refused ? Data::BatchMoveErrorAction::Skip : Data::BatchMoveErrorAction::Fail;
        });
    }

    // Reads through its own query, so the result is what the database holds and not what the
    // import query keeps in memory.
    QMap<QString, QString> rows()
    {
        Data::Query check;
        check.setConnection(connection.get());
        check.setSql("SELECT item_code, description FROM bm_item ORDER BY item_code");
        check.open();
        QMap<QString, QString> result;
        for (check.first(); !check.eof(); check.next())
            result.insert(check.fieldByName("item_code")->asString(), check.fieldByName("description")->asString());
        return result;
    }

    // Members are destroyed in reverse order: the move goes before the reader and writer it points
    // to, the writer before its query, and the folder with the file last.
    QTemporaryDir files;
    Data::Query query;
    Data::BatchMoveTextReader reader;
    Data::BatchMoveDataSetWriter writer;
    Data::BatchMove move;
    QList<int> phases;
    QList<Data::BatchMoveRowError> refused;
};

TEST_P(BatchMoveWriting, AppendAndUpdateUpdatesKnownKeysInsertsTheRestAndSkipsRefusedRecords)
{
    // A1 is in the table and is updated; B1 is inserted; B2 has no description and B3 no number in
    // qty, so both are refused; the second B1 updates the row just inserted. That makes 5 read, 1
    // inserted, 2 updated, 2 errors. The column extra has no match in the table, and lines shorter
    // than the header are accepted.
    writeFile("item_code,description,order,qty,extra\n"
              "A1,Sand washed,5,1.5,x\n"
              "B1,Stone,,2\n"
              "B2,,7,3\n"
              "B3,Clay,1,oops\n"
              "B1,Stone again,8,2\n");
    skipRefused();
    move.setMode(Data::BatchMoveMode::AppendUpdate);
    // Five records at an interval of 2 give two notices during the run, after the second and the
    // fourth, hence the two 2s in the expected phases.
    move.setStatisticsInterval(2);
    move.guessFormat();
    EXPECT_EQ(move.execute(), 3);
    EXPECT_EQ(move.readCount(), 5);
    EXPECT_EQ(move.insertCount(), 1);
    EXPECT_EQ(move.updateCount(), 2) << "A1 was fetched; B1 was inserted by the run itself";
    EXPECT_EQ(move.errorCount(), 2);
    EXPECT_EQ(phases, (QList<int>{0, 1, 2, 2, 3, 4}));

    const QMap<QString, QString> expected{{"A1", "Sand washed"}, {"A2", "Gravel"}, {"B1", "Stone again"}};
    EXPECT_EQ(rows(), expected);
    ASSERT_EQ(refused.size(), 2);
    EXPECT_TRUE(refused[0].refused);
    EXPECT_EQ(refused[0].recordText, "B2,,7,3");
    EXPECT_EQ(refused[0].recordNumber, 4);
    EXPECT_TRUE(refused[1].refused);
    EXPECT_TRUE(refused[1].message.contains("oops")) << refused[1].message.toStdString();
    EXPECT_TRUE(refused[1].message.contains("is not a number for the column qty")) << refused[1].message.toStdString();
}

TEST_P(BatchMoveWriting, AlwaysInsertRefusesAKeyTheTableHas)
{
    writeFile("item_code,description\nA1,Sand again\nC1,Lime\n");
    skipRefused();
    move.setMode(Data::BatchMoveMode::AlwaysInsert);
    EXPECT_EQ(move.execute(), 1);
    EXPECT_EQ(move.errorCount(), 1);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].refused) << refused[0].message.toStdString() << " (" << refused[0].nativeCode.toStdString() << ")";
    EXPECT_EQ(rows().value("A1"), "Sand");
    EXPECT_EQ(rows().value("C1"), "Lime");
}

// No error handler is connected here, so the default action applies. C1 is written, C2 fails for
// its empty description and C3 is not reached; the exception leaves execute with C1 rolled back
// and the transaction closed.
TEST_P(BatchMoveWriting, ARecordErrorNobodySkipsStopsTheRunAndDropsWhatItWrote)
{
    writeFile("item_code,description\nC1,Lime\nC2,\nC3,Chalk\n");
    move.setMode(Data::BatchMoveMode::AppendUpdate);
    EXPECT_THROW(move.execute(), Data::BatchMoveRowRefused);
    EXPECT_EQ(phases.last(), 4) << "the run ends with its last phase";
    EXPECT_FALSE(rows().contains("C1"));
    EXPECT_FALSE(connection->inTransaction());
}

TEST_P(BatchMoveWriting, AWholeNumberKeyFindsTheTableRowsAndTheRunsOwnWhateverTheFileWrites)
{
    connection->execSQL("CREATE TABLE bm_load (load_no INTEGER NOT NULL UNIQUE, description VARCHAR(40) NOT NULL)");
    connection->execSQL("INSERT INTO bm_load (load_no, description) VALUES (7, 'Sand')");
    query.close();
    query.setSql("SELECT * FROM bm_load");
    query.updateOptions().keyFields = "load_no";
    // " 7" and "007" are the fetched 7; 12 comes twice, the second time as "12.0".
    writeFile("load_no,description\n 7,Sand washed\n12,Stone\n007,Sand again\n12.0,Stone again\n");
    // Only the first 12 is an insert; the other three records find a row, so the last description
    // written for each key stays.
    move.setMode(Data::BatchMoveMode::AppendUpdate);
    EXPECT_EQ(move.execute(), 4);
    EXPECT_EQ(move.insertCount(), 1);
    EXPECT_EQ(move.updateCount(), 3);

    Data::Query check;
    check.setConnection(connection.get());
    check.setSql("SELECT load_no, description FROM bm_load ORDER BY load_no");
    check.open();
    QStringList stored;
    for (check.first(); !check.eof(); check.next())
        stored << check.fieldByName("load_no")->asString() + '=' + check.fieldByName("description")->asString();
    EXPECT_EQ(stored, (QStringList{"7=Sand again", "12=Stone again"}));
}

VENDREL_ALL_ENGINES(BatchMoveWriting);

// Numbers read from text take the same value through the quick road for plain decimals as
// through the general conversion, and what is not a plain decimal still goes the general way.
TEST(TextNumbers, ReadAsTheGeneralConversionReadsThem)
{
    // Beside plain decimals the list holds values that strain a digit-by-digit reading:
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, the 35-digit number
    // exceeds 64 bits, and "1.2.3" or "1-2" only begin like numbers.
    const QStringList texts{"25.25", "-12", "007", "0.1", "-0.0", "123456789.987654321", "9007199254740993", "1e3", " 4.5 ",
                            "+5", ".5", "5.", "1.2.3", "-", "--1", "1-2", "12345678901234567890123456789012345", "0x10", "inf"};
    for (const QString &text : texts) {
        bool expectedOk = false;
        double expected = text.trimmed().toDouble(&expectedOk);
        if (!expectedOk)
            expected = QLocale().toDouble(text.trimmed(), &expectedOk);
        bool ok = false;
        const QVariant read = Data::ConvertValue(text, Data::FieldType::Float, &ok);
        EXPECT_EQ(ok, expectedOk) << text.toStdString();
        if (ok && expectedOk) {
            EXPECT_EQ(read.toDouble(), expected) << text.toStdString();
        }
    }
    const QStringList whole{"42", "-42", "007", "9223372036854775807", "9223372036854775808", "+3", " 8 ", "4.0", "4.5", "-"};
    // Matched with the texts by position, nullopt meaning refused. 9223372036854775807 is the
    // largest 64-bit value, so one more must fail and not wrap round; "4.0" is the whole number 4,
    // while "4.5" is refused and not cut to 4.
    const QList<std::optional<qlonglong>> wholeExpected{42, -42, 7, 9223372036854775807LL, std::nullopt, 3, 8, 4, std::nullopt, std::nullopt};
    for (qsizetype i = 0; i < whole.size(); ++i) {
        bool ok = false;
        const QVariant read = Data::ConvertValue(whole[i], Data::FieldType::LargeInt, &ok);
        EXPECT_EQ(ok, wholeExpected[i].has_value()) << whole[i].toStdString();
        if (ok && wholeExpected[i]) {
            EXPECT_EQ(read.toLongLong(), *wholeExpected[i]) << whole[i].toStdString();
        }
    }
}

} // namespace
