#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Accounting/Exports/ExportModule.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Program/VdError.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// The smallest module: a text writer kept in its settings file.
class SampleModule : public TExportModule {
public:
    SampleModule(const QString &name, SettingsFolder folder) : TExportModule(nullptr, name, folder)
    {
        writer = new Data::BatchMoveTextWriter(this);
        writer->setObjectName("FDBatchMoveTextWriter1");
        KeepTextWriter(writer);
        RestoreSettings();
    }
    ~SampleModule() override { StoreSettings(); }
    Data::BatchMoveTextWriter *writer;
};

struct JoinCase {
    const char *title;
    QString folder;
    QString name;
    QString combined; // empty: refused
    QString joined;
};

void PrintTo(const JoinCase &c, std::ostream *os)
{
    *os << c.title;
}

class ExportFileNames : public testing::TestWithParam<JoinCase> {};

TEST_P(ExportFileNames, CombineAndPlainJoin)
{
    const JoinCase &c = GetParam();
    EXPECT_EQ(TExportModule::JoinFolder(c.folder, c.name), c.joined);
    if (c.combined.isEmpty()) {
        try {
            TExportModule::CombineFolder(c.folder, c.name);
            ADD_FAILURE() << "accepted";
        } catch (const VdError &e) {
            EXPECT_TRUE(e.message().startsWith("Illegal characters in path: ")) << e.message().toStdString();
        }
    } else {
        EXPECT_EQ(TExportModule::CombineFolder(c.folder, c.name), c.combined);
    }
}

INSTANTIATE_TEST_SUITE_P(Joins, ExportFileNames,
                         testing::Values(JoinCase{"a folder", "/x", "a.csv", "/x/a.csv", "/x/a.csv"},
                                         JoinCase{"a folder ending with /", "/x/", "a.csv", "/x/a.csv", "/x//a.csv"},
                                         JoinCase{"no folder", "", "a.csv", "a.csv", "/a.csv"},
                                         JoinCase{"a question mark", "/x", "a?.csv", "", "/x/a?.csv"},
                                         JoinCase{"a tab in the folder", "/x\ty", "a.csv", "", "/x\ty/a.csv"},
                                         JoinCase{"a quote", "/x", "\"a\".csv", "", "/x/\"a\".csv"}));

TEST(ExportFileNamePattern, FillsTextAndBothNumbers)
{
    EXPECT_EQ(TExportModule::FormatFileName("%s Invoice %d to %d.csv", "shipment_ticket", 101, 140),
              "shipment_ticket Invoice 101 to 140.csv");
    EXPECT_EQ(TExportModule::FormatFileName("%s Invoice %ld to %ld.csv", "", 5, 9), " Invoice 5 to 9.csv");
    EXPECT_EQ(TExportModule::FormatFileName("%s 100%% %d-%d %x", "a%d", -1, 2), "a%d 100% -1-2 %x") << "the text is not read again";
}

TEST(ExportEncoding, Windows1252AsWindowsConvertsIt)
{
    EXPECT_EQ(TExportModule::ToAnsi(QString::fromUtf8("Café € Ł")), QByteArray("Caf\xE9 \x80 ?"));
    EXPECT_EQ(TExportModule::Encode(QString::fromUtf8("é"), "UTF-8"), QByteArray("\xC3\xA9"));
    EXPECT_THROW(TExportModule::Encode("a", "latin-9"), VdError);
}

class ExportSettingsFile : public testing::Test {
protected:
    void TearDown() override { Sys::ResetCommandLineArguments(); }
    QTemporaryDir site;
};

TEST_F(ExportSettingsFile, LiesInTheFolderOfItsKindAndKeepsTheWriterByHandEditableKeys)
{
    Sys::SetCommandLineArguments({"vendrel", "--settings-folder", site.path()});
    const QString followed = site.filePath("DMSample_settings.ini");
    const QString fixed = QDir(TDMFolderUtils().GetDataFolder()).filePath("Settings/DMSampleFixed_settings.ini");
    QFile::remove(fixed);
    {
        SampleModule module("DMSample", TExportModule::SettingsFolder::FollowSwitch);
        module.writer->setFileName("/x/a.csv");
        SampleModule other("DMSampleFixed", TExportModule::SettingsFolder::Default);
    }
    ASSERT_TRUE(QFile::exists(followed));
    EXPECT_TRUE(QFile::exists(fixed)) << "the switch does not move the fixed folder";
    const Sys::IniFile ini = Sys::IniFile::load(followed);
    EXPECT_EQ(ini.keys("FDBatchMoveTextWriter1"),
              (QStringList{"Separator", "QuoteChar", "WithFieldNames", "EndOfLine", "RecordFormat", "Encoding", "DecimalSeparator",
                           "ShortDateFormat", "LongTimeFormat", "Fields", "FileName"}));
    EXPECT_EQ(ini.value("FDBatchMoveTextWriter1", "Encoding"), "windows-1252");
    EXPECT_EQ(ini.value("FDBatchMoveTextWriter1", "EndOfLine"), "CRLF");
    EXPECT_EQ(ini.value("FDBatchMoveTextWriter1", "FileName"), "/x/a.csv");

    // Edited by hand: a tab-separated file without quotes.
    Sys::IniFile edited = ini;
    edited.setValue("FDBatchMoveTextWriter1", "Separator", "TAB");
    edited.setValue("FDBatchMoveTextWriter1", "QuoteChar", "");
    ASSERT_TRUE(edited.save(followed));
    SampleModule again("DMSample", TExportModule::SettingsFolder::FollowSwitch);
    EXPECT_EQ(again.writer->dataDef().separator, QLatin1Char('\t'));
    EXPECT_TRUE(again.writer->dataDef().delimiter.isNull());
    EXPECT_EQ(again.writer->fileName(), "/x/a.csv");
}

} // namespace
