// The terminal frame: its components, construction, the settings and switches applied after
// it, opening and closing the scale, the grids' views, the keyboard, the instructions panel,
// the process log and teardown.
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"

#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QToolButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Platform/Ui/Core/ScaledFont.h"
#include "Database/Log/DMLog.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Scale/DMScale.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Controls/ActivityIndicator.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/Led.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Shell/TileScreens.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/DMUnattended.h"
#include "Unattended/Common/Screens/KioskNamedParts.h"
#include "Unattended/Common/Screens/KioskWizardButtons.h"
#include "Unattended/Common/Screens/PrintPage.h"
#include "Unattended/Common/Screens/SelectionListViews.h"
#include "Unattended/Common/Screens/SelectionGrid.h"
#include "Unattended/Common/Screens/VisitActions.h"
#include "Unattended/Common/Screens/VisitTimers.h"
#include "Unattended/Common/Screens/KioskScaleHookup.h"
#include "Unattended/Common/Screens/StationProcessLog.h"
#include "Unattended/Common/Screens/StationSettings.h"
#include "Unattended/Common/Screens/StationStart.h"
#include "Unattended/Common/Screens/StationTile.h"
#include "Unattended/Common/Screens/StationZeroPage.h"

static void initTerminalSignalResources()
{
    Q_INIT_RESOURCE(TrafficSignal);
}

namespace {

const char *const DefaultCancelMessage = "Are you sure you want to cancel this operation?\n\n";

// One selection page: its grid, the list behind it and the columns it shows.
struct SelectionPage {
    int page;
    const char *grid;
    QList<TSelectionGrid::Column> columns;
};

const QList<SelectionPage> &SelectionPages()
{
    static const QList<SelectionPage> pages = {
        {TFrameUnattendedTouch2::PageVehicleType, "cxGridVehicleType", {{"type", "Vehicle Type", true, true}}},
        {TFrameUnattendedTouch2::PageOwner, "cxGridOwner", {{"owner", "Carrier/Owner", true, true}}},
        {TFrameUnattendedTouch2::PageTruck,
         "cxGridTruck",
         {{"truck_id", "Truck ID", true, true},
          {"vehicle_type", "Vehicle Type", true, true},
          {"owner", "Carrier/Owner", true, true},
          {"description", "Description", true, true},
          {"tare_shown", "Tare", true, true},
          {"tare_date", "Last tared", true, true}}},
        {TFrameUnattendedTouch2::PageCustomer,
         "cxGridCustomer",
         {{"customer_id", "Customer ID", true, true},
          {"name", "Name", false, true},
          {"addr1", "Address 1", false, true},
          {"addr2", "Address 2", false, false},
          {"addr3", "Address 3", false, true}}},
        {TFrameUnattendedTouch2::PageOrder,
         "cxGridOrder",
         {{"contract_id", "Order ID", true, true}, {"owner", "Owner", true, true}, {"description", "Description", true, true}}},
        {TFrameUnattendedTouch2::PageOrderItem,
         "cxGridOrderItem",
         {{"item", "Item ID", true, true}, {"material_code", "Material ID", true, true}, {"description", "Description", true, true}}},
        {TFrameUnattendedTouch2::PageZone, "cxGridZone", {{"zone", "Zone", true, true}, {"description", "Description", true, true}}},
    };
    return pages;
}

int SelectionIndexOfPage(int page)
{
    return TSelectionGrid::IndexOfPage(SelectionPages(), page);
}

} // namespace

TFrameUnattendedTouch2::TFrameUnattendedTouch2(QWidget *owner)
    : TFrameUnattendedTouch2(owner, Profile{QStringLiteral("TFrameUnattendedTouch2"), QStringLiteral("DMUnattended")}, Texts(),
                             [] { return Ui::Create<TDMUnattended>(nullptr); })
{
}

TFrameUnattendedTouch2::TFrameUnattendedTouch2(QWidget *owner, const Profile &profile, const Texts &texts, const DataModuleMaker &makeDataModule)
    : TFrameUnattendedCardStation(owner, profile), FTexts(texts), FCancelMessage(QString::fromLatin1(DefaultCancelMessage))
{
    initTerminalSignalResources();
    MakeCardReaderDataAndCameras([this, &makeDataModule] { FDMUnattended.reset(makeDataModule()); });
    buildActions();
    buildTimers();
    buildLayout();
}

TFrameUnattendedTouch2::~TFrameUnattendedTouch2()
{
    if (!FBeingDestroyed)
        BeforeDestruction();
    FLayoutViews.clear();
    FTableViews.clear();
    FDMUnattended.reset();
    ReleaseCamerasAndCardReader();
}

