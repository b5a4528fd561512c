#include <QWizard>
#include <gtest/gtest.h>

#include "EveryWindowFitsFromTheNavigationBar.h"

namespace {

// Every tile's screen with each item of its navigation bar that opens a window (those behind the
// bar's More included): Import and Export Table, Export Grid to Excel and to PDF, Print..., the
// orders' Schedule and their import and export, the weighing screen's Map and Report Designer
// where a screen offers them. An item that opens nothing and tells nothing fails.
TEST_P(EveryWindowFitsFromTheNavigationBar, EachTilesScreensItemsThatOpenAWindow)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    QStringList opened;
    answers->setClosesOtherDialogs(false);
    visitEachTilesScreen([&](const Ui::TileItem *tile) {
        for (Ui::NavBarItem *item : itemsThatOpenAWindow()) {
            // Move... asks about a stored ticket, looked at with one; Report Settings... opens the
            // layout's settings file in the desktop's own editor, no window of this program; Font...
            // opens the one font dialog of every screen, looked at from the start screen.
            if (item == form->dxNavBar1ItemFileMove || item == form->dxNavBar1ItemReportSettings || item == form->dxNavBar1ItemViewFontChoose)
                continue;
            const QString place = tile->text() + QStringLiteral(", ") + item->caption();
            opened << place;
            faults << lookAtTheWindowOf(place, [this, item] { chooseNavItem(item); });
        }
    }, false);
    answers->setClosesOtherDialogs(true);
    // The walk reached the windows a new site's screens offer.
    for (const char *expected : {"Customers, Import Table...", "Customers, Export Table...", "Customers, Export Grid to Excel...",
                                 "Orders, Schedule...", "Print Tickets, Map...", "Invoices, Export Table...", "FastReports, Report Designer...",
                                 "Ticket Tables, Report Designer..."})
        EXPECT_TRUE(opened.contains(QLatin1String(expected))) << "the walk did not open " << expected << "; it opened:\n"
                                                               << opened.join('\n').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The start screen's own windows: Appearance's gallery of skins, Font..., and the Getting Started
// wizard through each of its pages as its tile opens it.
TEST_P(EveryWindowFitsFromTheNavigationBar, TheStartScreensWindows)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    answers->setClosesOtherDialogs(false);
    faults << lookAtTheWindowOf(QStringLiteral("Home, Appearance"), [this] { chooseNavItem(form->dxNavBar1ItemAppearance); });
    faults << lookAtTheWindowOf(QStringLiteral("Home, Font..."), [this] { chooseNavItem(form->dxNavBar1ItemViewFontChoose); });
    // The tile runs the wizard of the first start, which the program on a new site leaves unrun.
    TFormMain::SetFirstRunWizardRunner({});
    faults << lookAtTheWindowOf(QStringLiteral("Getting Started"), [this] { form->dxTileControl1ItemGettingStarted->click(); },
                                [this](QWidget *window) {
                                    QStringList seen;
                                    auto *wizard = window->findChild<QWizard *>();
                                    if (!wizard)
                                        return QStringList{QStringLiteral("Getting Started: no wizard in the window")};
                                    for (int page = 1; page < wizard->pageIds().size(); ++page) {
                                        QTest::mouseClick(wizard->button(QWizard::NextButton), Qt::LeftButton);
                                        settle();
                                        if (wizard->currentId() != wizard->pageIds().value(page))
                                            return seen << QStringLiteral("Getting Started: Next did not go to page %1").arg(page + 1);
                                        seen << look(QStringLiteral("Getting Started, ") + wizard->currentPage()->title());
                                    }
                                    return seen;
                                });
    answers->setClosesOtherDialogs(true);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindowFitsFromTheNavigationBar, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
