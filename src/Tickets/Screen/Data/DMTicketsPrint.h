#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "Database/FirstListReads.h"
#include "Grids/InitVerticalGrid.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Tickets/Data/Writing/TicketChangedElsewhere.h"
#include "Tickets/Data/Writing/TicketRowSave.h"
#include "Tickets/ModuleParts/TicketChangeLog.h"

class QAction;
class QWidget;
class TDMCarrier;
class TDMReportCustomTicket;
class TDMSource;
class TDMTicketNumber;
class TDMTicketPrinter;
class TDMTicketSettings;
class TDMTruck;
class TModuleEventWindow;
class SavedTicketRows;
class TReadsAhead;
class TicketListsReadAlong;
namespace Data {
class Connection;
class DataSource;
class Dataset;
class DbError;
class EventAlerter;
class Field;
class LocalSql;
class MemTable;
class Query;
enum class ReconcileAction;
enum class UpdateKind;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
class PropertiesStore;
}

// The lists of the order module that the ticket in progress is filled in from: customers,
// their orders, the current order's items, zones and locations, the materials and the distinct
// zone lists. The order module owns them; whoever makes the ticket module's order side fills
// this in (the order module itself, or a test's own lists). A missing list is null.
struct TTicketOrderLists {
    virtual ~TTicketOrderLists() = default;

    QPointer<Data::DataSource> DataSourceCustomer;
    QPointer<Data::DataSource> DataSourceOrder;
    QPointer<Data::DataSource> DataSourceItems;
    QPointer<Data::DataSource> DataSourceHaulRate;
    QPointer<Data::DataSource> DataSourcePlacedAt;
    QPointer<Data::DataSource> DataSourceStation;
    QPointer<Data::DataSource> DataSourceMaterial;
    // The containers of the material the material list stands on, by description.
    QPointer<Data::DataSource> DataSourceMaterialContainer;
    // The loads and quantities of the item the item list stands on.
    QPointer<Data::DataSource> DataSourceItemTotals;
    // The drying rows of the material the material list stands on (moisture grading).
    QPointer<Data::DataSource> DataSourceMaterialDrying;
    QPointer<Data::DataSource> DataSourceZoneDistinct;
    QPointer<Data::DataSource> DataSourceHaulRateDistinct;
    // The order's and the customer's contact lists (filtered to the e-mail recipients).
    QPointer<Data::Dataset> QueryContact;
    QPointer<Data::Dataset> QueryCustomerContact;
    // Opens the order module's lists in its own order; may be empty.
    std::function<void()> OpenQueries;
    // The modules that own the customers, materials, zones and orders, for their inspectors
    // (null: that inspector stays empty).
    QPointer<QObject> CustomerModule;
    QPointer<QObject> MaterialModule;
    QPointer<QObject> ZoneModule;
    QPointer<QObject> OrderModule;

    // How a ticket module gets the order side of its truck module; may give none.
    using Factory = std::function<std::unique_ptr<TTicketOrderLists>(TDMTruck *truck)>;
    static Factory &DefaultFactory();
};

// The data module of the standard weighing screen: the ticket list of the chosen ticket table,
// the scratch pad that holds the ticket being composed, the incomplete and scheduled tickets,
// the insert-only query through which a new ticket is written, the companion rows of the
// current ticket, the weighed-by and purchase-order pick lists, today's totals, the lookup
// editors of the ticket fields and the print actions. Building it makes sure (when schema
// update is on) that every registered ticket table with its companions, the scratch-pad table
// and the weighed-in attachment table exist and are up to date; it opens the ticket printer
// rows of the register's current table and listens for the ticket change events.
//
// Make it with Ui::Create (or call AfterConstruction).
class TDMTicketsPrint : public QObject {
    Q_OBJECT
public:
    explicit TDMTicketsPrint(QObject *owner = nullptr);
    ~TDMTicketsPrint() override;
    void AfterConstruction();
    void BeforeDestruction();

