#include "Agri/Screens/FrameTicketAgri.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableView>
#include <QTimer>

#include <algorithm>

#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Screens/FormTrafficSignal.h"
#include "Devices/Screens/ScaleNote.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Mail/Data/EmailSettingsNotices.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Cameras/Screens/FrameDevExpressCamera.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/LockWait.h"
#include "Database/ListsReadBeside.h"
#include "Database/ModuleEventWindow.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Settings/Store/AppSettings.h"
#include "Shell/TileScreens.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Data/Reactions/TicketMasterData.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Shared/PadWaitNote.h"
#include "Tickets/Screen/Shared/SidesToTheWidth.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ToolWindowShortcuts.h"

AgriCameraFrameFactory &AgriCameraFrame()
{
    static AgriCameraFrameFactory factory = [](QWidget *parent) -> QWidget * { return new TFrameDevExpressCamera(parent); };
    return factory;
}

TFrameTicketAgri::TFrameTicketAgri(QWidget *owner) : TFrameLayout(owner, QStringLiteral("FrameTicketAgri"))
{
    resize(1133, 762);
    setContentsMargins(12, 12, 12, 12);
    createActions();
    createMenus();
    createControls();
    createLayout();
    // Loaded: the manual-weight warning waits for a manual weight.
    dxLayoutItemImageManualWeightWarning->setVisible(false);
    cxCheckBoxManualScaleWeight->setChecked(false);

    FWeighOutSettings = std::make_unique<TWeighOutSettings>();
    {
        TAppSettings appSettings;
        MeasurementSystem = appSettings.GetMeasurementSystem();
    }
    SelectedTickets.clear();
    buildTransOutList();
    AllowInOut = FWeighOutSettings->GetAllowInOut();
    if (AllowInOut)
        buildWeighedInList();
    createDataModule();
    buildByNumberMenu();
    selectDefaultTicketTable();
    if (FieldTicketUnit)
        FieldTicketUnit->setAsString(FWeighOutSettings->DefaultTicketUnit);
    openMasterData();
    fillPrinters();
    bindDataSources();
    bindTicketControls();
    installComposing();
    installLookupHandlers();
    applyInOutVisibility();
    for (auto [item, allowed] : {std::pair{dxLayoutItemTrailer1, FWeighOutSettings->GetAllowTrailer1()},
                                 std::pair{dxLayoutItemTrailer1Tare, FWeighOutSettings->GetAllowTrailer1()},
                                 std::pair{dxLayoutItemTrailer2, FWeighOutSettings->GetAllowTrailer2()},
                                 std::pair{dxLayoutItemTrailer2Tare, FWeighOutSettings->GetAllowTrailer2()}})
        item->setVisible(allowed);
    ActionEnableTareEditing->setChecked(TWeighOutSettings::IsTextFlagSet(FWeighOutSettings->TareEditingEnabled));
    // The truck list holds no trailers; a truck whose type was never set is a truck.
    if (TDMTruck *trucks = FDMTicketsAgriPrint->DMTruck)
        if (Data::Dataset *list = trucks->DataSourceTruck->dataSet()) {
            list->setFilter(QStringLiteral("vehicle_type IS NULL OR vehicle_type <> 'TRAILER'"));
            list->setFiltered(true);
        }
    if (DMLookupTables)
        DMLookupTables->LocateMeasurementUnit(MeasurementSystem == 1 ? QStringLiteral("lb") : QStringLiteral("kg"));
    dxLayoutGroupItemsMaterials->setItemIndex(0);
    ApplyTotalsFont();
    cxDateEditDailyTotalsFilterDate->setDate(QDate::currentDate());
    openTrafficSignal();
    UseLastCustomer = UseLastContract = UseLastContractItem = UseLastZone = true;
    applyWeighedBy();
    // The weight panel names this computer's unit from the start, not only once the scale opens
    // a moment later: the wider captions would then widen the ticket's side and narrow the lists.
    // They follow the unit list when it is read again.
    ShowWeightUnitsInCaptions();
    if (DMLookupTables)
        connect(DMLookupTables, &TDMLookupTables::UnitsCopied, this, &TFrameTicketAgri::ShowWeightsInTheListsUnits);
    for (QAction *update : {ActionUpdateTruck, ActionUpdateTrailer1, ActionUpdateTrailer2, ActionUpdateCustomer, ActionUpdateContract,
                            ActionUpdateItem, ActionUpdateMaterial})
        update->setEnabled(true);
    // No order yet: the "Order Item" tab waits for one, the material is chosen on "New Item".
    dxLayoutGroupOrderItems->setEnabled(false);
    dxLayoutGroupItemsMaterials->setItemIndex(1);
    HideLayoutGroupBorders(dxLayoutControlFrameLayout);
    connect(cxLookupComboBoxDailyTotalsTableName, &QComboBox::currentIndexChanged, this,
            &TFrameTicketAgri::cxLookupComboBoxDailyTotalsTableNamePropertiesChange);
    cxLookupComboBoxDailyTotalsTableNamePropertiesChange();
    initTotalsViews();
    // Offered while mail is set up, and from the moment it is (here or by another copy of the
    // program), for a screen opened before.
    EmailSettingsNotices::Follow(ActionEmailTodaysTotals);
    openCameraFrame();
    initWeighing();
    initTotals();
    initPrinting();
    initCompleting();
    initWeighOut();
    initEmail();
    followOtherComputers();
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) { MessageHandler(message); });
}

