#include <gtest/gtest.h>

#include <QDir>

#include "App/FormMain.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "support/Display/WindowFit.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// The program's main window on the embedded default data source, as a new site first starts
// it, maximised on a screen of the size the test runs on.
class EveryWindowFits : public testing::TestWithParam<QSize>, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        if (ScreenSize() != GetParam())
            return;
        ASSERT_NO_FATAL_FAILURE(startProgram());
        // Maximised by the window manager, on its own time.
        QTest::qWaitFor([this] { return form->frameGeometry().size() == GetParam(); }, 5000);
        settle();
    }
    void TearDown() override { stopProgram(); }
    // The faults of every window shown, each led by the name of the place it was seen in.
    QStringList look(const QString &place) const
    {
        QStringList faults;
        for (const QString &fault : ShownWindowsFitFaults(QRect(QPoint(0, 0), GetParam())))
            faults << place + QStringLiteral(" | ") + fault;
        return faults;
    }
};

// The windows a newcomer opens from the start screen, each looked at as it first shows: the
// start screen, then each tile's screen (the Settings tile opens the settings window). The
// unattended window, the help and the Getting Started wizard open windows of their own, which
// are looked at elsewhere.
TEST_P(EveryWindowFits, TheHomeScreenAndEachTilesScreen)
{
    if (ScreenSize() != GetParam()) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(GetParam());
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    // Screens whose own pages are still wider than the small screen; their navigation bar and
    // status bar are looked at all the same.
    const QStringList pagesStillWide = GetParam() == SmallScreen
        ? QStringList{"Reports", "Invoices", "Trucks", "Tickets", "FastReports"}
        : QStringList{"Invoices"};
    QStringList faults = look(QStringLiteral("Home"));
    for (Ui::TileItem *tile : form->dxTileControl1->items()) {
        if (!tile->isTileVisible() || !tile->isEnabled() || tile == form->dxTileControl1ItemHelp
            || tile == form->dxTileControl1ItemGettingStarted || tile == form->dxTileControl1ItemUnattendedTouch2)
            continue;
        tile->click();
        settle();
        for (const QString &fault : look(tile->text()))
            if (!pagesStillWide.contains(tile->text()) || fault.contains(QLatin1String("dxNavBar1")) || fault.contains(QLatin1String("dxStatusBar1")))
                faults << fault;
        form->ActionHome->trigger();
        settle();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A retail yard's counter (industry 5): the Print Tickets tile opens the sale screen, whose every
// value and button shows whole in the maximised window, without a sideways scroll bar.
TEST_P(EveryWindowFits, TheRetailCounter)
{
    if (ScreenSize() != GetParam()) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(GetParam());
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = 5;
        settings.Save();
    }
    form->dxTileControl1ItemTicket->click();
    settle();
    ASSERT_NE(form->findChild<QWidget *>(QStringLiteral("FrameTicketRetail")), nullptr) << "the tile opened no retail screen";
    // The scale module comes with the screen's timer, about two seconds after it shows.
    QTest::qWait(2500);
    settle();
    if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        form->grab().save(QDir(shots).filePath(QStringLiteral("retail-counter-%1x%2.png").arg(GetParam().width()).arg(GetParam().height())));
    }
    const QStringList faults = look(QStringLiteral("Print Tickets (retail)"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindowFits, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
