#pragma once

#include <QAction>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Sys/Program/WindowMessages.h"
#include "Tickets/ModuleParts/TicketChangeLog.h"
#include "Database/ChangesBeside.h"

class PrintOutcome;
class SavedTicketRows;
class SavedTicketsReading;
class TRowsReadAlong;
class QIODevice;
class TDMCarrier;
class TDMDestination;
class TModuleEventWindow;
class TDMReportCustomTicketRetail;
class TDMOrder;
class TDMSource;
class TDMTruck;
class TWeighOutSettings;
struct TTicketRef;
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
class PropertiesStore;
}

// The weights of the last item line, taken just before a new line is inserted.
struct TPreviousItemWeights {
    qint64 Gross = 0;
    double ItemQty = 0;
    qint64 Tare = 0;
    double ItemTare = 0;
    qint64 Net = 0;
    double ItemNet = 0;
};

// One chosen sale to mail: its serial number and its printed ticket number.
struct TRetailTicketEntry {
    int SerialNumber = 0;
    int TicketNumber = 0;
};

// The data behind retail selling by weight. A sale is one header row of the ticket table
// (QueryTicketInbound) with its item lines in the table's "_item" companion (QueryTicketItem,
// the detail of the header by serial number), one line per material sold with its own gross,
// tare and quantities in its selling unit. The retail screen and the retail ticket editor each
// make one for their lifetime (Ui::Create), bind their controls to its data sources and lookup
// editors, and hand it three of their actions. Building it creates or upgrades every registered
// ticket table family, with the retail companions, when schema update is on. Another
// computer's change of a sale arrives as a database event and refreshes the headers or the
// lines, deferred while they are being edited.
class TDMTicketsRetail : public QObject {
    Q_OBJECT
public:
    explicit TDMTicketsRetail(QObject *owner = nullptr);
    ~TDMTicketsRetail() override;
    void AfterConstruction();
    void BeforeDestruction();

    // The six ticket-unit weights of the dataset's current row become null.
    void ClearTicketUnitWeights(Data::Dataset *dataset);
    // Whether the text the lookup editor shows is a key of its list; a text not in the list is
    // posted to the editor's field while the editor has the focus. False without an editor or
    // while its dataset neither inserts nor edits.
    bool LookupTextInList(QWidget *editor);
    // Describes the dataset (its Tag) and loads its text from "<name>.sql" of the module folder
    // ("DMTickets" when empty).
    void RegisterDataSet(Data::Dataset *dataset, const QString &description, const QString &moduleFolder = QString());
    // Item lines: the weights of the current line from its gross, tare and unit factor; the
    // Copy Values choice on a new line (whether it was confirmed).
    void RecalcItemWeights();
    bool ChooseItemCopyValues();
    // The tax total of the current line: each listed tax of the tax-rate copy, in its order, on
    // the subtotal, on the subtotal and the taxes before it, or per quantity; each rounded to the
    // cent (an exact half to the even cent), in exact decimals.
    void CalcItemTaxes();
    // The line total: subtotal and taxes rounded to the digits of the weigh-out setting
    // RetailTotalRoundToRange (-2: cents), never coarser than cents (a stored tenths or whole
    // units rounds to cents, so the line agrees with its invoice); a setting outside -20 ... 20
    // raises VdError.
    void CalcItemTotal();

