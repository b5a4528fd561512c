/*
 * Shows the customers, the orders of the current customer and the details of the current order as
 * read-only lists, with one inspector at a time editing the list in use. TDMOrder supplies the
 * data, and DataSource1 follows the dataset of the shown inspector, so New, Save and the
 * inspector's buttons act on whatever is inspected. The constructor only builds widgets and
 * actions; AfterConstruction then has to open the queries, fill the grids and connect the record
 * changes. Focus, title clicks and tab changes lead to showInspector, which swaps the inspector.
 * BeforeDestruction offers to save edits and stores the layouts while the data is still there; the
 * destructor then detaches the views before it deletes the module.
 */
#include "MasterData/Editors/FrameEditorOrder.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Editors/Base/RefusedRecordKeeper.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Grids/Modules/InitQGridMasterData.h"
#include "Grids/Modules/InitQGridOrders.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridColumnRules.h"
#include "Grids/QGridHelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/System/OnlineHelp.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Media/Screens/Map/FrameMap.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Sys/Security/Privileges.h"
#include "Platform/Ui/DataControls/PendingEditActions.h"
#include "Platform/Ui/Controls/FittingTabBar.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/VerticalGrid/CaptionColumn.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Reports/Quotes/DMReportCustomQuote.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// The position is the level number of the detail grid and the tab index, and it has to match
// detailViews in buildLayout and shows in cxGridOrderDetailEnter. The texts are compared as well
// as shown: cxGridOrderDetailEnter finds the inspector by caption, and the map depends on the
// literal "Location 1".
const char *const detailCaptions[] = {"Materials", "Zones", "Location 1", "Location 2", "Contacts"};

// The customer columns the order editor leaves out: the customer is picked here, not edited.
const char *const hiddenCustomerColumns[] = {
    "addr1", "addr2", "city", "province", "postal_code", "credit_limit", "balance", "invoice_unit", "payment_terms", "pct_discount",
    "unit_price_discount", "material_taxes_payable", "delivery_taxes_payable", "phone1_description", "phone1", "phone2_description",
    "phone2", "contact_name", "contact_email", "contact_other", "ticket_table", "ticket_unit", "company_id", "print_ticket",
    "print_barcode", "print_daily_total", "print_contract_total", "print_cash_sale_details", "location_latitude", "location_longitude"};

// Gives an inspector row a shared editor; a check box editor makes the row a check box with the
// editor's values.
void useEditor(Ui::VerticalGridRow *row, Ui::EditRepositoryItem *item)
{
    // For most editors the reference to the shared item is enough; a check box also needs its
    // settings in the row itself.
    row->repositoryItem = item;
    if (item->kind() != Ui::EditRepositoryItem::Kind::CheckBox)
        return;
    // The values are copied once, so a later change to the shared item does not reach the row. The
    // grayed state is switched off, which leaves the user only the checked and the unchecked
    // value.
    row->properties.editClass = Ui::EditPropertiesClass::CheckBox;
    row->properties.valueChecked = item->valueChecked;
    row->properties.valueUnchecked = item->valueUnchecked;
    row->properties.immediatePost = item->immediatePost;
    row->properties.allowGrayed = false;
}

Ui::GridTableView *makeView(const QString &name, QWidget *parent)
{
    // The object name is more than a label: GridLayoutFileName makes the name of the stored layout
    // file from it, so a renamed view no longer finds its saved columns.
    auto *view = new Ui::GridTableView(parent);
    view->setObjectName(name);
    return view;
}

// The read-only list options the order editor's grids share.
void readOnlyList(Ui::GridTableView *view)
{
    // The navigator tells the record and the count only; every button is hidden.
    if (Ui::DBNavigator *navigator = view->navigator()) {
        using Button = Ui::DBNavigator::Button;
        for (Button button : {Button::First, Button::PriorPage, Button::Prior, Button::Next, Button::NextPage, Button::Last, Button::Insert,
                              Button::Delete, Button::Edit, Button::Post, Button::Cancel, Button::Refresh, Button::SaveBookmark,
                              Button::GotoBookmark, Button::Filter, Button::Append})
            navigator->setButtonVisible(button, false);
        navigator->setInfoPanelVisible(true);
    }
    // The lists only select a record; changes are made in the inspector, which works on the same
    // dataset.
    view->options.editing = false;
    view->options.appending = false;
    view->options.deleting = false;
    // Kept by the customers list only; setupDetailViews switches it off again for the orders and
    // the details, so it has to run after this function.
    view->options.columnAutoWidth = true;
    view->options.groupByBox = false;
    view->options.incrementalSearch = true;
    view->options.quickCustomization = true;
    view->optionsChanged();
}

} // namespace

