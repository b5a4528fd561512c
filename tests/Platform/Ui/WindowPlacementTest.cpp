// A window's place brought inside the work area, frame and title bar included: a place kept on
// a larger screen or another monitor, and the view command that sizes a window to the work area.
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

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

// The window manager of a loaded machine: it answers nothing for a while, then all it was asked
// meanwhile at once. The X server is held for this program's connection alone.
class WindowManagerHeld {
public:
    WindowManagerHeld() : m_connection(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection())
    {
        xcb_grab_server(m_connection);
        xcb_flush(m_connection);
    }
    ~WindowManagerHeld() { release(); }
    void release()
    {
        if (!m_connection)
            return;
        xcb_ungrab_server(m_connection);
        xcb_flush(m_connection);
        m_connection = nullptr;
    }

private:
    xcb_connection_t *m_connection;
};

// Longer than any while a program might give a window manager to answer.
constexpr int LoadedMachineMs = 7000;

QString Described(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// What the X server and the window manager hold of the window, for a failure to say.
QString OnTheServer(const QWidget &window)
{
    const std::optional<QMargins> frame = Ui::AnnouncedFrameMargins(&window);
    const std::optional<bool> large = Ui::AnnouncedMaximisedOrFullScreen(&window);
    return QStringLiteral("at %1, frame %2, %3 for the window manager, state %4 for the program, %5, %6")
        .arg(Described(Ui::BoundsOnTheServer(&window).value_or(QRect())),
             frame ? QStringLiteral("%1,%2,%3,%4").arg(frame->left()).arg(frame->top()).arg(frame->right()).arg(frame->bottom())
                   : QStringLiteral("not announced"),
             large ? (*large ? QStringLiteral("maximised or full screen") : QStringLiteral("normal")) : QStringLiteral("no state"),
             QString::number(int(window.windowState())), window.isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
             window.windowFlags().testFlag(Qt::FramelessWindowHint) ? QStringLiteral("frameless") : QStringLiteral("with a border"));
}

// A window larger than half the screen, as the main window is, framed by openbox; maximised as
// it shows, as the main window starts, when asked.
void ShowFramed(QWidget &window, Qt::WindowState state)
{
    window.setMinimumSize(300, 180);
    window.setGeometry(60, 50, 700, 450);
    window.setWindowState(state);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ui::AnnouncedFrameMargins(&window).has_value(); }, 15000)) << "openbox never framed the window";
    if (state == Qt::WindowMaximized) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry().width() > 700; }, 15000)) << "openbox never maximised the window";
    }
}

// The window's frame, where the window manager has it, once the program has stopped answering
// the window manager for it; and once more after a round of the window manager's answers.
QRect SettledFrame(QWidget &window)
{
    const auto watched = [&] { return window.findChild<QObject *>(QStringLiteral("NormalPlaceHeld")) != nullptr; };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watched(); }, 30000)) << "the program never let the window manager be";
    QTest::qWait(500);
    const std::optional<QMargins> frame = Ui::AnnouncedFrameMargins(&window);
    return frame ? window.geometry().marginsAdded(*frame) : QRect();
}

// Sized to the work area, the window's frame fills it: its title bar stays below a panel at the
// top, on the screen. From a normal window, and from a maximised one, which the window manager
// takes back to the place it kept for it first; with a window manager that answers at once and
// one that answers only after seconds.
TEST(WindowPlacement, SizedToTheWorkAreaTheFrameFillsIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const OnXRun run = RunCurrentTestOnDesktop(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect work(0, 40, SmallScreen.width(), SmallScreen.height() - 40);
    ASSERT_TRUE(AnnounceWorkArea(work));
    for (const Qt::WindowState before : {Qt::WindowNoState, Qt::WindowMaximized}) {
        for (const bool loaded : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(before == Qt::WindowMaximized ? "maximised" : "normal", loaded ? "a loaded machine" : "at once").toStdString());
            QWidget window;
            ASSERT_NO_FATAL_FAILURE(ShowFramed(window, before));
            WindowManagerHeld held;
            if (!loaded)
                held.release();
            Ui::SizeToWorkArea(&window);
            QTest::qWait(loaded ? LoadedMachineMs : 0);
            held.release();
            const QRect frame = SettledFrame(window);
            EXPECT_EQ(frame, work) << "the frame stands at " << Described(frame).toStdString();
            EXPECT_EQ(window.windowState(), Qt::WindowNoState);
        }
    }
}

