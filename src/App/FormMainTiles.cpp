// The start screen's tiles: the tiles of the design in their groups, what each click opens as the
// tile's page (by the industry setting for the weighing, terminal and ticket-browser tiles), how
// leaving frees it again, and which tiles are available while the database is connected or not.
#include "App/FormMain.h"

#include <QDesktopServices>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

#include "App/FormMainParts.h"
#include "App/MainFormDatabase.h"
#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Helpers/LockWait.h"
#include "Database/Log/DMLog.h"
#include "Database/Lookups/TicketTablesCaughtUp.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/System/SystemHelpers.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/RefusalText.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/SqliteSchemaCheck.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"

using namespace FormMainParts;

namespace {

// The maker's web site, whose help pages the Help and Getting Started tiles open when it can be
// reached.
const QString helpHost = QStringLiteral("www.orvane.com");
const QString helpPath = QStringLiteral("/support/software/vendrel/docs/3.2/webhelp/vndrel32.htm");

const QString notImplementedText = QStringLiteral("This Print Tickets mode has not been implemented.");
const QString unsupportedText = QStringLiteral("This Print Tickets mode is unsupported.");

void showError(const QString &text)
{
    Ui::MessageDlg(text, Ui::MsgDlgType::Error, Ui::mbOK);
}

// A tile whose screen is not part of this version says so above its caption, and in whole
// words in its tool tip.
void showAvailability(Ui::TileItem *tile, bool available)
{
    tile->setUnavailableHint(available ? QString() : NotAvailableTileText());
    tile->setToolTip(available ? QString() : NotAvailableText());
}

// Tile colours of the design.
const QColor workSpaceColour(0x37, 0x47, 0x4f);
const QColor highlightColour(0x00, 0x78, 0xd7);
const QColor moneyGreenColour(0x2e, 0x7d, 0x32);
const QColor activeCaptionColour(0x15, 0x65, 0xc0);
const QColor inactiveCaptionColour(0x54, 0x6e, 0x7a);
const QColor infoColour(0x8d, 0x6e, 0x00);
const QColor menuColour(0x5c, 0x4d, 0x7d);

} // namespace

