// Each station as the unattended tile opens it in the main window, on the small touch screen and
// an office's monitor: every page of its wizard, and again with what the site opens over them
// (the on-screen keyboard on the Print page, the staff's process log, each card view the lists
// offer), no value or caption cut, no button cut, off the screen or scrolled away, no scroll bar,
// and the weight display whole with its unit.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

#include "App/FormMain.h"
#include "Database/DMDatabase.h"
#include "EveryWindowFits.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"
#include "Unattended/Common/TouchScreenFit.h"

namespace {

struct TileStation {
    int viewType;
    const char *name;
};
const TileStation TileStations[] = {{1, "reference terminal"}, {0, "Generic terminal"}, {7, "fuel-depot kiosk"}, {8, "second customer's kiosk"}};

// The part of the widget that its window shows: what the widgets holding it and the window
// leave of it, in the window's coordinates.
QRect ShownPart(const QWidget *window, const QWidget *widget)
{
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *above = widget->parentWidget(); above; above = above->parentWidget())
        shown &= QRect(above->mapTo(window, QPoint(0, 0)), above->size());
    return shown;
}

// Whether the driver sees all of the widget where it stands: shown, and nothing of it scrolled
// or clipped away by what holds it or by the window's edge.
bool WhollyShown(const QWidget *window, const QWidget *widget)
{
    return widget->isVisible() && ShownPart(window, widget) == QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

QString PlaceIn(const QWidget *window, const QWidget *widget)
{
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    const QRect shown = widget->isVisible() ? ShownPart(window, widget) : QRect();
    return QStringLiteral("%1 at %2,%3 %4x%5, %6x%7 of it shown")
        .arg(widget->objectName())
        .arg(at.x())
        .arg(at.y())
        .arg(widget->width())
        .arg(widget->height())
        .arg(shown.width())
        .arg(shown.height());
}

class EveryStationInTheTileFits : public EveryWindowFits {
protected:
    void SetUp() override
    {
        EveryWindowFits::SetUp();
        if (ScreenSize() != GetParam() || HasFatalFailure())
            return;
        // A yard's lists, two rows or more on each page, so that each page shows its cards.
        for (const char *module : {"DMVehicleType", "DMTruck", "DMCustomer", "DMOrder"})
            UpdateModuleSchema(QString::fromLatin1(module));
        for (const char *sql :
             {"INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Tandem', 'Tandem dump')",
              "INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Semi', 'Semi trailer')",
              "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T100', 'Semi', 'ACME Fuels', 16000)",
              "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T101', 'Semi', 'ACME Fuels', 15500)",
              "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T200', 'Semi', 'Granite Haulers', 15000)",
              "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('TR1', 'Trailer', 'ACME Fuels', 6000)",
              "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('TR2', 'Trailer', 'ACME Fuels', 6500)",
              "INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C01', 'Northwest Aggregates and Haulage Co-operative')",
              "INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C02', 'Dune Sand')",
              "INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id) SELECT row_id, customer_id, 'O-17' FROM vndrel30_customer WHERE customer_id = 'C01'",
              "INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id) SELECT row_id, customer_id, 'O-18' FROM vndrel30_customer WHERE customer_id = 'C01'",
              "INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, parent_name) SELECT row_id, contract_id, 'DIESEL', 'DIESEL', 'Fuels' FROM vndrel30_contract WHERE contract_id = 'O-17'",
              "INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, parent_name) SELECT row_id, contract_id, 'KERO', 'KERO', 'Fuels' FROM vndrel30_contract WHERE contract_id = 'O-17'",
              "INSERT INTO vndrel30_haul_rate (contract_row_id, contract_id, zone, description) SELECT row_id, contract_id, 'Z1', 'Near' FROM vndrel30_contract WHERE contract_id = 'O-17'",
              "INSERT INTO vndrel30_haul_rate (contract_row_id, contract_id, zone, description) SELECT row_id, contract_id, 'Z2', 'Far' FROM vndrel30_contract WHERE contract_id = 'O-17'",
              "INSERT INTO vndrel30_station (contract_row_id, contract_id, item, description) SELECT row_id, contract_id, 'DIESEL', 'L1' FROM vndrel30_contract WHERE contract_id = 'O-17'",
              "INSERT INTO vndrel30_station (contract_row_id, contract_id, item, description) SELECT row_id, contract_id, 'DIESEL', 'L2' FROM vndrel30_contract WHERE contract_id = 'O-17'"})
            DMDatabase->GetConnection()->execSQL(QString::fromLatin1(sql));
    }

    // The station as the tile opens it, in the main window; null (and a failure) when none opened.
    TFrameUnattendedKiosk *open(const TileStation &station)
    {
        {
            TWeighOutSettings settings;
            settings.WeighOutViewType = station.viewType;
            settings.UnattendedNewWindow = false;
        }
        form->dxTileControl1ItemUnattendedTouch2->click();
        settle();
        auto *kiosk = form->findChild<TFrameUnattendedKiosk *>();
        if (!kiosk || !pagesOf(kiosk))
            ADD_FAILURE() << station.name << " did not open in the tile";
        return kiosk && pagesOf(kiosk) ? kiosk : nullptr;
    }
    void home()
    {
        form->ActionHome->trigger();
        settle();
    }
    static Ui::WizardControl *pagesOf(const TFrameUnattendedKiosk *kiosk)
    {
        return kiosk->findChild<Ui::WizardControl *>(QStringLiteral("dxWizardControl1"));
    }
    static int pageNamed(const Ui::WizardControl *pages, const QString &name)
    {
        for (int page = 0; page < pages->pageCount(); ++page)
            if (pages->page(page)->objectName() == name)
                return page;
        ADD_FAILURE() << "no page " << name.toStdString();
        return 0;
    }
    // The page shown, once its short transition and the layouts it set off are over.
    static void show(Ui::WizardControl *pages, int page)
    {
        pages->setActivePageIndex(page);
        if (pages->activePageIndex() != page) {
            // The station passes over this page here (nothing chosen before it): it is shown
            // all the same, as it stands, without the station's turn of the page.
            const QSignalBlocker quiet(pages);
            pages->setActivePageIndex(page);
        }
        waitForLayouts();
    }
    static void waitForLayouts()
    {
        QTest::qWait(400);
        settle();
    }
    // What the site sees of the station now: the windows whole, nothing of the station
    // scrolled, clipped or squeezed, the weight display whole with its unit; with its picture.
    QStringList faultsOf(const QString &place, const TFrameUnattendedKiosk *kiosk, const QString &shot)
    {
        QStringList faults = look(place);
        for (const QString &fault : TouchScreenFit::StationFaults(form, kiosk))
            faults << place + QStringLiteral(" | ") + fault;
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty())
            form->grab().save(QDir(shots).filePath(QStringLiteral("tile-%1x%2-%3.png").arg(GetParam().width()).arg(GetParam().height()).arg(shot)));
        const QWidget *display = kiosk->dxGaugeControl1;
        if (display->isVisibleTo(form) && !form->rect().contains(QRect(display->mapTo(form, QPoint(0, 0)), display->size())))
            faults << place + QStringLiteral(" | the weight display is cut: ") + PlaceIn(form, display);
        // The weight's unit beside it, whole.
        const QLabel *unit = kiosk->dxLayoutLabeledItemScaleUnits;
        if (display->isVisibleTo(form) && (!unit || !WhollyShown(form, unit)))
            faults << place + QStringLiteral(" | the weight shows no whole unit");
        return faults;
    }
};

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
            const TFrameUnattendedKiosk *kiosk = open(station);
            if (!kiosk)
                continue;
            if (GetParam() == SmallScreen && !fullScreen)
                EXPECT_EQ(kiosk->size(), TouchScreenFit::TileRoomOnSmallScreen) << station.name;
            Ui::WizardControl *pages = pagesOf(kiosk);
            for (int page = 0; page < pages->pageCount(); ++page) {
                show(pages, page);
                const QString name = pages->page(page)->objectName();
                faults << faultsOf(QStringLiteral("%1, %2, %3").arg(placement, QString::fromLatin1(station.name), name), kiosk,
                                   QStringLiteral("%1-%2-%3").arg(station.viewType).arg(fullScreen ? QStringLiteral("full") : QStringLiteral("max"), name));
            }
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

