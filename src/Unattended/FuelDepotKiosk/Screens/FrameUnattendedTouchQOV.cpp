// The fuel-depot kiosk frame: its components, construction, the settings and switches applied
// after it, the list views and pick boxes, and teardown.
#include "Unattended/FuelDepotKiosk/Screens/FrameUnattendedTouchQOV.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Platform/Ui/Core/ScaledFont.h"
#include "Database/Log/DMLog.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Scale/DMScale.h"
#include "Helper/Ui/LookupColumnWidths.h"
#include "FolderImport/Data/DMFolderMonitor.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Controls/ActivityIndicator.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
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
#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"
#include "Unattended/Common/Screens/KioskNamedParts.h"
#include "Unattended/Common/Screens/KioskWizardButtons.h"
#include "Unattended/Common/Screens/PrintPage.h"
#include "Unattended/Common/Screens/SelectionListViews.h"
#include "Unattended/Common/Screens/SelectionGrid.h"
#include "Unattended/Common/Screens/VisitActions.h"
#include "Unattended/Common/Screens/VisitTimers.h"
#include "Unattended/Common/Screens/StationProcessLog.h"
#include "Unattended/Common/Screens/StationSettings.h"
#include "Unattended/Common/Screens/StationStart.h"
#include "Unattended/Common/Screens/StationTile.h"
#include "Unattended/Common/Screens/StationZeroPage.h"

static void initFuelDepotSignalResources()
{
    Q_INIT_RESOURCE(TrafficSignal);
}

namespace {

struct ListColumn {
    const char *field;
    const char *caption;
    bool visible;
};
// A list page: its grid and the columns its views show.
struct ListPage {
    int page;
    const char *name;
    const char *grid;
    const char *title;
    const char *description;
    QList<ListColumn> columns;
};

using Q = TFrameUnattendedTouchQOV;

const QList<ListPage> &ListPages()
{
    static const QList<ListPage> pages = {
        {Q::PageOperation,
         "Operation",
         "cxGridTicketInbound",
         "Select an Operation",
         "Select an Operation",
         {{"station", "Load #", true},
          {"time_in", "Time In", true},
          {"ticket_number", "Ticket #", true},
          {"customer_id", "Customer ID", true},
          {"item", "Product", true},
          {"carrier_id", "Owner/Carrier", true},
          {"truck_id", "Truck ID", true},
          {"trailer_1", "Trailer 1", true},
          {"tare_shown", "Weight", true},
          {"ticket_unit", "Ticket Unit", true}}},
        {Q::PageCategory, "Category", "cxGridCategory", "Select a Category", "Select a Category and tap Next to continue",
         {{"parent_name", "Category", true}}},
        {Q::PageCustomer,
         "Customer",
         "cxGridCustomer",
         "Select a Customer",
         "Select a Customer and tap Next to continue",
         {{"customer_id", "Customer ID", true}, {"name", "Name", true}, {"addr1", "Address 1", false}, {"addr2", "Address 2", false}, {"addr3", "Address 3", false}}},
        {Q::PageOrder,
         "Order",
         "cxGridOrder",
         "Select an Order",
         "Select an Order and tap Next to continue",
         {{"contract_id", "Order ID", true}, {"owner", "Owner", true}, {"description", "Description", true}}},
        {Q::PageOrderItem,
         "OrderItem",
         "cxGridOrderItem",
         "Select a Product",
         "Select a Product and tap Next to continue",
         {{"item", "Product", true}, {"description", "Description", true}, {"material_code", "Material ID", false}}},
        {Q::PageStation, "Station", "cxGridStation", "Select a Load #", "Select a Load # and tap Next to continue",
         {{"item", "Product", true}, {"description", "Load #", true}}},
        {Q::PageOwner, "Owner", "cxGridOwner", "Select a Carrier/Owner", "Select a Carrier/Owner", {{"owner", "Carrier/Owner", true}}},
        {Q::PageTruck,
         "Truck",
         "cxGridTruck",
         "Select a Truck",
         "Select a Truck and tap Next to continue",
         {{"truck_id", "Truck ID", true},
          {"owner", "Carrier/Owner", true},
          {"description", "Description", true},
          {"vehicle_type", "Vehicle Type", false},
          {"tare_shown", "Tare", false},
          {"tare_date", "Last tared", false}}},
        {Q::PageTrailer1,
         "Trailer1",
         "cxGridTrailer1",
         "Select a Trailer",
         "Select a Trailer and tap Next to continue",
         {{"truck_id", "Trailer ID", true}, {"owner", "Carrier/Owner", true}, {"description", "Description", true}, {"tare_shown", "Tare", true}, {"tare_date", "Last tared", true}}},
    };
    return pages;
}

int ListIndexOfPage(int page)
{
    return TSelectionGrid::IndexOfPage(ListPages(), page);
}

} // namespace