void TFrameUnattendedTouch2::buildActions()
{
    TVisitActions::Make(this);
    PopupMenuViewMode = new QMenu(this);
    PopupMenuViewMode->setObjectName(QStringLiteral("PopupMenuViewMode"));
    ActionGroupViewMode = TKioskNamedParts::ViewModes(this, PopupMenuViewMode,
                                                      {{&ActionlvvmSingleRecord, "ActionlvvmSingleRecord", tr("Single Record"), 0},
                                                       {&ActionlvvmSingleRow, "ActionlvvmSingleRow", tr("Single Row"), 1},
                                                       {&ActionlvvmMultiRow, "ActionlvvmMultiRow", tr("Multi Row"), 2},
                                                       {&ActionlvvmSingleColumn, "ActionlvvmSingleColumn", tr("Single Column"), 3},
                                                       {&ActionlvvmMultiColumn, "ActionlvvmMultiColumn", tr("Multi Column"), 4},
                                                       {&ActionlvvmCarousel, "ActionlvvmCarousel", tr("Carousel"), 5}},
                                                      [this](int mode, int scrollBars) { SetCardViewMode(FLayoutViews, mode, scrollBars); });
}

void TFrameUnattendedTouch2::buildTimers()
{
    TVisitTimers::Make(this, {5000, 120000});
}

void TFrameUnattendedTouch2::buildLayout()
{
    Ui::LayoutGroup *root = BeginStationLayout([this] { buildWizard(); });
    dxLayoutSplitterLog = root->addSplitter(QStringLiteral("dxLayoutSplitterLog"));
    // Below the pages the log takes the height they leave it, so that on a low screen the pages
    // and their buttons stay whole above it.
    BuildProcessLog(root, true);
    dxLayoutSplitterLog->setVisible(false);
    dxLayoutControl1->endUpdate();
}


void TFrameUnattendedTouch2::buildWizard()
{
    dxWizardControl1 = BuildWizardBody(dxLayoutControl1->root());

    const struct {
        const char *title;
        std::function<QWidget *()> build;
    } pages[] = {
        {"Waiting for scale to return to zero, please move off scale...", [this] { return buildZeroPage(); }},
        {"Select a Vehicle Type", [this] { return buildSelectionPage(PageVehicleType); }},
        {"Select a Carrier/Owner", [this] { return buildSelectionPage(PageOwner); }},
        {"Select a Truck", [this] { return buildSelectionPage(PageTruck); }},
        {"Select an Operation", [this] { return buildOperationPage(); }},
        {"Tare weight updated", [this] { return buildTareUpdatedPage(); }},
        {"Select a Customer", [this] { return buildSelectionPage(PageCustomer); }},
        {"Select an Order", [this] { return buildSelectionPage(PageOrder); }},
        {"Select a Material", [this] { return buildSelectionPage(PageOrderItem); }},
        {"Select a Zone", [this] { return buildSelectionPage(PageZone); }},
        {"Print ticket", [this] { return buildPrintPage(); }},
    };
    for (const auto &page : pages)
        dxWizardControl1->addPage(page.build(), tr(page.title));
    // Room for the list, the buttons and, on a 600 pixel high screen, the keyboard below. The
    // pages take the height the frame leaves them, as at the other stations: a page's preferred
    // height never pushes the button row out of a low frame (the main window's tile at 600).
    FitPagesToScreenHeight(dxWizardControl1, 240);
    TKioskWizardButtons::Set(dxWizardControl1, {tr("Refresh"), tr("Re-print"), tr("Keyboard")}, -1, [this](int i) { customButtonClicked(i); });
    dxWizardControl1->setInfoPanelCaption(tr("Please move off scale..."));
    connect(dxWizardControl1, &Ui::WizardControl::buttonClick, this,
            [this](Ui::WizardControl::Button kind, bool &handled) { dxWizardControl1ButtonClick(int(kind), handled); });
    connect(dxWizardControl1, &Ui::WizardControl::pageChanged, this, &TFrameUnattendedTouch2::dxWizardControl1PageChanged);
}

QWidget *TFrameUnattendedTouch2::buildZeroPage()
{
    const TStationZeroPage::Parts zero =
        TStationZeroPage::Build(this, "dxLayoutLabeledItemZeroInstructions", "dxLayoutLabeledItemZeroComplete", FTexts.zeroComplete);
    dxLayoutLabeledItemZeroInstructions = zero.instructions;
    dxLayoutLabeledItemZeroComplete = zero.completed;
    cxButtonZeroScale1 = zero.zeroButton;
    return zero.page;
}

