#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "Platform/Sys/Program/WindowMessages.h"
#include "Database/FirstListReads.h"
#include "Shell/FrameLayout.h"
#include "Tickets/Screen/Shared/TicketAsItCame.h"
#include "Tickets/Settings/WeighingNet.h"

class QAction;
class QSplitter;
class ShownWeightUnit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class TContainerGrid;
class PrintOutcome;
class TDMRZVFolderMonitor;
class TDMScale;
class TDMSendMail;
class TDMTicketsAgriPrint;
class TDMWeighedIn;
class TFrameQGrid;
class TModuleEventWindow;
class TSidesToTheWidth;
class TReadsAhead;
class TSignatureCapture;
class TWeighOutSettings;

namespace Data {
class DataSource;
class Dataset;
class Field;
class MemTable;
class Query;
} // namespace Data

namespace Ui {
class ActionList;
class ComponentPrinter;
class FieldLink;
class GaugeControl;
class GaugeScale;
class Grid;
class GridPrintLink;
class GridTableView;
class LayoutGroup;
class LayoutItem;
class LayoutItemBase;
class LayoutSplitterItem;
class MarkupLabel;
class VerticalGrid;
} // namespace Ui

// Makes the ticket tile open the agricultural screen (industry 2).
void RegisterAgriTicketScreen();

// The camera frame of the screen, made when web camera capture is on; a factory so that sites
// without cameras and tests can do without it. The default makes the local camera frame.
using AgriCameraFrameFactory = std::function<QWidget *(QWidget *parent)>;
AgriCameraFrameFactory &AgriCameraFrame();

