/*
 * Drives the settings store through its public reads and writes and compares the result with the
 * rows in its SQLite file, which the fixture's helpers query apart from the store. A store works
 * on the rows it read when it opened, so a row that is to be found by a store has to be in the
 * file before that store is made or refreshed. Many stores live in a block of their own, because
 * the next step copies, damages or reopens the file after they are gone. Command line, working
 * folder and batch decide which file is used and when rows are committed.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

#include "Settings/Store/DMAppSettings.h"
#include "Settings/SettingsFixture.h"
#include "support/Operator/Dialogs.h"
#include "support/TestEnvironment.h"

namespace {

using AppSettingsStore = SettingsFixture;

// Making a store is enough to create the file and its table; no value has to be written. The table
// is looked up after the store is gone, so it is in the file and not merely in an open session.
TEST_F(AppSettingsStore, CreatesTheFileAndTableInTheDataFolder)
{
    {
        TDMAppSettings store;
        EXPECT_EQ(store.FileName(), storeFile());
        EXPECT_TRUE(store.GetDatabaseVersion().startsWith(QStringLiteral("3.")));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'app_settings'")), 1);
}

// The first write of a key fixes its type code: text and integer both store 3, a bool stores 5.
// Later writes change the value alone.
TEST_F(AppSettingsStore, KeysAreMatchedWithoutRegardToCaseAndKeepTheirFirstDataType)
{
    TDMAppSettings store;
    store.WriteString(QStringLiteral("App"), QStringLiteral("ShowToolTips"), QStringLiteral("True"));
    store.WriteBool(QStringLiteral("App"), QStringLiteral("LayoutAllowCustomization"), true);
    store.WriteInteger(QStringLiteral("DB"), QStringLiteral("AutomaticBackupInterval"), 60);
    EXPECT_EQ(scalar(QStringLiteral("SELECT data_type FROM app_settings WHERE id = 'ShowToolTips'")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT data_type FROM app_settings WHERE id = 'LayoutAllowCustomization'")), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT data_type FROM app_settings WHERE id = 'AutomaticBackupInterval'")), 3);
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("LayoutAllowCustomization")), QStringLiteral("1"));

    // Both writes must find the existing row. The bool goes in as "1" while the code stays 3,
    // where a new row written as bool would have 5. Group App keeps its two rows; the backup
    // interval belongs to DB.
    store.WriteString(QStringLiteral("APP"), QStringLiteral("showtooltips"), QStringLiteral("False"));
    store.WriteBool(QStringLiteral("app"), QStringLiteral("SHOWTOOLTIPS"), true);
    EXPECT_EQ(rowsOf(QStringLiteral("App")), 2) << "no second row for a key in other letter case";
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("ShowToolTips")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT data_type FROM app_settings WHERE id = 'ShowToolTips'")), 3) << "written as text first";
    EXPECT_TRUE(store.Locate(QStringLiteral("aPp"), QStringLiteral("ShowTooltips")));
    EXPECT_FALSE(store.Locate(QStringLiteral("App"), QStringLiteral("Missing")));
}

// A first start writes a hundred default rows: within a batch they go into the file in one
// commit, when the batch ends, and a store that outlives the batch goes on writing alone.
TEST_F(AppSettingsStore, ABatchCommitsItsStoresRowsOnceAndAStoreOutlivingItGoesOnAlone)
{
    { TDMAppSettings(); }
    // Declared outside the batch's block, so that this store is still alive when the batch ends.
    std::unique_ptr<TDMAppSettings> outliving;
    {
        // The batch lasts as long as this object: leaving the block is what commits the rows.
        const TDMAppSettings::Batch batch;
        {
            TDMAppSettings store;
            store.WriteString(QStringLiteral("App"), QStringLiteral("One"), QStringLiteral("1"));
        }
        // The store that wrote One is already gone. Its row must still be readable here through
        // the batch, though the file does not have it yet.
        outliving = std::make_unique<TDMAppSettings>();
        outliving->WriteString(QStringLiteral("DB"), QStringLiteral("Two"), QStringLiteral("2"));
        EXPECT_EQ(outliving->ReadString(QStringLiteral("App"), QStringLiteral("One")), QStringLiteral("1")) << "the batch's stores see each other's rows";
        EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("One")), QStringLiteral("<missing>")) << "nothing is committed before the batch ends";
    }
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("One")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("DB"), QStringLiteral("Two")), QStringLiteral("2"));
    outliving->WriteString(QStringLiteral("DB"), QStringLiteral("Three"), QStringLiteral("3"));
    EXPECT_EQ(stored(QStringLiteral("DB"), QStringLiteral("Three")), QStringLiteral("3")) << "the outliving store writes on its own session";
    outliving.reset();
    // Made after the other store is gone, so Three can only come from the file.
    TDMAppSettings later;
    EXPECT_EQ(later.ReadString(QStringLiteral("DB"), QStringLiteral("Three")), QStringLiteral("3"));
}

// A stored text and what it must read as. The bool follows the integer: any number but 0 is true,
// so "2" and "-7" are true, while "abc" and the empty text read as 0 and therefore false.
struct ReadCase {
    const char *stored;
    bool asBool;
    qint32 asInteger;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside ReadCase. Without it
// a failing case would be shown as raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << '"' << c.stored << '"';
}

// Adds the parameter to a fixture that plain TEST_F tests use as well.
class StoredText : public SettingsFixture, public testing::WithParamInterface<ReadCase> {};

TEST_P(StoredText, ReadsAsBoolIntegerAndText)
{
    { TDMAppSettings(); }
    // Inserted by SQL, past the store's own writes, and before the store under test opens, as that
    // one reads its rows then. The column name is quoted because GROUP is an SQL keyword.
    exec(QStringLiteral("INSERT INTO app_settings (\"group\", id, data_type, value) VALUES ('App', 'Key', 3, '%1')").arg(QString::fromLatin1(GetParam().stored)));
    TDMAppSettings store;
    EXPECT_EQ(store.ReadBool(QStringLiteral("App"), QStringLiteral("Key")), GetParam().asBool) << GetParam().stored;
    EXPECT_EQ(store.ReadInteger(QStringLiteral("App"), QStringLiteral("Key")), GetParam().asInteger) << GetParam().stored;
    EXPECT_EQ(store.ReadString(QStringLiteral("app"), QStringLiteral("key")), QString::fromLatin1(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Values, StoredText,
    testing::Values(ReadCase{"1", true, 1}, ReadCase{"0", false, 0}, ReadCase{"2", true, 2}, ReadCase{"-7", true, -7},
        ReadCase{"abc", false, 0}, ReadCase{"", false, 0}));

TEST_F(AppSettingsStore, MissingKeysReadAsFalseZeroAndEmpty)
{
    TDMAppSettings store;
    EXPECT_FALSE(store.ReadBool(QStringLiteral("App"), QStringLiteral("Nothing")));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("App"), QStringLiteral("Nothing")), 0);
    // QString compares a null and an empty text as equal, so this does not tell the two apart.
    EXPECT_EQ(store.ReadString(QStringLiteral("App"), QStringLiteral("Nothing")), QString());
}

TEST_F(AppSettingsStore, WritesOnlyWhatChanged)
{
    {
        TDMAppSettings store;
        store.WriteString(QStringLiteral("App"), QStringLiteral("Text"), QStringLiteral("a"));
        store.WriteBool(QStringLiteral("App"), QStringLiteral("Flag"), true);
        store.WriteInteger(QStringLiteral("App"), QStringLiteral("Number"), 5);
        store.WriteString(QStringLiteral("App"), QStringLiteral("Junk"), QStringLiteral("abc"));
        store.WriteString(QStringLiteral("App"), QStringLiteral("Empty"), QString());
    }
    // Counting starts once the five rows are in, so that only the writes below are counted.
    countWrites();
    TDMAppSettings store;
    store.WriteString(QStringLiteral("app"), QStringLiteral("text"), QStringLiteral("a"));
    store.WriteBool(QStringLiteral("App"), QStringLiteral("Flag"), true);
    store.WriteInteger(QStringLiteral("App"), QStringLiteral("Number"), 5);
    // The new value is compared with what the row reads as, not with its text: "abc" reads as 0,
    // so writing 0 changes nothing and the text survives.
    store.WriteInteger(QStringLiteral("App"), QStringLiteral("Junk"), 0);
    // Stored from a null text and written again as an empty one, which counts as equal.
    store.WriteString(QStringLiteral("App"), QStringLiteral("Empty"), QStringLiteral(""));
    EXPECT_EQ(writes(), 0) << "equal values are not written; \"abc\" already reads as 0";
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("Junk")), QStringLiteral("abc"));

    // Letter case is ignored in group and key, but not in the value.
    store.WriteString(QStringLiteral("App"), QStringLiteral("Text"), QStringLiteral("A"));
    EXPECT_EQ(writes(), 1) << "texts compare exactly";
    store.WriteInteger(QStringLiteral("App"), QStringLiteral("Number"), 6);
    // The count runs on: one write for the text, one for the number.
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("Number")), QStringLiteral("6"));
}

// The second store opened before the write and goes on answering from its own rows. Refresh is
// what makes it read the file again.
TEST_F(AppSettingsStore, OtherInstancesSeeAWriteAfterRefresh)
{
    TDMAppSettings first;
    TDMAppSettings second;
    first.WriteString(QStringLiteral("App"), QStringLiteral("CurrentScale"), QStringLiteral("Scale2"));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("CurrentScale")), QStringLiteral("Scale2")) << "in the file at once";
    EXPECT_EQ(second.ReadString(QStringLiteral("App"), QStringLiteral("CurrentScale")), QString());
    second.Refresh();
    EXPECT_EQ(second.ReadString(QStringLiteral("App"), QStringLiteral("CurrentScale")), QStringLiteral("Scale2"));
}

TEST_F(AppSettingsStore, FailedWriteIsSilentAndStoresNothing)
{
    TDMAppSettings store;
    store.WriteString(QStringLiteral("App"), QStringLiteral("Kept"), QStringLiteral("old"));
    // The trigger refuses updates only. Kept already has its row, so the next write is an update
    // and fails inside SQLite.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON app_settings BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
    EXPECT_NO_THROW(store.WriteString(QStringLiteral("App"), QStringLiteral("Kept"), QStringLiteral("new")));
    EXPECT_EQ(stored(QStringLiteral("App"), QStringLiteral("Kept")), QStringLiteral("old"));
    // The refused value must not stay in the store's memory either, or the program would show a
    // setting that the file does not have.
    EXPECT_EQ(store.ReadString(QStringLiteral("App"), QStringLiteral("Kept")), QStringLiteral("old"));
}

TEST_F(AppSettingsStore, SwitchFolderIsUsedOnlyWhenItHoldsTheFile)
{
    const QString site = TestEnvironment::privateHome() + QStringLiteral("/site");
    QDir().mkpath(site);
    // The first entry stands for the program's name, as in a real command line.
    Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("--settings-folder"), site});
    {
        TDMAppSettings store;
        // The switch folder is still empty, so the store falls back to the data folder. This also
        // creates the file that is copied below.
        EXPECT_EQ(store.FileName(), storeFile());
    }
    EXPECT_TRUE(QDir(site).isEmpty()) << "nothing is created in the switch folder";

    QFile::copy(storeFile(), site + QStringLiteral("/app-settings.sqlite"));
    TDMAppSettings store;
    EXPECT_EQ(QFileInfo(store.FileName()).absoluteFilePath(), site + QStringLiteral("/app-settings.sqlite"));
}

TEST_F(AppSettingsStore, WithoutTheSwitchAFileInTheWorkingFolderIsUsed)
{
    // The working folder belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const QString previous = QDir::currentPath();
    const QString work = TestEnvironment::privateHome() + QStringLiteral("/work");
    QDir().mkpath(work);
    QDir::setCurrent(work);
    { TDMAppSettings(); }
    // The store made just above found no file in the working folder and created the one in the
    // data folder, which is the source of this copy.
    QFile::copy(storeFile(), work + QStringLiteral("/app-settings.sqlite"));
    {
        TDMAppSettings store;
        EXPECT_EQ(QFileInfo(store.FileName()).absoluteFilePath(), work + QStringLiteral("/app-settings.sqlite"));
    }
    QDir::setCurrent(previous);
}

TEST_F(AppSettingsStore, UnopenableFileFailsConstructionWithTheReason)
{
    // Creates a folder under the file's own name, which SQLite cannot open as a database.
    QDir().mkpath(storeFile());
    try {
        TDMAppSettings store;
        // Reached only if the constructor did not throw. An exception of another type passes the
        // handler and fails the test too.
        FAIL() << "a folder in place of the file cannot be opened";
    } catch (const AppSettingsError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("app-settings.sqlite"))) << error.what();
    }
}

} // namespace

namespace {

// A file that cannot be opened gives no bytes, the same as an empty one. The size check in the
// test below rules that out for the bytes it compares with.
QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Forty bytes flipped inside the table's page of a valid store of sixty keys, as a bad sector
// or a torn write leaves it.
TEST_F(AppSettingsStore, ADamagedStoreIsReportedKeptAsItIsAndNotWrittenInto)
{
    {
        TDMAppSettings store;
        // Ten keys to a group, Group0 to Group5; Key1, read further down, is in Group0.
        for (int i = 0; i < 60; ++i)
            store.WriteString(QStringLiteral("Group%1").arg(i / 10), QStringLiteral("Key%1").arg(i), QStringLiteral("value %1").arg(i));
    }
    QByteArray bytes = fileBytes(storeFile());
    const int pageSize = scalar(QStringLiteral("PRAGMA page_size"));
    // The page size was just read from the file, so the fixture's own connection is closed before
    // the file is rewritten under it.
    closeProbe();
    ASSERT_GT(bytes.size(), 2 * pageSize);
    // Leaves the first page and the first eight bytes of the second as they were. With pages of
    // 4096 bytes, 4104 to 4143 change. Inverting every bit makes sure that each of these bytes
    // differs from before.
    for (int i = 0; i < 40; ++i)
        bytes[pageSize + 8 + i] = char(~bytes[pageSize + 8 + i]);
    {
        // The block closes the file, so that all bytes are written out before a store opens it.
        QFile file(storeFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Has to be there before the store opens, because it answers the message about the damage, and
    // has to outlive both stores to count what was told.
    DialogAnswerer answer(Ui::mbOK);
    {
        TDMAppSettings store;
        EXPECT_TRUE(store.IsDamaged());
        EXPECT_EQ(store.ReadString(QStringLiteral("Group0"), QStringLiteral("Key1")), QString()) << "defaults, not a part of the rows";
        store.WriteString(QStringLiteral("Group0"), QStringLiteral("Key1"), QStringLiteral("changed"));
        // A changed value is still served for as long as this store lives, though it never reaches
        // the file.
        EXPECT_EQ(store.ReadString(QStringLiteral("Group0"), QStringLiteral("Key1")), QStringLiteral("changed"));
        store.WriteString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("x"));
    }
    { TDMAppSettings again; }
    EXPECT_EQ(fileBytes(storeFile()), bytes) << "nothing is written into the damaged file";
    // An assertion that stops the test, since the text is taken by index next.
    ASSERT_EQ(answer.texts().size(), 1) << "told once a run";
    EXPECT_TRUE(answer.texts()[0].contains(QDir::toNativeSeparators(storeFile()) + QStringLiteral(" is damaged")))
        << answer.texts()[0].toStdString();
    // The copy lies beside the store, named with the day, and holds the damaged bytes unchanged.
    const QString copy = storeFile() + QStringLiteral(".damaged-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(fileBytes(copy), bytes);
}

} // namespace