QWidget *TFrameUnattendedTouch2::buildOperationPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("dxWizardControlPageOperation"));
    auto *layout = new QVBoxLayout(page);
    const auto big = [page](const char *name, QAction *action) {
        auto *button = new QPushButton(action->text(), page);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumSize(300, 70);
        QFont font = button->font();
        font = Ui::ScaledFont(font, 1.6);
        button->setFont(font);
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
        QObject::connect(action, &QAction::changed, button, [button, action] {
            Ui::LayoutControl::setControlEnabled(button, action->isEnabled());
            button->setText(action->text());
        });
        return button;
    };
    cxButtonWeighOut = big("cxButtonWeighOut", ActionWeighOut);
    cxButtonWeighIn = big("cxButtonWeighIn", ActionWeighIn);
    cxButtonTare = big("cxButtonTare", ActionTare);
    cxButtonWeighIn->hide();
    layout->addStretch(1);
    for (QPushButton *button : {cxButtonWeighOut, cxButtonWeighIn, cxButtonTare})
        layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

QWidget *TFrameUnattendedTouch2::buildTareUpdatedPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("dxWizardControlPageTareUpdated"));
    auto *layout = new QVBoxLayout(page);
    auto *text = new Ui::MarkupLabel(FTexts.tareUpdated, page);
    text->setObjectName(QStringLiteral("dxLayoutLabeledItemTareUpdated"));
    layout->addWidget(text);
    layout->addStretch(1);
    return page;
}

QWidget *TFrameUnattendedTouch2::buildPrintPage()
{
    const TPrintPage::Parts print = TPrintPage::Begin(this, "dxLayoutGroupPrintSelections", false);
    QWidget *page = print.page;
    dxLayoutGroupPrintSelections = print.selections;
    // The selections stand close under a notice: on a low frame the page has no height to spare.
    {
        const QMargins margins = print.selectionsLayout->contentsMargins();
        print.selectionsLayout->setContentsMargins(margins.left(), 0, margins.right(), 0);
    }
    auto *columns = new QHBoxLayout;
    const char *const captions[] = {"Vehicle Type:", "Carrier/Owner:", "Truck ID:", "Last tared:", "Customer ID:", "Order ID:", "Item ID:", "Zone:"};
    for (int column = 0; column < 2; ++column) {
        auto *grid = new QGridLayout;
        for (int row = 0; row < 4; ++row) {
            const int i = column * 4 + row;
            FPrintLabels << TPrintPage::AddRow(grid, row, 0, tr(captions[i]), QStringLiteral("cxDBLabelPrint%1").arg(i), dxLayoutGroupPrintSelections).value;
        }
        columns->addLayout(grid);
    }
    QVBoxLayout *selections = print.selectionsLayout;
    selections->addLayout(columns);
    auto *corrections = new Ui::MarkupLabel(FTexts.printInstruction.arg(tr("Print")), dxLayoutGroupPrintSelections);
    corrections->setObjectName(QStringLiteral("dxLayoutLabeledItemPrintInstructions"));
    selections->addWidget(corrections);
    dxLayoutGroupPrintPrinted = new Ui::MarkupLabel(FTexts.printComplete, page);
    dxLayoutGroupPrintPrinted->setObjectName(QStringLiteral("dxLayoutGroupPrintPrinted"));
    dxLayoutGroupPrintWeighedIn = new Ui::MarkupLabel(FTexts.weighInComplete, page);
    dxLayoutGroupPrintWeighedIn->setObjectName(QStringLiteral("dxLayoutGroupPrintWeighedIn"));
    dxLayoutGroupPrintFailed = new Ui::MarkupLabel(QString(), page);
    dxLayoutGroupPrintFailed->setObjectName(QStringLiteral("dxLayoutGroupPrintFailed"));
    TPrintPage::StackHidden(print.layout, {dxLayoutGroupPrintFailed, dxLayoutGroupPrintSelections, dxLayoutGroupPrintPrinted, dxLayoutGroupPrintWeighedIn});
    FPrintPageLayout = print.layout;
    return page;
}

void TFrameUnattendedTouch2::AddPrintMessage(QWidget *group)
{
    group->setParent(FPrintPageLayout->parentWidget());
    group->hide();
    // Below the terminal's own messages, above the closing stretch.
    FPrintPageLayout->insertWidget(FPrintPageLayout->count() - 1, group);
}