    // ---- services ----
    TDMSource *GetDMSource() const { return DMSource; }
    // The order side of the truck module; null when there is none.
    TTicketOrderLists *GetDMOrder() const { return DMOrder.get(); }
    void SetEmailRecipients(const QStringList &recipients) { EmailRecipients = recipients; }
    // Whether the ticket was to be e-mailed at all: when it was and nobody can be sent to, the
    // operator is told; a ticket that nobody asked for goes un-mailed without a word.
    void SetEmailAsked(bool asked) { EmailAsked = asked; }
    // The stored ticket's date and printed number; raise when the ticket has none (or no row).
    QDateTime GetTicketDate(const QString &tableName, int serialNumber);
    int GetTicketNumber(const QString &tableName, int serialNumber);
    // Those two added to the reads made ahead in one trip: the two above then take them.
    static void ReadAheadOfTicketDateAndNumber(TReadsAhead &ahead, const QString &tableName, int serialNumber);
    // Sum of the `allowed` of the ticket's truck and trailers as the truck lists hold them.
    int GetAllowedWeight();
    // Shows the record inspector that the set-up function fills, in a modal window.
    void ShowInspectorDialog(const TInitVerticalGridProc &setUp, QObject *component, const QString &componentName);
    // Whether the text of the lookup editor is a key of its list; the editor's value is posted
    // to its field when it is not and the editor has the focus. False unless the editor is bound
    // (SetLookupEditorBinding) to a field whose dataset is being edited or inserted.
    static bool LookupTextMatches(QWidget *edit);
    // Tells LookupTextMatches which field an editor made from a lookup item edits.
    static void SetLookupEditorBinding(QWidget *edit, Ui::EditRepositoryItem *item, Data::DataSource *source, const QString &fieldName);

    // Today's totals: the seven tables recomputed from the ticket list.
    void CalcTodaysTotals(Data::Dataset *tickets);

    // While a stored ticket's columns come into the scratch pad one by one, the purchase-order
    // list is opened once, when the last is in, for the customer and order they leave: the
    // customer's order taken on the way and the ticket's own order would each open it.
    class PurchaseOrdersOnce {
    public:
        explicit PurchaseOrdersOnce(TDMTicketsPrint *module);
        ~PurchaseOrdersOnce();
        PurchaseOrdersOnce(const PurchaseOrdersOnce &) = delete;
        PurchaseOrdersOnce &operator=(const PurchaseOrdersOnce &) = delete;

    private:
        QPointer<TDMTicketsPrint> m_module;
    };

    // Printing: after a save on the table's printers for the operation (1 inbound, 2 outbound,
    // 3 both; false when the table has no printers here), chosen tickets in a preview, chosen
    // tickets as PDF by mail.
    bool PrintTicketAfterSave(int serialNumber, const QString &tableName, int operation);
    // The same for a ticket saved before ("Last Ticket", by number): what it tells of a missing
    // printer says nothing of a save.
    bool ReprintTicket(int serialNumber, const QString &tableName, int operation);
    void PrintTickets(const QStringList &serialNumbers);
    void EmailTicketsAsPDF(const QStringList &serialNumbers);
    int SendTicketEmail(const QStringList &files);
    // The current printer row's page settings and enabled paper bins, into the report module.
    void ApplyPageSettings();
    void ApplyPaperBins();
    // The ticket's attachment pictures as JPEG files in the folder, appended to the list; the
    // number of attachments.
    int ExportAttachmentImages(int serialNumber, const QString &folder, QStringList &files);
    // The ticket printer rows of the register's current table and this computer.
    Data::Dataset *TicketPrinterRows() const;
    static QString NoTicketPrintersText();

