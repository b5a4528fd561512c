#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "Platform/Sys/Program/WindowMessages.h"
#include "Shell/FrameLayout.h"
#include "Tickets/Screen/Frame/FrameTicketComponents.h"
#include "Tickets/Screen/Shared/TicketAsItCame.h"
#include "Tickets/Settings/WeighingNet.h"

class QAction;
class QComboBox;
class QIODevice;
class QLineEdit;
class TDMRZVFolderMonitor;
class TFormIPCamera;
class TDMScale;
class TSidesToTheWidth;
class TDMTicketsPrint;
class TFirstListReads;
class TFrameQGrid;
class ShownWeightUnit;
class TWeighOutSettings;
enum class ScaleNote;

namespace Data {
class DataSource;
class Dataset;
class Field;
class MemTable;
} // namespace Data

namespace Ui {
class FieldLink;
class LayoutGroup;
class LayoutItemBase;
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
// lookups and the weight dialogs in files of their own. Its designed components (actions, menus,
// controls and layout items) are declared apart, in TFrameTicketComponents.
class TFrameTicket : public TFrameLayout, public TFrameTicketComponents {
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
    // Save, Cancel and Undo are enabled while the inspected record or the weighed-in list's row
    // is edited.
    void FollowPendingEdits();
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
    // What the note beside the gauge tells of the scale as it stands: none set up, no data, nothing.
    ScaleNote ScaleNoteNow() const;

    // Live weight.
    void SetScaleWeight(int weight);
    // The unit the figures beside the gauge show (this computer's ticket unit) against the
    // database's, and the total tare in it, each tare converted as the ticket converts it.
    ShownWeightUnit ShownUnit() const;
    int ShownTotalTare() const;
    void ShowTotalTare();
    void ShowWeightUnitsInCaptions();
    // The caption of the tare figure, "Tare (kg):", or "Inbound (kg):" while a ticket weighed in
    // is completed (its first weight stands there).
    QString TotalTareCaption(bool inbound) const;
    void RefreshScaleWeight();
    void UpdateScaleUnits();
    // The unit list was read again (a unit deleted, a factor changed): the figures beside the
    // gauge and their captions are shown again in the units it now holds.
    void ShowWeightsInTheListsUnits();
    void SetAllowedWeight(int weight);
    void SetOverUnder(int value);
    void SetManualWeightFlag(bool flag);
    // The total of the split-weigh window while it holds one of at least 1, else GrossWeight.
    int EffectiveGrossWeight() const;
    // The split-weigh total when the window lists weights, else GrossWeight.
    int GetWeighingWeight() const;
    // How this screen's saves make a net of the weight and the tare: either way with gross/tare
    // detection, else the weight is the gross (a lighter one is refused as a negative net).
    NetSides WeighingNetSides() const;
    // The current truck may weigh overloaded after a confirmation (true when none is chosen).
    bool TruckAllowsOverloads() const;

    // Scratch pad and header.
    // Marks every tare by its source and sets the ticket's manual-tare flag from the marks (a
    // weighed-in ticket keeps its own flag); the arguments name the change that asks for it.
    void RefreshTareMarks(Data::Field *field, Ui::LayoutItemBase *item, bool focused);
    // The mark of one tare: typed into its edit, or the stored tare of the vehicle named on the
    // ticket (marked as that vehicle's flag says; for a trailer also the truck's copy of its
    // tare, column truckCopy), or else manual; a zero tare is unmarked.
    int TareMarkOf(const Data::Field *tare, const QLineEdit *edit, const Data::Field *vehicle, Data::DataSource *vehicles,
                   const char *truckCopy = nullptr) const;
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
    // The serial number of the weigh-in loaded from the list of incomplete tickets; 0 for a new ticket.
    int LoadedInboundSerial() const;
    void ResetAfterSave();
    // Leaving the screen drops the ticket on it, which is stored only by weighing it: a ticket
    // the operator has typed into is asked about first. False keeps the screen.
    bool AskToLeaveTheTicket();
    bool CheckOverload();
    // True when the ticket names a truck, a customer or a material, or the operator saves it
    // without any of them all the same.
    bool ConfirmTicketWithoutParticulars();
    void WarnTareAge();
    bool DriverSignatureRequired();
    void ClearContainerQuantities();

