// The Cameras window as the weighing screen opens it beside itself, on the notebook's screen of
// 1024 x 600 and the office's of 1366 x 768 with openbox: where it first opens, what its title
// bar offers, and what its views say while a camera is lost.
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <functional>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "Cameras/Screens/FormIPCamera.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "App/FormMainParts.h"
#include "Devices/Screens/FormTrafficSignal.h"
#include "Platform/Ui/Navigation/StatusBar.h"
#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraView.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Media/Screens/Map/FormMap.h"
#include "support/Display/DesktopInput.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "ProgramOnTheDesktop.h"
#include "SiteCameras.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Display/WindowManagerView.h"

namespace {

class CamerasWindowBesideTheWeighingScreen : public ProgramOnTheDesktop {
protected:
    // A site that weighs trucks in and out, with cameras of the simulator at its scale.
    static void weighInAndOutWithCameras(std::vector<std::unique_ptr<CameraSimulator>> &simulators, size_t cameras)
    {
        ASSERT_NO_FATAL_FAILURE(SiteCameras::DefineOnSimulators(simulators, cameras));
        TWeighOutSettings settings;
        settings.IPCameraCaptureEnabled = true;
        settings.AllowInOut = QStringLiteral("True");
        settings.Save();
    }
    TFrameTicket *weighingScreen() const { return qobject_cast<TFrameTicket *>(form->dxTileControl1ItemTicket->detail()); }
    static QRect onScreen(const QWidget *widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
    // A property of the window as the X server holds it (xprop's line for it).
    static QString xProperty(const QWidget *window, const char *name)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()), QString::fromLatin1(name)});
        xprop.waitForFinished(5000);
        return QString::fromLatin1(xprop.readAllStandardOutput());
    }
    // Whether the window manager shows the window: it manages it (its frame stands on the
    // screen) and has not minimised it.
    static bool shownByTheWindowManager(const QWidget *window)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        xprop.waitForFinished(5000);
        const QString managed = QString::fromLatin1(xprop.readAllStandardOutput()).section(QLatin1Char('#'), 1);
        bool listed = false;
        for (const QString &id : managed.split(QLatin1Char(','), Qt::SkipEmptyParts))
            listed = listed || id.trimmed().toULongLong(nullptr, 16) == window->winId();
        return listed && !hidden(window);
    }
    // Minimised, as the window manager has it.
    static bool hidden(const QWidget *window) { return xProperty(window, "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_HIDDEN")); }
    // The user minimises the window by its title bar's button: the press gives it the keyboard,
    // and the window manager minimises it.
    static bool minimiseByItsTitleBar(const QWidget *window)
    {
        const QString id = QString::number(window->winId());
        return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}) == 0
               && QTest::qWaitFor([window] { return window->isActiveWindow(); }, 5000)
               && QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), id}) == 0;
    }
    // The work area the window manager announces, as a panel (a taskbar) at the screen's foot
    // leaves it.
    static bool announceWorkArea(const QRect &area)
    {
        const QString value = QStringLiteral("%1,%2,%3,%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        return QProcess::execute(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"),
                                                           QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"), value})
                   == 0
               && QTest::qWaitFor([area] { return workArea() == area; }, 5000);
    }
    static bool pointerAt(QPoint place)
    {
        return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(place.x()), QString::number(place.y())}) == 0
               && QTest::qWaitFor([place] { return (QCursor::pos() - place).manhattanLength() <= 2; }, 5000);
    }
    // The standard weighing screen (which offers the Map) opened from its tile, the keyboard in
    // the main window.
    void openTheWeighingScreenWithTheKeyboard()
    {
        {
            TWeighOutSettings settings;
            settings.WeighOutViewType = 1;
            settings.Save();
        }
        form->dxTileControl1ItemTicket->click();
        settle();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form; }, 10000)) << DesktopFocusReport();
    }
    static QWidget *shownMap()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<TFormMap *>(top) && top->isVisible())
                return top;
        return nullptr;
    }
};

