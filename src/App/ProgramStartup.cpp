#include "App/ProgramStartup.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QScreen>
#include <memory>
#include <optional>

#include "Accounting/Screens/ChartLoadSummaryScreen.h"
#include "Accounting/Screens/FrameGridLoadSummary.h"
#include "Accounting/Screens/FrameLayoutPostTickets.h"
#include "App/FormMain.h"
#include "App/FrameAbout.h"
#include "App/FrameSkinGallery.h"
#include "App/ScreenHooks.h"
#include "Shell/InstanceName.h"
#include "App/MainFormDMDatabase.h"
#include "BuildInfo.h"
#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Log/DMLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "MasterData/Tiles/EditorTileScreens.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "MasterData/Tiles/TicketEditorScreen.h"
#include "MasterData/Users/DMUser.h"
#include "MasterData/Users/Screens/FrameSettingsUserEditASA.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSkinController.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Sys/Program/InstanceMarker.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Reports/Screens/FrameLayoutFastReport.h"
#include "MasterData/InvoiceEditors/InvoiceEditorScreen.h"
#include "Reports/Screens/TicketPrinterEditorScreen.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketCompact.h"
#include "Tickets/Data/Reactions/TicketMasterDataModules.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Platform/Sys/Program/TerminationSignals.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/SkinController.h"
#include "Platform/Ui/Core/FocusFollowsTheChosenTab.h"
#include "Platform/Ui/Core/WheelScrollsThePage.h"
#include "Platform/Ui/Dialogs/MessageBoxTitleWhole.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Store/DBSettings.h"
#include "Settings/Store/DMAppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Window/FrameSettings.h"
#include "Tickets/Data/Dialogs/CashSaleDialog.h"
#include "Tickets/Screen/CashSale/FrameCashSale.h"
#include "Settings/Store/ShippedFiles.h"
#include "Unattended/ReferenceTerminal/Screens/FormUnattended.h"
#include "Unattended/Common/Screens/FrameSettingsUnattended.h"
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"
#include "Unattended/SecondCustomerKiosk/Screens/FrameUnattendedTouchHalvenrow.h"
#include "Unattended/FuelDepotKiosk/Screens/FrameUnattendedTouchQOV.h"
#include "Unattended/GenericTerminal/Screens/FrameUnattendedTouchXARN.h"

namespace {

TFormMain *FormMain = nullptr;

void installShippedFiles(const QString &dataFolder, const QStringList &engineFolders)
{
    for (const QString &file : InstallShippedFiles(ShippedDataFolder(), dataFolder, engineFolders))
        qWarning("Cannot install %s", qPrintable(file));
}

// The data folder gets the shipped files it lacks, then the settings store its groups, then the
// scripts of the engines that this computer's data sources use (a data source of another engine
// gets its scripts when it is chosen).
void prepareDataFolder()
{
    TDMFolderUtils folders;
    const QString dataFolder = folders.GetDataFolder();
    installShippedFiles(dataFolder, {});
    QStringList engines;
    {
        // The groups' default rows, a hundred at a first start, go into the store in one commit.
        const TDMAppSettings::Batch oneCommit;
        GetAppSettings();
        TDBSettings dbSettings;
        { TFDConnectionSettings dataSource(QStringLiteral("DataSource")); }
        const TDMAppSettings store;
        engines = EngineFoldersInUse(store, dataFolder);
    }
    installShippedFiles(dataFolder, engines);
}

} // namespace

// "Segoe UI" where it is installed, and 10 points on a screen of 96 dots per inch.
void ApplyProgramFonts()
{
    QFont font = QApplication::font();
    if (QFontDatabase::families().contains(QStringLiteral("Segoe UI")))
        font.setFamily(QStringLiteral("Segoe UI"));
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && qRound(screen->logicalDotsPerInch()) == 96)
        font.setPointSize(10);
    QApplication::setFont(font);
    QApplication::setFont(font, "QMenu");
    QApplication::setFont(font, "QMessageBox");
    QApplication::setFont(font, "Ui::MessageDialogForm");
}

