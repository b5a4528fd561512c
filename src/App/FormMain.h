#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <functional>

#include "Tickets/Settings/WeighOutSettings.h"
#include "Shell/TileScreens.h"

class QAction;
class QProgressBar;
class QSplitter;
class TDMSystem;

namespace Sys {
struct WindowMessage;
}

namespace Ui {
class ActionList;
class ImageList;
class NavBar;
class NavBarGroup;
class NavBarItem;
class PropertiesStore;
class StatusBar;
class StoredOnceSettled;
class TileControl;
class TileGroup;
class TileItem;
}

// The program's main window: the tile start screen whose tiles open the feature screens as
// pages, the collapsible navigation bar bound to the open page's actions, and the status bar
// with address, memory, connection and version. It logs in to the database at first show and
// keeps its window state and tile arrangement in files of the settings folder.
//
// Make it with Ui::Create so that AfterConstruction runs.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *owner = nullptr);
    ~TFormMain() override;

    void AfterConstruction();
    void BeforeDestruction();

    QString StateFileName() const;

    // Shows the first-run wizard and frees it when it closes; tests put a stand-in here.
    using FirstRunWizardRunner = std::function<void(QWidget *mainWindow)>;
    static void SetFirstRunWizardRunner(FirstRunWizardRunner runner);
    QString TileLayoutFileName() const { return FTileLayoutFileName; }

    // The tiles of the main screen, in the four groups below.
    Ui::TileControl *dxTileControl1;
    Ui::TileGroup *workTileGroup;
    Ui::TileGroup *recordsTileGroup;
    Ui::TileGroup *setupTileGroup;
    Ui::TileGroup *helpTileGroup;
    Ui::TileItem *dxTileControl1ItemTicket;
    Ui::TileItem *dxTileControl1ItemUnattendedTouch2;
    Ui::TileItem *dxTileControl1ItemReports;
    Ui::TileItem *dxTileControl1ItemGraphs;
    Ui::TileItem *dxTileControl1ItemInvoices;
    Ui::TileItem *dxTileControl1ItemPostTickets;
    Ui::TileItem *dxTileControl1ItemEditorCustomer;
    Ui::TileItem *dxTileControl1ItemEditorTruck;
    Ui::TileItem *dxTileControl1ItemEditorMaterial;
    Ui::TileItem *dxTileControl1ItemEditorZone;
    Ui::TileItem *dxTileControl1ItemEditorOrder;
    Ui::TileItem *dxTileControl1ItemEditorTickets;
    Ui::TileItem *dxTileControl1ItemEditorDestination;
    Ui::TileItem *dxTileControl1ItemEditorSources;
    Ui::TileItem *dxTileControl1ItemEditorCarrier;
    Ui::TileItem *dxTileControl1ItemEditorVehicleType;
    Ui::TileItem *dxTileControl1ItemEditorPriceRule;
    Ui::TileItem *dxTileControl1ItemEditorTaxRate;
    Ui::TileItem *dxTileControl1ItemEditorMeasurementUnit;
    Ui::TileItem *dxTileControl1ItemEditorCompany;
    Ui::TileItem *dxTileControl1ItemEditorTicketNumber;
    Ui::TileItem *dxTileControl1ItemEditorTicketPrinter;
    Ui::TileItem *dxTileControl1ItemHelp;
    Ui::TileItem *dxTileControl1ItemTeamViewer;
    Ui::TileItem *dxTileControl1ItemSettings;
    Ui::TileItem *dxTileControl1ItemPDFViewer;
    Ui::TileItem *dxTileControl1ItemGettingStarted;
    Ui::TileItem *dxTileControl1ItemFastReports;
    QAction *dxTileControl1ActionBarItemNew;
    QAction *dxTileControl1ActionBarItemSave;
    QAction *dxTileControl1ActionBarItemPrint;
    QAction *dxTileControl1ActionBarItemAppearance;
    QAction *dxTileControl1ActionBarItemSettings;
    QAction *dxTileControl1ActionBarItemTilesRemoveChecked;
    QAction *dxTileControl1ActionBarItemTilesRestore;
    QAction *dxTileControl1ActionBarItemClose;

    // The side bar of pages to choose from.
    Ui::NavBar *dxNavBar1;
    Ui::NavBarGroup *dxNavBar1GroupTop;
    Ui::NavBarGroup *dxNavBar1GroupFile;
    Ui::NavBarGroup *dxNavBar1GroupView;
    Ui::NavBarGroup *dxNavBar1GroupRetailTicket;
    Ui::NavBarGroup *dxNavBar1GroupTicket;
    Ui::NavBarItem *dxNavBar1ItemHome;
    Ui::NavBarItem *dxNavBar1ItemAppearance;
    Ui::NavBarItem *dxNavBar1ItemFileSettings;
    Ui::NavBarItem *dxNavBar1ItemFileExit;
    Ui::NavBarItem *dxNavBar1ItemFilePrint;
    Ui::NavBarItem *dxNavBar1ItemFileNew;
    Ui::NavBarItem *dxNavBar1ItemFileSave;
    Ui::NavBarItem *dxNavBar1ItemFileSaveAs;
    Ui::NavBarItem *dxNavBar1ItemFileCancel;
    Ui::NavBarItem *dxNavBar1ItemFileDelete;
    Ui::NavBarItem *dxNavBar1ItemUndo;
    Ui::NavBarItem *dxNavBar1ItemFileRestore;
    Ui::NavBarItem *dxNavBar1ItemFileMove;
    Ui::NavBarItem *dxNavBar1ItemAddMaterialsToOrder;
    Ui::NavBarItem *dxNavBar1ItemAddZonesToOrder;
    Ui::NavBarItem *dxNavBar1ItemTicketSchedule;
    Ui::NavBarItem *dxNavBar1ItemFileExportExcel;
    Ui::NavBarItem *dxNavBar1ItemFileImport;
    Ui::NavBarItem *dxNavBar1ItemFileExport;
    Ui::NavBarItem *dxNavBar1ItemPDFExport;
    Ui::NavBarItem *dxNavBar1ItemXLSExport;
    Ui::NavBarItem *dxNavBar1ItemDOCExport;
    Ui::NavBarItem *dxNavBar1ItemODSExport;
    Ui::NavBarItem *dxNavBar1ItemODTExport;
    Ui::NavBarItem *dxNavBar1ItemEmail;
    Ui::NavBarItem *dxNavBar1ItemGoogleSheetsExport;
    Ui::NavBarItem *dxNavBar1ItemFilePreview;
    Ui::NavBarItem *dxNavBar1ItemReportDesigner;
    Ui::NavBarItem *dxNavBar1ItemReportSettings;
    Ui::NavBarItem *dxNavBar1ItemVGrid;
    Ui::NavBarItem *dxNavBar1ItemMap;
    Ui::NavBarItem *dxNavBar1ItemReadGross;
    Ui::NavBarItem *dxNavBar1ItemReadTare;
    Ui::NavBarItem *dxNavBar1ItemReadItemGross;
    Ui::NavBarItem *dxNavBar1ItemReadItemTare;
    Ui::NavBarItem *dxNavBar1ItemTareIn;
    Ui::NavBarItem *dxNavBar1ItemViewZoomIn;
    Ui::NavBarItem *dxNavBar1ItemViewZoomOut;
    Ui::NavBarItem *dxNavBar1ItemViewZoomReset;
    Ui::NavBarItem *dxNavBar1ItemViewFontChoose;
    Ui::NavBarItem *dxNavBar1ItemViewSizeToWorkArea;
    Ui::NavBarItem *dxNavBar1ItemViewFullScreen;

    // Divides the side bar from the open screen.
    QSplitter *cxSplitter1;
    // The status bar: version, connection and user.
    Ui::StatusBar *dxStatusBar1;
    QProgressBar *cxProgressBarMemoryLoad;
    Ui::ImageList *cxImageListColor;
    // Which of the window's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    QTimer TimerUpdateRAMUsage;

    Ui::ActionList *ActionListMain;
    QAction *FileDataSourceLogIn;
    QAction *FileDataSourceLogOut;
    QAction *FileExit;
    QAction *ActionSetFormCaption;
    QAction *ActionDatabaseOnConnect;
    QAction *ActionDatabaseOnDisconnect;
    QAction *ActionFileSettings;
    QAction *ActionFilePrint;
    QAction *ActionHome;
    QAction *ActionViewFontChoose;
    QAction *ActionAppearance;
    QAction *ActionVGrid;
    QAction *ActionTilesRemoveChecked;
    QAction *ActionTilesRestore;
    Ui::ActionList *ActionListView;
    QAction *ActionViewFullScreen;
    QAction *ActionViewSizeToWorkArea;
    QAction *ActionSkinForm;
    QAction *ActionViewResizeHeightToAspectRatio;
    QAction *ActionViewResizeWidthToAspectRatio;