    // Owned objects.
    TWeighOutSettings *WeighOutSettings = nullptr;
    QAction *PrintButtonAction = nullptr;
    // The action the print button last copied, and the key of that action's icon then.
    QPointer<QAction> FPrintButtonSource;
    qint64 FPrintButtonSourceIcon = 0;
    TFrameQGrid *IncompleteGrid = nullptr;
    TDMRZVFolderMonitor *FolderMonitor = nullptr;
    TFrameQGrid *TransOutGrid = nullptr;
    QPointer<TFormIPCamera> IPCameraForm;
    // The camera snapshots the save under way has taken (its ticket is stored with them or not
    // at all).
    int SnapshotsTaken = 0;
    QPointer<QWidget> TrafficSignalForm;
    QStringList ChosenTickets;
    QStringList EmailRecipients;
    // Whether the ticket's company, customer, order or truck asks for its e-mail at all (an
    // address, or a contact marked to get tickets, whatever list it goes to).
    bool EmailAsked = false;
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
    // The weighed-in list was left closed as the screen opened (another computer held its
    // table): whether tickets wait in it, which offers two-pass weighing, is told once it is read.
    bool InOutWeighingAwaitsTheList = false;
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
    void nameTheChartViewButton(bool chartable, bool chartShown);
    void PopupMenuItemPrintGridClick();
    void PopupMenuItemPrintTicketClick();
    void PopupMenuItemEmailGridClick();
    void PopupMenuItemEmailTicketClick();
    void cxGridTotalsByDateDBChartView1DiagramColumnCustomDrawValueCaption(QColor &captionColour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Whether the header's rows go on in a further line where their fields are wider together
    // than the page: with the lists below the ticket (a narrow page).
    virtual bool headerRowsWrap();

private:
    void MessageHandler(Sys::WindowMessage &message);
    void showUnitOfDisplay();
    void createActions();
    void keepLastTicket();
    void createMenus();
    void createControls();
    void createLayout();
    void createRightSide();
    void createLeftSide();
    void createDailyTotalsControls();
    void createDailyTotalsLayout(Ui::LayoutGroup *panel);
    // Sets the totals views up over the data module's lists and runs the panel's handlers once.
    void initDailyTotals();
    // The two lists of the left side read for their table as the screen opens (`reads`) or as
    // their table is chosen.
    void openInboundList(TFirstListReads &reads);
    void openDailyTotals(TFirstListReads &reads);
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
    // Side by side where the page is wide enough for both sides, else the ticket's side (the
    // scale, its buttons and fields) above the lists (TSidesToTheWidth).
    void arrangeSidesToTheWidth();
    // Laid out at once, as the sides are, not after the events waiting.
    void wrapHeaderRows(bool wrap);
    TSidesToTheWidth &sides();
    void setTicketNumberCaption(const QString &text);
    void toggleItemVisible(QAction *action, Ui::LayoutItemBase *item);
    void takeFieldReferences();
    void sizeLookupsToFields();
    void routeTicketTable();
    // The row of the order's item list that the ticket names, or -1.
    int ticketItemRow() const;
    // The scale-name switch of the command line: found and its value, or not found.
    static bool ScaleNameSwitch(QString &value);
    // One save's common end once the row is stored: the serial number and table remembered.
    void rememberSaved(int serialNumber, const QString &tableName);
    // The link to the ticket data module.
    void createDataModule();
    void bindToData();
    void bindHeaderLookups();
    void fillTableLookups();
    // The insert query of the weighings opened empty on the chosen ticket table, as the lists of
    // the table are read: a weighing then reads nothing in the window's thread.
    void readyTicketInsert();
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
    std::unique_ptr<TSidesToTheWidth> FSides;
    // The header's rows of fields, which go on in a further line on a narrow page.
    QList<Ui::LayoutGroup *> FHeaderRows;
    bool FInboundDataChangeAttached = false;
    // The weigh-in on the screen that the list let go (another computer completed or deleted
    // it): the screen kept it instead of loading the list's next row.
    int FInboundGoneSerial = 0;
    // Set while a weigh-in's columns come into the pad (see DataSourceTicketInboundDataChange).
    bool FTareMarksHeld = false;
    bool TareMarksShowOnly() const;
    // The operator's fields of the ticket on the screen as it came (new, or a weigh-in taken
    // from the list): what the operator typed since differs from them.
    void rememberTicketAsItCame();
    TicketAsItCame FTicketAsItCame;
};
