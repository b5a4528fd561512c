#pragma once

// Each station as the unattended tile opens it in the main window, with a yard's lists, and what
// the site sees of it.
#include <QApplication>
#include <QDir>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

#include "App/FormMain.h"
#include "Database/DMDatabase.h"
#include "EveryWindowFits.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"
#include "Unattended/Common/StationViews.h"
#include "Unattended/Common/TouchScreenFit.h"
#include "Unattended/ReferenceTerminal/Screens/FormUnattended.h"
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"

struct TileStation {
    int viewType;
    const char *name;
};
inline const TileStation TileStations[] = {{1, "reference terminal"}, {0, "Generic terminal"}, {7, "fuel-depot kiosk"}, {8, "second customer's kiosk"}};

// Where the site stands a station: in the main window's tile, the main window maximised or full
// screen, or in the window of its own the tile opens instead when the site asks for one ("Open in
// new window"; it holds the reference terminal whatever the industry): full screen, maximised by
// the window manager, or as it first opens.
enum class Placement { TileMaximised, TileFullScreen, OwnWindowFullScreen, OwnWindowMaximised, OwnWindowAsItOpens };
inline bool InOwnWindow(Placement placement)
{
    return placement == Placement::OwnWindowFullScreen || placement == Placement::OwnWindowMaximised || placement == Placement::OwnWindowAsItOpens;
}
inline QString NameOf(Placement placement)
{
    switch (placement) {
    case Placement::TileMaximised: return QStringLiteral("maximised");
    case Placement::TileFullScreen: return QStringLiteral("full screen");
    case Placement::OwnWindowFullScreen: return QStringLiteral("own window full screen");
    case Placement::OwnWindowMaximised: return QStringLiteral("own window maximised");
    case Placement::OwnWindowAsItOpens: return QStringLiteral("own window as it opens");
    }
    return {};
}
// The stations a placement shows: all four in the tile, the reference terminal in its own window.
inline QList<TileStation> StationsOf(Placement placement)
{
    if (InOwnWindow(placement))
        return {TileStations[0]};
    return {std::begin(TileStations), std::end(TileStations)};
}