    // Pricing of the current line from its price source: the item of the sale's order that is
    // for the line's material, else the material itself (which carries no discounts).
    bool IsContractItem();
    void ApplyContractItemPrice();
    void ApplyMaterialPrice();
    void LoadContractItemMinimum();
    void LoadMaterialMinimum();
    // The line's subtotal: the rate less the percent discount, less the discount per unit, each
    // to the even cent, times the charged quantity, then the minimum charge of its price source.
    void CalcItemSubTotal();
    // Every line of the sale priced again after its customer or order changed: each line keeps
    // its material, the price fields of all lines go to the item table in one batch, then each
    // line's subtotal, taxes and total are worked out and stored; an alert names the lines whose
    // rate or amount changed. The batch runs beside the window; its Cancel leaves every line as
    // it was.
    void UpdateSaleItemPricing();
    double MinimumCharge() const { return FMinimumCharge; }
    static constexpr const char *SaleInUseMessage =
        "The sale could not be saved: another computer is using it (a sale being changed, or a report that is still running). "
        "Nothing was saved: the sale and its lines show what is stored. Try again once it is done.";
    // A sale's header (with the line that went with it) held past the lock wait: both are open
    // again with what was typed, and the next Save stores them.
    static constexpr const char *SaleKeptInUseMessage =
        "The sale could not be saved: another computer is using it (a sale being changed, or a report that is still running). "
        "Nothing was saved; the sale keeps what was typed. Save again once it is done.";
    // The session the save went over ended (the connection lost, the server restarted): the same.
    static constexpr const char *SaleGivenUpKeptMessage =
        "The sale could not be saved: the database gave the save up (the connection was lost, or the server restarted). "
        "Nothing was saved; the sale keeps what was typed. Save again once the database answers.";
    // Cancel pressed while the save waited: the same, unsaved by the operator's choice.
    static constexpr const char *SaleCancelledKeptMessage =
        "The sale was not saved: its save was cancelled. Nothing was saved; the sale keeps what was typed. Save again when you are ready.";
    // A read after a stored sale or another computer's change that did not come through.
    static constexpr const char *ListsNotReadMessage =
        "The sales could not be read again just now: another computer is using them, or the database did not answer in time. "
        "What you saved is stored; the list shows it as it was read last and is read again at the next save.";
    static constexpr const char *LineInUseMessage =
        "The sale's line could not be saved: another computer is using the sale (a sale being changed, or a report that is still "
        "running). Nothing was saved; the line keeps what was typed. Try again once it is done.";
    // A line's own save given up with its session, or cancelled: the line is open again as typed.
    static constexpr const char *LineGivenUpKeptMessage =
        "The sale's line could not be saved: the database gave the save up (the connection was lost, or the server restarted). "
        "Nothing was saved; the line keeps what was typed. Save again once the database answers.";
    static constexpr const char *LineCancelledKeptMessage =
        "The sale's line was not saved: its save was cancelled. Nothing was saved; the line keeps what was typed. Save again when you are "
        "ready.";
    static constexpr const char *LineDeleteInUseMessage =
        "The sale's line could not be deleted: another computer is using the sale (a sale being changed, or a report that is still "
        "running). Nothing was deleted. Try again once it is done.";
    static constexpr const char *RepriceInUseMessage =
        "The sale's lines could not be priced again: another computer is using them (a sale being changed, or a report that is "
        "still running). No line was changed; the sale's lines are priced again at its next Save, once the other computer is done.";
    // The line's column that keeps the order its price was last taken for (empty: none).
    static constexpr const char *PricedForOrderField = "priced_for_contract";
    // A completion of a sale whose lines still owe their prices (their pricing was cancelled).
    static constexpr const char *LinesPricingOwedMessage =
        "The sale's lines were not priced again for its customer or order: their pricing was cancelled. "
        "Save the sale to price its lines, then print it.";

    // The sale header. Loads the ticket format of the sale's customer (or of the current printer
    // row); whether the customer is in the customer list.
    bool ApplyCustomerTicketFormat();
    // Moves the order list to the sale's order; whether the order exists for its customer.
    bool LocateSaleOrder();
    // Whether the captured scale weight may be used: at or above the weigh-out minimum, or the
    // operator confirmed the warning.
    bool CheckMinimumScaleWeight();
    // Refuses (with the operator told) a scale weight below zero, a weight in the database's unit
    // on a computer whose ticket unit is `computerUnit`; true when refused.
    static bool RefuseWeightBelowZero(qint64 weight, const QString &computerUnit);