    // ---- designed components ----
    Data::Query *QueryTicket;
    Data::Query *QueryTicketScratchPad;
    Data::Query *QueryTicketInbound;
    Data::Query *QueryTicketInsert;
    Data::Query *QueryTicketAttachment;
    Data::Query *QueryTicketContainer;
    Data::Query *QueryImageDriverSignature;
    Data::Query *QueryWeighedBy;
    Data::Query *QueryDistinctPurchaseOrder;

    Data::DataSource *DataSourceTicket;
    Data::DataSource *DataSourceTicketPrint_;
    Data::DataSource *DataSourceTicketScratchPad;
    Data::DataSource *DataSourceTicketInbound;
    Data::DataSource *DataSourceTicketAttachment;
    Data::DataSource *DataSourceTicketContainer;
    Data::DataSource *DataSourceImageDriverSignature;
    Data::DataSource *DataSourceWeighedBy;
    Data::DataSource *DataSourceDistinctPurchaseOrder;
    Data::DataSource *DataSourceTodaysTotalsByMaterial;
    Data::DataSource *DataSourceTodaysTotalsByCustomer;
    Data::DataSource *DataSourceTodaysTotalsByOrder;
    Data::DataSource *DataSourceTodaysTotalsByTruck;
    Data::DataSource *DataSourceTodaysTotalsByPlacedAt;
    Data::DataSource *DataSourceTodaysTotalsByStation;
    Data::DataSource *DataSourceTotalByHour;
    Data::DataSource *DataSourceTicketNumber;
    Data::DataSource *DataSourceTicketPrinter;

    Data::MemTable *FDMemTableTodaysTotalsByMaterial;
    Data::MemTable *FDMemTableTodaysTotalsByCustomer;
    Data::MemTable *FDMemTableTodaysTotalsByOrder;
    Data::MemTable *FDMemTableTodaysTotalsByTruck;
    Data::MemTable *FDMemTableTodaysTotalsByPlacedAt;
    Data::MemTable *FDMemTableTodaysTotalsByStation;
    Data::MemTable *FDMemTableTotalByHour;
    Data::Connection *FDConnectionLocalSQL;

    Ui::EditRepository *cxEditRepositoryTicket;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxTruckID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxTrailer1;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxTrailer2;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxCustomerID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxContractID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxItemID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxMaterialID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxSource;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxCarrierID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxCarrierTrailer1;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxCarrierTrailer2;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxDriver;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxPlacedAt;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxStation;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxNewZoneID;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxWeighedBy;
    Ui::EditRepositoryItem *cxEditRepositoryTicketLookupComboBoxPurchaseOrder;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditTare;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditTareTrailer1;
    Ui::EditRepositoryItem *cxEditRepositoryTicketTextEditTareTrailer2;
    Ui::EditRepositoryItem *cxEditRepositoryTicketCalcTare;
    Ui::EditRepositoryItem *cxEditRepositoryTicketCalcGross;
    Ui::EditRepositoryItem *cxEditRepositoryTicketCheckBoxManualWt;
    Ui::EditRepositoryItem *cxEditRepositoryTicketDateEditTicketDate;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;

    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    Ui::ActionList *ActionListVGrid;
    QAction *ActionPrintTicket;
    QAction *ActionPrintTicketLast;
    QAction *ActionPrintTicketByNumber;
    QAction *ActionPrintTicketCurrent;
    QAction *ActionTotalsRefresh;
    QAction *ActionViewTicketImages;
    QAction *ActionViewTicketInboundImages;
    QAction *ActionViewTicketAttachments;
    QAction *ActionViewTicketInboundAttachments;
    QAction *ActionVGrid;
    QAction *ActionVGridCompanyInfo;
    QAction *ActionVGridTruck;
    QAction *ActionVGridTrailer1;
    QAction *ActionVGridTrailer2;
    QAction *ActionVGridCustomer;
    QAction *ActionVGridMaterial;
    QAction *ActionVGridSource;
    QAction *ActionVGridContract;
    QAction *ActionVGridItem;
    QAction *ActionVGridPlacedAt;
    QAction *ActionVGridStation;
    QAction *ActionVGridZone;
    QAction *ActionVGridTicketInbound;
    QAction *ActionVGridCarrier;
    QAction *ActionVGridDriver;