// Opened for the first time, with one camera and with two at the scale: the window covers none
// of the buttons the operator works with on the weighing screen (the Incomplete list's Complete
// Ticket and Attachments were under it at 1024 x 600), and lies whole on the screen.
TEST_F(CamerasWindowBesideTheWeighingScreen, OpensFirstWhereItCoversNoneOfTheScreensButtons)
{
    if (!OnTheNotebookAndTheOffice(form))
        return;
    std::vector<std::unique_ptr<CameraSimulator>> simulators;
    const QString size = QStringLiteral("%1x%2").arg(workArea().width()).arg(workArea().height());
    QStringList faults;
    for (const size_t count : {size_t(1), size_t(2)}) {
        ASSERT_NO_FATAL_FAILURE(weighInAndOutWithCameras(simulators, count));
        TFormIPCamera *cameras = openTheCamerasWindow();
        ASSERT_TRUE(cameras) << "the weighing screen opened no Cameras window";
        const QString when = QStringLiteral("%1 camera(s) at %2").arg(count).arg(size);
        (void)QTest::qWaitFor([&] { return cameras->CameraFrame->Views.size() == count; }, 5000);
        settle();
        TFrameTicket *screen = weighingScreen();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->cxButtonWeighOut->isVisible()) << "the Incomplete list is not shown with In/Out weighing on";
        const QRect frame = FrameOnScreen(cameras);
        if (!workArea().contains(frame))
            faults << when + QStringLiteral(": not whole on the screen, at ") + QString::fromStdString(where(cameras));
        for (const QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || button->window() != form || !onScreen(button).intersects(frame))
                continue;
            faults << when + QStringLiteral(": covers \"%1\" (%2) at ").arg(button->text(), button->objectName())
                          + QString::fromStdString(where(cameras));
        }
        shoot(QStringLiteral("Cameras first place, %1").arg(when));
        // The screen frees its window as it goes, which keeps its place: without it the next
        // opening is a first one again.
        const QString kept = cameras->cxPropertiesStore1->storageName();
        form->ActionHome->trigger();
        settle();
        QFile::remove(kept);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The windows that stay above the main window beside the weighing screen, under openbox: the
