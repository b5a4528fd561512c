#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include "Shell/FrameLayout.h"
#include "Platform/Sys/WindowMessages.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QIODevice;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TDMScale;
class TContainerGrid;
class TDMTicketsPrint;
class TFrameQGrid;
class TWeighOutSettings;

namespace Data {
class DataSource;
class Dataset;
class Field;
} // namespace Data

namespace Ui {
class ActionList;
class ComponentPrinter;
class FieldLink;
class Grid;
class GridChartView;
class GridPrintLink;
class GridTableView;
class GaugeControl;
class GaugeScale;
class LayoutGroup;
class LayoutItem;
class LayoutItemBase;
class MarkupLabel;
class VerticalGrid;
} // namespace Ui

// The split-weigh window of the standard weighing screen (a TFormSplitWeigh): one per kind of
// screen, kept here and not in the screen, without owner. The screen reads its total from the
// label "cxLabelTotal", counts its weights by the lines of "cxListBox1", clears it through its
// action "ActionClear" and hands it readings through its invokable AddWeight(QString); the
// pointer empties itself when the window goes.
extern QPointer<QWidget> SplitWeighWindow;

// Makes the ticket tile open this screen (the industries that weigh on the standard screen).
void RegisterTicketScreen();

// The operator's standard weighing screen: one ticket at a time is edited in the scratch-pad row
// of the screen's own ticket data module, beside the live weight of the chosen scale, the list of
// weighed-in tickets and the daily totals; the ticket is saved as a one-pass ticket against its
// stored tare, as a weigh-in that waits for its second weighing, or by completing a weighed-in
// ticket. Make it with Ui::Create so that AfterConstruction runs.
//
// The screen is spread over several files: this class's composition and life cycle in
// FrameTicket.cpp, the live weight in FrameTicketWeight.cpp, the scratch-pad state and header in
// FrameTicketState.cpp, the saving road in FrameTicketOnePass.cpp, FrameTicketChecks.cpp,
// FrameTicketReadBack.cpp, FrameTicketWeighIn.cpp and FrameTicketCompletion.cpp, the header
// lookups and the weight dialogs in files of their own.
class TFrameTicket : public TFrameLayout {
    Q_OBJECT
public:
    // A variant of the screen passes its own name, which names its layout files.
    explicit TFrameTicket(QWidget *owner = nullptr, const QString &name = QStringLiteral("FrameTicket"));
    ~TFrameTicket() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    Q_INVOKABLE QAction *GetPrintButtonAction() const { return PrintButtonAction; }
    void SetPrintButtonAction(QAction *action);
    void ActivateScale();
    void DeactivateScale();
    void InitIncompleteTicketGrid();
    // Binds the Enter and Exit handlers of the header lookups to their controls' focus.
    void InstallHeaderLookupHandlers();
    // The containers grid, kept outside the arrangement until the operator places it.
    void CreateContainerGrid();
    // The data source of the weighed-in list's table view; none while the list is not built.
    Data::DataSource *IncompleteGridSource() const;
    // The ticket table a ticket-table lookup stands on; empty when it has no list.
    QString GetLookupListTableName(QComboBox *lookup) const;
    int CollectChosenTickets(Data::DataSource *view);
    void PrintChosenTickets(Data::DataSource *view);
    bool EmailTicketAsPdf(int serialNumber, const QString &tableName);
    void UpdateTicketNumberCaption();
    void InitTransOutGrid();
    void UpdateOrderTotalsFonts();
    void ShowIPCameraForm();
    void CloseIPCameraForm();
    void ShowTrafficSignalForm();
    void CloseTrafficSignalForm();
    TDMTicketsPrint *DataModule() const { return FDMTicketsPrint; }
    TDMScale *ScaleModule() const { return FDMScale; }

    // Live weight.
    void SetScaleWeight(int weight);
    void RefreshScaleWeight();
    void UpdateScaleUnits();
    void SetAllowedWeight(int weight);
    void SetOverUnder(int value);
    void SetManualWeightFlag(bool flag);
    // The total of the split-weigh window while it holds one of at least 1, else GrossWeight.
    int EffectiveGrossWeight() const;
    // The split-weigh total when the window lists weights, else GrossWeight.
    int GetWeighingWeight() const;
    // The current truck may weigh overloaded after a confirmation (true when none is chosen).
    bool TruckAllowsOverloads() const;

