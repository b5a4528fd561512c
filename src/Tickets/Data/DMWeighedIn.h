#pragma once

#include <QObject>
#include <QWidget>
#include <memory>

class QAction;
struct TTicketMasterData;
namespace Data {
class DataSource;
class Dataset;
class DbError;
class Field;
class MemTable;
class Query;
enum class ReconcileAction;
enum class UpdateKind;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
}

// The trucks of an agricultural site that weighed in and have not weighed out yet
// (vndrel30_weighed_in). Building the module makes or upgrades the table, takes over the rows
// of the previous version's table "weighed_in" (kept as vndrel15_weighed_in, its name served
// by a view) and gives a new row its deducted weight, identifier and time when it is posted.
class TDMWeighedIn : public QObject {
    Q_OBJECT
public:
    explicit TDMWeighedIn(QObject *owner = nullptr);
    ~TDMWeighedIn() override;

    // A load another computer held past the lock wait: "The weighed-in load of truck T1 could not
    // be saved: ...".
    static constexpr const char *InUseMessage =
        "The weighed-in load of %1 could not be saved: another computer is using it (a ticket being changed, or a report that is "
        "still running). Nothing was saved. Try again once it is done.";

    Data::Query *QueryWeighedIn;
    Data::DataSource *DataSourceWeighedIn;
    Data::MemTable *FDMemTableWeighedInContainer;
    Data::DataSource *DataSourceWeighedInContainer;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionContainerEdit;
    Ui::EditRepository *cxEditRepositoryWeighedIn;
    Ui::EditRepositoryItem *cxEditRepositoryWeighedInLookupComboBoxTruckID;
    Ui::EditRepositoryItem *cxEditRepositoryWeighedInLookupComboBoxTrailer1;
    Ui::EditRepositoryItem *cxEditRepositoryWeighedInLookupComboBoxTrailer2;
    // The truck and trailer lists; null when they could not be had.
    std::unique_ptr<TTicketMasterData> DMTruck;

    // The list read again (a load weighed out leaves it), beside the window where it can be: a
    // table another computer takes just then keeps the window answering. What the read raised
    // is raised; a Cancel leaves the list as it was.
    void ReadListAgain();
    // The list's owner reads it again on the table's database events: where the database sends
    // them, a store leaves the list to the event its commit raises rather than read it twice.
    void ReadOnTheTablesEvents() { FReadOnEvents = true; }
    // Whether the table's database events read the list for its owner: a change this computer
    // stores then comes into the list with the event, and a read of its own would be a second.
    bool EventsReadTheList() const;

public slots:
    void QueryWeighedInAfterOpen(Data::Dataset *dataset);
    void QueryWeighedInAfterClose(Data::Dataset *dataset);
    void QueryWeighedInBeforePost(Data::Dataset *dataset);
    void QueryWeighedInAfterPost(Data::Dataset *dataset);
    void QueryWeighedInAfterDelete(Data::Dataset *dataset);
    void QueryWeighedInReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind,
                                      Data::ReconcileAction &action);
    void FDMemTableWeighedInContainertareChange(Data::Field *field);
    // The operator chose or typed a truck or trailer: its stored tare follows into the row.
    void cxEditRepositoryWeighedInLookupComboBoxTruckIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryWeighedInLookupComboBoxTrailer1PropertiesChange(QWidget *sender);
    void cxEditRepositoryWeighedInLookupComboBoxTrailer2PropertiesChange(QWidget *sender);
    // The containers of the current load, edited in a window and written back into its
    // container_data (the row is left in edit state); nothing without container data.
    void ActionContainerEditExecute();

private:
    void updateSchema();
    // The rows of the previous version's table, copied in seq_no order; the old table is renamed
    // only when every row was copied, and all of it is one transaction where the engine allows.
    void migrateOldTable();
    void createOldNameView();
    void applyChanges(Data::Dataset *dataset);

    void createEditRepository();
    void tareFollows(QWidget *sender, Ui::EditRepositoryItem *item, const char *keyColumn, const char *tareColumn);

    bool FReadOnEvents = false;
};