public slots:
    void FormShow();
    // Sets canClose; false refuses the close.
    void FormCloseQuery(bool &canClose);
    void FormClose();
    // The system asks the program to end (log-out, shutdown, a termination signal): the window
    // closes as after a confirmed close, without asking, and the program ends. Open questions
    // are cancelled first.
    void EndSession();
    void TimerUpdateRAMUsageTimer();
    void FileDataSourceLogInExecute();
    void FileDataSourceLogOutExecute();
    void FileExitExecute();
    void ActionSetFormCaptionExecute();
    void ActionDatabaseOnConnectExecute();
    void TellOwedImportFiles();
    void ActionDatabaseOnDisconnectExecute();
    void ActionFileSettingsExecute();
    void ActionHomeExecute();
    void ActionViewFontChooseExecute();
    void ActionAppearanceExecute();
    void ActionVGridExecute();
    void ActionTilesRemoveCheckedExecute();
    void ActionTilesRestoreExecute();
    void ActionViewFullScreenExecute();
    void ActionViewSizeToWorkAreaExecute();
    void ActionSkinFormExecute();
    void ActionViewResizeHeightToAspectRatioExecute();
    void ActionViewResizeWidthToAspectRatioExecute();
    void dxTileControl1ItemActivateDetail(Ui::TileItem *item);
    void dxTileControl1ItemDeactivatingDetail(Ui::TileItem *item, bool *allow);
    void dxTileControl1ItemDeactivateDetail(Ui::TileItem *item);
    void dxTileControl1ItemHelpClick();
    void dxTileControl1ItemGettingStartedClick();
    void dxTileControl1ItemTeamViewerClick();
    // The weighing screen, the terminal and the ticket browser, by the industry setting.
    void dxTileControl1ItemTicketClick();
    void dxTileControl1ItemUnattendedTouch2Click();
    void dxTileControl1ItemEditorTicketsClick();
    // The tiles of one screen each, and the leave handler that frees what a click made.
    void dxTileControl1ItemScreenClick(Ui::TileItem *tile);
    void dxTileControl1ItemScreenDeactivateDetail(Ui::TileItem *tile);
    // Enables the tiles that work on the database exactly while it is connected; a tile whose
    // screen is not part of this version stays disabled and says so.
    void RefreshTileAvailability();

