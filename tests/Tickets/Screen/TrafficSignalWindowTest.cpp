// The weighing screen opens the traffic-signal window beside it when this computer has an I/O
// module, here the I/O simulator as a process of its own.
#include <QTest>

#include "Devices/Screens/FormTrafficSignal.h"
#include "Devices/Screens/FrameTrafficSignal.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Devices/ToolProcess.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "TicketScreenFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"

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

} // namespace