    // Scratch pad and header.
    void RefreshTareMarks(Data::Field *field, Ui::LayoutItemBase *item, bool focused);
    int GetTotalTare(Data::Dataset *ticket) const;
    // The caption image index of a layout item (tare marks, over/under); -1 when it has none.
    int ItemImageIndex(const Ui::LayoutItemBase *item) const;
    void SetItemImageIndex(Ui::LayoutItemBase *item, int index);
    // The visible page of the "Order Item" / "New Item" tabs: 0 or 1.
    int ItemsMaterialsTabIndex() const { return FItemsMaterialsTab; }
    void SetItemsMaterialsTabIndex(int index);
    // The ticket table the next ticket is saved into ("Ticket Table:").
    QString TicketTableName() const;
    void SetTicketTableName(const QString &tableName);

    // The saving road.
    void CollectEmailRecipients(QStringList &recipients);
    int SaveOnePassTicket();
    int SaveInboundTicket();
    int CompleteInboundTicket();
    void ResetAfterSave();
    bool CheckOverload();
    void WarnTareAge();
    bool DriverSignatureRequired();
    int GetSerialNumberByUuid(const QVariant &uuid, const QString &tableName);
    int GetTicketNumberBySerial(int serialNumber, const QString &tableName);
    void SaveDriverSignature(int serialNumber, const QString &tableName, QIODevice *signatureJpeg);
    void SaveSnapshots(int serialNumber, int operation, const QString &tableName);
    void SaveContainers(int serialNumber, const QString &tableName);
    void CopyContainerGrid();
    void ClearContainerQuantities();

    // Owned objects.
    TWeighOutSettings *WeighOutSettings = nullptr;
    QAction *PrintButtonAction = nullptr;
    TFrameQGrid *IncompleteGrid = nullptr;
    QObject *FolderMonitor = nullptr;
    TFrameQGrid *TransOutGrid = nullptr;
    QPointer<QWidget> IPCameraForm;
    QPointer<QWidget> TrafficSignalForm;
    QStringList ChosenTickets;
    QStringList EmailRecipients;
    // The record inspectors of the header lookups, by lookup name, made on first entry.
    QHash<QString, Ui::VerticalGrid *> RecordGrids;
    QAction *InspectorAction = nullptr;

    // State.
    int MeasurementSystem = 0;
    QString DefaultTicketTableName;
    int LastSerialNumber = -1;
    QString LastTableName;
    // The ticket table of the weighed-in list, taken when a ticket is completed.
    QString InboundTableName;
    bool InOutWeighing = false;
    bool CustomerOnHold = false;
    int GrossWeight = 0;
    int TotalTare = 0;
    int NetWeight = 0;
    int AllowedWeight = 0;
    int OverUnder = 0;
    bool Overloaded = false;
    bool ManualWeightActive = false;
    int ContainerTare = 0;

    // Scratch-pad field references, taken whenever the scratch pad enters browse state.
    QPointer<Data::Field> FieldTicketNumber, FieldTruckID, FieldTare, FieldTrailer1, FieldTrailer1Tare, FieldTrailer2,
        FieldTrailer2Tare, FieldManualTare, FieldCustomerID, FieldContractID, FieldPurchaseOrder, FieldCompanyID, FieldItem,
        FieldMaterialCode, FieldSource, FieldItemCostCode, FieldZone, FieldVehicleType, FieldTicketUnit, FieldWeighedBy,
        FieldPlacedAt, FieldStation, FieldNote, FieldGross, FieldTotalTare, FieldNet, FieldTicketDate, FieldTicketDateDate,
        FieldManualGross, FieldOverload, FieldConversionFactor1, FieldConversionFactor2, FieldItemQty, FieldItemUom,
        FieldTimeIn, FieldCarrier, FieldCarrierTrailer1, FieldCarrierTrailer2, FieldDriver, FieldParentSerialNumber;
    QPointer<Data::Field> FieldInboundTicketNumber;