void TFormMain::createTiles()
{
    dxTileControl1 = new Ui::TileControl(this);
    dxTileControl1->setObjectName(QStringLiteral("dxTileControl1"));
    dxTileControl1->setTransparent(true);
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    dxTileControl1->setTitleFont(titleFont);
    dxTileControl1->setTitleText(QStringLiteral("Vendrel"));

    workTileGroup = dxTileControl1->addGroup();
    recordsTileGroup = dxTileControl1->addGroup();
    setupTileGroup = dxTileControl1->addGroup();
    helpTileGroup = dxTileControl1->addGroup();
    using Ui::TileSize;
    auto tile = [this](Ui::TileGroup *group, const char *name, const char *text, TileSize size, const QColor &colour,
                       bool enabled = false) {
        Ui::TileItem *item = dxTileControl1->addItem(group, QString::fromLatin1(name), QString::fromUtf8(text), size, colour);
        item->setEnabled(enabled);
        if (!enabled)
            FDatabaseTiles.append(item);
        return item;
    };
    dxTileControl1ItemTicket = tile(workTileGroup, "dxTileControl1ItemTicket", "Print Tickets", TileSize::Large, workSpaceColour);
    dxTileControl1ItemUnattendedTouch2 = tile(workTileGroup, "dxTileControl1ItemUnattendedTouch2", "Unattended Kiosk", TileSize::Large, highlightColour);
    dxTileControl1ItemReports = tile(workTileGroup, "dxTileControl1ItemReports", "Reports", TileSize::Regular, moneyGreenColour);
    dxTileControl1ItemGraphs = tile(workTileGroup, "dxTileControl1ItemGraphs", "Charts", TileSize::Regular, moneyGreenColour);
    dxTileControl1ItemInvoices = tile(workTileGroup, "dxTileControl1ItemInvoices", "Invoices", TileSize::Regular, moneyGreenColour);
    dxTileControl1ItemPostTickets = tile(workTileGroup, "dxTileControl1ItemPostTickets", "Post Tickets", TileSize::Regular, moneyGreenColour);

    dxTileControl1ItemEditorCustomer = tile(recordsTileGroup, "dxTileControl1ItemEditorCustomer", "Customers", TileSize::Regular, activeCaptionColour);
    dxTileControl1ItemEditorTruck = tile(recordsTileGroup, "dxTileControl1ItemEditorTruck", "Trucks", TileSize::Regular, activeCaptionColour);
    dxTileControl1ItemEditorMaterial = tile(recordsTileGroup, "dxTileControl1ItemEditorMaterial", "Materials", TileSize::Regular, activeCaptionColour);
    dxTileControl1ItemEditorZone = tile(recordsTileGroup, "dxTileControl1ItemEditorZone", "Zones", TileSize::Regular, activeCaptionColour);
    dxTileControl1ItemEditorOrder = tile(recordsTileGroup, "dxTileControl1ItemEditorOrder", "Orders", TileSize::Large, activeCaptionColour);
    dxTileControl1ItemEditorTickets = tile(recordsTileGroup, "dxTileControl1ItemEditorTickets", "Tickets", TileSize::Large, activeCaptionColour);

    dxTileControl1ItemEditorDestination = tile(setupTileGroup, "dxTileControl1ItemEditorDestination", "Destinations", TileSize::Regular, inactiveCaptionColour);
    dxTileControl1ItemEditorSources = tile(setupTileGroup, "dxTileControl1ItemEditorSources", "Sources", TileSize::Regular, inactiveCaptionColour);
    dxTileControl1ItemEditorCarrier = tile(setupTileGroup, "dxTileControl1ItemEditorCarrier", "Carriers", TileSize::Regular, inactiveCaptionColour);
    dxTileControl1ItemEditorVehicleType = tile(setupTileGroup, "dxTileControl1ItemEditorVehicleType", "Vehicle Types", TileSize::Regular, inactiveCaptionColour);
    dxTileControl1ItemEditorPriceRule = tile(setupTileGroup, "dxTileControl1ItemEditorPriceRule", "Price Rules", TileSize::Regular, inactiveCaptionColour);
    dxTileControl1ItemEditorTaxRate = tile(setupTileGroup, "dxTileControl1ItemEditorTaxRate", "Taxes", TileSize::Regular, inactiveCaptionColour);
    dxTileControl1ItemEditorMeasurementUnit =
        tile(setupTileGroup, "dxTileControl1ItemEditorMeasurementUnit", "Measurement Units", TileSize::Regular, inactiveCaptionColour);
    dxTileControl1ItemEditorMeasurementUnit->setWordWrap(true);
    dxTileControl1ItemEditorCompany = tile(setupTileGroup, "dxTileControl1ItemEditorCompany", "My Companies", TileSize::Regular, inactiveCaptionColour);
    dxTileControl1ItemEditorTicketNumber = tile(setupTileGroup, "dxTileControl1ItemEditorTicketNumber", "Ticket Tables", TileSize::Regular, inactiveCaptionColour);
    dxTileControl1ItemEditorTicketPrinter = tile(setupTileGroup, "dxTileControl1ItemEditorTicketPrinter", "Ticket Printers", TileSize::Regular, inactiveCaptionColour);

    dxTileControl1ItemHelp = tile(helpTileGroup, "dxTileControl1ItemHelp", "Help", TileSize::Regular, infoColour, true);
    dxTileControl1ItemTeamViewer = tile(helpTileGroup, "dxTileControl1ItemTeamViewer", "TeamViewer", TileSize::Regular, infoColour);
    // The remote-support program exists only on Windows.
    dxTileControl1ItemTeamViewer->setTileVisible(false);
    dxTileControl1ItemSettings = tile(helpTileGroup, "dxTileControl1ItemSettings", "Settings", TileSize::Large, infoColour, true);
    dxTileControl1ItemPDFViewer = tile(helpTileGroup, "dxTileControl1ItemPDFViewer", "PDF Viewer", TileSize::Regular, infoColour);
    dxTileControl1ItemGettingStarted = tile(helpTileGroup, "dxTileControl1ItemGettingStarted", "Getting Started", TileSize::Regular, infoColour);
    dxTileControl1ItemFastReports = tile(helpTileGroup, "dxTileControl1ItemFastReports", "FastReports", TileSize::Regular, menuColour);
    FDatabaseTiles.removeAll(dxTileControl1ItemTeamViewer);

    connectTiles();
    // The page's steps after its showing (opening its scale, its lists) may fail on a database
    // or a device: the error is shown over the page, which stays, as an error of any click is.
    Ui::ConnectTellingErrors(dxTileControl1, &Ui::TileControl::itemActivateDetail, this, &TFormMain::dxTileControl1ItemActivateDetail,
                             [this](const std::exception &error) { tellPageError(dxTileControl1->activeDetailItem(), error); });
    connect(dxTileControl1, &Ui::TileControl::itemDeactivatingDetail, this, &TFormMain::dxTileControl1ItemDeactivatingDetail);
    Ui::ConnectShowingErrors(dxTileControl1, &Ui::TileControl::itemDeactivateDetail, this, &TFormMain::dxTileControl1ItemDeactivateDetail);

    auto barItem = [this](const char *name, const char *caption) {
        return dxTileControl1->addActionBarItem(QString::fromLatin1(name), QString::fromLatin1(caption));
    };
    dxTileControl1ActionBarItemNew = barItem("dxTileControl1ActionBarItemNew", "New");
    dxTileControl1ActionBarItemSave = barItem("dxTileControl1ActionBarItemSave", "Save");
    dxTileControl1ActionBarItemPrint = barItem("dxTileControl1ActionBarItemPrint", "Print");
    dxTileControl1ActionBarItemAppearance = barItem("dxTileControl1ActionBarItemAppearance", "Appearance");
    dxTileControl1ActionBarItemSettings = barItem("dxTileControl1ActionBarItemSettings", "Settings");
    dxTileControl1ActionBarItemTilesRemoveChecked = barItem("dxTileControl1ActionBarItemTilesRemoveChecked", "Remove Tiles");
    dxTileControl1ActionBarItemTilesRestore = barItem("dxTileControl1ActionBarItemTilesRestore", "Restore Tiles");
    dxTileControl1ActionBarItemClose = barItem("dxTileControl1ActionBarItemClose", "Close");
    connect(dxTileControl1ActionBarItemNew, &QAction::triggered, this, [this] { Execute(dxNavBar1ItemFileNew->action()); });
    connect(dxTileControl1ActionBarItemSave, &QAction::triggered, this, [this] { Execute(dxNavBar1ItemFileSave->action()); });
    connect(dxTileControl1ActionBarItemPrint, &QAction::triggered, this, [this] { Execute(dxNavBar1ItemFilePrint->action()); });
    connect(dxTileControl1ActionBarItemAppearance, &QAction::triggered, this, [this] { Execute(ActionAppearance); });
    connect(dxTileControl1ActionBarItemSettings, &QAction::triggered, this, [this] { Execute(ActionFileSettings); });
    connect(dxTileControl1ActionBarItemTilesRemoveChecked, &QAction::triggered, this, [this] { Execute(ActionTilesRemoveChecked); });
    connect(dxTileControl1ActionBarItemTilesRestore, &QAction::triggered, this, [this] { Execute(ActionTilesRestore); });
    connect(dxTileControl1ActionBarItemClose, &QAction::triggered, this, [this] { Execute(FileExit); });
}

