/*
 * Builds, starts and tears down the weighing screen, and connects it to the shell, the scale and
 * the print button. The constructor makes settings, actions, menus, controls, layout and data
 * module in that order, each step using the ones before it; AfterConstruction then brings in the
 * scale and sets the page to the stored settings and check states. While the screen runs, scale
 * and skin messages arrive in MessageHandler, and menu actions run the handlers tied to them in
 * createActions. The destructor undoes the work by hand, with what shows data going before the
 * data and the settings last. RegisterTicketScreen gives the shell the functions that create,
 * start and leave the page.
 */
#include "Tickets/Screen/Frame/FrameTicket.h"

#include "Platform/Ui/Core/OwnWindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>

#include "Shell/TileScreens.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScale.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Core/Component.h"
#include "Helper/Services/DMSkinController.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "Helper/Ui/SkinHelpers.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Screen/Shared/SidesToTheWidth.h"
#include "Tickets/Screen/Shared/WeighingControls.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Platform/Ui/Core/ToolWindowShortcuts.h"

// One pointer for the whole program and not one for each frame. QPointer turns null when the
// window is deleted elsewhere, so testing it is enough before use.
QPointer<QWidget> SplitWeighWindow;

TFrameTicket::TFrameTicket(QWidget *owner, const QString &name) : TFrameLayout(owner, name)
{
    resize(1133, 762);
    // Made first because the steps below read it: the default ticket table and the in/out choice
    // come from it.
    WeighOutSettings = new TWeighOutSettings();
    {
        TAppSettings appSettings;
        MeasurementSystem = appSettings.GetMeasurementSystem();
    }
    // Has no parent, so the destructor deletes it. It is the print button's own action, which
    // SetPrintButtonAction fills from whichever ticket action applies.
    PrintButtonAction = new QAction(nullptr);
    PrintButtonAction->setObjectName(QStringLiteral("PrintButtonAction"));
    // The actions come before the menus, which hold the same QAction objects; a menu built earlier
    // would be given pointers not yet set.
    createActions();
    createMenus();
    createControls();
    createLayout();
    DefaultTicketTableName = WeighOutSettings->DefaultTicketTable;
    InOutWeighing = WeighOutSettings->GetAllowInOut();
    InitTransOutGrid();
    createDataModule();
    // Binding needs both the controls and the data module, so it follows the two.
    bindToData();
    // createActions leaves these disabled, and a disabled action does not run when triggered.
    // Lookups that change while the screen is being built and bound therefore cause no refresh;
    // from here on they do.
    for (QAction *refresh : {ActionUpdateUI_Truck, ActionUpdateUI_Trailer1, ActionUpdateUI_Trailer2, ActionUpdateUI_Customer,
                             ActionUpdateUI_Contract, ActionUpdateUI_Item, ActionUpdateUI_Material, ActionUpdateUI_Source})
        refresh->setEnabled(true);
    handOverRefreshActions();
    HideLayoutGroupBorders(dxLayoutControlFrameLayout);
}

TFrameTicket::~TFrameTicket()
{
    // Comes first, while the layout control, the grids and the settings still exist to be stored.
    BeforeDestruction();
    // A Qt parent deletes its children, so a control that sits under some parent other than this
    // frame is taken out before that parent goes. Controls already parented to the frame are left
    // where they are.
    for (Ui::LayoutItem *place : {dxLayoutItemVerticalGrid, dxLayoutItemIncompleteGrid, dxLayoutItemTransOutGrid, dxLayoutItemDevExCamera})
        if (place && place->control() && place->control()->parent() != this)
            place->control()->setParent(nullptr);
    // The grid frames are the screen's children and go with it, after saving their layouts; the
    // transaction list goes before the module whose rows it shows.
    delete TransOutGrid;
    TransOutGrid = nullptr;
    // Stopped before the data module is freed further down.
    delete FolderMonitor;
    FolderMonitor = nullptr;
    // The header's field links go with the data they show.
    qDeleteAll(FFieldLinks);
    // Emptied as well as deleted, so no later step can reach a dead link.
    FFieldLinks.clear();
    // Follows the transaction list and the field links, which both still refer to the module's
    // data until they are deleted.
    freeDataModule();
    if (SplitWeighWindow) {
        SplitWeighWindow->close();
        // Deleting the window clears the QPointer, so the next frame finds it null and not
        // pointing at a dead window.
        delete SplitWeighWindow.data();
    }
    // Deleting a null pointer does nothing, so it does not matter whether these windows were ever
    // opened.
    delete TrafficSignalForm.data();
    delete IPCameraForm.data();
    delete PrintButtonAction;
    PrintButtonAction = nullptr;
    IncompleteGrid = nullptr;
    qDeleteAll(RecordGrids);
    RecordGrids.clear();
    // Goes after the split-weigh and camera windows, so neither outlives the scale module.
    delete FDMScale;
    FDMScale = nullptr;
    // Last of the members freed here, as the others may still look at the options on their way
    // out. The null tells ShowIPCameraForm to do nothing.
    delete WeighOutSettings;
    WeighOutSettings = nullptr;
}

void TFrameTicket::BeforeDestruction()
{
    // The layout is kept as designed or customised, not as a narrow page arranged it; the page
    // is not arranged again on its way out, nor laid out: its window may be going already.
    dxLayoutControlFrameLayout->closeForGood();
    sides().stop();
    TFrameLayout::BeforeDestruction();
}

