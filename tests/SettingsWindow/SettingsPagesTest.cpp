/*
 * Builds the folder and system pages of the settings window without the window around them and
 * compares what they show with values obtained separately: from TDMFolderUtils, the port helper,
 * QSysInfo or settings saved beforehand. Each test prepares a data folder, creates its page, then
 * triggers actions, timer slots or link signals directly instead of simulating the mouse. Stored
 * settings have to be saved before the page is created. The last test needs no page and feeds
 * cpuinfo text to ProcessorNameOf.
 */
#include <QAction>
#include <QCoreApplication>
#include <QSysInfo>
#include <QDir>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "Devices/Porthelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Pages/FrameSettingsFolders.h"
#include "Settings/Pages/FrameSettingsSystem.h"
#include "support/Data/DataFolder.h"

namespace {

class SettingsPagesTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareTestDataFolder(); }
    void TearDown() override
    {
        // The pages are local to the test bodies, so they are already destroyed when the shared
        // objects are freed here.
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
    // FolderOf takes the folder back out of the label, so the comparison holds when the link
    // carries the full path, even if the visible text were shortened.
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

    // The slot is called by hand because the test does not run the event loop to let Timer2 fire.
    // It must stop the timer, which is what keeps the detection from running again.
    page->Timer2Timer();
    EXPECT_FALSE(page->Timer2->isActive());
    // The ports depend on the machine, so the expected text comes from the same helper. With a
    // list of "ttyS0,ttyS1" the label has to contain "]ttyS0,ttyS1[/COLOR]"; an empty list has its
    // own sentence.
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
    // The action is a toggle and the groups start hidden, so the first trigger must show all three
    // and the second hide them again. The order true, false matters.
    for (const bool shown : {true, false}) {
        page->ActionViewResolutionButtons->trigger();
        EXPECT_EQ(page->dxLayoutGroupMainFormSize->isVisible(), shown);
        EXPECT_EQ(page->dxLayoutGroupWindowInfo->isVisible(), shown);
        EXPECT_EQ(page->dxLayoutGroupDebug->isVisible(), shown);
    }
    EXPECT_TRUE(page->dxLayoutLabeledItem1->markup().contains(QStringLiteral("[b]Exe[/b]: ")));
}

// The page as a Linux site sees it: no buttons for Windows' own dialogs, the computer's host
// name, a processor, and the measurement system the site weighs in, whatever the locale says.
TEST_F(SettingsPagesTest, TheSystemPageShowsThisComputerAndTheSitesMeasurementSystem)
{
    for (const auto &[stored, shown] : {std::pair{1, "Imperial (US)"}, std::pair{0, "Metric"}}) {
        {
            // The inner scope saves the value and destroys this object before the page is created,
            // so the page has to take the measurement system from what was stored.
            TAppSettings settings;
            settings.SetMeasurementSystem(stored);
            settings.Save();
        }
        std::unique_ptr<TFrameSettingsSystem> page(Ui::Create<TFrameSettingsSystem>(nullptr));
        page->resize(1366, 768);
        page->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(page->cxLabelMeasurementSystem->text(), QString::fromLatin1(shown));
        // The second pass checks the measurement label alone; the checks below do not depend on it
        // and have run in the first pass.
        if (stored == 0)
            continue;
        QStringList buttons;
        // isVisibleTo asks whether a button would show within the page, so one in a hidden parent
        // is left out as well. The name prefix limits the search to the buttons named that way.
        for (const QPushButton *button : page->findChildren<QPushButton *>())
            if (button->objectName().startsWith(QLatin1String("cxButton")) && button->isVisibleTo(page.get()))
                buttons << button->text();
        // The control panel's dialogs open nothing on this system: none of their buttons is shown.
        EXPECT_EQ(buttons, QStringList()) << "a button that opens nothing is not offered";
        // An item that is not found is skipped, which shortens the list and makes the comparison
        // below fail instead of dereferencing null.
        QStringList captions;
        for (const char *name : {"dxLayoutGroupIdentification", "cxLabelNetBIOSNameItem", "cxLabelCPUNameItem"})
            if (const Ui::LayoutItemBase *item = page->dxLayoutControl1->findItem(QLatin1String(name)))
                captions << item->caption();
        EXPECT_EQ(captions, QStringList({"Identification", "Host name:", "Processor:"}));
        EXPECT_FALSE(page->cxLabelCPUName->text().isEmpty());
        EXPECT_FALSE(page->cxLabelNetBIOSName->text().isEmpty());
    }
}

