// The weighing screen's tool windows (its cameras, its traffic signal, its split weighing) are
// windows of their own beside it. With the focus in one of them, the screen's keyboard
// shortcuts still answer: the operator who clicked into the cameras presses the screen's keys
// as before.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <functional>

#include "Cameras/Screens/FormIPCamera.h"
#include "Devices/Screens/FormTrafficSignal.h"
#include "Devices/ToolProcess.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Display/DesktopInput.h"
#include "support/Display/RunOnX.h"

namespace {

class ToolWindowShortcutsTest : public TicketScreenFixture {
protected:
    void TearDown() override
    {
        TicketScreenFixture::TearDown();
        TWeighOutSettings settings;
        settings.IODeviceIPAddress.clear();
    }
};

// On a desktop with its window manager, the keys pressed through the X server, as the operator
// presses them.
TEST_F(ToolWindowShortcutsTest, TheScreensShortcutsAnswerWithTheFocusInItsToolWindows)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const OnXRun run = RunCurrentTestOnDesktop(QSize(1024, 600));
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    constexpr int SettleMs = 30000;
    QFile::remove(TDMFolderUtils().GetDataFolder() + QStringLiteral("/ip-camera-settings.sqlite"));
    Tool module(VENDREL_IO_SIM, {});
    const QString listen = module.lineStarting(QStringLiteral("LISTEN "), 5000);
    ASSERT_FALSE(listen.isEmpty());
    makeScreen(TicketEngine::SQLite, {}, [&] {
        TWeighOutSettings settings;
        settings.IODeviceIPAddress = QStringLiteral("127.0.0.1:") + listen.mid(7);
        settings.Save();
    });
    screen->resize(1024, 600);
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == screen.get(); }, SettleMs));

    const struct {
        const char *name;
        std::function<QWidget *()> open;
    } windows[] = {
        {"the cameras",
         [&]() -> QWidget * {
             screen->WeighOutSettings->IPCameraCaptureEnabled = true;
             screen->ShowIPCameraForm();
             return screen->IPCameraForm;
         }},
        {"the traffic signal",
         [&]() -> QWidget * {
             screen->ShowTrafficSignalForm();
             return screen->findChild<TFormTrafficSignal *>();
         }},
        {"the split weighing",
         [&]() -> QWidget * {
             screen->ActionEnableSplitWeighing->setChecked(true);
             screen->ActionEnableSplitWeighingExecute();
             return SplitWeighWindow.data();
         }},
    };
    for (const auto &window : windows) {
        SCOPED_TRACE(window.name);
        QWidget *tool = window.open();
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->isWindow());
        tool->activateWindow();
        // A tool window counts as active with its owner: wait for the keyboard itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == tool; }, SettleMs))
            << "it never became the active window; " << DesktopFocusReport();

        // The screen's Map, on its key, from inside the tool window: the Map window opens (and
        // is closed again once it shows, as the operator closes it).
        ShownModalCloser maps("TFormMap");
        ASSERT_TRUE(PressKeysOnDesktop(QStringLiteral("ctrl+alt+b")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return maps.closed() == 1; }, SettleMs)) << "the screen's Ctrl+Alt+B went nowhere; " << DesktopFocusReport();
        // The Map gone, the window manager hands the keyboard back, the main window raised above
        // the tool window; the operator clicks into the tool window again and the very first
        // press of the key answers there.
        screen->window()->raise();
        screen->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == screen->window(); }, SettleMs))
            << "the main window never became the active window; " << DesktopFocusReport();
        std::string why;
        ASSERT_TRUE(ClickOnDesktop(tool, QPoint(tool->width() / 2, 4), &why)) << why;
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == tool; }, SettleMs))
            << "the click did not give it the keyboard; " << DesktopFocusReport();
        ASSERT_TRUE(PressKeysOnDesktop(QStringLiteral("ctrl+alt+b")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return maps.closed() == 2; }, SettleMs))
            << "the first Ctrl+Alt+B after the Map went nowhere; " << DesktopFocusReport();
        // Shown again, the window carries each of the screen's shortcuts once.
        window.open();
        EXPECT_EQ(tool->actions().count(screen->ActionViewMap), 1);
    }
    screen->CloseIPCameraForm();
    screen->CloseTrafficSignalForm();
    screen->ActionEnableSplitWeighing->setChecked(false);
    screen->ActionEnableSplitWeighingExecute();
}

} // namespace
