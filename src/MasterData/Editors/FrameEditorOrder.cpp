#include "MasterData/Editors/FrameEditorOrder.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Grids/InitQGridMasterData.h"
#include "Grids/InitQGridOrders.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridColumnRules.h"
#include "Grids/QGridHelpers.h"
#include "Database/DMLookupTables.h"
#include "Helper/DMSystem.h"
#include "Helper/OnlineHelp.h"
#include "Helper/SkinHelpers.h"
#include "Media/DMEmailSettings.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Query.h"
#include "Platform/Sys/IniFile.h"
#include "Platform/Sys/Privileges.h"
#include "Platform/Ui/ActionList.h"
#include "Platform/Ui/DBNavigator.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/Component.h"
#include "Platform/Ui/Grid.h"
#include "Platform/Ui/GridColumn.h"
#include "Platform/Ui/GridTableView.h"
#include "Platform/Ui/MarkupLabel.h"
#include "Platform/Ui/MessageDialog.h"
#include "Platform/Ui/VerticalGrid.h"
#include "Reports/Quotes/DMReportCustomQuote.h"
#include "Settings/DMFolderUtils.h"

namespace {

const char *const detailCaptions[] = {"Materials", "Zones", "Location 1", "Location 2", "Contacts"};

// The customer columns the order editor leaves out: the customer is picked here, not edited.
const char *const hiddenCustomerColumns[] = {
    "addr1", "addr2", "city", "province", "postal_code", "credit_limit", "balance", "invoice_unit", "payment_terms", "pct_discount",
    "unit_price_discount", "material_taxes_payable", "delivery_taxes_payable", "phone1_description", "phone1", "phone2_description",
    "phone2", "contact_name", "contact_email", "contact_other", "ticket_table", "ticket_unit", "company_id", "print_ticket",
    "print_barcode", "print_daily_total", "print_contract_total", "print_cash_sale_details", "location_latitude", "location_longitude"};

const QString layoutSection = QStringLiteral("Layout");

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setLineWidth(3);
    line->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    return line;
}

// One list area: the separator mark on the left, then the title line (mark image and the
// caption label) over the grid.
QWidget *listArea(QWidget *parent, QFrame *&mark, QLabel *&image, Ui::MarkupLabel *&title, QWidget *grid, QWidget *above = nullptr)
{
    auto *area = new QWidget(parent);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    mark = separator(area);
    row->addWidget(mark);
    auto *column = new QVBoxLayout;
    auto *titleLine = new QHBoxLayout;
    title = new Ui::MarkupLabel(area);
    image = new QLabel(QStringLiteral("\u25C0"), area);
    titleLine->addWidget(title);
    titleLine->addWidget(image);
    titleLine->addStretch();
    column->addLayout(titleLine);
    if (above)
        column->addWidget(above);
    column->addWidget(grid, 1);
    row->addLayout(column, 1);
    return area;
}

