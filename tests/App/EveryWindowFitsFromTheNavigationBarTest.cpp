#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QWizard>
#include <gtest/gtest.h>

#include "EveryWindowFitsFromTheNavigationBar.h"
#include "support/Display/WindowManagerView.h"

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

// The question the file dialog asks before an export replaces a file that stands there, over the
// Customers' Export Grid to Excel...: its title whole in the window manager's bar (it read
// "Export - Custo... ble — Vendrel" at 1024 x 600), the box whole on the screen; No keeps the
// file and leaves the dialog open.
TEST_P(EveryWindowFitsFromTheNavigationBar, TheQuestionBeforeAnExportReplacesAFile)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    bool asked = false;
    form->dxTileControl1ItemEditorCustomer->click();
    settle();
    answers->setClosesOtherDialogs(false);
    faults << lookAtTheWindowOf(QStringLiteral("Customers, Export Grid to Excel..."), [this] { chooseNavItem(form->dxNavBar1ItemFileExportExcel); },
                                [&](QWidget *window) {
                                    auto *dialog = qobject_cast<QFileDialog *>(window);
                                    if (!dialog)
                                        return QStringList{QStringLiteral("Export Grid to Excel...: no file dialog")};
                                    const QString standing = dialog->directory().filePath(QStringLiteral("Customer Table.xlsx"));
                                    QFile file(standing);
                                    if (!file.open(QIODevice::WriteOnly) || file.write("the site's own file") <= 0)
                                        return QStringList{QStringLiteral("cannot write ") + standing};
                                    file.close();
                                    dialog->selectFile(QStringLiteral("Customer Table"));
                                    // The question waits for its answer inside the dialog's Save.
                                    QStringList seen;
                                    QTimer user;
                                    user.callOnTimeout([&] {
                                        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                                        if (!box || !box->isVisible())
                                            return;
                                        user.stop();
                                        asked = box->text().contains(QLatin1String("Customer Table.xlsx already exists"));
                                        (void)QTest::qWaitForWindowExposed(box, 5000);
                                        WaitUntilFramed(box);
                                        settle();
                                        seen << look(QStringLiteral("Customers, Export Grid to Excel..., replace question"));
                                        box->button(QMessageBox::No)->click();
                                    });
                                    user.start(50);
                                    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
                                    user.stop();
                                    settle();
                                    if (!asked)
                                        seen << QStringLiteral("Export Grid to Excel...: no question over a file that stands there");
                                    if (!dialog->isVisible())
                                        seen << QStringLiteral("No closed the file dialog");
                                    file.open(QIODevice::ReadOnly);
                                    if (file.readAll() != "the site's own file")
                                        seen << QStringLiteral("No did not keep the file");
                                    return seen;
                                });
    answers->setClosesOtherDialogs(true);
    EXPECT_TRUE(asked) << "the question did not name the file";
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindowFitsFromTheNavigationBar, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