public:
    bool TileHasScreen(Ui::TileItem *tile) const;
    // The Print Tickets, Unattended Kiosk and Tickets tiles open the screen of the site's
    // industry; empty when the industry has none for the tile.
    bool isIndustryTile(const Ui::TileItem *tile) const;
    QString industryScreenClass(const Ui::TileItem *tile) const;
    // The data module of the open record editor; none while no editor tile is open.
    QObject *EditorDataModule() const { return FEditorDataModule; }
    QWidget *UnattendedWindow() const { return FFormUnattended; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void createActions();
    void createTiles();
    void createNavBar();
    void createStatusBar();
    // A camera's loss or return on the status bar; an empty text takes the note away.
    void showCameraNote(const QString &text, int timeoutMs);
    void showResultNote(const QString &text);
    void fitDesignedSizeToStatusBar();
    void createPropertiesStore();
    void handleMessage(Sys::WindowMessage &message);
    void logConnectionEvent(const QString &handler);
    void showConnectionStatus(const QString &text);
    void showNotConnected();
    void applyWindowFontToPages();
    void openOnlineHelp(const QString &topic);
    // The Getting Started wizard, modal; its errors are shown, not passed on.
    void RunGettingStartedWizard();
    // The first start of this computer or of a new database: the wizard, or this computer
    // joining the database's measurement system.
    void RunFirstStartRoad();
    void queueFirstStartRoad();
    void markFirstStartDone();
    // The window's place and the tile arrangement written as they settle after a change, once
    // the first start is done (the state file marks it): a crash does not lose them.
    void storeSettledState();
    void storeSettledTileLayout();
    // The tile the switch "tile" names, when it names one (the kiosk's enters full screen first).
    Ui::TileItem *switchTile();
    // Leaves the page shown; false when the page stays (an edit its database would not store).
    bool leaveOpenPage();
    // The operator asks to leave the page shown: its screen hears it once per request, also
    // where the request (closing the window) asks to exit before it leaves the page.
    void noteLeaveRequest();
    // Takes the focus from the box of this window that holds it, which hands its typed value
    // over; the box, for the focus to go back to, or none.
    QPointer<QWidget> handTypedBoxOver();
    void connectTiles();
    void bindNavBarToPage(QWidget *page);
    bool openTileScreen(Ui::TileItem *tile, const QString &screenClass);
    // The tile's screen made (with its data module, where it takes one and `withDataModule`):
    // null, the refusal told in the site's words, when the database refused it.
    QWidget *makeScreen(Ui::TileItem *tile, const TTileScreen &screen, TTileScreenContext &context, bool withDataModule);
    // An error of opening the tile's page: a table the database lacks or refuses this login is
    // told in the site's words, its engine's words going to the log; any other as it reads.
    void tellPageError(const Ui::TileItem *tile, const std::exception &error);
    // Runs a tile's click with the tile disabled, so that a second click cannot open a second
    // page meanwhile. However the click ends (its page made, an open refused or cancelled, an
    // error raised), the tile is then enabled exactly when a click on it can open its page.
    void openWithTileDisabled(Ui::TileItem *tile, const std::function<void()> &open);
    // Whether a click on the tile can open its page now: its screen is part of this version,
    // the database it needs is connected and its page is not the one shown.
    bool tileClickable(Ui::TileItem *tile, bool connected) const;
    void runAfterShow(QWidget *page);
    QWidget *openPage() const;
    void freeEditorDataModule();
    void showUnattendedWindow();

    TDMSystem *FDMSystem = nullptr;
    QByteArray FDesignedTileLayout;
    // The arrangement as the tile layout file holds it (read or written by this run).
    QByteArray FStoredTileLayout;
    Ui::StoredOnceSettled *FStateStore = nullptr;
    QString FTileLayoutFileName;
    QString FInstanceSuffix;
    bool FCloseQueryAttached = true;
    bool FEndingSession = false;
    bool FFirstShowDone = false;
    bool FStateFileExisted = false;
    // This computer's first start still owes its wizard (it waits for a connected database).
    bool FFirstStartOwed = false;
    bool FFirstStartRoadRunning = false;
    bool FFirstShowRoadQueued = false;
    bool FBeforeDestructionDone = false;
    // The tiles made disabled by the design: they need the database.
    QList<Ui::TileItem *> FDatabaseTiles;
    // The screen class each tile of one screen opens.
    QHash<Ui::TileItem *, QString> FTileScreenClasses;
    TWeighOutSettings FWeighOutSettings;
    // The industry value the open page was chosen by; leaving uses it, not a fresh one.
    int FWeighOutViewType = 0;
    QObject *FEditorDataModule = nullptr;
    const TTileScreen *FOpenScreen = nullptr;
    TTileScreenContext FOpenContext;
    // A request to leave the page is under way (closing the window leaves the page in its course).
    bool FLeaveRequestUnderWay = false;
    QPointer<QWidget> FFormUnattended;
};
