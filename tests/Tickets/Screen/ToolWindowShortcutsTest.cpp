// The weighing screen's tool windows (its cameras, its traffic signal, its split weighing) are
// windows of their own beside it. With the focus in one of them, the screen's keyboard
// shortcuts still answer: the operator who clicked into the cameras presses the screen's keys
// as before.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Cameras/Screens/FormIPCamera.h"
#include "Devices/Screens/FormTrafficSignal.h"
#include "Devices/ToolProcess.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Settings/WeighOutSettings.h"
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == tool; }, SettleMs));

        // The screen's Map, on its key, from inside the tool window: the Map window opens (and
        // is closed again as it shows).
        int mapsShown = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->inherits("TFormMap")) {
                ++mapsShown;
                modal->close();
            }
        });
        closer.start(10);
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+b")}), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return mapsShown == 1; }, 10000)) << "the screen's Ctrl+Alt+B went nowhere";
        // The Map gone, the window manager hands the keyboard back, the main window raised above
        // the tool window; the operator clicks into the tool window again and the very first
        // press of the key answers there.
        screen->window()->raise();
        screen->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == screen->window(); }, SettleMs));
        const QPoint inside = tool->mapToGlobal(QPoint(tool->width() / 2, 4));
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(inside.x()),
                                                                QString::number(inside.y()), QStringLiteral("click"), QStringLiteral("1")}),
                  0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == tool; }, SettleMs)) << "the click did not reach it";
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+b")}), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return mapsShown == 2; }, 10000)) << "the first Ctrl+Alt+B after the Map went nowhere";
        closer.stop();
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
