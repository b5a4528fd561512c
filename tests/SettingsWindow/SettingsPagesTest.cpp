#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "Devices/Porthelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Ui/Component.h"
#include "Platform/Ui/LayoutControl.h"
#include "Platform/Ui/MarkupLabel.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Pages/FrameSettingsFolders.h"
#include "Settings/Pages/FrameSettingsSystem.h"
#include "support/DataFolder.h"

namespace {

class SettingsPagesTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareTestDataFolder(); }
    void TearDown() override
    {
        FreeDMSystem();
        FreeAppSettings();
    }
};

TEST_F(SettingsPagesTest, TheFolderRowsLinkTheProgramsFoldersWhole)
{
    std::unique_ptr<TFrameSettingsFolders> page(Ui::Create<TFrameSettingsFolders>(nullptr));
    const TDMFolderUtils folders;
    const QList<QPair<Ui::MarkupLabel *, QString>> rows = {
        {page->dxFormattedLabelAppSharedDocumentsPath, folders.GetDataFolder()},
        {page->dxFormattedLabelLayoutFolder, folders.GetLayoutFolder()},
        {page->dxFormattedLabelSettingsFolder, folders.GetSettingsFolder()},
        {page->dxFormattedLabelLogFolder, folders.GetLogFolder()},
    };
    for (const auto &[label, folder] : rows) {
        EXPECT_EQ(TFrameSettingsFolders::FolderOf(label), folder);
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
        EXPECT_TRUE(label->markup().startsWith(QStringLiteral("[URL]"))) << label->markup().toStdString();
    }
    EXPECT_EQ(page->cxButtonDeleteFolderLayout->text(), QStringLiteral("Delete Layout Folder"));
}

TEST_F(SettingsPagesTest, SerialPortsAreDetectedOnceAfterThePageOpens)
{
    std::unique_ptr<TFrameSettingsSystem> page(Ui::Create<TFrameSettingsSystem>(nullptr));
    EXPECT_EQ(page->dxFormattedLabelComPortList->markup(), QStringLiteral("Port detection in progress..."));
    // A skin change before detection leaves the row alone.
    page->ActionSkinForm->trigger();
    EXPECT_EQ(page->dxFormattedLabelComPortList->markup(), QStringLiteral("Port detection in progress..."));

    page->Timer2Timer();
    EXPECT_FALSE(page->Timer2->isActive());
    const QString ports = GetComPortsCommaText(true);
    const QString shown = page->dxFormattedLabelComPortList->markup();
    if (ports.isEmpty())
        EXPECT_TRUE(shown.contains(QStringLiteral("]No serial ports were detected[/COLOR]"))) << shown.toStdString();
    else
        EXPECT_TRUE(shown.contains(QStringLiteral("]") + ports + QStringLiteral("[/COLOR]"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("[B][COLOR=#"))) << shown.toStdString();
}

TEST_F(SettingsPagesTest, TheDiagnosticSwitchShowsAndHidesTheWindowAndFormatGroups)
{
    std::unique_ptr<TFrameSettingsSystem> page(Ui::Create<TFrameSettingsSystem>(nullptr));
    for (const bool shown : {true, false}) {
        page->ActionViewResolutionButtons->trigger();
        EXPECT_EQ(page->dxLayoutGroupMainFormSize->isVisible(), shown);
        EXPECT_EQ(page->dxLayoutGroupWindowInfo->isVisible(), shown);
        EXPECT_EQ(page->dxLayoutGroupDebug->isVisible(), shown);
    }
    EXPECT_TRUE(page->dxLayoutLabeledItem1->markup().contains(QStringLiteral("[b]Exe[/b]: ")));
}

} // namespace