// The second half of the set-up, which relies on everything the constructor made. The order
// matters: the scale comes before whatever asks about it, and check states are final before
// visibility is taken from them.
void TFrameTicket::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    // The print action is not part of ActionList1, so the addActions call in createActions missed
    // it; without this line Ctrl+P would depend on the button alone.
    addAction(PrintButtonAction);
    // The scale module is given the gauge to show its reading on. It has to exist before
    // OffersScaleChoice, which is passed a reference to it.
    FDMScale = new TDMScale(nullptr, dxGaugeControl1DigitalScale1, nullptr);
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) { MessageHandler(message); });
    dxLayoutGroupScaleName->setVisible(OffersScaleChoice(*FDMScale));
    dxLayoutItemImageManualWeightWarning->setVisible(false);
    cxCheckBoxManualScaleWeight->setChecked(false);
    UpdateOrderTotalsFonts();
    // Set from the check state and not flipped, so item and menu tick start out equal. The click
    // handlers merely flip the item, and would stay the wrong way round for good if the two
    // differed here.
    dxLayoutItemVehicleType->setVisible(ActionControlVisibleVehicleType->isChecked());
    dxLayoutItemOwner->setVisible(ActionControlVisibleOwner->isChecked());
    dxLayoutItemDriver->setVisible(ActionControlVisibleDriver->isChecked());
    applyTrailerSettings();
    ActionLayoutKeepCentered->setChecked(false);
    applyMargins();
    ActionEnableSplitWeighing->setChecked(WeighOutSettings->GetAllowSplitWeigh());
    // setChecked emits toggled but not triggered, so the handler is called directly to bring the
    // page in line with the setting.
    ActionEnableSplitWeighingExecute();
    afterConstructionData();
    dxLayoutGroupOrderItems->setEnabled(false);
    // Shows the group of new items and hides the order items, which were disabled just above.
    SetItemsMaterialsTabIndex(1);
    // Comes after the scale name group has its visibility, because the spacer between the two
    // depends on both.
    applyWeighedBy();
    // The weights' captions name their unit from the start, with a scale chosen or none set up,
    // and follow the unit list when it is read again.
    ShowWeightUnitsInCaptions();
    // The lookup tables may be absent; the captions then keep the units just shown. With this
    // frame as the receiver, Qt drops the connection when the frame goes.
    if (DMLookupTables)
        connect(DMLookupTables, &TDMLookupTables::UnitsCopied, this, &TFrameTicket::ShowWeightsInTheListsUnits);
    InstallHeaderLookupHandlers();
    CreateContainerGrid();
    initDailyTotals();
    InitIncompleteTicketGrid();
    FollowPendingEdits();
    // The lists and settings have filled in what comes with every ticket.
    rememberTicketAsItCame();
    // The page is arranged to its width once its widgets are laid out, and again after each change.
    connect(dxLayoutControlFrameLayout, &Ui::LayoutControl::layoutChanged, this, [this] {
        // Connected as the last step, so the many layout changes of the set-up do not each arrange
        // the page. While the program ends, the signal is ignored.
        if (!Ui::IsTerminating())
            arrangeSidesToTheWidth();
    });
}

