#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

#include "Tickets/ModuleParts/TicketChangeLog.h"

class AgriTodaysTotals;
class QAction;
class QWidget;
class SavedTicketRows;
class TicketListsReadAlong;
class TDMReportCustomTicketAgri;
class TDMTruck;
class TVdWeightFieldManager;
struct TTicketOrderLists;
namespace Data {
class Connection;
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

// The data module of the agricultural weighing screen: the tickets of the chosen ticket table,
// the insert-only query through which a finished ticket is stored, the scratch pad that holds the
// ticket in progress with its lookup, tare and moisture (grading) editors, the registered ticket
// tables with this computer's printer rows of the current one, the print actions, and today's
// totals by material, customer, truck, order, Location 1 and Location 2.
//
// Building it makes sure (when schema update is on) that every registered ticket table with its
// companions, the scratch-pad table and the cash-sale table exist and carry the grading columns;
// it opens the ticket table register with its printer rows, as the program's cache of them holds
// them (nothing read on the window's thread). A failure on the way frees what was
// built and passes the error on.
class TDMTicketsAgriPrint : public QObject {
    Q_OBJECT
public:
    explicit TDMTicketsAgriPrint(QObject *owner = nullptr);
    ~TDMTicketsAgriPrint() override;

    // The folder of the module's query scripts, label files and table scripts.
    static const QString ModuleFolderName;

    // The listed tickets of the current ticket table, in one preview.
    void PrintTickets(const QStringList &serialNumbers);
    // The current printer row's layout file: `report_file_name` in `report_path`; empty when the
    // printer list is closed or empty.
    QString GetReportFileName() const;
    // Copies, print mode, sheet and paper bins of the current printer row, when the row allows
    // page changes.
    void ApplyPageSettings();
    // Today's totals, computed again from the ticket list.
    void UpdateTodaysTotals(Data::Dataset *tickets);
    // The unit today's quantities are in (the tickets' net_3: the screen's weigh-out invoice
    // unit), named in the captions of Qty and After Shrink from now on.
    void SetTodaysQuantityUnit(const QString &unit);
    // The ticket table the screen chose (the `table_name` of the ticket list); raises when it is
    // not a plain table name.
    QString CurrentTicketTable() const;
    // The day's tickets read again, as another computer stored, changed or deleted one.
    void ReadTicketsAgain();

    // ---- designed components ----
    Data::Query *QueryTicket;
    Data::Query *QueryTicketPrint;
    Data::Query *QueryTicketScratchPad;
    Data::Query *QueryWeighedBy;
    Data::Query *QueryTicketNumber;
    Data::Query *QueryTicketNumberPrinter;
    Data::Query *QueryImageDriverSignature;
    Data::Query *QueryTicketAttachment;
    Data::Query *QueryTicketContainer;
    Data::Query *QueryDistinctPurchaseOrder;

    Data::DataSource *DataSourceTicket;
    Data::DataSource *DataSourceTicketPrint;
    Data::DataSource *DataSourceTicketScratchPad;
    Data::DataSource *DataSourceWeighedBy;
    Data::DataSource *DataSourceTicketNumber;
    Data::DataSource *DataSourceTicketNumberPrinter;
    Data::DataSource *DataSourceImageDriverSignature;
    Data::DataSource *DataSourceTicketAttachment;
    Data::DataSource *DataSourceTicketContainer;
    Data::DataSource *DataSourceDistinctPurchaseOrder;
    Data::DataSource *DataSourceTodaysTotalsByMaterial;
    Data::DataSource *DataSourceTodaysTotalsByCustomer;
    Data::DataSource *DataSourceTodaysTotalsByOrder;
    Data::DataSource *DataSourceTodaysTotalsByTruck;
    Data::DataSource *DataSourceTodaysTotalsByPlacedAt;
    Data::DataSource *DataSourceTodaysTotalsByStation;

    Data::MemTable *FDMemTableTodaysTotalsByMaterial;
    Data::MemTable *FDMemTableTodaysTotalsByCustomer;
    Data::MemTable *FDMemTableTodaysTotalsByOrder;
    Data::MemTable *FDMemTableTodaysTotalsByTruck;
    Data::MemTable *FDMemTableTodaysTotalsByPlacedAt;
    Data::MemTable *FDMemTableTodaysTotalsByStation;
    Data::Connection *FDConnectionLocalSQL;

    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionPrintTicket;
    QAction *ActionPrintTicketLast;
    QAction *ActionPrintTicketCurrent;
    QAction *ActionPrintTicketByNumber;

    Ui::EditRepository *cxEditRepositoryTicket;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxTruckID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxTrailer1;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxTrailer2;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxCustomerID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxContractID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxItemID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxMaterialCode;
    Ui::EditRepositoryItem *erTicketLookupComboBoxMoisture;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxPlacedAt;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxStation;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxWeighedBy;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxZoneID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxPurchaseOrder;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditTare;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditTareTrailer1;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditTareTrailer2;
    Ui::EditRepositoryItem *cxEditRepositoryTicketCheckBoxManualWt;
    // The item lookup of the ticket grid's item column.
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxItem1;
    Ui::EditRepository *cxEditRepositoryTicketNumber;
    Ui::EditRepositoryItem *cxEditRepositoryTicketNumberLookupComboBoxTableName;

    // ---- owned modules and state ----
    TDMReportCustomTicketAgri *DMReportCustomTicketAgri = nullptr;
    TDMTruck *DMTruck = nullptr;
    // The order side of the truck module (customers, orders, items, materials, zones, locations).
    std::unique_ptr<TTicketOrderLists> DMOrder;
    QStringList DatasetCaptions;

