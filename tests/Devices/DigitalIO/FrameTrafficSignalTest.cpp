#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

#include "DigitalIOFixture.h"
#include "Devices/DigitalIO/DigitalIOLayer.h"
#include "Devices/Screens/FormTrafficSignal.h"
#include "Devices/Screens/FrameTrafficSignal.h"
#include "ModbusServerThread.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Controls/Led.h"
#include "support/Fakes/SilentServer.h"
#include "support/Operator/WindowAnswers.h"
#include "support/WaitFor.h"

namespace {

class FrameTrafficSignalTest : public DigitalIOFixture {
protected:
    // The window of the weighing screens on the server's module, shown and connected.
    std::unique_ptr<TFormTrafficSignal> openWindow(const ModbusServerThread &server)
    {
        setCandidates(server.address(), QString());
        auto window = std::make_unique<TFormTrafficSignal>();
        window->OpenDevice(server.address());
        window->show();
        return window;
    }
    static Ui::ImageSlider *slider(TFormTrafficSignal &window) { return window.FrameTrafficSignal()->dxImageSliderTrafficSignal; }
};

TEST_F(FrameTrafficSignalTest, APressLightsTheLampOfItsThird)
{
    struct Case {
        int y;
        quint8 coils;
        int picture;
    };
    const Case cases[] = {{99, 0x01, 0}, {100, 0x02, 1}, {199, 0x02, 1}, {200, 0x04, 2}, {299, 0x04, 2}, {0, 0x01, 0}};
    ModbusServerThread server;
    server.setCoils(0x08);
    auto window = openWindow(server);
    ASSERT_TRUE(SeaMAXIsDeviceOpen());
    ASSERT_TRUE(slider(*window)->isEnabled());
    slider(*window)->setFixedHeight(300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(slider(*window)->height(), 300);
    for (const Case &c : cases) {
        QTest::mousePress(slider(*window), Qt::LeftButton, {}, QPoint(20, c.y));
        EXPECT_EQ(server.coils(), 0x08 | c.coils) << "press at y = " << c.y << "; output 4 is no lamp";
        EXPECT_EQ(slider(*window)->itemIndex(), c.picture) << c.y;
    }
    QTest::mousePress(slider(*window), Qt::RightButton, {}, QPoint(20, 250));
    EXPECT_EQ(server.coils(), 0x08 | 0x01) << "only the left button switches lamps";
}

TEST_F(FrameTrafficSignalTest, ThePictureSetFromCodeSwitchesTheLamps)
{
    ModbusServerThread server;
    auto window = openWindow(server);
    ASSERT_TRUE(SeaMAXIsDeviceOpen());
    slider(*window)->setItemIndex(TFrameTrafficSignal::GreenLit);
    EXPECT_EQ(server.coils(), 0x04);
    slider(*window)->setItemIndex(TFrameTrafficSignal::AllDark);
    EXPECT_EQ(server.coils(), 0x00);
}

TEST_F(FrameTrafficSignalTest, AFailedPingClosesAndSearchesAgainInOneStep)
{
    ModbusServerThread server;
    auto window = openWindow(server);
    TFrameTrafficSignal *frame = window->FrameTrafficSignal();
    ASSERT_TRUE(SeaMAXIsDeviceOpen());
    EXPECT_TRUE(frame->JvLEDSeaMAXStatus->isActive());
    EXPECT_TRUE(frame->TimerKeepAlive->isActive());
    EXPECT_EQ(frame->TimerKeepAlive->interval(), 10000);
    const TSeaMAXHandle search = SeaMAXSearchHandle;

    frame->TimerKeepAliveTimer();
    EXPECT_TRUE(SeaMAXIsDeviceOpen()) << "a module that answers stays open";

    server.stop();
    frame->TimerKeepAliveTimer();
    EXPECT_FALSE(SeaMAXIsDeviceOpen());
    EXPECT_NE(SeaMAXSearchHandle, 0u);
    EXPECT_NE(SeaMAXSearchHandle, search) << "a new search";
    EXPECT_FALSE(slider(*window)->isEnabled());
    EXPECT_FALSE(frame->JvLEDSeaMAXStatus->isOn());
    EXPECT_FALSE(frame->JvLEDSeaMAXStatus->isActive());
    frame->TimerKeepAliveTimer();
    EXPECT_FALSE(slider(*window)->isEnabled()) << "nothing answers the new search";
}

TEST_F(FrameTrafficSignalTest, AFailedOpenEndsTheSearchAndTheOpenIsTriedTwoStepsLater)
{
    ModbusServerThread server;
    // The search's probe is let in, the open after it is not.
    server.refuseConnection(2);
    setCandidates(server.address(), QString());
    TFrameTrafficSignal frame;
    frame.TimerKeepAlive->setInterval(50);
    frame.OpenDevice(server.address());
    EXPECT_EQ(server.connectionLog(), (QStringList{QStringLiteral("accept"), QStringLiteral("refuse")}));
    EXPECT_FALSE(SeaMAXIsDeviceOpen());
    EXPECT_EQ(SeaMAXSearchHandle, 0u) << "the failed open ended the search";
    EXPECT_FALSE(frame.dxImageSliderTrafficSignal->isEnabled());

    ASSERT_TRUE(WaitFor([] { return SeaMAXIsDeviceOpen(); }, 5000));
    // The step between only started a search: it made no connection.
    EXPECT_EQ(server.connectionLog(),
              (QStringList{QStringLiteral("accept"), QStringLiteral("refuse"), QStringLiteral("accept"), QStringLiteral("accept")}));
    EXPECT_TRUE(frame.dxImageSliderTrafficSignal->isEnabled());
    EXPECT_EQ(frame.FoundDevices(), QStringList{server.address()});
}

TEST_F(FrameTrafficSignalTest, TheWindowRefusesToCloseAndFreeingItDarkensTheLamps)
{
    ModbusServerThread server;
    server.setCoils(0x0C);
    auto window = openWindow(server);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->windowFlags() & Qt::Tool);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window->windowTitle(), QLatin1String("Traffic Signal"));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(SeaMAXIsDeviceOpen());