// The operator's weighing screen for agricultural loads: a ticket is composed in the one-row
// scratch pad of its data module (truck, trailers, customer, order, material and the grading of
// the load), beside the live weight of the scale, the list of trucks weighed in and waiting to
// weigh out, today's totals and the RZV6000 terminal's transactions. Make it with Ui::Create;
// the tile starts TimerOpenScale once the screen is shown, which connects the scale two
// seconds later.
//
// Its composition, life cycle and small handlers are in FrameTicketAgri.cpp, its designed
// components in FrameTicketAgriDesign.cpp, its lists (weighed in, RZV6000, daily totals, the
// container total) in FrameTicketAgriLists.cpp, the live weight in FrameTicketAgriWeight.cpp.
class TFrameTicketAgri : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameTicketAgri(QWidget *owner = nullptr);
    ~TFrameTicketAgri() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TDMTicketsAgriPrint *DataModule() const { return FDMTicketsAgriPrint.get(); }
    TDMWeighedIn *WeighedInModule() const { return FDMWeighedIn.get(); }
    TDMScale *ScaleModule() const { return FDMScale.get(); }
    TWeighOutSettings *WeighOutSettings() const { return FWeighOutSettings.get(); }

    // Live weight (whole numbers in the scale unit).
    void ShowScaleWeight();
    // Asks before a ticket the operator typed into is dropped by leaving the screen; true when
    // it may go.
    bool AskToLeaveTheTicket();
    void SetCurrentWeight(int weight);
    // The unit the figures beside the gauge show (this computer's ticket unit) against the
    // database's; the Tare total in it, each tare of the row converted as the ticket converts it.
    ShownWeightUnit ShownUnit() const;
    void ShowTotalTare(const Data::Dataset *tares);
    // The Tare beside the gauge for the weight shown there (in this computer's unit).
    void ShowPanelTare(int shownWeight);
    void ShowWeightUnitsInCaptions();
    // The unit list was read again (a unit deleted, a factor changed): the weight panel and its
    // captions are shown again in the units it now holds.
    void ShowWeightsInTheListsUnits();
    // The weight a weighing takes: an entered weight in effect (shown at once), else the
    // current weight.
    int WeightOnScale();
    void ShowOverUnder(int amount);
    void SetAllowedWeight(int allowedWeight);
    void SetManualWeight(bool flag);
    // The total tare of the ticket being weighed (tare and both trailer tares).
    void SetTotalTare(int totalTare) { TotalTare = totalTare; }
    void ApplyTotalsFont();
    // The image a tare item shows (TareMarkStored or TareMarkManual).
    int TareImageOf(const Ui::LayoutItemBase *item) const;
    // The side offsets of the root group: (W - W * 8500 / 10000) / 2 above 1366 pixels while
    // "Keep Centered" is checked, else 0.
    static int CenteredOffset(int screenWidth, bool keepCentered);
    int SideOffset() const { return FSideOffset; }
    // The container total rounded to whole units, half to even, for trailer 1's tare.
    static qint64 ContainerTareOf(const TContainerGrid &grid);

    // ---- screen state ----
    int MeasurementSystem = 0;
    bool AllowInOut = false;
    int CurrentWeight = 0;
    int NetWeight = 0;
    int TotalTare = 0;
    int ShownTotalTare = 0;
    int AllowedWeight = 0;
    int OverUnder = 0;
    bool AllowOverloads = false;
    bool ManualWeight = false;
    bool UseLastCustomer = false;
    bool UseLastContract = false;
    bool UseLastContractItem = false;
    bool UseLastZone = false;
    bool PrintBarcode = false;
    QString LastTicketTable;
    int LastSerialNumber = -1;
    QStringList SelectedTickets;
    // The ticket-table register, this computer's printer rows of its current table, and the
    // register's table_name (read-only).
    Data::Dataset *TicketNumberList = nullptr;
    Data::Dataset *TicketPrinterList = nullptr;
    QPointer<Data::Field> RegisterTableName;
    // Cached scratch-pad fields, taken whenever the row changes state.
    QPointer<Data::Field> FieldTruckID, FieldTare, FieldTrailer1, FieldTrailer1Tare, FieldTrailer2, FieldTrailer2Tare,
        FieldTicketUnit, FieldWeighedBy, FieldConversionFactor2;
    QPointer<Data::Field> FieldManualTare, FieldCustomerID, FieldContractID, FieldPurchaseOrder, FieldCompanyID, FieldItem,
        FieldMaterialCode, FieldSource, FieldItemCostCode, FieldZone, FieldVehicleType, FieldPlacedAt, FieldStation, FieldNote,
        FieldNet, FieldTicketDate, FieldManualGross, FieldOverload, FieldConversionFactor1, FieldItemQty, FieldItemUom,
        FieldMoisture, FieldShrinkage, FieldDryingCost;
    // The fill guard: set while an inspector is swapped into its place and while a weighed-in row
    // is copied into the ticket; the weighed-in list's reaction waits for it.
    bool FillingInspector = false;

    // ---- owned objects ----
    TFrameQGrid *WeighedInGrid = nullptr;
    TDMRZVFolderMonitor *FolderMonitor = nullptr;
    TFrameQGrid *TransOutGrid = nullptr;
    QPointer<QWidget> CameraFrame;
    QPointer<QWidget> TrafficSignalForm;
    QHash<QString, Ui::VerticalGrid *> RecordInspectors;

    // ---- designed components ----
    QTimer *TimerOpenScale;
    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionPrintTicket, *ActionWeighIn, *ActionTareIn, *ActionManualWeightEnter, *ActionManualWeightClear,
        *ActionEnableTareEditing, *ActionEnableGrossTareDetection, *ActionPrintWeighedInTicket, *ActionPrintLastTicket,
        *ActionPrintTicketByNumber, *ActionPrintTodaysTotals, *ActionSplitWeighAdd, *ActionDebug, *ActionUpdateTruck,
        *ActionUpdateTrailer1, *ActionUpdateTrailer2, *ActionUpdateCustomer, *ActionUpdateContract, *ActionUpdateItem,
        *ActionUpdateMaterial, *ActionTicketNew, *ActionEmailTodaysTotals, *ActionEmailTicket, *ActionPrintEmailTicket,
        *ActionFileNew, *ActionFileSave, *ActionFileDelete, *ActionFileCancel, *ActionUndo, *ActionLayoutKeepCentered;
    QMenu *dxBarPopupMenuPrint, *dxBarSubItemTicketTable;
    // The layout menu of the screen.
    QMenu *dxBarPopupMenu2;
    QList<QAction *> ByNumberButtons;

    Data::DataSource *_DataSourceTruck, *_DataSourceTrailer1, *_DataSourceTrailer2, *_DataSourceCustomer, *_DataSourceContract,
        *_DataSourceItems, *_DataSourceItemTotals, *_DataSourceMaterial, *_DataSourcePlacedAt, *_DataSourceStation,
        *_DataSourceZone, *_DataSourceWeighedIn, *DataSourceTicketScratchPad, *DataSourceTodaysTotalsByMaterial;
    // The truck module's driver-signature source, kept with the three truck sources.
    Data::DataSource *DriverSignatureSource = nullptr;

    // Header and weight.
    QComboBox *cxLookupComboBoxScaleName, *cxDBLookupComboBoxWeighedBy, *cxComboBoxPrinters;
    QToolButton *cxButtonWeighIn, *cxButtonPrint;
    QPushButton *cxButtonTare, *cxButtonScaleLockWeight;
    // The scale's weight in seven-segment digits.
    Ui::GaugeControl *dxGaugeControl1;
    Ui::GaugeScale *dxGaugeControl1DigitalScale1;
    QLabel *LabelNetWtValue, *LabelTareValue, *LabelAllowed, *LabelOverUnderValue;
    // What keeps the live weight away (no scale set up), in the scale chooser's place.
    QLabel *cxLabelNoData;
    Ui::LayoutItem *dxLayoutItemNoData;
    Ui::MarkupLabel *netInTicketUnitLabel, *grossInTicketUnitLabel;
    QCheckBox *cxCheckBoxManualScaleWeight;
    // Ticket.
    QComboBox *cxDBLookupComboBoxTruckID, *cxDBLookupComboBoxTrailer1, *cxDBLookupComboBoxTrailer2, *cxDBLookupComboBoxCompanyID,
        *cxDBLookupComboBoxCustomerID, *cxDBLookupComboBoxContractID, *cxDBLookupComboBoxPurchaseOrder, *cxDBLookupComboBoxItemID,
        *cxDBLookupComboBoxMaterialCode, *cxDBLookupComboBoxSource1, *cxDBLookupComboBoxSource2, *cxDBLookupComboBoxPlacedAt,
        *cxDBLookupComboBoxStation, *cxDBLookupComboBoxZoneID, *cxDBLookupComboBoxUnitID, *cxLookupComboBoxTicketTable;
    // Moisture of the order item's grade.
    QComboBox *cxDBLookupComboBox2;
    // Moisture of the new item's grade.
    QComboBox *cxDBLookupComboBox1;
    QLineEdit *cxDBTextEditTare, *cxDBTextEditTrailer1Tare, *cxDBTextEditTrailer2Tare, *cxDBTextEditItemQty1, *cxDBTextEditItemQty2;
    // Grading, "Order Item" tab then "New Item" tab: shrinkage, drying cost, test weight, fines.
    // Shrinkage percent of the order item's grade.
    QLineEdit *cxDBTextEdit1;
    // Drying cost of the order item's grade.
    QLineEdit *cxDBTextEdit2;
    // Test weight of the order item's grade.
    QLineEdit *cxDBTextEdit5;
    // Fines of the order item's grade.
    QLineEdit *cxDBTextEdit6;
    // Shrinkage percent of the new item's grade.
    QLineEdit *cxDBTextEdit3;
    // Drying cost of the new item's grade.
    QLineEdit *cxDBTextEdit4;
    // Test weight of the new item's grade.
    QLineEdit *cxDBTextEdit7;
    // Fines of the new item's grade.
    QLineEdit *cxDBTextEdit8;
    QLabel *cxDBLabel1, *cxDBLabel4, *cxDBLabelItemDescription, *cxDBLabelMaterialDescription, *cxDBLabelLoadsToday,
        *cxDBLabelQuantityToday, *cxDBLabelPlanQuantity, *cxDBLabelLoadsToDate, *cxDBLabelQuantityToDate, *cxDBLabelBalance;
    QProgressBar *cxDBProgressBarPctComplete;
    QPlainTextEdit *cxDBMemoNote;
    // Left side.
    QLabel *LabelRecordInspectors, *cxLabelFFrameQGridWeighedIn, *cxLabelFFrameQGridTransOut;
    QComboBox *cxLookupComboBoxDailyTotalsTableName, *cxComboBoxDailyTotalsGroupByName;
    QDateEdit *cxDateEditDailyTotalsFilterDate;
    QToolButton *cxButtonDailyTotalsPrint, *cxButtonDailyTotalsEmail;
    QPushButton *cxButtonWeighOut;
    Ui::Grid *cxGridTotalsByDate;
    // Levels: by material, customer, order, truck, the ticket list, Location 1, Location 2.
    Ui::GridTableView *cxGridTotalsByDateDBTableView[7];
    // Prints the frame's grids and charts as they are on screen.
    Ui::ComponentPrinter *dxComponentPrinter1;
    // Prints the totals-by-date grid.
    Ui::GridPrintLink *dxComponentPrinter1Link1;
    TContainerGrid *cxGridContainer;
    Data::MemTable *FDMemTableContainer;

    // Layout.
    Ui::LayoutGroup *dxLayoutGroupMain, *dxLayoutGroupLeft, *dxLayoutGroupRight, *dxLayoutGroupInspector, *dxLayoutGroupTodaysTotals,
        *dxLayoutGroupWeighedIn, *dxLayoutGroupTransOut, *dxLayoutGroupWeight, *dxLayoutGroupItemsMaterials,
        *dxLayoutGroupOrderItems, *dxLayoutGroupNewItems, *dxLayoutGroupDevExCamera, *dxLayoutGroupContainers;
    // The header row: scale, weighed by, weigh buttons, printer.
    Ui::LayoutGroup *dxLayoutControl1Group14;
    Ui::LayoutSplitterItem *dxLayoutSplitterWeighedIn, *dxLayoutSplitterItemTransOut, *dxLayoutSplitterTodaysTotals;
    Ui::LayoutItem *dxLayoutItemVerticalGrid, *dxLayoutItemFFrameQGridWeighedIn, *dxLayoutItemFFrameQGridTransOut, *dxLayoutItemBtnWeighIn,
        *dxLayoutItemScaleName, *dxLayoutItemWeighedBy, *dxLayoutItemOverUnder, *dxLayoutItemImageManualWeightWarning,
        *dxLayoutLabeledItemNet3, *dxLayoutLabeledItemGross3, *dxLayoutItemTrailer1, *dxLayoutItemTrailer1Tare, *dxLayoutItemTrailer2,
        *dxLayoutItemTrailer2Tare, *dxLayoutItemContractID, *dxLayoutItemMaterialCode, *dxLayoutEmptySpaceItemOrderItemsNewItem,
        *dxLayoutItemDevExCamera;
    // The tare items (truck, and the total beside the weight), the selectors of the two tabs,
    // the quantity items and the grading items of both tabs.
    Ui::LayoutItem *dxLayoutItemTextEditTare, *dxLayoutItemTotalTare, *dxLayoutItemItemID, *dxLayoutItemQty1, *dxLayoutItemItemUom1,
        *dxLayoutItemQty2, *dxLayoutItemItemUom2, *dxLayoutItemMoisture1, *dxLayoutItemShrinkage1, *dxLayoutItemDryingCost1,
        *dxLayoutItemMoisture2, *dxLayoutItemShrinkage2, *dxLayoutItemDryingCost2;
    QLabel *cxDBLabelZoneDescription, *cxDBLabelTicketUnit;