Ui::GridTableView *makeView(const QString &name, QWidget *parent)
{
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
    view->options.editing = false;
    view->options.appending = false;
    view->options.deleting = false;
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
    OrderModule = Ui::Create<TDMOrder>(nullptr);
    DataSource1 = new Data::DataSource(nullptr, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    buildLayout();
    createActions();
}

TFrameEditorOrder::~TFrameEditorOrder()
{
    if (!FBeforeDestructionDone) {
        try {
            BeforeDestruction();
        } catch (const std::exception &error) {
            Ui::ShowException(error);
        }
    }
    DataSource1->setDataSet(nullptr);
    for (Ui::VerticalGrid *inspector : {CustomerInspector, OrderInspector, ItemsInspector, HaulRateInspector, PlacedAtInspector,
                                        StationInspector, ContactInspector}) {
        if (inspector)
            inspector->setDataSource(nullptr);
        delete inspector;
    }
    for (Ui::GridTableView *view : views())
        view->setDataSource(nullptr);
    delete OrderModule;
}

QList<Ui::GridTableView *> TFrameEditorOrder::views() const
{
    return {cxGridCustomerDBTableView1,         cxGridOrderDBTableView1,
            cxGridOrderDetailDBTableViewItems,  cxGridOrderDetailDBTableViewHaulRate,
            cxGridOrderDetailDBTableViewPlacedAt, cxGridOrderDetailDBTableViewStation,
            cxGridOrderDetailDBTableViewContact};
}

void TFrameEditorOrder::guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

// ---- construction ----

void TFrameEditorOrder::buildLayout()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    dxLayoutSplitterInspector = new QSplitter(Qt::Horizontal, this);
    dxLayoutSplitterInspector->setObjectName(QStringLiteral("dxLayoutSplitterInspector"));
    root->addWidget(dxLayoutSplitterInspector);

    dxLayoutSplitterItemCustomers = new QSplitter(Qt::Vertical, dxLayoutSplitterInspector);
    dxLayoutSplitterItemCustomers->setObjectName(QStringLiteral("dxLayoutGroupGrids"));

    cxGridCustomer = new Ui::Grid(this);
    cxGridCustomer->setObjectName(QStringLiteral("cxGridCustomer"));
    cxGridCustomer->setToolTip(QStringLiteral("List of Customers"));
    cxGridCustomerDBTableView1 = makeView(QStringLiteral("cxGridCustomerDBTableView1"), cxGridCustomer);
    cxGridCustomer->addLevel(QStringLiteral("cxGridCustomerLevel1"), cxGridCustomerDBTableView1);
    dxLayoutSplitterItemCustomers->addWidget(
        listArea(this, dxLayoutSeparatorItem1, dxLayoutItemCustomersImage, dxFormattedLabelCustomers, cxGridCustomer));

    dxLayoutGroupOrders = dxLayoutSplitterOrderDetail = new QSplitter(Qt::Vertical, dxLayoutSplitterItemCustomers);
    dxLayoutSplitterOrderDetail->setObjectName(QStringLiteral("dxLayoutGroupOrders"));
    cxGridOrder = new Ui::Grid(this);
    cxGridOrder->setObjectName(QStringLiteral("cxGridOrder"));
    cxGridOrder->setToolTip(QStringLiteral("List of Orders for current Customer"));
    cxGridOrderDBTableView1 = makeView(QStringLiteral("cxGridOrderDBTableView1"), cxGridOrder);
    cxGridOrder->addLevel(QStringLiteral("cxGridOrderLevel1"), cxGridOrderDBTableView1);
    dxLayoutSplitterOrderDetail->addWidget(
        listArea(this, dxLayoutSeparatorItem2, dxLayoutItemOrdersImage, dxFormattedLabelOrders, cxGridOrder));

    cxGridOrderDetail = new Ui::Grid(this);
    cxGridOrderDetail->setObjectName(QStringLiteral("cxGridOrderDetail"));
    cxGridOrderDetail->setToolTip(QStringLiteral("Details for the current Order"));
    cxGridOrderDetailTabs = new QTabBar(this);
    cxGridOrderDetailTabs->setObjectName(QStringLiteral("cxGridOrderDetailTabs"));
    cxGridOrderDetailDBTableViewItems = makeView(QStringLiteral("cxGridOrderDetailDBTableViewItems"), cxGridOrderDetail);
    cxGridOrderDetailDBTableViewHaulRate = makeView(QStringLiteral("cxGridOrderDetailDBTableViewHaulRate"), cxGridOrderDetail);
    cxGridOrderDetailDBTableViewPlacedAt = makeView(QStringLiteral("cxGridOrderDetailDBTableViewPlacedAt"), cxGridOrderDetail);
    cxGridOrderDetailDBTableViewStation = makeView(QStringLiteral("cxGridOrderDetailDBTableViewStation"), cxGridOrderDetail);
    cxGridOrderDetailDBTableViewContact = makeView(QStringLiteral("cxGridOrderDetailDBTableViewContact"), cxGridOrderDetail);
    const Ui::GridTableView *detailViews[] = {cxGridOrderDetailDBTableViewItems, cxGridOrderDetailDBTableViewHaulRate,
                                              cxGridOrderDetailDBTableViewPlacedAt, cxGridOrderDetailDBTableViewStation,
                                              cxGridOrderDetailDBTableViewContact};
    for (int level = 0; level < 5; ++level) {
        cxGridOrderDetail->addLevel(QStringLiteral("cxGridOrderDetailLevel%1").arg(level + 1), const_cast<Ui::GridTableView *>(detailViews[level]));
        cxGridOrderDetail->setLevelVisible(level, level == 0);
        cxGridOrderDetailTabs->addTab(QLatin1String(detailCaptions[level]));
    }
    auto *detailsArea = new QWidget(this);
    auto *detailsColumn = new QVBoxLayout(detailsArea);
    detailsColumn->setContentsMargins(0, 0, 0, 0);
    detailsColumn->setSpacing(0);
    detailsColumn->addWidget(cxGridOrderDetailTabs);
    detailsColumn->addWidget(cxGridOrderDetail, 1);
    dxLayoutGroupOrderDetailsGrid = listArea(this, dxLayoutSeparatorItem3, dxLayoutItemOrderDetailsImage, dxFormattedLabelOrderDetails, detailsArea);
    dxLayoutSplitterOrderDetail->addWidget(dxLayoutGroupOrderDetailsGrid);

    dxLayoutGroupRight = new QWidget(dxLayoutSplitterInspector);
    dxLayoutGroupRight->setObjectName(QStringLiteral("dxLayoutGroupRight"));
    auto *right = new QVBoxLayout(dxLayoutGroupRight);
    right->setContentsMargins(4, 0, 0, 0);
    cxLabelTableName = new QLabel(dxLayoutGroupRight);
    cxLabelTableName->setVisible(false);
    dxLayoutGroupInspector = new Ui::MarkupLabel(dxLayoutGroupRight);
    dxLayoutGroupInspector->setObjectName(QStringLiteral("dxLayoutGroupInspector"));
    right->addWidget(dxLayoutGroupInspector);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &hint, int index) {
        auto *tool = new QToolButton(dxLayoutGroupRight);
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
    right->addLayout(buttons);
    dxLayoutItemVerticalGrid = new QWidget(dxLayoutGroupRight);
    dxLayoutItemVerticalGrid->setObjectName(QStringLiteral("dxLayoutItemVerticalGrid"));
    auto *inspectorPlace = new QVBoxLayout(dxLayoutItemVerticalGrid);
    inspectorPlace->setContentsMargins(0, 0, 0, 0);
    right->addWidget(dxLayoutItemVerticalGrid, 1);
    dxLayoutGroupRight->setMaximumWidth(std::max(640, dxLayoutGroupRight->maximumWidth()));

    // The lists scroll sideways rather than widen the window past the screen.
    for (QWidget *grid : {static_cast<QWidget *>(cxGridCustomer), static_cast<QWidget *>(cxGridOrder), static_cast<QWidget *>(cxGridOrderDetail),
                          static_cast<QWidget *>(cxGridOrderDetailTabs)}) {
        grid->setMinimumWidth(0);
        grid->setSizePolicy(QSizePolicy::Ignored, grid->sizePolicy().verticalPolicy());
    }
    dxLayoutSplitterItemCustomers->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    connect(cxGridOrderDetailTabs, &QTabBar::currentChanged, this, &TFrameEditorOrder::cxGridOrderDetailActiveTabChanged);
    connect(DataSource1, &Data::DataSource::stateChange, this, &TFrameEditorOrder::DataSource1StateChange);
    // Entering a grid shows its list's inspector.
    for (QWidget *grid : {static_cast<QWidget *>(cxGridCustomerDBTableView1), static_cast<QWidget *>(cxGridOrderDBTableView1)}) {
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
    ActionExport = ActionList1->add(QStringLiteral("ActionExport"), QStringLiteral("Export..."), QStringLiteral("Export"));
    ActionImport = ActionList1->add(QStringLiteral("ActionImport"), QStringLiteral("Import..."), QStringLiteral("Import..."));
    ActionLayoutReset = ActionList1->add(QStringLiteral("ActionLayoutReset"), QStringLiteral("Reset"));
    // The list's actions are the frame's children: the frame carries their shortcuts.
    for (QAction *action : ActionList1->actions()) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    connect(ActionFileNew, &QAction::triggered, this, [this] { guarded([this] { ActionFileNewExecute(); }); });
    connect(ActionFileSave, &QAction::triggered, this, [this] { guarded([this] { ActionFileSaveExecute(); }); });
    connect(ActionSchedule, &QAction::triggered, this, [this] { OrderModule->ActionSchedule->trigger(); });
    connect(ActionAddMaterialsToOrder, &QAction::triggered, this, [this] { guarded([this] { OrderModule->AddMaterialsToOrder(); }); });
    connect(ActionAddZonesToOrder, &QAction::triggered, this, [this] { guarded([this] { OrderModule->AddZonesToOrder(); }); });
    connect(ActionExport, &QAction::triggered, this, [this] { guarded([this] { OrderModule->ExportTables(); }); });
    connect(ActionImport, &QAction::triggered, this, [this] { guarded([this] { OrderModule->ImportTables(); }); });
    connect(ActionLayoutReset, &QAction::triggered, this, [this] { guarded([this] { ActionLayoutResetExecute(); }); });
    connect(ActionFilePrint, &QAction::triggered, this, [this] { ActionPrintQuote->trigger(); });
    connect(ActionPrintQuote, &QAction::triggered, this, [this] { guarded([this] { PreviewWithFormat(QuoteFormatFileName); }); });
    connect(ActionPrintOrder, &QAction::triggered, this, [this] { guarded([this] { PreviewWithFormat(OrderFormatFileName); }); });
    connect(ActionReportDesigner, &QAction::triggered, this, [this] { guarded([this] { ActionReportDesignerExecute(); }); });

    // The frame's own actions that the main window's side bar does not carry.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({ActionPrintOrder, ActionPrintQuote});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionLayoutReset);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) { PopupMenu1->popup(mapToGlobal(position)); });
}

void TFrameEditorOrder::AfterConstruction()
{
    setLayoutFolder();
    LayoutFileName = QDir(LayoutFolder).filePath(objectName() + QStringLiteral("_layout.ini"));
    loadLayout();
    UIFileName = QDir(LayoutFolder).filePath(objectName() + QStringLiteral("_ui.ini"));
    OrderModule->OpenQueries();
    setupCustomerGrid();
    setupDetailViews();
    showInspector(Area::Customers, &TFrameEditorOrder::ShowCustomerInspector);
    for (Ui::GridTableView *view : views())
        LoadGridLayout(view);
    if (cxGridCustomerDBTableView1->columnCount() > 0)
        ApplyGridBestFit(cxGridCustomerDBTableView1);
    markArea(Area::Customers);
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
    connect(OrderModule->DataSourceOrder, &Data::DataSource::dataChange, this, [this](Data::DataSource *, Data::Field *field) {
        if (!field)
            cxGridCustomerDBTableView1FocusedRecordChanged();
    });
    cxGridCustomerDBTableView1FocusedRecordChanged();
    ActionReportDesigner->setEnabled(Sys::IsUserInAdministratorsGroup() || Sys::IsProcessElevated());
}

void TFrameEditorOrder::setLayoutFolder()
{
    const QString base = TDMFolderUtils().GetLayoutFolder();
    LayoutFolder = QDir(base).filePath(objectName());
    if (!QFileInfo(LayoutFolder).isDir() && !QDir(base).mkdir(objectName()))
        LayoutFolder = base;
}

QByteArray TFrameEditorOrder::layoutState() const
{
    Sys::IniFile ini;
    ini.setValue(layoutSection, QStringLiteral("Inspector"), QString::fromLatin1(dxLayoutSplitterInspector->saveState().toBase64()));
    ini.setValue(layoutSection, QStringLiteral("Customers"), QString::fromLatin1(dxLayoutSplitterItemCustomers->saveState().toBase64()));
    ini.setValue(layoutSection, QStringLiteral("OrderDetail"), QString::fromLatin1(dxLayoutSplitterOrderDetail->saveState().toBase64()));
    ini.setValue(layoutSection, QStringLiteral("OrderFileName"), OrderFormatFileName);
    ini.setValue(layoutSection, QStringLiteral("QuoteFileName"), QuoteFormatFileName);
    return ini.toText();
}

void TFrameEditorOrder::applyLayoutState(const QByteArray &state)
{
    const Sys::IniFile ini = Sys::IniFile::parse(state);
    const auto restore = [&ini](QSplitter *splitter, const char *key) {
        const QString text = ini.value(layoutSection, QLatin1String(key));
        if (!text.isEmpty())
            splitter->restoreState(QByteArray::fromBase64(text.toLatin1()));
    };
    restore(dxLayoutSplitterInspector, "Inspector");
    restore(dxLayoutSplitterItemCustomers, "Customers");
    restore(dxLayoutSplitterOrderDetail, "OrderDetail");
    OrderFormatFileName = ini.value(layoutSection, QStringLiteral("OrderFileName"));
    QuoteFormatFileName = ini.value(layoutSection, QStringLiteral("QuoteFileName"));
}

void TFrameEditorOrder::loadLayout()
{
    LayoutStream = layoutState();
    if (QFileInfo(LayoutFileName).isFile()) {
        // A file that cannot be read leaves the designed layout.
        QFile file(LayoutFileName);
        if (file.open(QIODevice::ReadOnly))
            applyLayoutState(file.readAll());
    }
    const QString reports = QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"));
    if (OrderFormatFileName.isEmpty())
        OrderFormatFileName = QDir(reports).filePath(QStringLiteral("Order.fr3"));
    if (QuoteFormatFileName.isEmpty())
        QuoteFormatFileName = QDir(reports).filePath(QStringLiteral("Quote.fr3"));
}

void TFrameEditorOrder::saveLayout() const
{
    if (LayoutFileName.isEmpty())
        return;
    QString error;
    if (!Sys::IniFile::parse(layoutState()).save(LayoutFileName, &error))
        throw VdError(QStringLiteral("The screen layout could not be saved to %1: %2").arg(QDir::toNativeSeparators(LayoutFileName), error));
}

void TFrameEditorOrder::ActionLayoutResetExecute()
{
    QFile::remove(LayoutFileName);
    applyLayoutState(LayoutStream);
    FrameResize();
}

void TFrameEditorOrder::setupCustomerGrid()
{
    Ui::GridTableView *view = cxGridCustomerDBTableView1;
    InitQGridCustomer(cxGridCustomer, view, OrderModule->CustomerModule);
    readOnlyList(view);
    ShowGroupByBox(view, false);
    view->clearSelection();
    for (int index = 0; index < view->columnCount(); ++index) {
        Ui::GridColumn *column = view->column(index);
        for (const char *hidden : hiddenCustomerColumns) {
            if (column->fieldName.compare(QLatin1String(hidden), Qt::CaseInsensitive) == 0)
                column->visible = false;
        }
        if (column->fieldName == QLatin1String("pr_rule_name")) {
            column->repositoryItem = nullptr;
            column->properties = Ui::EditProperties();
        }
    }
    view->columnsChanged();
}

void TFrameEditorOrder::setupDetailViews()
{
    using Setup = bool (*)(Ui::Grid *, Ui::GridTableView *, QObject *);
    const std::pair<Ui::GridTableView *, Setup> setups[] = {
        {cxGridOrderDBTableView1, InitQGridOrder},
        {cxGridOrderDetailDBTableViewItems, InitQGridOrderItem},
        {cxGridOrderDetailDBTableViewHaulRate, InitQGridHaulRate},
        {cxGridOrderDetailDBTableViewPlacedAt, InitQGridPlacedAt},
        {cxGridOrderDetailDBTableViewStation, InitQGridStation},
        {cxGridOrderDetailDBTableViewContact, InitQGridOrderContact},
    };
    for (const auto &[view, setup] : setups) {
        setup(view == cxGridOrderDBTableView1 ? cxGridOrder : cxGridOrderDetail, view, OrderModule);
        readOnlyList(view);
        ShowGroupByBox(view, false);
        view->options.editButtonsForFocusedRecord = false;
        view->clearSelection();
    }
    // A column shown or hidden through the header's quick customisation.
    connect(cxGridOrderDetailDBTableViewStation, &Ui::GridTableView::headerMenuItemClicked, this, [this] {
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
    return QDir(LayoutFolder).filePath(view->objectName() + QStringLiteral("_grid.ini"));
}

void TFrameEditorOrder::LoadGridLayout(Ui::GridTableView *view)
{
    const QString fileName = GridLayoutFileName(view);
    if (QFileInfo(fileName).isFile()) {
        view->restoreLayout(Sys::IniFile::load(fileName), true, true);
        return;
    }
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

Ui::VerticalGrid *TFrameEditorOrder::makeInspector(Ui::VerticalGrid *&inspector, const std::function<void(Ui::VerticalGrid *)> &rows)
{
    if (!inspector) {
        inspector = new Ui::VerticalGrid(nullptr);
        rows(inspector);
        SetVerticalGridStandardOptions(inspector);
    }
    return inspector;
}

void TFrameEditorOrder::trackInspector(Ui::VerticalGrid *inspector, const QString &title)
{
    cxLabelTableName->setText(title);
    dxLayoutGroupInspector->setMarkup(FormatInspectorTitle(title));
    DataSource1->setDataSet(inspector->dataSet());
    ShownInspector = inspector;
    updateInspectorButtons();
}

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
                                     InitVerticalGridFromFields(grid, OrderModule->DataSourceContact);
                                     TDMSystem *system = GetDMSystem();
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
                                                 row->repositoryItem = item;
                                         }
                                     }
                                     grid->rowsChanged();
                                 }),
                   QStringLiteral("Contacts"));
}