    // Data sources of the screen.
    Data::DataSource *DataSourceTruck_ = nullptr;
    Data::DataSource *DataSourceTrailer1_ = nullptr;
    Data::DataSource *DataSourceTrailer2_ = nullptr;
    Data::DataSource *DataSourceCustomer_ = nullptr;
    Data::DataSource *DataSourceContract_ = nullptr;
    Data::DataSource *DataSourceItems_ = nullptr;
    Data::DataSource *DataSourceMaterial_ = nullptr;
    Data::DataSource *DataSourcePlacedAt_ = nullptr;
    Data::DataSource *DataSourceStation_ = nullptr;
    Data::DataSource *_DataSourceItemTotals = nullptr;
    Data::DataSource *DataSourceZone_ = nullptr;
    Data::DataSource *DataSourceTicketScratchPad = nullptr;
    Data::DataSource *DataSourceTicketInbound = nullptr;
    // The data module's register and printer lists.
    Data::Dataset *TicketNumberList = nullptr;
    Data::Dataset *TicketPrinterList = nullptr;

    // Actions.
    Ui::ActionList *ActionList1;
    Ui::ActionList *ActionListControls;
    QAction *ActionAddInboundTicket;
    QAction *ActionAddInboundStoredTare;
    QAction *ActionAddInboundTicketCashSale;
    QAction *ActionCheckForInboundOverload;
    QAction *ActionAddOutboundTicket;
    QAction *ActionAddOutboundTicketCashSale;
    QAction *ActionCompleteInboundTicket;
    QAction *ActionCompleteInboundTicketCashSale;
    QAction *ActionTareIn;
    QAction *ActionManualWeightEnter;
    QAction *ActionManualWeightClear;
    QAction *ActionEnableTareEditing;
    QAction *ActionEnableGrossTareDetection;
    QAction *ActionEnableSplitWeighing;
    QAction *ActionSplitWeighAdd;
    QAction *ActionPrintLastTicket;
    QAction *ActionPrintTicketByNumber;
    QAction *ActionPrintInboundTickets;
    QAction *ActionPrintTodaysTotals;
    QAction *ActionEmailTodaysTotals;
    QAction *ActionEmailTicket;
    QAction *ActionPrintEmailTicket;
    QAction *ActionTicketNew;
    QAction *ActionFileNew;
    QAction *ActionFileSave;
    QAction *ActionFileDelete;
    QAction *ActionFileCancel;
    QAction *ActionUndo;
    QAction *ActionContainerEdit;
    QAction *ActionViewMap;
    QAction *ActionUpdateUI_Truck;
    QAction *ActionUpdateUI_Trailer1;
    QAction *ActionUpdateUI_Trailer2;
    QAction *ActionUpdateUI_Customer;
    QAction *ActionUpdateUI_Contract;
    QAction *ActionUpdateUI_Item;
    QAction *ActionUpdateUI_Material;
    QAction *ActionUpdateUI_Source;
    QAction *ActionViewChart;
    QAction *ActionChartToolbox;
    QAction *ActionIncompleteCollapseAll;
    QAction *ActionIncompleteExpandAll;
    QAction *ActionVGrid;
    QAction *ActionDebug;
    QAction *ActionControlVisibleVehicleType;
    QAction *ActionControlVisibleOwner;
    QAction *ActionControlVisibleDriver;
    QAction *ActionControlVisibleTrailer1;
    QAction *ActionControlVisibleTrailer2;
    QAction *ActionLayoutKeepCentered;

    // Menus.
    QMenu *dxBarPopupMenuPrint;
    QMenu *dxBarPopupMenuWeighIn;
    QMenu *dxBarPopupMenuCompleteTicket;
    QMenu *dxBarPopupMenuOptions;
    QMenu *dxBarSubItemTicketTable;
    QList<QAction *> ByNumberButtons;