public slots:
    void TimerOpenScaleTimer();
    void FrameResize();
    void ActionLayoutKeepCenteredExecute();
    void ActionLayoutResetExecute();
    void ActionFontZoomInExecute();
    void ActionFontZoomOutExecute();
    void ActionFontZoomResetExecute();
    void ActionFontChooseExecute();
    void ActionEnableTareEditingExecute();
    void ActionEnableGrossTareDetectionExecute();
    void ActionFileNewExecute();
    void ActionFileSaveExecute();
    void ActionFileCancelExecute();
    void ActionUndoExecute();
    void ActionFileDeleteExecute();
    void _DataSourceTruckStateChange(Data::DataSource *source);
    void _DataSourceTrailer1StateChange(Data::DataSource *source);
    void _DataSourceTrailer2StateChange(Data::DataSource *source);
    void _DataSourceCustomerStateChange(Data::DataSource *source);
    void _DataSourceContractStateChange(Data::DataSource *source);
    void _DataSourceMaterialDataChange() {}
    void cxLookupComboBoxDailyTotalsTableNamePropertiesChange();
    void cxGrid1TableView1TcxGridDataControllerTcxDataSummaryFooterSummaryItems0GetText(const QVariant &summary);
    void ActionManualWeightEnterExecute();
    void ActionManualWeightClearExecute();
    void WeighedInGridEnter();
    void WeighedInNavigatorButtonClick(int button, bool &handled);
    // Another computer weighed a truck in or out, or stored, changed or deleted a ticket (the
    // message of its event): the list that shows it is read again.
    void ListsChangedElsewhere(quint32 message);

    // ---- composing the ticket (FrameTicketAgriScratchPad.cpp, FrameTicketAgriMasterData.cpp) ----
    void DataSourceTicketScratchPadDataChange(Data::DataSource *sender, Data::Field *field);
    void DataSourceTicketScratchPadStateChange(Data::DataSource *sender);
    void ActionUpdateTruckExecute();
    void ActionUpdateTrailer1Execute();
    void ActionUpdateTrailer2Execute();
    void ActionUpdateCustomerExecute();
    void ActionUpdateContractExecute();
    void ActionUpdateItemExecute();
    void ActionUpdateMaterialExecute();
    void ActionTicketNewExecute();
    void _DataSourceItemsStateChange(Data::DataSource *source);
    void _DataSourceMaterialStateChange(Data::DataSource *source);

    // ---- lookup fields and their inspectors (FrameTicketAgriLookups.cpp) ----
    void cxDBLookupComboBoxTruckIDEnter();
    void cxDBLookupComboBoxTruckIDExit();
    void cxDBLookupComboBoxTrailer1Enter();
    void cxDBLookupComboBoxTrailer1Exit();
    void cxDBLookupComboBoxTrailer2Enter();
    void cxDBLookupComboBoxTrailer2Exit();
    void cxDBLookupComboBoxCustomerIDEnter();
    void cxDBLookupComboBoxContractIDEnter();
    void cxDBLookupComboBoxCompanyIDEnter();
    void cxDBLookupComboBoxItemIDEnter();
    void cxDBLookupComboBoxPlacedAtEnter();
    void cxDBLookupComboBoxStationEnter();
    void cxDBLookupComboBoxMaterialCodeEnter();
    void cxDBLookupComboBoxZoneIDEnter();
    void InspectorResize(Ui::VerticalGrid *inspector);
    void TruckInspectorEnter();
    void TruckInspectorExit();

    // Tare-in, weigh-in and the weighed-in list (FrameTicketAgriWeighIn.cpp).
    void ActionTareInExecute();
    void ActionWeighInExecute();
    void _DataSourceWeighedInDataChange(Data::Field *field);
    // Completing a one-pass ticket and printing it (FrameTicketAgriComplete.cpp).
    void ActionPrintTicketExecute();
    // Weighing out the weighed-in list's current load (FrameTicketAgriWeighOut.cpp).
    void ActionPrintWeighedInTicketExecute();
    // Printing a stored ticket (FrameTicketAgriPrint.cpp).
    void ActionPrintLastTicketExecute();
    void ActionPrintTicketByNumberExecute();
    // Mailing tickets and today's totals (FrameTicketAgriEmail.cpp).
    void ActionEmailTicketExecute();
    void ActionEmailTodaysTotalsExecute();
    // Today's totals, split weighing, panels and zone (FrameTicketAgriTotals.cpp).
    void cxComboBox1PropertiesChange();
    void cxDateEditFilterDatePropertiesCloseUp();
    void ActionPrintTodaysTotalsExecute();
    void ActionSplitWeighAddExecute();
    void dxLayoutGroupInspectorButton0Click();
    void dxLayoutGroupTodaysTotalsButton0Click();
    void dxLayoutControl1GroupWeighedInButton0Click();
    void cxDBLookupComboBoxZoneIDPropertiesChange();
    void cxDBLookupComboBoxZoneIDPropertiesEditValueChanged();