    // ---- state ----
    QStringList DatasetCaptions;
    // The hidden window the ticket change events are posted to.
    QPointer<QObject> WindowHandle;
    std::unique_ptr<TModuleEventWindow> FTicketEvents;
    TDMTicketSettings *DMTicketSettings = nullptr;
    TDMCarrier *DMCarrier = nullptr;
    TDMSource *DMSource = nullptr;
    TDMTicketNumber *DMTicketNumber = nullptr;
    TDMTicketPrinter *DMTicketPrinter = nullptr;
    TDMTruck *DMTruck = nullptr;
    TDMReportCustomTicket *DMReportCustomTicket = nullptr;
    std::unique_ptr<TTicketOrderLists> DMOrder;

    Data::DataSource *DataSourceTruckList;
    Data::DataSource *DataSourceTrailer1List;
    Data::DataSource *DataSourceTrailer2List;
    Data::DataSource *DataSourceCustomerList;
    Data::DataSource *DataSourceMaterialList;
    Data::DataSource *DataSourceContractList;
    Data::DataSource *DataSourceItemList;

    // The ticket in progress.
    bool AllowOverloads = true;
    bool UseLastCustomerID = true;
    bool UseLastContract = true;
    bool UseLastContractItem = true;
    bool UseLastZone = true;
    bool PrintBarcode = false;
    bool OnHold = false;
    int AllowedWeight = 0;
    // Whether the value chosen or typed for that field is a key of its lookup list.
    bool TruckFound = false;
    bool Trailer1Found = false;
    bool Trailer2Found = false;
    bool CustomerFound = false;
    bool ContractFound = false;
    bool ItemFound = false;
    bool MaterialFound = false;
    bool SourceFound = false;
    QString DefaultCompanyID;
    QString DefaultInvoiceUnit;
    QString DefaultTicketUnit;
    QStringList EmailRecipients;
    bool EmailAsked = false;
    int LastSerialNumber = 0;
    // The screen's header-refresh actions, handed over by the screen; run after another
    // computer's ticket change refreshed the lists.
    QPointer<QAction> ActionUpdateUI_Truck;
    QPointer<QAction> ActionUpdateUI_Trailer1;
    QPointer<QAction> ActionUpdateUI_Trailer2;
    QPointer<QAction> ActionUpdateUI_Customer;
    QPointer<QAction> ActionUpdateUI_Contract;
    QPointer<QAction> ActionUpdateUI_Item;
    QPointer<QAction> ActionUpdateUI_Material;

public slots:
    // Ticket list, posting and print actions.
    void QueryTicketAfterOpen(Data::Dataset *dataset);
    void QueryTicketAfterPost(Data::Dataset *dataset);
    void QueryTicketAfterRefresh(Data::Dataset *dataset);
    void QueryTicketInsertAfterPost(Data::Dataset *dataset);
    void QueryImageDriverSignatureAfterPost(Data::Dataset *dataset);
    void QueryTicketAttachmentBeforeOpen(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterPost(Data::Dataset *dataset);
    void QueryTicketContainerAfterPost(Data::Dataset *dataset);
    void FDReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);
    void ActionPrintTicketLastExecute();
    void ActionPrintTicketCurrentExecute();
    void ActionPrintTicketByNumberExecute();
    void ActionTotalsRefreshExecute();
    void DataSourceTicketPrint_StateChange(Data::DataSource *source);

    // Attachments and inspectors.
    void ActionViewTicketImagesExecute();
    void ActionViewTicketInboundImagesExecute();
    void ActionViewTicketAttachmentsExecute();
    void ActionViewTicketInboundAttachmentsExecute();
    void cxEditRepositoryTicketCalcGrossPropertiesEditValueChanged(QWidget *sender);
    void cxEditRepositoryTicketCalcTarePropertiesEditValueChanged(QWidget *sender);