void TFrameTicketAgri::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    // The group keeps the state it was left in, unless trucks wait in it.
    if (AllowInOut && !dxLayoutGroupWeighedIn->isExpanded() && FDMWeighedIn && !FDMWeighedIn->QueryWeighedIn->isEmpty())
        dxLayoutGroupWeighedIn->setExpanded(true);
    // A panel closed, folded or opened changes what the column needs.
    connect(dxLayoutControlFrameLayout, &Ui::LayoutControl::layoutChanged, this, &TFrameTicketAgri::fitLeftColumnSoon);
    // Its lists and the ticket need about 1,100 pixels side by side: on a narrower page (a
    // 1024-pixel monitor) the ticket comes first, whole with its buttons, and the lists below it,
    // the loads weighed in and the terminal's transactions first, with their navigators in view,
    // side by side where one above the other they would leave the live weight only half shown.
    FSides = std::make_unique<TSidesToTheWidth>(dxLayoutControlFrameLayout, dxLayoutGroupMain, dxLayoutGroupLeft, dxLayoutGroupRight,
                                                QList<Ui::LayoutGroup *>{dxLayoutGroupWeighedIn, dxLayoutGroupTransOut}, dxGaugeControl1);
    connect(dxLayoutControlFrameLayout, &Ui::LayoutControl::layoutChanged, this, [this] {
        if (!Ui::IsTerminating() && FSides)
            FSides->arrange();
        giveTheListsRoomSoon();
    });
    // The row of the ticket's commands as it stays once the scale connects: shown later, the
    // chooser or the note would make it go on in a further line under the operator's pointer.
    ShowScaleChoiceAsSetUp(dxLayoutItemScaleName, cxLabelNoData, dxLayoutItemNoData);
    FrameResize();
    // The lists and settings have filled in what comes with every ticket.
    rememberTicketAsItCame();
}

void TFrameTicketAgri::rememberTicketAsItCame()
{
    FTicketAsItCame.Remember(DataSourceTicketScratchPad ? DataSourceTicketScratchPad->dataSet() : nullptr);
}

bool TFrameTicketAgri::AskToLeaveTheTicket()
{
    return FTicketAsItCame.AskToLeave(this, DataSourceTicketScratchPad ? DataSourceTicketScratchPad->dataSet() : nullptr, cxDBMemoNote);
}

void TFrameTicketAgri::BeforeDestruction()
{
    // The layout is kept as designed or customised, not as a narrow page arranged it; the page
    // is not laid out again on its way out: its window may be going already.
    dxLayoutControlFrameLayout->closeForGood();
    if (FSides)
        FSides->stop();
    TFrameLayout::BeforeDestruction();
}

TFrameTicketAgri::~TFrameTicketAgri()
{
    BeforeDestruction();
    FListEvents.reset();
    removeLookupHandlers();
    TimerOpenScale->stop();
    SelectedTickets.clear();
    // The hosted frames leave their places before the places go.
    for (Ui::LayoutItem *place : {dxLayoutItemVerticalGrid, dxLayoutItemFFrameQGridWeighedIn, dxLayoutItemFFrameQGridTransOut, dxLayoutItemDevExCamera})
        if (place && place->control() && place->control() != LabelRecordInspectors)
            place->replaceControl(nullptr);
    if (FDMScale) {
        FDMScale->SetGaugeScale(nullptr);
        FDMScale.reset();
    }
    qDeleteAll(FFieldLinks);
    FFieldLinks.clear();
    delete WeighedInGrid;
    WeighedInGrid = nullptr;
    delete TransOutGrid;
    TransOutGrid = nullptr;
    delete FolderMonitor;
    FolderMonitor = nullptr;
    for (Data::DataSource *source : findChildren<Data::DataSource *>(QString(), Qt::FindDirectChildrenOnly))
        source->setDataSet(nullptr);
    FDMTicketsAgriPrint.reset();
    FDMWeighedIn.reset();
    if (SplitWeighWindow) {
        SplitWeighWindow->close();
        delete SplitWeighWindow.data();
    }
    delete TrafficSignalForm.data();
    qDeleteAll(RecordInspectors);
    RecordInspectors.clear();
    delete CameraFrame.data();
    FWeighOutSettings.reset();
}