QWidget *TFrameUnattendedTouch2::buildSelectionPage(int page)
{
    const SelectionPage &selection = SelectionPages().at(SelectionIndexOfPage(page));
    static const char *const pageNames[] = {"", "VehicleType", "Owner", "Truck", "", "", "Customer", "Order", "OrderItem", "Zone"};
    auto *host = new QWidget(this);
    host->setObjectName(QStringLiteral("dxWizardControlPage") + QString::fromLatin1(pageNames[page]));
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    const TSelectionGrid::Views views = TSelectionGrid::Make(host, QString::fromLatin1(selection.grid), selection.columns, true);
    layout->addWidget(views.grid);
    FGrids << views.grid;
    FLayoutViews << views.cards;
    FTableViews << views.table;
    return host;
}

Ui::Grid *TFrameUnattendedTouch2::GridOfPage(int page) const
{
    return FGrids.value(SelectionIndexOfPage(page));
}

Ui::GridLayoutView *TFrameUnattendedTouch2::CardViewOfPage(int page) const
{
    return FLayoutViews.value(SelectionIndexOfPage(page));
}

Ui::GridTableView *TFrameUnattendedTouch2::TableViewOfPage(int page) const
{
    return FTableViews.value(SelectionIndexOfPage(page));
}

Data::Dataset *TFrameUnattendedTouch2::DatasetOfPage(int page) const
{
    const int index = SelectionIndexOfPage(page);
    return index >= 0 ? FDatasets.value(index) : nullptr;
}

void TFrameUnattendedTouch2::AfterConstruction()
{
    // 1. The lists behind the pages.
    for (Data::DataSource *source : pageSources())
        FDatasets << source->dataSet();
    // 2, 3. Which view each grid showed.
    TStationStart::RestoreViews(*this, FGrids, dxLayoutControl1);
    // 4. On a 96-dpi monitor the menus take the application's font.
    QScreen *monitor = screen() ? screen() : QGuiApplication::primaryScreen();
    if (monitor && qRound(monitor->logicalDotsPerInch()) == 96)
        PopupMenuViewMode->setFont(QApplication::font());
    // 6-10. The settings, the I/O module, the switch of other terminals' tickets, test mode.
    ApplySiteSettings();
    // 12.
    ShowPageInstructions(dxLayoutLabeledItemZeroInstructions);
    // 13, 14. The views of the lists.
    bindSelectionViews();
    // 15.
    bindPrintLabels();
    // 16.
    TStationStart::OpenPickLists({FDMUnattended->QueryVehicleType, FDMUnattended->QueryOwner, FDMUnattended->QueryTruck, FDMUnattended->QueryCustomer,
                              FDMUnattended->QueryOrder, FDMUnattended->QueryOrderItem, FDMUnattended->QueryZone, FDMUnattended->QueryCompanyInfo});
    // 17, 19.
    TStationStart::ShowSiteButtons(*this, dxWizardControl1, cxButtonWeighIn);
    // 20-22. The cameras, the card reader this terminal uses and the log.
    TStationStart::StartDevices(*this, FFrameIPCamera, FDMCardReader2.get(), cxGridLogDBTableView1);
}

QList<Data::DataSource *> TFrameUnattendedTouch2::pageSources() const
{
    return {FDMUnattended->DataSourceVehicleType, FDMUnattended->DataSourceOwner, FDMUnattended->DataSourceTruck, FDMUnattended->DataSourceCustomer,
            FDMUnattended->DataSourceOrder,       FDMUnattended->DataSourceOrderItem, FDMUnattended->DataSourceZone};
}

void TFrameUnattendedTouch2::bindSelectionViews()
{
    const QList<Data::DataSource *> sources = pageSources();
    for (int i = 0; i < FGrids.size(); ++i) {
        const int page = SelectionPages().at(i).page;
        TSelectionListViews::BindBoth(
            FLayoutViews.at(i), FTableViews.at(i), sources.at(i), *FWeighOutSettings, this, [this](bool visible) { FindPanelVisibilityChanged(visible); },
            [this, page](int button, bool &handled) { DBTableViewNavigatorButtonsButtonClick(page, button, handled); },
            [this, page](int button, bool &handled) { DBLayoutViewNavigatorButtonsButtonClick(page, button, handled); });
    }
}

void TFrameUnattendedTouch2::DBTableViewNavigatorButtonsButtonClick(int page, int buttonIndex, bool &handled)
{
    if (buttonIndex == 16) {
        dxLayoutControl1->setContextMenuPolicy(Qt::CustomContextMenu);
        Ui::Grid *grid = GridOfPage(page);
        if (grid && grid->activeLevel() != 0) {
            grid->setLevelVisible(1, false);
            grid->setLevelVisible(0, true);
        }
    }
    handled = true;
}

