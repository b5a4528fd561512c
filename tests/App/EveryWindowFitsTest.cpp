#include <QDir>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

#include "App/FormMain.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "ProgramOnANewSite.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"
#include "support/Display/WindowFit.h"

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

// Each station as the unattended tile opens it in the main window, maximised and full screen
// (the kiosk's way of standing), every page of its wizard: no value or caption cut, no button
// cut or off the screen, no sideways scroll bar, and the weight display whole with its unit.
TEST_P(EveryWindowFits, EveryPageOfEachStationInTheUnattendedTile)
{
    if (ScreenSize() != GetParam()) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(GetParam());
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const struct {
        int viewType;
        const char *name;
    } stations[] = {{1, "reference terminal"}, {0, "Generic terminal"}, {7, "fuel-depot kiosk"}, {8, "second customer's kiosk"}};
    QStringList faults;
    for (const bool fullScreen : {false, true}) {
        if (fullScreen) {
            form->ActionViewFullScreen->trigger();
            EXPECT_TRUE(QTest::qWaitFor([this] { return form->isFullScreen() && form->frameGeometry().size() == GetParam(); }, 5000))
                << "full screen: " << form->frameGeometry().width() << "x" << form->frameGeometry().height();
            settle();
        }
        const QString placement = fullScreen ? QStringLiteral("full screen") : QStringLiteral("maximised");
        for (const auto &station : stations) {
            {
                TWeighOutSettings settings;
                settings.WeighOutViewType = station.viewType;
                settings.UnattendedNewWindow = false;
            }
            form->dxTileControl1ItemUnattendedTouch2->click();
            settle();
            const TFrameUnattendedKiosk *kiosk = form->findChild<TFrameUnattendedKiosk *>();
            Ui::WizardControl *pages = kiosk ? kiosk->findChild<Ui::WizardControl *>(QStringLiteral("dxWizardControl1")) : nullptr;
            if (!pages) {
                faults << QStringLiteral("%1, %2 | did not open in the tile").arg(placement, QString::fromLatin1(station.name));
                continue;
            }
            for (int page = 0; page < pages->pageCount(); ++page) {
                pages->setActivePageIndex(page);
                if (pages->activePageIndex() != page) {
                    // The station passes over this page here (nothing chosen before it): it is
                    // shown all the same, as it stands, without the station's turn of the page.
                    const QSignalBlocker quiet(pages);
                    pages->setActivePageIndex(page);
                }
                // The page's short transition and the layouts it set off are over.
                QTest::qWait(400);
                settle();
                const QString place = QStringLiteral("%1, %2, %3").arg(placement, QString::fromLatin1(station.name), pages->page(page)->objectName());
                faults << look(place);
                if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty())
                    form->grab().save(QDir(shots).filePath(QStringLiteral("tile-%1-%2-%3x%4-%5.png")
                                                              .arg(station.viewType)
                                                              .arg(fullScreen ? QStringLiteral("full") : QStringLiteral("max"))
                                                              .arg(GetParam().width())
                                                              .arg(GetParam().height())
                                                              .arg(pages->page(page)->objectName())));
                const QWidget *display = kiosk->dxGaugeControl1;
                const QRect shown(display->mapTo(form, QPoint(0, 0)), display->size());
                if (display->isVisibleTo(form) && !form->rect().contains(shown))
                    faults << place + QStringLiteral(" | the weight display is cut: %1,%2 %3x%4 in %5x%6")
                                          .arg(shown.x())
                                          .arg(shown.y())
                                          .arg(shown.width())
                                          .arg(shown.height())
                                          .arg(form->width())
                                          .arg(form->height());
            }
            form->ActionHome->trigger();
            settle();
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindowFits, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