    // Printing. The listed tickets of the sale list's table, as one report in the preview.
    void PrintTickets(const QString &serialNumbers);
    // Prints a saved sale on every printer row of its table, writes the PDF files the rows ask
    // for and mails those marked for it. Always true.
    bool PrepareTicketReport(int serialNumber, const QString &tableName);
    // Mails the sales as PDF files of the table's first printer row, one mail for all; an existing
    // file is attached as it is unless `regenerate`.
    void EmailTickets(const QList<TRetailTicketEntry> &tickets, bool regenerate);
    static QString EmailPdfNameFormat(const QString &stored);
    // The driver's signature on the pad into SignatureStream (as JPEG); true without a pad (no
    // signature), false when the capture failed or was cancelled (the stream is then empty).
    bool CaptureSignature(const QString &reason);
    const QByteArray &GetSignatureStream() const;
    // SignatureStream becomes a copy of the stream's whole content; empty for none.
    void SetSignatureStream(QIODevice *stream);
    // Moving and restoring. Asks the operator to confirm the move of the chosen sales (named by
    // their ticket numbers) and to choose the destination, then moves them there.
    void MoveTickets(const QList<TTicketRef> &tickets, bool identityInsert);
    // The chosen sales of the sale list's table go to the destination in one transaction, their
    // item lines and the lines' attachments with them; with identityInsert they keep their
    // serial numbers. Into the same table the sales are copied under new serial numbers and
    // without ticket numbers. A failure leaves every table as it was and is raised. It runs
    // beside the window with Cancel (which moves nothing), as the ticket editor's move does.
    void MoveTicketsToTable(const QList<TTicketRef> &tickets, const QString &destination, bool identityInsert);
    // The table the operator chooses in the "Destination Table" window; tests choose their own.
    static std::function<QString()> &DestinationChooser();
    // The printed ticket number of a sale; 0 (after an error dialog) when it cannot be read.
    int GetTicketNumber(int serialNumber, const QString &tableName);
    // The ticket format of the current printer row: its folder and file name joined.
    QString GetPrinterLayoutFileName() const;
    // The current printer row's copies, print mode, paper, bins and orientation into the report.
    void ApplyPrinterPageSettings();

    // Components.
    Data::Query *QueryTicket;
    Data::DataSource *DataSourceTicket_;
    Data::Query *QueryTicketInbound;
    Data::DataSource *DataSourceTicketInbound;
    Data::Query *QueryTicketItem;
    Data::DataSource *DataSourceTicketItem;
    Data::Query *QueryTicketItemAttachment;
    Data::DataSource *DataSourceTicketAttachment;
    Data::Query *QueryImageDriverSignature;
    Data::DataSource *DataSourceImageDriverSignature;
    Data::Query *QueryWeighedBy;
    Data::DataSource *DataSourceWeighedBy;
    Data::MemTable *FDMemTableMeasurementSystem;
    Data::MemTable *FDMemTableTaxRate;
    Data::MemTable *FDMemTableTicketNumber;
    Data::DataSource *DataSourceTicketNumber;
    Data::MemTable *FDMemTableTicketPrinter;
    Data::DataSource *DataSourceTicketPrinter;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionNew;
    QAction *ActionSave;
    QAction *ActionTickeItemCalcAll;
    QAction *ActionReadGross;
    QAction *ActionReadTare;
    QAction *ActionReadItemGross;
    QAction *ActionReadItemTare;
    QAction *ActionTicketItemViewImage;
    QAction *ActionTicketOperation;
    QAction *ActionPrintTicket;
    Ui::EditRepository *cxEditRepositoryRetailPrint;
    // The shared editors of the module's grid columns.
    Ui::EditRepository *cxEditRepository1;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;

    // Members.
    QString TableName;
    std::unique_ptr<TWeighOutSettings> WeighOutSettings;
    std::unique_ptr<TDMCarrier> DMCarrier;
    std::unique_ptr<TDMTruck> DMTruck;
    std::unique_ptr<TDMSource> DMSource;
    std::unique_ptr<TDMDestination> DMDestination;
    std::unique_ptr<TDMReportCustomTicketRetail> ReportModule;
    QByteArray SignatureStream;
    QStringList EmailRecipients;
    QPointer<QObject> EventWindow;
    bool ShowEventAlerts = false;
    bool TicketRefreshPending = false;
    bool ItemRefreshPending = false;
    bool OperationLoading = false;
    // Handed in by the retail screen; executed when set.
    QPointer<QAction> ItemTotalsAction;
    QPointer<QAction> CaptureScaleWeightAction;
    QPointer<QAction> AfterRefreshInboundAction;
    // The weight the screen's capture action stored last.
    qint64 ScaleWeight = 0;
    // The operator declined the last capture's reading (in motion): no weight was taken.
    bool ScaleWeightDeclined = false;
    // The retail ticket editor dates new sales with its filter's date.
    bool UseSelectedDate = false;
    QDateTime SelectedDate;
    TPreviousItemWeights PreviousItemWeights;
    QStringList DatasetDescriptions;