void TFrameUnattendedTouch2::DBLayoutViewNavigatorButtonsButtonClick(int page, int buttonIndex, bool &handled)
{
    if (buttonIndex == 17) {
        dxLayoutControl1->setContextMenuPolicy(Qt::DefaultContextMenu);
        Ui::Grid *grid = GridOfPage(page);
        if (grid && grid->activeLevel() != 1) {
            grid->setLevelVisible(1, true);
            grid->setLevelVisible(0, false);
            // Fitted as page entry fits them: at their default widths long names are cut.
            fitColumns(page);
        }
    }
    handled = true;
}

void TFrameUnattendedTouch2::bindPrintLabels()
{
    for (Data::DataSource *source : {FDMUnattended->DataSourceVehicleType, FDMUnattended->DataSourceTruck, FDMUnattended->DataSourceCustomer,
                                     FDMUnattended->DataSourceOrder, FDMUnattended->DataSourceOrderItem, FDMUnattended->DataSourceZone})
        connect(source, &Data::DataSource::dataChange, this, &TFrameUnattendedTouch2::refreshPrintLabels);
    // The lists start as cards: a right click over them offers the view modes from the start,
    // until a list's navigator switches to its table.
    dxLayoutControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dxLayoutControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuViewMode->popup(dxLayoutControl1->mapToGlobal(at)); });
    refreshPrintLabels();
}

void TFrameUnattendedTouch2::refreshPrintLabels()
{
    const auto text = [](Data::Dataset *dataset, const char *field) {
        if (!dataset || !dataset->isActive() || dataset->isEmpty())
            return QString();
        const Data::Field *found = dataset->findField(QString::fromLatin1(field));
        return found ? found->displayText() : QString();
    };
    Data::Dataset *truck = FDMUnattended->QueryTruck;
    const QString values[] = {text(FDMUnattended->QueryVehicleType, "type"), text(truck, "owner"), text(truck, "truck_id"), text(truck, "tare_date"),
                              text(FDMUnattended->QueryCustomer, "customer_id"), text(FDMUnattended->QueryOrder, "contract_id"),
                              text(FDMUnattended->QueryOrderItem, "item"), text(FDMUnattended->QueryZone, "zone")};
    for (int i = 0; i < FPrintLabels.size(); ++i)
        FPrintLabels.at(i)->setText(values[i]);
}

void TFrameUnattendedTouch2::OpenScale()
{
    TKioskScaleHookup::Open(*this, cxButtonZeroScale1, DisplayedUnitLabel());
    FZeroInstructionsEnabled = true;
    FZeroCompleteEnabled = false;
    SetWaitForZero(true);
}

void TFrameUnattendedTouch2::CloseScale()
{
    TKioskScaleHookup::Close(*this, cxButtonZeroScale1, DisplayedUnitLabel());
}

void TFrameUnattendedTouch2::StopServing()
{
    // As the program's end leaves them: no wait, scale, card reader or lamp left on. The module
    // stays found, for the window shown again.
    for (QTimer *timer : {TimerOperationTimeout, TimerWaitForVehicle, TimerWaitForZero})
        timer->stop();
    CloseScale();
    CloseCardReader(FDMCardReader2.get(), tr("Closed"));
    LampsOff();
}

void TFrameUnattendedTouch2::ShowScaleStatus(qint32 status)
{
    JvLEDGross->setOn(status & 0x20);
    JvLEDMotion->setOn(status & 0x01);
}


void TFrameUnattendedTouch2::ActionToggleTouchKeyboardExecute()
{
    ShowKeyboard(ActionToggleTouchKeyboard->isChecked());
}

Ui::Grid *TFrameUnattendedTouch2::ActivePageGrid() const
{
    return GridOfPage(dxWizardControl1->activePageIndex());
}

void TFrameUnattendedTouch2::ShowProcessLogArea(bool shown)
{
    TFrameUnattendedCardStation::ShowProcessLogArea(shown);
    dxLayoutSplitterLog->setVisible(shown);
}

void TFrameUnattendedTouch2::MakeRoomForProcessLog(bool shown)
{
    dxLayoutSplitterLog->setVisible(shown);
    FoldHeaderForProcessLog(shown);
}

void RegisterUnattendedTerminalScreen()
{
    RegisterStationTile<TFrameUnattendedTouch2>(QStringLiteral("TFrameUnattendedTouch2"));
}