void TFrameTicketAgri::createDataModule()
{
    FDMTicketsAgriPrint.reset(new TDMTicketsAgriPrint(nullptr));
    TDMTicketsAgriPrint *dm = FDMTicketsAgriPrint.get();
    // Today's quantities are the tickets' net in this screen's invoice unit.
    dm->SetTodaysQuantityUnit(FWeighOutSettings->DefaultInvoiceUnit);
    // The report module holds the Print action back while it prints or previews.
    dm->DMReportCustomTicketAgri->SetPrintAction(ActionPrintTicket);
    // The weighed-by list of the new row is that of the default table (as the register finds
    // it), so the ticket list names it before the row opens; the totals table choice sets it
    // again.
    if (Data::Dataset *tables = dm->DataSourceTicketNumber->dataSet(); tables && tables->isActive()) {
        const Data::Field *name = tables->findField(QStringLiteral("table_name"));
        QString table;
        for (int row = 0; name && row < tables->recordCount() && table.isEmpty(); ++row)
            if (tables->valueAt(row, name).toString().compare(FWeighOutSettings->DefaultTicketTable, Qt::CaseInsensitive) == 0)
                table = tables->valueAt(row, name).toString();
        if (table.isEmpty() && name && !tables->isEmpty())
            table = tables->valueAt(0, name).toString();
        if (TicketTableFamily::IsUsableRegisteredName(table)) {
            dm->QueryTicket->macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
            // The loads weighed out and through go there: their insert query is read now, not
            // in the window's thread at the first of them.
            TicketInsert::Ready(dm->QueryTicketPrint, table);
        }
    }
    // Left closed while another computer holds the ticket table: the first load begins by itself
    // once the pad is read.
    if (TPadWaitNote::OpenPad(this, dm->QueryTicketScratchPad, padTicketTable(), [this] { beginFirstLoadOnceThePadIsRead(); }))
        dm->QueryTicketScratchPad->append();
    takeFieldReferences();
    TicketNumberList = dm->DataSourceTicketNumber->dataSet();
    TicketPrinterList = dm->DataSourceTicketNumberPrinter->dataSet();
    RegisterTableName = TicketNumberList ? TicketNumberList->findField(QStringLiteral("table_name")) : nullptr;
    if (RegisterTableName)
        RegisterTableName->setReadOnly(true);
}

// The ticket table the next load goes to, as the pad waits for it: the one the ticket tables'
// choice names, else the site's default.
QString TFrameTicketAgri::padTicketTable() const
{
    const Data::Macro *chosen = FDMTicketsAgriPrint ? FDMTicketsAgriPrint->QueryTicket->findMacro(QStringLiteral("table_name")) : nullptr;
    if (chosen && !chosen->value().isEmpty())
        return chosen->value();
    return FWeighOutSettings ? FWeighOutSettings->DefaultTicketTable : QString();
}

// What the opening gives the first load, given once its pad is read: a new load with the
// screen's unit and the one operator there is, the load then as it came.
void TFrameTicketAgri::beginFirstLoadOnceThePadIsRead()
{
    ActionTicketNew->trigger();
    if (FieldTicketUnit && FWeighOutSettings)
        FieldTicketUnit->setAsString(FWeighOutSettings->DefaultTicketUnit);
    applyWeighedBy();
    rememberTicketAsItCame();
}

void TFrameTicketAgri::takeFieldReferences()
{
    Data::Dataset *pad = FDMTicketsAgriPrint ? FDMTicketsAgriPrint->QueryTicketScratchPad : nullptr;
    const auto field = [pad](const char *name) { return pad && pad->isActive() ? pad->findField(QLatin1String(name)) : nullptr; };
    // In the order of the row's columns that the reactions read and write.
    const std::pair<QPointer<Data::Field> *, const char *> cached[] = {
        {&FieldTruckID, "truck_id"}, {&FieldTare, "tare"}, {&FieldTrailer1, "trailer_1"}, {&FieldTrailer1Tare, "trailer_1_tare"},
        {&FieldTrailer2, "trailer_2"}, {&FieldTrailer2Tare, "trailer_2_tare"}, {&FieldManualTare, "manual_tare"},
        {&FieldCustomerID, "customer_id"}, {&FieldContractID, "contract_id"}, {&FieldPurchaseOrder, "purchase_order"},
        {&FieldCompanyID, "company_id"}, {&FieldItem, "item"}, {&FieldMaterialCode, "material_code"}, {&FieldSource, "source"},
        {&FieldItemCostCode, "item_cost_code"}, {&FieldZone, "zone"}, {&FieldVehicleType, "vehicle_type"},
        {&FieldTicketUnit, "ticket_unit"}, {&FieldWeighedBy, "weighed_by"}, {&FieldPlacedAt, "placed_at"}, {&FieldStation, "station"},
        {&FieldNote, "note"}, {&FieldNet, "net"}, {&FieldTicketDate, "ticket_date"}, {&FieldManualGross, "manual_gross"},
        {&FieldOverload, "overload"}, {&FieldConversionFactor1, "conversion_factor_1"}, {&FieldConversionFactor2, "conversion_factor_2"},
        {&FieldItemQty, "item_qty"}, {&FieldItemUom, "item_uom"}, {&FieldMoisture, "moisture"}, {&FieldShrinkage, "shrinkage"},
        {&FieldDryingCost, "drying_cost"},
    };
    for (const auto &[reference, name] : cached)
        *reference = field(name);
}