void TFormMain::connectTiles()
{
    FTileScreenClasses = {
        {dxTileControl1ItemReports, QStringLiteral("TFrameGridLoadSummary")},
        {dxTileControl1ItemGraphs, QStringLiteral("TFrameChartLoadSummary")},
        {dxTileControl1ItemInvoices, QStringLiteral("TFrameEditorInvoice")},
        {dxTileControl1ItemPostTickets, QStringLiteral("TFrameLayoutPostTickets")},
        {dxTileControl1ItemEditorCustomer, QStringLiteral("TFrameEditorCustomer")},
        {dxTileControl1ItemEditorTruck, QStringLiteral("TFrameEditorTruck")},
        {dxTileControl1ItemEditorMaterial, QStringLiteral("TFrameEditorMaterial")},
        {dxTileControl1ItemEditorZone, QStringLiteral("TFrameEditorZone")},
        {dxTileControl1ItemEditorOrder, QStringLiteral("TFrameEditorOrder")},
        {dxTileControl1ItemEditorDestination, QStringLiteral("TFrameEditorDestination")},
        {dxTileControl1ItemEditorSources, QStringLiteral("TFrameEditorSource")},
        {dxTileControl1ItemEditorCarrier, QStringLiteral("TFrameEditorCarrier")},
        {dxTileControl1ItemEditorVehicleType, QStringLiteral("TFrameEditorVehicleType")},
        {dxTileControl1ItemEditorPriceRule, QStringLiteral("TFrameEditorPriceRule")},
        {dxTileControl1ItemEditorTaxRate, QStringLiteral("TFrameEditorTaxRate")},
        {dxTileControl1ItemEditorMeasurementUnit, QStringLiteral("TFrameEditorMeasurementUnit")},
        {dxTileControl1ItemEditorCompany, QStringLiteral("TFrameEditorCompany")},
        {dxTileControl1ItemEditorTicketNumber, QStringLiteral("TFrameEditorTicketNumber")},
        {dxTileControl1ItemEditorTicketPrinter, QStringLiteral("TFrameEditorTicketPrinter")},
        {dxTileControl1ItemPDFViewer, QStringLiteral("TFramePDFViewer")},
        {dxTileControl1ItemFastReports, QStringLiteral("TFrameLayoutFastReport")},
        {dxTileControl1ItemSettings, QStringLiteral("TFrameSettings")},
    };
    for (auto it = FTileScreenClasses.cbegin(); it != FTileScreenClasses.cend(); ++it) {
        Ui::TileItem *tile = it.key();
        Ui::ConnectShowingErrors(tile, &Ui::TileItem::clicked, this, [this, tile] { dxTileControl1ItemScreenClick(tile); });
    }
    Ui::ConnectShowingErrors(dxTileControl1ItemTicket, &Ui::TileItem::clicked, this, &TFormMain::dxTileControl1ItemTicketClick);
    Ui::ConnectShowingErrors(dxTileControl1ItemUnattendedTouch2, &Ui::TileItem::clicked, this, &TFormMain::dxTileControl1ItemUnattendedTouch2Click);
    Ui::ConnectShowingErrors(dxTileControl1ItemEditorTickets, &Ui::TileItem::clicked, this, &TFormMain::dxTileControl1ItemEditorTicketsClick);
    Ui::ConnectShowingErrors(dxTileControl1ItemHelp, &Ui::TileItem::clicked, this, &TFormMain::dxTileControl1ItemHelpClick);
    Ui::ConnectShowingErrors(dxTileControl1ItemGettingStarted, &Ui::TileItem::clicked, this, &TFormMain::dxTileControl1ItemGettingStartedClick);
    Ui::ConnectShowingErrors(dxTileControl1ItemTeamViewer, &Ui::TileItem::clicked, this, &TFormMain::dxTileControl1ItemTeamViewerClick);
    for (Ui::TileItem *tile : dxTileControl1->items())
        Ui::ConnectShowingErrors(tile, &Ui::TileItem::deactivateDetail, this, &TFormMain::dxTileControl1ItemScreenDeactivateDetail);
    connect(dxTileControl1, &Ui::TileControl::unavailableItemClicked, this, [] {
        Ui::MessageDlg(NotAvailableText(), Ui::MsgDlgType::Information, Ui::mbOK);
    });
}