// Creates the screen's actions in two lists, ties them to their handlers and tells the properties
// store which states to keep. ActionListControls holds the actions that show or hide optional
// fields, and createMenus copies that whole list into one submenu.
void TFrameTicket::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    // Without the shared images the list gets null and the entries are shown by their text.
    ActionList1->setImages(MenuImages ? MenuImages->cxImageListFrameEditorNavBar : nullptr);
    ActionListControls = new Ui::ActionList(QStringLiteral("ActionListControls"), this);
    Ui::ActionList *list = ActionList1;
    auto add = [list](const char *name, const QString &caption, const QString &hint = QString(),
                      const QKeySequence &shortcut = QKeySequence()) {
        return list->add(QLatin1String(name), caption, hint, -1, shortcut);
    };
    // Made checkable first, since a check state has no meaning on an action that is not checkable.
    auto checkable = [](QAction *action, bool checked = false) {
        action->setCheckable(true);
        action->setChecked(checked);
        return action;
    };
    ActionAddInboundTicket = add("ActionAddInboundTicket", QStringLiteral("Weigh In"), QStringLiteral("Create Inbound Ticket"));
    ActionAddInboundStoredTare = checkable(add("ActionAddInboundStoredTare", QStringLiteral("Use Current Tare")));
    ActionAddInboundTicketCashSale = checkable(add("ActionAddInboundTicketCashSale", QStringLiteral("Cash Sale")));
    ActionCheckForInboundOverload = checkable(add("ActionCheckForInboundOverload", QStringLiteral("Check for Inbound Overloads")));
    ActionAddOutboundTicket = add("ActionAddOutboundTicket", QStringLiteral("&Print"), QStringLiteral("Print"));
    ActionAddOutboundTicketCashSale = checkable(add("ActionAddOutboundTicketCashSale", QStringLiteral("Cash Sale")));
    ActionCompleteInboundTicket = add("ActionCompleteInboundTicket", QStringLiteral("&Print"), QStringLiteral("Complete Inbound Ticket"));
    ActionCompleteInboundTicketCashSale = checkable(add("ActionCompleteInboundTicketCashSale", QStringLiteral("Cash Sale")));
    ActionTareIn = add("ActionTareIn", QStringLiteral("Tare"), QStringLiteral("Update the current Truck's Tare weight"));
    ActionManualWeightEnter = add("ActionManualWeightEnter", QStringLiteral("Enter Manual Weight"), QStringLiteral("Enter Manual Weight"),
                                  QKeySequence(QStringLiteral("Ctrl+Alt+M")));
    ActionManualWeightClear = add("ActionManualWeightClear", QStringLiteral("Clear Manual Weight"), QStringLiteral("Clear Manual Weight"),
                                  QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    ActionManualWeightClear->setEnabled(false);
    ActionEnableTareEditing = checkable(add("ActionEnableTareEditing", QStringLiteral("Enable Tare Editing"), QStringLiteral("Enable Tare Editing")), true);
    ActionEnableGrossTareDetection = checkable(
        add("ActionEnableGrossTareDetection", QStringLiteral("Enable Gross/Tare Detection"), QStringLiteral("Enable Gross/Tare Detection")), true);
    ActionEnableSplitWeighing = checkable(
        add("ActionEnableSplitWeighing", QStringLiteral("Enable Split/Axle Weighing"), QStringLiteral("Enable Split/Axle Weighing")));
    ActionSplitWeighAdd = add("ActionSplitWeighAdd", QStringLiteral("Get Weight"), QStringLiteral("Get Weight"));
    ActionPrintLastTicket = add("ActionPrintLastTicket", QStringLiteral("Last Ticket"), QStringLiteral("Last Ticket"));
    // Starts disabled; the value read back in keepLastTicket enables it when a last ticket is
    // known.
    ActionPrintLastTicket->setEnabled(false);
    ActionPrintTicketByNumber = add("ActionPrintTicketByNumber", QString());
    ActionPrintInboundTickets = add("ActionPrintInboundTickets", QStringLiteral("Print"), QStringLiteral("Print Inbound Tickets"));
    ActionPrintTodaysTotals = add("ActionPrintTodaysTotals", QStringLiteral("Print..."), QStringLiteral("Print"));
    ActionEmailTodaysTotals = add("ActionEmailTodaysTotals", QStringLiteral("Email..."), QStringLiteral("Email"));
    ActionEmailTicket = add("ActionEmailTicket", QStringLiteral("Save and Email..."), QStringLiteral("Save and Email Ticket"));
    // Nothing runs it: it shows disabled, as an action without a handler does (on the grain
    // screen too), not as an entry whose click opens nothing.
    ActionPrintEmailTicket = add("ActionPrintEmailTicket", QStringLiteral("Print and Email..."), QStringLiteral("Save, Print and Email Ticket"));
    ActionPrintEmailTicket->setEnabled(false);
    ActionTicketNew = add("ActionTicketNew", QStringLiteral("New"));
    ActionFileNew = add("ActionFileNew", QStringLiteral("New"), QStringLiteral("New"), QKeySequence(QStringLiteral("Ctrl+N")));
    ActionFileSave = add("ActionFileSave", QStringLiteral("Save"), QStringLiteral("Save"), QKeySequence(QStringLiteral("Ctrl+S")));
    ActionFileDelete = add("ActionFileDelete", QStringLiteral("Delete"), QStringLiteral("Delete"));
    ActionFileCancel = add("ActionFileCancel", QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    ActionUndo = add("ActionUndo", QStringLiteral("Undo"), QStringLiteral("Undo"));
    ActionContainerEdit = add("ActionContainerEdit", QStringLiteral("Containers..."), QStringLiteral("Edit Containers..."));
    ActionContainerEdit->setEnabled(false);
    ActionViewMap = add("ActionViewMap", QStringLiteral("Map..."), QStringLiteral("Map..."), QKeySequence(QStringLiteral("Ctrl+Alt+B")));
    // These are run by code and appear in none of the menus built here, which is why the name
    // serves as the caption too. They stay disabled until the constructor has bound the data.
    auto refresh = [&add](const char *name) {
        QAction *action = add(name, QLatin1String(name));
        action->setEnabled(false);
        return action;
    };
    ActionUpdateUI_Truck = refresh("ActionUpdateUI_Truck");
    ActionUpdateUI_Trailer1 = refresh("ActionUpdateUI_Trailer1");
    ActionUpdateUI_Trailer2 = refresh("ActionUpdateUI_Trailer2");
    ActionUpdateUI_Customer = refresh("ActionUpdateUI_Customer");
    ActionUpdateUI_Contract = refresh("ActionUpdateUI_Contract");
    ActionUpdateUI_Item = refresh("ActionUpdateUI_Item");
    ActionUpdateUI_Material = refresh("ActionUpdateUI_Material");
    ActionUpdateUI_Source = refresh("ActionUpdateUI_Source");
    ActionViewChart = checkable(add("ActionViewChart", QStringLiteral("Chart View"), QStringLiteral("Show Table view")), true);
    ActionChartToolbox = checkable(add("ActionChartToolbox", QStringLiteral("Show Chart Toolbox"), QStringLiteral("Show Chart Toolbox")));
    ActionIncompleteCollapseAll = add("ActionIncompleteCollapseAll", QStringLiteral("ActionIncompleteCollapseAll"), QStringLiteral("Collapse All"));
    ActionIncompleteExpandAll = add("ActionIncompleteExpandAll", QStringLiteral("ActionIncompleteExpandAll"), QStringLiteral("Expand All"));
    ActionVGrid = add("ActionVGrid", QStringLiteral("ActionVGrid"), QString(), QKeySequence(QStringLiteral("Ctrl+Alt+I")));
    ActionDebug = checkable(add("ActionDebug", QStringLiteral("Debug"), QStringLiteral("Debug"), QKeySequence(QStringLiteral("Ctrl+Alt+D"))));
    auto control = [this, &checkable](const char *name, const QString &caption) {
        return checkable(ActionListControls->add(QLatin1String(name), caption));
    };
    ActionControlVisibleVehicleType = control("ActionControlVisibleVehicleType", QStringLiteral("Vehicle Type"));
    ActionControlVisibleOwner = control("ActionControlVisibleOwner", QStringLiteral("Carrier/Owner"));
    ActionControlVisibleDriver = control("ActionControlVisibleDriver", QStringLiteral("Driver"));
    ActionControlVisibleTrailer1 = control("ActionControlVisibleTrailer1", QStringLiteral("Trailer 1"));
    ActionControlVisibleTrailer2 = control("ActionControlVisibleTrailer2", QStringLiteral("Trailer 2"));
    // Added to the base frame's layout list and not to the two lists made here, so neither
    // addActions below nor the submenu of optional controls includes it.
    ActionLayoutKeepCentered = checkable(ActionListFrameLayout->add(QStringLiteral("ActionLayoutKeepCentered"), QStringLiteral("Keep Centered")));
    // The screen's own menus reach the actions by their shortcuts only when the frame holds them.
    addActions(ActionList1->actions());

    // Pairs each action with the member function it runs. A new action needs a row here, or
    // choosing it does nothing. ActionDebug has none on purpose of its use here: it is just a
    // check state that the store keeps.
    const QList<std::pair<QAction *, void (TFrameTicket::*)()>> handlers = {
        {ActionAddInboundTicket, &TFrameTicket::ActionAddInboundTicketExecute},
        {ActionAddInboundStoredTare, &TFrameTicket::ActionAddInboundStoredTareExecute},
        {ActionAddInboundTicketCashSale, &TFrameTicket::ActionAddInboundTicketCashSaleExecute},
        {ActionCheckForInboundOverload, &TFrameTicket::ActionCheckForInboundOverloadExecute},
        {ActionAddOutboundTicket, &TFrameTicket::ActionAddOutboundTicketExecute},
        {ActionAddOutboundTicketCashSale, &TFrameTicket::ActionAddOutboundTicketCashSaleExecute},
        {ActionCompleteInboundTicket, &TFrameTicket::ActionCompleteInboundTicketExecute},
        {ActionCompleteInboundTicketCashSale, &TFrameTicket::ActionCompleteInboundTicketCashSaleExecute},
        {ActionTareIn, &TFrameTicket::ActionTareInExecute},
        {ActionManualWeightEnter, &TFrameTicket::ActionManualWeightEnterExecute},
        {ActionManualWeightClear, &TFrameTicket::ActionManualWeightClearExecute},
        {ActionEnableTareEditing, &TFrameTicket::ActionEnableTareEditingExecute},
        {ActionEnableGrossTareDetection, &TFrameTicket::ActionEnableGrossTareDetectionExecute},
        {ActionEnableSplitWeighing, &TFrameTicket::ActionEnableSplitWeighingExecute},
        {ActionSplitWeighAdd, &TFrameTicket::ActionSplitWeighAddExecute},
        {ActionPrintLastTicket, &TFrameTicket::ActionPrintLastTicketExecute},
        {ActionPrintTicketByNumber, &TFrameTicket::ActionPrintTicketByNumberExecute},
        {ActionPrintInboundTickets, &TFrameTicket::ActionPrintInboundTicketsExecute},
        {ActionPrintTodaysTotals, &TFrameTicket::ActionPrintTodaysTotalsExecute},
        {ActionEmailTodaysTotals, &TFrameTicket::ActionEmailTodaysTotalsExecute},
        {ActionEmailTicket, &TFrameTicket::ActionEmailTicketExecute},
        {ActionTicketNew, &TFrameTicket::ActionTicketNewExecute},
        {ActionFileNew, &TFrameTicket::ActionFileNewExecute},
        {ActionFileSave, &TFrameTicket::ActionFileSaveExecute},
        {ActionFileDelete, &TFrameTicket::ActionFileDeleteExecute},
        {ActionFileCancel, &TFrameTicket::ActionFileCancelExecute},
        {ActionUndo, &TFrameTicket::ActionUndoExecute},
        {ActionContainerEdit, &TFrameTicket::ActionContainerEditExecute},
        {ActionViewMap, &TFrameTicket::ActionViewMapExecute},
        {ActionUpdateUI_Truck, &TFrameTicket::ActionUpdateUI_TruckExecute},
        {ActionUpdateUI_Trailer1, &TFrameTicket::ActionUpdateUI_Trailer1Execute},
        {ActionUpdateUI_Trailer2, &TFrameTicket::ActionUpdateUI_Trailer2Execute},
        {ActionUpdateUI_Customer, &TFrameTicket::ActionUpdateUI_CustomerExecute},
        {ActionUpdateUI_Contract, &TFrameTicket::ActionUpdateUI_ContractExecute},
        {ActionUpdateUI_Item, &TFrameTicket::ActionUpdateUI_ItemExecute},
        {ActionUpdateUI_Material, &TFrameTicket::ActionUpdateUI_MaterialExecute},
        {ActionUpdateUI_Source, &TFrameTicket::ActionUpdateUI_SourceExecute},
        {ActionViewChart, &TFrameTicket::ActionViewChartExecute},
        {ActionChartToolbox, &TFrameTicket::ActionChartToolboxExecute},
        {ActionIncompleteCollapseAll, &TFrameTicket::ActionIncompleteCollapseAllExecute},
        {ActionIncompleteExpandAll, &TFrameTicket::ActionIncompleteExpandAllExecute},
        {ActionVGrid, &TFrameTicket::ActionVGridExecute},
        {ActionControlVisibleVehicleType, &TFrameTicket::ActionControlVisibleVehicleTypeExecute},
        {ActionControlVisibleOwner, &TFrameTicket::ActionControlVisibleOwnerExecute},
        {ActionControlVisibleDriver, &TFrameTicket::ActionControlVisibleDriverExecute},
        {ActionControlVisibleTrailer1, &TFrameTicket::ActionControlVisibleTrailer1Execute},
        {ActionControlVisibleTrailer2, &TFrameTicket::ActionControlVisibleTrailer2Execute},
        {ActionLayoutKeepCentered, &TFrameTicket::ActionLayoutKeepCenteredExecute},
    };
    for (const auto &[action, handler] : handlers)
        Ui::ConnectShowingErrors(action, this, handler);
    // The screen's reset and font choice take the place of the base frame's.
    disconnect(ActionLayoutReset, &QAction::triggered, this, nullptr);
    // The disconnect above, given no slot, drops every triggered connection from this action to
    // the frame. The new handler therefore has to be connected after it, or it would be dropped
    // too.
    Ui::ConnectShowingErrors(ActionLayoutReset, this, &TFrameTicket::ActionLayoutResetExecute);
    disconnect(ActionFontChoose, &QAction::triggered, this, nullptr);
    connect(ActionFontChoose, &QAction::triggered, this, &TFrameTicket::ActionFontChooseExecute);

    // The check states that survive a restart. Split weighing is left out because
    // AfterConstruction takes it from the weigh-out settings, and so is Keep Centered, which is
    // cleared there. The cash sale and stored tare choices are not kept either, so each new screen
    // starts with them off.
    for (QObject *kept : {static_cast<QObject *>(ActionCheckForInboundOverload), static_cast<QObject *>(ActionControlVisibleDriver),
                          static_cast<QObject *>(ActionControlVisibleOwner), static_cast<QObject *>(ActionControlVisibleTrailer1),
                          static_cast<QObject *>(ActionControlVisibleTrailer2), static_cast<QObject *>(ActionControlVisibleVehicleType),
                          static_cast<QObject *>(ActionDebug), static_cast<QObject *>(ActionEnableGrossTareDetection),
                          static_cast<QObject *>(ActionEnableTareEditing)})
        cxPropertiesStoreFrameLayout->addProperties(kept, {QStringLiteral("checked")});
    cxPropertiesStoreFrameLayout->addProperties(ActionChartToolbox, {QStringLiteral("checked"), QStringLiteral("enabled")});
    // The tool tip is kept along with the check state, so the two still agree when read back.
    cxPropertiesStoreFrameLayout->addProperties(ActionViewChart, {QStringLiteral("checked"), QStringLiteral("toolTip")});
    cxPropertiesStoreFrameLayout->addProperties(ActionContainerEdit, {QStringLiteral("enabled"), QStringLiteral("text")});
    keepLastTicket();
}

// Registers two values that are not Qt properties of the action. For each, the first lambda
// supplies the current value and the second takes back the stored one.
void TFrameTicket::keepLastTicket()
{
    // The last ticket of this computer is the one "Last Ticket" prints again after a restart
    // too: its table before its number, so that the number read back finds its table.
    cxPropertiesStoreFrameLayout->addProperty(
        ActionPrintLastTicket, QStringLiteral("LastTableName"), [this] { return QVariant(LastTableName); },
        [this](const QVariant &table) { LastTableName = table.toString(); });
    cxPropertiesStoreFrameLayout->addProperty(
        ActionPrintLastTicket, QStringLiteral("LastSerialNumber"), [this] { return QVariant(LastSerialNumber); },
        [this](const QVariant &serial) {
            // A missing or unreadable value becomes 0. Number 57 with a table name enables the
            // action; 57 with an empty table, or 0 with any table, leaves it disabled.
            LastSerialNumber = serial.toInt();
            ActionPrintLastTicket->setEnabled(LastSerialNumber > 0 && !LastTableName.isEmpty());
        });
}

// Fills the pop-up menus with actions made by createActions and by the base frame. The entries are
// the same QAction objects, so enabling or ticking one shows in each menu and button that holds
// it.
void TFrameTicket::createMenus()
{
    // The frame is the parent of each menu and deletes it, so the destructor has no menus to free.
    auto menu = [this](const char *name) {
        auto *made = Named(new QMenu(this), name);
        made->setFont(QFont(QStringLiteral("Segoe UI")));
        return made;
    };
    dxBarPopupMenuPrint = menu("dxBarPopupMenuPrint");
    dxBarPopupMenuPrint->addAction(ActionAddOutboundTicketCashSale);
    dxBarPopupMenuPrint->addSeparator();
    dxBarPopupMenuPrint->addAction(ActionEmailTicket);
    dxBarPopupMenuPrint->addAction(ActionPrintEmailTicket);
    dxBarPopupMenuPrint->addAction(ActionPrintLastTicket);
    // Created without entries here; it is a member so that they can be added once the ticket
    // tables are known.
    dxBarSubItemTicketTable = Named(dxBarPopupMenuPrint->addMenu(QStringLiteral("By Number")), "dxBarSubItemTicketTable");
    dxBarPopupMenuPrint->addSeparator();
    dxBarPopupMenuPrint->addAction(ActionTicketNew);

    dxBarPopupMenuWeighIn = menu("dxBarPopupMenuWeighIn");
    dxBarPopupMenuWeighIn->addAction(ActionAddInboundTicketCashSale);
    dxBarPopupMenuWeighIn->addAction(ActionAddInboundStoredTare);
    dxBarPopupMenuCompleteTicket = menu("dxBarPopupMenuCompleteTicket");
    dxBarPopupMenuCompleteTicket->addAction(ActionCompleteInboundTicketCashSale);

    dxBarPopupMenuOptions = menu("dxBarPopupMenuOptions");
    dxBarPopupMenuOptions->addSection(QStringLiteral("Layout"));
    for (QAction *action : {ActionLayoutSave, ActionLayoutCustomize, ActionLayoutReset, ActionFontChoose})
        dxBarPopupMenuOptions->addAction(action);
    dxBarPopupMenuOptions->addSeparator();
    dxBarPopupMenuOptions->addAction(ActionLayoutAllowCustomization);
    dxBarPopupMenuOptions->addSeparator();
    QMenu *additional = dxBarPopupMenuOptions->addMenu(QStringLiteral("Additional Controls"));
    // Takes in the whole list, so a control action added in createActions shows up here without a
    // change.
    additional->addActions(ActionListControls->actions());
    dxBarPopupMenuOptions->addSeparator();
    dxBarPopupMenuOptions->addSection(QStringLiteral("Weighing"));
    dxBarPopupMenuOptions->addAction(ActionManualWeightClear);
    dxBarPopupMenuOptions->addAction(ActionManualWeightEnter);
    dxBarPopupMenuOptions->addSeparator();
    for (QAction *action : {ActionCheckForInboundOverload, ActionEnableGrossTareDetection, ActionEnableSplitWeighing, ActionEnableTareEditing})
        dxBarPopupMenuOptions->addAction(action);
    // The layout control's own pop-up menu is this one.
    dxLayoutControlFrameLayout->setContextMenuPolicy(Qt::CustomContextMenu);
    // Removes every receiver of the signal, whoever connected it. Otherwise a right click would
    // open the earlier menu as well as this one.
    disconnect(dxLayoutControlFrameLayout, &QWidget::customContextMenuRequested, nullptr, nullptr);
    // The position arrives in the layout control's own coordinates, while popup expects screen
    // coordinates.
    connect(dxLayoutControlFrameLayout, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { dxBarPopupMenuOptions->popup(dxLayoutControlFrameLayout->mapToGlobal(at)); });
}


// Describes the screen to the shell as a set of functions and registers it under its class name.
// The shell hands the page back as a plain QWidget, so the functions cast it first and accept a
// page of another type without acting on it.
void RegisterTicketScreen()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * { return Ui::Create<TFrameTicket>(context.mainWindow); };
    screen.listsTheTicketTables = true;
    screen.afterShow = [](QWidget *page, TTileScreenContext &) {
        auto *ticket = qobject_cast<TFrameTicket *>(page);
        if (!ticket)
            return;
        // The scale is activated before the camera window is shown, because that window takes the
        // scale's name when it is first made.
        ticket->cxDBLookupComboBoxTruckIDEnter();
        ticket->ActivateScale();
        ticket->ShowIPCameraForm();
        ticket->ShowTrafficSignalForm();
    };
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) {
        auto *ticket = qobject_cast<TFrameTicket *>(page);
        // A page that is not this screen may be left at once; for this one the answer of
        // AskToLeaveTheTicket is passed on.
        return !ticket || ticket->AskToLeaveTheTicket();
    };
    TileScreens::Register(QStringLiteral("TFrameTicket"), std::move(screen));
}

