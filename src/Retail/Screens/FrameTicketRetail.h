#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/Data/Dataset/Decimal.h"
#include "Retail/Data/SaleCashTaken.h"
#include "Database/ChangesBeside.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Shell/FrameLayout.h"

class QAction;
class ShownWeightUnit;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QResizeEvent;
class QTimer;
class TDMPaymentInfo;
class TDMScale;
class TDMTicketsRetail;
class TFormIPCamera;
class TFormSplitWeigh;
class TFormTrafficSignal;
class TCounterOnALowPage;
class TDBCheckComboBox;
class TFrameQGrid;
class TWeighOutSettings;
namespace Data {
class DataSource;
class Dataset;
class Field;
}
namespace Ui {
class ActionList;
class DBNavigator;
class EditRepository;
class EditRepositoryItem;
class FieldLink;
class GaugeControl;
class GaugeScale;
class Grid;
class GridColumn;
class GridTableView;
class LayoutGroup;
class LayoutItem;
class LayoutItemBase;
class LayoutSplitterItem;
class ToggleSwitch;
class VerticalGrid;
}

// The snapshots a new sale's first line takes from the camera window: asked to capture for an
// operation at a scale, then read as JPEG images in order. The camera window answers through it
// on the program's road; tests give a stand-in of their own.
class TRetailSnapshotSource {
public:
    virtual ~TRetailSnapshotSource() = default;
    virtual void CaptureImages(int operation, int numerator, int denominator) = 0;
    virtual QList<QByteArray> Images() const = 0;
};