// window manager minimised such a window with the window it belonged to, the whole program then,
// and without a taskbar nothing brought it back. Minimised, each goes alone, the main window
// stays in view; its screen shows it again (the Cameras window as the weighing screen opens
// again, which had kept it minimised), above the main window.
TEST_F(CamerasWindowBesideTheWeighingScreen, AWindowBesideTheScreenMinimisesAloneAndItsScreenShowsItAgain)
{
    if (!OnTheNotebookAndTheOffice(form))
        return;
    std::vector<std::unique_ptr<CameraSimulator>> simulators;
    ASSERT_NO_FATAL_FAILURE(weighInAndOutWithCameras(simulators, 1));
    TFormIPCamera *cameras = openTheCamerasWindow();
    ASSERT_TRUE(cameras) << "the weighing screen opened no Cameras window";
    auto *signal = new TFormTrafficSignal(form);
    const std::unique_ptr<QWidget> signalGoes(signal);
    auto *split = new TFormSplitWeigh(nullptr);
    const std::unique_ptr<QWidget> splitGoes(split);
    const struct {
        const char *name;
        QWidget *window;
        // Shows the window again as its screen does.
        std::function<QWidget *()> showAgain;
    } windows[] = {
        {"Cameras", cameras,
         [this]() -> QWidget * {
             form->ActionHome->trigger();
             settle();
             return openTheCamerasWindow();
         }},
        {"Traffic Signal", signal, [signal]() -> QWidget * { signal->Placement->ShowInView(); return signal; }},
        {"Split Weigh", split, [split]() -> QWidget * { split->Placement->ShowInView(); return split; }},
    };
    const QString size = QStringLiteral("%1x%2").arg(workArea().width()).arg(workArea().height());
    QStringList faults;
    for (const auto &row : windows) {
        const QString name = QString::fromLatin1(row.name);
        if (!row.window->isVisible()) {
            row.window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(row.window, 10000)) << row.name;
            WaitUntilFramed(row.window);
            settle();
        }
        ASSERT_TRUE(minimiseByItsTitleBar(row.window)) << row.name;
        // Put away, nothing of it on the screen (not its frame without it either).
        if (!QTest::qWaitFor([&] { return !shownByTheWindowManager(row.window); }, 5000))
            faults << name + QStringLiteral(": not minimised");
        const bool ownerBack = QTest::qWaitFor([&] { return !hidden(form) && !form->isMinimized(); }, 5000);
        // The window manager brings the window back with the main window, and the program puts it
        // away again a moment later: only a window still shown once that moment is over, or
        // shown again after it, came back by itself.
        const bool awayAgain = QTest::qWaitFor([&] { return !shownByTheWindowManager(row.window); }, 5000);
        settle();
        if (!awayAgain || shownByTheWindowManager(row.window))
            faults << name + QStringLiteral(": back on the screen by itself");
        if (!ownerBack)
            faults << name + QStringLiteral(": minimising it minimised the main window");
        else if (!QTest::qWaitFor([&] { return form->isMaximized() && FrameOnScreen(form) == QRect(QPoint(0, 0), ScreenSize()); }, 5000))
            faults << name + QStringLiteral(": the main window is not back maximised, at ") + QString::fromStdString(where(form));
        shoot(QStringLiteral("%1 minimised at %2").arg(name, size));
        QWidget *again = row.showAgain();
        ASSERT_TRUE(again) << row.name << ": its screen did not show it again";
        if (!QTest::qWaitFor([&] { return !hidden(again) && again->isVisible() && !again->isMinimized(); }, 5000))
            faults << name + QStringLiteral(": its screen did not bring it back");
        if (!QTest::qWaitFor([&] { return StackedAbove(again, form); }, 5000))
            faults << name + QStringLiteral(": back, below the main window");
        shoot(QStringLiteral("%1 shown again at %2").arg(name, size));
        // The main window back in view for the next, as the operator would bring it back.
        if (form->isMinimized()) {
            form->showMaximized();
            (void)QTest::qWaitFor([&] { return !hidden(form); }, 5000);
        }
        if (row.window != cameras)
            row.window->hide();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    form->ActionHome->trigger();
    settle();
}

// A camera at the scale hangs and is tried again and again: its view and the status bar say
// the one thing, in the words the site is told it with ("Camera lost"), also while a new try
// connects (the view said "Connecting to the camera..." then); its pictures back, both say so.
TEST_F(CamerasWindowBesideTheWeighingScreen, ALostCameraIsLostOnItsViewAndOnTheStatusBarWhileItIsTriedAgain)
{
    if (ranOnTheNotebooksScreen())
        return;
    std::vector<std::unique_ptr<CameraSimulator>> simulators;
    ASSERT_NO_FATAL_FAILURE(weighInAndOutWithCameras(simulators, 1));
    TFormIPCamera *cameras = openTheCamerasWindow();
    ASSERT_TRUE(cameras) << "the weighing screen opened no Cameras window";
    ASSERT_TRUE(SiteCameras::NotLive(cameras->CameraFrame, 1, QStringLiteral("as it opens")).isEmpty());
    const TVdRVCameraView &gate = *cameras->CameraFrame->Views.front();
    auto *bar = form->findChild<Ui::StatusBar *>();
    ASSERT_NE(bar, nullptr);
    const Ui::StatusTextPanel *note = bar->textPanel(FormMainParts::PanelCameraNote);
    const auto barSays = [note] { return note->isVisible() ? note->panelText() : QString(); };

    simulators.front()->freeze();
    ASSERT_TRUE(QTest::qWaitFor([&] { return barSays() == QLatin1String("Camera lost: Gate"); }, 30000)) << "the bar tells \"" << barSays().toStdString() << '"';
    EXPECT_EQ(gate.View->shownText().toStdString(), "Camera lost: no picture, trying again...");
    // The stream is tried again: the camera connects, and the view says still what the bar says.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Camera->note() == QLatin1String("Connecting to the camera..."); }, 30000))
        << "the camera was not tried again";
    EXPECT_EQ(gate.View->shownText().toStdString(), "Camera lost: no picture, trying again...");
    EXPECT_EQ(barSays().toStdString(), "Camera lost: Gate");
    shoot(QStringLiteral("Cameras, a camera lost and tried again"));

    simulators.front()->thaw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return barSays() == QLatin1String("Camera back: Gate"); }, 60000)) << "the bar tells \"" << barSays().toStdString() << '"';
    EXPECT_TRUE(QTest::qWaitFor([&] { return gate.HasCurrentPicture() && gate.View->shownText().isEmpty(); }, 10000))
        << "the view says \"" << gate.View->shownText().toStdString() << '"';
    form->ActionHome->trigger();
    settle();
}

