// Each window of its own the program opens beside its main window, on a notebook's screen of
// 1024 x 600 with openbox, after a site used it on an office monitor of 1366 x 768: it opens
// whole on the screen, keeps a place that is on it, follows the work area when it shrinks, and
// stays above the main window.
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

#include "App/FormMainParts.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Devices/Screens/FormTrafficSignal.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Media/Screens/Map/FormMap.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Core/WindowManagerFrame.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Platform/Ui/Navigation/StatusBar.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "ProgramOnTheDesktop.h"
#include "SiteCameras.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/ReferenceTerminal/Screens/FormUnattended.h"
#include "support/Display/DesktopInput.h"
#include "support/Display/WindowFit.h"
#include "support/Display/WindowManagerView.h"
#include "support/Operator/Dialogs.h"

namespace {

struct OwnWindow {
    const char *name;
    // Opens the window as the program does, with the main window as its owner.
    std::function<QWidget *(QWidget *mainWindow)> open;
    // A window that stands apart from the main window (its own taskbar button, on a second
    // monitor if there is one) is not tied to it.
    bool standsApart = false;
};

const OwnWindow ownWindows[] = {
    {"Cameras", [](QWidget *main) -> QWidget * { return new TFormIPCamera(main); }},
    {"Traffic Signal", [](QWidget *main) -> QWidget * { return new TFormTrafficSignal(main); }},
    // The weighing screens make it without a parent.
    {"Split Weigh", [](QWidget *) -> QWidget * { return new TFormSplitWeigh(nullptr); }},
    {"Map", [](QWidget *) -> QWidget * { return Ui::Create<TFormMap>(nullptr); }},
    {"Send Email", [](QWidget *main) -> QWidget * { return Ui::Create<TFormSendEmail>(main); }},
    {"Unattended terminal", [](QWidget *main) -> QWidget * { return Ui::Create<TFormUnattended>(main); }, true},
};

// The size the window opens at before it is placed.
QSize OpenSizeOf(const OwnWindow &kind, QWidget *mainWindow)
{
    const std::unique_ptr<QWidget> window(kind.open(mainWindow));
    return window->size();
}

class OwnWindowsStayOnScreen : public ProgramOnTheDesktop {
protected:
    // The place the site gave the window on the larger screen, kept in its settings file as the
    // program keeps it when the window goes.
    static void keepPlace(const OwnWindow &kind, QWidget *main, const QRect &place)
    {
        QWidget *window = kind.open(main);
        window->setGeometry(place);
        window->findChild<Ui::PropertiesStore *>()->StoreTo();
        delete window;
    }
    // Opens the window again and waits for the window manager to frame and place it.
    QWidget *reopen(const OwnWindow &kind)
    {
        QWidget *window = kind.open(form);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
        WaitUntilFramed(window);
        settle();
        return window;
    }
    // Two cameras of the simulator at the site's scale, "Gate" and "Yard", whose pictures the
    // weighing screen takes: it shows them in its Cameras window.
    static void giveTheScaleTwoCameras(std::vector<std::unique_ptr<CameraSimulator>> &simulators)
    {
        ASSERT_NO_FATAL_FAILURE(SiteCameras::DefineOnSimulators(simulators, 2));
        TWeighOutSettings settings;
        settings.IPCameraCaptureEnabled = true;
        settings.Save();
    }
    static bool wholeOn(const QRect &area, const QWidget *window) { return area.contains(FrameOnScreen(window)); }
    // The work area the window manager announces, as a panel taking the screen's lower part
    // would leave it.
    static bool announceWorkArea(const QRect &area)
    {
        const QString value = QStringLiteral("%1,%2,%3,%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        if (QProcess::execute(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"),
                                                        QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"), value})
            != 0)
            return false;
        return QTest::qWaitFor([area] { return workArea() == area; }, 5000);
    }
};

