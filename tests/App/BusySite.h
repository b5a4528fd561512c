#pragma once

// A site some years on: customers, materials, trucks and carriers with names as long as their
// fields take, a truck waiting to weigh out, and the terminal's transactions. The fixture of
// the fit tests that open the screens over such data.
#include <QDir>
#include <QFile>
#include <QUuid>
#include <functional>

#include "Agri/Screens/FrameTicketAgri.h"
#include "Database/DMDatabase.h"
#include "EveryWindowFits.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Tickets/Settings/WeighOutSettings.h"

class BusySite : public EveryWindowFits {
protected:
    Data::Connection *db() const { return DMDatabase->GetConnection(); }

    void fillTheSitesLists() { FillTheSitesLists(db()); }

public:
    // Names and ids as long as the fields keep them: the ids of a ticket are 20 characters.
    static void FillTheSitesLists(Data::Connection *db)
    {
        for (const char *module : {"DMCustomer", "DMMaterial", "DMTruck", "DMCarrier", "DMOrder"})
            UpdateModuleSchema(QString::fromLatin1(module));
        for (const char *sql : {
                 "INSERT INTO vndrel30_customer (customer_id, name, city) VALUES ('NORTHWESTAGGREGATE01', "
                 "'Northwest Aggregates and Haulage Co-operative of the Valley', 'Saint-Jean-sur-Richelieu')",
                 "INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C2', 'Dune Sand')",
                 "INSERT INTO vndrel30_material (material_code, description, parent_name, source) VALUES ('WASHEDCONCRETESAND01', "
                 "'Washed concrete sand, three-eighths minus, screened twice and stockpiled', 'Sands and gravels of the north pit', 'NORTH PIT BENCH 4')",
                 "INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('GRANITEHAULERSLTD001', "
                 "'Granite Haulers and Heavy Equipment Transport Limited')",
                 "INSERT INTO vndrel30_truck (truck_id, owner, driver, description, tare) VALUES ('TANDEMDUMPTRUCK40577', "
                 "'GRANITEHAULERSLTD001', 'Maximilian Bartholomew-Fitzgerald', 'Tandem dump truck with pup trailer, blue', 16000)",
             })
            db->execSQL(QString::fromLatin1(sql));
    }

protected:
    // A truck weighed in and not yet out, in the site's ticket table, with the long ids: a ticket
    // in kilograms with the metric unit's factors, as the weighing screens store it, so that its
    // quantity is in tonnes (83.52) and not the column defaults' kilograms.
    void weighInATruck(const QString &table = QStringLiteral("shipment_ticket"), const QDate &day = QDate(2027, 1, 1))
    {
        db()->execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, ticket_number, parent_serial_number, ticket_date, ticket_date_date, time_in, "
                                     "last_modified, truck_id, carrier_id, driver, customer_id, purchase_order, material_code, source, "
                                     "gross, tare, ticket_unit, conversion_factor_1, conversion_factor_2, weighed_by) VALUES (:u, 1048576, -1, :d, :dd, :d, :d, "
                                     "'TANDEMDUMPTRUCK40577', 'GRANITEHAULERSLTD001', 'Maximilian Bartholomew-Fitzgerald', 'NORTHWESTAGGREGATE01', "
                                     "'PO-2027-000418-NORTH-PIT-BENCH-4', 'WASHEDCONCRETESAND01', 'NORTH PIT BENCH 4', 118640, 35120, "
                                     "'kg', 1, 0.001, 'Weighmaster on the morning shift')")
                          .arg(table),
                      {QUuid::createUuid().toString(), QDateTime(day, QTime(9, 39, 12)), day});
    }
    // Sales waiting at the retail counter, each of that many lines of the long material: the
    // truck's, with ticket numbers from 1048576 up.
    void ringUpSales(int sales, int lines)
    {
        for (int sale = 0; sale < sales; ++sale)
            db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_number, parent_serial_number, ticket_date, ticket_date_date, time_in, "
                          "last_modified, truck_id, carrier_id, driver, customer_id, purchase_order, gross, tare, weighed_by) VALUES "
                          "(:u, :n, -1, :d, :dd, :d, :d, 'TANDEMDUMPTRUCK40577', 'GRANITEHAULERSLTD001', 'Maximilian Bartholomew-Fitzgerald', "
                          "'NORTHWESTAGGREGATE01', 'PO-2027-000418-NORTH-PIT-BENCH-4', 118640, 35120, 'Weighmaster on the morning shift')",
                          {QUuid::createUuid().toString(), 1048576 + sale, QDateTime(QDate(2027, 1, 1), QTime(9, 39, 12)), QDate(2027, 1, 1)});
        db()->execSQL(QStringLiteral("INSERT INTO shipment_ticket_item (parent_serial_number, ticket_number, material_code, item_description, "
                                     "gross, tare, net, item_qty, item_net) WITH RECURSIVE line(number) AS (SELECT 1 UNION ALL SELECT number + 1 "
                                     "FROM line WHERE number < %1) SELECT sale.serial_number, sale.ticket_number, 'WASHEDCONCRETESAND01', "
                                     "'Washed concrete sand, three-eighths minus, screened twice and stockpiled', 118640, 35120, 83520, 83.52, "
                                     "83.52 FROM shipment_ticket sale, line WHERE sale.parent_serial_number = -1")
                          .arg(lines));
    }
    // The same truck's load weighed in at the agricultural screen, with the long order, places
    // and zone of its customer.
    void weighInALoad()
    {
        db()->execSQL("INSERT INTO vndrel30_weighed_in (truck_id, tare, trailer_1, weight_in, time_in, ml_uuid, customer_id, contract_id, "
                      "purchase_order, item, material_code, source, zone, placed_at, station, weighed_by, ticket_table) VALUES ("
                      "'TANDEMDUMPTRUCK40577', 16000, 'PUPTRAILER-77-BLUE-2', 118640, :t, :u, 'NORTHWESTAGGREGATE01', "
                      "'NORTH-PIT-2027-ANNUAL-SUPPLY', 'PO-2027-000418-NORTH-PIT-BENCH-4', 'WASHEDCONCRETESAND01', 'WASHEDCONCRETESAND01', "
                      "'NORTH PIT BENCH 4', 'ZONE 12 BEYOND RIVER', 'Saint-Jean-sur-Richelieu east yard, gate 3', 'Silo 14 of the co-operative', "
                      "'Weighmaster on the morning shift', 'shipment_ticket')",
                      {QDateTime(QDate(2027, 1, 1), QTime(9, 39, 12)), QUuid::createUuid().toString()});
    }
    // The terminal's transactions in a folder of its own, named for the weighing screens.
    QString terminalFolder()
    {
        const QString path = folder.filePath(QStringLiteral("RZV"));
        QDir().mkpath(path);
        QFile transactions(path + QStringLiteral("/Trans-Out.txt"));
        if (transactions.open(QIODevice::WriteOnly | QIODevice::Truncate))
            transactions.write("\"E_TransactionNumber\";\"E_TransactionDate\";\"E_TransactionTime\";\"E_ScaleID\";\"E_TruckID\";\"E_CustomerID\";"
                               "\"E_ProductID\";\"E_RunGrossWt_MTN\";\"E_RunTareWt_MTN\";\"E_RunNetWt_MTN\"\n"
                               "\"1048576\";\"31.12.2026\";\"23:59:59\";\"SCALE-NORTH-2\";\"TANDEMDUMPTRUCK40577\";\"NORTHWESTAGGREGATE01\";"
                               "\"WASHED CONCRETE SAND; 3/8 MINUS\";\"118640\";\"35120\";\"83520\"\n"
                               "\"1002\";\"31.12.2026\";\"14:21:40\";\"S1\";\"T-221\";\"C2\";\"GRAVEL\";\"41020\";\"15100\";\"25920\"\n");
        return path;
    }
    // The site's kind of weighing screen, weighing in and out, with the terminal's folder or none.
    static void useView(int viewType, const QString &terminal = QString())
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = viewType;
        settings.SetAllowInOut(true);
        settings.RZVFServerFolder = terminal;
        settings.Save();
    }
    // The site's weighing screen of the kind given, opened from its tile: once, so that it makes
    // the site's ticket tables, and again after the rows are written, as a site finds it.
    template <typename Screen>
    Screen *openTheWeighingScreen(int viewType, const std::function<void()> &writeRows, const QString &terminal = QString())
    {
        useView(viewType, terminal);
        form->dxTileControl1ItemTicket->click();
        settle();
        home();
        writeRows();
        form->dxTileControl1ItemTicket->click();
        settle();
        return form->findChild<Screen *>();
    }
    // The retail counter the main window shows (one left by an earlier visit may wait to be freed).
    TFrameTicketRetail *shownCounter() const
    {
        for (TFrameTicketRetail *counter : form->findChildren<TFrameTicketRetail *>())
            if (counter->isVisible())
                return counter;
        return nullptr;
    }
    // The rows a list shows once it has read them.
    static bool shows(const TFrameQGrid *grid, int rows)
    {
        return QTest::qWaitFor([grid, rows] { return grid && grid->cxGridFrameQGridDBTableView1->visibleRowCount() == rows; }, 10000);
    }
    // The width of the lists beside the grain screen's ticket, 0 while they are not shown. The
    // layout makes its panels anew as it changes: the lists' panel is found each time.
    static int grainListsWidth(const TFrameTicketAgri *agri)
    {
        const QWidget *lists = agri->dxLayoutControlFrameLayout->findChild<QWidget *>(agri->dxLayoutGroupLeft->objectName());
        return lists && lists->isVisible() ? lists->width() : 0;
    }
    void home()
    {
        form->ActionHome->trigger();
        settle();
    }
};