// The Map opened from the weighing screen with its key, Escape pressed as the user does, through
// the X server: the Map closes (it stayed), and the keyboard is back in the main window.
TEST_F(CamerasWindowBesideTheWeighingScreen, EscapeClosesTheMapOpenedFromTheWeighingScreen)
{
    if (ranOnTheNotebooksScreen())
        return;
    ASSERT_NO_FATAL_FAILURE(openTheWeighingScreenWithTheKeyboard());
    // The Map is modal: the test goes on inside it, Escape pressed once it shows with the keyboard.
    int escapes = 0;
    QTimer presses;
    presses.callOnTimeout([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<TFormMap *>(top) && top->isVisible() && QApplication::activeWindow() == top && escapes < 3) {
                ++escapes;
                shoot(QStringLiteral("Map before Escape"));
                PressKeysOnDesktop(QStringLiteral("Escape"));
                presses.setInterval(1000);
            }
    });
    presses.start(100);
    ASSERT_TRUE(PressKeysOnDesktop(QStringLiteral("ctrl+alt+b")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return escapes > 0 && !shownMap(); }, 15000))
        << (escapes ? "Escape did not close the Map" : "the Map did not open with the keyboard; ") << DesktopFocusReport();
    presses.stop();
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form; }, 10000)) << DesktopFocusReport();
    form->ActionHome->trigger();
    settle();
}