void RegisterTileScreens()
{
    RegisterRecordEditorScreens();
    RegisterTicketEditorScreen();
    RegisterTicketPrinterEditorScreen();
    RegisterReportScreens();
    RegisterTicketScreen();
    RegisterAgriTicketScreen();
    RegisterGridLoadSummaryScreen();
    // Industry 6 weighs on the compact screen; the tile asks for it by its class name.
    RegisterCompactTicketScreen();
    // Industry 5 sells by the line on the retail screen.
    RegisterRetailTicketScreen();
    RegisterSettingsScreen();
    RegisterSettingsPages();
    RegisterPostTicketsScreen();
    RegisterChartLoadSummaryScreen();
    RegisterInvoiceEditorScreen();
    RegisterUnattendedTerminalScreen();
    RegisterHalvenrowKioskScreen();
    RegisterFuelDepotKioskScreen();
    RegisterGenericKioskScreen();
    RegisterUnattendedWindowScreen();
}

void RegisterSettingsPages()
{
    TFrameSettings::SetPageFrameMaker(TFrameSettings::cxTabSheetAbout, []() -> QWidget * { return new TFrameAbout(nullptr); });
    TFrameSettings::SetPageFrameMaker(TFrameSettings::cxTabSheetAppearance,
                                      []() -> QWidget * { return Ui::Create<TFrameSkinGallery>(nullptr); });
    TFrameSettings::SetPageFrameMaker(TFrameSettings::cxTabSheetAccounts,
                                      []() -> QWidget * { return Ui::Create<TFrameSettingsUserEditASA>(nullptr); });
    TFrameSettings::SetPageFrameMaker(TFrameSettings::cxTabSheetUnattended,
                                      []() -> QWidget * { return Ui::Create<TFrameSettingsUnattended>(nullptr); });
}

void InstallModuleMakers()
{
    InstallScreenHooks();
    TDMTicketNumber::DefaultTicketPrinterMaker() = CreateDefaultTicketPrinter;
    InstallOrderModuleLists();
    InstallTicketMasterDataModules();
    UserRightsReader() = TDMUser::ReadConnectedUserRights;
    CashSaleDialog() = [](const QString &tableName, int serialNumber, bool addIfMissing) {
        return TFrameCashSale::ShowCashSaleDialog(tableName, serialNumber, addIfMissing) ? 1 : 0;
    };
}

