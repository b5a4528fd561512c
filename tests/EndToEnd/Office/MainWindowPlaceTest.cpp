// Where the main window opens after each way its place was kept: a kiosk's start in full screen,
// a window made larger on a larger screen, and one left on a monitor unplugged since. Whatever
// was kept, the next start shows the whole window, title bar and all, inside the screen, and
// maximised where it was maximised.
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"

namespace {

const QSize SmallScreen(1024, 600);
const QSize OfficeScreen(1366, 768);

// The main window as the window manager shows it.
struct ShownMainWindow {
    qulonglong id = 0;
    QRect client;
    QRect frame;
    bool maximized = false;
};

QString Describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

class MainWindowPlace : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots)); }

    void TearDown() override { computer.reset(); }

    // The program on a computer of one screen (or of monitors side by side), with the switches.
    void startOn(QSize screen, const QStringList &arguments = {})
    {
        computer = std::make_unique<OfficeComputer>(QStringLiteral("desk"), home.path(), screen);
        ASSERT_NO_FATAL_FAILURE(start(arguments));
    }
    void startOnMonitors(const QList<QRect> &monitors)
    {
        computer = std::make_unique<OfficeComputer>(QStringLiteral("desk"), home.path(), monitors);
        ASSERT_NO_FATAL_FAILURE(start({}));
    }
    void start(const QStringList &arguments)
    {
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
        computer->setArguments(arguments);
        ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    }
    // The first start on this computer, walked to the home screen.
    void startForTheFirstTimeOn(QSize screen)
    {
        computer = std::make_unique<OfficeComputer>(QStringLiteral("desk"), home.path(), screen);
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
        ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    }
    // Closed as a log-out closes it; its place is kept.
    void close()
    {
        computer->stop();
        computer.reset();
    }

    // The main window once the window manager has framed it and it has stood still for a moment
    // (the program may move it again once it knows its frame).
    ShownMainWindow settledMainWindow(const QString &title = MainWindowTitle())
    {
        ShownMainWindow last;
        QElapsedTimer still;
        QElapsedTimer waiting;
        waiting.start();
        while (waiting.elapsed() < 30000) {
            const QList<XDisplay::Window> windows = computer->display().windows(title);
            const std::optional<QMargins> frame = windows.isEmpty() ? std::nullopt : computer->display().frameExtents(windows.first().id);
            if (frame) {
                ShownMainWindow now{windows.first().id, windows.first().geometry, windows.first().geometry.marginsAdded(*frame),
                                    computer->display().isMaximized(windows.first().id)};
                if (now.id != last.id || now.frame != last.frame || now.maximized != last.maximized) {
                    last = now;
                    still.start();
                } else if (still.elapsed() > 1500) {
                    return last;
                }
            }
            QTest::qWait(200);
        }
        ADD_FAILURE() << "the main window never stood still with a frame";
        return last;
    }

    void expectWhollyInside(const ShownMainWindow &window, const QRect &screen, bool maximized)
    {
        EXPECT_TRUE(screen.contains(window.frame)) << "the frame " << Describe(window.frame).toStdString() << " lies beyond the screen "
                                                   << Describe(screen).toStdString();
        EXPECT_EQ(window.maximized, maximized) << computer->display().managedState(window.id).toStdString();
    }

    void shot(const QString &name)
    {
        EXPECT_TRUE(computer->display().screenshot(QDir(shots).filePath(QStringLiteral("main-window-place-%1.png").arg(name))));
    }

    // The user double-clicks the title bar, which the window manager takes for maximise or
    // restore.
    void toggleMaximised(const ShownMainWindow &window)
    {
        computer->display().doubleClick(window.frame.center().x(), window.frame.top() + (window.client.top() - window.frame.top()) / 2);
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-main-window-place-XXXXXX")};
    QString shots;
    std::unique_ptr<OfficeComputer> computer;
};