TEST_F(OwnWindowsStayOnScreen, AtTheirPlaceOnlyWhileItIsOnTheScreenAndAboveTheMainWindow)
{
    if (ScreenSize() != SmallScreen) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect work = workArea();
    ASSERT_EQ(work.size(), SmallScreen) << "openbox leaves the whole screen without a panel";
    for (const OwnWindow &kind : ownWindows) {
        SCOPED_TRACE(kind.name);
        const QSize size = OpenSizeOf(kind, form);
        const struct {
            QRect kept;
            bool usedAgain;
            const char *why;
        } places[] = {
            {QRect(QPoint(1366 - 8 - size.width(), 768 - 8 - size.height()), size), false, "in the corner of a 1366 x 768 screen"},
            {QRect(20, 40, 1300, 700), false, "as large as a 1366 x 768 screen"},
            {QRect(QPoint(48, 70), size.boundedTo(work.size() - QSize(96, 140))), true, "a place on this screen"},
        };
        for (const auto &place : places) {
            SCOPED_TRACE(place.why);
            keepPlace(kind, form, place.kept);
            std::unique_ptr<QWidget> window(reopen(kind));
            EXPECT_TRUE(QTest::qWaitFor([&] { return wholeOn(work, window.get()); }, 5000)) << "opens at " << where(window.get());
            if (place.usedAgain)
                EXPECT_EQ(window->geometry(), place.kept) << "opens at " << where(window.get());
            else
                shoot(QStringLiteral("%1 kept %2").arg(QString::fromLatin1(kind.name), QString::fromLatin1(place.why)));
            ASSERT_TRUE(window->windowHandle());
            if (kind.standsApart)
                EXPECT_EQ(window->windowHandle()->transientParent(), nullptr) << "a terminal's window has a taskbar button of its own";
            else
                EXPECT_EQ(window->windowHandle()->transientParent(), form->windowHandle()) << "not kept above the main window";
        }
        // A panel comes to take 200 px at the foot (or the top) while the window shows there.
        const struct {
            QRect kept;
            QRect smaller;
            const char *why;
        } panels[] = {
            {QRect(QPoint(work.right() - 8 - size.width(), work.bottom() - 8 - size.height()), size), QRect(0, 0, work.width(), work.height() - 200),
             "a panel at the foot"},
            {QRect(QPoint(work.right() - 8 - size.width(), 40), size), QRect(0, 200, work.width(), work.height() - 200), "a panel at the top"},
        };
        for (const auto &panel : panels) {
            SCOPED_TRACE(panel.why);
            keepPlace(kind, form, panel.kept);
            std::unique_ptr<QWidget> window(reopen(kind));
            ASSERT_TRUE(QTest::qWaitFor([&] { return wholeOn(work, window.get()); }, 5000)) << "opens at " << where(window.get());
            const QRect before = window->geometry();
            ASSERT_TRUE(announceWorkArea(panel.smaller));
            EXPECT_TRUE(QTest::qWaitFor([&] { return wholeOn(panel.smaller, window.get()); }, 5000)) << "stays at " << where(window.get());
            // The panel goes: the window goes back to where it was.
            ASSERT_TRUE(announceWorkArea(work));
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry() == before && wholeOn(work, window.get()); }, 10000))
                << "not back at its place once the panel went, at " << where(window.get());
        }
    }
}

// Drags the window by its title bar through the X server, as the user does, by about the
// distance given (the window manager's edge resistance may take a few pixels); true once it has
// moved. On a loaded machine the window manager may still be placing the frame as the press
// comes, or miss the start of the move: the grip is taken once the frame stands still, and a
// drag that moved nothing is made again.
bool DragByTheTitleBar(QWidget *window, QPoint by)
{
    const auto xdotool = [](const QStringList &arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0; };
    const auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    const QPoint before = window->geometry().topLeft();
    const auto moved = [&] { return (window->geometry().topLeft() - before).manhattanLength() > by.manhattanLength() / 2; };
    for (int attempt = 0; attempt < 3; ++attempt) {
        QRect frame = FrameOnScreen(window);
        for (int look = 0; look < 20; ++look) {
            QTest::qWait(150);
            const QRect now = FrameOnScreen(window);
            if (now == frame)
                break;
            frame = now;
        }
        const QPoint grip(frame.center().x(), frame.top() + (window->geometry().top() - frame.top()) / 2);
        if (!xdotool(QStringList{QStringLiteral("mousemove")} + at(grip)) || !xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}))
            return false;
        // In steps, as a hand moves: the window manager starts a move past its drag threshold.
        for (int step = 1; step <= 5; ++step) {
            xdotool(QStringList{QStringLiteral("mousemove")} + at(grip + by * step / 5));
            QTest::qWait(50);
        }
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        if (QTest::qWaitFor(moved, 5000))
            return true;
    }
    return false;
}

// A panel takes the screen's foot while each window stands in its corner there. The program is
// left and started again while the panel is up: the window opens whole above the panel and,
// once the panel goes, stands at its place again (the place kept was the one it stood aside
// to). Dragged by the user while it stands aside, it stays where the user put it when the panel
// goes, and opens there next time.
TEST_F(OwnWindowsStayOnScreen, APlaceAPanelTookIsKeptAcrossARestartAndADragWhileAsideWins)
{
    if (ScreenSize() != SmallScreen) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect work = workArea();
    const QRect smaller(0, 0, work.width(), work.height() - 200);
    for (const OwnWindow &kind : ownWindows) {
        SCOPED_TRACE(kind.name);
        const QSize size = OpenSizeOf(kind, form).boundedTo(QSize(work.width() - 96, smaller.height() - 140));
        const QRect kept(QPoint(work.right() - 8 - size.width(), work.bottom() - 8 - size.height()), size);
        keepPlace(kind, form, kept);
        std::unique_ptr<QWidget> window(reopen(kind));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == kept && wholeOn(work, window.get()); }, 5000)) << "opens at " << where(window.get());
        ASSERT_TRUE(announceWorkArea(smaller));
        ASSERT_TRUE(QTest::qWaitFor([&] { return wholeOn(smaller, window.get()); }, 5000)) << "stays at " << where(window.get());
        // The program goes with the window aside, and comes again with the panel still up.
        window.reset();
        window.reset(reopen(kind));
        EXPECT_TRUE(QTest::qWaitFor([&] { return wholeOn(smaller, window.get()); }, 5000)) << "after the restart at " << where(window.get());
        ASSERT_TRUE(announceWorkArea(work));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry() == kept; }, 10000))
            << "not back at its place once the panel went after a restart, at " << where(window.get());

        // Aside again from its place, and dragged there by the user.
        window.reset();
        keepPlace(kind, form, kept);
        window.reset(reopen(kind));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == kept; }, 5000)) << "opens at " << where(window.get());
        ASSERT_TRUE(announceWorkArea(smaller));
        ASSERT_TRUE(QTest::qWaitFor([&] { return wholeOn(smaller, window.get()); }, 5000)) << "stays at " << where(window.get());
        settle();
        ASSERT_TRUE(DragByTheTitleBar(window.get(), QPoint(-30, 20))) << "the drag did not move it, at " << where(window.get());
        settle();
        const QRect dragged = window->geometry();
        ASSERT_TRUE(announceWorkArea(work));
        EXPECT_FALSE(QTest::qWaitFor([&] { return window->geometry() != dragged; }, 3000))
            << "went back over the user's drag, to " << where(window.get());
        window.reset();
        window.reset(reopen(kind));
        EXPECT_EQ(window->geometry(), dragged) << "opens at " << where(window.get());
        window.reset();
    }
}