bool TFormMain::TileHasScreen(Ui::TileItem *tile) const
{
    // An industry tile is available when the site's industry has a screen of its own for it
    // in this version; an industry the tile knows no screen for answers the click with why.
    if (isIndustryTile(tile)) {
        const QString screen = industryScreenClass(tile);
        return screen.isEmpty() || TileScreens::Find(screen);
    }
    const auto it = FTileScreenClasses.constFind(tile);
    return it == FTileScreenClasses.constEnd() || TileScreens::Find(*it);
}

void TFormMain::RefreshTileAvailability()
{
    // The industry picks the screens of the industry tiles; it may have changed in Settings.
    FWeighOutSettings.Load();
    const bool connected = MainFormDatabase().IsConnected();
    for (Ui::TileItem *tile : FDatabaseTiles + QList<Ui::TileItem *>{dxTileControl1ItemSettings}) {
        showAvailability(tile, TileHasScreen(tile));
        tile->setEnabled(tileClickable(tile, connected));
    }
}

bool TFormMain::tileClickable(Ui::TileItem *tile, bool connected) const
{
    // The tile of the page shown stays disabled; a page being left has given up its detail.
    const bool showing = tile->isDetailActive() && tile->detail();
    const bool needsDatabase = FDatabaseTiles.contains(tile);
    return !showing && (connected || !needsDatabase) && TileHasScreen(tile);
}

