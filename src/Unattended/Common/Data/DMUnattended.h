#pragma once

#include <functional>

#include "Unattended/Common/Data/DMUnattendedBase.h"

// The data of the reference unattended terminal: the lists through which a driver chooses
// vehicle type, owner, truck, customer, order, item and zone (each narrowing the next), the
// truck's weighed-in tickets, and the writes of a weighing.
class TDMUnattended : public TDMUnattendedBase {
    Q_OBJECT
public:
    explicit TDMUnattended(QObject *owner = nullptr, const QString &moduleName = QStringLiteral("DMUnattended"));

    Data::Query *QueryVehicleType;
    Data::DataSource *DataSourceVehicleType;
    Data::Query *QueryZone;
    Data::DataSource *DataSourceZone;

    // The three writes of a weighing. Each returns the serial number of the stored row, or 0
    // when nothing was stored (LastWriteError then says why); tableName receives the table.
    int AddInboundTicket(QString &tableName, int weight, bool manual, bool fromTruck);
    // Completes the weighed-in row of that serial number (the inbound list's current row when 0),
    // only while it is still weighed in, read again from its table.
    int CompleteInboundTicket(QString &tableName, int weight, bool manual, int serialNumber = 0);
    int AddCompleteTicket(QString &tableName, int weight, bool manual);
    // The tares a one-pass ticket is weighed against: the current truck's and its trailers'.
    qint64 OnePassTotalTare() const;
    // Whether the last completion found its ticket completed already, by another kiosk or office.
    bool LastWriteFoundCompleted() const { return FLastWriteFoundCompleted; }
    // Whether the weighing under way takes its choices from the truck's own record alone: a card
    // that weighs at once, before the driver has seen a selection page. The frame sets it and
    // clears it when the visit ends.
    bool ChoicesFromTruck = false;
    // The zone a ticket of this weighing records: the truck's own with ChoicesFromTruck, else
    // the zone list's current row (null when the list has none).
    QVariant ChosenZone() const;
    void AssignTicketOrder(bool fromTruck);
    void AssignTicketItem(bool fromTruck);

public slots:
    void QueryTruckAfterOpen(Data::Dataset *dataset);
    void QueryOrderItemAfterOpen(Data::Dataset *dataset);

protected:
    void ReReadList(Data::Query *list, const QString &keyField) override;
    // Runs once a one-pass ticket is stored and its serial number read back; the row stays
    // stored whatever this does.
    virtual void OnePassTicketStored(int serialNumber);

private:
    void fillInboundRow(Data::Query &row, int weight, bool manual, bool fromTruck);
    void fillCompleteRow(Data::Query &row, int weight, bool manual);
    bool stillWeighedIn(const QString &tableName, int serialNumber) const;

    bool FLastWriteFoundCompleted = false;
    bool FInTruckRule = false;
};