TFrameUnattendedTouchQOV::TFrameUnattendedTouchQOV(QWidget *owner)
    : TFrameUnattendedCardStation(owner, Profile{QStringLiteral("TFrameUnattendedTouchQOV"), QStringLiteral("DMUnattendedQOV")})
{
    initFuelDepotSignalResources();
    // Not waiting until the scale opens: its opening then starts the wait with its timers.
    FWaitForZero = false;
    MakeCardReaderDataAndCameras([this] { FDMUnattended.reset(Ui::Create<TDMUnattendedQOV>(nullptr)); });
    buildActions();
    buildTimers();
    buildLayout();
}

TFrameUnattendedTouchQOV::~TFrameUnattendedTouchQOV()
{
    if (!FBeingDestroyed)
        BeforeDestruction();
    // The monitor goes first: its watching ends before the lists it reads into.
    FFolderMonitor.reset();
    FCardViews.clear();
    FTableViews.clear();
    FDMUnattended.reset();
    ReleaseCamerasAndCardReader();
}

void TFrameUnattendedTouchQOV::buildActions()
{
    TVisitActions::Make(this);

    // The view modes of the card views, offered on a long press or right click of a card list.
    dxBarPopupMenu1 = new QMenu(this);
    dxBarPopupMenu1->setObjectName(QStringLiteral("dxBarPopupMenu1"));
    ActionGroupViewMode = TKioskNamedParts::ViewModes(this, dxBarPopupMenu1,
                                                      {{&ActionlvvmCarousel, "ActionlvvmCarousel", tr("Carousel"), 5},
                                                       {&ActionlvvmMultiColumn, "ActionlvvmMultiColumn", tr("Multi Column"), 4, true},
                                                       {&ActionlvvmMultiRow, "ActionlvvmMultiRow", tr("Multi Row"), 2},
                                                       {&ActionlvvmSingleColumn, "ActionlvvmSingleColumn", tr("Single Column"), 3},
                                                       {&ActionlvvmSingleRow, "ActionlvvmSingleRow", tr("Single Row"), 1},
                                                       {&ActionlvvmSingleRecord, "ActionlvvmSingleRecord", tr("Single Record"), 0, true}},
                                                      [this](int mode, int scrollBars) { SetCardViewMode(FCardViews, mode, scrollBars); });
    connect(ActionTicketAdded, &QAction::triggered, this, &Q::ActionTicketAddedExecute);
}

void TFrameUnattendedTouchQOV::buildTimers()
{
    TVisitTimers::Make(this, {5000, 120000});
    TimerClearTicketPrinted->setSingleShot(true);
}

void TFrameUnattendedTouchQOV::buildLayout()
{
    Ui::LayoutGroup *root = BeginStationLayout([this] { buildWizard(); });
    connect(dxLayoutGroupKeyboard, &Ui::LayoutGroup::expandedChanged, this, [this] { showTablesList(); });
    // The log takes the height the page above leaves it: asking for its full height it squeezed
    // the Print page's selections on a 600 pixel screen.
    BuildProcessLog(root, true);
    dxLayoutControl1->endUpdate();
}