    // Controls.
    QComboBox *cxLookupComboBoxScaleName;
    QComboBox *cxDBLookupComboBoxWeighedBy;
    QToolButton *cxButtonWeighIn;
    QPushButton *cxButtonTare;
    QPushButton *cxButtonTicketNew;
    QToolButton *cxButtonPrint;
    Ui::MarkupLabel *dxFormattedLabelTicketNumber;
    Ui::GaugeControl *dxGaugeControl1;
    Ui::GaugeScale *dxGaugeControl1DigitalScale1;
    QPushButton *cxButtonScaleLockWeight;
    QCheckBox *cxCheckBoxManualScaleWeight;
    QLabel *cxLabelUnits;
    QLabel *LabelTareValue;
    QLabel *LabelNetWtValue;
    QLabel *LabelAllowed;
    QLabel *LabelOverUnderValue;
    QLabel *LabelGross3;
    QComboBox *cxDBLookupComboBoxTruckID;
    QComboBox *cxDBLookupComboBoxVehicleType;
    QComboBox *cxDBLookupComboBoxOwner;
    QComboBox *cxDBLookupComboBoxDriver;
    QLineEdit *cxDBTextEditTare;
    QComboBox *cxDBLookupComboBoxTrailer1;
    QComboBox *cxDBLookupComboBoxCarrierTrailer1;
    QLineEdit *cxDBTextEditTrailer1Tare;
    QComboBox *cxDBLookupComboBoxTrailer2;
    QComboBox *cxDBLookupComboBoxCarrierTrailer2;
    QLineEdit *cxDBTextEditTrailer2Tare;
    QComboBox *cxDBLookupComboBoxCustomerID;
    QComboBox *cxDBLookupComboBoxContractID;
    QComboBox *cxDBLookupComboBoxCompanyID;
    QComboBox *cxDBLookupComboBoxPurchaseOrder;
    QComboBox *cxDBLookupComboBoxItemID;
    QLabel *cxDBLabelItemDescription;
    QLabel *cxDBLabelLoadsToday;
    QLabel *cxDBLabelQuantityToday;
    QLabel *cxDBLabelPlanQuantity;
    QLabel *cxDBLabelLoadsToDate;
    QLabel *cxDBLabelQuantityToDate;
    QLabel *cxDBLabelBalance;
    QProgressBar *cxDBProgressBarPctComplete;
    QComboBox *cxDBLookupComboBoxMaterialCode;
    QLabel *cxDBLabelMaterialDescription;
    QLineEdit *cxDBTextEditItemQty2;
    QLabel *cxDBLabelItemUom;
    QComboBox *cxDBLookupComboBoxSource;
    QComboBox *cxLookupComboBoxTicketTable;
    QComboBox *cxDBLookupComboBoxUnitID;
    QComboBox *cxDBLookupComboBoxZoneID;
    QLabel *cxDBLabelZoneDescription;
    QComboBox *cxDBLookupComboBoxPlacedAt;
    QComboBox *cxDBLookupComboBoxStation;
    QPlainTextEdit *cxDBMemoNote;
    // Left side.
    QComboBox *cxLookupComboBoxTicketInboundTableName;
    QPushButton *cxButtonPrintInbound;
    QPushButton *cxButtonIncompleteExpandAll;
    QPushButton *cxButtonIncompleteCollapseAll;
    QPushButton *cxButtonViewInboundImages;
    QPushButton *cxButtonViewInboundAttachments;
    QToolButton *cxButtonWeighOut;
    QLabel *LabelIncompleteGridPlace;
    QLabel *LabelTransOutGridPlace;
    QLabel *LabelInspectorPlace;
    QComboBox *cxLookupComboBoxDailyTotalsTableName;
    QComboBox *cxComboBoxDailyTotalsGroupByName;
    QDateEdit *cxDateEditDailyTotalsFilterDate;
    Ui::Grid *cxGridTotalsByDate;
    // Levels 1 to 9: the totals by material, customer, order and truck, the ticket list, the
    // totals by Location 1 and Location 2, the chart, the totals by hour.
    Ui::GridTableView *cxGridTotalsByDateDBTableView1, *cxGridTotalsByDateDBTableView2, *cxGridTotalsByDateDBTableView3,
        *cxGridTotalsByDateDBTableView4, *cxGridTotalsByDateDBTableView5, *cxGridTotalsByDateDBTableView6,
        *cxGridTotalsByDateDBTableView7, *cxGridTotalsByDateDBTableView8;
    Ui::GridChartView *cxGridTotalsByDateDBChartView1;
    QToolButton *cxButtonDailyTotalsPrint;
    QToolButton *cxButtonDailyTotalsEmail;
    QToolButton *cxButtonChartView;
    QToolButton *cxButtonChartToolBox;
    QPushButton *cxButtonViewTicketImages;
    QPushButton *cxButton3;
    QMenu *PopupMenuPrint;
    QMenu *PopupMenuEmail;
    QAction *PopupMenuItemPrintGrid;
    QAction *PopupMenuItemPrintTicket;
    QAction *PopupMenuItemEmailGrid;
    QAction *PopupMenuItemEmailTicket;
    Ui::ComponentPrinter *dxComponentPrinter1;
    Ui::GridPrintLink *dxComponentPrinter1Link1;
    // The source's description beside the source lookup.
    QLabel *cxDBLabelSourceDescription;
    TContainerGrid *cxGridContainer = nullptr;