void StartProgramModules()
{
    prepareDataFolder();
    Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
    Ui::SetHelpFile(QStringLiteral("./vndrel32.chm"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vendrel"));

    delete DMAlertWindowHelpers;
    DMAlertWindowHelpers = new TDMAlertWindowHelpers(nullptr);
    Ui::SkinController::ApplyProjectDefaults();
    Ui::WheelScrollsThePage::install();
    Ui::MessageBoxTitleWhole::install();
    Ui::FocusFollowsTheChosenTab::install();
    DMSkinController = new TDMSkinController(nullptr);
    ApplyProgramFonts();

    MenuImages = new TMenuImages(nullptr);
    DMFireDACDrivers = new TDMFireDACDrivers(nullptr);
    DMLog = new TDMLog(nullptr);
    DMPrinter = new TDMPrinter(nullptr);
    InstallModuleMakers();
    DMLookupTables = new TDMLookupTables(nullptr);
    SetMainFormDatabase(std::make_unique<TMainFormDMDatabase>());
    RegisterTileScreens();
}

namespace {

// Another copy of the program that runs on the same settings (the data folder's, or those a
// switch names) under the same instance name writes over this one's settings, layouts and
// logs. The user is told and chooses; false when this copy is not to start.
bool startBesideARunningCopy(std::unique_ptr<Sys::InstanceMarker> &folderMarker, const QString &instanceName)
{
    const TDMFolderUtils folders;
    const QString dataFolder = folders.GetDataFolder();
    const QString settingsFolder = QDir(folders.GetSettingsFolder()).canonicalPath();
    const QByteArray key = (settingsFolder + QLatin1Char('\n') + instanceName).toUtf8();
    folderMarker = std::make_unique<Sys::InstanceMarker>(QStringLiteral(VENDREL_PRODUCT_NAME VENDREL_PRODUCT_VERSION " settings ")
                                                         + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()));
    if (folderMarker->created())
        return true;
    const QString shownFolder = settingsFolder.startsWith(QDir(dataFolder).canonicalPath() + QLatin1Char('/')) ? dataFolder : settingsFolder;
    const qint64 process = folderMarker->holderProcessId();
    const QString copy = instanceName.isEmpty() ? QStringLiteral("Vendrel") : QStringLiteral("Vendrel \"%1\"").arg(instanceName);
    const QString holder = process > 0 ? QStringLiteral(" (process %1)").arg(process) : QString();
    const QString message = QStringLiteral("%1 is already running on this computer%2 with the data folder\n\n%3\n\nTwo copies on one "
                                           "data folder write over each other's settings, layouts and logs. To run a second station on "
                                           "this computer, start it with a name of its own (--name).\n\nStart this copy all the same?")
                                .arg(copy, holder, shownFolder);
    return Ui::ExecMessageDialog(Ui::CreateMessageDialog(message, Ui::MsgDlgType::Warning, Ui::mbYes | Ui::mbNo, Ui::mbNo)) == Ui::mrYes;
}

void runMessageLoop(std::unique_ptr<Sys::InstanceMarker> &marker, std::unique_ptr<Sys::InstanceMarker> &folderMarker,
                    Sys::TerminationSignals &terminationSignals)
{
    // A name unfit for the instance's files stops the start before anything is written.
    const QString instanceName = GetInstanceName();
    Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
    // The boxes before the modules start name the program in their title bars too.
    QApplication::setApplicationDisplayName(QStringLiteral("Vendrel"));
    // So does a copy already running on these settings, unless the user wants this one too.
    if (!startBesideARunningCopy(folderMarker, instanceName))
        return;
    // The settings the modules and the main window write at a first start (their groups'
    // defaults, some hundred rows) go into the store in one commit: a commit syncs the file.
    std::optional<TDMAppSettings::Batch> startSettings(std::in_place);
    StartProgramModules();
    // Marks that the program runs; a second instance runs all the same.
    marker = std::make_unique<Sys::InstanceMarker>(QStringLiteral(VENDREL_PRODUCT_NAME VENDREL_PRODUCT_VERSION));
    FormMain = Ui::Create<TFormMain>();
    Ui::SetMainForm(FormMain);
    // Committed before the window shows: its first show logs in and may ask the operator.
    startSettings.reset();

    // A log-out, a shutdown or a service manager ends the program as a close from its window
    // does, instead of killing it with its state unsaved.
    QObject::disconnect(&terminationSignals, nullptr, nullptr, nullptr);
    QObject::connect(&terminationSignals, &Sys::TerminationSignals::received, FormMain, &TFormMain::EndSession);
    FormMain->show();
    // The session may have ended while the window was first shown; nothing would end the loop.
    if (!Ui::IsTerminating())
        QApplication::exec();
}

} // namespace

// The modules go in the reverse order of their making, each while the ones it uses still exist.
void FreeProgramModules()
{
    // A module that log-out kept (datasets were still open) goes now, its settings saved.
    delete DMDatabase;
    DMDatabase = nullptr;
    SetMainFormDatabase(nullptr);
    delete DMLookupTables;
    DMLookupTables = nullptr;
    FreeLookupEventAlerter();
    TDMReferenceTable::FreeSharedEventAlerters();
    delete DMPrinter;
    DMPrinter = nullptr;
    delete DMLog;
    DMLog = nullptr;
    delete DMFireDACDrivers;
    DMFireDACDrivers = nullptr;
    delete MenuImages;
    MenuImages = nullptr;
    FreeDMAlertWindowHelpers();
    // Its choices are written to its file here, at the end of the run.
    delete DMSkinController;
    DMSkinController = nullptr;
}

int RunProgram()
{
    // Only the instance that created the marker gives it up (the marker sees to that); the
    // system frees it should the process end otherwise.
    std::unique_ptr<Sys::InstanceMarker> marker;
    std::unique_ptr<Sys::InstanceMarker> folderMarker;
    // Before the main window a termination signal ends the start, also from inside a question
    // that nobody is there to answer (a start error under a service manager).
    Sys::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &Sys::TerminationSignals::received, [] {
        Ui::SetTerminating(true);
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    int exitCode = 0;
    try {
        runMessageLoop(marker, folderMarker, terminationSignals);
    } catch (const std::exception &error) {
        // A start that failed (a settings store that cannot be opened) is no success.
        exitCode = 1;
        Ui::ShowException(error);
    } catch (...) {
        exitCode = 1;
        Ui::ShowErrorMessage(QString());
    }
    marker.reset();
    folderMarker.reset();
    Ui::SetTerminating(true);
    FreeAppSettings();
    // The main window goes before the shared system module: leaving full screen as it closes, it
    // needs the place that module kept when full screen was entered. A module made anew after
    // the first was freed knows none, and the full screen's own bounds were stored as the
    // window's normal place, title bar above the screen.
    delete FormMain;
    FormMain = nullptr;
    Ui::SetMainForm(nullptr);
    FreeDMSystem();
    FreeProgramModules();
    return exitCode;
}