// Each window dragged by the user against the screen's top left corner (the window manager holds
// the frame at the edges) opens there again: its frame, thinner than a guess made before the
// window manager frames it, does not make the place look off the screen.
TEST_F(OwnWindowsStayOnScreen, APlaceAgainstTheScreensEdgesIsKeptAcrossARestart)
{
    if (ScreenSize() != SmallScreen) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect work = workArea();
    for (const OwnWindow &kind : ownWindows) {
        SCOPED_TRACE(kind.name);
        const QSize size = OpenSizeOf(kind, form).boundedTo(work.size() - QSize(96, 140));
        keepPlace(kind, form, QRect(QPoint(48, 70), size));
        std::unique_ptr<QWidget> window(reopen(kind));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry().topLeft() == QPoint(48, 70); }, 5000)) << "opens at " << where(window.get());
        // Past the corner by a few pixels: the window manager's edge resistance stops the frame
        // at the edges.
        const QPoint pastTheCorner = work.topLeft() - FrameOnScreen(window.get()).topLeft() - QPoint(4, 4);
        ASSERT_TRUE(DragByTheTitleBar(window.get(), pastTheCorner)) << "the drag did not move it, at " << where(window.get());
        settle();
        const QRect frame = FrameOnScreen(window.get());
        ASSERT_TRUE(wholeOn(work, window.get()) && frame.left() - work.left() < 8 && frame.top() - work.top() < 8)
            << "not dragged against the edges, at " << where(window.get());
        const QRect dragged = window->geometry();
        window.reset();
        window.reset(reopen(kind));
        EXPECT_EQ(window->geometry(), dragged) << "opens at " << where(window.get());
        shoot(QStringLiteral("%1 against the corner after a restart").arg(QString::fromLatin1(kind.name)));
        window.reset();
    }
}

// A double click on the window's title bar, which the window manager takes for maximise or
// restore; whether the window then is in the state asked.
bool ToggleMaximised(QWidget *window, bool maximised)
{
    const QRect frame = FrameOnScreen(window);
    const QPoint title(frame.center().x(), frame.top() + (window->geometry().top() - frame.top()) / 2);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(title.x()),
                                                  QString::number(title.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                                                  QStringLiteral("2"), QStringLiteral("1")});
    return QTest::qWaitFor([&] { return window->isMaximized() == maximised; }, 10000);
}

