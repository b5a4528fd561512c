#include "App/FormMain.h"

#include <QScopedValueRollback>
#include "Cameras/Screens/CameraStatusNote.h"
#include "Helper/Ui/ResultStatusNote.h"
#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Accounting/Screens/FrameChartLoadSummary.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Shell/InstanceName.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QUrl>
#include <QDesktopServices>

#include "App/FormMainParts.h"
#include "App/FormSkinGallery.h"
#include "Shell/FrameLayout.h"
#include "App/MainFormDatabase.h"
#include "App/VdWizardGettingStarted.h"
#include "MasterData/Modules/SiteMeasurementSystem.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/MenuImages.h"
#include "Helper/Ui/NavBarHelpers.h"
#include "Helper/System/SystemHelpers.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/FontDialog.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Navigation/StatusBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"

using namespace MainFormMessages;
using namespace FormMainParts;

namespace {

const QString formName = QStringLiteral("FormMain");

enum StatusPanel { PanelKeyboard = 0, PanelAddress, PanelTotalMemory, PanelAvailableMemory, PanelMemoryLoad,
                   PanelConnection, PanelVersion, PanelFiller, PanelCameraNote, PanelResultNote };

// Tile colours of the design.
const QColor workSpaceColour(0x37, 0x47, 0x4f);
const QColor highlightColour(0x00, 0x78, 0xd7);
const QColor moneyGreenColour(0x2e, 0x7d, 0x32);
const QColor activeCaptionColour(0x15, 0x65, 0xc0);
const QColor inactiveCaptionColour(0x54, 0x6e, 0x7a);
const QColor infoColour(0x8d, 0x6e, 0x00);
const QColor menuColour(0x5c, 0x4d, 0x7d);

bool has96Dpi(const QWidget *window)
{
    const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen && qRound(screen->logicalDotsPerInch()) == 96;
}

TFormMain::FirstRunWizardRunner &firstRunWizardRunner()
{
    static TFormMain::FirstRunWizardRunner runner;
    if (!runner) {
        runner = [](QWidget *mainWindow) {
            TVdWizardGettingStarted wizard(mainWindow);
            wizard.exec();
            wizard.ApplyChoices();
        };
    }
    return runner;
}

} // namespace

void TFormMain::SetFirstRunWizardRunner(FirstRunWizardRunner runner)
{
    firstRunWizardRunner() = std::move(runner);
}