    // Whether the value last typed into that lookup is a key of its list.
    bool TruckFound = false;
    bool Trailer1Found = false;
    bool Trailer2Found = false;
    bool CustomerFound = false;
    bool ContractFound = false;
    bool ItemFound = false;
    bool MaterialFound = false;
    // The serial number of the ticket last stored through QueryTicketPrint.
    int LastSerialNumber = 0;

    // The current printer row's `preview`, which the screen reads; null while the list is closed.
    QPointer<Data::Field> PrinterPreview;

public slots:
    // Ticket list, storing and the companion rows.
    void QueryTicketAfterOpen(Data::Dataset *dataset);
    void QueryTicketAfterRefresh(Data::Dataset *dataset);
    void DataSourceTicketPrintStateChange(Data::DataSource *source);
    void QueryTicketPrintBeforePost(Data::Dataset *dataset);
    void QueryTicketPrintAfterPost(Data::Dataset *dataset);
    void QueryImageDriverSignatureAfterPost(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterPost(Data::Dataset *dataset);
    void QueryTicketContainerAfterPost(Data::Dataset *dataset);
    void FDReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);

    // The ticket in progress.
    void QueryTicketScratchPadBeforeOpen(Data::Dataset *dataset);
    void QueryTicketScratchPadAfterOpen(Data::Dataset *dataset);
    void QueryTicketScratchPadAfterClose(Data::Dataset *dataset);
    void QueryTicketScratchPadAfterInsert(Data::Dataset *dataset);
    void cxEditRepositoryTicketLookupComboBoxTruckIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryPrintLookupComboBoxTrailer1PropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxTrailer2PropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxCustomerIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketPrintLookupComboBoxContractIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxItemIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxMaterialCodePropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketTextEditTarePropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketTextEditTareTrailer1PropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketTextEditTareTrailer2PropertiesChange(QWidget *sender);
    void erTicketLookupComboBoxMoisturePropertiesChange(QWidget *sender);
    // The drying table of the grain of the ticket in progress (the moisture list); null when
    // the order lists are not there.
    Data::Dataset *ScratchPadDryingTable() const;

    // Printing.
    void ActionPrintTicketLastExecute();
    void ActionPrintTicketCurrentExecute();
    void ActionPrintTicketByNumberExecute();
    void QueryTicketNumberAfterOpen(Data::Dataset *dataset);
    void QueryTicketNumberAfterClose(Data::Dataset *dataset);
    void QueryTicketNumberPrinterBeforeOpen(Data::Dataset *dataset);
    void QueryTicketNumberPrinterAfterOpen(Data::Dataset *dataset);
    void QueryTicketNumberPrinterAfterScroll(Data::Dataset *dataset);

    // Today's totals.
    void FDMemTableTodaysTotalsByMaterialAfterOpen(Data::Dataset *dataset);
    void FDMemTableTodaysTotalsByCustomerAfterOpen(Data::Dataset *dataset);
    void FDMemTableTodaysTotalsByOrderAfterOpen(Data::Dataset *dataset);
    void FDMemTableTodaysTotalsByTruckAfterOpen(Data::Dataset *dataset);
    void FDMemTableTodaysTotalsByPlacedAtAfterOpen(Data::Dataset *dataset);
    void FDMemTableTodaysTotalsByStationAfterOpen(Data::Dataset *dataset);

private:
    void createQueries();
    void createDataSources();
    void createTotalsTables();
    void createEditRepository();
    void createActions();
    void bindHandlers();
    void construct();
    void ensureRegisterTables();
    void prepareQueries();
    void openPrinterRows();
    void releaseOwnedModules();
    void caption(Data::Dataset *dataset, const char *text);
    // Applies the posted rows of a companion query; a refusal raises with the engine's message.
    static void applyCompanionRows(Data::Dataset *dataset);
    void tareChange(QWidget *sender);
    void applyPrinterRow();

    // Today's totals, kept ticket by ticket.
    std::unique_ptr<AgriTodaysTotals> FTodaysTotals;
    // The unit today's quantities are in, as the screen gave it.
    QString FTodaysQuantityUnit;
    // The six tables of today's totals, by material, customer, truck, order, Location 1 and 2.
    std::vector<Data::MemTable *> todaysTotalsTables() const;
    // The print query's weight columns, taken whenever it browses.
    std::unique_ptr<TVdWeightFieldManager> FWeights;
    // The printer list's columns, taken when it opens (a missing one refuses the list).
    QHash<QString, QPointer<Data::Field>> FPrinterFields;

    // A stored ticket's rows are read back into the list, and its totals counted again, once
    // the transaction it was stored in has ended: a rolled-back ticket then reads back as none.
    void listsChangedByStore(Data::Dataset *stored);
    // Before the store's apply: where it goes beside the window, the list's reads after it are
    // made in the store's own work (TicketListsReadAlong), and taken once it is stored. After
    // the apply, reads made and not taken (nothing was stored) leave the change log behind the
    // list, which is then read whole at the next store.
    void readListAlongTheStore();
    void endListReadAlong();
    void refreshStoredTickets();
    bool recountStoredTickets(const QList<qint64> &serialNumbers, TicketListsReadAlong *readAlong);
    void fillTodaysTotals(Data::Dataset &tickets);
    QList<qint64> FStoredSerialNumbers;
    bool FStoredListWhole = false;
    bool FStoredPurchaseOrder = false;
    std::unique_ptr<SavedTicketRows> FSavedTicketRows;
    std::shared_ptr<TicketListsReadAlong> FListReadAlong;
    // Without database events, what other computers did to the list's table since it was read
    // whole: their tickets are read again with the stored ones.
    TicketChangeLog FTicketChanges;
private slots:
    void TicketTransactionEnded(Data::Connection *connection);
};
