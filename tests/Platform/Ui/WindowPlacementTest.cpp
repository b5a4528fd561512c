// A window's place brought inside the work area, frame and title bar included: a place kept on
// a larger screen or another monitor, and the view command that sizes a window to the work area.
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "Platform/Ui/Core/WindowManagerFrame.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "support/Display/RunOnX.h"
#include "support/Display/WindowFit.h"

namespace {

TEST(WindowPlacement, BoundsComeInsideTheWorkAreaWithTheirFrame)
{
    const QMargins frame(1, 20, 1, 5);
    const QRect notebook(0, 0, 1024, 600);
    // A panel across the top of a second monitor.
    const QRect secondMonitor(1366, 32, 1366, 736);
    const struct {
        const char *name;
        QRect kept;
        QRect work;
        QRect inside;
    } cases[] = {
        {"inside stays", QRect(100, 80, 640, 480), notebook, QRect(100, 80, 640, 480)},
        {"the client at the corner, its title bar above the screen", QRect(0, 0, 640, 480), notebook, QRect(1, 20, 640, 480)},
        {"larger than the screen", QRect(40, 30, 1300, 700), notebook, QRect(1, 20, 1022, 575)},
        {"past the right and bottom edges", QRect(800, 400, 640, 480), notebook, QRect(383, 115, 640, 480)},
        {"under the panel of another monitor", QRect(1400, 0, 900, 600), secondMonitor, QRect(1400, 52, 900, 600)},
        {"the whole work area of another monitor", QRect(1366, 0, 1366, 768), secondMonitor, QRect(1367, 52, 1364, 711)},
    };
    for (const auto &c : cases) {
        const QRect inside = Ui::BoundsInside(c.kept, frame, c.work);
        EXPECT_EQ(inside, c.inside) << c.name;
        EXPECT_TRUE(c.work.contains(inside.marginsAdded(frame))) << c.name;
    }
}

// The work area the window manager announces, as a panel across the top of the screen leaves it.
bool AnnounceWorkArea(const QRect &area)
{
    const QString value = QStringLiteral("%1,%2,%3,%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    if (QProcess::execute(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"), QStringLiteral("32c"),
                                                    QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"), value})
        != 0)
        return false;
    return QTest::qWaitFor([area] { return QGuiApplication::primaryScreen()->availableGeometry() == area; }, 5000);
}

// Sized to the work area, the window's frame fills it: its title bar stays below a panel at the
// top, on the screen.
TEST(WindowPlacement, SizedToTheWorkAreaTheFrameFillsIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const OnXRun run = RunCurrentTestOnDesktop(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect work(0, 40, SmallScreen.width(), SmallScreen.height() - 40);
    ASSERT_TRUE(AnnounceWorkArea(work));
    // From a normal window, and from a maximised one, which the window manager takes back to
    // the place it kept for it first.
    for (const Qt::WindowState before : {Qt::WindowNoState, Qt::WindowMaximized}) {
        SCOPED_TRACE(int(before));
        QWidget window;
        // Larger than half the screen, as the main window is.
        window.setMinimumSize(700, 180);
        window.setGeometry(60, 50, 900, 450);
        // Maximised as it shows, as the main window starts.
        window.setWindowState(before);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Ui::AnnouncedFrameMargins(&window).has_value(); }, 15000)) << "openbox never framed the window";
        if (before == Qt::WindowMaximized)
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry().width() > 900; }, 15000)) << "openbox never maximised the window";

        Ui::SizeToWorkArea(&window);
        QRect frame;
        const bool filled = QTest::qWaitFor(
            [&] {
                frame = window.geometry().marginsAdded(*Ui::AnnouncedFrameMargins(&window));
                return frame == work;
            },
            15000);
        EXPECT_TRUE(filled) << "the frame stands at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // Still so once the program no longer watches the window manager: nothing moves it away
        // again.
        QTest::qWait(5500);
        frame = window.geometry().marginsAdded(*Ui::AnnouncedFrameMargins(&window));
        EXPECT_EQ(frame, work) << "the frame went to " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
}

} // namespace