using StationViews::PlaceIn;
using StationViews::ShownPart;
using StationViews::WhollyShown;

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

    // The station as the tile opens it, placed as asked; null (and a failure) when none opened.
    TFrameUnattendedKiosk *open(const TileStation &station, Placement placement = Placement::TileMaximised)
    {
        {
            TWeighOutSettings settings;
            settings.WeighOutViewType = station.viewType;
            settings.UnattendedNewWindow = InOwnWindow(placement);
            settings.Save();
        }
        if (placement == Placement::TileFullScreen && !form->isFullScreen()) {
            form->ActionViewFullScreen->trigger();
            EXPECT_TRUE(QTest::qWaitFor([this] { return form->isFullScreen() && form->frameGeometry().size() == GetParam(); }, 5000))
                << "full screen: " << form->frameGeometry().width() << "x" << form->frameGeometry().height();
            settle();
        }
        form->dxTileControl1ItemUnattendedTouch2->click();
        settle();
        TFrameUnattendedKiosk *kiosk = InOwnWindow(placement) ? openOwnWindow(placement) : form->findChild<TFrameUnattendedKiosk *>();
        if (!kiosk || !pagesOf(kiosk))
            ADD_FAILURE() << station.name << " did not open " << (InOwnWindow(placement) ? "in its own window" : "in the tile");
        return kiosk && pagesOf(kiosk) ? kiosk : nullptr;
    }
    // The station's own window the tile showed, full screen with its F11 action or maximised
    // by the window manager (as its title bar's button asks), once the window manager has given
    // it the screen.
    TFrameUnattendedKiosk *openOwnWindow(Placement placement)
    {
        TFormUnattended *window = nullptr;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *own = qobject_cast<TFormUnattended *>(shown); own && own->isVisible())
                window = own;
        if (!window)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
        if (placement == Placement::OwnWindowAsItOpens) {
            // Once the window manager has framed it.
            EXPECT_TRUE(QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, 10000));
            EXPECT_FALSE(window->isFullScreen() || window->isMaximized()) << "a new site's terminal window opens in a window";
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            settle();
            return window->Terminal();
        }
        const bool maximised = placement == Placement::OwnWindowMaximised;
        if (maximised && window->isFullScreen())
            window->ActionViewFullScreen->trigger();
        if (maximised)
            window->showMaximized();
        else if (!window->isFullScreen())
            window->ActionViewFullScreen->trigger();
        // Maximised, the frame covers the screen: openbox may put its border past each edge.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QSize frame = window->frameGeometry().size();
                return maximised ? window->isMaximized() && !window->isFullScreen() && frame.width() >= GetParam().width() && frame.height() >= GetParam().height()
                                 : window->isFullScreen() && frame == GetParam();
            },
            10000))
            << NameOf(placement).toStdString() << ": frame " << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " at "
            << window->frameGeometry().x() << "," << window->frameGeometry().y();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
        return window->Terminal();
    }
    // Leaves the station: home in the main window, or its own window closed.
    void home(const TFrameUnattendedKiosk *kiosk = nullptr)
    {
        if (kiosk && kiosk->window() != form)
            kiosk->window()->close();
        form->ActionHome->trigger();
        settle();
    }
    static Ui::WizardControl *pagesOf(const TFrameUnattendedKiosk *kiosk) { return StationViews::PagesOf(kiosk); }
    static int pageNamed(const Ui::WizardControl *pages, const QString &name)
    {
        for (int page = 0; page < pages->pageCount(); ++page)
            if (pages->page(page)->objectName() == name)
                return page;
        ADD_FAILURE() << "no page " << name.toStdString();
        return 0;
    }
    static QList<int> listPagesOf(const TFrameUnattendedKiosk *kiosk) { return StationViews::ListPagesOf(kiosk); }
    static QList<QAction *> cardModesOf(const TFrameUnattendedKiosk *kiosk) { return StationViews::CardModesOf(kiosk); }
    static bool chooseCardMode(TFrameUnattendedKiosk *kiosk, QAction *mode) { return StationViews::ChooseCardMode(kiosk, mode); }
    static void show(Ui::WizardControl *pages, int page) { StationViews::ShowPage(pages, page); }
    static void waitForLayouts() { StationViews::SettleMoves(); }
    // The tables of the fit test run at one placement.
    void logBelowEveryPage(Placement placement);
    void everyCardView(Placement placement);
    void everyPageInTheOwnWindow(Placement placement);
    QStringList completePageWithItsNotice(TFrameUnattendedKiosk *kiosk, const QString &placement, const QString &shot);

    // What the site sees of the station now: the windows whole, nothing of the station
    // scrolled, clipped or squeezed, the weight display whole with its unit; with its picture.
    QStringList faultsOf(const QString &place, const TFrameUnattendedKiosk *kiosk, const QString &shot)
    {
        QWidget *window = kiosk->window();
        QStringList faults = look(place);
        for (const QString &fault : TouchScreenFit::StationFaults(window, kiosk))
            faults << place + QStringLiteral(" | ") + fault;
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty())
            window->grab().save(QDir(shots).filePath(QStringLiteral("%1-%2x%3-%4.png")
                                                         .arg(window == form ? QStringLiteral("tile") : QStringLiteral("own"))
                                                         .arg(GetParam().width())
                                                         .arg(GetParam().height())
                                                         .arg(shot)));
        const QWidget *display = kiosk->dxGaugeControl1;
        if (display->isVisibleTo(window) && !window->rect().contains(QRect(display->mapTo(window, QPoint(0, 0)), display->size())))
            faults << place + QStringLiteral(" | the weight display is cut: ") + PlaceIn(window, display);
        // The weight's unit beside it, whole.
        const QLabel *unit = kiosk->dxLayoutLabeledItemScaleUnits;
        if (display->isVisibleTo(window) && (!unit || !WhollyShown(window, unit)))
            faults << place + QStringLiteral(" | the weight shows no whole unit");
        return faults;
    }
};
