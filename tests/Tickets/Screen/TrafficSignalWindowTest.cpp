// The weighing screen opens the traffic-signal window beside it when this computer has an I/O
// module, here the I/O simulator as a process of its own.
#include <QAction>
#include <QTest>

#include "Devices/Screens/FormTrafficSignal.h"
#include "Devices/Screens/FrameTrafficSignal.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Devices/ToolProcess.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "TicketScreenFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Display/DesktopInput.h"
#include "support/Display/RunOnX.h"

namespace {

class TrafficSignalWindowTest : public TicketScreenFixture {
protected:
    // The module's outputs after its last change: the last "OUTPUTS" line before it goes quiet.
    static QString settledOutputs(Tool &module)
    {
        QString last;
        for (QString line = module.nextLine(3000); !line.isEmpty(); line = module.nextLine(400))
            if (line.startsWith(QLatin1String("OUTPUTS ")))
                last = line;
        return last;
    }
    static void setModuleAddress(const QString &address)
    {
        TWeighOutSettings settings;
        settings.IODeviceIPAddress = address;
        settings.Save();
    }
    void TearDown() override
    {
        TicketScreenFixture::TearDown();
        setModuleAddress(QString());
    }
};

TEST_F(TrafficSignalWindowTest, WithoutAModuleAddressNoWindowOpens)
{
    makeScreen();
    screen->ShowTrafficSignalForm();
    EXPECT_EQ(screen->findChild<TFormTrafficSignal *>(), nullptr);
}

TEST_F(TrafficSignalWindowTest, TheScreenKeepsOneWindowOnTheModuleAndAPressLightsTheLamp)
{
    Tool module(VENDREL_IO_SIM, {});
    const QString listen = module.lineStarting(QStringLiteral("LISTEN "), 5000);
    ASSERT_FALSE(listen.isEmpty());
    const QString address = QStringLiteral("127.0.0.1:") + listen.mid(7);
    makeScreen(TicketEngine::SQLite, {}, [&] { setModuleAddress(address); });

    screen->ShowTrafficSignalForm();
    screen->ShowTrafficSignalForm();
    const QList<TFormTrafficSignal *> windows = screen->findChildren<TFormTrafficSignal *>();
    ASSERT_EQ(windows.size(), 1) << "a second show reuses the window";
    TFormTrafficSignal *window = windows.first();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->FrameTrafficSignal()->DeviceAddress(), address);
    ASSERT_TRUE(SeaMAXIsDeviceOpen());

    Ui::ImageSlider *slider = window->FrameTrafficSignal()->dxImageSliderTrafficSignal;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() * 5 / 6));
    EXPECT_EQ(settledOutputs(module), QLatin1String("OUTPUTS 0x04")) << "the green lamp alone";

    screen->CloseTrafficSignalForm();
    EXPECT_EQ(screen->findChild<TFormTrafficSignal *>(), nullptr);
    EXPECT_EQ(settledOutputs(module), QLatin1String("OUTPUTS 0x00")) << "the lamps go dark with the window";
    EXPECT_FALSE(SeaMAXIsDeviceOpen());
}

// On a desktop with its window manager: the window opens beside the screen without taking the
// keyboard from it. The screen stays the active window and a shortcut of the screen's window
// answers the keyboard at once, as the operator expects of the screen just opened (the screen's
// own ctrl+alt+B opens the Map, a window of its own, so an action of the test's stands for it).
TEST_F(TrafficSignalWindowTest, TheWindowOpensBesideTheScreenWhichKeepsTheKeyboard)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const OnXRun run = RunCurrentTestOnDesktop();
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    constexpr int SettleMs = 30000;
    Tool module(VENDREL_IO_SIM, {});
    const QString listen = module.lineStarting(QStringLiteral("LISTEN "), 5000);
    ASSERT_FALSE(listen.isEmpty());
    makeScreen(TicketEngine::SQLite, {}, [&] { setModuleAddress(QStringLiteral("127.0.0.1:") + listen.mid(7)); });
    QWidget *window = screen->window();
    auto *shortcut = new QAction(QStringLiteral("Shortcut"), window);
    shortcut->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+J")));
    window->addAction(shortcut);
    int pressed = 0;
    QObject::connect(shortcut, &QAction::triggered, [&] { ++pressed; });
    window->resize(1024, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, SettleMs)) << "the screen is not active at first";

    screen->ShowTrafficSignalForm();
    auto *signal = screen->findChild<TFormTrafficSignal *>();
    ASSERT_NE(signal, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(signal, SettleMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, SettleMs))
        << "the screen lost the keyboard; " << DesktopFocusReport();
    // The operator presses the shortcut on the keyboard, through the X server.
    ASSERT_TRUE(PressKeysOnDesktop(QStringLiteral("ctrl+alt+j")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == 1; }, SettleMs)) << "the screen's shortcut did nothing; " << DesktopFocusReport();
    screen->CloseTrafficSignalForm();
}

} // namespace