// Makes the print button stand for the given action by copying its look and state into
// PrintButtonAction, whose trigger is passed on to the source. A null action leaves the button as
// it is. Being a copy, it does not follow later changes of the source by itself; calling this
// again with the same action brings it up to date.
void TFrameTicket::SetPrintButtonAction(QAction *action)
{
    if (!action)
        return;
    // The same action again (a new ticket after each save) with the same look: only its state
    // may have moved. The button, its handler and its shortcut stay as they were made.
    if (action == FPrintButtonSource && FPrintButtonSourceIcon == action->icon().cacheKey() && PrintButtonAction->text() == action->text()
        && PrintButtonAction->toolTip() == action->toolTip()
        && Ui::ActionList::imageIndexOf(PrintButtonAction) == Ui::ActionList::imageIndexOf(action)) {
        // The short way: text, tool tip, icon and image index are already equal, so the four state
        // flags are all that is left to copy.
        PrintButtonAction->setEnabled(action->isEnabled());
        PrintButtonAction->setVisible(action->isVisible());
        PrintButtonAction->setCheckable(action->isCheckable());
        PrintButtonAction->setChecked(action->isChecked());
        return;
    }
    FPrintButtonSource = action;
    // QIcon has no comparison operator, so the cache key stands in for the icon when the next call
    // checks for a changed look.
    FPrintButtonSourceIcon = action->icon().cacheKey();
    PrintButtonAction->setText(action->text());
    PrintButtonAction->setToolTip(action->toolTip());
    PrintButtonAction->setIcon(action->icon());
    PrintButtonAction->setEnabled(action->isEnabled());
    PrintButtonAction->setVisible(action->isVisible());
    PrintButtonAction->setCheckable(action->isCheckable());
    PrintButtonAction->setChecked(action->isChecked());
    Ui::ActionList::setImageIndex(PrintButtonAction, Ui::ActionList::imageIndexOf(action));
    // The copy runs the handler of the action it was made from.
    disconnect(PrintButtonAction, &QAction::triggered, nullptr, nullptr);
    // The disconnect above removed the previous source. Without it, one press after switching from
    // Weigh In to Print would run both. Triggering the source, and not its handler, means a source
    // that has been disabled meanwhile does nothing.
    connect(PrintButtonAction, &QAction::triggered, action, &QAction::trigger);
    // The button takes another action at each weigh-in chosen and each new ticket: the shortcut
    // stays Ctrl+P (its text read once) and the button keeps the copy, which tells it its changes.
    static const QKeySequence printShortcut(QStringLiteral("Ctrl+P"));
    PrintButtonAction->setShortcut(printShortcut);
    if (cxButtonPrint->defaultAction() != PrintButtonAction)
        cxButtonPrint->setDefaultAction(PrintButtonAction);
}

