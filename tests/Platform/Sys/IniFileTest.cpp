/*
 * Checks the reading, changing and saving of INI text. Lookups ignore case, while listings and the
 * written text keep the spelling and order of the source. A changed file has to give the same text
 * after it is saved and loaded again. Loading a missing file gives an empty object, whereas a
 * failed save returns false with a reason.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/Sys/Files/IniFile.h"

namespace {

TEST(IniFile, FindsSectionsAndKeysWithoutRegardToCaseAndKeepsFileOrder)
{
    // The byte order mark and the comment ahead of the first section must not hide it, and both
    // kinds of line ending occur. Only the first equals sign splits a line, so Caption keeps the
    // second one in its value.
    const Sys::IniFile ini = Sys::IniFile::parse("\xEF\xBB\xBF; written by hand\n"
                                               "[FormMain]\n"
                                               "Width = 1173\n"
                                               "Height=740\n"
                                               "\n"
                                               "[dxNavBar1]\r\n"
                                               "Collapsed=True\r\n"
                                               "Caption=Home = start\r\n");
    EXPECT_EQ(ini.sections(), (QStringList{"FormMain", "dxNavBar1"}));
    EXPECT_EQ(ini.keys("formmain"), (QStringList{"Width", "Height"}));
    EXPECT_EQ(ini.value("FORMMAIN", "width"), "1173");
    EXPECT_EQ(ini.value("dxnavbar1", "CAPTION"), "Home = start");
    EXPECT_EQ(ini.value("dxNavBar1", "Missing", "x"), "x");
    EXPECT_FALSE(ini.contains("Nowhere", "Width"));
}

TEST(IniFile, SettingAValueKeepsItsPlaceAndTheFileRoundTrips)
{
    Sys::IniFile ini = Sys::IniFile::parse("[B]\nz=1\na=2\n[A]\nk=v\n");
    ini.setValue("b", "Z", "10");
    ini.setValue("B", "m", "line one\nline two");
    ini.setValue("C", "new", "3");
    // The key z keeps its place and its old spelling although it was set as Z. The new key m goes
    // to the end of its section, and its line break becomes a space, because a second line would
    // be read as an entry of its own. The new section comes last.
    EXPECT_EQ(ini.toText(), QByteArray("[B]\nz=10\na=2\nm=line one line two\n\n[A]\nk=v\n\n[C]\nnew=3\n"));

    QTemporaryDir folder;
    const QString file = folder.filePath("x.ini");
    ASSERT_TRUE(ini.save(file));
    EXPECT_EQ(Sys::IniFile::load(file).toText(), ini.toText());
}

TEST(IniFile, AMissingFileIsEmptyAndAnUnwritablePlaceReportsWhy)
{
    EXPECT_TRUE(Sys::IniFile::load("/nonexistent/folder/x.ini").isEmpty());
    QString error;
    EXPECT_FALSE(Sys::IniFile::parse("[A]\nk=v\n").save("/nonexistent/folder/x.ini", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