void TFrameTicketAgri::openMasterData()
{
    TDMTicketsAgriPrint *dm = FDMTicketsAgriPrint.get();
    if (dm->DMTruck)
        dm->DMTruck->OpenQueries();
    if (dm->DMOrder && dm->DMOrder->OpenQueries)
        dm->DMOrder->OpenQueries();
}

void TFrameTicketAgri::fillPrinters()
{
    cxComboBoxPrinters->clear();
    cxComboBoxPrinters->addItems(Report::ReportPrinters());
    cxComboBoxPrinters->setCurrentIndex(cxComboBoxPrinters->count() > 0 ? 0 : -1);
}

void TFrameTicketAgri::bindDataSources()
{
    TDMTicketsAgriPrint *dm = FDMTicketsAgriPrint.get();
    const auto datasetOf = [](const Data::DataSource *source) { return source ? source->dataSet() : nullptr; };
    TDMTruck *trucks = dm->DMTruck;
    if (trucks) {
        _DataSourceTruck->setDataSet(datasetOf(trucks->DataSourceTruck));
        _DataSourceTrailer1->setDataSet(datasetOf(trucks->DataSourceTrailer1));
        _DataSourceTrailer2->setDataSet(datasetOf(trucks->DataSourceTrailer2));
        DriverSignatureSource = trucks->DataSourceDriverSignatureNull;
    }
    if (TTicketOrderLists *order = dm->DMOrder.get()) {
        _DataSourceCustomer->setDataSet(datasetOf(order->DataSourceCustomer));
        _DataSourceContract->setDataSet(datasetOf(order->DataSourceOrder));
        _DataSourceItems->setDataSet(datasetOf(order->DataSourceItems));
        _DataSourceItemTotals->setDataSet(datasetOf(order->DataSourceItemTotals));
        _DataSourceMaterial->setDataSet(datasetOf(order->DataSourceMaterial));
        _DataSourcePlacedAt->setDataSet(datasetOf(order->DataSourcePlacedAt));
        _DataSourceStation->setDataSet(datasetOf(order->DataSourceStation));
        _DataSourceZone->setDataSet(datasetOf(order->DataSourceZoneDistinct));
    }
    DataSourceTicketScratchPad->setDataSet(dm->QueryTicketScratchPad);
    connect(_DataSourceTruck, &Data::DataSource::stateChange, this, &TFrameTicketAgri::_DataSourceTruckStateChange);
    connect(_DataSourceTrailer1, &Data::DataSource::stateChange, this, &TFrameTicketAgri::_DataSourceTrailer1StateChange);
    connect(_DataSourceTrailer2, &Data::DataSource::stateChange, this, &TFrameTicketAgri::_DataSourceTrailer2StateChange);
    connect(_DataSourceCustomer, &Data::DataSource::stateChange, this, &TFrameTicketAgri::_DataSourceCustomerStateChange);
    connect(_DataSourceContract, &Data::DataSource::stateChange, this, &TFrameTicketAgri::_DataSourceContractStateChange);
    connect(_DataSourceMaterial, &Data::DataSource::dataChange, this, &TFrameTicketAgri::_DataSourceMaterialDataChange);
}

Ui::FieldLink *TFrameTicketAgri::link(QWidget *editor, const QString &fieldName)
{
    auto *made = new Ui::FieldLink(editor, DataSourceTicketScratchPad, fieldName);
    FFieldLinks.append(made);
    return made;
}

void TFrameTicketAgri::applyInOutVisibility()
{
    for (Ui::LayoutItemBase *item : std::initializer_list<Ui::LayoutItemBase *>{dxLayoutSplitterWeighedIn, dxLayoutGroupWeighedIn,
                                                                                 dxLayoutItemFFrameQGridWeighedIn, dxLayoutItemBtnWeighIn})
        item->setVisible(AllowInOut);
}

