/*
 * Saves a MemTable to a file and reads it back, with the same checks run once for each file
 * extension given at the end. The extension reaches the table only as part of the file name. Every
 * test works in a temporary folder of its own, so no table written by one is seen by another. The
 * checks cover an explicit save and load, a file that cannot be read, and a persistent table that
 * reads and writes its file by itself at open and close.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/MemTable.h"

using namespace Data;

namespace {

// The order of these definitions is the order in which appendRecord takes its values and fields()
// lists them, so the value list in the first test has to follow it.
void defineLog(MemTable &table)
{
    table.setObjectName(QStringLiteral("FDMemTableLog"));
    table.addFieldDef(QStringLiteral("Date"), FieldType::String, 20);
    table.addFieldDef(QStringLiteral("Tag"), FieldType::Integer);
    table.addFieldDef(QStringLiteral("Rate"), FieldType::Float);
    table.addFieldDef(QStringLiteral("When"), FieldType::DateTime);
    table.addFieldDef(QStringLiteral("Day"), FieldType::Date);
    table.addFieldDef(QStringLiteral("Flag"), FieldType::Boolean);
    table.addFieldDef(QStringLiteral("Data"), FieldType::Blob);
    table.addFieldDef(QStringLiteral("Big"), FieldType::LargeInt);
}

class Storage : public testing::TestWithParam<const char *> {
protected:
    QString file() const { return folder.filePath(QStringLiteral("table.") + QString::fromLatin1(GetParam())); }
    QTemporaryDir folder;
};

TEST_P(Storage, EveryTypeComesBackAsItWasSaved)
{
    // Each value is one that a careless format would change: markup and quotes, a sum that is
    // 0.30000000000000004 and not 0.3, nine milliseconds, a leap day, and 2^53 + 1, which a double
    // would round to 9007199254740992. The bytes need their explicit length 3, as the first one is
    // zero and would end the text.
    const QVariantList full{QStringLiteral("a <&> \"b\" ü"),
                            -7,
                            0.1 + 0.2,
                            QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8, 9)),
                            QDate(2024, 2, 29),
                            true,
                            QByteArray("\x00\x01\xff", 3),
                            Q_INT64_C(9007199254740993)};
    {
        MemTable table;
        defineLog(table);
        table.open();
        table.appendRecord(full);
        table.append();
        table.fieldByName(QStringLiteral("Tag"))->setAsInteger(1); // every other field null
        table.post();
        table.saveToFile(file());
    }
    // This table gets no field definitions, so the names, sizes and types checked below can only
    // come from the file.
    MemTable loaded;
    loaded.loadFromFile(file());
    ASSERT_EQ(loaded.recordCount(), 2);
    ASSERT_EQ(loaded.fieldCount(), 8);
    EXPECT_EQ(loaded.fieldByName(QStringLiteral("Date"))->size(), 20);
    // No move comes before these reads, so loading has to leave the table on its first record.
    for (int i = 0; i < full.size(); ++i)
        EXPECT_EQ(loaded.fields()[i]->value(), full[i]) << loaded.fields()[i]->fieldName().toStdString();
    loaded.next();
    EXPECT_TRUE(loaded.fieldByName(QStringLiteral("Date"))->isNull());
    EXPECT_TRUE(loaded.fieldByName(QStringLiteral("When"))->isNull());
    EXPECT_EQ(loaded.fieldByName(QStringLiteral("Tag"))->asInteger(), 1);
}

TEST_P(Storage, ADamagedFileIsAStorageError)
{
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Neither parser can take this text: it does not begin as XML, and the bare word after the
    // bracket is not JSON.
    f.write("{ \"fields\": [ <not a dataset");
    f.close();
    MemTable table;
    defineLog(table);
    table.setPersistent(true);
    table.setPersistentFileName(file());
    EXPECT_THROW(table.open(), StorageError);
    EXPECT_FALSE(table.isActive());
}

TEST_P(Storage, APersistentTableLoadsAtOpenAndSavesWhenItClosesChanged)
{
    MemTable table;
    defineLog(table);
    table.setPersistent(true);
    table.setPersistentFileName(file());
    // No file exists yet, and that has to give an empty table, not an error.
    table.open();
    EXPECT_TRUE(table.isEmpty());
    table.appendRecord({QStringLiteral("2024-03-05"), 1});
    table.close();
    ASSERT_TRUE(QFile::exists(file()));
    table.open();
    EXPECT_EQ(table.recordCount(), 1) << "a second start on the same day continues the table";
    table.appendRecord({QStringLiteral("2024-03-05"), 2});
    table.close();
    table.open();
    // Two records show that closing replaces the file with the whole table. Adding the table to
    // the old file would give 1 + 2 = 3.
    EXPECT_EQ(table.recordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, Storage, testing::Values("xml", "json"));

} // namespace