void TFormMain::openWithTileDisabled(Ui::TileItem *tile, const std::function<void()> &open)
{
    tile->setEnabled(false);
    // A page made waits for its showing, whose leaving enables the tile again; without one the
    // tile is as the connection and this version leave it, not as the click found it (the
    // database may have gone while an error box was open).
    const auto settle = qScopeGuard([this, tile] {
        tile->setEnabled(!tile->detail() && tileClickable(tile, MainFormDatabase().IsConnected()));
    });
    open();
}

namespace {

// Whether the page could not be made because another program holds the site's SQLite file (its
// first opening makes its tables, which needs the file's writes).
bool refusedByAHeldFile(const std::exception &error)
{
    const auto *refusal = dynamic_cast<const Data::DbError *>(&error);
    Data::Connection *connection = DMDatabase && DMDatabase->IsConnected() ? DMDatabase->GetConnection() : nullptr;
    return refusal && connection && connection->rdbmsKind() == Data::Engine::SQLite && TLockWait::IsLockTimeout(*refusal, Data::Engine::SQLite);
}

// The page the operator asked for opens by itself once the file is free, as the lists of a page
// opened on a held table come by themselves: the file is asked each second without waiting. Given
// up where the operator opened a page meanwhile (this one too) or the data source went.
void openOnceTheFileIsFree(TFormMain *form, Ui::TileItem *tile)
{
    auto *watch = new QTimer(form);
    watch->setInterval(1000);
    QObject::connect(watch, &QTimer::timeout, form, [form, tile, watch] {
        Data::Connection *connection = DMDatabase && DMDatabase->IsConnected() ? DMDatabase->GetConnection() : nullptr;
        if (!connection || form->dxTileControl1->activeDetailItem()) {
            watch->deleteLater();
            return;
        }
        // Not while a box is open (the one that told the hold): the page opens behind none.
        if (QApplication::activeModalWidget() || !Data::SqliteFileTakesWritesNow(*connection))
            return;
        watch->deleteLater();
        if (tile->isEnabled())
            tile->click();
    });
    watch->start();
}

} // namespace

bool TFormMain::openTileScreen(Ui::TileItem *tile, const QString &screenClass)
{
    const TTileScreen *screen = TileScreens::Find(screenClass);
    if (!screen) {
        Ui::MessageDlg(NotAvailableText(), Ui::MsgDlgType::Information, Ui::mbOK);
        return false;
    }
    TTileScreenContext context;
    context.mainWindow = this;
    context.weighOutViewType = FWeighOutViewType;
    QWidget *page = makeScreen(tile, *screen, context, true);
    if (!page)
        return false;
    FOpenScreen = screen;
    FOpenContext = context;
    tile->setDetail(page);
    return true;
}

