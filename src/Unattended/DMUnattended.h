#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "Database/DMEventAlerter.h"

class TDMReportCustomTicket;
class TVdWeightFieldManager;
class TWeighOutSettings;
namespace Data {
class DataSource;
class Dataset;
class Field;
class Query;
}
namespace Sys {
struct WindowMessage;
}

// The data of an unattended terminal: the lists through which a driver chooses vehicle type,
// owner, truck, customer, order, item and zone (each narrowing the next), the truck's weighed-in
// tickets, and the datasets through which the terminal writes ticket rows and attachments. The
// lists follow what other computers change through the database's change events. The kiosks
// derive their modules from this one: the module name names the query folder and the log
// category, and a derived module may change the insert fields, the events and the two rules.
class TDMUnattended : public QObject {
    Q_OBJECT
public:
    explicit TDMUnattended(QObject *owner = nullptr, const QString &moduleName = QStringLiteral("DMUnattended"));
    ~TDMUnattended() override;
    // Loads the query texts, opens the register lists and registers the change events.
    virtual void AfterConstruction();
    // Unregisters the events and closes the register lists.
    virtual void BeforeDestruction();

    Data::Query *QueryVehicleType;
    Data::DataSource *DataSourceVehicleType;
    Data::Query *QueryOwner;
    Data::DataSource *DataSourceOwner;
    Data::Query *QueryTruck;
    Data::DataSource *DataSourceTruck;
    Data::Query *QueryCustomer;
    Data::DataSource *DataSourceCustomer;
    Data::Query *QueryOrder;
    Data::DataSource *DataSourceOrder;
    Data::Query *QueryCategory;
    Data::DataSource *DataSourceCategory;
    Data::Query *QueryOrderItem;
    Data::DataSource *DataSourceOrderItem;
    Data::Query *QueryZone;
    Data::DataSource *DataSourceZone;
    Data::Query *QueryCompanyInfo;
    Data::DataSource *DataSourceCompanyInfo;
    Data::Query *QueryTicketInsert;
    Data::DataSource *DataSourceTicketInsert;
    Data::Query *QueryTicketInbound;
    Data::DataSource *DataSourceTicketInbound;
    Data::Query *QueryTicketAttachment;
    Data::DataSource *DataSourceTicketAttachment;
    Data::Query *FDQueryMeasurementUnit;
    Data::DataSource *DataSourceMeasurementUnit;
    Data::Query *FDQueryTicketNumber;
    Data::DataSource *DataSourceTicketNumber;

    std::unique_ptr<TWeighOutSettings> WeighOutSettings;
    QStringList DisplayNames;
    QPointer<QObject> EventWindow;
    QList<QPointer<Data::Field>> InsertWeightFields;
    // The serial number of the last ticket row this module stored; 0 before the first.
    int LastSerialNumber = 0;
    QPointer<QAction> TicketAddedAction;
    std::unique_ptr<TVdWeightFieldManager> WeightFieldManager;
    std::unique_ptr<TDMReportCustomTicket> TicketReport;

    // The three writes of a weighing. Each returns the serial number of the stored row, or 0
    // when nothing was stored (LastWriteError then says why); tableName receives the table.
    int AddInboundTicket(QString &tableName, int weight, bool manual, bool fromTruck);
    int CompleteInboundTicket(QString &tableName, int weight, bool manual);
    int AddCompleteTicket(QString &tableName, int weight, bool manual);
    QString LastWriteError() const { return FLastWriteError; }
    void AssignTicketOrder(bool fromTruck);
    void AssignTicketItem(bool fromTruck);
    int ReadSerialNumber(const QString &tableName, const QVariant &mlUuid);
    // A truck for a card that no truck carries; a card the truck table refuses is dropped quietly.
    void AddCardTruck(const QString &cardNumber);

    QString ModuleName() const { return FModuleName; }
    // Whether the change events reach the module (else the writes read the inbound list again).
    bool EventsHeard() const;

public slots:
    virtual void FDEventAlerterOnAlert(QObject *sender, const QString &eventName, const QVariant &argument);
    void DataSourceTicketInsertStateChange(Data::DataSource *sender);
    void QueryTicketInsertBeforePost(Data::Dataset *dataset);
    void QueryTicketInsertAfterPost(Data::Dataset *dataset);
    void QueryTicketInboundBeforePost(Data::Dataset *dataset);
    void QueryTicketInboundAfterPost(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterPost(Data::Dataset *dataset);
    void QueryTruckAfterOpen(Data::Dataset *dataset);
    void QueryOrderItemAfterOpen(Data::Dataset *dataset);
    void FDQueryTicketNumberAfterScroll(Data::Dataset *dataset);

protected:
    void WndProc(Sys::WindowMessage &message);
    // Reads the list of a change event again, back on the driver's row; raises what the read raises.
    virtual void ReReadChanged(Data::Query *list, const QString &keyField);
    // Tells of another computer's change ("A Truck", "updated", the alert image); the reference
    // terminal tells nobody.
    virtual void AnnounceChange(const QString &subject, const QString &verb, int image);
    // The bound insert field of that name, null when it is not bound.
    Data::Field *InsertField(const QString &name) const;
    // The rules every ticket row passes before it is posted; a derived module may add its own.
    virtual void TicketBeforePost(Data::Dataset *dataset, bool inserting);
    // The fields bound each time the insert dataset returns to browse state.
    void SetInsertFieldNames(const QStringList &names) { FInsertFieldNames = names; }
    // The change events the module listens for; set before AfterConstruction.
    void SetEventNames(const TEventNameList &names) { FEventNames = names; }
    const TEventNameList &EventNames() const { return FEventNames; }
    void Log(const QString &type, const QString &message1, const QString &message2, const QString &message3 = QString());

private:
    Data::Query *addQuery(const QString &name, Data::DataSource *&source);
    void linkDetail(Data::Query *detail, Data::DataSource *master, const QString &masterFields, const QString &detailFields);
    Data::Query *listOfEvent(const QString &lowerName, QString &keyField, QString &subject) const;
    void applyPosted(Data::Dataset *dataset);
    QString ticketTableOfItem() const;
    int writeNewRow(const QString &routine, QString &tableName, const std::function<void(Data::Query &)> &fill, bool refreshInbound);
    void fillInboundRow(Data::Query &row, int weight, bool manual, bool fromTruck);
    void fillCompleteRow(Data::Query &row, int weight, bool manual);
    void setUnitFactors(Data::Query &row);
    void logWrite(const QString &routine, int serial);
    void listenOnConnection();

    QString FModuleName;
    QStringList FInsertFieldNames;
    TEventNameList FEventNames;
    QString FLastWriteError;
    bool FInTruckRule = false;
    std::unique_ptr<TDMEventAlerter> FConnectionAlerter;
};