// The weighing and selling screen of a retail yard: a sale is one header of the ticket table
// with any number of item lines, each line with its own gross, tare and quantities. The screen
// lists the open sales (or the complete ones of a day), shows the live weight and the net,
// reads weights into the sale and its lines through the retail module, and sums the lines'
// money into sub-total, tax, total and the change due for the amount tendered. All reading and
// writing of sales is the module's (TDMTicketsRetail), which the screen makes and owns.
// Make it with Ui::Create; the tile starts TimerOpenScale once the screen shows.
class TFrameTicketRetail : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameTicketRetail(QWidget *owner = nullptr);
    ~TFrameTicketRetail() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // Leaving the screen keeps the sale: what was typed into it is stored while the screen still
    // shows, so that a store the database refuses is told there, once per request to leave, and
    // the screen stays with the sale as typed. True when the screen may go. LeaveRequested marks
    // the request's beginning.
    void LeaveRequested();
    bool StoreTheSaleBeforeLeaving();

    void UpdateScaleWeight(int weight);
    // The unit the figures beside the gauge show (this computer's ticket unit) against the
    // database's.
    ShownWeightUnit ShownUnit() const;
    void ShowWeightUnitsInCaptions();
    // The unit list was read again (a unit deleted, a factor changed): the sale's weights and
    // their captions are shown again in the units it now holds.
    void ShowWeightsInTheListsUnits();
    void MessageHandler(Sys::WindowMessage &message);
    // Whether the scale weight is enough to start a sale, or the operator goes on anyway.
    bool CheckMinimumScaleWeight();
    // The split-weigh window holds readings: their total is the weight, not the scale's reading.
    bool SplitTotalStandsIn();
    void CreateTicketItemGrid();
    void CreateTicketGrid();

    TDMTicketsRetail *DataModule() const { return FDMTicketsRetail; }
    TDMScale *ScaleModule() const { return FDMScale; }
    TFrameQGrid *TicketGrid() const { return FTicketGrid; }
    TFrameQGrid *TicketItemGrid() const { return FTicketItemGrid; }
    TWeighOutSettings *Settings() const { return FWeighOutSettings.get(); }
    QAction *CurrentInspectorAction() const { return FCurrentInspectorAction; }
    // The total of the last totals computation, one for every retail screen.
    static Data::Decimal KeptTicketTotal;
    // What the amount tendered takes: a whole amount or up to two decimals after a point, the
    // whole part plain or in groups of three after commas.
    static QString AmountTenderedMask();
    // An amount as the counter shows every amount: the site's currency, one negative form.
    static QString ShownMoney(const Data::Decimal &amount);
    TFormSplitWeigh *SplitWeighWindow() const;

    // Completing and sending sales.
    int CollectSelectedTickets(Ui::GridTableView *view);
    bool CaptureDriverSignature();
    // The weights and their unit the driver is shown when signing for the sale.
    QString SignatureWeightsText() const;
    void CollectEmailRecipients(QStringList &recipients);
    bool IsSignatureRequired() const;
    // The header fields the screen works with, looked up once per opening of the sale list.
    void BindTicketFields();
    void ShowOverUnder(int amount);
    // The root group's spacing and the weight buttons for a monitor of that density and width.
    void ApplyMonitorLayout(qreal dotsPerInch, int widthPixels);
    // The counter's paired rows (the sale's buttons and the list's choices, the sale's totals and
    // its cash, a line's price and its amounts) side by side where the screen is wide enough for
    // both, one above the other where it is not; on a page too low for the counter, its lists
    // side by side below the sale's fields (see TCounterOnALowPage).
    void ApplyWidthLayout(int widthPixels);

    // Components
    // Every action of the screen, by name.
    Ui::ActionList *ActionList1;
    QTimer *TimerOpenScale;
    Data::DataSource *DataSourceTicketInbound;
    Data::DataSource *DataSourceTicketItem;
    Data::DataSource *_DataSourceContract;
    Data::DataSource *_DataSourceCustomer;

    QAction *ActionSaveAndPrintTicket;
    QAction *ActionNewTicket;
    QAction *ActionSaveTicket;
    QAction *ActionDeleteTicket;
    QAction *ActionTareIn;
    QAction *ActionSplitWeighAdd;
    QAction *ActionUpdateCustomer;
    QAction *ActionUpdateTruck;
    QAction *ActionUpdateContract;
    QAction *ActionReadGross;
    QAction *ActionReadTare;
    QAction *ActionReadItemGross;
    QAction *ActionReadItemTare;
    QAction *ActionUpdateUITicketItemTotals;
    QAction *ActionCaptureScaleWeight;
    QAction *ActionIncompleteTickets;
    QAction *ActionCompleteTickets;
    QAction *ActionSelectDate;
    QAction *ActionAfterRefreshInbound;
    QAction *ActionVGrid;
    QAction *ActionVGridCustomer;
    QAction *ActionVGridContract;
    QAction *ActionVGridMaterial;
    QAction *ActionVGridTruck;
    QAction *ActionVGridTrailer1;
    QAction *ActionVGridTrailer2;
    QAction *ActionTicketItemCaptureImage;
    QAction *ActionTicketItemViewImage;
    QAction *ActionEmail;
    QAction *ActionLayoutKeepCentered;

    // Header
    QComboBox *cxDBLookupComboBoxCustomerID;
    QLabel *cxDBLabelCustomerName;
    QComboBox *cxDBLookupComboBoxContractID;
    QLineEdit *cxDBTextEditPurchaseOrder;
    QLineEdit *cxDBTextEditShipToName;
    QLineEdit *cxDBTextEditShipToAddr1;
    QLineEdit *cxDBTextEditShipToAddr2;
    QComboBox *cxDBLookupComboBoxShipToCity;
    QComboBox *cxDBComboBoxShipToProvince;
    QLineEdit *cxDBTextEditShipToPostalCode;
    QLineEdit *cxDBTextEditShipToEmail;
    QLineEdit *cxDBTextEditPhone1Description;
    QLineEdit *cxDBTextEditPhone1;
    QLineEdit *cxDBTextEditPhone2Description;
    QLineEdit *cxDBTextEditPhone2;
    QLineEdit *cxDBTextEditContactName;
    QLineEdit *cxDBTextEditContactEmail;
    QLineEdit *cxDBTextEditContactOther;
    QComboBox *cxDBLookupComboBoxTruckID;
    QComboBox *cxDBLookupComboBoxCarrierID;
    QComboBox *cxDBLookupComboBoxDriver;
    QComboBox *cxDBLookupComboBoxTrailer1;
    QComboBox *cxDBLookupComboBoxCarrierTrailer1;
    QComboBox *cxDBLookupComboBoxTrailer2;
    QComboBox *cxDBLookupComboBoxCarrierTrailer2;
    QComboBox *cxLookupComboBoxScaleName;
    QPushButton *cxButtonScaleLockWeight;
    // The live weight's seven-segment gauge, and its digital scale that the scale module writes.
    Ui::GaugeControl *dxGaugeControl1;
    Ui::GaugeScale *dxGaugeControl1DigitalScale1;
    Ui::ToggleSwitch *dxToggleSwitchOperation;
    QLabel *dxToggleSwitchOperationCaption;
    // Button row
    QPushButton *cxButton4; // New: ActionNewTicket
    QPushButton *cxButton5; // Save: ActionSaveTicket
    QPushButton *cxButtonPrint;
    QPushButton *cxButtonEmail;
    QComboBox *cxDBLookupComboBoxCompanyID;
    QComboBox *cxLookupComboBoxTicketTable;
    QPushButton *cxButtonIncomplete;
    QPushButton *cxButtonComplete;
    // The day whose complete sales the list shows, and the "..." button beside it that chooses it
    // (ActionSelectDate).
    QDateEdit *cxDateEdit1;
    QPushButton *cxButtonSelectDate;
    QComboBox *cxDBLookupComboBoxWeighedBy;
    // Tickets
    Ui::DBNavigator *cxDBNavigatorTicketInbound;
    QComboBox *cxDBLookupComboBoxPaymentMethod;
    QLabel *cxLabelTicketInboundSubTotal;
    QLabel *cxLabelTicketInboundTaxTotal;
    QLabel *cxLabelTicketInboundTotal;
    QPushButton *cxButtonUpdateGross2;
    QPushButton *cxButtonUpdateTare2;
    // Holds the sale grid's place in the layout until the grid is made.
    QLabel *cxLabel2;
    // Ticket items
    Ui::DBNavigator *cxDBNavigatorTicketItem;
    QPushButton *cxButtonUpdateItemGross2;
    QPushButton *cxButtonUpdateItemTare2;
    QPushButton *cxButtonCaptureItemImage;
    QPushButton *cxButtonViewImage;
    QLineEdit *cxDBTextEditItemRate;
    QLineEdit *cxDBTextEditItemDiscount;
    QLineEdit *cxDBTextEditItemDiscountUnitPrice;
    TDBCheckComboBox *cxDBCheckComboBoxItemTaxes;
    QLabel *cxDBLabelItemSubTotal;
    QLabel *cxDBLabelItemTaxTotal;
    QLabel *cxDBLabelItemTotal;
    QLabel *cxDBLabelItemNet;
    QLabel *cxDBLabelItemUom;
    // Holds the item grid's place in the layout until the grid is made.
    QLabel *cxLabel1;
    // Kept out of view at design
    QLabel *cxDBLabelOwner;
    QLabel *cxDBLabelDescription;
    QLabel *cxDBLabelTareDate;
    QComboBox *cxComboBoxPrinters;
    QLineEdit *cxDBTextEditTare;
    QLabel *cxDBLabelTableName;
    QLineEdit *cxDBTextEditTrailer1Tare;
    QLineEdit *cxDBTextEditTrailer2Tare;
    QLabel *LabelAllowed;
    QLabel *LabelOverUnderValue;
    QLabel *LabelTareValue;
    QLabel *LabelNetWtValue;
    QLineEdit *AmountTendered;
    QLabel *ChangeDue;
    QLineEdit *cxDBTextEditPaymentReference;
    QComboBox *cxDBLookupComboBoxZone;
    QComboBox *cxDBLookupComboBoxOrderPaymentTerms;
    QLineEdit *cxDBTextEditPlacedAt;
    QLineEdit *cxDBTextEditStation;
    QLineEdit *cxDBTextEditShipToNote;
    QPlainTextEdit *cxDBMemoNote;
    // The drop-down memos of the grids' note columns.
    Ui::EditRepository *cxEditRepositoryMemos;
    Ui::EditRepositoryItem *cxDBMemo1; // the sale grid's note
    Ui::EditRepositoryItem *cxDBMemo2; // the sale grid's ship-to note
    Ui::EditRepositoryItem *cxDBMemo3; // the item grid's note
    Ui::EditRepositoryItem *cxDBMemo4; // the item grid's ship-to note

    // Layout
    Ui::LayoutGroup *dxLayoutGroupTopRow = nullptr;
    Ui::LayoutGroup *dxLayoutGroupCustomer;
    Ui::LayoutGroup *dxLayoutGroupCustomerVendor = nullptr;
    Ui::LayoutGroup *dxLayoutGroupShipTo = nullptr;
    Ui::LayoutGroup *dxLayoutGroupContact = nullptr;
    Ui::LayoutGroup *dxLayoutGroupTruck;
    // The truck and the scale: side by side on a wide counter, the scale under the truck on a
    // narrow one. A layout saved before it existed keeps both in the top row, and it stays empty.
    Ui::LayoutGroup *dxLayoutGroupTruckAndScale = nullptr;
    Ui::LayoutGroup *dxLayoutGroupScale;
    Ui::LayoutGroup *dxLayoutGroupTop;
    Ui::LayoutGroup *dxLayoutGroupNote;
    Ui::LayoutGroup *dxLayoutGroupSalePricing;
    Ui::LayoutGroup *dxLayoutGroupButtonRows = nullptr;
    Ui::LayoutGroup *dxLayoutGroupItemMoney = nullptr;
    Ui::LayoutGroup *dxLayoutGroupTicketItems;
    // The list of sales and the sale's lines: one above the other, or side by side on a low
    // page. A layout saved before it existed keeps both lists in the root, and it stays empty.
    Ui::LayoutGroup *dxLayoutGroupLists = nullptr;
    Ui::LayoutSplitterItem *dxLayoutSplitterItem1 = nullptr;
    Ui::LayoutGroup *dxLayoutGroupTrailer1Row;
    Ui::LayoutGroup *dxLayoutGroupTrailer2Row;
    // The item of the Loading/Unloading switch.
    Ui::LayoutItem *dxLayoutItemOperation1;
    Ui::LayoutItem *dxLayoutItemScaleName;
    // What keeps the live weight away (no scale set up), in the scale chooser's place.
    QLabel *cxLabelNoData;
    Ui::LayoutItem *dxLayoutItemNoData;
    Ui::LayoutItem *dxLayoutItemCompanyID;
    Ui::LayoutItem *dxLayoutItemWeighedBy;
    Ui::LayoutItem *dxLayoutItemTrailer1;
    Ui::LayoutItem *dxLayoutItemCarrierTrailer1;
    Ui::LayoutItem *dxLayoutItemTrailer1Tare;
    Ui::LayoutItem *dxLayoutItemTrailer2;
    Ui::LayoutItem *dxLayoutItemCarrierTrailer2;
    Ui::LayoutItem *dxLayoutItemTrailer2Tare;
    Ui::LayoutItem *dxLayoutItemTextEditTare;
    Ui::LayoutItem *dxLayoutItemTotalTare;
    Ui::LayoutItem *dxLayoutItemOverUnder;
    Ui::LayoutItem *dxLayoutItemShipToProvince;
    Ui::LayoutItem *dxLayoutItemShipToPostalCode;
    Ui::LayoutItem *dxLayoutItemTicketInboundGrid;
    Ui::LayoutItem *dxLayoutItemTicketItemGrid;
    Ui::LayoutItem *dxLayoutItemNetWt;
    Ui::LayoutItem *dxLayoutItemAmountTendered;
    Ui::LayoutItem *dxLayoutItemChangeDue;

    // Members
    int CurrentScaleWeight = 0;
    // A new sale's reading was confirmed before the sale started: its capture asks no more.
    bool FReadingInMotionAnswered = false;
    // The sale's refusals told when the operator last asked to leave the screen.
    quint64 FRefusalsAtLeaveRequest = 0;
    int NetWeight = 0;
    int TotalTare = 0;
    // The sale's tares in the unit beside the gauge.
    int ShownTotalTare = 0;
    int AllowedWeight = 0;
    QString RememberedTicketTableName;
    int RememberedSerialNumber = -1;
    QPointer<Ui::GridColumn> SubTotalColumn;
    QPointer<Ui::GridColumn> TaxColumn;
    QPointer<Ui::GridColumn> TotalColumn;
    QStringList SelectedTickets;
    // The printed ticket number of each entry of SelectedTickets.
    QHash<QString, int> SelectedTicketNumbers;
    bool ManualTare = false;
    int OverUnder = 0;
    QStringList EmailRecipients;
    QPointer<Data::DataSource> TruckList;
    QPointer<Data::DataSource> Trailer1List;
    QPointer<Data::DataSource> Trailer2List;
    // The snapshots of a new sale: the camera window's when it is open, or a source of the
    // caller's (tests); none takes none.
    TRetailSnapshotSource *SnapshotSource = nullptr;