// Starts from the frame's own font and changes just the weight, so the totals keep the family and
// size of the rest of the screen.
void TFrameTicket::UpdateOrderTotalsFonts()
{
    QFont bold = font();
    bold.setBold(true);
    for (QLabel *label : {cxDBLabelLoadsToday, cxDBLabelQuantityToday, cxDBLabelLoadsToDate, cxDBLabelQuantityToDate})
        label->setFont(bold);
}

// Shows the camera window if the option is on, making it at the first call and reusing it
// afterwards. It also returns quietly when the settings are already gone.
void TFrameTicket::ShowIPCameraForm()
{
    if (!WeighOutSettings || !WeighOutSettings->IPCameraCaptureEnabled)
        return;
    if (!IPCameraForm) {
        try {
            IPCameraForm = new TFormIPCamera(this);
        } catch (const VdError &error) {
            // The camera file cannot be had: the screen weighs without cameras, and says why.
            Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
            // The constructor threw before the assignment, so IPCameraForm is still null and the
            // next call tries again.
            return;
        }
        // The cameras of the scale the screen weighs on (those of every scale until its name is
        // known, and where no scale is set up): not only once the scale is chosen.
        IPCameraForm->SetScaleName(FDMScale ? FDMScale->ScaleName : QString());
    }
    // Done at each showing, for a reused window as well as a new one.
    Ui::CarryShortcuts(this, IPCameraForm);
    IPCameraForm->Placement->ShowInView();
}