    // The settings file of the module in the settings folder.
    static QString SettingsFileName();
    Ui::EditRepositoryItem *LookupItem(const QString &suffix) const;

public slots:
    void FDEventAlerter1Alert(const QString &eventName);
    void EventWindowProc(Sys::WindowMessage &message);
    void FDReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action);
    void QueryImageDriverSignatureAfterPost(Data::Dataset *dataset);
    void QueryTicketInboundAfterCancel(Data::Dataset *dataset);

    void QueryTicketItemBeforeOpen(Data::Dataset *dataset);
    void QueryTicketItemAfterOpen(Data::Dataset *dataset);
    void QueryTicketItemAfterClose(Data::Dataset *dataset);
    void QueryTicketItemBeforeInsert(Data::Dataset *dataset);
    void QueryTicketItemAfterInsert(Data::Dataset *dataset);
    void QueryTicketItemBeforePost(Data::Dataset *dataset);
    void QueryTicketItemAfterPost(Data::Dataset *dataset);
    void QueryTicketItemAfterDelete(Data::Dataset *dataset);
    void QueryTicketItemAfterRefresh(Data::Dataset *dataset);
    void DataSourceTicketItemStateChange(Data::DataSource *source);
    // The amount rules of a changed line field: the charged quantity, the taxes, the total and
    // the screen's totals. The quiet edits detach it.
    void DataSourceTicketItemDataChange(Data::DataSource *source, Data::Field *field);

    void ItemGrossChange(Data::Field *sender);
    void ItemTareChange(Data::Field *sender);
    void ItemNetChange(Data::Field *sender);
    void ItemTicketUnitChange(Data::Field *sender);
    void ItemUomChange(Data::Field *sender);
    // Each line's rate and tax list from its price source, in one batch; amounts stay as they are.
    void ActionTickeItemCalcAllExecute();

    void QueryTicketInboundBeforeOpen(Data::Dataset *dataset);
    void QueryTicketInboundAfterOpen(Data::Dataset *dataset);
    void QueryTicketInboundAfterClose(Data::Dataset *dataset);
    void QueryTicketInboundAfterInsert(Data::Dataset *dataset);
    void QueryTicketInboundBeforePost(Data::Dataset *dataset);
    void QueryTicketInboundAfterPost(Data::Dataset *dataset);
    void QueryTicketInboundBeforeCancel(Data::Dataset *dataset);
    void QueryTicketInboundAfterDelete(Data::Dataset *dataset);
    void QueryTicketInboundAfterRefresh(Data::Dataset *dataset);
    void DataSourceTicketInboundStateChange(Data::DataSource *source);
    void DataSourceTicketInboundDataChange(Data::DataSource *source, Data::Field *field);
    void ActionTicketOperationExecute();
    // A truck or trailer typed by hand into its lookup editor stays in the sale.
    void cxEditRepositoryRetailPrintLookupComboBoxTruckIDPropertiesChange(QWidget *sender);
    void cxEditRepositoryRetailPrintLookupComboBoxTrailer1PropertiesChange(QWidget *sender);
    void cxEditRepositoryRetailPrintLookupComboBoxTrailer2PropertiesChange(QWidget *sender);

    void InboundTruckIdChange(Data::Field *sender);
    void InboundTrailer1Change(Data::Field *sender);
    void InboundTrailer2Change(Data::Field *sender);
    void InboundOwnerChange(Data::Field *sender);
    void InboundContractIdChange(Data::Field *sender);
    void InboundCustomerIdChange(Data::Field *sender);
    void InboundGrossChange(Data::Field *sender);
    void InboundTareChange(Data::Field *sender);
    void InboundTotalTareChange(Data::Field *sender);
    void InboundWeightChange(Data::Field *sender);
    void InboundNetChange(Data::Field *sender);
    void InboundTicketUnitChange(Data::Field *sender);
    bool ApplyTicketUnitFactors(Data::MemTable *units, const QString &unit);
    static QString MissingTicketUnitText(const QString &unit);

    void ActionReadGrossExecute();
    void ActionReadTareExecute();
    void ActionReadItemGrossExecute();
    void ActionReadItemTareExecute();
    void cxEditRepository1ButtonItemReadGrossWtPropertiesButtonClick(QWidget *sender, int buttonIndex);
    void cxEditRepository1ButtonItemReadTareWtPropertiesButtonClick(QWidget *sender, int buttonIndex);
    void cxEditRepository1ButtonItemReadItemGrossWtPropertiesButtonClick(QWidget *sender, int buttonIndex);
    void cxEditRepository1ButtonItemReadItemTareWtPropertiesButtonClick(QWidget *sender, int buttonIndex);

    void QueryTicketItemAttachmentAfterPost(Data::Dataset *dataset);
    // The pictures of the current item line in the window "Images".
    void ActionTicketItemViewImageExecute();
    void QueryTicketItemAttachmentAfterDelete(Data::Dataset *dataset);
    void FDMemTableTicketPrinterBeforeOpen(Data::Dataset *dataset);
    void FDMemTableTicketPrinterAfterOpen(Data::Dataset *dataset);
    void FDMemTableTicketPrinterAfterClose(Data::Dataset *dataset);
    void FDMemTableTicketPrinterAfterScroll(Data::Dataset *dataset);
    void ActionNewExecute();
    void ActionSaveExecute();
    // Stores the sale as typed: the line and the header being edited, and what of them the
    // database refused at an earlier store (it waits as typed and is sent again). Each refusal
    // is told once, as the store meets it. True when nothing of the sale waits to be stored.
    bool StoreTheSale();
    // The current sale's lines still owe their prices for its stored customer or order (their
    // pricing was held or cancelled, in this run or before the program was started again, as
    // the lines' order they were priced for tells): the sale is not to be completed until a save
    // prices them.
    bool CurrentSaleOwesItsPricing() const;
    bool SaleWaitsToBeStored() const;
    // How many refusals of the sale's stores were told so far: a caller that stores as one step of
    // a longer request learns whether an earlier step's store met one.
    quint64 RefusalsTold() const { return FRefusalsTold; }