public:
    // Whether the driver must sign before the ticket is stored: with signature capture on, when
    // there is no truck, the truck keeps no stored signature image, or it keeps one and has none.
    bool IsSignatureRequired();
    // The load's in-weight: weight_in and each tare the weigh-in deducted under the settings.
    int InWeightOf(const Data::Dataset *load) const;
    // The net a weigh-out of the load at that weight stores: the in-weight less the weight, or
    // the difference either way where gross and tare are told apart by which is heavier; none
    // while the scale holds no weight.
    std::optional<int> WeighOutNet(const Data::Dataset *load, int weight) const;
    // The weigh-out's net of a weight against the weight the load came in with.
    std::optional<int> WeighOutNetBetween(int weight, int inWeight) const;
    // The tare a weigh-out at that weight stores beside that net: the lighter of the two
    // weighings; none when there is no net to store (no weight, or a negative one).
    std::optional<int> WeighOutTareBetween(int weight, int inWeight) const;
    // The weighed-in load the ticket was filled from, while Weigh Out is offered for it.
    const Data::Dataset *LoadBeingWeighedOut() const;
    // The ticket table a weighed-in load belongs to: its own, or the default when it names none.
    QString WeighedInTicketTable(const Data::Dataset *load) const;
    // The truck list's row of the ticket's truck; none without a truck or for one not listed.
    Data::Dataset *TicketTruckRow() const;
    // The vehicle type a ticket of the load on the screen is stored with.
    QString VehicleTypeOfLoad() const;

    // The weight a tare or weigh-in takes: the split-weigh window's total while it holds
    // readings, else the current weight.
    int WeightFromScale() const;
    // The container grid and its memory table, the exchange form of container_data.
    void CopyContainersToTable();
    void SaveContainersToField(Data::Dataset *dataset, const QString &blobFieldName);
    void ResetContainerQuantities();
    void ClearContainerGrid();
    void LoadContainerGrid(Data::Dataset *dataset);

    // Prints the stored ticket on every printer row of its table for this computer, writes the
    // PDF copies the rows ask for and mails it (when mail is set up) to the contacts of the
    // ticket's company, customer, order and truck. Raises for a table name that is no ticket
    // table's and for any failure on the way; returns true.
    bool PrintStoredTicket(int serialNumber, const QString &tableName);
    // The ticket_number of the ticket; 0 when the table has no such serial number.
    int GetTicketNumber(int serialNumber, const QString &tableName);
    // The ticket's mail as its stored row has it: its keys and the summary lines.
    struct StoredTicketMail {
        QString companyId, customerId, contractId, truckId;
        QStringList lines;
    };
    StoredTicketMail ReadStoredTicketMail(int serialNumber, const QString &tableName);
    // The register row's label, a blank, its prefix and separator, and the number.
    QString TicketMailSubject(int ticketNumber) const;
    // The ticket's company (when asked), customer, order and truck addresses and contacts.
    void AddTicketRecipients(TDMSendMail &mail, const StoredTicketMail &ticket, bool withCompany);
    // The tickets chosen in the ticket list (serial numbers as text, sorted when several) and
    // the ticket number of each.
    void CollectSelectedTickets();
    QHash<QString, int> SelectedTicketNumbers;
    // The level of today's totals that lists the tickets.
    static constexpr int TicketListLevel = 4;

    // Writes the ticket's PDF copies afresh with the printer rows of its table that mail PDFs and
    // opens the mail with them: the stored ticket's summary lines (withDetails) or its subject.
    // Raises for a table name that is no ticket table's; returns true.
    bool EmailTicketAsPdf(int serialNumber, const QString &tableName, bool withDetails);
    // Writes one PDF per selected ticket of the ticket list, with the first printer row of the
    // table the list shows, and opens one mail with them.
    void EmailSelectedTickets();

    // Turns the ticket in progress into a stored ticket in one pass: the weight from the scale
    // (live, manual or the split total) less the total tare, or the tare and net of the one
    // RZV6000 transaction ticked. Returns the stored ticket's serial number, or -1 when the
    // step stopped (every stop told or chosen by the operator) or failed before the ticket was
    // stored. The last ticket table and serial number follow the stored ticket.
    int CompleteTicket();
    // Moves the focus to the button, which ends an entry in progress; false when the ticket
    // refused the moisture being typed (the operator was told why).
    bool TakeTypedEntry(QWidget *button);
    // Whether the load may be stored as it is graded: a grain graded by a drying table and no
    // moisture on the ticket asks the operator first.
    bool ConfirmGrade();
    // Over the allowed weight, asks whether to go on (when the truck may leave overloaded) or
    // says it may not: Ui::mrYes to go on, Ui::mrNo to stop.
    int ConfirmOverload();
    // What the driver signs for: "Scale Weight: ", "  Tare: ", "  Net: ", the ticket unit's
    // description and, against an allowed weight, "  Over: " or "  Under: " with the amount
    // shown; the one-pass road ends it with one more blank.
    QString SignatureDescription(int weight, int tare, int net, bool trailingBlank) const;
    // The ticket table a completed ticket goes to: the order item's own when it names another
    // than the one chosen on the screen. Raises when the name can name no table.
    QString CompletionTicketTable();
    // The split-weigh window starts again: its readings cleared, then closed and shown.
    void RestartSplitWindow();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MessageHandler(Sys::WindowMessage &message);
    void createActions();
    void createMenus();
    void createControls();
    void createLayout();
    void createLeftSide();
    void createRightSide();
    void createItemTabs();
    void createTotalsGrid();
    // Construction steps.
    void buildWeighedInList();
    bool openWeighedInList(TFirstListReads &&reads);
    void makeWeighedInColumns();
    void readWeighedInListAgain();
    void readWeighedInListIfOwed();
    void followOtherComputers();
    void buildTransOutList();
    void createDataModule();
    void beginFirstLoadOnceThePadIsRead();
    QString padTicketTable() const;
    void buildByNumberMenu();
    void selectDefaultTicketTable();
    void openMasterData();
    void fillPrinters();
    void bindDataSources();
    void bindTicketControls();
    void applyInOutVisibility();
    void applyWeighedBy();
    void initTotalsViews();
    // Makes a totals level's columns now, or once its rows are read where they are not yet.
    void makeColumnsOnceRead(int level, const Data::DataSource *source, const std::function<void()> &make);
    void initTotalsView(Ui::GridTableView *view, Data::DataSource *source);
    void initTicketListView();
    void openTrafficSignal();
    void openCameraFrame();
    void takeFieldReferences();
    void clickInspectorButton(int button);
    // Re-reads the weighed-in module's copy of a vehicle list after the list itself changed.
    void refreshWeighedInVehicles(int which);
    // The same after the vehicle list's post, once its change is stored.
    void refreshWeighedInVehiclesOnceStored(Data::DataSource *source, int which);
    void alignOrderItemSpacer();
    // The inspector and then the weighed-in list give up height (down to a few lines) while the
    // panels on the left would not fit the screen's height, and take it back up to their own
    // when there is room again.
    static constexpr int InspectorHeight = 300;
    static constexpr int WeighedInListHeight = 200;
    void fitLeftColumn();
    void fitLeftColumnSoon();
    int totalsRoomLackingForIds() const;
    int ticketSideLeastWidth(const QWidget *ticketSide) const;
    void placeTheGaugeCaption();
    void giveTheListsRoomForTheirIds();
    void giveTheListsRoomSoon();
    void watchTheListsPanes(QSplitter *panes);
    // The splitter between the lists and the ticket's side: the layout makes a new one when it
    // builds its panels again, and a new one divides as splitters do until it is given the room.
    // Held as the widget it still is while it goes: its filter sees its last events then.
    QPointer<QWidget> FListsPanes;
    bool FListsRoomPending = false;
    void initWeighing();
    void initTotals();
    void initPrinting();
    void initCompleting();
    bool takeTransactionWeights(int &tare, int &net);
    bool takeScaleWeights(int &weight, int &tare, int &net);
    // Stores the ticket with its companion rows; the serial number or -1 (failures told).
    // `stored` tells that the ticket row is in the database, whatever failed after it.
    int storeOnePassTicket(int tare, TSignatureCapture *signature, bool &stored);
    void stampCompletion();
    void resetAfterCompletion();
    void followStoredOrder();
    void initWeighOut();
    // The weigh-out's steps from the insert on, under one guard.
    void StoreWeighOut(Data::Query *load, int weight, int inWeight, int net, bool manual, TSignatureCapture *signature);
    // The grading entered on the screen goes into the ticket row.
    void TakeGrading(Data::Dataset *row) const;
    // The scratch pad's truck, customer and order become the stored row's.
    void FollowStoredRow(const Data::Dataset *row);
    // The weighed-out load leaves the list, which reads itself again.
    void LeaveWeighedInList(Data::Query *load);
    void initEmail();
    QString writeMailCopy(const QString &tableName, int serialNumber, const QString &path, bool openAfterwards);
    QString ticketListTable() const;
    void appendWeighedInRow(Data::Query *list);
    void locateRegister(const QString &tableName);
    // Reads this computer's printer rows of the register's table again.
    void rereadPrinterRows();
    // The ticket's number and, where a printer row prints, the report's reads in one trip.
    void readAheadOfPrint(TReadsAhead &ahead, int serialNumber, const QString &tableName, bool prints);
    void offerPrintAgain();
    void printOnRow(int serialNumber, const QString &tableName, int ticketNumber, bool previewAsked, PrintOutcome &outcome,
                    QStringList &attachments, QStringList &failed);
    void mailStoredTicket(int serialNumber, const QString &tableName, int ticketNumber, const QStringList &attachments,
                          const QStringList &failed);
    void zoneWriteThrough();
    Ui::FieldLink *link(QWidget *editor, const QString &fieldName);
    // Composing the ticket.
    bool ApplyCustomerDefaults();
    bool ApplyOrderDefaults();
    void ApplyWeighOutDefaults();
    void LoadMaterialContainers();
    void installComposing();
    // Runs the handler when the action fires and shows an error it raises: passed on through
    // the action's trigger, the error left the action's guard of itself behind.
    void connectHandler(QAction *action, void (TFrameTicketAgri::*handler)());
    void reactToColumn(Data::Field *field);
    int FReactionDepth = 0;
    void installLookupHandlers();
    void removeLookupHandlers();
    void showInspector(const QString &kind);
    void emptyInspector();
    void recomputeTare(Data::Field *tare, QLineEdit *edit, Ui::LayoutItem *item, Data::DataSource *list, Data::Field *unit);
    void recomputeAllowed(bool carryOver);
    // A truck id typed key by key is applied once it is complete: on Enter, on leaving the field
    // or on a pick from its list, not at every key on the way.
    bool truckBeingTyped() const;
    void applyTypedTruck();
    bool FTypedTruckPending = false;
    bool FApplyingTypedTruck = false;
    void switchTicketTable(const QString &target, bool materialForm);
    void openPurchaseOrders();
    void reopenPurchaseOrders(bool withContract);
    void closePurchaseOrders(bool setCustomer);
    void showTareMark(Ui::LayoutItem *item, int image);
    void bindLabels(const QList<QLabel *> &labels, Data::DataSource *source, const QStringList &fields);
    void clearContainers();
    // The update actions that run now, by the key value each runs for: a nested write of the
    // same value does not start one again (two items whose materials name each other would
    // otherwise call each other without end).
    QSet<QString> FRunningUpdates;
    QHash<QLabel *, QMetaObject::Connection> FLabelBindings;
    QHash<const Ui::LayoutItemBase *, int> FTareImages;

    std::unique_ptr<TWeighOutSettings> FWeighOutSettings;
    std::unique_ptr<TDMWeighedIn> FDMWeighedIn;
    std::unique_ptr<TDMTicketsAgriPrint> FDMTicketsAgriPrint;
    std::unique_ptr<TDMScale> FDMScale;
    // The events through which the lists follow other computers.
    std::unique_ptr<TModuleEventWindow> FListEvents;
    // Another computer's change to the loads came while a load was being changed here: the list
    // is read once it is back to browsing, with nothing left to apply.
    bool FWeighedInReadOwed = false;
    QList<Ui::FieldLink *> FFieldLinks;
    int FSideOffset = 0;
    // The lists beside the ticket, or below it on a narrow page.
    std::unique_ptr<TSidesToTheWidth> FSides;
    // The operator's fields of the ticket as it came (new, after a stored load, or a load taken
    // from the weighed-in list): what the operator typed since differs from them.
    void rememberTicketAsItCame();
    TicketAsItCame FTicketAsItCame;
};