    // Layout.
    Ui::LayoutGroup *dxLayoutGroupMain;
    Ui::LayoutGroup *dxLayoutGroupLeft;
    Ui::LayoutGroup *dxLayoutGroupRight;
    Ui::LayoutGroup *dxLayoutGroupInspectorInbound;
    Ui::LayoutGroup *dxLayoutGroupInspector;
    Ui::LayoutItem *dxLayoutItemVerticalGrid;
    Ui::LayoutGroup *dxLayoutGroupInbound;
    Ui::LayoutItem *dxLayoutItemIncompleteGrid;
    Ui::LayoutGroup *dxLayoutGroupTransOut;
    Ui::LayoutItem *dxLayoutItemTransOutGrid;
    Ui::LayoutGroup *dxLayoutGroupTodaysTotals;
    Ui::LayoutGroup *dxLayoutControl1Group14;
    Ui::LayoutGroup *dxLayoutGroupScaleName;
    Ui::LayoutItem *dxLayoutEmptySpaceScaleName;
    Ui::LayoutItem *dxLayoutItemWeighedBy;
    Ui::LayoutItem *dxLayoutItemWeighIn;
    Ui::LayoutGroup *dxLayoutGroupTicketInfo;
    Ui::LayoutGroup *dxLayoutGroupWeight;
    Ui::LayoutItem *dxLayoutItemOverUnder;
    Ui::LayoutItem *dxLayoutItemAllowed;
    Ui::LayoutItem *dxLayoutItemNet;
    Ui::LayoutItem *dxLayoutItemImageManualWeightWarning;
    Ui::LayoutItem *dxLayoutLabeledItemGross3;
    Ui::LayoutItem *dxLayoutItemTotalTare;
    Ui::LayoutItem *dxLayoutItemTruckID;
    Ui::LayoutItem *dxLayoutItemVehicleType;
    Ui::LayoutItem *dxLayoutItemOwner;
    Ui::LayoutItem *dxLayoutItemDriver;
    Ui::LayoutItem *dxLayoutItemTextEditTare;
    Ui::LayoutGroup *dxLayoutGroupTrailer11;
    Ui::LayoutItem *dxLayoutItemTrailer1Tare;
    Ui::LayoutGroup *dxLayoutGroupTrailer21;
    Ui::LayoutItem *dxLayoutItemTrailer2Tare;
    Ui::LayoutItem *dxLayoutItem3;
    Ui::LayoutItem *dxLayoutItemContractID;
    Ui::LayoutGroup *dxLayoutGroupItemsMaterials;
    Ui::LayoutGroup *dxLayoutGroupOrderItems;
    Ui::LayoutGroup *dxLayoutGroupNewItems;
    Ui::LayoutItem *dxLayoutEmptySpaceItemOrderItemsNewItem;
    Ui::LayoutItem *dxLayoutItemQty1;
    Ui::LayoutItem *dxLayoutItemItemUom1;
    Ui::LayoutItem *dxLayoutItemQty2;
    Ui::LayoutItem *dxLayoutItemItemUom2;
    Ui::LayoutItem *dxLayoutControl1ItemTicketTable;
    Ui::LayoutGroup *dxLayoutGroupDevExCamera;
    Ui::LayoutItem *dxLayoutItemDevExCamera;
    Ui::LayoutGroup *dxLayoutGroupContainers = nullptr;

public slots:
    // Header refresh.
    void ActionUpdateUI_TruckExecute();
    void ActionUpdateUI_Trailer1Execute();
    void ActionUpdateUI_Trailer2Execute();
    void ActionUpdateUI_CustomerExecute();
    void ActionUpdateUI_ContractExecute();
    void ActionUpdateUI_ItemExecute();
    void ActionUpdateUI_MaterialExecute();
    void ActionUpdateUI_SourceExecute();
    void ActionTicketNewExecute();
    void DataSourceTicketScratchPadStateChange(Data::DataSource *source);
    void DataSourceTicketScratchPadDataChange(Data::DataSource *source, Data::Field *field);
    void DataSourceTicketInboundStateChange(Data::DataSource *source);
    void DataSourceTicketInboundDataChange(Data::DataSource *source, Data::Field *field);
    void IncompleteGridEnter();
    void IncompleteGridExit();
    void cxDBLookupComboBoxZoneIDPropertiesChange();
    void cxDBLookupComboBoxZoneIDPropertiesEditValueChanged();
    void cxDateEditFilterDatePropertiesCloseUp();
    void cxDBTextEditTarePropertiesChange();
    void ActionSplitWeighAddExecute();
    void ActionFontChooseExecute();
    virtual void FrameResize();
    virtual void ActionLayoutKeepCenteredExecute();
    void ActionLayoutResetExecute();
    void ActionEnableTareEditingExecute();