// The X screen made another size, as a notebook's own screen takes over from an office monitor
// (the X server's screen can be made no larger than it started).
bool SetScreenSize(QSize size)
{
    const QString mode = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const auto xrandr = [](const QStringList &arguments) { return QProcess::execute(QStringLiteral("xrandr"), arguments) == 0; };
    // A mode the screen lists already is not made again.
    xrandr({QStringLiteral("--newmode"), mode, QStringLiteral("0"), QString::number(size.width()), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0"), QString::number(size.height()), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    xrandr({QStringLiteral("--addmode"), QStringLiteral("screen"), mode});
    if (!xrandr({QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"), mode}))
        return false;
    return QTest::qWaitFor([size] { return QGuiApplication::primaryScreen()->availableGeometry().size() == size; }, 10000);
}

// Each window of its own, put by the user against the screen's corner or in its middle,
// maximised and closed: one that keeps its state opens maximised, and restored from its title bar
// it stands at that place again, not a few pixels off; one that keeps its place alone opens at
// that place, normal. Maximised while the screen became smaller, and
// restored, it stands whole on the smaller screen.
TEST_F(OwnWindowsStayOnScreen, AMaximisedWindowIsRestoredToItsPlaceAfterARestartAndInsideASmallerScreen)
{
    if (ScreenSize() != OfficeScreen) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(OfficeScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect work = workArea();
    const QRect smaller(QPoint(), SmallScreen);
    for (const OwnWindow &kind : ownWindows) {
        const QString name = QString::fromLatin1(kind.name);
        // The windows that keep whether they were maximised open so again; the others (Traffic
        // Signal, Map, Send Email) keep their place alone, and open at it, normal.
        const bool keepsItsState = name == QLatin1String("Cameras") || name == QLatin1String("Split Weigh") || name == QLatin1String("Unattended terminal");
        SCOPED_TRACE(kind.name);
        const QSize size = OpenSizeOf(kind, form).boundedTo(smaller.size() - QSize(96, 140));
        for (const bool againstTheCorner : {true, false}) {
            SCOPED_TRACE(againstTheCorner ? "against the corner" : "in the middle");
            keepPlace(kind, form, QRect(QPoint(48, 70), size));
            std::unique_ptr<QWidget> window(reopen(kind));
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry().topLeft() == QPoint(48, 70); }, 5000)) << "opens at " << where(window.get());
            if (againstTheCorner) {
                const QPoint pastTheCorner = work.topLeft() - FrameOnScreen(window.get()).topLeft() - QPoint(4, 4);
                ASSERT_TRUE(DragByTheTitleBar(window.get(), pastTheCorner)) << "the drag did not move it, at " << where(window.get());
                settle();
            }
            const QRect place = window->geometry();
            ASSERT_TRUE(ToggleMaximised(window.get(), true)) << "not maximised, at " << where(window.get());
            settle();
            window.reset();
            window.reset(reopen(kind));
            if (keepsItsState) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }, 5000)) << "opens normal, at " << where(window.get());
                ASSERT_TRUE(ToggleMaximised(window.get(), false)) << "not restored, at " << where(window.get());
                settle();
            } else {
                EXPECT_FALSE(window->isMaximized()) << "opens maximised, at " << where(window.get());
            }
            EXPECT_EQ(window->geometry(), place) << "restored at " << where(window.get());
            shoot(QStringLiteral("%1 restored after a restart %2").arg(name, againstTheCorner ? QStringLiteral("against the corner") : QStringLiteral("in the middle")));
        }
        // In the office screen's lower right corner, beyond the notebook's screen.
        const QRect corner(QPoint(work.right() - 8 - size.width(), work.bottom() - 8 - size.height()), size);
        keepPlace(kind, form, corner);
        std::unique_ptr<QWidget> window(reopen(kind));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == corner; }, 5000)) << "opens at " << where(window.get());
        ASSERT_TRUE(ToggleMaximised(window.get(), true)) << "not maximised, at " << where(window.get());
        ASSERT_TRUE(SetScreenSize(SmallScreen));
        settle();
        ASSERT_TRUE(ToggleMaximised(window.get(), false)) << "not restored, at " << where(window.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return wholeOn(smaller, window.get()); }, 5000)) << "restored at " << where(window.get());
        shoot(QStringLiteral("%1 restored on the smaller screen").arg(name));
        window.reset();
        ASSERT_TRUE(SetScreenSize(OfficeScreen));
        settle();
    }
}

// The screen's picture between the main window's title bar and its status bar (the title's
// shade follows the focus, the memory figures change as they please), with `blanked` (where the
// window stands) black: its own content may move (a caret, a camera).
QImage ScreenBesides(const QWidget *mainWindow, const QRect &blanked)
{
    const QWidget *statusBar = mainWindow->findChild<Ui::StatusBar *>();
    const int top = mainWindow->geometry().top();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int bottom = statusBar ? statusBar->mapToGlobal(QPoint()).y() : screen.bottom() + 1;
    QImage picture = QGuiApplication::primaryScreen()->grabWindow(0, 0, top, screen.width(), bottom - top).toImage();
    QPainter blank(&picture);
    blank.fillRect(blanked.translated(0, -top), Qt::black);
    return picture;
}

// Each window of its own maximised from its title bar and restored the same way, on the same
// screen and on one made smaller while it was maximised (also from a place in the larger
// screen's corner, which the smaller one does not show): what the screen shows beside the
// restored window is what it shows once the window has gone, pixel for pixel (no strip of its
// maximised frame, no piece of a frame at the screen's edge, nothing left unpainted).
TEST_F(OwnWindowsStayOnScreen, AWindowMaximisedAndRestoredLeavesNoEdgeOnTheScreen)
{
    if (ScreenSize() != OfficeScreen) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(OfficeScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    // The start's notes in the corner (the database brought to this version) go first: they come
    // and go as they please.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<Ui::AlertWindow *>(top))
            top->close();
    settle();
    const auto pointerAside = [] {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("600"), QStringLiteral("12")});
    };
    const struct {
        const char *name;
        bool smaller;
        bool inTheCorner; // kept in the office screen's lower right corner, beyond the smaller one
    } cases[] = {{"on the same screen", false, false}, {"on the smaller screen", true, false}, {"from the corner on the smaller screen", true, true}};
    const QRect work = workArea();
    for (const OwnWindow &kind : ownWindows) {
        for (const auto &c : cases) {
            const bool smaller = c.smaller;
            const QString name = QStringLiteral("%1 %2").arg(QString::fromLatin1(kind.name), QLatin1String(c.name));
            SCOPED_TRACE(name.toStdString());
            if (c.inTheCorner) {
                const QSize size = OpenSizeOf(kind, form).boundedTo(SmallScreen - QSize(96, 140));
                keepPlace(kind, form, QRect(QPoint(work.right() - 8 - size.width(), work.bottom() - 8 - size.height()), size));
            }
            std::unique_ptr<QWidget> window(reopen(kind));
            ASSERT_TRUE(ToggleMaximised(window.get(), true)) << "not maximised, at " << where(window.get());
            settle();
            if (smaller)
                ASSERT_TRUE(SetScreenSize(SmallScreen));
            settle();
            ASSERT_TRUE(ToggleMaximised(window.get(), false)) << "not restored, at " << where(window.get());
            EXPECT_TRUE(QTest::qWaitFor([&] { return wholeOn(workArea(), window.get()); }, 5000)) << "restored at " << where(window.get());
            pointerAside();
            settle();
            QTest::qWait(300);
            const QRect frame = FrameOnScreen(window.get());
            const QImage beside = ScreenBesides(form, frame);
            shoot(QStringLiteral("%1 maximised and restored").arg(name));
            window.reset();
            settle();
            // Once the window manager and the main window have painted where the window was.
            const bool same = QTest::qWaitFor([&] { return ScreenBesides(form, frame) == beside; }, 3000);
            EXPECT_TRUE(same) << "the screen beside the restored window showed more than the main window";
            if (!same) {
                const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", QDir::tempPath());
                beside.save(QDir(shots).filePath(name + QStringLiteral(" beside.png")));
                ScreenBesides(form, frame).save(QDir(shots).filePath(name + QStringLiteral(" once gone.png")));
            }
            if (smaller)
                ASSERT_TRUE(SetScreenSize(OfficeScreen));
            settle();
        }
    }
}