// Leaving full screen, the window comes back framed at the place it had before, with a window
// manager that answers at once and one that answers only after seconds (which took the window
// back to the place it kept for it after the program had put it there). From a normal window,
// and from one whose place would no longer be whole on the screen (made on a larger one): it
// comes back inside the work area.
TEST(WindowPlacement, LeavingFullScreenTheWindowComesBackWhereItWas)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const OnXRun run = RunCurrentTestOnDesktop(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char *name;
        QRect before;
        bool whole;
    } places[] = {
        {"a place on the screen", QRect(60, 50, 700, 450), true},
        {"a place past the screen's right edge", QRect(600, 50, 700, 450), false},
    };
    for (const auto &place : places) {
        for (const bool loaded : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(place.name, loaded ? "a loaded machine" : "at once").toStdString());
            QWidget window;
            ASSERT_NO_FATAL_FAILURE(ShowFramed(window, Qt::WindowNoState));
            window.setGeometry(place.before);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Ui::BoundsOnTheServer(&window) == place.before; }, 15000));
            const Ui::WindowPlacement kept = Ui::EnterFullScreen(&window);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Ui::BoundsOnTheServer(&window) == QRect(QPoint(), SmallScreen); }, 15000))
                << "openbox never showed the window full screen";
            WindowManagerHeld held;
            if (!loaded)
                held.release();
            Ui::RestorePlacement(&window, kept);
            QTest::qWait(loaded ? LoadedMachineMs : 0);
            held.release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return Ui::AnnouncedFrameMargins(&window).value_or(QMargins()).top() > 0; }, 15000))
                << "openbox never framed the window again: " << OnTheServer(window).toStdString();
            const QRect frame = SettledFrame(window);
            if (place.whole)
                EXPECT_EQ(window.geometry(), place.before) << "the frame stands at " << Described(frame).toStdString();
            else
                EXPECT_TRUE(frame.right() == work.right() && window.geometry().top() == place.before.top() && window.size() == place.before.size())
                    << "moved no further than into the screen, the frame stands at " << Described(frame).toStdString();
            EXPECT_TRUE(work.contains(frame)) << "the frame stands at " << Described(frame).toStdString();
            EXPECT_EQ(window.windowState(), Qt::WindowNoState);
            EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
        }
    }
}

// A size preset the screen cannot hold fills the work area, centred, and no more; one it holds
// keeps the window's place, moved only as far as keeps it whole. From a normal window and from a
// maximised one, on the notebook's screen and on the office's.
TEST(WindowPlacement, ASizeLargerThanTheScreenIsFittedAndCentred)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        for (const QSize &screen : {SmallScreen, QSize(1366, 768)}) {
            const OnXRun run = RunCurrentTestOnDesktop(screen);
            EXPECT_TRUE(run.passed) << run.output.toStdString();
        }
        return;
    }
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        QSize preset;
        bool fits;
    } presets[] = {{{512, 384}, true}, {{1024, 768}, false}, {{1366, 768}, false}, {{1920, 1080}, false}};
    for (const Qt::WindowState before : {Qt::WindowNoState, Qt::WindowMaximized}) {
        for (const auto &preset : presets) {
            SCOPED_TRACE(QStringLiteral("%1 from %2").arg(Described(QRect(QPoint(), preset.preset)), before == Qt::WindowMaximized ? "maximised" : "normal").toStdString());
            QWidget window;
            ASSERT_NO_FATAL_FAILURE(ShowFramed(window, before));
            const QRect normal = window.normalGeometry().isValid() && before == Qt::WindowMaximized ? window.normalGeometry() : window.geometry();
            Ui::SizeWithinWorkArea(&window, preset.preset);
            const QRect frame = SettledFrame(window);
            EXPECT_TRUE(work.contains(frame)) << "the frame stands at " << Described(frame).toStdString() << " on " << Described(work).toStdString();
            EXPECT_EQ(window.windowState(), Qt::WindowNoState);
            if (preset.fits) {
                EXPECT_EQ(window.size(), preset.preset);
                EXPECT_EQ(window.geometry().topLeft(), normal.topLeft()) << "a preset that fits keeps the window's place";
            } else {
                // As large as the screen holds it, and in its middle.
                EXPECT_TRUE(frame.width() == work.width() || frame.height() == work.height()) << Described(frame).toStdString();
                EXPECT_LE(std::abs(frame.center().x() - work.center().x()), 1) << Described(frame).toStdString();
                EXPECT_LE(std::abs(frame.center().y() - work.center().y()), 1) << Described(frame).toStdString();
            }
        }
    }
}

} // namespace
