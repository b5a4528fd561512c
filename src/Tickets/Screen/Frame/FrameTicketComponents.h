/*
 * Gathers the pointers through which the weighing screen's code reaches its actions, menus,
 * controls and layout items. It has no methods: the screen's create functions fill the fields, and
 * later steps read them, such as the daily totals code that fills and switches the grid, or the
 * compact variant that regroups the layout. Most fields have no initialiser, so each may be read
 * only after the step that makes its object; the daily totals controls, for instance, must exist
 * before their layout and their data are set up. Nothing is freed here, since these are plain
 * pointers.
 */
#pragma once

#include <QList>

// Pointers need no more than these names, which keeps the widget headers out of every includer. A
// source file that calls a member must include the class's own header, as the compact screen does
// with QPlainTextEdit to set the note's width.
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TContainerGrid;

namespace Ui {
class ActionList;
class ComponentPrinter;
class GaugeControl;
class GaugeScale;
class Grid;
class GridChartView;
class GridPrintLink;
class GridTableView;
class LayoutGroup;
class LayoutItem;
class MarkupLabel;
} // namespace Ui

// The designed components of the standard weighing screen: its actions, menus, controls and layout
// items, as the screen's form makes them (TFrameTicket::createActions, createMenus, createControls
// and createLayout). The screen and its variants own them through the component tree; this is
// only where their names live.
struct TFrameTicketComponents {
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
    // Follows the mail settings through EmailSettingsNotices, so it can change state while the
    // screen is open.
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
    // Its checked state decides whether a grouping shows its table or the chart. With it checked,
    // "Customer" shows level 7, the chart, instead of level 1; "Location 1" has no chart, so it
    // still shows level 5 and the action is disabled. The text names the view a click leads to,
    // not the one shown.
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
    // The compact screen's handler of this name just runs FrameResize. A client width of 1280
    // gives margins of (1280 - 1024) / 2 = 128 on each side; a width of 1000 would give -12 and is
    // held at 0.
    QAction *ActionLayoutKeepCentered;

    // Menus.
    QMenu *dxBarPopupMenuPrint;
    QMenu *dxBarPopupMenuWeighIn;
    QMenu *dxBarPopupMenuCompleteTicket;
    QMenu *dxBarPopupMenuOptions;
    QMenu *dxBarSubItemTicketTable;
    // Held by value, so it starts empty and needs the full QList type. Clearing it does not delete
    // the actions.
    QList<QAction *> ByNumberButtons;

    // Controls.
    QComboBox *cxLookupComboBoxScaleName;
    QComboBox *cxDBLookupComboBoxWeighedBy;
    QToolButton *cxButtonWeighIn;
    QPushButton *cxButtonTare;
    QPushButton *cxButtonTicketNew;
    QToolButton *cxButtonPrint;
    Ui::MarkupLabel *dxFormattedLabelTicketNumber;
    // The scale's weight in seven-segment digits.
    Ui::GaugeControl *dxGaugeControl1;
    Ui::GaugeScale *dxGaugeControl1DigitalScale1;
    QPushButton *cxButtonScaleLockWeight;
    QCheckBox *cxCheckBoxManualScaleWeight;
    QLabel *cxLabelUnits;
    // Says that the scale sends nothing: shown from its time-out to its next reading.
    QLabel *cxLabelNoData;
    QLabel *LabelTareValue;
    QLabel *LabelNetWtValue;
    QLabel *LabelAllowed;
    QLabel *LabelOverUnderValue;
    QLabel *grossInTicketUnitLabel;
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
    QLabel *LabelRecordInspectors;
    // A change reopens the day's tickets from the chosen table. An empty table name returns before
    // any query is closed, so the rows already shown stay.
    QComboBox *cxLookupComboBoxDailyTotalsTableName;
    // The index is used directly in the Groupings array, so items must keep that array's order. An
    // index outside it leaves every level of the grid hidden. Setting index 0 again emits no
    // signal, which is why initDailyTotals also calls the change handler itself.
    QComboBox *cxComboBoxDailyTotalsGroupByName;
    QDateEdit *cxDateEditDailyTotalsFilterDate;
    // One level is visible at a time. Levels count from 0 in the order they are added, and the
    // chart sits at 7, so view numbers and levels do not run in step: "Location 1" is level 5 and
    // view 6, while "Hourly" is level 8 and view 8. Adding a level in between means renumbering
    // Groupings and ChartLevel.
    Ui::Grid *cxGridTotalsByDate;
    // Levels 1 to 9: the totals by material, customer, order and truck, the ticket list, the
    // totals by Location 1 and Location 2, the chart, the totals by hour.
    // Daily totals by material.
    Ui::GridTableView *cxGridTotalsByDateDBTableView1;
    // Daily totals by customer.
    Ui::GridTableView *cxGridTotalsByDateDBTableView2;
    // Daily totals by order.
    Ui::GridTableView *cxGridTotalsByDateDBTableView3;
    // Daily totals by truck.
    Ui::GridTableView *cxGridTotalsByDateDBTableView4;
    // The ticket list of the day.
    Ui::GridTableView *cxGridTotalsByDateDBTableView5;
    // Daily totals by Location 1.
    Ui::GridTableView *cxGridTotalsByDateDBTableView6;
    // Daily totals by Location 2.
    Ui::GridTableView *cxGridTotalsByDateDBTableView7;
    // Daily totals by hour.
    Ui::GridTableView *cxGridTotalsByDateDBTableView8;
    // The chart of the daily totals.
    Ui::GridChartView *cxGridTotalsByDateDBChartView1;
    // Kept at the toolbox button's width except for the ticket list, where it gains a menu and may
    // grow to 1.6 times the e-mail button's width: from 80 up to 128 pixels. The minimum stays at
    // 80 so the panel is not forced wider.
    QToolButton *cxButtonDailyTotalsPrint;
    QToolButton *cxButtonDailyTotalsEmail;
    QToolButton *cxButtonChartView;
    // Its size hint sets the width of the print and e-mail buttons, so a longer text here widens
    // those too.
    QToolButton *cxButtonChartToolBox;
    // Triggers the data module's image action, which is enabled just for the ticket list; in other
    // groupings a click does nothing, because a disabled action ignores the trigger.
    QPushButton *cxButtonViewTicketImages;
    // "Attachments".
    QPushButton *cxButton3;
    QMenu *PopupMenuPrint;
    QMenu *PopupMenuEmail;
    // Copies the enabled state of ActionPrintTodaysTotals whenever that action changes, so set the
    // state there and not here.
    QAction *PopupMenuItemPrintGrid;
    QAction *PopupMenuItemPrintTicket;
    QAction *PopupMenuItemEmailGrid;
    QAction *PopupMenuItemEmailTicket;
    // Prints the frame's grids and charts as they are on screen.
    Ui::ComponentPrinter *dxComponentPrinter1;
    // Prints the totals-by-date grid.
    Ui::GridPrintLink *dxComponentPrinter1Link1;
    // The source's description beside the source lookup.
    QLabel *cxDBLabelSourceDescription;
    // Starts as null, unlike its neighbours, so code can test whether a container grid has been
    // set.
    TContainerGrid *cxGridContainer = nullptr;