public slots:
    void TimerOpenScaleTimer();
    // Item lines and totals.
    void ActionReadGrossExecute();
    void ActionReadTareExecute();
    void ActionReadItemGrossExecute();
    void ActionReadItemTareExecute();
    void ActionCaptureScaleWeightExecute();
    void ActionUpdateUITicketItemTotalsExecute();
    void AmountTenderedPropertiesChange();
    void DataSourceTicketItemStateChange(Data::DataSource *source);
    // The list and whole sales.
    void ActionNewTicketExecute();
    void ActionSaveTicketExecute();
    void saveTicket();
    void ActionDeleteTicketExecute();
    void ActionIncompleteTicketsExecute();
    void ActionCompleteTicketsExecute();
    void ActionSelectDateExecute();
    void ActionAfterRefreshInboundExecute();
    void ActionVGridExecute();
    void ActionSplitWeighAddExecute();
    void ActionSaveAndPrintTicketExecute();
    void ActionEmailExecute();
    void ActionTicketItemCaptureImageExecute();
    void ActionTicketItemViewImageExecute();
    void ActionUpdateCustomerExecute();
    void ActionUpdateTruckExecute();
    void ActionUpdateContractExecute();
    void ActionTareInExecute();
    void ActionLayoutKeepCenteredExecute();
    void ActionLayoutResetExecute();
    void FrameResize();
    void DataSourceTicketInboundStateChange(Data::DataSource *source);
    void DataSourceTicketInboundDataChange(Data::DataSource *source, Data::Field *field);
    void cxLookupComboBoxTicketTablePropertiesChange();
    // A day was chosen in cxDateEdit1: the complete list shows that day's sales.
    void cxDateEdit1PropertiesCloseUp();
    void TicketItemGridEnter();
    void TicketGridExit();
    void TicketNavigatorButtonClick(int index, bool *done);
    void ItemNavigatorButtonClick(int index, bool *done);

