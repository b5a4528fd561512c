#pragma once

#include <QAction>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "Database/Lookups/DMLookupTables.h"

#include "Database/DMEventAlerter.h"

class TDMReportCustomTicket;
class TModuleEventWindow;
class TShownWeights;
class TVdWeightFieldManager;
class TWeighOutSettings;
class TRowsReadAlong;
struct TSideWork;
namespace Data {
class DataSource;
class Dataset;
class Field;
class Query;
}
namespace Sys {
struct WindowMessage;
}

// What every unattended terminal's data module shares: the selection lists a driver walks
// through (owner, truck, customer, order, category, item, company), the ticket-table register,
// the weighed-in tickets, the datasets through which ticket rows and attachments are written and
// the rules that finish a row before it is stored, the read-back of a new row's serial number,
// the truck made for an unknown card, and the change events that keep the lists current. Each
// terminal links the lists as its pages need them and names the lists its change events re-read.
class TDMUnattendedBase : public QObject {
    Q_OBJECT
public:
    TDMUnattendedBase(QObject *owner, const QString &moduleName);
    ~TDMUnattendedBase() override;
    // Loads the query texts, registers the change events and opens the register lists.
    virtual void AfterConstruction();
    // Unregisters the events and closes the register lists.
    virtual void BeforeDestruction();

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
    // The weights the lists show the driver, in the unit of the scale display.
    TShownWeights *ShownWeights;

    // Posts a ticket row of the terminal (its after-post handler stores it): the row goes in
    // beside the window, which keeps answering while another computer holds the ticket or the
    // file, and the wait ends with the lock wait (nobody stands at the station to cancel it); a
    // row not stored raises with the engine's message as any refusal does. `alongside` runs in
    // the store's work once the row went in, before the commit: what it reads of the ticket table
    // cannot wait on a computer that takes the table just after the store.
    void PostTicketRow(Data::Query &row, const std::function<void(TSideWork &)> &alongside = {});
    // The insert query made ready, open empty, on the table the next ticket goes to: read where
    // the list of weigh-ins of that table is read, so that the write itself reads nothing in the
    // window's thread. A table that cannot be read now is read by the write.
    void ReadyTicketInsert(const QString &tableName);
    // A write that failed: its row taken back and the insert query left open empty for the
    // next write (closed after a lost connection, or when it cannot be kept).
    void LeaveTicketInsert(bool connectionLost);
    // A truck for a card that no truck carries; a card the truck table refuses is dropped quietly.
    void AddCardTruck(const QString &cardNumber);

    // Why the last write stored nothing, in the engine's words; empty after a stored row.
    QString LastWriteError() const { return FLastWriteError; }
    // Whether the last write stored nothing because the database connection was lost (the
    // server stopped or went out of reach).
    bool LastWriteLostConnection() const { return FLastWriteLostConnection; }

    // The weights of a completion: the heavier weighing is the gross, each weighing keeps its
    // own manual flag. The weigh-in's stored values first, then the new weighing.
    struct CompletionWeights {
        int gross = 0;
        int manualGross = 0;
        int tare = 0;
        int manualTare = 0;
    };
    static CompletionWeights SortCompletionWeights(int inGross, int inManualGross, int inTare, int inManualTare, int weight, bool manual);

    // The lists a card's truck names no choice of. A list always stands on some row, but that
    // row (the first) is nobody's choice: a ticket takes nothing from such a list until the
    // driver's page for it has shown it. Emptied as each visit starts.
    void SetUnchosen(const Data::Dataset *list, bool unchosen);
    void ForgetUnchosen() { FUnchosen.clear(); }
    bool IsChosen(const Data::Dataset *list) const { return !FUnchosen.contains(list); }
    // A column of the list's current row as a ticket takes it: empty for a list nobody chose.
    QString ChosenText(const Data::Dataset *list, const char *column) const;
    // The chosen customer and order on a one-pass row, and the company the order names, else
    // the customer's, else this site's default.
    void AssignChosenOrder(Data::Query &row) const;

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
    void FDQueryTicketNumberAfterScroll(Data::Dataset *dataset);
    void QueryOrderItemTicketTableAfterScroll(Data::Dataset *dataset);

protected:
    // A list that change events re-read: the word of the event names that concern it, the text
    // the alert names it by, and the column that identifies the driver's choice in it.
    struct TChangeList {
        QString Word;
        QString Subject;
        Data::Query *List;
        QString Key;
    };

    void WndProc(Sys::WindowMessage &message);
    // The rules every ticket row passes before it is posted; a derived module may add its own.
    virtual void TicketBeforePost(Data::Dataset *dataset, bool inserting);
    // Runs once a new ticket row is in the database, before the post is logged.
    virtual void TicketInserted(Data::Dataset *dataset);
    // Reads a list again for a change event while its controls are held, and goes back to the
    // driver's row (the first row when it is gone).
    virtual void ReReadList(Data::Query *list, const QString &keyField);