    // Weighing.
    void ActionAddOutboundTicketExecute();
    void ActionAddInboundTicketExecute();
    void ActionCompleteInboundTicketExecute();
    void ActionAddInboundStoredTareExecute();
    void ActionAddOutboundTicketCashSaleExecute();
    void ActionAddInboundTicketCashSaleExecute();
    void ActionCompleteInboundTicketCashSaleExecute();
    void ActionCheckForInboundOverloadExecute();
    void ActionTareInExecute();
    void ActionManualWeightEnterExecute();
    void ActionManualWeightClearExecute();
    void ActionEnableSplitWeighingExecute();
    void ActionEnableGrossTareDetectionExecute();

    // Header lookups and inspectors.
    void ActionVGridExecute();
    void cxDBLookupComboBoxTruckIDEnter();
    void cxDBLookupComboBoxTruckIDExit();
    void cxDBLookupComboBoxTrailer1Enter();
    void cxDBLookupComboBoxTrailer1Exit();
    void cxDBLookupComboBoxTrailer2Enter();
    void cxDBLookupComboBoxTrailer2Exit();
    void cxDBLookupComboBoxCustomerIDEnter();
    void cxDBLookupComboBoxCustomerIDExit();
    void cxDBLookupComboBoxContractIDEnter();
    void cxDBLookupComboBoxContractIDExit();
    void cxDBLookupComboBoxCompanyIDEnter();
    void cxDBLookupComboBoxCompanyIDExit();
    void cxDBLookupComboBoxItemIDEnter();
    void cxDBLookupComboBoxItemIDExit();
    void cxDBLookupComboBoxSourceEnter();
    void cxDBLookupComboBoxSourceExit();
    void cxDBLookupComboBoxPlacedAtEnter();
    void cxDBLookupComboBoxPlacedAtExit();
    void cxDBLookupComboBoxStationEnter();
    void cxDBLookupComboBoxStationExit();
    void cxDBLookupComboBoxMaterialCodeEnter();
    void cxDBLookupComboBoxMaterialCodeExit();
    void cxDBLookupComboBoxZoneIDEnter();
    void cxDBLookupComboBoxZoneIDExit();
    void cxDBLookupComboBoxOwnerEnter();
    void cxDBLookupComboBoxOwnerExit();
    void cxDBLookupComboBoxDriverEnter();
    void cxDBLookupComboBoxDriverExit();
    void cxDBVerticalGrid1Resize();
    void ActionPrintTicketByNumberExecute();