// May be called with no window open, as deleting null does nothing.
void TFrameTicket::CloseIPCameraForm()
{
    delete IPCameraForm.data();
}
void TFrameTicket::CloseTrafficSignalForm()
{
    delete TrafficSignalForm.data();
}

// Receives the window messages of the map installed in AfterConstruction. Message numbers it does
// not know are ignored.
void TFrameTicket::MessageHandler(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_SCALE_NO_DATA:
        // The window is known here as a plain QWidget, so its clear action is looked up by object
        // name; renaming that action would silently end the clearing. Weights gathered so far are
        // dropped when the scale stops sending.
        if (SplitWeighWindow)
            if (auto *clear = SplitWeighWindow->findChild<QAction *>(QStringLiteral("ActionClear")))
                clear->trigger();
        // Puts the weight to zero so that the last reading does not stay on the screen as if it
        // were current.
        SetScaleWeight(0);
        showUnitOfDisplay();
        ShowScaleNote(cxLabelNoData, dxLayoutItemNoData, ScaleNote::NoData);
        break;
    case WM_SCALE_WEIGHT:
        RefreshScaleWeight();
        // The note is worked out again with each weight, which also takes away the no-data note
        // once readings return.
        ShowScaleNote(cxLabelNoData, dxLayoutItemNoData, ScaleNoteNow());
        break;
    case WM_SCALE_SELECTED:
        UpdateScaleUnits();
        break;
    // The caption's markup contains the link colour as a fixed value, so it has to be built anew
    // for the new skin.
    case SkinMessages::WM_SKIN_CHANGED:
        UpdateTicketNumberCaption();
        break;
    default:
        break;
    }
}