    // Weighed-in tickets.
    void QueryTicketInboundAfterOpen(Data::Dataset *dataset);
    void QueryTicketInboundAfterInsert(Data::Dataset *dataset);
    void QueryTicketInboundBeforePost(Data::Dataset *dataset);
    void QueryTicketInboundAfterPost(Data::Dataset *dataset);
    void QueryTicketInboundBeforeDelete(Data::Dataset *dataset);
    void QueryTicketInboundAfterDelete(Data::Dataset *dataset);

    // The scratch pad.
    void QueryTicketScratchPadBeforeOpen(Data::Dataset *dataset);
    void QueryTicketScratchPadAfterOpen(Data::Dataset *dataset);
    void QueryTicketScratchPadAfterInsert(Data::Dataset *dataset);
    void QueryTicketScratchPadAfterClose(Data::Dataset *dataset);
    void DataSourceTicketScratchPadStateChange(Data::DataSource *source);
    void TruckListDataChange(Data::DataSource *source, Data::Field *field);
    void WeightFieldChange(Data::Field *sender);
    void TicketUnitChange(Data::Field *sender);

    // Fill-in of the ticket in progress.
    void TruckIDChange(Data::Field *sender);
    void Trailer1Change(Data::Field *sender);
    void Trailer2Change(Data::Field *sender);
    void CustomerIDChange(Data::Field *sender);
    void ContractIDChange(Data::Field *sender);
    void ItemChange(Data::Field *sender);
    void MaterialCodeChange(Data::Field *sender);

    // The lookup editors.
    void cxEditRepositoryTicketLookupComboBoxTruckIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxTrailer1PropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxTrailer2PropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxCustomerIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxContractIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxItemIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxMaterialIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryTicketLookupComboBoxSourcePropertiesChange(QWidget *sender);

    // Today's totals.
    void FDMemTableTodaysTotalsByMaterialAfterOpen(Data::Dataset *dataset);
    void FDMemTableTodaysTotalsByCustomerAfterOpen(Data::Dataset *dataset);
    void FDMemTableTodaysTotalsByOrderAfterOpen(Data::Dataset *dataset);
    void FDMemTableTodaysTotalsByTruckAfterOpen(Data::Dataset *dataset);
    void FDMemTableTodaysTotalsByPlacedAtAfterOpen(Data::Dataset *dataset);
    void FDMemTableTodaysTotalsByStationAfterOpen(Data::Dataset *dataset);