private:
    void createComponents();
    void createActions();
    void createEditRepository();
    void createPropertiesStore();
    void CopyLookupTables();
    void UpdateRetailTicketTables();
    void applyLookupStyles();
    void registerEvents();
    void checkScriptBeforeOpen(Data::Dataset *dataset);

    // Item lines.
    Data::Field *item(const char *name) const;
    void bindItemFields();
    void attachItemRules();
    void weightChanged(Data::Field *sender, bool gross);
    // A weight in the line's unit: the weight times the factor, to two places, halves away from
    // zero, in exact decimals.
    static double ItemUnitWeight(qint64 weight, double factor);
    static double ChargedNet(double itemQty, double itemTare);

    // Pricing.
    TDMOrder *PriceOrders() const;
    Data::Dataset *OrderItemRows() const;
    Data::Dataset *MaterialRows() const;
    QString SaleContractID() const;
    // The order item (or material) row of the line's material made current; false without one.
    bool LocateContractItem(const QString &materialCode);
    bool LocateMaterial(const QString &materialCode);
    void PriceNewMaterial();
    void ApplyLookupQuantities();
    void SetMinimumFrom(Data::Dataset *source, bool found);
    void postHeaderQuietly();
    struct TPriceSlot {
        QVariant unit, description, rate, pctDiscount, unitDiscount, taxes, serialNumber;
    };
    bool PriceSlotOf(TPriceSlot &slot);
    // `pricedFor`: the order the line is priced for, kept with it; null: the line keeps its own.
    QVariantList RepricedLine(const TPriceSlot *slot, const QVariant &pricedFor = QVariant());
    // The columns a pricing of the lines writes, in the order RepricedLine gives their values.
    QStringList repricedColumns() const;
    QStringList repriceSetLines() const;
    // The current line marks the order its price is now taken for: the sale's, as it stands.
    void markLinePricedForTheSalesOrder();
    QVariant salesOrderForPricing() const;
    // Whether a line of the current sale was priced for another order than the sale's.
    bool LinesPricedForAnotherOrder() const;
    struct TLinePrice;
    TLinePrice CurrentLinePrice();
    void CheckLineValue(Data::Field *field);
    void CheckLineMaterial(Data::Field *field);
    bool ExecuteItemBatch(const QStringList &setLines, const std::vector<QVariantList> &batchRows);
    // `readLinesAgain`: the sale's lines are read again in the same session once it went in.
    // `readListsAgain` (without database events): the sale, the sales other computers changed
    // since and, after a changed sale, the screen's lists of customers, materials, zones, orders,
    // trucks and trailers too. Raises as the store did; a failed read is told (ListsNotReadMessage)
    // and the store stands.
    void storeHeaderBeside(Data::Query &header, bool readLinesAgain, bool readListsAgain);
    // The screen's lists that a changed sale reads again, those that are open.
    std::vector<Data::Query *> listsReadAfterAChangedSale() const;
    // The rows of the sales or the lines read again beside the window (an event of another
    // computer's change): the window answers while another computer holds the table. Cancelled
    // or refused (told once), the rows stay as they are and are read at the next event or save.
    bool refreshBeside(Data::Query &rows);
    // The sale's lines read again beside the window after a repricing; false when Cancel was pressed.
    bool readLinesAgain();
    std::unique_ptr<TRowsReadAlong> linesReadAlong();
    void takeLinesReadAgain(TRowsReadAlong *lines);
    // The cached changes of the sale's header, of its lines, or of both in one transaction, sent
    // beside the window (ChangesBeside::Apply) with the progress text; a lock wait of its
    // rows is told by the caller, in the sale's words, not by the rows' own errors. `alongside`
    // runs in the same transaction once the rows went in.
    // An apply the database gave up outside a row (the connection lost) is told here, once.
    // `tellGivenUp`: the apply given up outside a row is told here; else its caller tells it.
    ChangesBeside::Result storeChangesBeside(const std::vector<Data::Query *> &rows, const QString &text,
                                             const std::function<void(TSideWork &)> &alongside = {}, bool deleting = false,
                                             bool tellGivenUp = true);
    // What a store of the sale or of its line given up outside a row (the connection lost, the
    // server restarted) tells: a refusal the site has words for in those, else `ownWords`; the
    // engine's words go to the log.
    static QString givenUpText(const Data::Query &rows, const ChangesBeside::Result &result, const char *ownWords);
    void priceOwedLines(const QVariant &storedSale);
    bool LinesPricingOwed(const QVariant &sale) const;
    // The lines' changes stored beside the window after a post or a delete of a line. Cancel and
    // a line held past the lock wait store nothing: a posted line is open again with what was
    // typed (a deleted one is back), the lock wait is told once, and Data::AbortError is raised.
    void storeLinesBeside(bool deleting);
    // A row as its post took it (new or changed, its values), to open again when it was not
    // stored: a line of the sale, or its header.
    struct TTypedLine {
        bool inserting = false;
        QVariant serialNumber;
        std::vector<std::pair<QString, QVariant>> values;
    };
    static TTypedLine typedRowOf(const Data::Dataset &rows);
    // The current row as its change waits in the cache, sent again with nothing typed since.
    static TTypedLine waitingRowOf(const Data::Dataset &rows);
    void reopenTypedLine(const TTypedLine &typed);
    void reopenTypedHeader(const TTypedLine &typed);
    // The header (with the line that went with it) that was not stored open again as typed,
    // nothing of it pending, and VdErrorKeptAsTyped raised with `told`. A pricing of the lines
    // that waited for the store is owed to the sale.
    [[noreturn]] void keepSaleAsTyped(const TTypedLine &headerTyped, const TTypedLine &lineTyped, const QString &told);
    static void openAsTyped(Data::Dataset &rows, const TTypedLine &typed);
    QString saleNumberText() const;


    // The sale header.
    void connectHeader();
    void connectWeightEditors();
    void connectAttachments();
    void prepareHeaderLookups();
    void attachHeaderRules();
    void bindHeaderFields();
    Data::Field *header(const char *name) const;
    bool headerBound() const { return !FInbound.serial_number.isNull(); }
    Data::Dataset *orderList() const;
    Data::Dataset *customerList() const;
    void setCustomerOrder();
    void loadPrinterRowFormat();
    // The weights of a sale.
    void readSaleWeight(const char *column);
    void readItemWeight(const char *column);
    bool captureScaleWeight();
    bool itemLineShown() const;
    void deriveInboundWeights();
    // Printing.
    void connectPrinterRows();
    void loadPrinterRow();
    QString pdfFolderOfRow() const;
    bool selectSale(int serialNumber, const QString &tableName);
    void linkPrinterRows();
    void makeFirstPrinterRow(const QString &tableName);
    void printOnRow(int serialNumber, const QString &tableName, int ticketNumber, PrintOutcome &outcome, QStringList &files);
    QString mailSubject(int ticketNumber) const;
    void mailSale(int ticketNumber, const QStringList &files);
    void mailTickets(const QStringList &files);
    QString emailSetUpMissing() const;
    void tellEmailNotSent(const QString &reason);


    // The header's field references, bound while it browses; serial_number marks them bound.
    struct InboundFields {
        QPointer<Data::Field> serial_number, customer_id, contract_id, conversion_factor_1, conversion_factor_2, ticket_unit,
            truck_id, trailer_1, trailer_2, owner, driver, carrier_id_trailer_1, carrier_id_trailer_2, gross, tare, net, net_3,
            trailer_1_tare, trailer_2_tare, total_tare;
    } FInbound;
    // The header was posted from an edit (not an insert): its after-post refreshes the lists.
    bool FInboundPostedEdit = false;
    // The sale is on its way to the database beside the window: its save tells a lock wait.
    bool FStoringBeside = false;
    // A row of that store the database refused because the session it went over ended (the
    // server restarted, a cut cable): the store is given up as one given up outside a row, and
    // told by it. Its engine's words and code.
    QString FSessionEndedMessage, FSessionEndedCode;
    quint64 FRefusalsTold = 0;
    // A read of the sales (of the lines) beside the window was refused and told; the next
    // refusals of the same list are not, until one of its reads goes through.
    bool FSalesReadRefusalTold = false;
    bool FLinesReadRefusalTold = false;
    // A save posts the sale's line and then its header: the line waits in the cache and goes in
    // with the header, in one transaction, so that a held sale never keeps a line without it.
    bool FLinesWaitForHeader = false;
    // The header's post took the line being edited with it (its before-post handler posted it):
    // the line goes in with the header, until the header is stored.
    bool FLineGoesWithHeader = false;
    // The printer rows' field references, bound while they are open.
    QHash<QString, QPointer<Data::Field>> FPrinterFields;
    QHash<QString, QPointer<Data::Field>> FItemFields;
    QHash<QString, Ui::EditRepositoryItem *> FLookupItems;
    QHash<Data::Dataset *, QString> FMissingScripts;
    // Where the database module does not listen (SQLite), the module's own listener.
    std::unique_ptr<TModuleEventWindow> FEvents;
    // Without database events a save reads back its own sale and the sales other computers
    // changed since (from the ticket change table), not the whole list of open sales.
    void takeStoredSale(Data::Query &list, SavedTicketsReading &reading);
    QString invoiceUnitOrDefault(const QString &unit) const;
    std::unique_ptr<SavedTicketRows> FSavedTicketRows;
    TicketChangeLog FTicketChanges;
    bool FSaleHadLines = false;
    TTypedLine FTypedLine;
    TTypedLine FTypedHeader;
    // The header's store is the first step of pricing the lines again (a customer or order
    // chosen); one that did not go in leaves the pricing owed to the sale it kept as typed
    // (its serial number), done once the next save stores the sale, so that its new customer or
    // order never goes in with its lines at the old prices.
    bool FLinesPricedAfterTheStore = false;
    QVariant FLinesPricingOwed;
    // The minimum charge of the last price source read, and that source's unit price (which
    // prices again a line held at its minimum once its quantity grows).
    double FMinimumCharge = 0;
    double FMinimumSourceRate = 0;
};