// A kiosk starts in full screen; the plain starts after it find the window as it was before:
// maximised, its title bar on the screen, on the small screen and on a larger one.
TEST_F(MainWindowPlace, AfterAKioskStartThePlainStartOpensMaximisedOnEveryScreen)
{
    ASSERT_NO_FATAL_FAILURE(startForTheFirstTimeOn(SmallScreen));
    const ShownMainWindow first = settledMainWindow();
    expectWhollyInside(first, QRect(QPoint(), SmallScreen), true);
    close();

    ASSERT_NO_FATAL_FAILURE(startOn(SmallScreen, {QStringLiteral("--tile"), QStringLiteral("kiosk")}));
    ASSERT_TRUE(computer->screen().waitForWindow(QStringLiteral("^Unattended Kiosk - Vendrel$"), 60000)) << computer->screen().why().toStdString();
    const ShownMainWindow kiosk = settledMainWindow();
    EXPECT_EQ(kiosk.client, QRect(QPoint(), SmallScreen)) << "the kiosk fills the screen";
    close();

    for (const QSize &screen : {SmallScreen, OfficeScreen}) {
        SCOPED_TRACE(Describe(QRect(QPoint(), screen)).toStdString());
        ASSERT_NO_FATAL_FAILURE(startOn(screen));
        expectWhollyInside(settledMainWindow(), QRect(QPoint(), screen), true);
        shot(QStringLiteral("after-kiosk-%1x%2").arg(screen.width()).arg(screen.height()));
        close();
    }
}

// A window the user made large on an office monitor opens whole on a notebook's screen, and
// keeps being the normal window it was.
TEST_F(MainWindowPlace, APlaceLargerThanTheScreenComesBackInsideIt)
{
    ASSERT_NO_FATAL_FAILURE(startForTheFirstTimeOn(OfficeScreen));
    toggleMaximised(settledMainWindow());
    ShownMainWindow restored = settledMainWindow();
    ASSERT_FALSE(restored.maximized) << "a double click on the title bar restores the window";
    computer->display().resize(restored.id, QSize(1300, 700));
    computer->display().move(restored.id, QPoint(40, 30));
    restored = settledMainWindow();
    ASSERT_GT(restored.frame.width(), SmallScreen.width()) << Describe(restored.frame).toStdString();
    close();

    ASSERT_NO_FATAL_FAILURE(startOn(SmallScreen));
    expectWhollyInside(settledMainWindow(), QRect(QPoint(), SmallScreen), false);
    shot(QStringLiteral("larger-place-on-1024x600"));
    close();
}

// Size to Work Area from the maximised window of a first start: the window manager first takes
// the window back to its own normal place, and the frame still ends up filling the screen, on
// each screen, also where the window manager answers only after seconds (a loaded machine); the
// place kept so opens whole on a smaller screen.
TEST_F(MainWindowPlace, SizedToTheWorkAreaFromMaximisedTheFrameFillsTheScreen)
{
    const struct {
        QSize screen;
        bool loaded;
    } cases[] = {{OfficeScreen, false}, {SmallScreen, false}, {OfficeScreen, true}};
    ASSERT_NO_FATAL_FAILURE(startForTheFirstTimeOn(OfficeScreen));
    for (const auto &c : cases) {
        const QString name = QStringLiteral("%1x%2%3").arg(c.screen.width()).arg(c.screen.height()).arg(c.loaded ? "-loaded" : "");
        SCOPED_TRACE(name.toStdString());
        if (!computer) {
            ASSERT_NO_FATAL_FAILURE(startOn(c.screen));
        }
        // Sized to the work area before, the window opens normal: the user maximises it again.
        if (const ShownMainWindow shown = settledMainWindow(); !shown.maximized)
            toggleMaximised(shown);
        ASSERT_TRUE(settledMainWindow().maximized);
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("View"), MainWindowTitle()))) << screen.why().toStdString();
        computer->holdWindowManager(c.loaded);
        ASSERT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupView_dxNavBar1ItemViewSizeToWorkArea"), MainWindowTitle()))
            << screen.why().toStdString();
        if (c.loaded) {
            // Longer than any while the program might give the window manager to answer.
            QTest::qWait(7000);
            computer->holdWindowManager(false);
        }
        const ShownMainWindow sized = settledMainWindow();
        EXPECT_FALSE(sized.maximized);
        EXPECT_EQ(sized.frame, QRect(QPoint(), c.screen)) << Describe(sized.frame).toStdString();
        shot(QStringLiteral("sized-to-the-work-area-") + name);
        close();
    }

    ASSERT_NO_FATAL_FAILURE(startOn(SmallScreen));
    expectWhollyInside(settledMainWindow(), QRect(QPoint(), SmallScreen), false);
    shot(QStringLiteral("sized-to-the-work-area-then-1024x600"));
    close();
}