void TFrameEditorOrder::markArea(Area area)
{
    const std::tuple<Area, QLabel *, QFrame *> marks[] = {{Area::Customers, dxLayoutItemCustomersImage, dxLayoutSeparatorItem1},
                                                          {Area::Orders, dxLayoutItemOrdersImage, dxLayoutSeparatorItem2},
                                                          {Area::Details, dxLayoutItemOrderDetailsImage, dxLayoutSeparatorItem3}};
    for (const auto &[which, image, line] : marks) {
        image->setVisible(which == area);
        // The separator keeps its place so the lists do not move; only its colour tells.
        line->setStyleSheet(which == area ? QStringLiteral("color: palette(highlight);") : QStringLiteral("color: transparent;"));
    }
}

void TFrameEditorOrder::showInspector(Area area, void (TFrameEditorOrder::*show)())
{
    markArea(area);
    QLayout *place = dxLayoutItemVerticalGrid->layout();
    if (ShownInspector) {
        ShownInspector->hide();
        place->removeWidget(ShownInspector);
        ShownInspector->setParent(nullptr);
    }
    ShownInspector = nullptr;
    DataSource1->setDataSet(nullptr);
    if (!show) {
        updateInspectorButtons();
        return;
    }
    (this->*show)();
    ShownInspector->setParent(dxLayoutItemVerticalGrid);
    place->addWidget(ShownInspector);
    ShownInspector->setRowHeaderWidth(std::max(120, dxLayoutItemVerticalGrid->width() / 2));
    ShownInspector->show();
}