TFrameEditorOrder::TFrameEditorOrder(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FrameEditorOrder"));
    // Created without an owner, so Qt does not delete it with the frame's children; the destructor
    // does so once nothing shows its rows any more. It exists before the layout and actions are
    // built because their handlers call it.
    OrderModule = Ui::Create<TDMOrder>(nullptr);
    DataSource1 = new Data::DataSource(nullptr, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    buildLayout();
    createActions();
    // Watches all seven lists, which must exist by now. Its Watched list is what editedRows asks
    // about when the editor is left.
    FRefusedRowKeeper = new TRefusedRecordKeeper(this);
    for (Ui::GridTableView *view : views())
        FRefusedRowKeeper->WatchList(view);
}

// Takes everything off the data first and deletes the order module after that, so no view is left
// pointing at a dataset that is gone.
TFrameEditorOrder::~TFrameEditorOrder()
{
    // Covers a frame deleted without a prior call of BeforeDestruction. An error is shown and not
    // passed on, because an exception leaving a destructor ends the program.
    if (!FBeforeDestructionDone) {
        try {
            BeforeDestruction();
        } catch (const std::exception &error) {
            Ui::ShowException(error);
        }
    }
    DataSource1->setDataSet(nullptr);
    // The map lets go of the order module's rows before they go.
    if (MapFrame)
        MapFrame->SetDataSource(nullptr);
    // Only the inspector on screen has a parent; the others were taken out by showInspector and no
    // parent would delete them. An inspector whose list was never entered is still null, which the
    // check allows for and delete accepts.
    for (Ui::VerticalGrid *inspector : {CustomerInspector, OrderInspector, ItemsInspector, HaulRateInspector, PlacedAtInspector,
                                        StationInspector, ContactInspector}) {
        if (inspector)
            inspector->setDataSource(nullptr);
        delete inspector;
    }
    // The views belong to their grids, which Qt deletes with the frame after this body has run.
    // Until then they must not refer to the module deleted below.
    for (Ui::GridTableView *view : views())
        view->setDataSource(nullptr);
    delete OrderModule;
    delete MapFrame;
}

// The one list of all grid views, used for watching edits, for loading and saving layouts and for
// detaching in the destructor. A new view has to be added here, or its columns are not remembered
// and it still refers to the module when that is deleted.
QList<Ui::GridTableView *> TFrameEditorOrder::views() const
{
    return {cxGridCustomerDBTableView1,         cxGridOrderDBTableView1,
            cxGridOrderDetailDBTableViewItems,  cxGridOrderDetailDBTableViewHaulRate,
            cxGridOrderDetailDBTableViewPlacedAt, cxGridOrderDetailDBTableViewStation,
            cxGridOrderDetailDBTableViewContact};
}

// ---- construction ----

void TFrameEditorOrder::buildLayout()
{
    // Creates the widgets, lets arrangeLayout place them and only then connects signals and event
    // filters, since these need the layout groups and titles as well as the grids.
    auto *frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    frameLayout->addWidget(dxLayoutControl1);

    cxGridCustomer = new Ui::Grid(this);
    cxGridCustomer->setObjectName(QStringLiteral("cxGridCustomer"));
    cxGridCustomer->setToolTip(QStringLiteral("List of Customers"));
    cxGridCustomerDBTableView1 = makeView(QStringLiteral("cxGridCustomerDBTableView1"), cxGridCustomer);
    cxGridCustomer->addLevel(QStringLiteral("cxGridCustomerLevel1"), cxGridCustomerDBTableView1);

    cxGridOrder = new Ui::Grid(this);
    cxGridOrder->setObjectName(QStringLiteral("cxGridOrder"));
    cxGridOrder->setToolTip(QStringLiteral("List of Orders for current Customer"));
    cxGridOrderDBTableView1 = makeView(QStringLiteral("cxGridOrderDBTableView1"), cxGridOrder);
    cxGridOrder->addLevel(QStringLiteral("cxGridOrderLevel1"), cxGridOrderDBTableView1);

    cxGridOrderDetail = new Ui::Grid(this);
    cxGridOrderDetail->setObjectName(QStringLiteral("cxGridOrderDetail"));
    cxGridOrderDetail->setToolTip(QStringLiteral("Details for the current Order"));
    // Short of room, the tabs narrow to keep every caption in view.
    cxGridOrderDetailTabs = new Ui::FittingTabBar(this);
    cxGridOrderDetailTabs->setObjectName(QStringLiteral("cxGridOrderDetailTabs"));
    cxGridOrderDetailDBTableViewItems = makeView(QStringLiteral("cxGridOrderDetailDBTableViewItems"), cxGridOrderDetail);
    cxGridOrderDetailDBTableViewHaulRate = makeView(QStringLiteral("cxGridOrderDetailDBTableViewHaulRate"), cxGridOrderDetail);
    cxGridOrderDetailDBTableViewPlacedAt = makeView(QStringLiteral("cxGridOrderDetailDBTableViewPlacedAt"), cxGridOrderDetail);
    cxGridOrderDetailDBTableViewStation = makeView(QStringLiteral("cxGridOrderDetailDBTableViewStation"), cxGridOrderDetail);
    cxGridOrderDetailDBTableViewContact = makeView(QStringLiteral("cxGridOrderDetailDBTableViewContact"), cxGridOrderDetail);
    Ui::GridTableView *const detailViews[] = {cxGridOrderDetailDBTableViewItems, cxGridOrderDetailDBTableViewHaulRate,
                                              cxGridOrderDetailDBTableViewPlacedAt, cxGridOrderDetailDBTableViewStation,
                                              cxGridOrderDetailDBTableViewContact};
    // The five lists are levels of one grid, and only one level is visible at a time. Level, tab
    // and caption share the same number from 0 to 4, while the level's object name counts from 1,
    // so level 0 is cxGridOrderDetailLevel1. The bound must match the lengths of detailViews and
    // detailCaptions.
    for (int level = 0; level < 5; ++level) {
        cxGridOrderDetail->addLevel(QStringLiteral("cxGridOrderDetailLevel%1").arg(level + 1), detailViews[level]);
        cxGridOrderDetail->setLevelVisible(level, level == 0);
        cxGridOrderDetailTabs->addTab(QLatin1String(detailCaptions[level]));
    }
    // The tabs over the grid, as the grid's own level tabs.
    auto *detailsArea = new QWidget(this);
    auto *detailsColumn = new QVBoxLayout(detailsArea);
    detailsColumn->setContentsMargins(0, 0, 0, 0);
    detailsColumn->setSpacing(0);
    detailsColumn->addWidget(cxGridOrderDetailTabs);
    detailsColumn->addWidget(cxGridOrderDetail, 1);

    cxLabelTableName = new QLabel(this);
    cxLabelTableName->setObjectName(QStringLiteral("cxLabelTableName"));
    auto *buttonRow = new QWidget(this);
    auto *buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Each button passes its number to cxDBVerticalGrid1NavigatorButtonsButtonClick, whose switch
    // knows 16, 17 and 18; a new button needs its own case there. The hint serves as both the text
    // and the tool tip.
    const auto button = [this, buttonRow, buttons](const char *name, const QString &hint, int index) {
        auto *tool = new QToolButton(buttonRow);
        tool->setObjectName(QLatin1String(name));
        tool->setText(hint);
        tool->setToolTip(hint);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(tool, &QToolButton::clicked, this, [this, index] { cxDBVerticalGrid1NavigatorButtonsButtonClick(index); });
        buttons->addWidget(tool);
        return tool;
    };
    InspectorButtonAddMaterials = button("InspectorButtonAddMaterials", QStringLiteral("Add Materials..."), 16);
    InspectorButtonAddZones = button("InspectorButtonAddZones", QStringLiteral("Add Zones..."), 17);
    InspectorButtonResetTotals = button("InspectorButtonResetTotals", QStringLiteral("Reset Daily Totals"), 18);
    buttons->addStretch();
    dxLayoutItemVerticalGrid = new QWidget(this);
    dxLayoutItemVerticalGrid->setObjectName(QStringLiteral("dxLayoutItemVerticalGrid"));
    dxLayoutItemVerticalGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *inspectorPlace = new QVBoxLayout(dxLayoutItemVerticalGrid);
    inspectorPlace->setContentsMargins(0, 0, 0, 0);

    // The lists scroll sideways rather than widen the window past the screen.
    for (QWidget *grid : {static_cast<QWidget *>(cxGridCustomer), static_cast<QWidget *>(cxGridOrder), static_cast<QWidget *>(cxGridOrderDetail),
                          static_cast<QWidget *>(cxGridOrderDetailTabs), detailsArea}) {
        // Ignored makes the layout disregard the width the widget asks for, while its vertical
        // policy stays as it was.
        grid->setMinimumWidth(0);
        grid->setSizePolicy(QSizePolicy::Ignored, grid->sizePolicy().verticalPolicy());
    }
    arrangeLayout(detailsArea, buttonRow);

    // Connected after the tabs were added: QTabBar announces a current tab as soon as the first
    // one exists, and the handler would then show an inspector before the queries are open.
    connect(cxGridOrderDetailTabs, &QTabBar::currentChanged, this, &TFrameEditorOrder::cxGridOrderDetailActiveTabChanged);
    connect(dxLayoutGroupInspector, &Ui::LayoutGroup::expandedChanged, this,
            [this](bool expanded) { expanded ? dxLayoutGroupInspectorExpanded() : dxLayoutGroupInspectorCollapsed(); });
    connect(dxLayoutGroupCustomerGrid, &Ui::LayoutGroup::captionClicked, this,
            [this] { listCaptionClicked(cxGridCustomerDBTableView1, &TFrameEditorOrder::cxGridCustomerEnter); });
    connect(dxLayoutGroupOrders, &Ui::LayoutGroup::captionClicked, this,
            [this] { listCaptionClicked(cxGridOrderDBTableView1, &TFrameEditorOrder::cxGridOrderEnter); });
    // The groups show no caption of their own: the title line over each list stands in its place.
    for (Ui::MarkupLabel *title : {dxFormattedLabelCustomers, dxFormattedLabelOrders}) {
        // Remembers the help link under the mouse, and an empty text once the mouse has left it.
        // eventFilter uses it to tell a click on the link, which opens help, from a click on the
        // rest of the title.
        connect(title, &QLabel::linkHovered, this, [this](const QString &link) { FHoveredTitleLink = link; });
        title->installEventFilter(this);
    }
    dxLayoutItemCustomersImage->installEventFilter(this);
    dxLayoutItemOrdersImage->installEventFilter(this);
    connect(DataSource1, &Data::DataSource::stateChange, this, &TFrameEditorOrder::DataSource1StateChange);
    connect(dxLayoutControl1, &Ui::LayoutControl::customization, this, &TFrameEditorOrder::dxLayoutControl1Customization);
    // Entering a grid shows its list's inspector.
    for (QWidget *grid : {static_cast<QWidget *>(cxGridCustomerDBTableView1), static_cast<QWidget *>(cxGridOrderDBTableView1)}) {
        // Qt sends FocusIn to the widget that takes the focus and not to its parents, so the
        // widgets inside a view need the filter as much as the view does. eventFilter finds the
        // list they belong to with isAncestorOf.
        grid->installEventFilter(this);
        for (QWidget *child : grid->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    for (Ui::GridTableView *view : {cxGridOrderDetailDBTableViewItems, cxGridOrderDetailDBTableViewHaulRate, cxGridOrderDetailDBTableViewPlacedAt,
                                    cxGridOrderDetailDBTableViewStation, cxGridOrderDetailDBTableViewContact}) {
        view->installEventFilter(this);
        for (QWidget *child : view->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
}

void TFrameEditorOrder::createActions()
{
    // Creates the frame's commands and ties them to their handlers. Work done here or in the order
    // module runs through ConnectShowingErrors, so an exception becomes a message and does not
    // pass through Qt's signal delivery; the two plain connections to triggered only trigger
    // another action.
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionFileNew = ActionList1->add(QStringLiteral("ActionFileNew"), QStringLiteral("New"), QStringLiteral("New"), -1, QKeySequence(Qt::CTRL | Qt::Key_N));
    ActionFileSave = ActionList1->add(QStringLiteral("ActionFileSave"), QStringLiteral("Save"), QStringLiteral("Save"), -1, QKeySequence(Qt::CTRL | Qt::Key_S));
    ActionFilePrint = ActionList1->add(QStringLiteral("ActionFilePrint"), QStringLiteral("Print"), QStringLiteral("Print..."), -1, QKeySequence(Qt::CTRL | Qt::Key_P));
    ActionPrintQuote = ActionList1->add(QStringLiteral("ActionPrintQuote"), QStringLiteral("Quote..."));
    ActionPrintOrder = ActionList1->add(QStringLiteral("ActionPrintOrder"), QStringLiteral("Order..."));
    ActionReportDesigner = ActionList1->add(QStringLiteral("ActionReportDesigner"), QStringLiteral("Report Designer..."), QStringLiteral("Report Designer..."));
    ActionSchedule = ActionList1->add(QStringLiteral("ActionSchedule"), QStringLiteral("Schedule..."));
    ActionAddMaterialsToOrder = ActionList1->add(QStringLiteral("ActionAddMaterialsToOrder"), QStringLiteral("Add Materials..."));
    ActionAddZonesToOrder = ActionList1->add(QStringLiteral("ActionAddZonesToOrder"), QStringLiteral("Add Zones..."));
    // What the two write and read: the orders with their items, as files of a folder.
    ActionExport = ActionList1->add(QStringLiteral("ActionExport"), QStringLiteral("Export Orders..."),
                                    QStringLiteral("Export the orders and their items to a folder"));
    ActionImport = ActionList1->add(QStringLiteral("ActionImport"), QStringLiteral("Import Orders..."),
                                    QStringLiteral("Import orders and their items from a folder"));
    ActionLayoutCustomize = ActionList1->add(QStringLiteral("ActionLayoutCustomize"), QStringLiteral("Customize"));
    ActionLayoutReset = ActionList1->add(QStringLiteral("ActionLayoutReset"), QStringLiteral("Reset"));
    // The list's actions are the frame's children: the frame carries their shortcuts.
    for (QAction *action : ActionList1->actions()) {
        // The keys work only while the focus is inside this frame, so Ctrl+S here does not compete
        // with the same key in another part of the window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    Ui::ConnectShowingErrors(ActionFileNew, this, [this] { ActionFileNewExecute(); });
    Ui::ConnectShowingErrors(ActionFileSave, this, [this] { ActionFileSaveExecute(); });
    // Save posts the order: it has something to do while the order is edited or a cell of the
    // editor typed into.
    new Ui::PendingEditActions(this, {ActionFileSave}, [this] { return QList<Data::DataSource *>{DataSource1}; });
    connect(ActionSchedule, &QAction::triggered, this, [this] { OrderModule->ActionSchedule->trigger(); });
    Ui::ConnectShowingErrors(ActionAddMaterialsToOrder, this, [this] { OrderModule->AddMaterialsToOrder(); });
    Ui::ConnectShowingErrors(ActionAddZonesToOrder, this, [this] { OrderModule->AddZonesToOrder(); });
    Ui::ConnectShowingErrors(ActionExport, this, [this] { OrderModule->ExportTables(); });
    Ui::ConnectShowingErrors(ActionImport, this, [this] { OrderModule->ImportTables(); });
    Ui::ConnectShowingErrors(ActionLayoutCustomize, this, [this] { ActionLayoutCustomizeExecute(); });
    Ui::ConnectShowingErrors(ActionLayoutReset, this, [this] { ActionLayoutResetExecute(); });
    connect(ActionFilePrint, &QAction::triggered, this, [this] { ActionPrintQuote->trigger(); });
    // Quote and order each hand over their own file name member by reference, so a format chosen
    // for one does not replace the format of the other.
    Ui::ConnectShowingErrors(ActionPrintQuote, this, [this] { PreviewWithFormat(QuoteFormatFileName); });
    Ui::ConnectShowingErrors(ActionPrintOrder, this, [this] { PreviewWithFormat(OrderFormatFileName); });
    Ui::ConnectShowingErrors(ActionReportDesigner, this, [this] { ActionReportDesignerExecute(); });

    // The frame's own actions that the main window's side bar does not carry.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({ActionPrintOrder, ActionPrintQuote});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({ActionLayoutCustomize, ActionLayoutReset});
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position in the frame's coordinates, while popup expects screen
    // coordinates.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) { PopupMenu1->popup(mapToGlobal(position)); });
}

// The second half of construction, to be called once after the constructor. The order matters: the
// folder gives the file names, the open queries feed the grids, the columns must exist before
// their layouts are restored, and the record signals are connected when all of that is done.
void TFrameEditorOrder::AfterConstruction()
{
    // Has to come first, as the two file names below and those of the grid layouts are built from
    // LayoutFolder.
    setLayoutFolder();
    LayoutFileName = QDir(LayoutFolder).filePath(objectName() + QStringLiteral("_layout.ini"));
    loadLayout();
    UIFileName = QDir(LayoutFolder).filePath(objectName() + QStringLiteral("_ui.ini"));
    HideLayoutGroupBorders(dxLayoutControl1);
    OrderModule->OpenQueries();
    setupCustomerGrid();
    setupDetailViews();
    showInspector(Area::Customers, &TFrameEditorOrder::ShowCustomerInspector);
    // Runs after both setup methods: a stored layout describes columns, so they have to be there
    // when it is applied.
    for (Ui::GridTableView *view : views())
        LoadGridLayout(view);
    if (cxGridCustomerDBTableView1->columnCount() > 0)
        ApplyGridBestFit(cxGridCustomerDBTableView1);
    markArea(Area::Customers);
    // Connected late, so the changes of record while the grids are filled do not each rewrite the
    // captions.
    connect(cxGridCustomerDBTableView1, &Ui::GridTableView::focusedRecordChanged, this,
            &TFrameEditorOrder::cxGridCustomerDBTableView1FocusedRecordChanged);
    connect(cxGridOrderDBTableView1, &Ui::GridTableView::focusedRecordChanged, this,
            &TFrameEditorOrder::cxGridOrderDBTableView1FocusedRecordChanged);
    // The lists follow the module's links; the captions follow the current rows.
    connect(OrderModule->DataSourceCustomer, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *, Data::Field *field) {
                if (!field)
                    cxGridCustomerDBTableView1FocusedRecordChanged();
            });
    // When the customer changes, the orders shown change too, and the current order may be another
    // one or none. The shared handler therefore refreshes the captions of all three lists and not
    // just the last. A change of a single field is left out.
    connect(OrderModule->DataSourceOrder, &Data::DataSource::dataChange, this, [this](Data::DataSource *, Data::Field *field) {
        if (!field)
            cxGridCustomerDBTableView1FocusedRecordChanged();
    });
    // The current rows were set before the connections above existed, so no signal will announce
    // them; this call fills the captions and sets the details' enabled state for the first time.
    cxGridCustomerDBTableView1FocusedRecordChanged();
    connect(dxLayoutGroupFrameMap, &Ui::LayoutGroup::expandedChanged, this, [this](bool expanded) {
        if (expanded)
            Ui::RunShowingErrors([this] { dxLayoutGroupFrameMapExpanded(); });
    });
    // The restored layout may have opened the map group before expandedChanged was connected, and
    // then no signal follows. Calling the handler directly makes the map in that case.
    if (dxLayoutGroupFrameMap->isExpanded())
        Ui::RunShowingErrors([this] { dxLayoutGroupFrameMapExpanded(); });
    // The designer is offered only to members of the administrators group or to a process running
    // elevated.
    ActionReportDesigner->setEnabled(Sys::IsUserInAdministratorsGroup() || Sys::IsProcessElevated());
}

void TFrameEditorOrder::setupCustomerGrid()
{
    Ui::GridTableView *view = cxGridCustomerDBTableView1;
    // Creates the columns from the customer module, so everything that adjusts single columns has
    // to follow it.
    InitQGridCustomer(cxGridCustomer, view, OrderModule->CustomerModule);
    readOnlyList(view);
    ShowGroupByBox(view, false);
    view->clearSelection();
    for (int index = 0; index < view->columnCount(); ++index) {
        Ui::GridColumn *column = view->column(index);
        // Hidden, not removed: the columns stay in the view with their data. Names are compared
        // without regard to case, unlike pr_rule_name below, which has to match exactly.
        for (const char *hidden : hiddenCustomerColumns) {
            if (column->fieldName.compare(QLatin1String(hidden), Qt::CaseInsensitive) == 0)
                column->visible = false;
        }
        // Takes away the shared editor and the properties this column was given, so it falls back
        // to the defaults of a plain column.
        if (column->fieldName == QLatin1String("pr_rule_name")) {
            column->repositoryItem = nullptr;
            column->properties = Ui::EditProperties();
        }
    }
    // The columns were changed directly in their fields; the view is told once, after the loop.
    view->columnsChanged();
}

void TFrameEditorOrder::setupDetailViews()
{
    using Setup = bool (*)(Ui::Grid *, Ui::GridTableView *, QObject *);
    // Pairs each view with the function that makes its columns. All of them share one signature,
    // so another detail list needs just one more line here, besides its entry in views().
    const std::pair<Ui::GridTableView *, Setup> setups[] = {
        {cxGridOrderDBTableView1, InitQGridOrder},
        {cxGridOrderDetailDBTableViewItems, InitQGridOrderItem},
        {cxGridOrderDetailDBTableViewHaulRate, InitQGridHaulRate},
        {cxGridOrderDetailDBTableViewPlacedAt, InitQGridPlacedAt},
        {cxGridOrderDetailDBTableViewStation, InitQGridStation},
        {cxGridOrderDetailDBTableViewContact, InitQGridOrderContact},
    };
    for (const auto &[view, setup] : setups) {
        // The orders have a grid of their own; the other five views are levels of the detail grid.
        setup(view == cxGridOrderDBTableView1 ? cxGridOrder : cxGridOrderDetail, view, OrderModule);
        readOnlyList(view);
        ShowGroupByBox(view, false);
        view->options.editButtonsForFocusedRecord = false;
        // The many columns of the orders and their details keep the widths their texts take and
        // the list scrolls sideways: shared out over the list's width they showed a letter or two.
        view->options.columnAutoWidth = false;
        view->optionsChanged();
        view->clearSelection();
    }
    // A column shown or hidden through the header's quick customisation.
    connect(cxGridOrderDetailDBTableViewStation, &Ui::GridTableView::headerMenuItemClicked, this, [this] {
        // The handler learns only that some column was switched, not which one, so it looks up the
        // item column and applies its present visibility. Doing so again when another column was
        // switched sets the same state once more.
        for (int index = 0; index < cxGridOrderDetailDBTableViewStation->columnCount(); ++index) {
            Ui::GridColumn *column = cxGridOrderDetailDBTableViewStation->column(index);
            if (column->fieldName == QLatin1String("item"))
                cxGridOrderDetailDBTableViewStationColumnPosChanged(column);
        }
    });
}

// ---- grid layouts ----

QString TFrameEditorOrder::GridLayoutFileName(const Ui::GridTableView *view) const
{
    // One file for each view, for example cxGridOrderDBTableView1_grid.ini. Loading and saving
    // both take the name from here.
    return QDir(LayoutFolder).filePath(view->objectName() + QStringLiteral("_grid.ini"));
}

// Uses the stored layout when there is a file and otherwise fits the columns to their contents, as
// on the first start.
void TFrameEditorOrder::LoadGridLayout(Ui::GridTableView *view)
{
    const QString fileName = GridLayoutFileName(view);
    if (QFileInfo(fileName).isFile()) {
        view->restoreLayout(Sys::IniFile::load(fileName), true, true);
        return;
    }
    // With automatic width on, the columns share the width of the list and the fitted widths would
    // not hold. The option is therefore off while fitting and then gets its former value back,
    // since the customers list uses it and the others do not.
    const bool autoWidth = view->options.columnAutoWidth;
    view->options.columnAutoWidth = false;
    view->optionsChanged();
    ApplyGridBestFit(view);
    view->options.columnAutoWidth = autoWidth;
    view->optionsChanged();
}

void TFrameEditorOrder::SaveGridLayout(Ui::GridTableView *view)
{
    const QString fileName = GridLayoutFileName(view);
    // The folder stays empty when AfterConstruction never ran. Without this check the file name
    // would be relative and the layout would land in the program's working directory.
    if (LayoutFolder.isEmpty())
        return;
    Sys::IniFile ini;
    view->storeLayout(ini, true, false);
    ini.save(fileName);
}

// ---- inspectors ----

QString TFrameEditorOrder::FormatInspectorTitle(const QString &title)
{
    return QStringLiteral("[B][COLOR=#%1]%2[/COLOR][/B]").arg(GetSkinColorHex(QStringLiteral("Editors"), QStringLiteral("HyperLinkTextColor"), QColor(0, 0, 255)), title);
}

// Makes an inspector when it is first needed and returns the same one afterwards. The pointer
// comes by reference, so the new grid lands in the caller's member; the rows function runs only on
// creation, which means that what depends on the current record must not be set there. The event
// filter is for Resize, which refits the caption column.
Ui::VerticalGrid *TFrameEditorOrder::makeInspector(Ui::VerticalGrid *&inspector, const std::function<void(Ui::VerticalGrid *)> &rows)
{
    if (!inspector) {
        inspector = new Ui::VerticalGrid(nullptr);
        rows(inspector);
        SetVerticalGridStandardOptions(inspector);
        inspector->installEventFilter(this);
    }
    return inspector;
}

// Makes an inspector the current one: title, DataSource1 and ShownInspector all change together.
// The buttons come last because updateInspectorButtons reads both the dataset and ShownInspector.
void TFrameEditorOrder::trackInspector(Ui::VerticalGrid *inspector, const QString &title)
{
    cxLabelTableName->setText(title);
    dxLayoutGroupInspector->setCaption(FormatInspectorTitle(title));
    DataSource1->setDataSet(inspector->dataSet());
    ShownInspector = inspector;
    cxDBVerticalGrid1Resize(inspector);
    updateInspectorButtons();
}

// Like the other Show methods, it is meant to be passed to showInspector and not called alone: it
// creates and tracks the grid, but the grid has no parent until showInspector puts it into its
// place.
void TFrameEditorOrder::ShowCustomerInspector()
{
    trackInspector(makeInspector(CustomerInspector, [this](Ui::VerticalGrid *grid) {
                       InitVerticalGridCustomer(grid, OrderModule->CustomerModule, QString());
                       grid->findPanelManual = true;
                       grid->findPanelAtBottom = true;
                   }),
                   QStringLiteral("Customer"));
}

void TFrameEditorOrder::ShowOrderInspector()
{
    trackInspector(makeInspector(OrderInspector, [this](Ui::VerticalGrid *grid) { InitVerticalGridOrder(grid, OrderModule, QString()); }),
                   QStringLiteral("Order"));
}

void TFrameEditorOrder::ShowItemsInspector()
{
    trackInspector(makeInspector(ItemsInspector, [this](Ui::VerticalGrid *grid) { InitVerticalGridOrderItem(grid, OrderModule, QString()); }),
                   QStringLiteral("Materials"));
}

void TFrameEditorOrder::ShowHaulRateInspector()
{
    trackInspector(makeInspector(HaulRateInspector, [this](Ui::VerticalGrid *grid) { InitVerticalGridHaulRate(grid, OrderModule, QString()); }),
                   QStringLiteral("Zones"));
}

void TFrameEditorOrder::ShowPlacedAtInspector()
{
    trackInspector(makeInspector(PlacedAtInspector, [this](Ui::VerticalGrid *grid) { InitVerticalGridPlacedAt(grid, OrderModule, QString()); }),
                   QStringLiteral("Location 1"));
}

void TFrameEditorOrder::ShowStationInspector()
{
    trackInspector(makeInspector(StationInspector,
                                 [this](Ui::VerticalGrid *grid) {
                                     InitVerticalGridStation(grid, OrderModule, QString());
                                     // The item row gets the order module's lookup after the
                                     // general setup has made the rows, so the choice made here is
                                     // the one that stays.
                                     for (Ui::VerticalGridRow *row : grid->allRows()) {
                                         if (row->fieldName == QLatin1String("item"))
                                             row->repositoryItem = OrderModule->cxEditRepositoryContractLookupComboBoxItemID;
                                     }
                                     grid->rowsChanged();
                                 }),
                   QStringLiteral("Location 2"));
}

void TFrameEditorOrder::ShowContactInspector()
{
    trackInspector(makeInspector(ContactInspector,
                                 [this](Ui::VerticalGrid *grid) {
                                     // The rows come straight from the dataset's fields, so each
                                     // field that needs a list or a check box gets its editor here
                                     // by name.
                                     InitVerticalGridFromFields(grid, OrderModule->DataSourceContact);
                                     TDMSystem *system = GetDMSystem();
                                     // An entry is null when the e-mail settings or the system
                                     // module are absent. The loop skips it, and the row keeps the
                                     // plain editor made from its field.
                                     const std::pair<const char *, Ui::EditRepositoryItem *> editors[] = {
                                         {"phone1_description", OrderModule->cxEditRepositoryContractLookupComboBoxPhoneDescription},
                                         {"phone2_description", OrderModule->cxEditRepositoryContractLookupComboBoxPhoneDescription},
                                         {"job_title", OrderModule->cxEditRepositoryContractLookupComboBoxJobTitle},
                                         {"salutation", OrderModule->cxEditRepositoryContractLookupComboBoxSalutation},
                                         {"email_ticket_via", OrderModule->EmailSettings
                                                                  ? OrderModule->EmailSettings->cxEditRepositoryEmailLookupComboBoxEmailVia
                                                                  : nullptr},
                                         {"email_ticket", system ? system->cxEditRepositorySystemCheckBoxEmailTicket : nullptr},
                                     };
                                     for (Ui::VerticalGridRow *row : grid->allRows()) {
                                         for (const auto &[fieldName, item] : editors) {
                                             if (item && row->fieldName == QLatin1String(fieldName))
                                                 useEditor(row, item);
                                         }
                                     }
                                     // The rows were changed directly, so the grid is told once
                                     // after all of them.
                                     grid->rowsChanged();
                                 }),
                   QStringLiteral("Contacts"));
}

// Each area is compared with the same value, so marking one clears the mark of the other two.
void TFrameEditorOrder::markArea(Area area)
{
    const std::tuple<Area, QLabel *, Ui::LayoutItem *> marks[] = {{Area::Customers, dxLayoutItemCustomersImage, dxLayoutSeparatorItem1},
                                                                  {Area::Orders, dxLayoutItemOrdersImage, dxLayoutSeparatorItem2},
                                                                  {Area::Details, dxLayoutItemOrderDetailsImage, dxLayoutSeparatorItem3}};
    for (const auto &[which, image, separatorItem] : marks) {
        image->setVisible(which == area);
        // The separator keeps its place so the lists do not move; only its colour tells. The
        // layout is not rebuilt for it.
        separatorItem->control()->setStyleSheet(which == area ? QStringLiteral("color: palette(highlight);")
                                                              : QStringLiteral("color: transparent;"));
    }
}

// Makes a click on a list's title act like entering the list. When the focus moves, eventFilter
// calls the same enter method, and the call below finds its inspector already shown and returns.
// When the list had the focus already, Qt sends no FocusIn, and the call below does the work.
void TFrameEditorOrder::listCaptionClicked(Ui::GridTableView *view, void (TFrameEditorOrder::*enter)())
{
    // The inspector edits the list that has the focus; a list keeping the focus behind another
    // list's inspector would show nothing new when clicked into again.
    if (view->isEnabled() && view->isVisibleTo(this))
        view->setFocus(Qt::MouseFocusReason);
    (this->*enter)();
}

// Maps the title text or the image beside it to the layout group of its list. Everything else
// gives null, the details' title included, so eventFilter may ask about whatever object it is
// watching.
Ui::LayoutGroup *TFrameEditorOrder::captionGroupOf(const QObject *titlePart) const
{
    if (titlePart == dxFormattedLabelCustomers || titlePart == dxLayoutItemCustomersImage)
        return dxLayoutGroupCustomerGrid;
    if (titlePart == dxFormattedLabelOrders || titlePart == dxLayoutItemOrdersImage)
        return dxLayoutGroupOrders;
    return nullptr;
}

// Replaces the inspector on screen. The old one is taken out first and ShownInspector and
// DataSource1 are emptied, so the buttons never judge the new inspector by the old dataset. A null
// show leaves the place empty.
void TFrameEditorOrder::showInspector(Area area, void (TFrameEditorOrder::*show)())
{
    markArea(area);
    QLayout *place = dxLayoutItemVerticalGrid->layout();
    if (ShownInspector) {
        ShownInspector->hide();
        place->removeWidget(ShownInspector);
        // Without a parent but not deleted: makeInspector returns the same grid with its rows when
        // the list is entered again. In exchange the destructor has to delete it.
        ShownInspector->setParent(nullptr);
    }
    ShownInspector = nullptr;
    DataSource1->setDataSet(nullptr);
    if (!show) {
        // With no inspector shown this hides all three buttons.
        updateInspectorButtons();
        return;
    }
    (this->*show)();
    // Relies on the Show method having set ShownInspector through trackInspector; a new Show
    // method that leaves this out would make this line use a null pointer.
    ShownInspector->setParent(dxLayoutItemVerticalGrid);
    place->addWidget(ShownInspector);
    ShownInspector->show();
}

// Decides visibility by the kind of inspector and the enabled state by the dataset. An order being
// edited, for example, still shows its buttons, but they stay disabled until the edit is posted or
// cancelled.
void TFrameEditorOrder::updateInspectorButtons()
{
    const bool withButtons = ShownInspector && (ShownInspector == OrderInspector || ShownInspector == ItemsInspector || ShownInspector == HaulRateInspector);
    const Data::Dataset *dataset = DataSource1->dataSet();
    const bool browsing = dataset && dataset->state() == Data::DatasetState::Browse;
    InspectorButtonAddMaterials->setVisible(withButtons);
    InspectorButtonAddZones->setVisible(withButtons);
    // Zones have no daily totals here: their inspector offers the two Add buttons but not the
    // reset.
    InspectorButtonResetTotals->setVisible(withButtons && ShownInspector != HaulRateInspector);
    // The materials inspector resets the total of one item, the order inspector the totals of the
    // order, so the text changes with the inspector.
    const QString reset = ShownInspector == ItemsInspector ? QStringLiteral("Reset Daily Total") : QStringLiteral("Reset Daily Totals");
    InspectorButtonResetTotals->setText(reset);
    InspectorButtonResetTotals->setToolTip(reset);
    for (QToolButton *button : {InspectorButtonAddMaterials, InspectorButtonAddZones, InspectorButtonResetTotals})
        button->setEnabled(browsing);
}

// An edit begun, posted or cancelled changes whether the buttons may be used, though not which of
// them are visible.
void TFrameEditorOrder::DataSource1StateChange()
{
    updateInspectorButtons();
}

// The numbers are those given to the buttons in buildLayout. Only 18 depends on the inspector: it
// triggers the order's action for an order and the item's action for a material, and does nothing
// elsewhere.
void TFrameEditorOrder::cxDBVerticalGrid1NavigatorButtonsButtonClick(int buttonIndex)
{
    Ui::RunShowingErrors([this, buttonIndex] {
        switch (buttonIndex) {
        case 16: OrderModule->AddMaterialsToOrder(); break;
        case 17: OrderModule->AddZonesToOrder(); break;
        case 18:
            if (ShownInspector == OrderInspector)
                OrderModule->ActionClearTodaysTotalsOrder->trigger();
            else if (ShownInspector == ItemsInspector)
                OrderModule->ActionClearTodaysTotalsItem->trigger();
            break;
        default: break;
        }
    });
}

// ---- focus and tabs ----

void TFrameEditorOrder::cxGridCustomerEnter()
{
    // Moving the focus between the inner widgets of the same list must not swap the inspector
    // again. The second test covers the case where nothing is shown and this inspector was never
    // made: both pointers are null, so the first test alone would take them for the same
    // inspector.
    if (ShownInspector != CustomerInspector || !CustomerInspector)
        showInspector(Area::Customers, &TFrameEditorOrder::ShowCustomerInspector);
}

void TFrameEditorOrder::cxGridOrderEnter()
{
    // The same double test as for the customers, with the order inspector.
    if (ShownInspector != OrderInspector || !OrderInspector)
        showInspector(Area::Orders, &TFrameEditorOrder::ShowOrderInspector);
}

// Shows the inspector that belongs to the current tab. It is called both for the focus entering a
// detail list and for a change of tab.
void TFrameEditorOrder::cxGridOrderDetailEnter()
{
    using Show = void (TFrameEditorOrder::*)();
    const Show shows[] = {&TFrameEditorOrder::ShowItemsInspector, &TFrameEditorOrder::ShowHaulRateInspector,
                          &TFrameEditorOrder::ShowPlacedAtInspector, &TFrameEditorOrder::ShowStationInspector,
                          &TFrameEditorOrder::ShowContactInspector};
    // With no current tab the index is -1 and the caption empty. It then matches none of the five
    // captions, and the line after the loop clears the inspector.
    const int level = cxGridOrderDetailTabs->currentIndex();
    const QString caption = cxGridOrderDetailTabs->tabText(level);
    for (int index = 0; index < 5; ++index) {
        if (caption == QLatin1String(detailCaptions[index])) {
            showInspector(Area::Details, shows[index]);
            return;
        }
    }
    showInspector(Area::Details, nullptr);
}

void TFrameEditorOrder::cxGridOrderDetailActiveTabChanged(int level)
{
    for (int index = 0; index < cxGridOrderDetail->levelCount(); ++index)
        cxGridOrderDetail->setLevelVisible(index, index == level);
    // The map shows the Location 1 rows only.
    const bool map = cxGridOrderDetailTabs->tabText(level) == QLatin1String("Location 1");
    // The two changes of visibility are bracketed so that the layout is arranged once and not
    // after each of them.
    dxLayoutControl1->beginUpdate();
    dxLayoutSplitterItemFrameMap->setVisible(map);
    dxLayoutGroupFrameMap->setVisible(map);
    dxLayoutControl1->endUpdate();
    // Clicking a tab does not put the focus into the list below it, so the inspector is switched
    // here and not by eventFilter.
    cxGridOrderDetailEnter();
}

// The map of the Location 1 rows, made on the group's first expansion.
void TFrameEditorOrder::dxLayoutGroupFrameMapExpanded()
{
    // Later expansions find the map already made; it keeps its data source and needs nothing more.
    if (MapFrame)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the cursor back however the method ends, also when making the map throws; otherwise the
    // wait cursor would stay on for the whole program.
    const struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    MapFrame = new TFrameMap(nullptr);
    dxLayoutItemFrameMap->replaceControl(MapFrame);
    cxLabelDummy->hide();
    // The division comes first and drops the remainder: a height of 850 gives 8 times 25, which is
    // 200 and not 212.
    MapFrame->resize(MapFrame->width(), dxLayoutControl1->height() / 100 * 25);
    const QWidget *main = Ui::MainForm();
    // Before there is a main form, the frame's own height serves as the measure.
    const int clientHeight = main ? main->height() : height();
    dxLayoutSplitterItemFrameMap->setPosition(MapGroupHeight(clientHeight));
    MapFrame->dxLayoutGroup1->setShowBorder(false);
    MapFrame->SetDataSource(OrderModule->DataSourcePlacedAt);
    // The focused row at once: at its coordinates, or looked up by its address when it has none.
    MapFrame->ShowCurrentRecord();
}

void TFrameEditorOrder::cxDBVerticalGrid1Resize(Ui::VerticalGrid *inspector)
{
    // The captions take the room they need, not half the inspector: a narrow inspector broke
    // "Phone 1" over two lines, its "1" alone on the second.
    Ui::FitCaptionColumn(inspector);
}

// Only observes: events are passed on to QFrame, so the watched widgets still handle them. It
// turns a release of the left button on a title into a caption click, a resize of an inspector
// into a refit of its captions, and a focus change into a change of inspector.
bool TFrameEditorOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const auto *label = qobject_cast<const QLabel *>(watched);
        // A release over a help link belongs to the link, and one that ends a text selection
        // belongs to the selection; neither counts as a click on the title.
        const bool onText = FHoveredTitleLink.isEmpty() && !(label && label->hasSelectedText());
        if (Ui::LayoutGroup *group = onText ? captionGroupOf(watched) : nullptr)
            emit group->captionClicked();
    }
    if (event->type() == QEvent::Resize) {
        if (auto *inspector = qobject_cast<Ui::VerticalGrid *>(watched))
            cxDBVerticalGrid1Resize(inspector);
    }
    if (event->type() == QEvent::FocusIn) {
        // Decides by which list contains the widget, so focus in an inner part of a grid counts as
        // focus in the list. The test on cxGridOrderDetail covers all five detail views, and the
        // current tab then tells which of them is meant.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == cxGridCustomerDBTableView1 || cxGridCustomerDBTableView1->isAncestorOf(widget)))
            cxGridCustomerEnter();
        else if (widget && (widget == cxGridOrderDBTableView1 || cxGridOrderDBTableView1->isAncestorOf(widget)))
            cxGridOrderEnter();
        else if (widget && cxGridOrderDetail->isAncestorOf(widget))
            cxGridOrderDetailEnter();
    }
    return QFrame::eventFilter(watched, event);
}

// ---- captions of the linked lists ----

void TFrameEditorOrder::cxGridCustomerDBTableView1FocusedRecordChanged()
{
    // Reads the current rows from the datasets and not from the grids, so the handler serves
    // record signals of the grid and data changes of both sources alike.
    const Data::Dataset *customers = OrderModule->DataSourceCustomer->dataSet();
    const Data::Field *customerField = customers && customers->isActive() ? customers->findField(QStringLiteral("customer_id")) : nullptr;
    // An empty dataset has fields but no row to read, so the ID is left empty and the caption ends
    // after its colon.
    const QString customerId = customerField && !customers->isEmpty() ? customerField->asString() : QString();
    const QString help = OnlineHelpAddress();
    dxFormattedLabelCustomers->setMarkup(
        QStringLiteral("[B][URL=%1?data_sources_tables_descriptions_customer_table.htm]Customer:[/URL] %2[/B]").arg(help, customerId));
    dxFormattedLabelOrders->setMarkup(
        QStringLiteral("[B][URL=%1?data_sources_tables_editors_order_editor.htm]Orders for Customer:[/URL] %2[/B]").arg(help, customerId));
    const Data::Dataset *orders = OrderModule->DataSourceOrder->dataSet();
    const Data::Field *orderField = orders && orders->isActive() ? orders->findField(QStringLiteral("contract_id")) : nullptr;
    const QString orderId = orderField && !orders->isEmpty() ? orderField->asString() : QString();
    // Without an order there is nothing the detail lists could belong to, so both the grid and its
    // tabs are disabled. They are enabled again as soon as a current order has an ID.
    cxGridOrderDetail->setEnabled(!orderId.isEmpty());
    cxGridOrderDetailTabs->setEnabled(!orderId.isEmpty());
    showChosenOrder(orderId);
}

// Moving between orders changes only the details' caption and the two Add actions. The enabled
// state of the detail lists is handled by the method above, which also runs on data changes of the
// orders.
void TFrameEditorOrder::cxGridOrderDBTableView1FocusedRecordChanged()
{
    const Data::Dataset *orders = OrderModule->DataSourceOrder->dataSet();
    const Data::Field *orderField = orders && orders->isActive() ? orders->findField(QStringLiteral("contract_id")) : nullptr;
    showChosenOrder(orderField && !orders->isEmpty() ? orderField->asString() : QString());
}

// An empty ID stands for no current order.
void TFrameEditorOrder::showChosenOrder(const QString &orderId)
{
    setOrderDetailsCaption(orderId);
    // Materials and zones are added to the order chosen: with none there is nothing to add to,
    // and the side bar's items would open nothing.
    ActionAddMaterialsToOrder->setEnabled(!orderId.isEmpty());
    ActionAddZonesToOrder->setEnabled(!orderId.isEmpty());
}

void TFrameEditorOrder::setOrderDetailsCaption(const QString &orderId)
{
    dxFormattedLabelOrderDetails->setMarkup(QStringLiteral("[B][URL=%1?data_sources_tables_editors_order_editor.htm]Details for Order:[/URL] %2[/B]")
                                                .arg(OnlineHelpAddress(), orderId));
}

void TFrameEditorOrder::cxGridOrderDetailDBTableViewStationColumnPosChanged(Ui::GridColumn *column)
{
    // The caller already picks the item column, but a null pointer or another column is still
    // ignored, since the filter below depends on this column alone.
    if (!column || column->fieldName != QLatin1String("item"))
        return;
    Data::Dataset *stations = OrderModule->DataSourceStation->dataSet();
    if (Data::Field *item = stations->findField(QStringLiteral("item")))
        item->setVisible(column->visible);
    // The filter is on exactly while the item column is visible. Hiding the column therefore
    // changes which rows the dataset shows, and not only how they look.
    stations->setFiltered(column->visible);
}

// ---- order and quote layouts ----

int TFrameEditorOrder::focusedOrderRowId() const
{
    const Data::Dataset *orders = OrderModule->DataSourceOrder->dataSet();
    const Data::Field *rowId = orders && orders->isActive() && !orders->isEmpty() ? orders->findField(QStringLiteral("row_id")) : nullptr;
    // Returns 0 when there is no order to name: the dataset is closed or empty, or has no row_id.
    // Preview and designer pass the value on as it is.
    return rowId ? rowId->asInteger() : 0;
}

// The parameter is both input and output: it refers to the member that remembers the quote's or
// the order's format, and the name read back from the report module replaces it.
void TFrameEditorOrder::PreviewWithFormat(QString &formatFile)
{
    TDMReportCustomQuote quote;
    quote.LoadQuoteFormat(formatFile);
    // The file chosen in the module's dialog is the format from now on, also when the preview
    // fails.
    formatFile = quote.QuoteFormatFileName;
    quote.PreviewQuote(focusedOrderRowId(), QString());
}

void TFrameEditorOrder::ActionReportDesignerExecute()
{
    TDMReportCustomQuote quote;
    quote.LoadQuoteFormat(QuoteFormatFileName);
    // Stored before the designer opens, so a format chosen on loading is kept even if designing
    // fails; it is read once more afterwards.
    QuoteFormatFileName = quote.QuoteFormatFileName;
    quote.DesignQuote(focusedOrderRowId(), QString());
    // The designer may have saved the layout under another name.
    QuoteFormatFileName = quote.QuoteFormatFileName;
}

// ---- file actions ----

void TFrameEditorOrder::ActionFileNewExecute()
{
    // New adds to whatever is inspected: a customer under the customer inspector, an order under
    // the order inspector, a material on the first detail tab. With no inspector or a closed
    // dataset nothing happens.
    if (Data::Dataset *dataset = DataSource1->dataSet(); dataset && dataset->isActive())
        dataset->insert();
}

void TFrameEditorOrder::ActionFileSaveExecute()
{
    // Save stores the text of a cell still open too; the keys stay in the cell.
    Ui::CommitOpenCellsWithin(this);
    Data::Dataset *dataset = DataSource1->dataSet();
    // The state is read after the open cells were committed, so a value typed a moment ago is
    // posted too. In browse state there is nothing to post and the step is skipped.
    if (dataset && (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert))
        dataset->post();
    // Only an order stored changes the sources; one not stored is open again as typed.
    if (DMLookupTables && dataset && dataset->state() == Data::DatasetState::Browse && !dataset->updatesPending())
        DMLookupTables->LoadSources();
}

// Asks while the user can still turn back: the question has a Cancel, and the answer goes to the
// caller. BeforeDestruction asks as well but does not use the result.
bool TFrameEditorOrder::AskToSaveChangesBeforeLeaving()
{
    // Text still in an open editor is not part of its row yet. It is handed over first, or the
    // question would overlook it.
    Ui::HandTypedValuesToTheirRows(this);
    return AskToSaveChanges(editedRows(), TSaveQuestion::YesNoCancel);
}

// The datasets that may hold unsaved changes, the inspected one first. It is removed before it is
// put in front so that the user is not asked about it twice: watched customers, orders and items
// with orders inspected become orders, customers, items.
QList<Data::Dataset *> TFrameEditorOrder::editedRows() const
{
    QList<Data::Dataset *> rows = FRefusedRowKeeper->Watched();
    if (Data::Dataset *inspected = DataSource1->dataSet()) {
        rows.removeAll(inspected);
        rows.prepend(inspected);
    }
    return rows;
}

// Saves what is to outlast the frame while the module and its datasets still exist. A failure to
// store the edits must not cost the user the layouts, so the exception is held back until these
// are written.
void TFrameEditorOrder::BeforeDestruction()
{
    if (FBeforeDestructionDone)
        return;
    // Set before the work starts, so an exception rethrown below does not make the destructor ask
    // and save a second time.
    FBeforeDestructionDone = true;
    std::exception_ptr postFailure;
    try {
        Ui::HandTypedValuesToTheirRows(this);
        AskToSaveChanges(editedRows());
    } catch (...) {
        // Catches every type, since the exception is not handled here but only kept for the end of
        // the method.
        postFailure = std::current_exception();
    }
    saveLayout();
    // The name is empty when AfterConstruction never ran, and then there is no place to write to.
    if (!UIFileName.isEmpty())
        Sys::IniFile().save(UIFileName);
    for (Ui::GridTableView *view : views())
        SaveGridLayout(view);
    // Reaches the caller, or the destructor's own catch, which shows it.
    if (postFailure)
        std::rethrow_exception(postFailure);
}