// The size presets of the settings' System Information page (its window-size buttons, shown by
// Ctrl+Alt+D): one larger than the screen gives a window as large as the work area, in its
// middle, and the page tells the size it got; one that fits keeps the window's place.
TEST_F(MainWindowPlace, ASizePresetLargerThanTheScreenIsFittedAndCentred)
{
    ASSERT_NO_FATAL_FAILURE(startForTheFirstTimeOn(SmallScreen));
    for (const QSize &screenSize : {SmallScreen, OfficeScreen}) {
        const QRect whole(QPoint(), screenSize);
        SCOPED_TRACE(Describe(whole).toStdString());
        if (!computer) {
            ASSERT_NO_FATAL_FAILURE(startOn(screenSize));
        }
        // Each screen's round starts from a maximised window, as a first start has it.
        if (const ShownMainWindow shown = settledMainWindow(); !shown.maximized)
            toggleMaximised(shown);
        ProbedScreen &screen = computer->screen();
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemSettings"), MainWindowTitle()), 30000)) << screen.why().toStdString();
        ASSERT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupGeneral_dxNavBar1ItemGeneralSystem"), MainWindowTitle()))
            << screen.why().toStdString();
        // The keys answer where the page has the focus.
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxLabelMeasurementSystem"), MainWindowTitle()), 30000)) << screen.why().toStdString();
        ASSERT_TRUE(screen.keyIn(MainWindowTitle(), QStringLiteral("ctrl+alt+d"))) << screen.why().toStdString();
        for (const QString &preset : {QStringLiteral("1280x1024"), QStringLiteral("1366x768"), QStringLiteral("512x384")}) {
            SCOPED_TRACE(preset.toStdString());
            const QSize size(preset.section(QLatin1Char('x'), 0, 0).toInt(), preset.section(QLatin1Char('x'), 1).toInt());
            const ShownMainWindow before = settledMainWindow();
            const QSize frame = before.frame.size() - before.client.size();
            // The buttons stand below the page's first screen.
            const Look button = Look::showing(preset, MainWindowTitle());
            for (int turn = 0; turn < 12 && !screen.waitFor(button, 500); ++turn)
                computer->display().scrollDown(before.client.center().x() + before.client.width() / 6, before.client.center().y(), 2);
            ASSERT_TRUE(screen.click(button)) << screen.why().toStdString();
            const ShownMainWindow after = settledMainWindow();
            expectWhollyInside(after, whole, false);
            if (size.width() + frame.width() <= screenSize.width() && size.height() + frame.height() <= screenSize.height()) {
                // No narrower than the window's title and navigation need.
                EXPECT_EQ(after.client.height(), size.height());
                EXPECT_GE(after.client.width(), size.width());
                EXPECT_EQ(after.client.topLeft(), before.client.topLeft()) << "a preset that fits keeps the window's place";
            } else {
                EXPECT_TRUE(after.frame.width() == screenSize.width() || after.frame.height() == screenSize.height()) << Describe(after.frame).toStdString();
                EXPECT_LE(std::abs(after.frame.center().x() - whole.center().x()), 1) << Describe(after.frame).toStdString();
                EXPECT_LE(std::abs(after.frame.center().y() - whole.center().y()), 1) << Describe(after.frame).toStdString();
                // The page tells the size the window got, frame and client.
                const QString told = QStringLiteral("%1 x %2, %3 x %4").arg(after.frame.width()).arg(after.frame.height()).arg(after.client.width()).arg(after.client.height());
                const Look sizeTold = Look::named(QStringLiteral("cxLabelWindowSize"), MainWindowTitle());
                QString shown;
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        const QList<ShownThing> label = screen.probe().find(sizeTold);
                        shown = label.isEmpty() ? QString() : label.first().text;
                        return shown == told;
                    },
                    10000))
                    << "the page tells " << shown.toStdString() << ", not " << told.toStdString();
            }
            shot(QStringLiteral("preset-%1-on-%2x%3").arg(preset).arg(screenSize.width()).arg(screenSize.height()));
        }
        close();
    }
}

