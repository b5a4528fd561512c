// Each station as the unattended tile opens it in the main window, on the small touch screen and
// an office's monitor: every page of its wizard, and again with what the site opens over them
// (the on-screen keyboard on the Print page, the staff's process log, each card view the lists
// offer), no value or caption cut, no button cut, off the screen or scrolled away, no scroll bar,
// and the weight display whole with its unit.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "EveryStationInTheTile.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"
#include "Unattended/Common/TouchScreenFit.h"

// The process log the staff open with their shortcut, below every page of each station: the
// page whole above it and a few of its lines shown; the shortcut closes it again.
void EveryStationInTheTileFits::logBelowEveryPage(Placement placement)
{
    QStringList faults;
    for (const TileStation &station : StationsOf(placement)) {
        TFrameUnattendedKiosk *kiosk = open(station, placement);
        if (!kiosk)
            continue;
        QWidget *window = kiosk->window();
        auto *action = kiosk->findChild<QAction *>(QStringLiteral("ActionProcessLogVisible"));
        ASSERT_NE(action, nullptr) << station.name;
        // Pressed on the station's window, as the staff press it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keySequence(kiosk, action->shortcut());
        settle();
        EXPECT_TRUE(action->isChecked()) << station.name << ": " << action->shortcut().toString().toStdString() << " did not show the log";
        const QWidget *lines = kiosk->findChild<QWidget *>(QStringLiteral("cxGridLogDBTableView1"));
        if (!lines)
            lines = kiosk->findChild<QWidget *>(QStringLiteral("cxMemoProcessLog"));
        ASSERT_NE(lines, nullptr) << station.name;
        Ui::WizardControl *pages = pagesOf(kiosk);
        for (int page = 0; page < pages->pageCount(); ++page) {
            show(pages, page);
            const QString name = pages->page(page)->objectName();
            const QString place = QStringLiteral("%1, %2, %3 with the process log").arg(NameOf(placement), QString::fromLatin1(station.name), name);
            faults << faultsOf(place, kiosk, QStringLiteral("%1-%2-log-%3").arg(station.viewType).arg(int(placement)).arg(name));
            if (!WhollyShown(window, lines) || lines->height() < 3 * lines->fontMetrics().lineSpacing())
                faults << place + QStringLiteral(" | the log shows too little: ") + PlaceIn(window, lines);
        }
        QTest::keySequence(kiosk, action->shortcut());
        settle();
        EXPECT_FALSE(lines->isVisible()) << station.name << ": the shortcut did not hide the log";
        home(kiosk);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Each card view the lists' menu offers (a right click over the cards opens it; the Generic
// terminal has none), on every list page of each station that has the menu: the cards' view
// whole with its front card, and the page around it whole.
void EveryStationInTheTileFits::everyCardView(Placement placement)
{
    QStringList faults;
    for (const TileStation &station : StationsOf(placement)) {
        if (station.viewType == 0)
            continue;
        TFrameUnattendedKiosk *kiosk = open(station, placement);
        if (!kiosk)
            continue;
        const QWidget *window = kiosk->window();
        Ui::WizardControl *pages = pagesOf(kiosk);
        const QList<int> lists = listPagesOf(kiosk);
        ASSERT_FALSE(lists.isEmpty()) << station.name;
        for (QAction *mode : cardModesOf(kiosk)) {
            if (!chooseCardMode(kiosk, mode)) {
                faults << QStringLiteral("%1, %2 | a right click over the cards opened no menu").arg(NameOf(placement), QString::fromLatin1(station.name));
                break;
            }
            for (int page : lists) {
                show(pages, page);
                const QString name = pages->page(page)->objectName();
                const QString place = QStringLiteral("%1, %2, %3, %4").arg(NameOf(placement), QString::fromLatin1(station.name), mode->text(), name);
                faults << faultsOf(place, kiosk, QStringLiteral("%1-%2-%3-%4").arg(station.viewType).arg(int(placement)).arg(mode->objectName(), name));
                faults << StationViews::CardViewFaults(place, window, pages->page(page)->findChild<Ui::GridLayoutView *>());
            }
        }
        home(kiosk);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The fuel depot's Complete page once Print is refused (its scale sends no weight here): the
// notice stands above the ticket, and both show whole with the page's buttons.
QStringList EveryStationInTheTileFits::completePageWithItsNotice(TFrameUnattendedKiosk *kiosk, const QString &placement, const QString &shot)
{
    Ui::WizardControl *pages = pagesOf(kiosk);
    show(pages, pageNamed(pages, QStringLiteral("dxWizardControlPagePrint")));
    const QString place = QStringLiteral("%1, fuel-depot kiosk, Complete page with its notice").arg(placement);
    QPushButton *print = pages->button(Ui::WizardControl::Button::Finish);
    if (!print->isVisible() || !print->isEnabled())
        return {place + QStringLiteral(" | no Print button to tap")};
    QTest::mouseClick(print, Qt::LeftButton);
    const QWidget *notice = kiosk->findChild<QWidget *>(QStringLiteral("dxLayoutGroupMsgSaveFailed"));
    if (!notice || !QTest::qWaitFor([notice] { return notice->isVisible(); }, 5000))
        return {place + QStringLiteral(" | Print refused with no notice")};
    waitForLayouts();
    QStringList faults = faultsOf(place, kiosk, shot + QStringLiteral("-complete-notice"));
    const QWidget *ticket = kiosk->findChild<QWidget *>(QStringLiteral("dxLayoutGroupSelections1"));
    for (const QWidget *shown : {notice, ticket})
        if (!shown || !WhollyShown(kiosk->window(), shown))
            faults << place + QStringLiteral(" | not whole: ") + (shown ? PlaceIn(kiosk->window(), shown) : QStringLiteral("none"));
    return faults;
}

// Every page in the terminal's own window, placed as asked.
void EveryStationInTheTileFits::everyPageInTheOwnWindow(Placement placement)
{
    QStringList faults;
    if (TFrameUnattendedKiosk *kiosk = open(TileStations[0], placement)) {
        Ui::WizardControl *pages = pagesOf(kiosk);
        for (int page = 0; page < pages->pageCount(); ++page) {
            show(pages, page);
            const QString name = pages->page(page)->objectName();
            faults << faultsOf(QStringLiteral("%1, %2").arg(NameOf(placement), name), kiosk, QStringLiteral("own-%1-%2").arg(int(placement)).arg(name));
        }
        home(kiosk);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

namespace {

// Maximised and full screen (the kiosk's way of standing), every page of each station with a
// yard's lists on its cards; maximised on the small screen the station has the room its own
// tests give it.
TEST_P(EveryStationInTheTileFits, EveryPageOfEachStation)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    for (const bool fullScreen : {false, true}) {
        if (fullScreen) {
            form->ActionViewFullScreen->trigger();
            EXPECT_TRUE(QTest::qWaitFor([this] { return form->isFullScreen() && form->frameGeometry().size() == GetParam(); }, 5000))
                << "full screen: " << form->frameGeometry().width() << "x" << form->frameGeometry().height();
            settle();
        }
        const QString placement = fullScreen ? QStringLiteral("full screen") : QStringLiteral("maximised");
        for (const TileStation &station : TileStations) {
            TFrameUnattendedKiosk *kiosk = open(station);
            if (!kiosk)
                continue;
            if (GetParam() == SmallScreen && !fullScreen) {
                EXPECT_EQ(kiosk->size(), TouchScreenFit::TileRoomOnSmallScreen) << station.name;
            }
            Ui::WizardControl *pages = pagesOf(kiosk);
            for (int page = 0; page < pages->pageCount(); ++page) {
                show(pages, page);
                const QString name = pages->page(page)->objectName();
                faults << faultsOf(QStringLiteral("%1, %2, %3").arg(placement, QString::fromLatin1(station.name), name), kiosk,
                                   QStringLiteral("%1-%2-%3").arg(station.viewType).arg(fullScreen ? QStringLiteral("full") : QStringLiteral("max"), name));
            }
            if (station.viewType == 7)
                faults << completePageWithItsNotice(kiosk, placement, QStringLiteral("%1-%2").arg(station.viewType).arg(fullScreen ? QStringLiteral("full") : QStringLiteral("max")));
            home();
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The on-screen keyboard and the Print page, maximised and full screen. Where the page offers
// the keyboard (the Generic terminal's Keyboard button) it opens below the page and every field
// and button the page showed stays whole; where it does not (the reference terminal, the second
// kiosk and the fuel depot take their keyboard or Find button away there), a keyboard opened on
// the page before is gone once the Print page shows.
TEST_P(EveryStationInTheTileFits, TheKeyboardOverEachStationsPrintPage)
{
    if (ranOnAScreenOfItsSize())
        return;
    // The kiosk's touch monitor, where the fuel depot's Find brings the keyboard up.
    QTest::createTouchDevice();
    QStringList faults;
    for (const bool fullScreen : {false, true}) {
        if (fullScreen) {
            form->ActionViewFullScreen->trigger();
            EXPECT_TRUE(QTest::qWaitFor([this] { return form->isFullScreen(); }, 5000));
            settle();
        }
        const QString placement = fullScreen ? QStringLiteral("full screen") : QStringLiteral("maximised");
        for (const TileStation &station : TileStations) {
            TFrameUnattendedKiosk *kiosk = open(station);
            if (!kiosk)
                continue;
            const QString place = QStringLiteral("%1, %2, Print page with the keyboard").arg(placement, QString::fromLatin1(station.name));
            Ui::WizardControl *pages = pagesOf(kiosk);
            const int print = pageNamed(pages, QStringLiteral("dxWizardControlPagePrint"));
            auto *keys = kiosk->findChild<QPushButton *>(QStringLiteral("dxWizardControl1CustomButton2"));
            if (!keys) {
                faults << place + QStringLiteral(" | no keyboard button");
                home();
                continue;
            }
            show(pages, print);
            // What the page shows without the keyboard: its fields, their captions and the
            // wizard's buttons (its title folds away with the header on a low screen).
            QList<const QWidget *> shown;
            for (const QLabel *label : pages->page(print)->findChildren<QLabel *>())
                if (label->isVisible() && !label->text().isEmpty())
                    shown << label;
            for (const QPushButton *button : pages->findChildren<QPushButton *>())
                if (button->isVisible())
                    shown << button;
            const bool offered = keys->isEnabled();
            if (offered) {
                QTest::mouseClick(keys, Qt::LeftButton);
                waitForLayouts();
            } else {
                // Opened on the page before, where the station offers it, then the Print page
                // turned to as the station turns it.
                show(pages, print - 1);
                if (keys->isEnabled())
                    QTest::mouseClick(keys, Qt::LeftButton);
                waitForLayouts();
                show(pages, print);
            }
            const QWidget *keyboard = kiosk->TouchKeyboard1;
            if (offered && !WhollyShown(form, keyboard))
                faults << place + QStringLiteral(" | the keyboard is not whole: ") + PlaceIn(form, keyboard);
            if (!offered && keyboard->isVisible())
                faults << place + QStringLiteral(" | a keyboard stands over the Print page, which offers none");
            faults << faultsOf(place, kiosk, QStringLiteral("%1-%2-print-keyboard").arg(station.viewType).arg(fullScreen ? QStringLiteral("full") : QStringLiteral("max")));
            for (const QWidget *widget : shown)
                if (!WhollyShown(form, widget))
                    faults << place + QStringLiteral(" | hidden or cut by the keyboard: ") + PlaceIn(form, widget);
            if (offered) {
                // Closed again, the page is as it was.
                QTest::mouseClick(keys, Qt::LeftButton);
                waitForLayouts();
                if (keyboard->isVisible())
                    faults << place + QStringLiteral(" | the Keyboard button did not close the keyboard");
            }
            home();
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Each placement in a run of its own: a placement's table of pages and views takes a minute or
// more on a loaded machine.
TEST_P(EveryStationInTheTileFits, TheProcessLogBelowEveryPageOfEachStation)
{
    if (!ranOnAScreenOfItsSize())
        logBelowEveryPage(Placement::TileMaximised);
}
TEST_P(EveryStationInTheTileFits, TheProcessLogBelowEveryPageFullScreen)
{
    if (!ranOnAScreenOfItsSize())
        logBelowEveryPage(Placement::TileFullScreen);
}
TEST_P(EveryStationInTheTileFits, TheProcessLogBelowEveryPageInTheOwnWindow)
{
    if (!ranOnAScreenOfItsSize())
        logBelowEveryPage(Placement::OwnWindowFullScreen);
}
TEST_P(EveryStationInTheTileFits, EveryCardViewOfEachStation)
{
    if (!ranOnAScreenOfItsSize())
        everyCardView(Placement::TileMaximised);
}
TEST_P(EveryStationInTheTileFits, EveryCardViewFullScreen)
{
    if (!ranOnAScreenOfItsSize())
        everyCardView(Placement::TileFullScreen);
}
TEST_P(EveryStationInTheTileFits, EveryCardViewInTheOwnWindow)
{
    if (!ranOnAScreenOfItsSize())
        everyCardView(Placement::OwnWindowFullScreen);
}
TEST_P(EveryStationInTheTileFits, EveryPageInTheOwnWindow)
{
    if (!ranOnAScreenOfItsSize())
        everyPageInTheOwnWindow(Placement::OwnWindowFullScreen);
}
// At the size and place the window takes on a new site, before anyone made it larger.
TEST_P(EveryStationInTheTileFits, EveryPageInTheOwnWindowAsItOpens)
{
    if (!ranOnAScreenOfItsSize())
        everyPageInTheOwnWindow(Placement::OwnWindowAsItOpens);
}
TEST_P(EveryStationInTheTileFits, EveryPageInTheOwnWindowMaximised)
{
    if (!ranOnAScreenOfItsSize())
        everyPageInTheOwnWindow(Placement::OwnWindowMaximised);
}
TEST_P(EveryStationInTheTileFits, TheProcessLogBelowEveryPageInTheOwnWindowMaximised)
{
    if (!ranOnAScreenOfItsSize())
        logBelowEveryPage(Placement::OwnWindowMaximised);
}
TEST_P(EveryStationInTheTileFits, EveryCardViewInTheOwnWindowMaximised)
{
    if (!ranOnAScreenOfItsSize())
        everyCardView(Placement::OwnWindowMaximised);
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryStationInTheTileFits, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