// A desktop with a taskbar at the screen's foot, the keyboard in the Cameras window: the program
// minimised from the taskbar's button (the pointer on the panel, the main window asked) stays
// minimised, the Cameras window with it (it brought the main window back); the Cameras window
// minimised from its own title bar goes alone as on a desktop without a taskbar.
TEST_F(CamerasWindowBesideTheWeighingScreen, WithATaskbarTheProgramMinimisesWholeAndTheCamerasWindowAlone)
{
    if (ranOnTheNotebooksScreen())
        return;
    std::vector<std::unique_ptr<CameraSimulator>> simulators;
    ASSERT_NO_FATAL_FAILURE(weighInAndOutWithCameras(simulators, 1));
    TFormIPCamera *cameras = openTheCamerasWindow();
    ASSERT_TRUE(cameras) << "the weighing screen opened no Cameras window";
    const QRect screen(QPoint(0, 0), ScreenSize());
    const int panel = 32;
    ASSERT_TRUE(announceWorkArea(screen.adjusted(0, 0, 0, -panel)));
    (void)QTest::qWaitFor([&] { return workArea().contains(FrameOnScreen(cameras)) && workArea().contains(FrameOnScreen(form)); }, 5000);
    settle();
    QStringList faults;
    const QString cameraId = QString::number(cameras->winId());
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), cameraId}), 0);
    ASSERT_TRUE(QTest::qWaitFor([cameras] { return cameras->isActiveWindow(); }, 5000));
    // The taskbar's button of the program, under the pointer on the panel.
    ASSERT_TRUE(pointerAt(QPoint(screen.width() / 4, screen.height() - panel / 2)));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(form->winId())}), 0);
    if (!QTest::qWaitFor([&] { return hidden(form) && !shownByTheWindowManager(cameras); }, 5000))
        faults << QStringLiteral("the taskbar did not minimise the program");
    settle();
    if (!hidden(form) || !form->isMinimized())
        faults << QStringLiteral("the program minimised from the taskbar came back by itself");
    if (shownByTheWindowManager(cameras))
        faults << QStringLiteral("the Cameras window stayed on the screen without the program");
    shoot(QStringLiteral("Program minimised from a taskbar"));
    // The taskbar's button brings the program back, the Cameras window with it.
    form->showMaximized();
    form->activateWindow();
    if (!QTest::qWaitFor([&] { return !hidden(form) && shownByTheWindowManager(cameras) && workArea().contains(FrameOnScreen(cameras)); }, 10000))
        faults << QStringLiteral("the program and its Cameras window did not come back together, whole on the screen; it is at ")
                      + QString::fromStdString(where(cameras));
    settle();
    // Its own title bar's button, the pointer on it.
    const QPoint titleBar = FrameOnScreen(cameras).topRight() + QPoint(-30, 8);
    ASSERT_TRUE(pointerAt(titleBar)) << "the pointer is at " << QCursor::pos().x() << ',' << QCursor::pos().y() << ", not at " << titleBar.x() << ','
                                     << titleBar.y() << " on the Cameras window at " << where(cameras) << "; " << faults.join('\n').toStdString();
    ASSERT_TRUE(minimiseByItsTitleBar(cameras));
    if (!QTest::qWaitFor([&] { return !shownByTheWindowManager(cameras); }, 5000))
        faults << QStringLiteral("the Cameras window was not minimised");
    if (!QTest::qWaitFor([&] { return !hidden(form) && !form->isMinimized(); }, 5000))
        faults << QStringLiteral("minimising the Cameras window minimised the program");
    settle();
    if (shownByTheWindowManager(cameras))
        faults << QStringLiteral("the Cameras window came back by itself");
    shoot(QStringLiteral("Cameras minimised with a taskbar"));
    EXPECT_TRUE(announceWorkArea(screen));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    if (form->isMinimized())
        form->showMaximized();
    form->ActionHome->trigger();
    settle();
}

// The Map opened from the weighing screen asks for no minimise button, which openbox offers all
// the same; minimised by it, the Map does not take the program away: the main window and the Map
// come back, the Map still open and waited for; Escape then closes it as before. The window
// manager took the whole program off the screen with it, and nothing brought it back.
TEST_F(CamerasWindowBesideTheWeighingScreen, TheMapMinimisedComesBackOverTheWeighingScreen)
{
    if (ranOnTheNotebooksScreen())
        return;
    ASSERT_NO_FATAL_FAILURE(openTheWeighingScreenWithTheKeyboard());
    QStringList faults;
    QPointer<QWidget> map;
    bool minimised = false;
    bool closing = false;
    QTimer user;
    user.callOnTimeout([&] {
        if (!map && QApplication::activeWindow() == shownMap())
            map = shownMap();
        if (!map || closing)
            return;
        user.stop();
        if (!minimised) {
            minimised = true;
            if (!minimiseByItsTitleBar(map))
                faults << QStringLiteral("the Map could not be minimised by its window menu");
            (void)QTest::qWaitFor([&] { return !map || hidden(map); }, 3000);
            if (!QTest::qWaitFor([&] { return map && shownByTheWindowManager(map) && !hidden(form) && !form->isMinimized(); }, 10000))
                faults << (map ? QStringLiteral("the Map and the main window did not come back") : QStringLiteral("its minimise closed the Map"));
            if (map) {
                (void)QTest::qWaitForWindowExposed(map, 5000);
                WaitUntilFramed(map);
                settle();
            }
            shoot(QStringLiteral("Map minimised and back"));
            if (map && QTest::qWaitFor([&] { return QApplication::activeWindow() == map; }, 5000)) {
                closing = true;
                PressKeysOnDesktop(QStringLiteral("Escape"));
            }
        }
        user.start();
    });
    user.start(100);
    ASSERT_TRUE(PressKeysOnDesktop(QStringLiteral("ctrl+alt+b")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return minimised && !shownMap(); }, 30000))
        << (minimised ? "Escape did not close the Map" : "the Map did not open with the keyboard; ") << DesktopFocusReport();
    user.stop();
    EXPECT_TRUE(closing) << "the Map was not back with the keyboard";
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form && !hidden(form); }, 10000)) << DesktopFocusReport();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    if (form->isMinimized())
        form->showMaximized();
    form->ActionHome->trigger();
    settle();
}