void TFrameTicketAgri::applyWeighedBy()
{
    Data::Query *users = FDMTicketsAgriPrint->QueryWeighedBy;
    const int count = users->isActive() ? users->recordCount() : 0;
    if (count == 1 && FieldWeighedBy) {
        users->first();
        Data::Dataset *pad = FieldWeighedBy->dataSet();
        if (pad->state() == Data::DatasetState::Browse)
            pad->edit();
        FieldWeighedBy->setValue(users->fieldByName(QStringLiteral("weighed_by"))->value());
    } else if (count > 1 && FieldWeighedBy) {
        FieldWeighedBy->clear();
    }
    dxLayoutItemWeighedBy->setVisible(count > 1);
}

void TFrameTicketAgri::openTrafficSignal()
{
    const QString address = FWeighOutSettings->IODeviceIPAddress;
    if (address.isEmpty())
        return;
    auto *form = new TFormTrafficSignal(this);
    TrafficSignalForm = form;
    form->OpenDevice(address);
    Ui::CarryShortcuts(this, form);
    form->show();
}

void TFrameTicketAgri::openCameraFrame()
{
    if (!FWeighOutSettings->WebCameraCaptureEnabled || !AgriCameraFrame())
        return;
    QWidget *frame = AgriCameraFrame()(this);
    if (!frame)
        return;
    CameraFrame = frame;
    if (auto *cameras = qobject_cast<TFrameDevExpressCamera *>(frame))
        cameras->ActionCamerasRefresh->trigger();
    dxLayoutItemDevExCamera->replaceControl(frame);
    dxLayoutGroupDevExCamera->setVisible(true);
}

void TFrameTicketAgri::ApplyTotalsFont()
{
    QFont bold = font();
    bold.setBold(true);
    for (QLabel *label : {cxDBLabelLoadsToday, cxDBLabelQuantityToday, cxDBLabelLoadsToDate, cxDBLabelQuantityToDate})
        label->setFont(bold);
}

int TFrameTicketAgri::CenteredOffset(int screenWidth, bool keepCentered)
{
    if (!keepCentered || screenWidth <= 1366)
        return 0;
    return (screenWidth - screenWidth * 8500 / 10000) / 2;
}

void TFrameTicketAgri::FrameResize()
{
    if (Ui::IsTerminating())
        return;
    FSideOffset = CenteredOffset(width(), ActionLayoutKeepCentered->isChecked());
    // The offsets go round the layout's content, inside its scrolling area.
    QWidget *content = dxLayoutControlFrameLayout->widget();
    if (QLayout *layout = content ? content->layout() : nullptr) {
        const QMargins margins = layout->contentsMargins();
        layout->setContentsMargins(FSideOffset, margins.top(), FSideOffset, margins.bottom());
    }
    alignOrderItemSpacer();
    if (FSides)
        FSides->arrange();
    fitLeftColumnSoon();
}

namespace {
// The least the inspector and the weighed-in list give up to on a short screen: the list keeps
// three loads whole with its navigator.
constexpr int InspectorLeastHeight = 100;
constexpr int WeighedInRowsLeastInView = 3;
} // namespace

void TFrameTicketAgri::fitLeftColumnSoon()
{
    // After the layout has placed what changed.
    QTimer::singleShot(0, this, &TFrameTicketAgri::fitLeftColumn);
}

void TFrameTicketAgri::fitLeftColumn()
{
    const QWidget *content = dxLayoutControlFrameLayout->widget();
    const auto *left = dxLayoutControlFrameLayout->findChild<QWidget *>(dxLayoutGroupLeft->objectName());
    if (!content || !left || !left->isVisible())
        return;
    const auto *inspectorPanel = dxLayoutControlFrameLayout->findChild<QWidget *>(dxLayoutGroupInspector->objectName());
    const bool inspector = inspectorPanel && inspectorPanel->isVisible() && dxLayoutGroupInspector->isExpanded();
    const bool list = WeighedInGrid && WeighedInGrid->isVisible();
    // What the column needs against the height the screen shows it (what lies round the column
    // in the content stays as it is).
    const int room = dxLayoutControlFrameLayout->viewport()->height() - (content->height() - left->height());
    const int spare = room - left->minimumSizeHint().height();
    const int given = spare + (inspector ? dxLayoutGroupInspector->height() : 0) + (list ? WeighedInGrid->minimumHeight() : 0);
    if (list) {
        const int least = inspector ? InspectorLeastHeight : 0;
        const Ui::GridTableView *view = WeighedInGrid->cxGridFrameQGridDBTableView1;
        const int listLeast = WeighedInGrid->minimumSizeHint().height() - view->minimumSizeHint().height()
                              + view->leastHeightShowingRows(WeighedInRowsLeastInView);
        WeighedInGrid->setMinimumHeight(std::clamp(given - least, std::min(listLeast, WeighedInListHeight), WeighedInListHeight));
    }
    if (inspector)
        dxLayoutGroupInspector->setHeight(
            std::clamp(given - (list ? WeighedInGrid->minimumHeight() : 0), InspectorLeastHeight, InspectorHeight));
    // The page's view has its height only once the layout has placed it (the frame is resized
    // before its layout control is): the stacked ticket's box is fitted to it, and to the list's
    // height just given, here again.
    if (FSides && !Ui::IsTerminating())
        FSides->arrange();
    placeTheGaugeCaption();
    giveTheListsRoomForTheirIds();
}