void TFrameUnattendedTouchQOV::buildWizard()
{
    dxWizardControl1 = BuildWizardBody(dxLayoutControl1->root());

    const QString zero = tr("Waiting for scale to return to zero, please move off scale...");
    dxWizardControl1->addPage(buildZeroPage(), zero);
    FPageDescriptions << zero;
    for (int page = PageOperation; page < PagePrint; ++page) {
        const ListPage &list = ListPages().at(ListIndexOfPage(page));
        dxWizardControl1->addPage(page == PageOperation ? buildOperationPage() : buildSelectionPage(page), tr(list.title));
        FPageDescriptions << tr(list.description);
    }
    dxWizardControl1->addPage(buildPrintPage(), tr("Print your Ticket"));
    FPageDescriptions << tr("Check your selections and tap Print");
    // Room for a list and the buttons, and on a 600 pixel high screen the keyboard below.
    FitPagesToScreenHeight(dxWizardControl1, 240);
    TKioskWizardButtons::Set(dxWizardControl1, {tr("Refresh"), tr("Re-print"), tr("Find")}, -1, [this](int i) { customButtonClicked(i); });
    // A long message is cut in the information panel instead of widening the kiosk past the screen.
    if (auto *panel = dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardInfoPanel"))) {
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        panel->setMinimumWidth(1);
    }
    connect(dxWizardControl1, &Ui::WizardControl::buttonClick, this,
            [this](Ui::WizardControl::Button kind, bool &handled) { wizardButtonClick(int(kind), handled); });
    connect(dxWizardControl1, &Ui::WizardControl::pageChanged, this, &Q::dxWizardControl1PageChanged);
}

QWidget *TFrameUnattendedTouchQOV::buildZeroPage()
{
    const TStationZeroPage::Parts zero = TStationZeroPage::Build(
        this, "dxFormattedLabelPageZero1", "dxFormattedLabelPageZero2",
        QStringLiteral("The operation you selected is complete.\r\n\r\nPlease move off the scale.\r\n\r\nThank you!"));
    dxFormattedLabelPageZero1 = zero.instructions;
    dxFormattedLabelPageZero2 = zero.completed;
    cxButtonZeroScale1 = zero.zeroButton;
    return zero.page;
}

QWidget *TFrameUnattendedTouchQOV::buildOperationPage()
{
    QWidget *page = buildSelectionPage(PageOperation);
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    const auto big = [page](const char *name, const QString &text) {
        auto *button = new QPushButton(text, page);
        button->setObjectName(QString::fromLatin1(name));
        // Three in a column beside the cards, with the keyboard below on a 600 pixel screen.
        button->setMinimumSize(220, 50);
        QFont font = button->font();
        font = Ui::ScaledFont(font, 1.4);
        button->setFont(font);
        return button;
    };
    cxButtonWeighIn = big("cxButtonWeighIn", ActionWeighIn->text());
    cxButtonWeighOut = big("cxButtonWeighOut", ActionWeighOut->text());
    cxButtonTare = big("cxButtonTare", tr("Update Tare"));
    connect(cxButtonWeighIn, &QPushButton::clicked, ActionWeighIn, &QAction::trigger);
    connect(cxButtonWeighOut, &QPushButton::clicked, ActionWeighOut, &QAction::trigger);
    connect(cxButtonTare, &QPushButton::clicked, ActionTare, &QAction::trigger);
    connect(ActionWeighOut, &QAction::changed, cxButtonWeighOut,
            [this] { Ui::LayoutControl::setControlEnabled(cxButtonWeighOut, ActionWeighOut->isEnabled()); });
    cxButtonWeighIn->hide();
    // The inbound cards take the page's height, so that the front card of a weigh-in, ten lines
    // and more at the cards' font, shows whole on a low screen too; the buttons stand beside
    // them with the tables list under them, which takes the height the buttons leave.
    Ui::Grid *inbound = FGrids.last();
    layout->removeWidget(inbound);
    // The navigator of a page not shown keeps the width of its named buttons from a wider screen;
    // the cards take the width the buttons leave.
    inbound->setSizePolicy(QSizePolicy::Ignored, inbound->sizePolicy().verticalPolicy());
    auto *body = new QHBoxLayout;
    body->addWidget(inbound, 1);
    auto *side = new QVBoxLayout;
    for (QPushButton *button : {cxButtonWeighIn, cxButtonWeighOut, cxButtonTare})
        side->addWidget(button);
    body->addLayout(side);
    layout->addLayout(body, 1);
    cxGridTicketNumberDBTableView1 = new Ui::GridTableView(page);
    cxGridTicketNumberDBTableView1->setObjectName(QStringLiteral("cxGridTicketNumberDBTableView1"));
    Ui::GridColumn *table = cxGridTicketNumberDBTableView1->createColumn();
    table->fieldName = QStringLiteral("description");
    table->caption = tr("Table");
    cxGridTicketNumberDBTableView1->columnsChanged();
    cxGridTicketNumberDBTableView1->options.editing = false;
    // A row is chosen with a tap: no navigator, which is wider than the buttons and would offer
    // a driver to delete a table. A long table name goes on over the lines of its row, whole,
    // instead of being cut at the list's edge or widening the kiosk past the screen.
    cxGridTicketNumberDBTableView1->options.deleting = false;
    cxGridTicketNumberDBTableView1->options.columnAutoWidth = true;
    cxGridTicketNumberDBTableView1->optionsChanged();
    QTableView *names = cxGridTicketNumberDBTableView1->table();
    names->setWordWrap(true);
    names->setTextElideMode(Qt::ElideNone);
    names->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxGridTicketNumberDBTableView1->setNavigatorVisible(false);
    cxGridTicketNumberDBTableView1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    side->addWidget(cxGridTicketNumberDBTableView1, 1);
    return page;
}