private:
    void createActions();
    void createControls();
    void createHeaderControls();
    void createPricingControls();
    void createLayout();
    void layoutTopRow(Ui::LayoutGroup *root);
    void layoutButtonRow(Ui::LayoutGroup *root);
    void layoutTickets(Ui::LayoutGroup *lists);
    void layoutItems(Ui::LayoutGroup *lists);
    void layoutAvailableItems(Ui::LayoutGroup *root);
    TCounterOnALowPage &lowPage();
    void bindHeaderControls();
    void bindItemControls();
    void applyLookupEditors();
    void applyTrailerSettings();
    void applyTrailerLists();
    void applyWeighedBy();
    void applyShipToCaptions();
    void fillPrinters();
    void openDeviceWindows();
    void installInspectorLookups();
    Ui::FieldLink *link(QWidget *editor, Data::DataSource *source, const QString &fieldName);
    void lookupLink(QComboBox *combo, Data::DataSource *source, const QString &fieldName, Data::Dataset *list, const QString &keyField,
                    const QString &listField);
    TFrameQGrid *createGrid(Ui::LayoutItem *place, QLabel *placeholder, const QString &settingsName, const QString &componentName);
    // Reopens the header list with a where clause and its parameters, the scale quiet meanwhile.
    void reloadList(const std::function<void()> &setClause);
    // The header list read with the where clause, its lines with it.
    void readList(const std::function<void()> &setClause);
    void setScaleReceiving(bool on);
    void storeSnapshots();
    void storePictures(const QString &table, const QVariant &serial, const QList<QByteArray> &images, bool applyAtOnce);
    void commitTypedValues();
    void completeSale();
    void saveQuietly();
    // The cash of the sale: a tender short of the total is asked about before the sale is
    // completed; the tender is stored with the completion, and a sale called back shows its own.
    bool tenderCoversTheSale();
    std::optional<CashTaken> cashTaken();
    void followSaleTender();
    std::optional<Data::Decimal> typedTender() const;
    void markHeaderComplete();
    // A step of the completion that failed, and its words for the operator.
    struct CompletionFailure {
        QString Step;
        QString Words;
    };
    ChangesBeside::Outcome storeCompletion(const std::optional<CashTaken> &cash, std::optional<CompletionFailure> &failure);
    void reopenAfterRollback();
    void tellCompletionFailure(const QString &step, const QString &words, bool saved);
    void releaseWeightLock();
    QString pendingApplyText() const;
    Data::Field *ticketField(const char *name) const;
    void bindCustomerName(bool bound);
    void showCustomerName();
    void refreshTareImages();
    void initTareImages();
    void showTotalTare(const QString &text);
    struct TareTarget {
        const char *idField;
        QLineEdit *editor;
        Data::DataSource *list;
        bool trailer;
    };
    TareTarget tareTarget() const;
    void resizeEvent(QResizeEvent *event) override;
    void showTotals(const QString &subTotal, const QString &taxTotal, const QString &total);
    Data::Dataset *headers() const;
    Data::Dataset *lines() const;
    QObject *orderModule() const;

    std::unique_ptr<TWeighOutSettings> FWeighOutSettings;
    TDMPaymentInfo *FDMPaymentInfo = nullptr;
    TDMTicketsRetail *FDMTicketsRetail = nullptr;
    TFrameQGrid *FTicketGrid = nullptr;
    TFrameQGrid *FTicketItemGrid = nullptr;
    TDMScale *FDMScale = nullptr;
    QPointer<QAction> FCurrentInspectorAction;
    QList<Ui::FieldLink *> FFieldLinks;
    // The screen follows the focus between its controls until it goes.
    QList<QMetaObject::Connection> FFocusWatches;
    std::unique_ptr<TRetailSnapshotSource> FCameraSnapshots;
    // Owned by the layout control, whose content it watches.
    TCounterOnALowPage *FLowPage = nullptr;
    QHash<QString, QPointer<Data::Field>> FTicketFields;
    bool FCustomerNameBound = false;
    // The open sales were read as the screen was made: the first arrangement of the list that
    // follows (Incomplete Tickets) takes them as read rather than reading the day again.
    bool FSalesReadAsTheScreenOpened = false;
    // A change of the sale's customer is being handled.
    bool FCustomerChosen = false;
    // The sale whose tender the Amount tendered field holds (0: a new sale, -1: none yet).
    int FTenderSaleSerial = -1;
};

