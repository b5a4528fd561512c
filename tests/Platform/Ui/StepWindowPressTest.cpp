// A button pressed just before the database's preparation begins a step, and let go while the
// step goes on: the step's window would come up between the press and the release, and the
// window it blocks would drop the release, so the button stayed down and its click was lost (an
// Email click on the grain screen while it made its tables). The click reaches the button, and
// the window still shows while the step lasts.
#include <QApplication>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "support/Operator/ProgressBeside.h"
#include "support/WaitFor.h"

namespace {

// A loaded machine shows and activates windows late; a wait ends as soon as it holds.
constexpr int SettleMs = 30000;

TEST(StepWindowPress, AClickWhoseReleaseComesDuringAStepReachesItsButton)
{
    ScreenWithAButton screen(QStringLiteral("Email"));
    QPushButton *email = screen.button();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.screen(), SettleMs));
    int clicks = 0;
    QSemaphore clicked;
    QObject::connect(email, &QPushButton::clicked, [&] {
        ++clicks;
        clicked.release();
    });

    QTest::mousePress(email, Qt::LeftButton);
    ASSERT_TRUE(email->isDown());
    // Let go once the step has run longer than the window's delay, while it goes on.
    QTimer::singleShot(700, email, [email] { QTest::mouseRelease(email, Qt::LeftButton); });
    bool windowShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { windowShown = windowShown || ShownProgressWindow(); });
    watch.start(10);
    WorkerOnThread worker;
    // The step ends once the click came, a while after it so that the window has its chance.
    Ui::RunStepBeside(worker.worker(), QStringLiteral("Database"), QStringLiteral("Preparing the database..."), [&] {
        if (clicked.tryAcquire(1, SettleMs))
            QThread::msleep(500);
    });
    EXPECT_EQ(clicks, 1) << "the release never reached the button";
    EXPECT_FALSE(email->isDown()) << "the button stays down";
    EXPECT_TRUE(windowShown) << "the step's window never showed";
    EXPECT_TRUE(WaitFor([] { return ShownProgressWindow() == nullptr; }, SettleMs)) << "the step's window stays";
}

} // namespace