void TFrameEditorOrder::updateInspectorButtons()
{
    const bool withButtons = ShownInspector && (ShownInspector == OrderInspector || ShownInspector == ItemsInspector || ShownInspector == HaulRateInspector);
    const Data::Dataset *dataset = DataSource1->dataSet();
    const bool browsing = dataset && dataset->state() == Data::DatasetState::Browse;
    InspectorButtonAddMaterials->setVisible(withButtons);
    InspectorButtonAddZones->setVisible(withButtons);
    InspectorButtonResetTotals->setVisible(withButtons && ShownInspector != HaulRateInspector);
    InspectorButtonResetTotals->setToolTip(ShownInspector == ItemsInspector ? QStringLiteral("Reset Daily Total")
                                                                             : QStringLiteral("Reset Daily Totals"));
    for (QToolButton *button : {InspectorButtonAddMaterials, InspectorButtonAddZones, InspectorButtonResetTotals})
        button->setEnabled(browsing);
}

void TFrameEditorOrder::DataSource1StateChange()
{
    updateInspectorButtons();
}

void TFrameEditorOrder::cxDBVerticalGrid1NavigatorButtonsButtonClick(int buttonIndex)
{
    guarded([this, buttonIndex] {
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
    if (ShownInspector != CustomerInspector || !CustomerInspector)
        showInspector(Area::Customers, &TFrameEditorOrder::ShowCustomerInspector);
}

void TFrameEditorOrder::cxGridOrderEnter()
{
    if (ShownInspector != OrderInspector || !OrderInspector)
        showInspector(Area::Orders, &TFrameEditorOrder::ShowOrderInspector);
}

void TFrameEditorOrder::cxGridOrderDetailEnter()
{
    using Show = void (TFrameEditorOrder::*)();
    const Show shows[] = {&TFrameEditorOrder::ShowItemsInspector, &TFrameEditorOrder::ShowHaulRateInspector,
                          &TFrameEditorOrder::ShowPlacedAtInspector, &TFrameEditorOrder::ShowStationInspector,
                          &TFrameEditorOrder::ShowContactInspector};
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
    cxGridOrderDetailEnter();
}

bool TFrameEditorOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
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
    const Data::Dataset *customers = OrderModule->DataSourceCustomer->dataSet();
    const Data::Field *customerField = customers && customers->isActive() ? customers->findField(QStringLiteral("customer_id")) : nullptr;
    const QString customerId = customerField && !customers->isEmpty() ? customerField->asString() : QString();
    const QString help = OnlineHelpAddress();
    dxFormattedLabelCustomers->setMarkup(
        QStringLiteral("[B][URL=%1?data_sources_tables_descriptions_customer_table.htm]Customer:[/URL] %2[/B]").arg(help, customerId));
    dxFormattedLabelOrders->setMarkup(
        QStringLiteral("[B][URL=%1?data_sources_tables_editors_order_editor.htm]Orders for Customer:[/URL] %2[/B]").arg(help, customerId));
    const Data::Dataset *orders = OrderModule->DataSourceOrder->dataSet();
    const Data::Field *orderField = orders && orders->isActive() ? orders->findField(QStringLiteral("contract_id")) : nullptr;
    const QString orderId = orderField && !orders->isEmpty() ? orderField->asString() : QString();
    cxGridOrderDetail->setEnabled(!orderId.isEmpty());
    cxGridOrderDetailTabs->setEnabled(!orderId.isEmpty());
    setOrderDetailsCaption(orderId);
}

void TFrameEditorOrder::cxGridOrderDBTableView1FocusedRecordChanged()
{
    const Data::Dataset *orders = OrderModule->DataSourceOrder->dataSet();
    const Data::Field *orderField = orders && orders->isActive() ? orders->findField(QStringLiteral("contract_id")) : nullptr;
    setOrderDetailsCaption(orderField && !orders->isEmpty() ? orderField->asString() : QString());
}

void TFrameEditorOrder::setOrderDetailsCaption(const QString &orderId)
{
    dxFormattedLabelOrderDetails->setMarkup(QStringLiteral("[B][URL=%1?data_sources_tables_editors_order_editor.htm]Details for Order:[/URL] %2[/B]")
                                                .arg(OnlineHelpAddress(), orderId));
}

void TFrameEditorOrder::cxGridOrderDetailDBTableViewStationColumnPosChanged(Ui::GridColumn *column)
{
    if (!column || column->fieldName != QLatin1String("item"))
        return;
    Data::Dataset *stations = OrderModule->DataSourceStation->dataSet();
    if (Data::Field *item = stations->findField(QStringLiteral("item")))
        item->setVisible(column->visible);
    stations->setFiltered(column->visible);
}

// ---- sizes ----

int TFrameEditorOrder::OrdersGroupHeight(int clientHeight)
{
    // Single-precision factors, the product truncated: 1000 gives 600.
    return int(double(clientHeight) * double(0.6f));
}

int TFrameEditorOrder::DetailsGroupHeight(int clientHeight)
{
    return OrdersGroupHeight(clientHeight) / 2;
}

int TFrameEditorOrder::RightGroupWidth(int clientWidth)
{
    // 0.45 in single precision is a little under 0.45: 1000 gives 449.
    return int(double(clientWidth) * double(0.45f));
}

void TFrameEditorOrder::FrameResize()
{
    const QWidget *main = Ui::MainForm();
    const QSize client = main ? main->size() : size();
    const int right = RightGroupWidth(client.width());
    dxLayoutSplitterInspector->setSizes({std::max(0, width() - right), right});
    const int orders = OrdersGroupHeight(client.height());
    const int details = DetailsGroupHeight(client.height());
    dxLayoutSplitterItemCustomers->setSizes({std::max(0, height() - orders), orders});
    dxLayoutSplitterOrderDetail->setSizes({std::max(0, orders - details), details});
}

void TFrameEditorOrder::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FrameResize();
}