    // Layout.
    Ui::LayoutGroup *dxLayoutGroupMain;
    // The compact screen moves the inbound and totals groups into dxLayoutGroupMain before hiding
    // this one; hidden first or left inside, they would vanish with it.
    Ui::LayoutGroup *dxLayoutGroupLeft;
    // First page of the compact screen, and the one selected at the end of its AfterConstruction.
    Ui::LayoutGroup *dxLayoutGroupRight;
    Ui::LayoutGroup *dxLayoutGroupInspectorInbound;
    Ui::LayoutGroup *dxLayoutGroupInspector;
    Ui::LayoutItem *dxLayoutItemVerticalGrid;
    Ui::LayoutGroup *dxLayoutGroupInbound;
    Ui::LayoutItem *dxLayoutItemIncompleteGrid;
    Ui::LayoutGroup *dxLayoutGroupTransOut;
    Ui::LayoutItem *dxLayoutItemTransOutGrid;
    Ui::LayoutGroup *dxLayoutGroupTodaysTotals;
    // The header row: scale, weighed by, weigh buttons, printer.
    Ui::LayoutGroup *dxLayoutControl1Group14;
    Ui::LayoutGroup *dxLayoutGroupScaleName;
    Ui::LayoutItem *dxLayoutEmptySpaceScaleName;
    Ui::LayoutItem *dxLayoutItemWeighedBy;
    Ui::LayoutItem *dxLayoutItemWeighIn;
    // The compact screen hides this after the inherited AfterConstruction has run, since that step
    // may show it again.
    Ui::LayoutGroup *dxLayoutGroupTicketInfo;
    Ui::LayoutGroup *dxLayoutGroupWeight;
    Ui::LayoutItem *dxLayoutItemOverUnder;
    Ui::LayoutItem *dxLayoutItemAllowed;
    Ui::LayoutItem *dxLayoutItemNet;
    Ui::LayoutItem *dxLayoutItemImageManualWeightWarning;
    Ui::LayoutItem *dxLayoutItemNoData;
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
    // Holds the customer lookup.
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
    // The compact screen hides this group by its name string, along with items that have no field
    // here, such as "dxLayoutItemWeighOut". A name that is not found is skipped silently, so a
    // renamed item would simply stay visible.
    Ui::LayoutGroup *dxLayoutGroupDevExCamera;
    Ui::LayoutItem *dxLayoutItemDevExCamera;
    // Null until a container group is assigned, so test it before use.
    Ui::LayoutGroup *dxLayoutGroupContainers = nullptr;
};
