// The main window itself: its actions, the parts it is made of, the state it keeps between
// runs, and how it closes (asked, refused in full screen, or at the end of the session).
#include "App/FormMain.h"

#include "Cameras/Screens/CameraStatusNote.h"
#include "Database/Log/DMLog.h"
#include "Helper/Ui/HeldAlertNote.h"
#include "Helper/Ui/ResultStatusNote.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Shell/InstanceName.h"

#include <optional>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>

#include "App/FormMainParts.h"
#include "App/FormSkinGallery.h"
#include "Shell/FrameLayout.h"
#include "App/MainFormDatabase.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Devices/SettingsStoreCore.h"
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
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Core/StoredOnceSettled.h"
#include "Platform/Ui/Navigation/StatusBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"

using namespace FormMainParts;

namespace {

const QString formName = QStringLiteral("FormMain");

} // namespace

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
    THeldAlertNote::install([](const QString &caption, const QString &text) {
        if (DMLog)
            DMLog->Add(QStringLiteral("Alert"), QStringLiteral("Held"), caption, text, QStringLiteral("Not shown over the driver's station"));
    });
}

TFormMain::~TFormMain()
{
    TCameraStatusNote::install({});
    TResultStatusNote::install({});
    THeldAlertNote::install({});
    if (!FBeforeDestructionDone)
        BeforeDestruction();
    // A page still open as the window goes (a host that frees it, a run that never went Home)
    // is freed as leaving it frees it, while the window is whole: the page first, then the
    // module that holds its data, which is the window's to free and no child of it.
    if (Ui::TileItem *open = dxTileControl1->activeDetailItem(); open && open->detail())
        dxTileControl1ItemScreenDeactivateDetail(open);
    delete FDMSystem;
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
    // A place kept on a larger screen, or on a monitor unplugged since, opens whole on the work
    // area, title bar and all; a place whole on any monitor stays.
    auto *placement = new Ui::OwnWindowPlacement(this, Ui::DefaultPlace::CentredOnOwner);
    placement->SetStandsApart(true);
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
        // The designed size is a large monitor's: the window goes back to it when restored.
        Ui::KeepNormalBoundsInside(this);
        setWindowState(Qt::WindowMaximized);
    }
    FDesignedTileLayout = dxTileControl1->saveLayout();
    FTileLayoutFileName = QFileInfo(StateFileName()).dir().filePath(
        QStringLiteral("%1.%2_settings.ini").arg(QStringLiteral("TFormMain"), dxTileControl1->objectName()));
    if (QFile::exists(FTileLayoutFileName))
        dxTileControl1->loadFromIniFile(FTileLayoutFileName);
    FStoredTileLayout = dxTileControl1->saveLayout();
    FStateStore = new Ui::StoredOnceSettled(this, [this] { storeSettledState(); });
    connect(dxTileControl1, &Ui::TileControl::arrangedByUser, FStateStore, &Ui::StoredOnceSettled::Changed);
    dxTileControl1->setAllowItemMoving(IsUserInAdministratorsGroup() || IsProcessElevated());
    RefreshTileAvailability();
    // The shared module brings back the full-screen state the last run ended in, but the
    // window opens out of full screen: left checked, it would refuse every close and a kiosk
    // start would leave full screen instead of entering it.
    GetDMSystem()->ActionViewFullScreen->setChecked(false);
    MainFormDatabase().AddSkinChangeWindow(this);
    UnbindAndHide(dxNavBar1ItemGoogleSheetsExport);
    TAppSettings settings;
    if (settings.Version != GetFileVersion()) {
        settings.Version = GetFileVersion();
        settings.Save();
    }
}

void TFormMain::BeforeDestruction()
{
    FBeforeDestructionDone = true;
    TimerUpdateRAMUsage.stop();
    if (FStateStore)
        FStateStore->Stop();
    MainFormDatabase().RemoveSkinChangeWindow(this);
    // Full screen is a station's (a kiosk's) or the moment's: the window opens out of it, so the
    // place stored is the one it had before, with its title bar.
    GetDMSystem()->LeaveFullScreenOf(this);
    cxPropertiesStore1->StoreToQuietly();
    QString error;
    if (!dxTileControl1->saveToIniFile(FTileLayoutFileName, &error))
        qWarning("Cannot write %s: %s", qPrintable(FTileLayoutFileName), qPrintable(error));
}