void TFormMain::RunGettingStartedWizard()
{
    try {
        firstRunWizardRunner()(this);
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

TFormMain::TFormMain(QWidget *owner) : QMainWindow(owner)
{
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Vendrel"));
    resize(1173, 740);
    // The lookup lists of every module, and the editors' fields fitted to their columns, are
    // sized in characters of this window's font.
    UpdateAverageCharWidth(this);
    UpdateGridAverageCharWidth(this);

    cxImageListColor = new Ui::ImageList(QSize(24, 24), this);
    cxImageListColor->setObjectName(QStringLiteral("cxImageListColor"));
    Ui::AddGlyphs(*cxImageListColor, {
        {0, "\u2302", 0x2b579a},  {1, "\u2715", 0xc0392b},  {2, "\u25a6", 0x2b579a},  {3, "\u25a5", 0x555555},
        {4, "\u2699", 0x555555},  {5, "\u271a", 0x217346},  {6, "\u2193", 0x2b579a},  {7, "\u21ca", 0x2b579a},
        {8, "\u25a4", 0xd68910},  {10, "\u2197", 0x2b579a}, {11, "\u2199", 0x2b579a}, {12, "\u2295", 0x555555},
        {13, "\u2296", 0x555555}, {14, "\u2299", 0x555555}, {15, "\u25a3", 0x555555}, {16, "\u2922", 0x555555},
        {17, "A", 0x555555},      {18, "\u2716", 0xc0392b}, {21, "\u21b6", 0x555555}, {23, "\u25a6", 0x217346},
        {24, "\u25d0", 0x6a1b9a}, {25, "\u2298", 0xc0392b}, {28, "\u21e1", 0x2b579a}, {29, "\u21e3", 0x2b579a},
        {30, "\u25b2", 0x2b579a}, {31, "\u25bc", 0x2b579a}, {32, "\u25ad", 0x2b579a}, {33, "\u270e", 0x2b579a},
        {34, "\u25a4", 0xc0392b}, {35, "\u2709", 0x2b579a}, {38, "\u25a6", 0x217346}, {45, "\u2637", 0x555555},
        {52, "\u2192", 0x217346}, {53, "\u2190", 0xc0392b}, {63, "\u25a6", 0x217346}, {64, "\u25a4", 0x2b579a},
        {65, "\u2699", 0x2b579a}, {66, "\u2609", 0x2b579a}, {71, "\u25a6", 0x2b579a}, {74, "\u25c9", 0x555555},
        {75, "\u25f7", 0x555555}, {76, "\u271a", 0x217346}, {77, "\u21c4", 0x555555}, {78, "\u21ba", 0x555555},
        {79, "\u25a4", 0x2b579a},
    });

    createActions();
    createTiles();
    createNavBar();
    createStatusBar();

    cxSplitter1 = new QSplitter(Qt::Horizontal, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    cxSplitter1->addWidget(dxNavBar1);
    cxSplitter1->addWidget(dxTileControl1);
    cxSplitter1->setStretchFactor(1, 1);
    cxSplitter1->setChildrenCollapsible(false);
    setCentralWidget(cxSplitter1);
    fitDesignedSizeToStatusBar();

    TimerUpdateRAMUsage.setInterval(30000);
    connect(&TimerUpdateRAMUsage, &QTimer::timeout, this, &TFormMain::TimerUpdateRAMUsageTimer);
    TimerUpdateRAMUsage.start();

    const QString name = GetInstanceName();
    const TDMFolderUtils folderUtils;
    FInstanceSuffix = name.isEmpty() ? QString() : QLatin1Char('_') + name;
    createPropertiesStore();
    cxPropertiesStore1->setStorageName(
        QDir(folderUtils.GetSettingsFolder()).filePath(formName + FInstanceSuffix + QStringLiteral("_settings.ini")));
    UpdateAverageCharWidth(this);
    TMainFormDatabase &database = MainFormDatabase();
    database.SetLogMachineID(database.GetMachineID());
    FDMSystem = new TDMSystem(nullptr);
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) { handleMessage(message); });
    // The camera windows and terminals have no status bar: a camera's loss is told on this one.
    TCameraStatusNote::install([this](const QString &text, int timeoutMs) { showCameraNote(text, timeoutMs); });
    TResultStatusNote::install([this](const QString &text) { showResultNote(text); });
}

TFormMain::~TFormMain()
{
    TCameraStatusNote::install({});
    TResultStatusNote::install({});
    if (!FBeforeDestructionDone)
        BeforeDestruction();
    delete FDMSystem;
}

// The status bar's panels ask for more than the designed width; where the screen has room the
// window opens wide enough to show them whole, on a narrower screen it stays within the screen
// and the panels give way.
void TFormMain::fitDesignedSizeToStatusBar()
{
    int wanted = qMax(width(), dxStatusBar1->sizeHint().width());
    if (const QScreen *shown = screen())
        wanted = qMin(wanted, shown->availableGeometry().width());
    resize(qMax(width(), wanted), height());
}

QString TFormMain::StateFileName() const
{
    return cxPropertiesStore1->storageName();
}

void TFormMain::createActions()
{
    ActionListMain = new Ui::ActionList(QStringLiteral("ActionListMain"), this);
    ActionListMain->setImages(cxImageListColor);
    Ui::ActionList *main = ActionListMain;
    FileDataSourceLogIn = main->add(QStringLiteral("FileDataSourceLogIn"), QStringLiteral("Log &In..."), QStringLiteral("Log In"), 52);
    FileDataSourceLogOut = main->add(QStringLiteral("FileDataSourceLogOut"), QStringLiteral("Log &Out"), QStringLiteral("Log Out"), 53);
    FileExit = main->add(QStringLiteral("FileExit"), QStringLiteral("E&xit"), QStringLiteral("Exit"), 1,
                         QKeySequence(QStringLiteral("Alt+F4")));
    ActionSetFormCaption = main->add(QStringLiteral("ActionSetFormCaption"), QStringLiteral("Set Form Caption"));
    ActionDatabaseOnConnect = main->add(QStringLiteral("ActionDatabaseOnConnect"), QString());
    ActionDatabaseOnDisconnect = main->add(QStringLiteral("ActionDatabaseOnDisconnect"), QString());
    ActionFileSettings = main->add(QStringLiteral("ActionFileSettings"), QStringLiteral("Settings"), QStringLiteral("Settings"), 4);
    ActionFilePrint = main->add(QStringLiteral("ActionFilePrint"), QStringLiteral("Print"), QStringLiteral("Print..."), 3);
    ActionHome = main->add(QStringLiteral("ActionHome"), QStringLiteral("Home"), QStringLiteral("Home"), 0);
    ActionViewFontChoose = main->add(QStringLiteral("ActionViewFontChoose"), QStringLiteral("Font..."), QStringLiteral("Font..."), 17);
    ActionAppearance = main->add(QStringLiteral("ActionAppearance"), QStringLiteral("Appearance"), QStringLiteral("Appearance"), 24);
    ActionVGrid = main->add(QStringLiteral("ActionVGrid"), QStringLiteral("Inspector"), QStringLiteral("Inspector"), 45);
    ActionTilesRemoveChecked = main->add(QStringLiteral("ActionTilesRemoveChecked"), QStringLiteral("Remove Checked Tiles"));
    ActionTilesRestore = main->add(QStringLiteral("ActionTilesRestore"), QStringLiteral("Restore Tiles"));

    ActionListView = new Ui::ActionList(QStringLiteral("ActionListView"), this);
    ActionListView->setImages(MenuImages ? MenuImages->MainMenu : nullptr);
    Ui::ActionList *view = ActionListView;
    ActionViewFullScreen = view->add(QStringLiteral("ActionViewFullScreen"), QStringLiteral("Full Screen"),
                                     QStringLiteral("Full Screen"), 247, QKeySequence(Qt::Key_F11));
    ActionViewSizeToWorkArea = view->add(QStringLiteral("ActionViewSizeToWorkArea"), QStringLiteral("Size to Work Area"),
                                         QStringLiteral("Size to Work Area"), 248);
    ActionSkinForm = view->add(QStringLiteral("ActionSkinForm"), QString());
    ActionViewResizeHeightToAspectRatio = view->add(QStringLiteral("ActionViewResizeHeightToAspectRatio"), QString(), {}, -1,
                                                    QKeySequence(QStringLiteral("Ctrl+Alt+H")));
    ActionViewResizeWidthToAspectRatio = view->add(QStringLiteral("ActionViewResizeWidthToAspectRatio"), QString(), {}, -1,
                                                   QKeySequence(QStringLiteral("Ctrl+Alt+W")));
    for (QAction *action : main->actions() + view->actions())
        addAction(action);

    connect(FileDataSourceLogIn, &QAction::triggered, this, &TFormMain::FileDataSourceLogInExecute);
    connect(FileDataSourceLogOut, &QAction::triggered, this, &TFormMain::FileDataSourceLogOutExecute);
    connect(FileExit, &QAction::triggered, this, &TFormMain::FileExitExecute);
    connect(ActionSetFormCaption, &QAction::triggered, this, &TFormMain::ActionSetFormCaptionExecute);
    connect(ActionDatabaseOnConnect, &QAction::triggered, this, &TFormMain::ActionDatabaseOnConnectExecute);
    connect(ActionDatabaseOnDisconnect, &QAction::triggered, this, &TFormMain::ActionDatabaseOnDisconnectExecute);
    connect(ActionFileSettings, &QAction::triggered, this, &TFormMain::ActionFileSettingsExecute);
    connect(ActionHome, &QAction::triggered, this, &TFormMain::ActionHomeExecute);
    Ui::ConnectShowingErrors(ActionViewFontChoose, this, &TFormMain::ActionViewFontChooseExecute);
    Ui::ConnectShowingErrors(ActionAppearance, this, &TFormMain::ActionAppearanceExecute);
    Ui::ConnectShowingErrors(ActionVGrid, this, &TFormMain::ActionVGridExecute);
    Ui::ConnectShowingErrors(ActionTilesRemoveChecked, this, &TFormMain::ActionTilesRemoveCheckedExecute);
    Ui::ConnectShowingErrors(ActionTilesRestore, this, &TFormMain::ActionTilesRestoreExecute);
    connect(ActionViewFullScreen, &QAction::triggered, this, &TFormMain::ActionViewFullScreenExecute);
    connect(ActionViewSizeToWorkArea, &QAction::triggered, this, &TFormMain::ActionViewSizeToWorkAreaExecute);
    Ui::ConnectShowingErrors(ActionSkinForm, this, &TFormMain::ActionSkinFormExecute);
    connect(ActionViewResizeHeightToAspectRatio, &QAction::triggered, this, &TFormMain::ActionViewResizeHeightToAspectRatioExecute);
    connect(ActionViewResizeWidthToAspectRatio, &QAction::triggered, this, &TFormMain::ActionViewResizeWidthToAspectRatioExecute);
}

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
    connect(dxTileControl1, &Ui::TileControl::itemActivateDetail, this, &TFormMain::dxTileControl1ItemActivateDetail);
    connect(dxTileControl1, &Ui::TileControl::itemDeactivatingDetail, this, &TFormMain::dxTileControl1ItemDeactivatingDetail);
    connect(dxTileControl1, &Ui::TileControl::itemDeactivateDetail, this, &TFormMain::dxTileControl1ItemDeactivateDetail);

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

void TFormMain::createNavBar()
{
    dxNavBar1 = new Ui::NavBar(this);
    dxNavBar1->setObjectName(QStringLiteral("dxNavBar1"));
    dxNavBar1->setImageList(cxImageListColor);
    dxNavBar1->setCollapsedWidth(54);
    dxNavBar1->setExpandedWidth(180);
    dxNavBar1->setCollapsed(true);
    dxNavBar1->onGetLinkHint = [this](Ui::NavBarItem *, QString &hint) {
        if (!dxNavBar1->isCollapsed())
            hint.clear();
    };

    auto item = [this](const char *name, const char *caption, const char *hint, int image, bool visible) {
        Ui::NavBarItem *navItem = dxNavBar1->addItem(QString::fromLatin1(name), QString::fromLatin1(caption), image);
        navItem->setHint(QString::fromLatin1(hint));
        navItem->setVisible(visible);
        return navItem;
    };
    dxNavBar1ItemHome = item("dxNavBar1ItemHome", "Home", "Home", 0, true);
    dxNavBar1ItemAppearance = item("dxNavBar1ItemAppearance", "Appearance", "Appearance", -1, true);
    dxNavBar1ItemFileSettings = item("dxNavBar1ItemFileSettings", "Settings", "Settings", 4, true);
    dxNavBar1ItemFileExit = item("dxNavBar1ItemFileExit", "Exit", "Exit", 1, true);
    dxNavBar1ItemFilePrint = item("dxNavBar1ItemFilePrint", "Print", "Print", 3, false);
    dxNavBar1ItemFileNew = item("dxNavBar1ItemFileNew", "New", "New", 5, false);
    dxNavBar1ItemFileSave = item("dxNavBar1ItemFileSave", "Save", "Save", 6, false);
    dxNavBar1ItemFileSaveAs = item("dxNavBar1ItemFileSaveAs", "Save As...", "Save As...", 7, false);
    dxNavBar1ItemFileCancel = item("dxNavBar1ItemFileCancel", "Cancel", "Cancel", 25, false);
    dxNavBar1ItemFileDelete = item("dxNavBar1ItemFileDelete", "Delete", "Delete", 18, false);
    dxNavBar1ItemUndo = item("dxNavBar1ItemUndo", "Undo", "Undo", 21, false);
    dxNavBar1ItemFileRestore = item("dxNavBar1ItemFileRestore", "Restore", "Restore", 78, false);
    dxNavBar1ItemFileMove = item("dxNavBar1ItemFileMove", "Move...", "Move", 77, false);
    dxNavBar1ItemAddMaterialsToOrder = item("dxNavBar1ItemAddMaterialsToOrder", "Add Materials...", "Add Materials...", 76, false);
    dxNavBar1ItemAddZonesToOrder = item("dxNavBar1ItemAddZonesToOrder", "Add Zones...", "Add Zones...", 66, false);
    dxNavBar1ItemTicketSchedule = item("dxNavBar1ItemTicketSchedule", "Schedule...", "Schedule", 75, false);
    dxNavBar1ItemFileExportExcel = item("dxNavBar1ItemFileExportExcel", "Export Grid to Excel...", "Export Grid to Excel...", 38, false);
    dxNavBar1ItemFileImport = item("dxNavBar1ItemFileImport", "Import Table...", "Import", 11, false);
    dxNavBar1ItemFileExport = item("dxNavBar1ItemFileExport", "Export Table...", "Export", 10, false);
    dxNavBar1ItemPDFExport = item("dxNavBar1ItemPDFExport", "Export As PDF...", "Export As PDF...", 34, false);
    dxNavBar1ItemXLSExport = item("dxNavBar1ItemXLSExport", "Export As Excel...", "Export As Excel...", 63, false);
    dxNavBar1ItemDOCExport = item("dxNavBar1ItemDOCExport", "Export As Word...", "Export As Word...", 64, false);
    dxNavBar1ItemODSExport = item("dxNavBar1ItemODSExport", "Export As ODS...", "Export As OpenDocument Spreadsheet...", 71, false);
    dxNavBar1ItemODTExport = item("dxNavBar1ItemODTExport", "Export As ODT...", "Export As OpenDocument Text...", 79, false);
    dxNavBar1ItemEmail = item("dxNavBar1ItemEmail", "Email...", "Email", 35, false);
    dxNavBar1ItemGoogleSheetsExport = item("dxNavBar1ItemGoogleSheetsExport", "Send to Google Sheets", "Send to Google Sheets", 23, false);
    dxNavBar1ItemFilePreview = item("dxNavBar1ItemFilePreview", "Preview...", "Preview", 74, false);
    dxNavBar1ItemReportDesigner = item("dxNavBar1ItemReportDesigner", "Report Designer...", "Report Designer...", 33, false);
    dxNavBar1ItemReportSettings = item("dxNavBar1ItemReportSettings", "Report Settings...", "Report Settings...", 65, false);
    dxNavBar1ItemVGrid = item("dxNavBar1ItemVGrid", "Inspector", "Inspector", 45, false);
    dxNavBar1ItemMap = item("dxNavBar1ItemMap", "Map...", "Map...", 66, false);
    dxNavBar1ItemReadGross = item("dxNavBar1ItemReadGross", "Read Gross", "Read Gross", 30, true);
    dxNavBar1ItemReadTare = item("dxNavBar1ItemReadTare", "Read Tare", "Read Tare", 31, true);
    dxNavBar1ItemReadItemGross = item("dxNavBar1ItemReadItemGross", "", "", 28, true);
    dxNavBar1ItemReadItemTare = item("dxNavBar1ItemReadItemTare", "", "", 29, true);
    dxNavBar1ItemTareIn = item("dxNavBar1ItemTareIn", "", "", 17, true);
    dxNavBar1ItemViewZoomIn = item("dxNavBar1ItemViewZoomIn", "Zoom In", "Zoom In", 12, false);
    dxNavBar1ItemViewZoomOut = item("dxNavBar1ItemViewZoomOut", "Zoom Out", "Zoom Out", 13, false);
    dxNavBar1ItemViewZoomReset = item("dxNavBar1ItemViewZoomReset", "Reset", "Reset", 14, false);
    dxNavBar1ItemViewFontChoose = item("dxNavBar1ItemViewFontChoose", "Font...", "Font...", 17, true);
    dxNavBar1ItemViewSizeToWorkArea = item("dxNavBar1ItemViewSizeToWorkArea", "Size to Work Area", "Size to Work Area", 15, true);
    dxNavBar1ItemViewFullScreen = item("dxNavBar1ItemViewFullScreen", "Full Screen", "Full Screen", 16, true);

    dxNavBar1ItemHome->setAction(ActionHome);
    dxNavBar1ItemAppearance->setAction(ActionAppearance);
    dxNavBar1ItemFileSettings->setAction(ActionFileSettings);
    dxNavBar1ItemFileExit->setAction(FileExit);
    dxNavBar1ItemFilePrint->setAction(ActionFilePrint);
    dxNavBar1ItemFilePrint->setHint(QStringLiteral("Print"));
    dxNavBar1ItemFilePrint->setVisible(false);
    dxNavBar1ItemViewFontChoose->setAction(ActionViewFontChoose);
    dxNavBar1ItemViewSizeToWorkArea->setAction(ActionViewSizeToWorkArea);
    dxNavBar1ItemViewFullScreen->setAction(ActionViewFullScreen);

    auto group = [this](const char *name, const char *caption, int image, bool visible, std::initializer_list<Ui::NavBarItem *> links) {
        Ui::NavBarGroup *navGroup = dxNavBar1->addGroup(QString::fromLatin1(name), QString::fromLatin1(caption), image);
        navGroup->setHint(QString::fromLatin1(caption));
        navGroup->setVisible(visible);
        for (Ui::NavBarItem *link : links)
            navGroup->addLink(link);
        return navGroup;
    };
    // The group of the program's own commands: named for what it holds, so that the one link
    // called Home is the one that goes to the start screen.
    dxNavBar1GroupTop = group("dxNavBar1GroupTop", "Program", 2, true,
                              {dxNavBar1ItemHome, dxNavBar1ItemAppearance, dxNavBar1ItemFileSettings, dxNavBar1ItemFilePrint});
    // Exit stays at the foot of the bar on every screen: in a group it moved with the links
    // above it, and went with its group.
    dxNavBar1->pinItem(dxNavBar1ItemFileExit);
    dxNavBar1GroupFile = group("dxNavBar1GroupFile", "File", 8, false,
                               {dxNavBar1ItemHome, dxNavBar1ItemAppearance, dxNavBar1ItemFileNew, dxNavBar1ItemFileDelete,
                                dxNavBar1ItemFileSave, dxNavBar1ItemFileSaveAs, dxNavBar1ItemFileCancel, dxNavBar1ItemUndo,
                                dxNavBar1ItemFileRestore, dxNavBar1ItemFileMove, dxNavBar1ItemAddMaterialsToOrder,
                                dxNavBar1ItemAddZonesToOrder, dxNavBar1ItemTicketSchedule, dxNavBar1ItemPDFExport,
                                dxNavBar1ItemFileExportExcel, dxNavBar1ItemFileImport, dxNavBar1ItemFileExport,
                                dxNavBar1ItemDOCExport, dxNavBar1ItemODSExport, dxNavBar1ItemODTExport, dxNavBar1ItemXLSExport,
                                dxNavBar1ItemEmail, dxNavBar1ItemGoogleSheetsExport, dxNavBar1ItemFilePreview,
                                dxNavBar1ItemFilePrint, dxNavBar1ItemReportDesigner, dxNavBar1ItemReportSettings});
    dxNavBar1GroupView = group("dxNavBar1GroupView", "View", 14, true,
                               {dxNavBar1ItemHome, dxNavBar1ItemAppearance, dxNavBar1ItemViewZoomIn, dxNavBar1ItemViewZoomOut,
                                dxNavBar1ItemViewZoomReset, dxNavBar1ItemViewFontChoose, dxNavBar1ItemViewSizeToWorkArea,
                                dxNavBar1ItemViewFullScreen});
    dxNavBar1GroupRetailTicket = group("dxNavBar1GroupRetailTicket", "Retail Ticket", 32, false,
                                       {dxNavBar1ItemHome, dxNavBar1ItemAppearance, dxNavBar1ItemFileNew, dxNavBar1ItemFileSave,
                                        dxNavBar1ItemFilePrint, dxNavBar1ItemVGrid, dxNavBar1ItemReadGross, dxNavBar1ItemReadTare,
                                        dxNavBar1ItemReadItemGross, dxNavBar1ItemReadItemTare, dxNavBar1ItemTareIn});
    dxNavBar1GroupRetailTicket->setHint(QString());
    dxNavBar1GroupTicket = group("dxNavBar1GroupTicket", "Ticket", 32, false,
                                 {dxNavBar1ItemHome, dxNavBar1ItemAppearance, dxNavBar1ItemFileNew, dxNavBar1ItemFileSave,
                                  dxNavBar1ItemFilePrint, dxNavBar1ItemVGrid, dxNavBar1ItemMap, dxNavBar1ItemFileCancel,
                                  dxNavBar1ItemFileDelete, dxNavBar1ItemUndo});
    dxNavBar1->setActiveGroup(dxNavBar1GroupTop);
}

void TFormMain::createStatusBar()
{
    dxStatusBar1 = new Ui::StatusBar(this);
    dxStatusBar1->setObjectName(QStringLiteral("dxStatusBar1"));
    setStatusBar(dxStatusBar1);
    using Ellipsis = Ui::StatusTextPanel::Ellipsis;
    dxStatusBar1->addKeyboardPanel();
    // Room for each figure with its label ("Address: ", "Memory: ", "Free: ").
    dxStatusBar1->addTextPanel(170, Qt::AlignCenter);
    dxStatusBar1->addTextPanel(135, Qt::AlignCenter);
    dxStatusBar1->addTextPanel(135, Qt::AlignCenter);
    cxProgressBarMemoryLoad = new QProgressBar;
    cxProgressBarMemoryLoad->setObjectName(QStringLiteral("cxProgressBarMemoryLoad"));
    cxProgressBarMemoryLoad->setRange(0, 100);
    cxProgressBarMemoryLoad->setTextVisible(false);
    cxProgressBarMemoryLoad->setToolTip(QStringLiteral("% Memory Used"));
    dxStatusBar1->addContainerPanel(150, cxProgressBarMemoryLoad);
    dxStatusBar1->addTextPanel(400, Qt::AlignCenter, Ellipsis::Path)->setPanelText(QStringLiteral("Database Driver Name"));
    // The version panel gives the labels their room: the bar as a whole, which sets the
    // window's width, stays as wide as before.
    dxStatusBar1->addTextPanel(110, Qt::AlignRight | Qt::AlignVCenter)->setPanelText(QStringLiteral("0.0.0.0"));
    dxStatusBar1->addTextPanel(1);
    // Shown only while there is a camera note, in the room of the memory gauge, which goes for
    // as long: the other panels keep their widths and the window its own.
    dxStatusBar1->addTextPanel(190, Qt::AlignCenter)->hide();
    // The last result told (printed, filed, sent, not sent), at the start of the bar until the
    // next one; room for its first words at least.
    dxStatusBar1->addNotePanel(fontMetrics().averageCharWidth() * 40);
    // On a small screen the computer's figures make way for the data source and the version.
    dxStatusBar1->setGiveWayOrder({PanelTotalMemory, PanelAvailableMemory, PanelAddress});
}

void TFormMain::showCameraNote(const QString &text, int timeoutMs)
{
    Ui::StatusTextPanel *note = dxStatusBar1->textPanel(PanelCameraNote);
    QWidget *gauge = dxStatusBar1->panel(PanelMemoryLoad);
    const auto show = [note, gauge](const QString &shown) {
        note->setPanelText(shown);
        note->setToolTip(shown);
        note->setVisible(!shown.isEmpty());
        gauge->setVisible(shown.isEmpty());
    };
    show(text);
    if (timeoutMs > 0 && !text.isEmpty())
        QTimer::singleShot(timeoutMs, note, [note, text, show] {
            if (note->panelText() == text)
                show(QString());
        });
}

void TFormMain::showResultNote(const QString &text)
{
    // One line on the bar; the tooltip keeps the text as it was told.
    dxStatusBar1->setNoteText(text.simplified());
    dxStatusBar1->textPanel(PanelResultNote)->setToolTip(text);
}

void TFormMain::createPropertiesStore()
{
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    cxPropertiesStore1->addProperty(dxNavBar1, QStringLiteral("Collapsed"), "collapsed");
    cxPropertiesStore1->addProperty(dxNavBar1, QStringLiteral("Width"), "expandedWidth");
    for (Ui::NavBarGroup *group : dxNavBar1->groups())
        cxPropertiesStore1->addProperty(group, QStringLiteral("Caption"), "caption");
    for (Ui::NavBarItem *item : dxNavBar1->items())
        cxPropertiesStore1->addProperty(item, QStringLiteral("Caption"), "caption");
    cxPropertiesStore1->addProperty(dxTileControl1, QStringLiteral("AllowGroupMoving"), "allowGroupMoving");
    cxPropertiesStore1->addProperty(dxTileControl1, QStringLiteral("AllowItemMoving"), "allowItemMoving");
    cxPropertiesStore1->addProperty(dxTileControl1, QStringLiteral("Transparent"), "transparent");
    for (Ui::TileItem *item : dxTileControl1->items())
        cxPropertiesStore1->addProperty(item, QStringLiteral("Text"), "text");
    cxPropertiesStore1->addWindowBounds(this);
    cxPropertiesStore1->addWindowState(this);
}

void TFormMain::AfterConstruction()
{
    FStateFileExisted = QFile::exists(StateFileName());
    if (FStateFileExisted) {
        cxPropertiesStore1->RestoreFrom();
        // A window closed while minimised would open out of sight.
        if (windowState() & Qt::WindowMinimized)
            setWindowState(Qt::WindowNoState);
    } else {
        setWindowState(Qt::WindowMaximized);
    }
    FDesignedTileLayout = dxTileControl1->saveLayout();
    FTileLayoutFileName = QFileInfo(StateFileName()).dir().filePath(
        QStringLiteral("%1.%2_settings.ini").arg(QStringLiteral("TFormMain"), dxTileControl1->objectName()));
    if (QFile::exists(FTileLayoutFileName))
        dxTileControl1->loadFromIniFile(FTileLayoutFileName);
    dxTileControl1->setAllowItemMoving(IsUserInAdministratorsGroup() || IsProcessElevated());
    RefreshTileAvailability();
    // The shared module brings back the full-screen state the last run ended in, but the
    // window opens out of full screen: left checked, it would refuse every close and a kiosk
    // start would leave full screen instead of entering it.
    GetDMSystem()->ActionViewFullScreen->setChecked(false);
    MainFormDatabase().AddSkinChangeWindow(this);
    UnbindAndHide(dxNavBar1ItemGoogleSheetsExport);
    TAppSettings settings;
    if (settings.Version != GetFileVersion())
        settings.Version = GetFileVersion();
}

void TFormMain::BeforeDestruction()
{
    FBeforeDestructionDone = true;
    TimerUpdateRAMUsage.stop();
    MainFormDatabase().RemoveSkinChangeWindow(this);
    cxPropertiesStore1->StoreToQuietly();
    QString error;
    if (!dxTileControl1->saveToIniFile(FTileLayoutFileName, &error))
        qWarning("Cannot write %s: %s", qPrintable(FTileLayoutFileName), qPrintable(error));
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TFormMain::FormShow()
{
    if (FFirstShowDone)
        return;
    FFirstShowDone = true;

    QWidget *mainForm = Ui::MainForm() ? Ui::MainForm() : this;
    if (has96Dpi(mainForm)) {
        dxNavBar1->setItemFont(font());
        applyWindowFontToPages();
    }
    // Each figure says what it is: bare numbers side by side read as nothing.
    dxStatusBar1->textPanel(PanelAddress)->setPanelText(QStringLiteral("Address: ") + FDMSystem->JvComputerInfoEx1.LocalIPAddress());
    dxStatusBar1->textPanel(PanelTotalMemory)->setPanelText(QStringLiteral("Memory: ") + GetTotalPhysicalMemoryText());
    TimerUpdateRAMUsageTimer();
    dxStatusBar1->textPanel(PanelVersion)->setPanelText(GetFileVersion());

    try {
        Execute(FileDataSourceLogIn);
    } catch (const std::exception &error) {
        // Shown as any error of an event handler is; the rest of the first show still runs,
        // so that a locked-down start without a database still ends the program.
        Ui::ShowException(error);
    }

    dxTileControl1->beginUpdate();
    dxTileControl1->setTitleText(GetProductNameAndVersion());
    dxTileControl1->endUpdate();
    // The first start on this computer asks for the measurement system and the ticket printer;
    // both go into the database, so the wizard waits for a start that has one.
    FFirstStartOwed = !FStateFileExisted;
    // A session that is already ending (a termination signal during the log-in) asks nothing.
    // The wizard comes once the connect's own messages (queued before it) are handled: run
    // inside its modal loop, the lists' first load and the schema's change events held its
    // pages (Next did not answer) and raised their errors over it.
    const bool runRoad = MainFormDatabase().IsConnected() && !FEndingSession;

    const std::optional<QString> home = Sys::FindCmdLineSwitchValue(QStringLiteral("home"));
    if (home && *home == QLatin1String("disabled")) {
        ActionHome->setEnabled(false);
        ActionFileSettings->setEnabled(false);
        FCloseQueryAttached = false;
    }
    if (!ActionHome->isEnabled() && !MainFormDatabase().IsConnected()) {
        // Closing from inside the show would leave the window half shown.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }

    Ui::TileItem *tile = switchTile();
    // The switch's tile opens once the connect's own messages (queued before this) are handled:
    // they load the lists (the ticket tables among them) that its screen opens on, as a click
    // on the tile finds them. Without a database the switch waits for nothing and opens nothing.
    if (!runRoad && !(tile && MainFormDatabase().IsConnected()))
        return;
    // The connect's own call of the road waits for this one, which comes before the tile.
    FFirstShowRoadQueued = runRoad;
    const auto road = [this, runRoad, tile] {
        Ui::AfterStepsBeside(this, [this, runRoad, tile] {
            FFirstShowRoadQueued = false;
            if (!MainFormDatabase().IsConnected() || FEndingSession || Ui::IsTerminating())
                return;
            if (runRoad)
                RunFirstStartRoad();
            if (tile && MainFormDatabase().IsConnected() && !FEndingSession && !dxTileControl1->activeDetailItem()) {
                tile->setEnabled(TileHasScreen(tile));
                tile->click();
            }
        });
    };
    QMetaObject::invokeMethod(this, road, Qt::QueuedConnection);
}

Ui::TileItem *TFormMain::switchTile()
{
    const std::optional<QString> tileSwitch = Sys::FindCmdLineSwitchValue(QStringLiteral("tile"));
    if (!tileSwitch)
        return nullptr;
    Ui::TileItem *tile = nullptr;
    if (*tileSwitch == QLatin1String("charts")) {
        // Opened by the switch, the Charts screen waits for the user to choose a chart.
        AutoSelectFirstChart = false;
        tile = dxTileControl1ItemGraphs;
    } else if (*tileSwitch == QLatin1String("fast-reports")) {
        tile = dxTileControl1ItemFastReports;
    } else if (*tileSwitch == QLatin1String("kiosk")) {
        Execute(ActionViewFullScreen);
        tile = dxTileControl1ItemUnattendedTouch2;
    } else if (*tileSwitch == QLatin1String("print-tickets")) {
        tile = dxTileControl1ItemTicket;
    }
    return tile;
}

void TFormMain::applyWindowFontToPages()
{
    dxTileControl1->setItemsFont(font());
    if (Ui::TileItem *open = dxTileControl1->activeDetailItem()) {
        if (QWidget *detail = open->detail(); detail && qobject_cast<QFrame *>(detail))
            detail->setFont(font());
    }
    dxStatusBar1->setFont(font());
}

void TFormMain::EndSession()
{
    if (FEndingSession)
        return;
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // Nobody will answer an open question: it goes as if cancelled, and the window closes
        // once its caller has carried on, never from inside the question's own event loop.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(50, this, &TFormMain::EndSession);
        return;
    }
    Ui::SetTerminating(true);
    FEndingSession = true;
    close();
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // Never from inside a wait of the database's preparation (its modules would go under it).
    if (Ui::StepsBesideUnderWay()) {
        event->ignore();
        Ui::AfterStepsBeside(this, [this] { close(); });
        return;
    }
    if (FEndingSession) {
        // Nobody is there to answer a question; the open page still goes first.
        if (dxTileControl1->activeDetailItem())
            leaveOpenPage();
    } else if (FCloseQueryAttached) {
        bool canClose = true;
        FormCloseQuery(canClose);
        if (!canClose) {
            event->ignore();
            return;
        }
    }
    // The terminal in its own window goes with the main window. Left open, it would keep the
    // program running after its database was logged out, and the end of a session (a log-out,
    // a shutdown) would never end the program.
    if (FFormUnattended)
        FFormUnattended->close();
    FormClose();
    event->accept();
}

void TFormMain::FormCloseQuery(bool &canClose)
{
    const std::optional<QString> tileSwitch = Sys::FindCmdLineSwitchValue(QStringLiteral("tile"));
    const bool kioskOpen = tileSwitch && *tileSwitch == QLatin1String("kiosk") &&
                           dxTileControl1ItemUnattendedTouch2->isDetailActive();
    if (kioskOpen) {
        canClose = true;
    } else if (GetDMSystem()->ActionViewFullScreen->isChecked()) {
        if (DMAlertWindowHelpers) {
            DMAlertWindowHelpers->ShowAlert(QString(), QStringLiteral("This application will not close when it is in Full Screen mode."),
                                            TDMAlertWindowHelpers::ImageInformation, false);
        }
        canClose = false;
    } else {
        canClose = Ui::MessageDlg(QStringLiteral("Are you sure you want to exit?"), Ui::MsgDlgType::Confirmation,
                                  Ui::mbYes | Ui::mbNo) == Ui::mrYes;
    }
    // An edit the database refused to store keeps its page open, and the program with it.
    if (canClose && dxTileControl1->activeDetailItem())
        canClose = leaveOpenPage();
}

void TFormMain::FormClose()
{
    Execute(FileDataSourceLogOut);
}

bool TFormMain::leaveOpenPage()
{
    dxTileControl1->beginUpdate();
    const bool left = dxTileControl1->deactivateDetail();
    dxTileControl1->endUpdate();
    return left;
}

void TFormMain::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        const QWidget *focus = QApplication::focusWidget();
        QString keyword = focus ? focus->property("helpKeyword").toString() : QString();
        if (keyword.isEmpty())
            keyword = property("helpKeyword").toString();
        ShowHtmlHelpTopic(QString(), QStringLiteral("vndrel30.chm"), keyword);
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

void TFormMain::TimerUpdateRAMUsageTimer()
{
    if (Ui::IsTerminating())
        return;
    dxStatusBar1->textPanel(PanelAvailableMemory)->setPanelText(QStringLiteral("Free: ") + GetAvailablePhysicalMemoryText());
    cxProgressBarMemoryLoad->setValue(GetMemoryLoad());
    cxProgressBarMemoryLoad->setToolTip(QStringLiteral("%1 %").arg(cxProgressBarMemoryLoad->value()));
}

void TFormMain::FileDataSourceLogInExecute()
{
    Execute(FileDataSourceLogOut);
    TMainFormDatabase &database = MainFormDatabase();
    if (database.ModuleExists())
        return;
    database.CreateModule(QStringLiteral("DataSource"), this);
    // Told at once, while the recovery question is still to come.
    database.OnSessionLost(this, [this] { showConnectionStatus(QStringLiteral("Disconnected")); });
    database.Connect();
    // A failed connect posts no message of its own; after the connecting message that is
    // still queued, the status says so, and Log In is there to try again.
    if (!database.IsConnected())
        QMetaObject::invokeMethod(this, &TFormMain::showNotConnected, Qt::QueuedConnection);
}

void TFormMain::showNotConnected()
{
    if (MainFormDatabase().IsConnected())
        return;
    showConnectionStatus(QStringLiteral("Not connected"));
    RefreshTileAvailability();
    FileDataSourceLogIn->setEnabled(true);
}

void TFormMain::FileDataSourceLogOutExecute()
{
    TMainFormDatabase &database = MainFormDatabase();
    if (!database.ModuleExists())
        return;
    database.Disconnect();
    if (database.HasOpenDatasets())
        return;
    FileDataSourceLogOut->setEnabled(false);
    database.FreeModule(this);
}

void TFormMain::FileExitExecute()
{
    close();
}

void TFormMain::ActionSetFormCaptionExecute()
{
    if (Ui::IsTerminating())
        return;
    dxTileControl1->beginUpdate();
    dxTileControl1->setTitleText(GetProductNameAndVersion());
    dxTileControl1->endUpdate();
}

void TFormMain::ActionDatabaseOnConnectExecute()
{
    dxStatusBar1->textPanel(PanelConnection)->setPanelText(MainFormDatabase().GetDataSourceCaption());
    RefreshTileAvailability();
    TellOwedImportFiles();
    if (!FFirstShowRoadQueued)
        queueFirstStartRoad();
}

// The road runs once the connect's own messages (queued before it) are handled: run inside the
// wizard's modal loop, the lists' first load and the schema's change events held its pages (Next
// did not answer) and raised their errors over it; nor inside the connect's preparation of the
// database, whose waits beside the window run the queue. A session that is already ending (a
// termination signal during the log-in) asks nothing.
void TFormMain::queueFirstStartRoad()
{
    if (FEndingSession)
        return;
    QMetaObject::invokeMethod(this, [this] { Ui::AfterStepsBeside(this, [this] { RunFirstStartRoad(); }); }, Qt::QueuedConnection);
}

// Whichever connect made it, a new database (on every engine) gets the same road: the connect
// told the locale's measurement system, and the wizard lets the site choose its own. A
// database another computer made is joined: this computer takes its system and is told which,
// and a first start here shows the wizard with that system fixed.
void TFormMain::RunFirstStartRoad()
{
    // The first show and the connect each queue the road; the second, run inside the wizard's
    // modal loop, would open a second wizard over the first.
    if (FFirstStartRoadRunning || !MainFormDatabase().IsConnected() || FEndingSession || Ui::IsTerminating())
        return;
    const QScopedValueRollback running(FFirstStartRoadRunning, true);
    const QString database = MainFormDatabase().GetDataSourceCaption();
    if (DMDatabase && DMDatabase->NewDatabaseMade) {
        SiteMeasurementSystem::MarkJoined(database);
        FFirstStartOwed = false;
        RunGettingStartedWizard();
        if (DMDatabase)
            DMDatabase->NewDatabaseMade = false;
        return;
    }
    SiteMeasurementSystem::JoinDatabase(database);
    if (std::exchange(FFirstStartOwed, false))
        RunGettingStartedWizard();
}

// Posted invoices whose accounting import file was never written (the program stopped between
// the two, or the file failed) are told at every start, until their files are made.
void TFormMain::TellOwedImportFiles()
{
    if (!DMDatabase || !DMDatabase->IsConnected())
        return;
    QString told;
    try {
        // A run whose file this computer wrote just before it stopped owes none.
        PendingImportFiles::Settle(*DMDatabase->GetConnection());
        told = PendingImportFiles::Notice(PendingImportFiles::List(*DMDatabase->GetConnection()));
    } catch (const std::exception &) {
        // A database that cannot list them now lists them at the next start or in the tile.
        return;
    }
    if (!told.isEmpty())
        Ui::MessageDlg(told, Ui::MsgDlgType::Warning, Ui::mbOK);
}

void TFormMain::ActionDatabaseOnDisconnectExecute()
{
    dxStatusBar1->textPanel(PanelConnection)->setPanelText(QStringLiteral("Disconnected"));
    RefreshTileAvailability();
}

void TFormMain::showConnectionStatus(const QString &text)
{
    if (Ui::IsTerminating())
        return;
    dxStatusBar1->textPanel(PanelConnection)->setPanelText(text);
    repaint();
}

void TFormMain::logConnectionEvent(const QString &handler)
{
    MainFormDatabase().AddLogEntry(QStringLiteral("Database"), QStringLiteral("Connection"), handler + QStringLiteral("()"),
                                   objectName(), QString());
}

void TFormMain::handleMessage(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_DB_CONNECTING:
        showConnectionStatus(QStringLiteral("Connecting"));
        logConnectionEvent(QStringLiteral("WMOnConnecting"));
        break;
    case WM_DB_CONNECT:
        if (!Ui::IsTerminating())
            Execute(ActionDatabaseOnConnect);
        logConnectionEvent(QStringLiteral("WMOnConnect"));
        MainFormDatabase().InitializeLookupTables();
        break;
    case WM_DB_DISCONNECTING:
        showConnectionStatus(QStringLiteral("Disconnecting"));
        logConnectionEvent(QStringLiteral("WMOnDisconnecting"));
        break;
    case WM_DB_DISCONNECT:
        if (!Ui::IsTerminating())
            Execute(ActionDatabaseOnDisconnect);
        logConnectionEvent(QStringLiteral("WMOnDisconnect"));
        break;
    case WM_DB_LOST:
        showConnectionStatus(QStringLiteral("Disconnected"));
        RefreshTileAvailability();
        logConnectionEvent(QStringLiteral("WMOnLost"));
        break;
    case WM_DB_RECOVER:
        showConnectionStatus(QStringLiteral("Recovering"));
        RefreshTileAvailability();
        logConnectionEvent(QStringLiteral("WMOnRecover"));
        break;
    case WM_DB_RESTORED:
        if (!Ui::IsTerminating())
            dxStatusBar1->textPanel(PanelConnection)->setPanelText(MainFormDatabase().GetDataSourceCaption());
        RefreshTileAvailability();
        logConnectionEvent(QStringLiteral("WMOnRestored"));
        break;
    case WM_DB_PING_FAIL:
        showConnectionStatus(QStringLiteral("Disconnected"));
        logConnectionEvent(QStringLiteral("WMOnPingFail"));
        break;
    case WM_SKIN_CHANGED:
        Execute(ActionSkinForm);
        MainFormDatabase().AddLogEntryAt(QDateTime::currentDateTime(), QStringLiteral("WMSkinForm()"), objectName(),
                                         MainFormDatabase().GetSkinName());
        break;
    default:
        break;
    }
}

void TFormMain::ActionViewFontChooseExecute()
{
    Ui::FontDialog dialog(QString(), font(), nullptr);
    if (!dialog.execute(this))
        return;
    setFont(dialog.font());
    applyWindowFontToPages();
}

void TFormMain::ActionAppearanceExecute()
{
    TFormSkinGallery gallery(this);
    gallery.exec();
}

void TFormMain::ActionViewFullScreenExecute()
{
    QAction *fullScreen = GetDMSystem()->ActionViewFullScreen;
    Execute(fullScreen);
    dxNavBar1->setVisible(!fullScreen->isChecked());
}

void TFormMain::ActionViewSizeToWorkAreaExecute()
{
    Execute(GetDMSystem()->ActionViewSizeToWorkArea);
}

void TFormMain::ActionSkinFormExecute() {}

void TFormMain::ActionViewResizeHeightToAspectRatioExecute()
{
    Execute(GetDMSystem()->ActionViewResizeHeightToAspectRatio);
}

void TFormMain::ActionViewResizeWidthToAspectRatioExecute()
{
    Execute(GetDMSystem()->ActionViewResizeWidthToAspectRatio);
}