// Each window of its own that opens in a corner of the screen, as its screen opens it, never
// placed before: clear of the main window's status bar, whose right end shows the keyboard's
// state and the version, and whole on the screen.
TEST_F(OwnWindowsStayOnScreen, TheCornerWindowsOpenClearOfTheMainWindowsStatusBar)
{
    if (!OnTheNotebookAndTheOffice(form))
        return;
    {
        TWeighOutSettings settings;
        settings.IPCameraCaptureEnabled = true;
        settings.Save();
    }
    const QRect work = workArea();
    QWidget *statusBar = form->dxStatusBar1;
    const QRect bar(statusBar->mapToGlobal(QPoint(0, 0)), statusBar->size());
    ASSERT_TRUE(work.contains(bar)) << "the status bar is not on the screen";
    const QString size = QStringLiteral("%1x%2").arg(work.width()).arg(work.height());
    QStringList faults;
    const auto look = [&](const QString &name, QWidget *window) {
        if (!QTest::qWaitFor([&] { return wholeOn(work, window); }, 5000))
            faults << name + QStringLiteral(": not whole on the screen, at ") + QString::fromStdString(where(window));
        if (FrameOnScreen(window).intersects(bar))
            faults << name + QStringLiteral(": covers the status bar, at ") + QString::fromStdString(where(window));
        shoot(QStringLiteral("%1 in its corner at %2").arg(name, size));
    };
    // The Cameras window as the weighing screen opens it from its tile.
    TFormIPCamera *cameras = openTheCamerasWindow();
    ASSERT_TRUE(cameras) << "the weighing screen opened no Cameras window";
    look(QStringLiteral("Cameras"), cameras);
    form->ActionHome->trigger();
    settle();
    // The other corner windows, as the screens make them.
    for (const OwnWindow &kind : ownWindows) {
        const QString name = QString::fromLatin1(kind.name);
        if (name != QLatin1String("Traffic Signal") && name != QLatin1String("Split Weigh"))
            continue;
        std::unique_ptr<QWidget> window(reopen(kind));
        look(name, window.get());
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The Cameras window beside the weighing screen of a site with two cameras at its scale: live
// with its switches on as it opens; after the Map, a modal window of its own, opened and closed,
// and a click on the main window: stacked above the main window still (it fell below the
// maximised main window, and nothing brought it back) and live; after a panel came to take the
// screen's foot: whole on what is left and live; after a restart of the program: on the screen,
// above the main window and live.
TEST_F(OwnWindowsStayOnScreen, TheCamerasWindowStaysAboveTheMainWindowAndLiveAfterTheMapAPanelAndARestart)
{
    if (ranOnTheNotebooksScreen())
        return;
    std::vector<std::unique_ptr<CameraSimulator>> simulators;
    ASSERT_NO_FATAL_FAILURE(giveTheScaleTwoCameras(simulators));
    const auto faultsOf = [this](TFormIPCamera *cameras, const QRect &area, const QString &when) {
        QStringList faults = SiteCameras::NotLive(cameras->CameraFrame, 2, when);
        if (!cameras->isVisible())
            faults << when + QStringLiteral(": hidden");
        if (!QTest::qWaitFor([&] { return area.contains(FrameOnScreen(cameras)); }, 5000))
            faults << when + QStringLiteral(": not whole on the screen, at ") + QString::fromStdString(where(cameras));
        if (!QTest::qWaitFor([&] { return StackedAbove(cameras, form); }, 5000))
            faults << when + QStringLiteral(": stacked below the main window");
        shoot(QStringLiteral("Cameras ") + when);
        return faults;
    };
    TFormIPCamera *cameras = openTheCamerasWindow();
    ASSERT_TRUE(cameras) << "the weighing screen opened no Cameras window";
    QStringList faults = faultsOf(cameras, workArea(), QStringLiteral("as it opens"));

    {
        std::unique_ptr<TFormMap> map(Ui::Create<TFormMap>(nullptr));
        QTimer closes;
        closes.callOnTimeout([&] {
            if (map->isVisible() && QTest::qWaitForWindowExposed(map.get(), 0))
                map->close();
        });
        closes.start(50);
        map->ShowModal();
    }
    settle();
    // The operator clicks the main window's free space, through the X server.
    std::string why;
    ASSERT_TRUE(ClickOnDesktop(form->dxStatusBar1, form->dxStatusBar1->rect().center(), &why)) << why;
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form; }, 10000)) << DesktopFocusReport();
    faults << faultsOf(cameras, workArea(), QStringLiteral("after the Map and a click on the main window"));

    const QRect work = workArea();
    const QRect smaller(0, 0, work.width(), work.height() - 200);
    ASSERT_TRUE(announceWorkArea(smaller));
    faults << faultsOf(cameras, smaller, QStringLiteral("after a panel took the screen's foot"));
    ASSERT_TRUE(announceWorkArea(work));
    settle();

    // The program ends (the operator goes home and exits) and starts again.
    form->ActionHome->trigger();
    settle();
    stopProgram();
    ASSERT_NO_FATAL_FAILURE(startProgram());
    (void)QTest::qWaitFor([this] { return form->frameGeometry().size() == SmallScreen; }, 5000);
    settle();
    cameras = openTheCamerasWindow();
    ASSERT_TRUE(cameras) << "after the restart the weighing screen opened no Cameras window";
    faults << faultsOf(cameras, workArea(), QStringLiteral("after a restart"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    form->ActionHome->trigger();
    settle();
}

// The maximised main window of the weighing screen on the notebook's screen, whose two cameras
// hang and then send again: the status bar tells the loss and the return in the room of its
// memory gauge, and the window stays maximised, filling the screen, all the while (the note
// shown before the gauge went widened the window past the screen, and the window manager let
// it go out of its maximised state).
TEST_F(OwnWindowsStayOnScreen, TheMainWindowStaysMaximisedWhileItsCamerasAreLostAndBack)
{
    if (ranOnTheNotebooksScreen())
        return;
    std::vector<std::unique_ptr<CameraSimulator>> simulators;
    ASSERT_NO_FATAL_FAILURE(giveTheScaleTwoCameras(simulators));
    TFormIPCamera *cameras = openTheCamerasWindow();
    ASSERT_TRUE(cameras) << "the weighing screen opened no Cameras window";
    ASSERT_TRUE(SiteCameras::NotLive(cameras->CameraFrame, 2, QStringLiteral("as it opens")).isEmpty());
    auto *bar = form->findChild<Ui::StatusBar *>();
    ASSERT_NE(bar, nullptr);
    const Ui::StatusTextPanel *note = bar->textPanel(FormMainParts::PanelCameraNote);
    const auto noteShown = [note] { return note->isVisible() ? note->panelText() : QString(); };
    const QRect screen(QPoint(0, 0), SmallScreen);
    const auto maximisedOnTheScreen = [this, &screen] {
        return Ui::AnnouncedMaximisedOrFullScreen(form).value_or(false) && form->isMaximized() && FrameOnScreen(form) == screen;
    };
    ASSERT_TRUE(QTest::qWaitFor(maximisedOnTheScreen, 5000)) << "not maximised as the screen opens, at " << where(form);

    for (const auto &simulator : simulators)
        simulator->freeze();
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteShown() == QLatin1String("Cameras lost: Gate, Yard"); }, 30000))
        << "the bar tells \"" << noteShown().toStdString() << '"';
    settle();
    shoot(QStringLiteral("Main window, cameras lost"));
    EXPECT_TRUE(QTest::qWaitFor(maximisedOnTheScreen, 2000)) << "cameras lost: the main window at " << where(form);
    EXPECT_TRUE(note->width() >= note->wholeTextWidth()) << "the note is cut, " << note->width() << " px for " << note->wholeTextWidth();

    for (const auto &simulator : simulators)
        simulator->thaw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteShown().startsWith(QLatin1String("Camera")) && noteShown().contains(QLatin1String("back")); }, 60000))
        << "the bar tells \"" << noteShown().toStdString() << '"';
    settle();
    EXPECT_TRUE(QTest::qWaitFor(maximisedOnTheScreen, 2000)) << "cameras back: the main window at " << where(form);
    // The return's note goes by itself, and the gauge comes back in its room.
    const QWidget *gauge = form->findChild<QWidget *>(QStringLiteral("cxProgressBarMemoryLoad"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return noteShown().isEmpty() && gauge->isVisible(); }, 20000)) << "the bar tells \"" << noteShown().toStdString() << '"';
    EXPECT_TRUE(QTest::qWaitFor(maximisedOnTheScreen, 2000)) << "the note gone: the main window at " << where(form);
    form->ActionHome->trigger();
    settle();
}