// Beside the lists the gauge's caption ("Scale weight:") stands above it: before it, it took the
// width the day's totals lack on an office's monitor (a record's ID, the figures after shrink),
// where the ticket's side has height to spare. Stacked on a narrow page the ticket's side has the
// page's width, and its height is what is short: the caption goes back before the gauge.
void TFrameTicketAgri::placeTheGaugeCaption()
{
    auto *gauge = qobject_cast<Ui::LayoutItem *>(dxLayoutControlFrameLayout->findItem(QStringLiteral("dxLayoutItemGauge")));
    const bool sideBySide = FSides && !FSides->stacked();
    if (gauge && gauge->isCaptionAbove() != sideBySide && !Ui::IsTerminating())
        gauge->setCaptionAbove(sideBySide);
}

// The room the Daily Totals list lacks for its columns whole, its texts that shorten (the
// descriptions beside the records' IDs) shortened as far as they go: the ID is what the operator
// reads a day's row by, and it does not shorten.
int TFrameTicketAgri::totalsRoomLackingForIds() const
{
    auto *view = qobject_cast<Ui::GridTableView *>(cxGridTotalsByDate->activeView());
    if (!view || !view->isVisible() || !view->options.columnAutoWidth)
        return 0;
    const auto *header = qobject_cast<const Ui::GridHeaderView *>(view->table()->horizontalHeader());
    if (!header)
        return 0;
    // A shortened text keeps a few letters beside its ellipsis, as the list shortens it.
    const int fewLetters = 8 * view->table()->fontMetrics().averageCharWidth();
    int needs = 0;
    for (int logical = 0; logical < view->columnCount(); ++logical) {
        const Ui::GridColumn *column = view->column(logical);
        if (header->isSectionHidden(logical))
            continue;
        if (column->widthChosen) {
            needs += header->sectionSize(logical);
            continue;
        }
        const int whole = std::max({int(column->minWidth), 1, column->contentWidth});
        needs += column->shortensWhenNarrow ? std::min(whole, std::max({int(column->minWidth), header->wholeCaptionWidth(logical), fewLetters})) : whole;
    }
    return needs - view->table()->viewport()->width();
}

// The least the ticket's side keeps beside the lists: its own, and, while the scale's note ("No
// scale is set up", "No data") is hidden, room for the note beside the widest of the commands in
// their row. The row goes on in further lines where its commands are wider together than the
// side, so a line that wide takes the note wherever it falls: shown later, the note neither
// widens the ticket's side nor narrows the lists beside it.
int TFrameTicketAgri::ticketSideLeastWidth(const QWidget *ticketSide) const
{
    const int least = ticketSide->minimumSizeHint().width();
    const auto *row = dxLayoutControlFrameLayout->findChild<QWidget *>(dxLayoutControl1Group14->objectName());
    if (!row || !row->isVisible() || cxLabelNoData->isVisible() || row->width() <= 0)
        return least;
    const int spacing = row->layout() ? std::max(0, row->layout()->spacing()) : 0;
    // What lies round the row in the ticket's side (its margins, its scroll bar) stays as it is.
    const int aroundTheRow = ticketSide->width() - row->width();
    return std::max(least, aroundTheRow + row->minimumSizeHint().width() + ScaleNoteWidth(cxLabelNoData) + spacing);
}