void TFormMain::storeSettledState()
{
    if (FBeforeDestructionDone)
        return;
    storeSettledTileLayout();
    // Before the first start is done its wizard is still owed: the state file would say it
    // was seen. Full screen is a station's or the moment's, and the exit stores the place
    // before it; a minimised window has no place to keep.
    if (!QFile::exists(StateFileName()) || (windowState() & (Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    // Only what changed, into the file as it stands: another copy of the program on this
    // computer keeps what it stored.
    cxPropertiesStore1->StoreChangesQuietly();
}

void TFormMain::storeSettledTileLayout()
{
    const QByteArray layout = dxTileControl1->saveLayout();
    if (layout == FStoredTileLayout)
        return;
    QString error;
    if (dxTileControl1->saveToIniFile(FTileLayoutFileName, &error))
        FStoredTileLayout = layout;
    else
        qWarning("Cannot write %s: %s", qPrintable(FTileLayoutFileName), qPrintable(error));
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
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
        // Nobody is there to answer a question; the open page still goes first, and what the
        // settings pages kept is stored as far as its files take it (the rest named in the log).
        {
            const SettingsStoreCore::RefusalToldOnce once;
            if (dxTileControl1->activeDetailItem())
                leaveOpenPage();
            SettingsStoreCore::WriteKeptStores();
        }
        SettingsStoreCore::DropKeptStores();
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
    if (FFormUnattended && !FFormUnattended->close()) {
        // The terminal's driver is kept: so is the program.
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TFormMain::FormCloseQuery(bool &canClose)
{
    // The exit question takes the focus from a box typed into, which hands the box's value over:
    // that is part of leaving the page.
    noteLeaveRequest();
    const QScopedValueRollback request(FLeaveRequestUnderWay, true);
    // The question and the page's going meet a held settings file twice (the box's value as
    // the question takes the focus, the page's rows as it goes): told once. The kept settings'
    // question below is a new try the operator asks for, told anew.
    std::optional<SettingsStoreCore::RefusalToldOnce> leaving{std::in_place};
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
        // The box typed into hands its value over before the question shows, not as the question
        // takes the focus from it: a settings file that refuses the value is told first, never
        // over the question. Answered No, the operator types on where they were.
        const QPointer<QWidget> typedInto = handTypedBoxOver();
        canClose = Ui::MessageDlg(QStringLiteral("Are you sure you want to exit?"), Ui::MsgDlgType::Confirmation,
                                  Ui::mbYes | Ui::mbNo) == Ui::mrYes;
        if (!canClose && typedInto)
            typedInto->setFocus(Qt::OtherFocusReason);
    }
    // An edit the database refused to store keeps its page open, and the program with it.
    if (canClose && dxTileControl1->activeDetailItem())
        canClose = leaveOpenPage();
    leaving.reset();
    // Device settings a page left while their file refused them (kept for the page's next
    // visit, and the page just left may have kept some) would go with the program unsaved.
    if (canClose)
        canClose = SettingsStoreCore::SettleKeptStoresAtExit();
}

QPointer<QWidget> TFormMain::handTypedBoxOver()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != this)
        return nullptr;
    const QPointer<QWidget> typedInto(focus);
    focus->clearFocus();
    return typedInto;
}

void TFormMain::FormClose()
{
    Execute(FileDataSourceLogOut);
}

void TFormMain::noteLeaveRequest()
{
    if (FLeaveRequestUnderWay || Ui::IsTerminating() || !FOpenScreen || !FOpenScreen->leaveRequested)
        return;
    if (QWidget *page = openPage())
        FOpenScreen->leaveRequested(page, FOpenContext);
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
        ShowHelpTopicOrTell(QStringLiteral("vndrel30.chm"), keyword);
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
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