QWidget *TFrameUnattendedTouchQOV::buildSelectionPage(int page)
{
    const ListPage &list = ListPages().at(ListIndexOfPage(page));
    auto *host = new QWidget(this);
    host->setObjectName(QStringLiteral("dxWizardControlPage") + QString::fromLatin1(list.name));
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    if (page == PageOperation)
        layout->addWidget(TPrintPage::BoldLabel(tr("Inbound:"), host));
    // Both views show the same columns, and Find looks for the typed text in every line the
    // driver sees.
    QList<TSelectionGrid::Column> columns;
    for (const ListColumn &column : list.columns)
        columns.append({column.field, column.caption, column.visible, column.visible, column.visible});
    const TSelectionGrid::Views views = TSelectionGrid::Make(host, QString::fromLatin1(list.grid), columns, true);
    layout->addWidget(views.grid, 1);
    FGrids << views.grid;
    FCardViews << views.cards;
    FTableViews << views.table;
    return host;
}

QComboBox *TFrameUnattendedTouchQOV::buildPickBox(QWidget *host, const char *name, const char *caption, Data::DataSource *source)
{
    Ui::EditRepositoryItem *item = FPickBoxes->createItem(Ui::EditRepositoryItem::Kind::LookupComboBox, QString::fromLatin1(name) + QStringLiteral("Properties"));
    const QString key = source == FDMUnattended->DataSourceOwner ? QStringLiteral("owner") : QStringLiteral("truck_id");
    item->listSource = source;
    item->keyFieldNames = key;
    item->listColumns = {{key}};
    auto *combo = qobject_cast<QComboBox *>(item->createEditor(host));
    combo->setObjectName(QString::fromLatin1(name));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr(caption), host));
    row->addWidget(combo, 1);
    qobject_cast<QVBoxLayout *>(host->layout())->addLayout(row);
    if (key == QLatin1String("truck_id")) {
        if (source == FDMUnattended->DataSourceTruck)
            FPickBoxTruck = item;
        else
            FPickBoxTrailer = item;
    }
    return combo;
}

Ui::Grid *TFrameUnattendedTouchQOV::GridOfPage(int page) const
{
    return FGrids.value(ListIndexOfPage(page));
}

Ui::GridLayoutView *TFrameUnattendedTouchQOV::CardViewOfPage(int page) const
{
    return FCardViews.value(ListIndexOfPage(page));
}