    window.reset();
    EXPECT_EQ(server.coils(), 0x08) << "the three lamps are off, output 4 is left alone";
    EXPECT_FALSE(SeaMAXIsDeviceOpen());
    EXPECT_EQ(SeaMAXSearchHandle, 0u);
}

TEST_F(FrameTrafficSignalTest, TheWindowComesBackWhereItWasWhileThatIsOnTheScreen)
{
    ModbusServerThread server;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Else its frame stands 24 and 48 from the corner of the work area.
    const QPoint corner = work.bottomRight() - QPoint(24, 48);
    const struct {
        QRect kept;
        bool usedAgain;
        const char *why;
    } cases[] = {
        {QRect(40, 60, 150, 260), true, "a place on the screen"},
        {QRect(-300, 40, 150, 260), false, "off its left edge"},
        {QRect(work.right() - 100, 40, 150, 260), false, "half past its right edge (kept on a wider screen)"},
    };
    for (const auto &row : cases) {
        {
            auto window = openWindow(server);
            window->setGeometry(row.kept);
        }
        auto window = openWindow(server);
        EXPECT_EQ(window->size(), QSize(150, 260)) << row.why;
        if (row.usedAgain)
            EXPECT_EQ(window->geometry().topLeft(), row.kept.topLeft()) << row.why;
        else
            EXPECT_EQ(window->frameGeometry().bottomRight(), corner) << row.why;
    }
}

// The module's address and the search list's take the connection and never answer (the module
// hangs): the window's first keep-alive step asks them all at once beside the window, which
// answers and runs its timers meanwhile, and the signal stays dark and unclickable.
TEST_F(FrameTrafficSignalTest, AKeepAliveStepOnModulesThatNeverAnswerLeavesTheWindowAnswering)
{
    SilentServer silent[3];
    QStringList addresses;
    for (const SilentServer &server : silent) {
        ASSERT_TRUE(server.isListening());
        addresses << QStringLiteral("127.0.0.1:%1").arg(server.port());
    }
    setCandidates(addresses.at(0), addresses.mid(1).join(QLatin1Char(',')));
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    auto window = std::make_unique<TFormTrafficSignal>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    int ticks = 0;
    QTimer ticking;
    ticking.callOnTimeout([&] { ++ticks; });
    ticking.start(20);
    WindowAnswers::longestStallMs();
    QElapsedTimer took;
    took.start();
    window->OpenDevice(addresses.at(0));
    const qint64 tookMs = took.elapsed();
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms while the modules were asked";
    EXPECT_GE(ticks, 3) << "the window's timers stopped while the modules were asked";
    EXPECT_LT(tookMs, 3 * DigitalIO::AnswerTimeoutMs) << "the modules were asked one after another";
    EXPECT_FALSE(SeaMAXIsDeviceOpen());
    EXPECT_FALSE(slider(*window)->isEnabled());
    EXPECT_FALSE(window->FrameTrafficSignal()->JvLEDSeaMAXStatus->isOn());
}

} // namespace