// The process log the staff open with their shortcut, below every page of each station: the
// page whole above it and a few of its lines shown; the shortcut closes it again.
TEST_P(EveryStationInTheTileFits, TheProcessLogBelowEveryPageOfEachStation)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    for (const TileStation &station : TileStations) {
        TFrameUnattendedKiosk *kiosk = open(station);
        if (!kiosk)
            continue;
        auto *action = kiosk->findChild<QAction *>(QStringLiteral("ActionProcessLogVisible"));
        ASSERT_NE(action, nullptr) << station.name;
        // Pressed on the station's window, as the staff press it.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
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
            const QString place = QStringLiteral("%1, %2 with the process log").arg(QString::fromLatin1(station.name), name);
            faults << faultsOf(place, kiosk, QStringLiteral("%1-log-%2").arg(station.viewType).arg(name));
            if (!WhollyShown(form, lines) || lines->height() < 3 * lines->fontMetrics().lineSpacing())
                faults << place + QStringLiteral(" | the log shows too little: ") + PlaceIn(form, lines);
        }
        QTest::keySequence(kiosk, action->shortcut());
        settle();
        EXPECT_FALSE(lines->isVisible()) << station.name << ": the shortcut did not hide the log";
        home();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Each card view the lists' menu offers (a right click over the cards opens it; the Generic