    // Edit, printing and panel actions.
    void ActionFileNewExecute();
    void ActionFileSaveExecute();
    void ActionFileDeleteExecute();
    void ActionFileCancelExecute();
    void ActionUndoExecute();
    void ActionContainerEditExecute();
    void ActionViewMapExecute();
    void ActionPrintLastTicketExecute();
    void ActionPrintInboundTicketsExecute();
    void ActionPrintTodaysTotalsExecute();
    void ActionEmailTodaysTotalsExecute();
    void ActionEmailTicketExecute();
    void ActionIncompleteExpandAllExecute();
    void ActionIncompleteCollapseAllExecute();
    void ActionViewChartExecute();
    void ActionChartToolboxExecute();
    void cxGrid1TableView1TcxGridDataControllerTcxDataSummaryFooterSummaryItems0GetText(const QVariant &summary);
    void dxLayoutControlFrameLayoutCustomization(QObject *sender) override;
    void ActionControlVisibleVehicleTypeExecute();
    void ActionControlVisibleOwnerExecute();
    void ActionControlVisibleDriverExecute();
    void ActionControlVisibleTrailer1Execute();
    void ActionControlVisibleTrailer2Execute();

    // The two lists of the left side.
    void cxLookupComboBoxTicketInboundTableNamePropertiesChange();
    void cxLookupComboBoxDailyTotalsTableNamePropertiesChange();
    void cxComboBoxDailyTotalsGroupByNamePropertiesChange();
    void PopupMenuItemPrintGridClick();
    void PopupMenuItemPrintTicketClick();
    void PopupMenuItemEmailGridClick();
    void PopupMenuItemEmailTicketClick();
    void cxGridTotalsByDateDBChartView1DiagramColumnCustomDrawValueCaption(QColor &captionColour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void MessageHandler(Sys::WindowMessage &message);
    void createActions();
    void createMenus();
    void createControls();
    void createLayout();
    void createRightSide();
    void createLeftSide();
    void createDailyTotalsControls();
    void createDailyTotalsLayout(Ui::LayoutGroup *panel);
    // Sets the totals views up over the data module's lists and runs the panel's handlers once.
    void initDailyTotals();
    void buildIncompleteGrid();
    // The active view of the daily totals as a data controller over tickets or totals; none for the chart.
    Data::DataSource *activeTotalsSource() const;
    void emailTotalsGrid();
    // The PDF of one printer row for the ticket mail, written afresh; empty when it was not written.
    QString writeMailPdf(int serialNumber, const QString &tableName, int ticketNumber);
    void buildByNumberMenu();
    void selectDefaultTicketTable();
    void bindDataSources();
    void bindHeaderControls();
    void applyWeighedBy();
    void applyTrailerSettings();
    void applyMargins();
    void applyLayoutProportions();
    void setTicketNumberCaption(const QString &text);
    void toggleItemVisible(QAction *action, Ui::LayoutItemBase *item);
    void takeFieldReferences();
    void sizeLookupsToFields();
    void routeTicketTable();
    // The scale-name switch of the command line: found and its value, or not found.
    static bool ScaleNameSwitch(QString &value);
    // One save's common end once the row is stored: the serial number and table remembered.
    void rememberSaved(int serialNumber, const QString &tableName);
    // The link to the ticket data module.
    void createDataModule();
    void bindToData();
    void bindHeaderLookups();
    void fillTableLookups();
    void handOverRefreshActions();
    void afterConstructionData();
    void freeDataModule();
    int weighedByCount() const;
    void preselectWeighedBy(bool selectFirst);
    Ui::FieldLink *link(QWidget *editor, const QString &fieldName);

    TDMTicketsPrint *FDMTicketsPrint = nullptr;
    TDMScale *FDMScale = nullptr;
    QList<Ui::FieldLink *> FFieldLinks;
    QHash<const Ui::LayoutItemBase *, int> FItemImages;
    int FItemsMaterialsTab = 1;
    bool FInboundDataChangeAttached = false;
};