// Wraps the text in bold and in the skin's link colour, with blue passed as the fallback. With
// colour 0000FF, "Ticket 57" becomes "[B][COLOR=#0000FF]Ticket 57[/COLOR][/B]". As the colour is
// part of the compared string, a skin change updates the label even when the text is the same.
void TFrameTicket::setTicketNumberCaption(const QString &text)
{
    const QString markup =
        QStringLiteral("[B][COLOR=#%1]%2[/COLOR][/B]").arg(GetSkinColorHex(QStringLiteral("Editors"), QStringLiteral("HyperLinkTextColor"), Qt::blue), text);
    // The caption of each new ticket is the one the last new ticket showed: the label keeps it.
    if (dxFormattedLabelTicketNumber->markup() != markup)
        dxFormattedLabelTicketNumber->setMarkup(markup);
}

// Gives the index last set through SetItemImageIndex, or -1 for an item that has had none.
int TFrameTicket::ItemImageIndex(const Ui::LayoutItemBase *item) const
{
    return FItemImages.value(item, -1);
}

// Remembers the index as well as drawing the image, so that ItemImageIndex can answer later. A
// null item is ignored.
void TFrameTicket::SetItemImageIndex(Ui::LayoutItemBase *item, int index)
{
    if (!item)
        return;
    FItemImages.insert(item, index);
    ApplyCaptionImage(item, index);
}