// The weighing screen's keys from its Cameras window, on the real main window: Ctrl+Alt+B typed
// in the Cameras window opens the Map; pressed again as soon as the Map has closed, and once the
// operator has clicked the main window (which the window manager raises) and then the Cameras
// window again, the very first press opens the Map again.
TEST_F(OwnWindowsStayOnScreen, TheWeighingScreensKeysAnswerInItsCamerasWindowAfterTheMap)
{
    if (ScreenSize() != SmallScreen) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = 1;
        settings.IPCameraCaptureEnabled = true;
        settings.Save();
    }
    QWidget *cameras = openTheCamerasWindow();
    ASSERT_TRUE(cameras) << "the weighing screen opened no Cameras window";
    ShownModalCloser maps("TFormMap");
    const auto clickOn = [](QWidget *window, const QPoint &at) {
        std::string why;
        const bool clicked = ClickOnDesktop(window, at, &why);
        EXPECT_TRUE(clicked) << why;
        return clicked;
    };
    // The status bar: a part of the main window that no click changes anything in.
    QWidget *statusBar = form->dxStatusBar1;
    const struct {
        const char *name;
        bool clickMain, clickCameras;
    } rounds[] = {
        {"typed in the Cameras window", false, true},
        {"again at once, the Map just closed", false, false},
        {"after a click on the main window and one back in the Cameras window", true, true},
    };
    int round = 0;
    for (const auto &r : rounds) {
        SCOPED_TRACE(r.name);
        ++round;
        if (r.clickMain) {
            ASSERT_TRUE(clickOn(statusBar, statusBar->rect().center()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form; }, 10000)) << DesktopFocusReport();
        }
        if (r.clickCameras) {
            ASSERT_TRUE(clickOn(cameras, QPoint(cameras->width() / 2, 6)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == cameras; }, 10000))
                << "the click did not give the Cameras window the keyboard; " << DesktopFocusReport();
        }
        ASSERT_TRUE(PressKeysOnDesktop(QStringLiteral("ctrl+alt+b")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return maps.closed() == round; }, 10000)) << "the first Ctrl+Alt+B went nowhere; " << DesktopFocusReport();
        settle();
    }
    shoot(QStringLiteral("Cameras after the Map, its keys answered"));
    form->ActionHome->trigger();
    settle();
}

