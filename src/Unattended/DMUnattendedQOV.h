#pragma once

#include "Unattended/DMUnattendedBase.h"

namespace Data {
class MemTable;
}

// The data of the fuel-depot kiosk. Categories narrow customers and products, orders lead to
// their products and the product to its load numbers; carriers come with their trucks and
// trailers, two memory lists split from one truck query. The inbound list holds every open
// weigh-in of the ticket table chosen in the register, which starts on the default table. A
// stored ticket stamps its load number with the time.
class TDMUnattendedQOV : public TDMUnattendedBase {
    Q_OBJECT
public:
    explicit TDMUnattendedQOV(QObject *owner = nullptr);

    Data::Query *QueryStation;
    Data::DataSource *DataSourceStation;
    // The trucks and the trailers of the owner chosen (DataSourceTruck shows the trucks).
    Data::MemTable *FDMemTableTruck;
    Data::MemTable *FDMemTableTrailer1;
    Data::DataSource *DataSourceTrailer1;

    // Splits the truck query's rows into the truck and the trailer list.
    void FillTruckTables(Data::Dataset *truckDataset);
    int GetSerialNumber(const QString &tableName, const QVariant &mlUuid) { return ReadSerialNumber(tableName, mlUuid); }
    void AddTruckForCard(const QString &card) { AddCardTruck(card); }

public slots:
    void QueryTruckAfterOpen(Data::Dataset *dataset);
    void QueryCategoryAfterScroll(Data::Dataset *dataset);
    void QueryOrderAfterOpen(Data::Dataset *dataset);
    void QueryOrderItemAfterOpen(Data::Dataset *dataset);
    void QueryOrderItemAfterScroll(Data::Dataset *dataset);
    void FDQueryTicketNumberAfterOpen(Data::Dataset *dataset);

protected:
    void TicketInserted(Data::Dataset *dataset) override;
    void ReReadList(Data::Query *list, const QString &keyField) override;

private:
    void changeSchema();
    void reReadTrucks();
};