// The lists have the width the ticket's side leaves them: side by side, the ticket's side gives
// up what the day's columns lack, down to its least (the scale's note counted, shown or not).
// Not kept as the site's layout (an operator's drag of the splitter is): a narrower page may
// scroll the day's columns sideways.
void TFrameTicketAgri::giveTheListsRoomForTheirIds()
{
    if (!FSides || FSides->stacked() || Ui::IsTerminating())
        return;
    QWidget *lists = dxLayoutControlFrameLayout->findChild<QWidget *>(dxLayoutGroupLeft->objectName());
    QSplitter *panes = nullptr;
    QWidget *pane = lists;
    while (pane && !(panes = qobject_cast<QSplitter *>(pane->parentWidget())))
        pane = pane->parentWidget();
    if (!panes || panes->count() != 2 || panes->indexOf(pane) != 0)
        return;
    watchTheListsPanes(panes);
    QList<int> widths = panes->sizes();
    const int ticketLeast = ticketSideLeastWidth(panes->widget(1));
    const int keptForTheNote = std::max(0, std::min(ticketLeast - widths[1], widths[0] - lists->minimumSizeHint().width()));
    const int given = std::max(0, std::min(totalsRoomLackingForIds(), widths[1] - ticketLeast));
    if (keptForTheNote == 0 && given == 0)
        return;
    widths[0] += given - keptForTheNote;
    widths[1] -= given - keptForTheNote;
    panes->setSizes(widths);
}

// A splitter the layout made anew takes its first width after this screen's own resize: it is
// given the lists' room once it has it, and again at each width it is given (not at a drag of
// its handle, which moves the panes, not the splitter).
void TFrameTicketAgri::watchTheListsPanes(QSplitter *panes)
{
    if (FListsPanes == panes)
        return;
    if (FListsPanes)
        FListsPanes->removeEventFilter(this);
    FListsPanes = panes;
    panes->installEventFilter(this);
}

bool TFrameTicketAgri::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FListsPanes && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        giveTheListsRoomSoon();
    return TFrameLayout::eventFilter(watched, event);
}

void TFrameTicketAgri::giveTheListsRoomSoon()
{
    // Once the splitter has divided its new width, or the columns have taken theirs: once for
    // all the columns a fit resized.
    if (FListsRoomPending)
        return;
    FListsRoomPending = true;
    QTimer::singleShot(0, this, [this] {
        FListsRoomPending = false;
        giveTheListsRoomForTheirIds();
    });
}

void TFrameTicketAgri::alignOrderItemSpacer()
{
    // The order-item fields line up with the captions above them once the order item is laid out.
    const QWidget *order = cxDBLookupComboBoxContractID;
    if (order->isVisible() && order->parentWidget())
        dxLayoutEmptySpaceItemOrderItemsNewItem->setProperty("spacerWidth", order->x());
}

void TFrameTicketAgri::resizeEvent(QResizeEvent *event)
{
    TFrameLayout::resizeEvent(event);
    FrameResize();
}

void TFrameTicketAgri::ActionLayoutKeepCenteredExecute()
{
    FrameResize();
}

void TFrameTicketAgri::ActionLayoutResetExecute()
{
    TFrameLayout::ActionLayoutResetExecute();
}

void TFrameTicketAgri::ActionFontZoomInExecute()
{
    ApplyTotalsFont();
    alignOrderItemSpacer();
}

void TFrameTicketAgri::ActionFontZoomOutExecute()
{
    ApplyTotalsFont();
    alignOrderItemSpacer();
}

void TFrameTicketAgri::ActionFontZoomResetExecute()
{
    ApplyTotalsFont();
    alignOrderItemSpacer();
}

void TFrameTicketAgri::ActionFontChooseExecute()
{
    TFrameLayout::ActionFontChooseExecute();
    ApplyTotalsFont();
    alignOrderItemSpacer();
}

void TFrameTicketAgri::ActionEnableTareEditingExecute()
{
    const bool on = ActionEnableTareEditing->isChecked();
    for (QLineEdit *tare : {cxDBTextEditTare, cxDBTextEditTrailer1Tare, cxDBTextEditTrailer2Tare})
        Ui::LayoutControl::setControlEnabled(tare, on);
}

void TFrameTicketAgri::clickInspectorButton(int button)
{
    auto *inspector = qobject_cast<Ui::VerticalGrid *>(dxLayoutItemVerticalGrid->control());
    if (!inspector || !inspector->dataSource())
        return;
    Data::Dataset *record = inspector->dataSource()->dataSet();
    if (!record || !record->isActive())
        return;
    switch (Ui::DBNavigator::Button(button)) {
    case Ui::DBNavigator::Button::Insert:
        record->insert();
        break;
    case Ui::DBNavigator::Button::Post:
        if (record->state() != Data::DatasetState::Browse)
            record->post();
        break;
    case Ui::DBNavigator::Button::Cancel:
        record->cancel();
        break;
    case Ui::DBNavigator::Button::Refresh:
        // Beside the window: another computer may hold the record's table just then.
        if (auto *query = qobject_cast<Data::Query *>(record); query && record->state() == Data::DatasetState::Browse)
            RefreshBesideTheWindow(*query, QStringLiteral("Reading the record again..."));
        else
            record->refresh();
        break;
    case Ui::DBNavigator::Button::Delete:
        record->deleteRecord();
        break;
    default:
        break;
    }
}