QWidget *TFormMain::makeScreen(Ui::TileItem *tile, const TTileScreen &screen, TTileScreenContext &context, bool withDataModule)
{
    // What the database refuses while the screen is made is told once, below, in the box; a
    // table another computer holds is told once by the lists that read it, and the screen opens.
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    const TFirstListReads::ScreenOpening opening;
    try {
        if (screen.listsTheTicketTables)
            CatchUpTicketTables();
        if (withDataModule && screen.createDataModule) {
            FEditorDataModule = screen.createDataModule(context);
            context.dataModule = FEditorDataModule;
        }
        QWidget *page = screen.create(context);
        if (!page && withDataModule)
            freeEditorDataModule();
        return page;
    } catch (const std::exception &error) {
        // The click ends here: no screen opens and the module made for it goes again.
        if (withDataModule)
            freeEditorDataModule();
        tellPageError(tile, error);
        if (refusedByAHeldFile(error))
            openOnceTheFileIsFree(this, tile);
        return nullptr;
    }
}

void TFormMain::tellPageError(const Ui::TileItem *tile, const std::exception &error)
{
    const auto *refusal = dynamic_cast<const Data::DbError *>(&error);
    const QString page = tile ? tile->text() : QStringLiteral("The page");
    const QString told = refusal ? Data::OpeningRefusalText(page, *refusal) : QString();
    if (told.isEmpty()) {
        Ui::ShowException(error);
        return;
    }
    // The engine's words name the table or the right for whoever looks after the database.
    qWarning().noquote() << page << "cannot be opened:" << refusal->message();
    try {
        if (DMLog)
            DMLog->Add(QStringLiteral("Database"), QStringLiteral("Refused"), page, told, refusal->message());
    } catch (const std::exception &) {
        // A log that cannot take the entry does not keep the refusal from being told.
    }
    Ui::ShowErrorMessage(told);
}

void TFormMain::freeEditorDataModule()
{
    delete FEditorDataModule;
    FEditorDataModule = nullptr;
}

void TFormMain::runAfterShow(QWidget *page)
{
    if (FOpenScreen && FOpenScreen->afterShow && page == openPage())
        FOpenScreen->afterShow(page, FOpenContext);
}

QWidget *TFormMain::openPage() const
{
    Ui::TileItem *open = dxTileControl1->activeDetailItem();
    return open ? open->detail() : nullptr;
}

void TFormMain::dxTileControl1ItemScreenClick(Ui::TileItem *tile)
{
    openWithTileDisabled(tile, [this, tile] {
        if (tile == dxTileControl1ItemFastReports) {
            FWeighOutSettings.Load();
            FWeighOutViewType = FWeighOutSettings.WeighOutViewType;
        }
        openTileScreen(tile, FTileScreenClasses.value(tile));
    });
}

QString TFormMain::industryScreenClass(const Ui::TileItem *tile) const
{
    const int viewType = FWeighOutSettings.WeighOutViewType;
    if (tile == dxTileControl1ItemTicket) {
        switch (viewType) {
        case 1:
        case 7:
        case 8:
            return QStringLiteral("TFrameTicket");
        case 2:
            return QStringLiteral("TFrameTicketAgri");
        case 5:
            return QStringLiteral("TFrameTicketRetail");
        case 6:
            return QStringLiteral("TFrameTicketCompact");
        }
    } else if (tile == dxTileControl1ItemUnattendedTouch2) {
        if (FWeighOutSettings.UnattendedNewWindow)
            return QStringLiteral("TFormUnattended");
        switch (viewType) {
        case 0:
            return QStringLiteral("TFrameUnattendedTouchXARN");
        case 1:
        case 2:
        case 6:
            return QStringLiteral("TFrameUnattendedTouch2");
        case 7:
            return QStringLiteral("TFrameUnattendedTouchQOV");
        case 8:
            return QStringLiteral("TFrameUnattendedTouchHalvenrow");
        }
    } else if (tile == dxTileControl1ItemEditorTickets) {
        switch (viewType) {
        case 1:
        case 6:
        case 7:
        case 8:
            return QStringLiteral("TFrameEditorTicket");
        case 5:
            return QStringLiteral("TFrameEditorTicketRetail");
        case 2:
            return QStringLiteral("TFrameEditorTicketAgri");
        }
    }
    return QString();
}

