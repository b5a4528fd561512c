/*
 * Clicks the buttons of a folder editor and checks what each click does to the editor's text, the
 * dialog title and the settings file. The fixture swaps the function pointer behind
 * TDMFolderUtils::FolderChooser for Chooser::choose, so no dialog opens. A click then passes its
 * title and start folder to static fields that the test reads back.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Data/DataFolder.h"

namespace {

// The folder chooser of the test: it records where it started and gives the answer it is told.
struct Chooser {
    // Static, because FolderChooser holds a plain function pointer that carries no object. The
    // values outlive a test, so a test sets the answer before it clicks button 0.
    static QString answer;
    static QString started;
    static QString title;
    static QString choose(const QString &dialogTitle, const QString &start)
    {
        title = dialogTitle;
        started = start;
        return answer;
    }
};
QString Chooser::answer, Chooser::started, Chooser::title;

class FolderEditorItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareTestDataFolder();
        // Kept before the swap so that TearDown can put it back for tests that run later in the
        // same process.
        m_saved = TDMFolderUtils::FolderChooser();
        TDMFolderUtils::FolderChooser() = &Chooser::choose;
        edit.reset(static_cast<Ui::ButtonEdit *>(folders.cxEditRepositoryFolderUtilsFolderName->createEditor(nullptr)));
    }
    void TearDown() override
    {
        TDMFolderUtils::FolderChooser() = m_saved;
        edit.reset();
        FreeAppSettings();
    }

    TDMFolderUtils folders;
    std::unique_ptr<Ui::ButtonEdit> edit;
    QTemporaryDir scratch;

private:
    QString (*m_saved)(const QString &, const QString &) = nullptr;
};

TEST_F(FolderEditorItemsTest, SelectFolderTakesTheChosenFolderWithTheCallersTitleThenResetsTheTitle)
{
    folders.FDialogTitle = QStringLiteral("Select Manual Backup Folder");
    edit->setText(scratch.path());
    Chooser::answer = scratch.filePath(QStringLiteral("backups"));
    edit->clickButton(0);
    EXPECT_EQ(edit->text(), Chooser::answer);
    EXPECT_EQ(Chooser::started, scratch.path());
    EXPECT_EQ(Chooser::title, QStringLiteral("Select Manual Backup Folder"));
    EXPECT_EQ(folders.FDialogTitle, QStringLiteral("Select File"));
}

TEST_F(FolderEditorItemsTest, CancellingStillKeepsWhereTheDialogStartedInTheSettingsFile)
{
    edit->setText(scratch.path());
    // An empty answer stands for a cancelled dialog: the editor must keep its text.
    Chooser::answer.clear();
    edit->clickButton(0);
    EXPECT_EQ(edit->text(), scratch.path());
    // Loaded from disk after the click, so the value must already have been written there.
    const Sys::IniFile store = Sys::IniFile::load(folders.PropertiesStoreFileName());
    EXPECT_EQ(store.value(QStringLiteral("dxOpenFileDialog1"), QStringLiteral("InitialDir")), scratch.path());
    // An empty editor starts the next dialog there.
    edit->clear();
    edit->clickButton(0);
    EXPECT_EQ(Chooser::started, scratch.path());
}

TEST_F(FolderEditorItemsTest, ClearEmptiesTheEditor)
{
    edit->setText(scratch.path());
    edit->clickButton(2);
    EXPECT_TRUE(edit->text().isEmpty());
}

} // namespace