// ---- order and quote layouts ----

int TFrameEditorOrder::focusedOrderRowId() const
{
    const Data::Dataset *orders = OrderModule->DataSourceOrder->dataSet();
    const Data::Field *rowId = orders && orders->isActive() && !orders->isEmpty() ? orders->findField(QStringLiteral("row_id")) : nullptr;
    return rowId ? rowId->asInteger() : 0;
}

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
    QuoteFormatFileName = quote.QuoteFormatFileName;
    quote.DesignQuote(focusedOrderRowId(), QString());
    // The designer may have saved the layout under another name.
    QuoteFormatFileName = quote.QuoteFormatFileName;
}

// ---- file actions ----

void TFrameEditorOrder::ActionFileNewExecute()
{
    if (Data::Dataset *dataset = DataSource1->dataSet(); dataset && dataset->isActive())
        dataset->insert();
}

void TFrameEditorOrder::ActionFileSaveExecute()
{
    Data::Dataset *dataset = DataSource1->dataSet();
    if (dataset && (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert))
        dataset->post();
    if (DMLookupTables)
        DMLookupTables->LoadSources();
}

void TFrameEditorOrder::BeforeDestruction()
{
    if (FBeforeDestructionDone)
        return;
    FBeforeDestructionDone = true;
    std::exception_ptr postFailure;
    Data::Dataset *dataset = DataSource1->dataSet();
    if (dataset && (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert)) {
        if (Ui::MessageDlg(QStringLiteral("Save changes?"), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) == Ui::mrYes) {
            try {
                dataset->post();
            } catch (...) {
                postFailure = std::current_exception();
            }
        } else {
            dataset->cancel();
        }
    }
    saveLayout();
    if (!UIFileName.isEmpty())
        Sys::IniFile().save(UIFileName);
    for (Ui::GridTableView *view : views())
        SaveGridLayout(view);
    if (postFailure)
        std::rethrow_exception(postFailure);
}