bool TFormMain::isIndustryTile(const Ui::TileItem *tile) const
{
    return tile == dxTileControl1ItemTicket || tile == dxTileControl1ItemUnattendedTouch2 || tile == dxTileControl1ItemEditorTickets;
}

void TFormMain::dxTileControl1ItemTicketClick()
{
    Ui::TileItem *tile = dxTileControl1ItemTicket;
    openWithTileDisabled(tile, [this, tile] {
        FWeighOutSettings.Load();
        FWeighOutViewType = FWeighOutSettings.WeighOutViewType;
        const QString screen = industryScreenClass(tile);
        if (!screen.isEmpty())
            openTileScreen(tile, screen);
        else if (FWeighOutViewType == 3 || FWeighOutViewType == 4)
            showError(notImplementedText);
        else
            showError(unsupportedText);
    });
}

void TFormMain::dxTileControl1ItemUnattendedTouch2Click()
{
    Ui::TileItem *tile = dxTileControl1ItemUnattendedTouch2;
    FWeighOutSettings.Load();
    if (FWeighOutSettings.UnattendedNewWindow) {
        showUnattendedWindow();
        return;
    }
    // The terminal moves from its own window into the tile: the window goes first, and a
    // driver's operation under way there is asked about as its own close button asks. No keeps
    // the driver's window, in front, and the tile stays shut.
    if (FFormUnattended && !FFormUnattended->close()) {
        FFormUnattended->raise();
        FFormUnattended->activateWindow();
        return;
    }
    openWithTileDisabled(tile, [this, tile] {
        delete FFormUnattended;
        FWeighOutViewType = FWeighOutSettings.WeighOutViewType;
        // The other industries have no terminal, and the tile says nothing.
        const QString screen = industryScreenClass(tile);
        if (!screen.isEmpty())
            openTileScreen(tile, screen);
    });
}

void TFormMain::showUnattendedWindow()
{
    if (!FFormUnattended) {
        const TTileScreen *window = TileScreens::Find(QStringLiteral("TFormUnattended"));
        if (!window) {
            Ui::MessageDlg(NotAvailableText(), Ui::MsgDlgType::Information, Ui::mbOK);
            return;
        }
        TTileScreenContext context;
        context.mainWindow = this;
        context.weighOutViewType = FWeighOutSettings.WeighOutViewType;
        // The station's window is made as its tile page is: on the ticket tables caught up, and
        // a database that refuses it (a file another program holds while its tables are made)
        // told in the site's words, the window opened by itself once the file is free.
        FFormUnattended = makeScreen(dxTileControl1ItemUnattendedTouch2, *window, context, false);
        if (!FFormUnattended)
            return;
        FFormUnattended->setWindowTitle(dxTileControl1ItemUnattendedTouch2->text());
    }
    FFormUnattended->show();
    FFormUnattended->raise();
}

void TFormMain::dxTileControl1ItemEditorTicketsClick()
{
    Ui::TileItem *tile = dxTileControl1ItemEditorTickets;
    openWithTileDisabled(tile, [this, tile] {
        FWeighOutSettings.Load();
        FWeighOutViewType = FWeighOutSettings.WeighOutViewType;
        const QString screen = industryScreenClass(tile);
        // The bulk and retail ticket editors move and restore tickets; the agricultural one does not.
        const bool restoreAndMove = !screen.isEmpty() && FWeighOutViewType != 2;
        if (screen.isEmpty()) {
            if (FWeighOutViewType == 3 || FWeighOutViewType == 4)
                showError(notImplementedText +
                          QStringLiteral("\n\nPlease use either Bulk (single Ticket items) or Retail (multiple Ticket items) mode."));
            else
                showError(unsupportedText);
        } else {
            dxNavBar1ItemFileRestore->setVisible(restoreAndMove);
            dxNavBar1ItemFileMove->setVisible(restoreAndMove);
            if (!openTileScreen(tile, screen)) {
                dxNavBar1ItemFileRestore->setVisible(false);
                dxNavBar1ItemFileMove->setVisible(false);
            }
        }
    });
}