// The Split Weigh window as the weighing screen opens it on a new site with Axle/Split weighing
// on, at 1024 x 600 and 1366 x 768: whole on the screen, drawn whole (its Clear, its weigh
// button and its two modes in it), and over none of the screen's buttons, fields or weights.
// At 1024 x 600 it found no clear place at its size and stayed in its corner over Print and New
// and the tare's figure: it is made shorter, its list giving up rows.
TEST_F(CamerasWindowBesideTheWeighingScreen, TheSplitWeighWindowOpensFirstWhereItCoversNoneOfTheScreensParts)
{
    if (!OnTheNotebookAndTheOffice(form))
        return;
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = 1;
        settings.SetAllowSplitWeigh(true);
        settings.Save();
    }
    form->dxTileControl1ItemTicket->click();
    settle();
    ASSERT_TRUE(QTest::qWaitFor([] { return SplitWeighWindow && SplitWeighWindow->isVisible(); }, 10000)) << "the weighing screen opened no Split Weigh window";
    auto *split = qobject_cast<TFormSplitWeigh *>(SplitWeighWindow.data());
    ASSERT_TRUE(split);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(split, 10000));
    WaitUntilFramed(split);
    settle();
    TFrameTicket *screen = weighingScreen();
    ASSERT_TRUE(screen);
    const QString size = QStringLiteral("%1x%2").arg(workArea().width()).arg(workArea().height());
    shoot(QStringLiteral("Split Weigh first place at %1").arg(size));
    QStringList faults;
    const QRect frame = FrameOnScreen(split);
    if (!workArea().contains(frame))
        faults << QStringLiteral("not whole on the screen, at ") + QString::fromStdString(where(split));
    for (const QAbstractButton *button : form->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->window() == form && onScreen(button).intersects(frame))
            faults << QStringLiteral("covers \"%1\" (%2) at ").arg(button->text(), button->objectName()) + QString::fromStdString(where(split));
    for (const QLabel *figure : {screen->LabelTareValue, screen->LabelNetWtValue, screen->LabelAllowed, screen->LabelOverUnderValue}) {
        const QRect label = onScreen(figure);
        // Where a reading of five figures stands (a loaded truck's 40000 kg), at the right of the label.
        const int wide = figure->fontMetrics().horizontalAdvance(QStringLiteral("88888"));
        if (figure->isVisible() && QRect(label.right() - wide, label.top(), wide, label.height()).intersects(frame))
            faults << QStringLiteral("covers the figure %1 (from x %2 to %3) at ").arg(figure->objectName()).arg(label.right() - wide).arg(label.right())
                          + QString::fromStdString(where(split));
    }
    const QRect client(split->mapToGlobal(QPoint(0, 0)), split->size());
    const QWidget *const parts[] = {split->cxButton1, split->cxButton2, split->dxLayoutRadioButtonAxleWeigh, split->dxLayoutRadioButtonSplitWeigh,
                                    split->cxLabelTotal};
    for (const QWidget *part : parts)
        if (!part->isVisible() || !client.contains(onScreen(part)))
            faults << QStringLiteral("its %1 is not whole in it").arg(part->objectName());
    if (split->cxListBox1->height() < 3 * 20)
        faults << QStringLiteral("its list has no room for three weights (%1 px)").arg(split->cxListBox1->height());
    EXPECT_TRUE(faults.isEmpty()) << size.toStdString() << '\n' << faults.join('\n').toStdString();
    form->ActionHome->trigger();
    settle();
}

} // namespace