    // Change alerts.
    void WndProc(Sys::WindowMessage &message);
    void FDEventAlerterTicketAlert(Data::EventAlerter *sender, const QString &eventName, const QVariant &argument);

private:
    void createQueries();
    void createDataSources();
    void createTotalsTables();
    void createEditRepository();
    void createActions();
    void createPropertiesStore();
    void bindHandlers();
    // Construction's schema pass over the ticket tables.
    void ensureTicketTables();
    void prepareQueries();
    void openTicketPrinters();
    void readTicketTablesAndPrinters(TFirstListReads::Held held);
    void applyWeighOutOptions();
    void registerTicketEvents();
    // Refreshes a list with its controls off.
    static void refreshQuietly(Data::Dataset *dataset);
    void bindListSources();
    void unbindListSources();
    void releaseOwnedModules();
    // Printing.
    void LoadTicketPrinterLayout();
    // True when the PDF file was written.
    bool writeAfterSavePdf(const QString &tableName, int serialNumber, int ticketNumber, QStringList &files, QStringList &failed);
    void tellNotPrinted(const QStringList &pdfs);
    bool FReprinting = false;
    void mailAfterSave(int ticketNumber, const QStringList &files, const QStringList &failed);
    void printChosenOnCurrentRow(const QString &tableName, const QStringList &serialNumbers);
    void viewAttachments(Data::Query *list, bool images);
    void bindInspectorActions();
    void trailerChange(int trailer);
    void bindWeightHandlers(Data::Dataset *dataset);
    void refreshUnlessPending(Data::Dataset *dataset);
    void refreshPickLists();
    // The lists after a save: only the saved ticket's rows are read again, once its transaction
    // has ended (before, the reads and the totals held the database's write lock).
    // A ticket stored complete is told as such: the list of weighed-in tickets has nothing of it
    // to read (a new one it never held; a completed one leaves it without a read).
    void ListsChangedBySave(const QVariant &serialNumber, bool complete = false);
    // Before the apply of a saved ticket (the insert, a weigh-out, an edit of the list): where the
    // apply goes beside the window, what the lists read again after it is read in the save's own
    // work (TicketListsReadAlong), and taken by ListsChangedBySave once it is stored.
    void readListsAlongTheSave(Data::Dataset *saved);
    // After the apply: reads made in its work and not taken (the save was not stored) leave the
    // change log behind what the lists hold, so the next save reads them whole.
    void endListsReadAlong();
    void TicketTransactionEnded(Data::Connection *connection);
    void refreshSavedTickets();
    void refreshSavedTicketRows();
    static bool listsWeighedInOnly(Data::Query *list);
    // Reads the saved tickets into the list; with today's totals, they take those tickets out
    // before and put them back as stored after.
    void refreshTicketRows(Data::Query *list, const QList<qint64> &serialNumbers, bool totals, TicketListsReadAlong *readAlong = nullptr);
    // The lists' reads made in the work of the save under way, while it is applied.
    std::shared_ptr<TicketListsReadAlong> FListsReadAlong;
    // The weighed-in ticket a Delete takes off its list, as the list held it.
    TicketRowSave::Deleting FDeletingInbound;
    SavedTicketRows &savedTicketRowsOf(Data::Query *list);
    QList<qint64> FSavedSerialNumbers;
    QList<qint64> FSavedCompleteTickets;
    bool FSavedListsWhole = false;
    // The narrowed read of each list, kept prepared between saves.
    std::map<Data::Query *, std::unique_ptr<SavedTicketRows>> FSavedTicketRows;
    // Without database events, what other computers did to the list's table since the list was
    // read whole: their tickets are read again with the saved ones.
    TicketChangeLog FTicketChanges;
    // False when the log cannot tell what changed: the lists are then read whole.
    bool addTicketsChangedElsewhere(QList<qint64> &serialNumbers);
    // After an apply of a ticket list that the database refused because another computer
    // changed the ticket meanwhile: the change goes, both lists are read again and the refusal
    // is raised in the operator's words.
    void raiseIfChangedElsewhere(Data::Dataset *dataset);
    void openPurchaseOrders();
    // Opens the purchase-order list, or once the pad's columns are in (PurchaseOrdersOnce).
    void wantPurchaseOrders();
    int FPurchaseOrdersHeld = 0;
    bool FPurchaseOrdersWanted = false;
    void moveToTicketTable(const QVariant &tableName);

    // Scratch-pad field references (taken whenever it browses).
    struct ScratchPadFields;
    std::unique_ptr<ScratchPadFields> F;

public:
    // Today's totals as each ticket of the list adds to them, so that a save changes the groups
    // of its own ticket rather than adding up the whole list again.
    struct TodaysTotalsState;

private:
    std::unique_ptr<TodaysTotalsState> FTodaysTotals;
    void dropFromTodaysTotals(const QList<qint64> &serialNumbers);
    void addToTodaysTotals(Data::Dataset *tickets, Data::Dataset *rows, const QList<qint64> &serialNumbers);
    void fillTodaysTotals(Data::Dataset *tickets);
    Data::Field *sp(const char *name) const;
    // The ticket of the last apply refused that way, as this computer had read it.
    std::optional<TicketChangedElsewhere::TicketRead> FChangedElsewhere;
};