void TFrameTicketAgri::ActionFileNewExecute()
{
    clickInspectorButton(int(Ui::DBNavigator::Button::Insert));
}
void TFrameTicketAgri::ActionFileSaveExecute()
{
    clickInspectorButton(int(Ui::DBNavigator::Button::Post));
}
void TFrameTicketAgri::ActionFileCancelExecute()
{
    clickInspectorButton(int(Ui::DBNavigator::Button::Cancel));
}
void TFrameTicketAgri::ActionUndoExecute()
{
    clickInspectorButton(int(Ui::DBNavigator::Button::Refresh));
}
void TFrameTicketAgri::ActionFileDeleteExecute()
{
    clickInspectorButton(int(Ui::DBNavigator::Button::Delete));
}

void TFrameTicketAgri::refreshWeighedInVehicles(int which)
{
    if (!AllowInOut || !FDMWeighedIn || !FDMWeighedIn->DMTruck)
        return;
    TTicketMasterData &lists = *FDMWeighedIn->DMTruck;
    const QPointer<Data::DataSource> sources[] = {lists.Trucks, lists.Trailer1, lists.Trailer2};
    Data::Dataset *list = sources[which] ? sources[which]->dataSet() : nullptr;
    if (!list || !list->isActive())
        return;
    // Beside the window: another computer may take the truck table just then. Held past the lock
    // wait, the list keeps the vehicles it shows: a store that met the same hold tells it, and
    // the next store or change reads the list again.
    try {
        RefreshListsBesideTheWindow({list}, QStringLiteral("Reading the vehicles again..."));
    } catch (const Data::DbError &error) {
        const Data::Connection *connection = DMDatabase ? DMDatabase->GetConnection() : nullptr;
        if (!connection || !TLockWait::IsLockTimeout(error, connection->rdbmsKind()))
            throw;
    }
}

void TFrameTicketAgri::refreshWeighedInVehiclesOnceStored(Data::DataSource *source, int which)
{
    // A post leaves the list browsing before its change is applied: read now, the weighed-in
    // vehicles would show what is about to be replaced, and the read would wait on the rows the
    // apply is about to write. They are read once the apply beside the window is over.
    Data::Dataset *list = source->dataSet();
    if (!list || !list->updatesPending()) {
        refreshWeighedInVehicles(which);
        return;
    }
    QTimer::singleShot(0, this, [this, which] { WhenSideWorkEnds(this, [this, which] { refreshWeighedInVehicles(which); }); });
}

void TFrameTicketAgri::_DataSourceTruckStateChange(Data::DataSource *source)
{
    if (source->state() != Data::DatasetState::Browse)
        return;
    refreshWeighedInVehiclesOnceStored(source, 0);
    ActionUpdateTruck->trigger();
}

void TFrameTicketAgri::_DataSourceTrailer1StateChange(Data::DataSource *source)
{
    if (source->state() != Data::DatasetState::Browse)
        return;
    refreshWeighedInVehiclesOnceStored(source, 1);
    ActionUpdateTrailer1->trigger();
}

void TFrameTicketAgri::_DataSourceTrailer2StateChange(Data::DataSource *source)
{
    if (source->state() != Data::DatasetState::Browse)
        return;
    refreshWeighedInVehiclesOnceStored(source, 2);
    ActionUpdateTrailer2->trigger();
}

void TFrameTicketAgri::_DataSourceCustomerStateChange(Data::DataSource *source)
{
    if (source->state() == Data::DatasetState::Browse)
        ActionUpdateCustomer->trigger();
}

void TFrameTicketAgri::_DataSourceContractStateChange(Data::DataSource *source)
{
    if (source->state() == Data::DatasetState::Browse)
        ActionUpdateContract->trigger();
}

void TFrameTicketAgri::connectHandler(QAction *action, void (TFrameTicketAgri::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] { Ui::RunShowingErrors([this, handler] { (this->*handler)(); }); });
}

void RegisterAgriTicketScreen()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * { return Ui::Create<TFrameTicketAgri>(context.mainWindow); };
    screen.listsTheTicketTables = true;
    screen.afterShow = [](QWidget *page, TTileScreenContext &) {
        if (auto *agri = qobject_cast<TFrameTicketAgri *>(page))
            agri->TimerOpenScale->start();
    };
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) {
        auto *agri = qobject_cast<TFrameTicketAgri *>(page);
        return !agri || agri->AskToLeaveTheTicket();
    };
    TileScreens::Register(QStringLiteral("TFrameTicketAgri"), std::move(screen));
}
