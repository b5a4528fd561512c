#pragma once

#include <memory>

#include "Unattended/Common/Data/DMUnattendedBase.h"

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
    ~TDMUnattendedQOV() override;

    Data::Query *QueryStation;
    Data::DataSource *DataSourceStation;
    // The trucks and the trailers of the owner chosen (DataSourceTruck shows the trucks).
    Data::MemTable *FDMemTableTruck;
    Data::MemTable *FDMemTableTrailer1;
    Data::DataSource *DataSourceTrailer1;

    // Splits the truck query's rows into the truck and the trailer list.
    void FillTruckTables(Data::Dataset *truckDataset);
    void AddTruckForCard(const QString &card) { AddCardTruck(card); }
    // The category of the product of a customer's order, as a truck names them for its card;
    // empty when the database holds no such product with a category.
    QString CategoryOfProduct(const QString &customerId, const QString &contractId, const QString &item);

    // The driver's carrier, truck and trailer as the kiosk's pick boxes hold them, set before a
    // weigh-in is written.
    QString OwnerText;
    QString TruckText;
    QString TrailerText;

    // The three writes of a weighing. Each returns the serial number of the stored row, or 0
    // when nothing was stored (LastWriteError then says why); tableName receives the table.
    // A weigh-in of the pick boxes' truck with the chosen product and load number.
    int AddInboundTicket(QString &tableName, int weight, bool manual);
    // The completion of the weigh-in with that serial number (the inbound list's current row
    // when 0), only while the database still holds it as a weigh-in.
    int CompleteInboundTicket(QString &tableName, int weight, bool manual, int chosenSerial = 0);
    // A one-pass ticket against the stored tares of the owner's truck and trailer.
    int AddCompleteTicket(QString &tableName, int weight, bool manual);
    // The tares a one-pass ticket is weighed against: the chosen truck's and its trailer's.
    qint64 OnePassTotalTare() const;
    // Whether the last completion was refused because the weigh-in was completed elsewhere.
    bool LastWriteAlreadyCompleted() const { return FAlreadyCompleted; }
    void SetCustomerFields();
    void SetItemFields();
    // Whether another computer's change is shown as an alert (with the data source's option on):
    // off, since the alert stands over the driver's buttons, and the kiosk's own weigh-ins and
    // load numbers raise such changes at every visit.
    bool ShowEventAlerts = false;

protected:
    bool ShowsChangeAlert() const override { return ShowEventAlerts && TDMUnattendedBase::ShowsChangeAlert(); }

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
    void fillInboundRow(Data::Query &row, int weight, bool manual);
    void fillOnePassRow(Data::Query &row, int weight, bool manual);
    // Positions the inbound list on the chosen weigh-in after the database says it is still
    // open; raises when it is not.
    void locateOpenWeighIn(const QString &tableName, int serial);

    bool FAlreadyCompleted = false;
    void reReadTrucks();
};
