/*
 * Checks the system module: the state list chosen by locale, the memory texts, the view actions
 * that act on the main window, the test of whether a host can be reached, and the shared editors.
 * The module works through process-wide state, namely the data folder, the registered main form
 * and the name of the memory information file, so the fixture prepares or resets these around each
 * test. Several tests make two modules one after the other to see what the second takes over from
 * the first.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMainWindow>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Helper/Services/DMSystem.h"
#include "Platform/Sys/Desktop/MemoryStatus.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Data/DataFolder.h"

namespace {

class DMSystemTest : public testing::Test {
protected:
    // Runs before each test because tests alter the folder's contents; one of them deletes the
    // state list.
    void SetUp() override { PrepareTestDataFolder(); }
    void TearDown() override
    {
        // The main form is a local window of the test body and is already destroyed when TearDown
        // runs, so the pointer to it must not remain registered for the next test.
        Ui::SetMainForm(nullptr);
        Sys::ResetMemInfoFileName();
    }
};

TEST_F(DMSystemTest, TheStateListFollowsTheLocale)
{
    EXPECT_EQ(TDMSystem::StateListFileName(QLocale("en_US")), "states.txt");
    EXPECT_EQ(TDMSystem::StateListFileName(QLocale("en_CA")), "provinces.txt");
    EXPECT_EQ(TDMSystem::StateListFileName(QLocale("fr_CA")), "provinces.txt");
    // A locale of neither the United States nor Canada gets the general list.
    EXPECT_EQ(TDMSystem::StateListFileName(QLocale("en_GB")), "country_subdivisions.txt");
}

TEST_F(DMSystemTest, TheListsAreFilledAndAMissingStateListFailsTheConstruction)
{
    {
        TDMSystem system;
        EXPECT_FALSE(system.cxEditRepositorySystemComboBoxProvince->items.isEmpty());
        EXPECT_EQ(system.cxEditRepositorySystemComboBoxProvince->dropDownRows, 16);
        ASSERT_EQ(system.FDMemTableEmailVia.size(), 3);
        EXPECT_EQ(system.FDMemTableEmailVia.at(2).Description, "Bcc");
        EXPECT_EQ(system.cxEditRepositorySystemLookupComboBoxEmailVia->lookupItems.size(), 3);
        EXPECT_EQ(system.FDMemTableMeasurementSystem.at(1).Description, "Imperial (US)");
    }
    // The file name is worked out from the system locale, so the file removed is the one the next
    // construction looks for. The first module is gone by then.
    const QString list = TDMFolderUtils().GetDataFolder() + "/" + TDMSystem::StateListFileName(QLocale::system());
    ASSERT_TRUE(QFile::remove(list));
    EXPECT_THROW(TDMSystem system, VdError);
}

TEST_F(DMSystemTest, MemoryTextsAreRoundedToWholeMebibytes)
{
    QTemporaryDir folder;
    QFile meminfo(folder.filePath("meminfo"));
    ASSERT_TRUE(meminfo.open(QIODevice::WriteOnly));
    // 8 GiB in all; 1536.5 MiB available.
    meminfo.write("MemTotal: 8388608 kB\nMemAvailable: 1573376 kB\n");
    // Closing writes the buffered text to disk before the file is read through its name.
    meminfo.close();
    Sys::SetMemInfoFileName(meminfo.fileName());
    // 8388608 / 1024 = 8192 exactly. 1573376 / 1024 = 1536.5, which rounds up to 1537. The load is
    // the part in use, (8388608 - 1573376) / 8388608 = 81.2 %, given as 81.
    EXPECT_EQ(GetTotalPhysicalMemoryText(), "8192 MB");
    EXPECT_EQ(GetAvailablePhysicalMemoryText(), "1537 MB");
    EXPECT_EQ(GetMemoryLoad(), 81);
}

TEST_F(DMSystemTest, FullScreenTwiceBringsBackTheWindowAndAPresetLeavesFullScreenFirst)
{
    QMainWindow window;
    Ui::SetMainForm(&window);
    // Whole on the screen: leaving full screen brings a window back inside the work area.
    window.setGeometry(30, 40, 700, 500);
    window.show();
    TDMSystem system;
    // The action is a toggle: the first trigger enters full screen and the second leaves it,
    // bringing back the frame and the exact geometry.
    system.ActionViewFullScreen->trigger();
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    system.ActionViewFullScreen->trigger();
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.geometry(), QRect(30, 40, 700, 500));

    system.ActionViewFullScreen->trigger();
    // The preset changes the size and not the position. It has to leave full screen first, or the
    // position kept would be that of the full-screen window and not 30, 40.
    system.ActionView512x384->trigger();
    EXPECT_FALSE(system.ActionViewFullScreen->isChecked());
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    EXPECT_EQ(window.geometry(), QRect(30, 40, 512, 384)) << "the preset keeps the position from before full screen";
}

// The module that leaves full screen may be another than the one that entered it (one made anew
// as the program ends, which reads the checked state back): the window comes back framed,
// normal and inside the work area, not with the monitor's bounds as its place.
TEST_F(DMSystemTest, AModuleThatDidNotEnterFullScreenLeavesItInsideTheWorkArea)
{
    QMainWindow window;
    Ui::SetMainForm(&window);
    window.setGeometry(30, 40, 700, 500);
    window.show();
    {
        TDMSystem entering;
        // This module goes away while the window is still in full screen, and with it what it
        // remembered of the earlier geometry.
        entering.ActionViewFullScreen->trigger();
        ASSERT_TRUE(window.windowState() & Qt::WindowFullScreen);
    }
    TDMSystem leaving;
    // The new module finds the action checked through the stored view state, although it never
    // entered full screen itself.
    ASSERT_TRUE(leaving.ActionViewFullScreen->isChecked());
    leaving.LeaveFullScreenOf(&window);
    EXPECT_FALSE(leaving.ActionViewFullScreen->isChecked());
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
    // geometry() leaves out the window frame, so the estimated margins are added: the title bar
    // and borders must fit inside the work area as well.
    const QRect frame = window.geometry().marginsAdded(Ui::EstimatedFrameMargins());
    EXPECT_TRUE(window.screen()->availableGeometry().contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

TEST_F(DMSystemTest, TheCheckedViewStatesAreKeptButNotAppliedAtConstruction)
{
    QMainWindow window;
    Ui::SetMainForm(&window);
    {
        TDMSystem system;
        // The state is changed through setChecked(), which emits toggled() but not triggered().
        system.ActionViewStayOnTop->setChecked(true);
    }
    TDMSystem system;
    EXPECT_TRUE(system.ActionViewStayOnTop->isChecked());
    // The second module restores the check mark, yet the window's flags stay as they were.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(DMSystemTest, ReachabilityOfAHost)
{
    TDMSystem system;
    QTcpServer server;
    // No port is given, so the system picks a free one.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    EXPECT_TRUE(system.CanConnectToHost("127.0.0.1", server.serverPort()));
    // The port is read before close(), since a server that no longer listens reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    EXPECT_FALSE(system.CanConnectToHost("127.0.0.1", port));
    // The .invalid ending is reserved and never resolves, so this covers a failed name lookup,
    // while the case before covers a refused connection.
    EXPECT_FALSE(system.CanConnectToHost("no-such-host.invalid", 80));
}

TEST_F(DMSystemTest, WindowsToolsAreHiddenAndTheSystemsAboutIsOurOwn)
{
    TDMSystem system;
    for (QAction *action : {system.ToolsCplDateTime, system.ToolsCplDeviceManager, system.ToolsCplPrinters}) {
        EXPECT_FALSE(action->isVisible()) << action->objectName().toStdString();
        EXPECT_FALSE(action->isEnabled());
    }
    EXPECT_TRUE(system.ToolsShellAbout->isEnabled());
    EXPECT_EQ(system.ToolsShellAbout->text(), "About the Operating System");
}

TEST_F(DMSystemTest, TheClearButtonsEmptyTheEditAndPostIt)
{
    TDMSystem system;
    // The editor is created without a parent, so the pointer here owns it.
    std::unique_ptr<QWidget> editor(system.cxEditRepositorySystemFolderName->createEditor(nullptr));
    auto *edit = qobject_cast<Ui::ButtonEdit *>(editor.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->buttonCount(), 3);
    edit->setText("/srv/backup");
    QStringList events;
    QObject::connect(edit, &Ui::ButtonEdit::editingRequested, [&] { events << "edit"; });
    QObject::connect(edit, &Ui::ButtonEdit::valuePosted, [&] { events << "post " + edit->text(); });
    // Button 2 is the last of the three and clears the edit.
    edit->clickButton(2);
    // The request to edit comes before the post. Nothing follows "post " because the text was
    // already empty when the value was posted.
    EXPECT_EQ(events, (QStringList{"edit", "post "}));
    EXPECT_TRUE(edit->isModified());
}

} // namespace
