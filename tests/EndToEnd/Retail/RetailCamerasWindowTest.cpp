// The retail counter's Cameras window on the built program: it opens above the screen's window
// with its camera live, and where the operator left it only while that place is on the screen:
// started again on a smaller monitor, it opens whole on that one, above the screen and live.
#include <QTest>

#include "RetailYard.h"

namespace {

class RetailCamerasWindow : public RetailYard {
protected:
    void enterTheYardsMasterData() override {}

    // The Cameras window with its frame on a screen of that size, above the main window, its
    // camera switched on and streaming (the Capture button is enabled while pictures come).
    void theCamerasWindowIsOnTheScreenAboveAndLive(const QSize &screenSize)
    {
        XDisplay::Window cameras;
        ASSERT_TRUE(computer->display().waitForWindow(QStringLiteral("^Cameras$"), 30000, &cameras)) << screen().shownWindows().toStdString();
        // The window manager's frame: a title bar above the window and a border around it.
        const QRect framed = cameras.geometry.adjusted(-1, -20, 1, 1);
        EXPECT_TRUE(QRect(QPoint(0, 0), screenSize).contains(framed))
            << "the camera window is at " << cameras.geometry.x() << "," << cameras.geometry.y() << " " << cameras.geometry.width() << "x"
            << cameras.geometry.height() << " on a screen of " << screenSize.width() << "x" << screenSize.height();
        const QList<XDisplay::Window> owner = computer->display().windows(mainWindow());
        ASSERT_FALSE(owner.isEmpty()) << screen().shownWindows().toStdString();
        EXPECT_TRUE(computer->display().isAbove(cameras.id, owner.first().id)) << "the camera window is below the main window";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<ShownThing> switches = screen().probe().find(Look::named(QString(), QStringLiteral("^Cameras$")).ofClass(QStringLiteral("Ui::ToggleSwitch")));
                return !switches.isEmpty() && switches.first().checked;
            },
            30000))
            << "the camera's switch is off";
        EXPECT_TRUE(screen().waitFor(Look::showing(QStringLiteral("Capture"), QStringLiteral("^Cameras$")).ofClass(QStringLiteral("QPushButton")), 30000, true))
            << "no picture comes from the camera; " << screen().why().toStdString();
    }
};

TEST_P(RetailCamerasWindow, OpensOnTheScreenAboveTheSaleAndLiveAfterARestartOnASmallerMonitor)
{
    ASSERT_NO_FATAL_FAILURE(startTheProgram());
    // The operator leaves it at the right of the wide screen.
    ASSERT_NO_FATAL_FAILURE(openTheRetailScreen());
    ASSERT_NO_FATAL_FAILURE(theCamerasWindowIsOnTheScreenAboveAndLive(QSize(1366, 768)));
    shot(QStringLiteral("01-cameras-1366"));
    computer->stop();

    // The same computer with a smaller monitor: the kept place, x = 1076, is off this screen.
    computer.reset();
    computer = std::make_unique<OfficeComputer>(QStringLiteral("retail"), home.path(), QSize(1024, 600));
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(restartTheProgram());
    ASSERT_TRUE(screen().click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), mainWindow()), 30000)) << screen().why().toStdString();
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("cxButton4"), mainWindow()), 60000)) << screen().why().toStdString();
    ASSERT_NO_FATAL_FAILURE(theCamerasWindowIsOnTheScreenAboveAndLive(QSize(1024, 600)));
    shot(QStringLiteral("02-cameras-1024"));
}

// The standard weighing screen's Cameras window, the same window: above the screen and live when
// it opens, and still above it after the Map window was opened over the screen and closed.
class WeighingCamerasWindow : public RetailCamerasWindow {
protected:
    bool retailBeforeTheFirstStart() const override { return false; }
};

TEST_P(WeighingCamerasWindow, StaysAboveTheWeighingScreenAndLiveAfterTheMapWasOpenedAndClosed)
{
    ASSERT_NO_FATAL_FAILURE(startTheProgram());
    ASSERT_TRUE(screen().click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), mainWindow()), 30000)) << screen().why().toStdString();
    ASSERT_NO_FATAL_FAILURE(theCamerasWindowIsOnTheScreenAboveAndLive(QSize(1366, 768)));
    shot(QStringLiteral("01-cameras-weighing"));
    ASSERT_TRUE(screen().keyIn(mainWindow(), QStringLiteral("ctrl+alt+b"))) << screen().why().toStdString();
    ASSERT_TRUE(screen().waitForWindow(QStringLiteral("^Map$"), 60000)) << "no Map window; " << screen().shownWindows().toStdString();
    shot(QStringLiteral("02-map"));
    // Closed the window manager's way, as its title bar's close button does.
    ASSERT_TRUE(screen().keyIn(QStringLiteral("^Map$"), QStringLiteral("alt+F4"))) << screen().why().toStdString();
    ASSERT_TRUE(screen().waitUntilGone(QStringLiteral("^Map$"), 30000)) << screen().shownWindows().toStdString();
    ASSERT_NO_FATAL_FAILURE(theCamerasWindowIsOnTheScreenAboveAndLive(QSize(1366, 768)));
    shot(QStringLiteral("03-cameras-after-map"));
}

INSTANTIATE_TEST_SUITE_P(Engines, WeighingCamerasWindow, testing::Values(RetailEngine::SQLite, RetailEngine::PostgreSQL), RetailEngineName);

INSTANTIATE_TEST_SUITE_P(Engines, RetailCamerasWindow, testing::Values(RetailEngine::SQLite, RetailEngine::PostgreSQL), RetailEngineName);

} // namespace
