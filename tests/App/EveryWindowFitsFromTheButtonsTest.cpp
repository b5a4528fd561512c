#include <gtest/gtest.h>

#include "EveryWindowFitsFromTheNavigationBar.h"

namespace {

// The same walk through the buttons of the screens and of the settings pages.
class EveryWindowFitsFromTheButtons : public EveryWindowFitsFromTheNavigationBar {};

// Every tile's screen with each of its buttons that opens a window, and each such entry of the
// menus its buttons drop, on each of the screen's tabs: the designers of Ticket Printers and
// Ticket Tables, the lists' Export Grid, their layouts' Open and Save As, the date fields' Jump
// to date, the trucks' signature Capture, the reports' preview Export PDF and E-mail.
TEST_P(EveryWindowFitsFromTheButtons, EachTilesScreensButtonsThatOpenAWindow)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    QStringList opened;
    answers->setClosesOtherDialogs(false);
    visitEachTilesScreen([&](const Ui::TileItem *tile) { faults << lookAtWhatTheButtonsOpen(form, tile->text(), opened); }, false);
    answers->setClosesOtherDialogs(true);
    for (const char *expected : {"Ticket Printers, the button Open Ticket Designer...", "Ticket Tables, the button Open Invoice Designer..."})
        EXPECT_TRUE(opened.contains(QLatin1String(expected))) << "the walk did not open " << expected << "; it opened:\n"
                                                               << opened.join('\n').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The settings window's pages with each of their buttons that opens a window.
TEST_P(EveryWindowFitsFromTheButtons, EverySettingsPagesButtonsThatOpenAWindow)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    QStringList opened;
    answers->setClosesOtherDialogs(false);
    const bool shown = visitEverySettingsPage([&](const Ui::NavBarItem *item, TFrameSettings *settings) {
        faults << lookAtWhatTheButtonsOpen(settings, QStringLiteral("Settings / ") + item->caption(), opened);
    });
    ASSERT_TRUE(shown) << "the tile opened no settings window";
    answers->setClosesOtherDialogs(true);
    EXPECT_TRUE(opened.contains(QStringLiteral("Settings / Signature Pad, the button Test Signature Capture..."))) << opened.join('\n').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindowFitsFromTheButtons, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