    Data::Query *addQuery(const QString &name, Data::DataSource *&source);
    static void linkDetail(Data::Query *detail, Data::DataSource *master, const QString &masterFields, const QString &detailFields);
    // The fields bound each time the insert dataset returns to browse state.
    void SetInsertFieldNames(const QStringList &names) { FInsertFieldNames = names; }
    // The change events the module listens for; set before AfterConstruction.
    void SetEventNames(const TEventNameList &names) { FEventNames = names; }
    const TEventNameList &EventNames() const { return FEventNames; }
    // The lists the change events re-read, tested in this order against the event's name.
    void SetChangeLists(const QList<TChangeList> &lists) { FChangeLists = lists; }
    // The queries whose text AfterConstruction loads from the module's folder, with their names.
    void SetScriptQueries(const QList<QPair<Data::Query *, QString>> &queries) { FScriptQueries = queries; }
    // Whether a change event is also shown to whoever stands at the terminal.
    void SetAlertOnChange(bool on) { FAlertOnChange = on; }
    // Whether this change is shown: when asked for and the data source's notification option is on.
    virtual bool ShowsChangeAlert() const;
    // The table a new row goes to: the chosen item's ticket table, else the default table.
    QString TicketTableOfItem() const;
    // A new ticket row through the insert dataset: identifier and date, then what fill writes;
    // posted, read back by its identifier, the inbound list read again where no event will.
    // The serial number, or 0 with LastWriteError set and the dataset closed; logged under the
    // routine's name either way.
    int WriteNewRow(const QString &routine, QString &tableName, const std::function<void(Data::Query &)> &fill);
    // The open weigh-ins read again along a write where no event will (null where one will, or the
    // list cannot take rows now), and taken in once the write is in; a read that failed leaves
    // the list as it was, and the write stored.
    std::unique_ptr<TRowsReadAlong> WeighInsReadAlong();
    // The stored parent_serial_number of one ticket of the table (none when the row is gone): the
    // check that a weigh-in still waits, read beside the window where it can be, without a progress
    // window (nobody stands at the station to cancel; the wait ends with the lock wait).
    static std::optional<int> StoredParent(const QString &tableName, int serialNumber);
    static void ReadAlong(TRowsReadAlong *read, TSideWork &work);
    void TakeWeighInsReadAlong(TRowsReadAlong *read);
    // Puts a dataset back as it was read: the change of a failed write is not kept.
    static void TakeBack(Data::Query *dataset);
    // The completion of a weigh-in on the inbound list: choose positions the list on the row to
    // complete and gives its serial number (it raises when that row may not be completed); the
    // row then takes the heavier weighing as gross, keeps its weigher (or takes this one), becomes
    // complete (-2) and is posted; amend, when given, adds what the driver chose at weigh-out.
    // The serial number, or 0 with LastWriteError set and the change taken back; logged under
    // "CompleteInboundTicket()" either way.
    int CompleteWeighIn(QString &tableName, int weight, bool manual, const std::function<int(Data::Query &row)> &choose,
                        const std::function<void(Data::Query &row)> &amend = {});
    // The weigher of a ticket row, stored once: a row that names none takes the name the
    // ticket screens give a weigher (this computer's user on SQLite, else the database login);
    // a row that names one keeps it. The note is the office's and is never written here.
    void SignWeigher(Data::Query &row) const;
    // The log entry of a write: its serial number, or 0 and the reason.
    void LogWrite(const QString &routine, int serial);
    // The write stored nothing: why, and whether the connection was lost.
    void NoteWriteFailure(const std::exception &error);
    QString FLastWriteError;
    bool FLastWriteLostConnection = false;

    // The bound insert field of that name; null when it is not bound.
    Data::Field *InsertField(const QString &name) const;
    // The factors of the site's default ticket unit for a ticket whose own unit is missing or
    // not listed; raises VdError when there is none to weigh the ticket in.
    TDMLookupTables::UnitFactors TakeTheDefaultTicketUnit(Data::Dataset *row, Data::Field *unitField, const QString &missingUnit);
    void Log(const QString &type, const QString &message1, const QString &message2, const QString &message3 = QString());

private:
    void handleChange(Data::Query *list, const QString &keyField, const QString &eventName, const QString &alertText, int image);
    void applyPosted(Data::Dataset *dataset, bool inserted);
    static void takeUnit(Data::Dataset *row, Data::Field *unitField, const QString &unit);

    QString FModuleName;
    QStringList FInsertFieldNames;
    TEventNameList FEventNames;
    QList<TChangeList> FChangeLists;
    QList<QPair<Data::Query *, QString>> FScriptQueries;
    bool FAlertOnChange = false;
    // The item's ticket table the register was last moved to, so that only a change of it moves
    // the register again and a table the driver chose stays while the item's table is the same.
    QString FFollowedItemTable;
    // The events the lists follow other computers by.
    std::unique_ptr<TModuleEventWindow> FEvents;
    QList<const Data::Dataset *> FUnchosen;
};

namespace UnattendedLists {
// The value of a column in a list's current row; null when the list is closed or empty.
QVariant CurrentValue(const Data::Dataset *list, const QString &column);
// Moves the list back to the row whose column holds the value; the first row when it is gone.
void ReturnTo(Data::Dataset *list, const QString &column, const QVariant &value, bool caseInsensitive = false);
// The serial number of the truck's own open weigh-in among the open weigh-ins, the list left on
// it; 0 when the truck has none. Never another truck's weigh-in that the list stands on.
int OpenWeighInOf(Data::Dataset *inbound, const QString &truckId);
}