// The system's name and version on the page are links to the system's About, as a click on them
// opens it: a box of the program's own with the system's name, kernel and computer.
TEST_F(SettingsPagesTest, TheSystemsNameAndVersionOpenTheOperatingSystemsAbout)
{
    std::unique_ptr<TFrameSettingsSystem> page(Ui::Create<TFrameSettingsSystem>(nullptr));
    page->resize(1366, 768);
    page->show();
    QCoreApplication::processEvents();
    for (Ui::MarkupLabel *link : {page->dxFormattedLabelProductName, page->dxFormattedLabelOSVersion}) {
        SCOPED_TRACE(link->objectName().toStdString());
        // The signal is emitted directly, so the test needs no position of the link inside the
        // label.
        emit link->linkActivated(Ui::OwnerLinkHref(0));
        QCoreApplication::processEvents();
        // The box is looked for among the top-level windows after the signal returns, so opening
        // it must not block. The visibility test passes over a box closed in the previous round
        // that may still exist.
        QMessageBox *box = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("OperatingSystemAbout") && window->isVisible())
                box = qobject_cast<QMessageBox *>(window);
        ASSERT_NE(box, nullptr) << "the click opened no box";
        EXPECT_EQ(box->windowTitle(), "About the Operating System");
        EXPECT_TRUE(box->text().startsWith(QSysInfo::prettyProductName())) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(QStringLiteral(" ") + QSysInfo::kernelVersion())) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(QStringLiteral("Kernel: Linux "))) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(QStringLiteral("Computer name: ") + QSysInfo::machineHostName()));
        // Closed and processed before the next link, so that the second round has to open a
        // visible box of its own.
        box->close();
        QCoreApplication::processEvents();
    }
}

// Processors that name themselves in other words than x86's, and one that gives no name.
TEST(ProcessorName, IsReadFromEachArchitecturesCpuinfo)
{
    // Asked at run time, so the cases that fall back to the architecture hold on whatever machine
    // runs the test.
    const QString architecture = QSysInfo::currentCpuArchitecture();
    // The cases also fix which key wins. With both Hardware and Model present the name is
    // Hardware's, "BCM2835". "Processor" with a capital gives a name, while "processor" is an
    // index: two such lines without a name give the architecture followed by ", 2 processors".
    // Empty text gives the architecture with no count.
    const std::pair<const char *, QString> cases[] = {
        {"processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC 7763 64-Core Processor\n", "AMD EPYC 7763 64-Core Processor"},
        {"processor\t: 0\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\nModel\t\t: Raspberry Pi 4 Model B Rev 1.4\n", "BCM2835"},
        {"Processor\t: ARMv7 Processor rev 5 (v7l)\nprocessor\t: 0\n", "ARMv7 Processor rev 5 (v7l)"},
        {"processor\t: 0\nhart\t\t: 0\nisa\t\t: rv64imafdc\nuarch\t\t: sifive,u74-mc\n", "sifive,u74-mc"},
        {"processor\t: 0\nBogoMIPS\t: 50.00\n\nprocessor\t: 1\nBogoMIPS\t: 50.00\n", architecture + ", 2 processors"},
        {"", architecture},
    };
    for (const auto &[cpuinfo, name] : cases)
        EXPECT_EQ(ProcessorNameOf(QString::fromLatin1(cpuinfo)), name) << cpuinfo;
}

} // namespace