void TFormMain::dxTileControl1ItemScreenDeactivateDetail(Ui::TileItem *tile)
{
    if (tile == dxTileControl1ItemEditorTickets) {
        dxNavBar1ItemFileRestore->setVisible(false);
        dxNavBar1ItemFileMove->setVisible(false);
    }
    QWidget *page = tile->detail();
    const TTileScreen *screen = FOpenScreen;
    TTileScreenContext context = FOpenContext;
    context.terminating = Ui::IsTerminating();
    FOpenScreen = nullptr;
    FOpenContext = {};
    // The page goes whatever a step of its freeing raises: each error is told where it is
    // raised, and the steps after it still run, so that no module or device outlives its page.
    if (page && screen && screen->beforeFree)
        Ui::RunShowingErrors([&] { screen->beforeFree(page, context); });
    tile->setDetail(nullptr);
    delete page;
    const bool refresh = screen && screen->refreshLookups && !context.terminating;
    if (refresh && !screen->refreshAfterFreeingModule)
        Ui::RunShowingErrors([&] { screen->refreshLookups(context); });
    freeEditorDataModule();
    context.dataModule = nullptr;
    if (refresh && screen->refreshAfterFreeingModule)
        Ui::RunShowingErrors([&] { screen->refreshLookups(context); });
    // The page may have been the settings, where the industry is chosen.
    if (!context.terminating)
        RefreshTileAvailability();
}

void TFormMain::ActionFileSettingsExecute()
{
    if (!dxTileControl1ItemSettings->isTileVisible())
        return;
    if (dxTileControl1ItemSettings->isDetailActive())
        return;
    if (dxTileControl1->activeDetailItem() && !leaveOpenPage())
        return;
    dxTileControl1ItemSettings->click();
}

void TFormMain::ActionHomeExecute()
{
    if (dxTileControl1->activeDetailItem())
        leaveOpenPage();
    while (!dxTileControl1->checkedItems().isEmpty()) {
        for (Ui::TileItem *item : dxTileControl1->checkedItems())
            item->setChecked(false);
    }
    Execute(ActionSetFormCaption);
}

void TFormMain::ActionTilesRemoveCheckedExecute()
{
    if (!IsUserInAdministratorsGroup() && !IsProcessElevated())
        return;
    for (Ui::TileItem *item : dxTileControl1->checkedItems())
        item->setTileVisible(false);
}

void TFormMain::ActionTilesRestoreExecute()
{
    if (!IsUserInAdministratorsGroup() && !IsProcessElevated())
        return;
    dxTileControl1->restoreLayout(FDesignedTileLayout);
    // The remote-support tile stays hidden on this platform.
    dxTileControl1ItemTeamViewer->setTileVisible(false);
    RefreshTileAvailability();
}

void TFormMain::openOnlineHelp(const QString &topic)
{
    if (FDMSystem->CanConnectToHost(helpHost, 80)) {
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(helpHost);
        url.setPath(helpPath);
        url.setQuery(topic);
        QDesktopServices::openUrl(url);
        return;
    }
    // Help context 8000 of the application's help file; a computer without either says so
    // rather than leaving the click unanswered.
    ShowHelpTopicOrTell(Ui::HelpFile(), QStringLiteral("8000"), QStringLiteral("the help web site cannot be reached"));
}

void TFormMain::dxTileControl1ItemHelpClick()
{
    openOnlineHelp(QStringLiteral("getting_started_navigating_the_main_window.htm"));
}

void TFormMain::dxTileControl1ItemGettingStartedClick()
{
    // The getting-started document and the help file are not shipped here; the tile opens the
    // Getting Started wizard of the first start, which shows the first steps and lets the
    // measurement system and the ticket printer be chosen again.
    RunGettingStartedWizard();
}

void TFormMain::dxTileControl1ItemTeamViewerClick()
{
    // The remote-support program is a Windows program; the tile stays hidden here and its
    // click starts nothing.
}