// Two monitors side by side, as a scale house has them: the office's of 1366 x 768 at the left
// (the primary one) and a notebook's of 1024 x 600 at its right, each a screen of the toolkit's on
// one X server with openbox, which maximises and places windows on each. "two" both, "one" the
// left one alone, as after a restart with the right one unplugged.
class OwnWindowsOnTwoMonitors : public testing::Test, public ProgramOnANewSite {
protected:
    static QString monitors() { return qEnvironmentVariable("VENDREL_TEST_MONITORS"); }
    void SetUp() override
    {
        if (monitors().isEmpty())
            return;
        ASSERT_EQ(QGuiApplication::screens().size(), monitors() == QLatin1String("two") ? 2 : 1) << "the toolkit lists the monitors";
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    static QRect left() { return QRect(0, 0, 1366, 768); }
    static QRect right() { return QRect(1366, 0, 1024, 600); }
    // The test once more in a child process, on the monitors given.
    static OnXRun runOn(const QString &which, const QList<QRect> &screens)
    {
        const QByteArray before = qgetenv("VENDREL_TEST_MONITORS");
        qputenv("VENDREL_TEST_MONITORS", which.toLatin1());
        const OnXRun run = RunCurrentTestOnMonitors(screens);
        qputenv("VENDREL_TEST_MONITORS", before);
        return run;
    }
    static QScreen *monitorAt(const QRect &area)
    {
        for (QScreen *monitor : QGuiApplication::screens())
            if (monitor->geometry() == area)
                return monitor;
        return nullptr;
    }
    // The place the site gave the window, kept in its settings file as the program keeps it.
    void keepPlace(const OwnWindow &kind, const QRect &place)
    {
        std::unique_ptr<QWidget> window(kind.open(form));
        window->setGeometry(place);
        window->findChild<Ui::PropertiesStore *>()->StoreTo();
    }
    // Opens the window and waits for the window manager to frame and place it.
    QWidget *open(const OwnWindow &kind)
    {
        QWidget *window = kind.open(form);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
        WaitUntilFramed(window);
        settle();
        return window;
    }
    static std::string where(const QWidget *window)
    {
        const QRect r = FrameOnScreen(window);
        return QStringLiteral("%1,%2 %3x%4 on %5")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(window->screen() ? window->screen()->name() : QStringLiteral("no monitor"))
            .toStdString();
    }
    // The faults of a window of its own as the operator sees it: on the monitor of the main window,
    // whole on its work area with its frame, owned by the main window and stacked above it.
    QStringList besideTheMainWindow(const QWidget *window, const QScreen *monitor) const
    {
        QStringList faults;
        const QString place = QString::fromStdString(where(window));
        if (window->screen() != monitor)
            faults << QStringLiteral("opens on another monitor: ") + place;
        if (!QTest::qWaitFor([&] { return monitor->availableGeometry().contains(FrameOnScreen(window)); }, 5000))
            faults << QStringLiteral("is not whole on the main window's monitor: ") + place;
        if (!window->windowHandle() || window->windowHandle()->transientParent() != form->windowHandle())
            faults << QStringLiteral("is not owned by the main window");
        else if (!QTest::qWaitFor([&] { return StackedAbove(window, form); }, 5000))
            faults << QStringLiteral("is stacked below the main window");
        return faults;
    }
    // The modal dialog shown, once the window manager has framed and placed it, looked at as above.
    QStringList theModalDialog(const QScreen *monitor, const QString &shot)
    {
        QWidget *dialog = ModalWindowWaitingForAnAnswer();
        if (!dialog || !QTest::qWaitForWindowExposed(dialog, 10000))
            return {QStringLiteral("no dialog opened")};
        WaitUntilFramed(dialog);
        settle();
        shoot(monitor, shot);
        return besideTheMainWindow(dialog, monitor);
    }
    // Waits for the modal dialog that the action opens, looks at it and closes it.
    QStringList modalBesideTheMainWindow(const QScreen *monitor, const std::function<void()> &open, const QString &shot)
    {
        QStringList faults{QStringLiteral("no dialog opened")};
        QTimer waiting;
        waiting.setInterval(20);
        QObject::connect(&waiting, &QTimer::timeout, [&] {
            QWidget *dialog = ModalWindowWaitingForAnAnswer();
            if (!dialog || !dialog->isVisible())
                return;
            waiting.stop();
            faults = theModalDialog(monitor, shot);
            dialog->close();
        });
        waiting.start();
        open();
        return faults;
    }
    // A picture of the monitor as the X server shows it.
    static void shoot(const QScreen *monitor, const QString &name)
    {
        const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        const QRect area = monitor->geometry();
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(QDir(shots).filePath(name + QStringLiteral(".png")));
    }
};

TEST_F(OwnWindowsOnTwoMonitors, EachOpensOnTheMonitorOfTheMainWindowAndKeepsNoPlaceOnAMonitorGone)
{
    if (monitors().isEmpty()) {
        const OnXRun two = runOn(QStringLiteral("two"), {left(), right()});
        EXPECT_TRUE(two.passed) << two.output.toStdString();
        const OnXRun one = runOn(QStringLiteral("one"), {left()});
        EXPECT_TRUE(one.passed) << one.output.toStdString();
        return;
    }
    if (monitors() == QLatin1String("two")) {
        QScreen *second = monitorAt(right());
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(MaximiseOn(form, second)) << "the main window is not maximised on the right monitor: " << where(form);
        for (const OwnWindow &kind : ownWindows) {
            SCOPED_TRACE(kind.name);
            const QSize size = OpenSizeOf(kind, form);
            const struct {
                QRect kept; // none: the window was never placed
                bool usedAgain;
                const char *why;
            } places[] = {
                {QRect(), false, "never placed"},
                {QRect(QPoint(48, 70), size.boundedTo(QSize(1366 - 96, 768 - 140))), kind.standsApart, "a place on the left monitor"},
                {QRect(QPoint(1366 + 40, 60), size.boundedTo(right().size() - QSize(80, 120))), true, "a place on the main window's monitor"},
            };
            for (const auto &place : places) {
                SCOPED_TRACE(place.why);
                if (place.kept.isValid())
                    keepPlace(kind, place.kept);
                std::unique_ptr<QWidget> window(open(kind));
                if (place.usedAgain) {
                    EXPECT_EQ(window->geometry(), place.kept) << "opens at " << where(window.get());
                }
                if (kind.standsApart) {
                    ASSERT_TRUE(window->windowHandle());
                    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr) << "a terminal's window has a taskbar button of its own";
                } else if (!place.usedAgain || place.kept.intersects(right())) {
                    const QStringList faults = besideTheMainWindow(window.get(), second);
                    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
                }
                if (!place.kept.isValid())
                    shoot(second, QStringLiteral("two-monitors %1 beside the main window on the right monitor").arg(QString::fromLatin1(kind.name)));
            }
        }
        // The dialogs the screens open and wait for: the report designer (given the main window,
        // and with no owner, as the report modules open it), the report preview and a message.
        answers->setClosesOtherDialogs(false);
        QStringList faults;
        const QString layout = QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report/default_ticket-2025.fr3");
        const struct {
            const char *name;
            std::function<void()> open;
        } dialogs[] = {
            {"Report designer", [&] { Report::LayoutDesigner(layout, nullptr, form).exec(); }},
            {"Report designer without an owner", [&] { Report::LayoutDesigner(layout, nullptr, nullptr).exec(); }},
            {"Report preview without an owner", [&] {
                 Report::ReportEngine engine;
                 Report::ReportPreview(&engine, nullptr).exec();
             }},
        };
        for (const auto &dialog : dialogs)
            for (const QString &fault : modalBesideTheMainWindow(second, dialog.open, QStringLiteral("two-monitors %1 beside the main window on the right monitor").arg(QString::fromLatin1(dialog.name))))
                faults << QString::fromLatin1(dialog.name) + QStringLiteral(": ") + fault;
        answers->setClosesOtherDialogs(true);
        // A message, looked at while the operator reads it, then answered.
        QStringList message{QStringLiteral("no message shown")};
        answers->setBeforeAnswer([&] { message = theModalDialog(second, QStringLiteral("two-monitors a message beside the main window on the right monitor")); });
        Ui::MessageDlg(QStringLiteral("The ticket was printed."), Ui::MsgDlgType::Information, Ui::mbOK);
        answers->setBeforeAnswer({});
        for (const QString &fault : std::as_const(message))
            faults << QStringLiteral("Message: ") + fault;
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        return;
    }
    // After a restart with the right monitor unplugged: the places kept on it are not used.
    QScreen *first = QGuiApplication::primaryScreen();
    for (const OwnWindow &kind : ownWindows) {
        SCOPED_TRACE(kind.name);
        const QSize size = OpenSizeOf(kind, form);
        keepPlace(kind, QRect(QPoint(1366 + 40, 60), size.boundedTo(right().size() - QSize(80, 120))));
        std::unique_ptr<QWidget> window(open(kind));
        EXPECT_EQ(window->screen(), first) << "opens at " << where(window.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return first->availableGeometry().contains(FrameOnScreen(window.get())); }, 5000))
            << "opens at " << where(window.get());
        if (!kind.standsApart) {
            EXPECT_EQ(window->windowHandle()->transientParent(), form->windowHandle()) << "not kept above the main window";
        }
    }
}

} // namespace