// The user puts the normal window somewhere (against the screen's corners, where the window
// manager's frame is thinner than any guess of it, or in the middle), maximises it and leaves;
// after the next start, maximised, a double click on the title bar restores it to that place: not
// a few pixels off, on the same screen; whole on a smaller one; at its place on a larger one.
TEST_F(MainWindowPlace, AMaximisedWindowRestoredAfterARestartGoesBackToItsPlace)
{
    enum class Place { TopLeft, BottomRight, Middle };
    const struct {
        QSize screen;
        Place place;
        QSize nextScreen;
        const char *name;
    } cases[] = {
        {OfficeScreen, Place::TopLeft, OfficeScreen, "top-left-1366x768"},
        {OfficeScreen, Place::BottomRight, SmallScreen, "bottom-right-1366x768-then-1024x600"},
        {SmallScreen, Place::TopLeft, SmallScreen, "top-left-1024x600"},
        {SmallScreen, Place::BottomRight, SmallScreen, "bottom-right-1024x600"},
        {SmallScreen, Place::Middle, OfficeScreen, "middle-1024x600-then-1366x768"},
        {OfficeScreen, Place::Middle, OfficeScreen, "middle-1366x768"},
    };
    // Smaller than the small screen, and wider than the window keeps itself for its title.
    const QSize wanted(940, 480);
    ASSERT_NO_FATAL_FAILURE(startForTheFirstTimeOn(OfficeScreen));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!computer) {
            ASSERT_NO_FATAL_FAILURE(startOn(c.screen));
        }
        ShownMainWindow window = settledMainWindow();
        if (window.maximized) {
            toggleMaximised(window);
            window = settledMainWindow();
        }
        ASSERT_FALSE(window.maximized);
        computer->display().resize(window.id, wanted);
        window = settledMainWindow();
        const QSize size = window.client.size();
        ASSERT_EQ(size, wanted) << Describe(window.client).toStdString();
        const QMargins frame(window.client.left() - window.frame.left(), window.client.top() - window.frame.top(),
                             window.frame.right() - window.client.right(), window.frame.bottom() - window.client.bottom());
        const QSize outer = size.grownBy(frame);
        const QPoint frameAt = c.place == Place::TopLeft       ? QPoint(0, 0)
                               : c.place == Place::BottomRight ? QPoint(c.screen.width() - outer.width(), c.screen.height() - outer.height())
                                                               : QPoint(60, 50);
        computer->display().move(window.id, frameAt + QPoint(frame.left(), frame.top()));
        const ShownMainWindow placed = settledMainWindow();
        ASSERT_EQ(placed.frame, QRect(frameAt, outer)) << Describe(placed.frame).toStdString();
        toggleMaximised(placed);
        ASSERT_TRUE(settledMainWindow().maximized);
        close();

        ASSERT_NO_FATAL_FAILURE(startOn(c.nextScreen));
        const ShownMainWindow maximised = settledMainWindow();
        expectWhollyInside(maximised, QRect(QPoint(), c.nextScreen), true);
        toggleMaximised(maximised);
        const ShownMainWindow restored = settledMainWindow();
        expectWhollyInside(restored, QRect(QPoint(), c.nextScreen), false);
        EXPECT_EQ(restored.client.size(), size) << Describe(restored.client).toStdString();
        if (QRect(QPoint(), c.nextScreen).contains(placed.frame)) {
            EXPECT_EQ(restored.client, placed.client) << "restored at " << Describe(restored.client).toStdString();
        }
        shot(QStringLiteral("restored-after-a-restart-%1").arg(QString::fromLatin1(c.name)));
        // The next round starts from this window's place.
        toggleMaximised(restored);
        ASSERT_TRUE(settledMainWindow().maximized);
        close();
    }
}

// The window was left on the second monitor of a desk, normal or maximised; the monitor is gone
// at the next start, and the window opens on the one left.
TEST_F(MainWindowPlace, APlaceOnAMonitorGoneOpensOnTheOneLeft)
{
    const QList<QRect> desk = {QRect(QPoint(0, 0), OfficeScreen), QRect(QPoint(OfficeScreen.width(), 0), OfficeScreen)};
    ASSERT_NO_FATAL_FAILURE(startForTheFirstTimeOn(OfficeScreen));
    close();
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximised" : "normal");
        ASSERT_NO_FATAL_FAILURE(startOnMonitors(desk));
        ShownMainWindow window = settledMainWindow();
        if (window.maximized) {
            toggleMaximised(window);
            window = settledMainWindow();
        }
        computer->display().resize(window.id, QSize(900, 600));
        computer->display().move(window.id, QPoint(OfficeScreen.width() + 200, 60));
        window = settledMainWindow();
        ASSERT_TRUE(desk[1].contains(window.frame)) << Describe(window.frame).toStdString();
        if (maximized) {
            toggleMaximised(window);
            ASSERT_TRUE(settledMainWindow().maximized);
        }
        close();

        ASSERT_NO_FATAL_FAILURE(startOn(OfficeScreen));
        expectWhollyInside(settledMainWindow(), QRect(QPoint(), OfficeScreen), maximized);
        shot(QStringLiteral("monitor-gone-%1").arg(maximized ? QStringLiteral("maximised") : QStringLiteral("normal")));
        close();
    }
}

} // namespace
