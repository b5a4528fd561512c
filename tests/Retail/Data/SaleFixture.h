#pragma once

#include <QAction>
#include <QDir>

#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "RetailFixture.h"
#include "support/Operator/Dialogs.h"
#include "support/Data/SmallTicketLayout.h"

// The retail module over "tickets_a" with master data a sale's header reads: the truck T1 (owner
// CAR1, driver D1) and the trailers TR1 (tare 3000) and TR2 (type in lower case, tare 2500);
// carriers CAR1 and CAR2; customer C1 with the one order O1, C2 with the orders O2A and O2B,
// C3 with a ticket format of its own and no order. A capture action of the test's own stands
// in for the retail screen's: it stores `scaleWeight` in the module.
class SaleFixture : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        if (IsSkipped())
            return;
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema();
        for (const char *table : {"vndrel30_truck", "vndrel30_carrier", "vndrel30_contract", "vndrel30_customer"})
            db()->execSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, owner, driver, description, vehicle_type, tare, total_tare) "
                      "VALUES ('T1', 'CAR1', 'D1', 'Truck', 'TRUCK', 9000, 9000)");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, owner, description, vehicle_type, tare, total_tare) "
                      "VALUES ('TR1', 'CAR2', 'Trailer', 'TRAILER', 3000, 3000)");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, owner, description, vehicle_type, tare, total_tare) "
                      "VALUES ('TR2', 'CAR2', 'Trailer', 'trailer', 2500, 2500)");
        db()->execSQL("INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('CAR1', 'Haulers')");
        db()->execSQL("INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('CAR2', 'Trailers Inc')");
        db()->execSQL("INSERT INTO vndrel30_customer (row_id, customer_id, name) VALUES (1, 'C1', 'One Order')");
        db()->execSQL("INSERT INTO vndrel30_customer (row_id, customer_id, name) VALUES (2, 'C2', 'Two Orders')");
        db()->execSQL("INSERT INTO vndrel30_customer (row_id, customer_id, name, report_path, report_file_name) "
                      "VALUES (3, 'C3', 'Own Format', :p, 'c3.fr3')",
                      {formats.path()});
        db()->execSQL("INSERT INTO vndrel30_contract (row_id, customer_row_id, customer_id, contract_id, purchase_order, internal_contract_id) "
                      "VALUES (11, 1, 'C1', 'O1', 'PO-1', 'IC-1')");
        db()->execSQL("INSERT INTO vndrel30_contract (row_id, customer_row_id, customer_id, contract_id, purchase_order, internal_contract_id) "
                      "VALUES (21, 2, 'C2', 'O2A', 'PO-2A', 'IC-2A')");
        db()->execSQL("INSERT INTO vndrel30_contract (row_id, customer_row_id, customer_id, contract_id, purchase_order, internal_contract_id) "
                      "VALUES (22, 2, 'C2', 'O2B', 'PO-2B', 'IC-2B')");
        WriteSmallTicketLayout(formats.filePath("c3.fr3"));
        capture.setObjectName("ActionCaptureScaleWeight");
        QObject::connect(&capture, &QAction::triggered, [this] {
            ++captures;
            retail->ScaleWeight = scaleWeight;
        });
    }

    // The module as the retail screen makes it, with the truck lists open.
    void makeSaleModule(bool withCapture = true)
    {
        makeRetail();
        retail->DMTruck->OpenQueries();
        if (withCapture)
            retail->CaptureScaleWeightAction = &capture;
    }

    void openSaleList()
    {
        retail->QueryTicketInbound->macroByName("table_name").setAsIdentifier("tickets_a");
        retail->QueryTicketInbound->macroByName("where_clause").setAsRaw(QString());
        retail->QueryTicketInbound->open();
    }

    // The fixture's dialog answerer, pressing this button from now on.
    void answerWith(Ui::MsgDlgBtn button)
    {
        answerer = std::make_unique<DialogAnswerer>(button);
        answerer->setClosesOtherDialogs(true);
    }

    Data::Query *sale() { return retail->QueryTicketInbound; }
    Data::Field *head(const char *name) { return sale()->fieldByName(QString::fromLatin1(name)); }
    TDMOrder *orders() { return retail->DMTruck->GetDMOrder(); }

    QTemporaryDir formats;
    QAction capture;
    qint64 scaleWeight = 0;
    int captures = 0;
};