// terminal has none), on every list page of each station that has the menu: the cards' view
// whole with its front card, and the page around it whole.
TEST_P(EveryStationInTheTileFits, EveryCardViewOfEachStation)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    for (const TileStation &station : TileStations) {
        if (station.viewType == 0)
            continue;
        TFrameUnattendedKiosk *kiosk = open(station);
        if (!kiosk)
            continue;
        Ui::WizardControl *pages = pagesOf(kiosk);
        QList<int> lists;
        for (int page = 0; page < pages->pageCount(); ++page)
            if (pages->page(page)->findChild<Ui::GridLayoutView *>())
                lists << page;
        ASSERT_FALSE(lists.isEmpty()) << station.name;
        auto *carousel = kiosk->findChild<QAction *>(QStringLiteral("ActionlvvmCarousel"));
        ASSERT_NE(carousel, nullptr) << station.name;
        QMenu *menu = nullptr;
        for (QMenu *candidate : kiosk->findChildren<QMenu *>())
            if (candidate->actions().contains(carousel))
                menu = candidate;
        ASSERT_NE(menu, nullptr) << station.name;
        for (QAction *mode : menu->actions()) {
            if (mode->isSeparator() || mode == carousel)
                continue;
            // Chosen as the staff choose it: a right click over the first list's cards, then the
            // mode in the menu that opens.
            show(pages, lists.first());
            const Ui::GridLayoutView *firstCards = pages->page(lists.first())->findChild<Ui::GridLayoutView *>();
            const QPoint at = firstCards->rect().center();
            QWidget *under = QApplication::widgetAt(firstCards->mapToGlobal(at));
            ASSERT_NE(under, nullptr) << station.name;
            QContextMenuEvent click(QContextMenuEvent::Mouse, under->mapFromGlobal(firstCards->mapToGlobal(at)), firstCards->mapToGlobal(at));
            QApplication::sendEvent(under, &click);
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 3000)) {
                faults << QStringLiteral("%1 | a right click over the cards opened no menu").arg(QString::fromLatin1(station.name));
                break;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(mode).center());
            settle();
            EXPECT_TRUE(mode->isChecked()) << station.name << ": " << mode->text().toStdString();
            for (int page : lists) {
                show(pages, page);
                const QString name = pages->page(page)->objectName();
                const QString place = QStringLiteral("%1, %2, %3").arg(QString::fromLatin1(station.name), mode->text(), name);
                faults << faultsOf(place, kiosk, QStringLiteral("%1-%2-%3").arg(station.viewType).arg(mode->objectName(), name));
                const Ui::GridLayoutView *cards = pages->page(page)->findChild<Ui::GridLayoutView *>();
                if (!cards->isVisible())
                    continue;
                if (!WhollyShown(form, cards))
                    faults << place + QStringLiteral(" | the cards are cut: ") + PlaceIn(form, cards);
                // The record the driver reads: the single record's form, or the first card.
                QList<const QLabel *> read;
                if (cards->viewMode() == Ui::GridLayoutView::ViewMode::SingleRecord) {
                    for (const QLabel *line : cards->findChildren<QLabel *>())
                        if (!cards->records()->isAncestorOf(line))
                            read << line;
                } else if (cards->records()->recordCount() > 0) {
                    const QFrame *front = cards->records()->card(qMax(0, cards->records()->topRecordIndex()));
                    if (!WhollyShown(form, front))
                        faults << place + QStringLiteral(" | the first card is not whole: ") + PlaceIn(form, front);
                    for (const QLabel *line : front->findChildren<QLabel *>())
                        read << line;
                }
                // A single record taller than its room scrolls down to the fields below.
                const QScrollArea *record = nullptr;
                for (const QScrollArea *area : cards->findChildren<QScrollArea *>())
                    if (!cards->records()->isAncestorOf(area))
                        record = area;
                const bool recordScrolls = record && record->verticalScrollBar()->isVisible();
                for (const QLabel *line : read) {
                    if (!line->isVisible() || line->text().isEmpty())
                        continue;
                    const int needed = line->hasHeightForWidth() ? line->heightForWidth(line->width()) : line->minimumSizeHint().height();
                    const bool below = ShownPart(form, line).width() == line->width() || ShownPart(form, line).isEmpty();
                    if ((!WhollyShown(form, line) && !(recordScrolls && below)) || line->height() < needed
                        || (!line->wordWrap() && line->width() < line->sizeHint().width()))
                        faults << place + QStringLiteral(" | \"%1\" is cut: ").arg(line->text().simplified().left(60)) + PlaceIn(form, line)
                                              + QStringLiteral(", %1 px high of its %2").arg(line->height()).arg(needed);
                }
            }
        }
        home();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryStationInTheTileFits, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
