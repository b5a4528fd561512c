// A button pressed as work beside the window begins (a row pressed in a list whose details are
// read beside it, a timer's read under the hand) and let go while the work goes on. The release
// comes as the window system brings it, queued behind the work's wait: a progress window shown
// meanwhile took the focus from the button and blocked it, so the button popped up and its click
// was lost. The click reaches the button once the work is over, never in the middle of it; work
// that lasts still shows its progress window, with Cancel, soon enough.
#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "support/Operator/ProgressBeside.h"
#include "support/WaitFor.h"

namespace {

constexpr int SettleMs = 30000;

// When the hand lets go, and how long the work lasts.
enum class LetGo { DuringTheWork, AfterTheWork };

struct Case {
    const char *name;
    LetGo letGo;
    int workMs;
    bool windowShows; // the progress window shows while the work lasts
};

class WorkBesidePress : public ::testing::TestWithParam<Case> {};

// A press or release as the window system brings it: queued, read when the window's thread
// takes user input again.
void sendFromTheWindowSystem(QWidget *button, QEvent::Type type, Qt::MouseButtons held)
{
    const QPoint local = button->rect().center();
    const QPoint global = button->mapToGlobal(local);
    QWindow *window = button->window()->windowHandle();
    QWindowSystemInterface::handleMouseEvent(window, button->mapTo(button->window(), local), global, held, Qt::LeftButton, type);
}

TEST_P(WorkBesidePress, TheClickReachesTheButtonOnceTheWorkIsOver)
{
    ScreenWithAButton screen(QStringLiteral("Unload"));
    QPushButton *unload = screen.button();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.screen(), SettleMs));
    QCursor::setPos(unload->mapToGlobal(unload->rect().center()));

    std::atomic_bool working{false};
    int clicks = 0;
    int clicksDuringTheWork = 0;
    QObject::connect(unload, &QPushButton::clicked, [&] {
        ++clicks;
        clicksDuringTheWork += working ? 1 : 0;
    });
    sendFromTheWindowSystem(unload, QEvent::MouseButtonPress, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return unload->isDown(); }, SettleMs));

    const Case &c = GetParam();
    bool windowShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { windowShown = windowShown || ShownProgressBeside(); });
    watch.start(10);
    // Let go as the user does, a moment into the work, the release queued behind it.
    QTimer hand;
    hand.setSingleShot(true);
    QObject::connect(&hand, &QTimer::timeout, [&] { sendFromTheWindowSystem(unload, QEvent::MouseButtonRelease, Qt::NoButton); });
    if (c.letGo == LetGo::DuringTheWork)
        hand.start(700);
    const bool ran = Ui::RunBeside(
        QStringLiteral("Reading"), QStringLiteral("Reading the details of the chosen row..."),
        [&](const std::atomic_bool &) {
            working = true;
            QThread::msleep(c.workMs);
            working = false;
        },
        500);
    watch.stop();
    ASSERT_TRUE(ran);
    EXPECT_EQ(windowShown, c.windowShows) << "the work's progress window " << (c.windowShows ? "never showed" : "showed under the hand");
    EXPECT_EQ(clicksDuringTheWork, 0) << "the click ran in the middle of the work";
    if (c.letGo == LetGo::AfterTheWork) {
        EXPECT_TRUE(unload->isDown()) << "a button still held was let go";
        EXPECT_EQ(clicks, 0);
        sendFromTheWindowSystem(unload, QEvent::MouseButtonRelease, Qt::NoButton);
    }
    if (c.windowShows) {
        // Past the wait for the hand the work's Cancel matters more than the click; the button
        // is not left down.
        EXPECT_TRUE(WaitFor([&] { return !unload->isDown(); }, SettleMs)) << "the button stays down";
        return;
    }
    EXPECT_TRUE(WaitFor([&] { return clicks > 0; }, SettleMs)) << "the release never reached the button";
    QTest::qWait(100);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(unload->isDown()) << "the button stays down";
}

INSTANTIATE_TEST_SUITE_P(LetGo, WorkBesidePress,
                         ::testing::Values(Case{"DuringAWorkPastTheWindowsDelay", LetGo::DuringTheWork, 1300, false},
                                           Case{"AfterTheWork", LetGo::AfterTheWork, 1300, false},
                                           Case{"DuringAWorkPastTheWaitForTheHand", LetGo::DuringTheWork, 3500, true}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
