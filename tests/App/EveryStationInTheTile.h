#pragma once

// Each station as the unattended tile opens it in the main window, with a yard's lists, and what
// the site sees of it.
#include <QDir>
#include <QLabel>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

#include "App/FormMain.h"
#include "Database/DMDatabase.h"
#include "EveryWindowFits.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"
#include "Unattended/Common/TouchScreenFit.h"

struct TileStation {
    int viewType;
    const char *name;
};
inline const TileStation TileStations[] = {{1, "reference terminal"}, {0, "Generic terminal"}, {7, "fuel-depot kiosk"}, {8, "second customer's kiosk"}};

// The part of the widget that its window shows: what the widgets holding it and the window
// leave of it, in the window's coordinates.
inline QRect ShownPart(const QWidget *window, const QWidget *widget)
{
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *above = widget->parentWidget(); above; above = above->parentWidget())
        shown &= QRect(above->mapTo(window, QPoint(0, 0)), above->size());
    return shown;
}

// Whether the driver sees all of the widget where it stands: shown, and nothing of it scrolled
// or clipped away by what holds it or by the window's edge.
inline bool WhollyShown(const QWidget *window, const QWidget *widget)
{
    return widget->isVisible() && ShownPart(window, widget) == QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

inline QString PlaceIn(const QWidget *window, const QWidget *widget)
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