// Any index but 0 counts as 1, so exactly one of the two groups is set visible; an index of 5, for
// example, shows the new items.
void TFrameTicket::SetItemsMaterialsTabIndex(int index)
{
    FItemsMaterialsTab = index == 0 ? 0 : 1;
    dxLayoutGroupOrderItems->setVisible(FItemsMaterialsTab == 0);
    dxLayoutGroupNewItems->setVisible(FItemsMaterialsTab == 1);
}

// Prefers the key stored with the chosen entry. An entry without a key, or no chosen entry at all,
// gives the text that the box shows.
QString TFrameTicket::TicketTableName() const
{
    const QVariant key = cxLookupComboBoxTicketTable->currentData();
    return key.isValid() ? key.toString() : cxLookupComboBoxTicketTable->currentText();
}

void TFrameTicket::SetTicketTableName(const QString &tableName)
{
    // MatchFixedString compares whole strings without regard to case, so "TICKETS" finds
    // "Tickets". Keys are tried first and the shown texts second, the same preference as in
    // TicketTableName. A name found in neither leaves the selection alone.
    int index = cxLookupComboBoxTicketTable->findData(tableName, Qt::UserRole, Qt::MatchFixedString);
    if (index < 0)
        index = cxLookupComboBoxTicketTable->findText(tableName, Qt::MatchFixedString);
    if (index >= 0)
        cxLookupComboBoxTicketTable->setCurrentIndex(index);
}

// Flips the item from its own state and does not look at the action. Item and tick stay together
// because AfterConstruction starts them equal and each click changes both.
void TFrameTicket::toggleItemVisible(QAction *action, Ui::LayoutItemBase *item)
{
    Q_UNUSED(action);
    item->setVisible(!item->isVisible());
}

void TFrameTicket::ActionControlVisibleVehicleTypeExecute()
{
    toggleItemVisible(ActionControlVisibleVehicleType, dxLayoutItemVehicleType);
}
void TFrameTicket::ActionControlVisibleOwnerExecute()
{
    toggleItemVisible(ActionControlVisibleOwner, dxLayoutItemOwner);
}
void TFrameTicket::ActionControlVisibleDriverExecute()
{
    toggleItemVisible(ActionControlVisibleDriver, dxLayoutItemDriver);
}
// The trailer actions switch a whole group of fields, where the three above switch a single item.
void TFrameTicket::ActionControlVisibleTrailer1Execute()
{
    toggleItemVisible(ActionControlVisibleTrailer1, dxLayoutGroupTrailer11);
}
void TFrameTicket::ActionControlVisibleTrailer2Execute()
{
    toggleItemVisible(ActionControlVisibleTrailer2, dxLayoutGroupTrailer21);
}

// Lets the settings switch a trailer on but not off. Allowed and unticked becomes ticked and
// shown; not allowed but ticked by the user stays shown; not allowed and unticked stays hidden.
void TFrameTicket::applyTrailerSettings()
{
    const std::pair<bool, std::pair<QAction *, Ui::LayoutGroup *>> trailers[] = {
        {WeighOutSettings->GetAllowTrailer1(), {ActionControlVisibleTrailer1, dxLayoutGroupTrailer11}},
        {WeighOutSettings->GetAllowTrailer2(), {ActionControlVisibleTrailer2, dxLayoutGroupTrailer21}},
    };
    for (const auto &[allowed, trailer] : trailers) {
        if (allowed && !trailer.first->isChecked()) {
            // Keeps the action's signals quiet while the tick is set, so nothing listening to it
            // reacts; the group's visibility is set directly below.
            const QSignalBlocker quiet(trailer.first);
            trailer.first->setChecked(true);
        }
        trailer.second->setVisible(trailer.first->isChecked());
    }
}

// Passes RootMargin the width and rounded DPI of the screen the frame is on. If the frame has no
// screen the primary one is used, and with none at all the values are width 0 and 96 DPI.
void TFrameTicket::applyMargins()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    const int width = screen ? screen->geometry().width() : 0;
    SetLayoutControlMargins(dxLayoutControlFrameLayout, RootMargin(width, dpi));
}

// The choice of who weighs is offered when there is something to choose. With no user it is hidden
// and nothing is preselected; with one it is hidden and that user is preselected; with two or more
// it is shown. The spacer appears when it has a visible neighbour on both counts, scale name and
// weigher.
void TFrameTicket::applyWeighedBy()
{
    const int users = weighedByCount();
    preselectWeighedBy(users == 1);
    dxLayoutItemWeighedBy->setVisible(users > 1);
    dxLayoutEmptySpaceScaleName->setVisible(dxLayoutGroupScaleName->isVisible() && dxLayoutItemWeighedBy->isVisible());
}

// Adds nothing of its own; events go to the base frame's filter unchanged.
bool TFrameTicket::eventFilter(QObject *watched, QEvent *event)
{
    return TFrameLayout::eventFilter(watched, event);
}

void TFrameTicket::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event first, so FrameResize runs after it.
    TFrameLayout::resizeEvent(event);
    FrameResize();
}

// Sets number and table together, because the pair identifies the ticket that Last Ticket prints.
// The getters registered in keepLastTicket read both values from here when the store writes them.
void TFrameTicket::rememberSaved(int serialNumber, const QString &tableName)
{
    LastSerialNumber = serialNumber;
    LastTableName = tableName;
}
