#pragma once

#include <QString>

#include "Accounting/DMImportExport.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"

class QAction;
class QIODevice;
class TDMOrder;
namespace Data {
class Connection;
class Field;
class MemTable;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
}

// The trucks and trailers that cross the scale (a trailer is a row whose vehicle type is
// "TRAILER" in any letter case), with their stored tares. Beside the editable truck list it
// offers two read-only trailer lists, the pick list of the descriptions in use, the carriers
// (owners) with the drivers of the current truck's owner, the stored-tare modes and the lookup
// items that the weighing screens, inspectors and grids attach to their columns.
class TDMTruck : public TDMReferenceTable {
    Q_OBJECT
public:
    // The integer is not used; callers pass 0.
    TDMTruck(QObject *owner, int unused);
    ~TDMTruck() override;
    void AfterConstruction();

    static void UpdateSchema();

    // The driver, carrier and truck lists, opened (or closed) in that order.
    void OpenQueries();
    void CloseQueries();

    // The order module of the ticket-taking side, made and owned by this module (its child).
    TDMOrder *GetDMOrder() const { return FDMOrder; }

    // Stores a tare on the truck (or trailer) row of that id in the list's dataset, making the
    // row when there is none, and posts it; the list's apply writes it. The notice follows only
    // when the database took the row. Nothing happens for an empty id or a closed list.
    void StoreTare(const QString &truckId, int tare, bool manual, Data::DataSource *list, bool trailer);
    // After a completed ticket: the ticket's customer, order, order item and zone become the
    // truck's recalled ones, each where the truck recalls it (its "use last" flag is set). The
    // values are keyed by the truck table's columns customer_id, contract_id, contract_item and
    // zone. Nothing happens for a truck the list does not hold.
    void StoreRecalledValues(const QString &truckId, const QVariantMap &values);

    // What a truck file from another system leaves out: a truck whose file names its customer,
    // order, order item or zone recalls it on its tickets, unless the file has the flag.
    static QList<TDMImportExport::DerivedColumn> ImportDerivedColumns();
    // After trucks were imported: every total tare is the sum of its truck's tares again, as the
    // file may give the tares alone.
    static void AfterImport(Data::Connection *connection);

    // The tare rules of the tare editors. Text that is no whole number counts as 0.
    // The first or second trailer's tare typed in the truck inspector.
    void TruckTrailerTareEdited(int trailer, const QString &text);
    // A trailer's own tare typed in a trailer list's inspector (trailer 1 or 2).
    void TrailerListTareEdited(int trailer, const QString &text);
    // The trailer-tare rule on a dataset whose row is being edited: its tare becomes the value;
    // typing back the stored total restores the tare method and date.
    static void ApplyTrailerTareRule(Data::Dataset *dataset, const QString &text);
    // The first or second trailer chosen for the truck being edited: its tare is copied.
    void TrailerChosen(int trailer);

    // Whether the current truck still lacks its driver's signature, read again beside the window
    // (after a store wrote one, or the trucks were read again): another computer may hold the
    // truck table just then. Left as it is while closed.
    void RefreshDriverSignatureList();

    Data::Query *QueryTruck;
    Data::DataSource *DataSourceTruck;
    Data::Query *QueryDriverSignatureNull;
    Data::DataSource *DataSourceDriverSignatureNull;
    Data::Query *FDQueryCarrier;
    Data::DataSource *DataSourceCarrier;
    Data::Query *FDQueryDriver;
    Data::DataSource *DataSourceDriver;
    Data::MemTable *FDMemTableDescription;
    Data::DataSource *DataSourceDescription;
    Data::MemTable *FDMemTableTrailer1;
    Data::DataSource *DataSourceTrailer1;
    Data::MemTable *FDMemTableTrailer2;
    Data::DataSource *DataSourceTrailer2;
    Data::MemTable *FDMemTableAutoCompleteMode;
    Data::DataSource *DataSourceAutoCompleteMode;

    Ui::ActionList *ActionListTruck;
    QAction *ActionSendEmail;
    QAction *ActionCaptureImageDriverSignature;
    QAction *ActionClearImageDriverSignature;

    Ui::EditRepository *cxEditRepositoryTruck;
    Ui::EditRepository *cxEditRepositoryTrailer;
    Ui::EditRepositoryItem *cxEditRepositoryTruckLookupComboBoxTruckID;
    Ui::EditRepositoryItem *cxEditRepositoryTruckLookupComboBoxTrailer1;
    Ui::EditRepositoryItem *cxEditRepositoryTruckLookupComboBoxTrailer2;
    Ui::EditRepositoryItem *cxEditRepositoryTruckLookupComboBoxCarrierID;
    Ui::EditRepositoryItem *cxEditRepositoryTruckLookupComboBoxDriver;
    Ui::EditRepositoryItem *cxEditRepositoryTruckLookupComboBoxDescription;
    Ui::EditRepositoryItem *cxEditRepositoryTruckLookupComboBoxAutoCompleteMode;
    Ui::EditRepositoryItem *cxEditRepositoryTruckCheckBoxManualTare;
    // The driver's signature picture, whose "Capture..." command and button run the capture.
    Ui::EditRepositoryItem *cxEditRepositoryTruckImageDriverSignature;
    // The tare editors: each applies its tare rule once the typed value is in its field.
    Ui::EditRepositoryItem *cxEditRepositoryTruckTextEditTare;
    Ui::EditRepositoryItem *cxEditRepositoryTruckInspectorTextEditTrailer1Tare;
    Ui::EditRepositoryItem *cxEditRepositoryTruckInspectorTextEditTrailer2Tare;
    Ui::EditRepositoryItem *cxEditRepositoryTruckTextEditTrailer1Tare;
    Ui::EditRepositoryItem *cxEditRepositoryTruckTextEditTrailer2Tare;
    Ui::EditRepositoryItem *cxEditRepositoryTruckTextInspectorTrailer1Tare;
    Ui::EditRepositoryItem *cxEditRepositoryTruckTextInspectorTrailer2Tare;
    Ui::EditRepositoryItem *cxEditRepositoryTrailerTare;

public slots:
    void ActionSendEmailExecute();
    void ActionCaptureImageDriverSignatureExecute();
    void ActionClearImageDriverSignatureExecute();

protected:
    QList<TList *> ListsToOpen() override;
    void ListAfterOpen(TList &list) override;
    void ListAfterRefresh(TList &list) override;

private:

    void QueryTruckAfterInsert();
    void QueryTruckAfterClose();
    void RefreshPickLists(Data::Dataset *trucks);
    void OwnerFieldChange();
    void GrossWeightFieldChange();
    void TareFieldChange();
    void attachFieldHandlers();
    void createLists();
    void createActions();
    void createRepositoryItems();
    void createTareEditors();
    void createSignatureEditor();
    void fillAutoCompleteModes();
    Data::Field *truckField(const char *name) const;

    TDMOrder *FDMOrder = nullptr;
};

// Keeps the driver's signature (a JPEG picture, the whole stream) with the truck of that row.
void UpdateTruckDriverSignature(int rowId, QIODevice &signature);
// The same over the given session (work beside the window, in its transaction).
void UpdateTruckDriverSignature(Data::Connection &connection, int rowId, const QByteArray &picture);