QWidget *TFrameUnattendedTouchQOV::buildPrintPage()
{
    // Six rows, the heading and the instructions fit the page of the tile on a 1024 x 600
    // screen only without the group's own margins and with rows set close.
    const TPrintPage::Parts print = TPrintPage::Begin(this, "dxLayoutGroupSelections1", true);
    QWidget *page = print.page;
    dxLayoutGroupSelections1 = print.selections;
    QVBoxLayout *selections = print.selectionsLayout;
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    const char *const captions[] = {"Trailer:", "Carrier/Owner:", "Truck ID:", "Customer ID:", "Order ID:", "Product:", "Load #", "Time In", "Ticket #", "Inbound:"};
    const char *const labelNames[] = {"cxLabelTrailer1",  "cxLabelOwner",          "cxLabelTruckID",  "cxDBLabelCustomerID",   "cxDBLabelOrderID",
                                      "cxDBLabelItem",    "cxDBLabelStation",      "cxDBLabelTimeIn", "cxDBLabelTicketNumber", "cxDBLabelTare"};
    const int perColumn = 5;
    for (int i = 0; i < int(std::size(captions)); ++i) {
        const TPrintPage::Row row =
            TPrintPage::AddRow(grid, i % perColumn, (i / perColumn) * 2, tr(captions[i]), QString::fromLatin1(labelNames[i]), dxLayoutGroupSelections1);
        FTareCaption = row.caption;
        FPrintLabels << row.value;
    }
    QLabel **named[] = {&cxLabelTrailer1, &cxLabelOwner, &cxLabelTruckID, &cxDBLabelCustomerID, &cxDBLabelOrderID,
                        &cxDBLabelItem,   &cxDBLabelStation, &cxDBLabelTimeIn, &cxDBLabelTicketNumber, &cxDBLabelTare};
    for (int i = 0; i < FPrintLabels.size(); ++i)
        *named[i] = FPrintLabels.at(i);
    // The new ticket has no number yet: its label reads from the left like the others.
    cxDBLabelTicketNumber->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new QLabel(tr("Net:"), dxLayoutGroupSelections1), perColumn, 0);
    dxFormattedLabelNet = new Ui::MarkupLabel(dxLayoutGroupSelections1);
    dxFormattedLabelNet->setObjectName(QStringLiteral("dxFormattedLabelNet"));
    grid->addWidget(dxFormattedLabelNet, perColumn, 1);
    selections->addLayout(grid);
    dxLayoutLabeledItem2 = new Ui::MarkupLabel(dxLayoutGroupSelections1);
    dxLayoutLabeledItem2->setObjectName(QStringLiteral("dxLayoutLabeledItem2"));
    selections->addWidget(dxLayoutLabeledItem2);
    dxLayoutGroupMsgPrintComplete = new Ui::MarkupLabel(QStringLiteral("Your Ticket has been printed.\r\n\r\nPlease move off the scale."), page);
    dxLayoutGroupMsgPrintComplete->setObjectName(QStringLiteral("dxLayoutGroupMsgPrintComplete"));
    dxLayoutGroupMsgWeighInComplete = new Ui::MarkupLabel(QStringLiteral("Your Truck has been Weighed In.\r\n\r\nPlease move off the scale."), page);
    dxLayoutGroupMsgWeighInComplete->setObjectName(QStringLiteral("dxLayoutGroupMsgWeighInComplete"));
    dxLayoutGroupMsgSaveFailed = new Ui::MarkupLabel(QString(), page);
    dxLayoutGroupMsgSaveFailed->setObjectName(QStringLiteral("dxLayoutGroupMsgSaveFailed"));
    for (Ui::MarkupLabel *message : {dxLayoutGroupMsgPrintComplete, dxLayoutGroupMsgWeighInComplete, dxLayoutGroupMsgSaveFailed}) {
        QFont font = message->font();
        font = Ui::ScaledFont(font, 1.5);
        message->setFont(font);
        message->setAlignment(Qt::AlignCenter);
    }
    TPrintPage::StackHidden(print.layout, {dxLayoutGroupMsgSaveFailed, dxLayoutGroupSelections1, dxLayoutGroupMsgPrintComplete, dxLayoutGroupMsgWeighInComplete});
    return page;
}

void TFrameUnattendedTouchQOV::AfterConstruction()
{
    // 1. The lists behind the pages, in page order.
    for (Data::DataSource *source : pageSources())
        FDatasets << source->dataSet();
    // 2, 3. Which view each grid showed.
    TStationStart::RestoreViews(*this, FGrids, dxLayoutControl1);
    // 6-10. The settings, the I/O module, the switch of other kiosks' tickets, test mode.
    ApplySiteSettings();
    // 12.
    ShowPageInstructions(dxFormattedLabelPageZero1);
    // 13-16. The views of the lists, the pick boxes and the lists opened.
    bindViews();
    // 17.
    TStationStart::ShowSiteButtons(*this, dxWizardControl1, cxButtonWeighIn);
    // 18-20. The cameras, the card reader this kiosk uses and the log.
    TStationStart::StartDevices(*this, FFrameIPCamera, FDMCardReader2.get(), cxGridLogDBTableView1);
    // 21. The watched folders' import, made last.
    FFolderMonitor.reset(Ui::Create<TDMFolderMonitor>(nullptr));
}