// The caption images of the tare items: a tare from the scale or the stored one, and one typed.
constexpr int TareScaleImage = 259;
constexpr int TareManualImage = 260;
// Marks a tare item by how its tare came about, from the tare field, its editor (which counts
// only while it has the focus) and the vehicle list's stored tare and manual mark.
void ShowTareStateImage(Ui::LayoutItem *item, QWidget *edit, Data::Field *field, Data::DataSource *list);
// The image a tare item shows; -1 for none.
int TareImageIndex(const Ui::LayoutItem *item);
// The question before a sale with a weight of 0 is printed; empty when both weights are there.
QString ZeroWeightWarning(int gross, int tare);
// The layout for a monitor: whether it is roomy enough for spacing and captioned weight buttons.
struct TRetailMonitorLayout {
    int Spacing;
    int ButtonWidth;
    bool ButtonCaptions;
};
TRetailMonitorLayout RetailMonitorLayout(qreal dotsPerInch, int widthPixels);
// The narrowest counter on which its paired rows stand side by side: a 1366-pixel monitor with the
// side bar open leaves about 1280, a 1024-pixel one about 940.
constexpr int RetailPairedRowsWidth = 1200;
// The sale's lines the counter's list shows whole at the least.
constexpr int TicketItemRowsInView = 3;

// A price as the line's Rate and ($) boxes show it: with its cents, and every further decimal
// the stored price has, so that the rate shown is the rate charged ("32.50", "12.3456789").
QString RetailPriceText(double price);

// The modal record inspector of a lookup's module: the set-up fills the inspector from the module.
using TInspectorSetup = std::function<void(Ui::VerticalGrid *grid, QObject *module, const QString &text)>;
void ShowInspectorWindow(const TInspectorSetup &setup, QObject *module);
// The inspector's size on a monitor of that size: 80 % of its height, all of a narrow monitor's
// width or half of a wider one's, fractions dropped.
QSize InspectorWindowSize(const QSize &monitor);
// The column drops down the memo, bound to the column's field of the focused row.
void SetMemoPopupEditor(Ui::EditRepositoryItem *memo, Ui::GridColumn *column);

void SetupTicketItemColumns(TFrameTicketRetail *screen, Ui::Grid *grid, Ui::GridTableView *view, TDMTicketsRetail *module);
void SetupTicketColumns(TFrameTicketRetail *screen, Ui::Grid *grid, Ui::GridTableView *view, TDMTicketsRetail *module);

// Registers the screen as the ticket tile's screen for retail yards.
void RegisterRetailTicketScreen();