QList<Data::DataSource *> TFrameUnattendedTouchQOV::pageSources() const
{
    return {FDMUnattended->DataSourceTicketInbound, FDMUnattended->DataSourceCategory, FDMUnattended->DataSourceCustomer,
            FDMUnattended->DataSourceOrder,         FDMUnattended->DataSourceOrderItem, FDMUnattended->DataSourceStation,
            FDMUnattended->DataSourceOwner,         FDMUnattended->DataSourceTruck,     FDMUnattended->DataSourceTrailer1};
}

void TFrameUnattendedTouchQOV::bindViews()
{
    const QList<Data::DataSource *> sources = pageSources();
    for (int i = 0; i < FGrids.size(); ++i) {
        const int page = ListPages().at(i).page;
        TSelectionListViews::BindBoth(
            FCardViews.at(i), FTableViews.at(i), sources.at(i), *FWeighOutSettings, this, [this](bool visible) { FindPanelVisibilityChanged(visible); },
            [this, page](int button, bool &handled) { DBTableViewNavigatorButtonsButtonClick(page, button, handled); },
            [this, page](int button, bool &handled) { DBLayoutViewNavigatorButtonsButtonClick(page, button, handled); });
    }
    // A long press or right click on a card list offers the view modes.
    connect(dxLayoutControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { dxBarPopupMenu1->popup(dxLayoutControl1->mapToGlobal(at)); });
    cxGridTicketNumberDBTableView1->setDataSource(FDMUnattended->DataSourceTicketNumber);
    // The pick boxes of the carrier, truck and trailer pages.
    FPickBoxes = new Ui::EditRepository(this);
    cxLookupComboBoxOwner = buildPickBox(dxWizardControl1->page(PageOwner), "cxLookupComboBoxOwner", "Carrier/Owner:", FDMUnattended->DataSourceOwner);
    cxLookupComboBoxTruckID = buildPickBox(dxWizardControl1->page(PageTruck), "cxLookupComboBoxTruckID", "Truck ID:", FDMUnattended->DataSourceTruck);
    cxLookupComboBoxTrailer1 = buildPickBox(dxWizardControl1->page(PageTrailer1), "cxLookupComboBoxTrailer1", "Trailer:", FDMUnattended->DataSourceTrailer1);
    // 15. The lists opened.
    TStationStart::OpenPickLists({FDMUnattended->QueryCompanyInfo, FDMUnattended->QueryCategory, FDMUnattended->QueryCustomer, FDMUnattended->QueryOrder,
                              FDMUnattended->QueryOrderItem, FDMUnattended->QueryStation, FDMUnattended->QueryOwner, FDMUnattended->QueryTruck});
    // 16. The truck and trailer pick boxes show the truck ID at its width, up to 24 characters.
    const Data::Field *truckId = FDMUnattended->QueryTruck->findField(QStringLiteral("truck_id"));
    for (Ui::EditRepositoryItem *item : {FPickBoxTruck, FPickBoxTrailer})
        SetLookupColumnWidthForField(item, QStringLiteral("truck_id"), truckId, 24);
    // Each pick box follows its list: the driver's tap on a card is the box's value.
    const struct {
        QComboBox *box;
        Data::DataSource *source;
    } boxes[] = {{cxLookupComboBoxOwner, FDMUnattended->DataSourceOwner},
                 {cxLookupComboBoxTruckID, FDMUnattended->DataSourceTruck},
                 {cxLookupComboBoxTrailer1, FDMUnattended->DataSourceTrailer1}};
    for (const auto &b : boxes) {
        Data::Dataset *list = b.source->dataSet();
        connect(b.source, &Data::DataSource::dataChange, this, [this, box = b.box, list] { syncPickBox(box, list); });
        syncPickBox(b.box, list);
        connect(b.box, &QComboBox::activated, this, [box = b.box, list](int index) {
            const QString key = list->objectName() == QLatin1String("QueryOwner") ? QStringLiteral("owner") : QStringLiteral("truck_id");
            if (index >= 0 && list->isActive())
                list->locate(key, box->itemData(index));
        });
    }
    // The weigh-ins' table view fits its columns to what the list holds now.
    Ui::GridTableView *inbound = FTableViews.at(ListIndexOfPage(PageOperation));
    connect(FDMUnattended->DataSourceTicketInbound, &Data::DataSource::dataChange, inbound, [inbound] { inbound->applyBestFit(); });
    for (Data::DataSource *source : {FDMUnattended->DataSourceTicketInbound, FDMUnattended->DataSourceCustomer, FDMUnattended->DataSourceOrder,
                                     FDMUnattended->DataSourceOrderItem, FDMUnattended->DataSourceStation})
        connect(source, &Data::DataSource::dataChange, this, &Q::refreshPrintLabels);
}

void TFrameUnattendedTouchQOV::syncPickBox(QComboBox *box, Data::Dataset *list)
{
    const QString key = list->objectName() == QLatin1String("QueryOwner") ? QStringLiteral("owner") : QStringLiteral("truck_id");
    const QVariant current = UnattendedLists::CurrentValue(list, key);
    QStringList keys;
    if (list->isActive())
        for (int row = 0; row < list->recordCount(); ++row)
            keys << list->valueAt(row, list->fieldByName(key)).toString();
    const QSignalBlocker quiet(box);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemData(i).toString();
    if (shown != keys) {
        box->clear();
        for (const QString &k : std::as_const(keys))
            box->addItem(k, k);
    }
    box->setCurrentIndex(current.isNull() ? -1 : box->findData(current.toString()));
    refreshPrintLabels();
}

void TFrameUnattendedTouchQOV::refreshPrintLabels()
{
    if (FPrintLabels.isEmpty() || !cxLookupComboBoxOwner)
        return;
    const auto text = [](Data::Dataset *dataset, const char *field) {
        return UnattendedLists::CurrentValue(dataset, QString::fromLatin1(field)).toString();
    };
    Data::Dataset *inbound = FDMUnattended->QueryTicketInbound;
    // The chosen weigh-in's truck, or what the pick boxes will store: never the truck of a
    // weigh-in that is only the list's current row.
    const bool weighIn = FCurrentOperation == 1 || FSummarySource != SummarySource::Inbound;
    cxLabelTrailer1->setText(weighIn ? cxLookupComboBoxTrailer1->currentText() : text(inbound, "trailer_1"));
    cxLabelOwner->setText(weighIn ? cxLookupComboBoxOwner->currentText() : text(inbound, "carrier_id"));
    cxLabelTruckID->setText(weighIn ? cxLookupComboBoxTruckID->currentText() : text(inbound, "truck_id"));
    const bool lists = FSummarySource == SummarySource::Lists;
    const bool chosen = FSummarySource == SummarySource::Inbound;
    // What the ticket will store: nothing of a list the driver has not chosen from, and no load
    // number on a one-pass ticket.
    const auto listed = [this](Data::Dataset *list, const char *field) { return FDMUnattended->ChosenText(list, field); };
    cxDBLabelCustomerID->setText(lists ? listed(FDMUnattended->QueryCustomer, "customer_id") : chosen ? text(inbound, "customer_id") : QString());
    cxDBLabelOrderID->setText(lists ? listed(FDMUnattended->QueryOrder, "contract_id") : chosen ? text(inbound, "contract_id") : QString());
    cxDBLabelItem->setText(lists ? listed(FDMUnattended->QueryOrderItem, "item") : chosen ? text(inbound, "item") : QString());
    const bool onePass = lists && FCurrentOperation != 1;
    cxDBLabelStation->setText(lists && !onePass ? listed(FDMUnattended->QueryStation, "description") : chosen ? text(inbound, "station") : QString());
    const Data::Field *timeIn = chosen && inbound->isActive() && !inbound->isEmpty() ? inbound->findField(QStringLiteral("time_in")) : nullptr;
    cxDBLabelTimeIn->setText(timeIn ? timeIn->displayText() : QString());
    cxDBLabelTicketNumber->setText(chosen ? text(inbound, "ticket_number") : QString());
    showInboundWeight();
    cxDBLabelTare->setVisible(!lists);
    FTareCaption->setVisible(!lists);
}

void TFrameUnattendedTouchQOV::MakeRoomForProcessLog(bool shown)
{
    FoldHeaderForProcessLog(shown);
}

void RegisterFuelDepotKioskScreen()
{
    RegisterStationTile<TFrameUnattendedTouchQOV>(QStringLiteral("TFrameUnattendedTouchQOV"));
}
