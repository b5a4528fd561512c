/*
 * Builds the module that owns the application's shared database connection and hangs actions,
 * editors, schema scripts, event alerters and settings on it. The constructor makes the objects
 * and connects their signals, and AfterConstruction then fills the editors from the stored
 * settings, so it has to run second. Most requests go straight to a helper working on the same
 * FDConnection1: the engine facts, the schema runner and dropper, or a maintenance object made for
 * one call. Saving a dataset takes a longer path, which applies the changes, reads the rows again
 * on success, and takes them back and reports once on failure. The free functions reach the module
 * through the global DMDatabase pointer.
 */
#include "Database/DMDatabase.h"
#include "Database/ServerAnswerWatch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QUuid>
#include <optional>

#include "Database/ConnectionDefBuilder.h"
#include "Database/DMEventAlerter.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/DMDatabasePrivate.h"
#include "Database/Log/DMLog.h"
#include "Database/ChangesBeside.h"
#include "Database/ReadAgainOnceStored.h"
#include "Database/RowsReadAlong.h"
#include "Database/RowRefusalTold.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Schema/DatabaseCreator.h"
#include "Database/DatabaseMaintenance.h"
#include "Database/DataSourceKey.h"
#include "Database/EngineFacts.h"
#include "Database/EngineInfo.h"
#include "Database/EnginePreparation.h"
#include "Database/InfoReportDialog.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Database/Schema/SchemaDropper.h"
#include "Database/Schema/SchemaRunner.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqliteBackup.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Desktop/OdbcDataSources.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"

// The constructor does not set this pointer, so whoever creates the module assigns it. The
// destructor clears it when it still points at the object being destroyed.
TDMDatabase *DMDatabase = nullptr;

// Gives the connection or throws, so a caller may use the result without a null test. It does not
// open the connection or check that it is open.
Data::Connection *SharedConnection()
{
    if (!DMDatabase || !DMDatabase->GetConnection())
        throw VdError(QStringLiteral("There is no database connection."));
    return DMDatabase->GetConnection();
}

TUserRightsReader &UserRightsReader()
{
    // Made at the first call and kept until the program ends, so every caller works with the same
    // reader and whatever state it holds.
    static TUserRightsReader reader;
    return reader;
}

// Sizes a window in tenths of the screen, with the height factor passed before the width factor.
// On 1920 x 1080, a height of 8 and a width of 7.5 give 192 * 7.5 = 1440 by 108 * 8 = 864.
QSize DMDatabasePrivate::tenthsOfScreen(const QWidget *owner, double factorHeight, double factorWidth)
{
    // An owner without a screen falls back to the primary one, and with no screen at all the size
    // is taken as 1024 x 768.
    const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    // The division is between integers and comes first, so a remainder is dropped before the
    // factor applies: a width of 1366 counts as 136 per tenth, and ten tenths give 1360.
    return QSize(int((size.width() / 10) * factorWidth), int((size.height() / 10) * factorHeight));
}

using DMDatabasePrivate::tenthsOfScreen;

// Nothing in here opens the connection. That lets the signals be connected before the settings,
// the alerter and the schema helpers exist further down; an open added above them would run
// handlers too early.
TDMDatabase::TDMDatabase(QObject *owner, const QString &dataSourceName) : QObject(owner)
{
    setObjectName(QStringLiteral("DMDatabase"));
    FDConnection1 = new Data::Connection(this);
    FDConnection1->setObjectName(QStringLiteral("FDConnection1"));
    FDQuery1 = new Data::Query(this);
    FDQuery1->setObjectName(QStringLiteral("FDQuery1"));
    QuerySysTab = new Data::Query(this);
    QuerySysTab->setObjectName(QStringLiteral("QuerySysTab"));
    QuerySysTab->setConnection(FDConnection1);
    QuerySysTab->setSql(QStringLiteral("SELECT\n*\nFROM\n") + TSchemaRegister::QualifiedTableSql);
    // Edits stay in the dataset until they are applied, and row_id is both the sort order and the
    // key that finds the row to update, so the column must be part of the select.
    QuerySysTab->setCachedUpdates(true);
    QuerySysTab->setIndexFieldNames(QStringLiteral("row_id"));
    QuerySysTab->updateOptions().keyFields = QStringLiteral("row_id");
    DataSourceSysTab = new Data::DataSource(QuerySysTab, this);
    DataSourceSysTab->setObjectName(QStringLiteral("DataSourceSysTab"));
    TimerConnectionPing = new QTimer(this);
    TimerConnectionPing->setObjectName(QStringLiteral("TimerConnectionPing"));
    // A QTimer with interval 0 fires on each pass of the event loop once it runs. It is not
    // started here, and a real interval has to be set before it is.
    TimerConnectionPing->setInterval(0);
    createActions();
    createEditRepository();

    connect(FDConnection1, &Data::Connection::beforeConnect, this, &TDMDatabase::FDConnection1BeforeConnect);
    connect(FDConnection1, &Data::Connection::afterConnect, this, &TDMDatabase::FDConnection1AfterConnect);
    connect(FDConnection1, &Data::Connection::error, this, &TDMDatabase::FDConnection1Error);
    connect(FDConnection1, &Data::Connection::lost, this, &TDMDatabase::FDConnection1Lost);
    connect(FDConnection1, &Data::Connection::restored, this, &TDMDatabase::FDConnection1Restored);
    connect(FDConnection1, &Data::Connection::beforeDisconnect, this, &TDMDatabase::FDConnection1BeforeDisconnect);
    connect(FDConnection1, &Data::Connection::afterDisconnect, this, &TDMDatabase::FDConnection1AfterDisconnect);
    connect(FDConnection1, &Data::Connection::beforeStartTransaction, this, &TDMDatabase::FDConnection1BeforeStartTransaction);
    connect(FDConnection1, &Data::Connection::afterStartTransaction, this, &TDMDatabase::FDConnection1AfterStartTransaction);
    connect(FDConnection1, &Data::Connection::beforeCommit, this, &TDMDatabase::FDConnection1BeforeCommit);
    connect(FDConnection1, &Data::Connection::afterCommit, this, &TDMDatabase::FDConnection1AfterCommit);
    connect(FDConnection1, &Data::Connection::beforeRollback, this, &TDMDatabase::FDConnection1BeforeRollback);
    connect(FDConnection1, &Data::Connection::afterRollback, this, &TDMDatabase::FDConnection1AfterRollback);
    // The parameters come by reference, so what FDConnection1Login writes into them reaches the
    // connection that is asking.
    FDConnection1->setLoginHandler([this](Data::Connection &connection, Data::ConnectionParams &params) {
        FDConnection1Login(connection, params);
    });
    connect(QuerySysTab, &Data::Dataset::afterPost, this, &TDMDatabase::QuerySysTabAfterPost);
    connect(QuerySysTab, &Data::Dataset::afterDelete, this, &TDMDatabase::QuerySysTabAfterDelete);
    connect(QuerySysTab, &Data::Dataset::reconcileError, this, &TDMDatabase::QuerySysTabReconcileError);
    connect(TimerConnectionPing, &QTimer::timeout, this, &TDMDatabase::TimerConnectionPingTimer);
    FServerWatch = new ServerAnswerWatch(this);
    connect(FServerWatch, &ServerAnswerWatch::answered, this, &TDMDatabase::ServerAnswered);

    ConnectionSettings = std::make_unique<TFDConnectionSettings>(dataSourceName);
    // It has no parent, unlike the other objects made here, so the destructor deletes it by hand
    // and can choose the moment: before the connection closes.
    FEventAlerter = new TDMEventAlerter(nullptr);
    // The runner knows the module through these callbacks alone. Its errors go to the same
    // FDConnection1Error that the connection's own signal calls, so both are handled in one place.
    FSchemaRunner = std::make_unique<TSchemaRunner>(
        *FDConnection1, [this](const Data::DbError &error) { FDConnection1Error(FDConnection1, this, error); },
        [this](const QString &text) { showDatabaseAlert(text); },
        [this] { CreateRequiredTable(TSchemaRegister::TableName); },
        [this] {
            // A closed query stays closed: the refresh brings an open view up to date and never
            // opens one.
            if (QuerySysTab->isActive())
                QuerySysTab->refresh();
        });
    // The scripts' own connection reads dates as this one does.
    FSchemaRunner->SetPrepareSession(PrepareSessionBeside);
    // Its last callback goes through FSchemaRunner at the time of the call, so the runner must
    // exist whenever the dropper is put to work.
    FSchemaDropper = std::make_unique<TSchemaDropper>(
        *FDConnection1, [this](const QString &text) { showDatabaseAlert(text); },
        [this](const std::function<void(Data::Connection &)> &job) { FSchemaRunner->RunJobBeside(job); });
    FEngineInfo = std::make_unique<TEngineInfo>(*FDConnection1);
}

// The order counts. The alerter goes before the connection it may be using, and the settings
// outlive the close, because closing still runs the disconnect handlers of this object.
TDMDatabase::~TDMDatabase()
{
    delete FEventAlerter;
    // The close below can lead back into this module. The alerter methods test this pointer, so a
    // null makes them do nothing where a stale one would crash.
    FEventAlerter = nullptr;
    try {
        // Closed explicitly while all members are still alive. An exception leaving a destructor
        // would end the program, hence the catch around it.
        FDConnection1->close();
    } catch (const std::exception &) {
        // The disconnect events failed; the module goes all the same.
    }
    if (EngineProcess) {
        // The engine process is stopped after the connection is closed, not under it. The wait is
        // limited to five seconds, so a process that will not end cannot hold up the exit for
        // longer.
        EngineProcess->kill();
        EngineProcess->waitForFinished(5000);
        delete EngineProcess;
        EngineProcess = nullptr;
    }
    ConnectionWindows.clear();
    // The data source page sets the options one by one as they are clicked; what it changed in
    // this session is kept as the module goes. Only the keys this module changed are written.
    if (ConnectionSettings) {
        try {
            // This must come before the reset below, which destroys the settings together with any
            // change not yet written.
            ConnectionSettings->Save();
        } catch (const std::exception &) {
            // Saving settings is never reported.
        }
    }
    ConnectionSettings.reset();
    FEventAlerters.clear();
    // Another module may have taken the global place in the meantime, and its pointer must survive
    // the end of this one.
    if (DMDatabase == this)
        DMDatabase = nullptr;
}

// The object names given here identify the actions, while the second and third texts are what the
// user may see, so the two can differ.
void TDMDatabase::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionDatabaseBackup = ActionList1->add(QStringLiteral("ActionDatabaseBackup"), QStringLiteral("BackupASA"), QStringLiteral("Backup"), 126);
    ActionDatabaseCopy = ActionList1->add(QStringLiteral("ActionDatabaseCopy"), QStringLiteral("Copy..."), QStringLiteral("Copy..."), 156);
    ActionDatabaseConnect = ActionList1->add(QStringLiteral("ActionDatabaseConnect"), QStringLiteral("Connect"), QString(), 52);
    ActionDatabaseDisconnect = ActionList1->add(QStringLiteral("ActionDatabaseDisconnect"), QStringLiteral("Disconnect"), QString(), 53);
    ActionDatabaseTruncateLog =
        ActionList1->add(QStringLiteral("ActionDatabaseTruncateLog"), QStringLiteral("Truncate Log"), QStringLiteral("Truncate Log"));
    ActionViewInfoReport = ActionList1->add(QStringLiteral("ActionViewInfoReport"), QStringLiteral("ActionViewInfoReport"));
    // These need an open connection, so they start disabled. Connect and the info report stay
    // available, the report being able to describe a closed connection too.
    for (QAction *action : {ActionDatabaseBackup, ActionDatabaseCopy, ActionDatabaseDisconnect, ActionDatabaseTruncateLog})
        action->setEnabled(false);
    connect(ActionDatabaseBackup, &QAction::triggered, this, &TDMDatabase::ActionDatabaseBackupExecute);
    connect(ActionDatabaseCopy, &QAction::triggered, this, &TDMDatabase::ActionDatabaseCopyExecute);
    connect(ActionDatabaseConnect, &QAction::triggered, this, &TDMDatabase::ActionDatabaseConnectExecute);
    connect(ActionDatabaseDisconnect, &QAction::triggered, this, &TDMDatabase::ActionDatabaseDisconnectExecute);
    connect(ActionDatabaseTruncateLog, &QAction::triggered, this, &TDMDatabase::ActionDatabaseTruncateLogExecute);
    connect(ActionViewInfoReport, &QAction::triggered, this, &TDMDatabase::ActionViewInfoReportExecute);
}

void TDMDatabase::createEditRepository()
{
    using Kind = Ui::EditRepositoryItem::Kind;
    cxEditRepositoryDB = new Ui::EditRepository(this);
    cxEditRepositoryDB->setObjectName(QStringLiteral("cxEditRepositoryDB"));
    // The name becomes the item's object name, which AfterConstruction also uses to find the
    // stored list of recent entries. Renaming an item therefore cuts it off from its stored list.
    auto item = [this](Kind kind, const char *name) { return cxEditRepositoryDB->createItem(kind, QString::fromLatin1(name)); };
    cxEditRepositoryDBComboBoxDriverName = item(Kind::ComboBox, "cxEditRepositoryDBComboBoxDriverName");
    cxEditRepositoryDBComboBoxODBCDriver = item(Kind::ComboBox, "cxEditRepositoryDBComboBoxODBCDriver");
    for (Ui::EditRepositoryItem *combo : {cxEditRepositoryDBComboBoxDriverName, cxEditRepositoryDBComboBoxODBCDriver}) {
        // The drivers can be picked but not typed, unlike the recent-entry boxes below, which do
        // not set fixedList and so keep its default.
        combo->fixedList = true;
        combo->immediatePost = true;
    }
    cxEditRepositoryDBMRUFilenames = item(Kind::ComboBox, "cxEditRepositoryDBMRUFilenames");
    cxEditRepositoryDBMRUIPAddress = item(Kind::ComboBox, "cxEditRepositoryDBMRUIPAddress");
    cxEditRepositoryDBMRUServer = item(Kind::ComboBox, "cxEditRepositoryDBMRUServer");
    cxEditRepositoryDBMRUDatabase = item(Kind::ComboBox, "cxEditRepositoryDBMRUDatabase");
    cxEditRepositoryDBMRUSchema = item(Kind::ComboBox, "cxEditRepositoryDBMRUSchema");
    for (Ui::EditRepositoryItem *mru : {cxEditRepositoryDBMRUFilenames, cxEditRepositoryDBMRUIPAddress, cxEditRepositoryDBMRUServer,
                                        cxEditRepositoryDBMRUDatabase, cxEditRepositoryDBMRUSchema})
        mru->immediatePost = true;
    cxEditRepositoryDBBackupFolderName = item(Kind::ButtonEdit, "cxEditRepositoryDBBackupFolderName");
    cxEditRepositoryDBAutomaticBackupFolderName = item(Kind::ButtonEdit, "cxEditRepositoryDBAutomaticBackupFolderName");
    for (Ui::EditRepositoryItem *folder : {cxEditRepositoryDBBackupFolderName, cxEditRepositoryDBAutomaticBackupFolderName})
        folder->buttons = {{QStringLiteral("Open"), QString(), 33, true}, {QStringLiteral("Clear"), QString(), 57, false}};
    cxEditRepositoryDBButtonEditPassword = item(Kind::ButtonEdit, "cxEditRepositoryDBButtonEditPassword");
    cxEditRepositoryDBButtonEditPassword->echoMode = QLineEdit::Password;
    // The click handler goes by position: 0 shows the password, 1 hides it and anything else
    // pastes. A button inserted in front would shift these meanings.
    cxEditRepositoryDBButtonEditPassword->buttons = {{QString(), QStringLiteral("View Password"), -1, true},
                                                     {QString(), QStringLiteral("Hide Password"), -1, false},
                                                     {QString(), QStringLiteral("Paste Password"), -1, false}};
    connect(cxEditRepositoryDBButtonEditPassword, &Ui::EditRepositoryItem::buttonClick, this,
            &TDMDatabase::cxEditRepositoryDBButtonEditPasswordPropertiesButtonClick);
    cxEditRepositoryDBMaskUserName = item(Kind::MaskEdit, "cxEditRepositoryDBMaskUserName");

    connect(cxEditRepositoryDBComboBoxDriverName, &Ui::EditRepositoryItem::change, this,
            &TDMDatabase::cxEditRepositoryDBComboBoxDriverNamePropertiesChange);
    connect(cxEditRepositoryDBComboBoxODBCDriver, &Ui::EditRepositoryItem::change, this,
            &TDMDatabase::cxEditRepositoryDBComboBoxODBCDriverPropertiesChange);
    connect(cxEditRepositoryDBMRUFilenames, &Ui::EditRepositoryItem::buttonClick, this,
            &TDMDatabase::cxEditRepositoryDBMRUFilenamesPropertiesButtonClick);
    connect(cxEditRepositoryDBBackupFolderName, &Ui::EditRepositoryItem::buttonClick, this,
            &TDMDatabase::cxEditRepositoryDBBackupFolderNamePropertiesButtonClick);
    connect(cxEditRepositoryDBBackupFolderName, &Ui::EditRepositoryItem::change, this,
            &TDMDatabase::cxEditRepositoryDBBackupFolderNamePropertiesChange);
    connect(cxEditRepositoryDBAutomaticBackupFolderName, &Ui::EditRepositoryItem::buttonClick, this,
            &TDMDatabase::cxEditRepositoryDBAutomaticBackupFolderNamePropertiesButtonClick);
    connect(cxEditRepositoryDBAutomaticBackupFolderName, &Ui::EditRepositoryItem::change, this,
            &TDMDatabase::cxEditRepositoryDBAutomaticBackupFolderNamePropertiesChange);
}

// Second step of the construction. It reads the settings and the driver lists, so the constructor
// must have finished, and DMFireDACDrivers should exist by now if its driver list is to be used.
void TDMDatabase::AfterConstruction()
{
    ComputerName = Sys::ComputerName();
    // Starts from a closed connection with no parameters, so nothing set earlier mixes with what
    // the next open is given.
    FDConnection1->close();
    FDConnection1->params().clear();
    cxEditRepositoryDBComboBoxDriverName->items = SupportedDriverIDs;
    // Without the drivers module the names are taken from the ODBC drivers installed on the
    // computer.
    cxEditRepositoryDBComboBoxODBCDriver->items = DMFireDACDrivers ? DMFireDACDrivers->ODBCDriverNames() : Sys::InstalledOdbcDrivers();
    for (QAction *action : {ActionDatabaseBackup, ActionDatabaseCopy, ActionDatabaseTruncateLog})
        action->setEnabled(false);
    // The editor's object name is the key of each list. All five lists are loaded first and then
    // handed to their editors.
    LoadMRUItems(cxEditRepositoryDBMRUFilenames->objectName(), FMRUFilenames);
    LoadMRUItems(cxEditRepositoryDBMRUIPAddress->objectName(), FMRUIPAddress);
    LoadMRUItems(cxEditRepositoryDBMRUDatabase->objectName(), FMRUDatabase);
    LoadMRUItems(cxEditRepositoryDBMRUSchema->objectName(), FMRUSchema);
    LoadMRUItems(cxEditRepositoryDBMRUServer->objectName(), FMRUServer);
    cxEditRepositoryDBMRUFilenames->items = FMRUFilenames;
    cxEditRepositoryDBMRUIPAddress->items = FMRUIPAddress;
    cxEditRepositoryDBMRUDatabase->items = FMRUDatabase;
    cxEditRepositoryDBMRUSchema->items = FMRUSchema;
    cxEditRepositoryDBMRUServer->items = FMRUServer;
    cxEditRepositoryDBButtonEditPassword->maskRegExp = PasswordEditMask;
    // The user name mask depends on the settings of the data source, whereas the password mask
    // above is a fixed pattern.
    SetUserNameEditMask(*ConnectionSettings, cxEditRepositoryDBMaskUserName);
}

// ---- windows and alerters ----

void TDMDatabase::AddConnectionWindow(QObject *window)
{
    // A window listed twice would get each message twice, so a second registration is ignored, as
    // is a null.
    if (!window || ConnectionWindows.contains(window))
        return;
    ConnectionWindows.append(window);
}

void TDMDatabase::RemoveConnectionWindow(QObject *window)
{
    if (!window)
        return;
    // Unregistering a window that was never added does nothing.
    ConnectionWindows.removeAll(window);
}

// Returns a copy without the windows already destroyed. The list holds guarded pointers, which
// turn null by themselves when a window goes, so a window that forgot to unregister does no harm.
QList<QObject *> TDMDatabase::ConnectionWindowList() const
{
    QList<QObject *> windows;
    for (const QPointer<QObject> &window : ConnectionWindows) {
        if (window)
            windows << window.data();
    }
    return windows;
}

void TDMDatabase::postToConnectionWindows(quint32 message)
{
    for (const QPointer<QObject> &window : std::as_const(ConnectionWindows)) {
        if (!window)
            continue;
        // Recovery is sent, so a window deals with it before the loop moves on. Other messages are
        // posted and wait in the queue until the caller has returned to the event loop.
        if (message == WM_DB_RECOVER)
            Sys::SendMessage(window, message, 0, 0);
        else
            Sys::PostMessage(window, message, 0, 0);
    }
}

// Answers true only for a newly listed alerter. Listing does not start it: bindListedEventAlerters
// gives it the connection later. The list does not own its alerters, and destroyed ones are
// skipped there.
bool TDMDatabase::AddEventAlerter(TDMEventAlerter *alerter)
{
    if (!alerter || FEventAlerters.contains(alerter))
        return false;
    FEventAlerters.append(alerter);
    return true;
}

void TDMDatabase::bindListedEventAlerters()
{
    for (const QPointer<TDMEventAlerter> &alerter : std::as_const(FEventAlerters)) {
        if (!alerter)
            continue;
        // The connection is set first, since the two calls that follow switch the alerter on and
        // it needs something to listen to.
        alerter->SetConnection(FDConnection1);
        alerter->SetEnabled(true);
        alerter->SetActive(true);
    }
}

int TDMDatabase::RegisterEventNames(QObject *window, const TEventNameList &names)
{
    // Without an alerter nothing is registered and the answer is 0, not an error.
    return FEventAlerter ? FEventAlerter->RegisterNames(window, names) : 0;
}

void TDMDatabase::UnregisterEventWindow(QObject *window)
{
    if (FEventAlerter)
        FEventAlerter->UnregisterWindow(window);
}

bool TDMDatabase::IsEventAlerterActive() const
{
    // Also decides how lists are refreshed after a save: applyAndReadAgainOnceStored leaves the
    // reading to the event when this is true.
    return FEventAlerter && FEventAlerter->GetActive();
}

// Switches both the enabled and the active state, but leaves EventAlerterEnabled as it was.
// SetEventAlerterEnabled does the reverse: it records the wish and does not touch the active
// state.
void TDMDatabase::ActivateEventAlerter(bool active)
{
    if (!FEventAlerter)
        return;
    FEventAlerter->SetEnabled(active);
    FEventAlerter->SetActive(active);
}

void TDMDatabase::SetEventAlerterEnabled(bool enabled)
{
    // Kept even when there is no alerter at the moment, so the choice is not lost.
    EventAlerterEnabled = enabled;
    if (FEventAlerter)
        FEventAlerter->SetEnabled(enabled);
}

// ---- settings and folders ----

bool TDMDatabase::IsConnected() const
{
    return FDConnection1->isConnected();
}

QString TDMDatabase::GetSQLFolderName() const
{
    return ConnectionSettings->GetSQLFolderPath();
}

QString TDMDatabase::GetCommonSQLFolderName() const
{
    return ConnectionSettings->GetCommonSQLFolderName();
}

QString TDMDatabase::GetReportsFolderName() const
{
    return ConnectionSettings->ReportsFolderName;
}

void TDMDatabase::SetReportsFolderName(const QString &folder)
{
    ConnectionSettings->SetReportsFolderName(folder);
}

QString TDMDatabase::GetChartsFolderName() const
{
    return ConnectionSettings->ChartsFolderName;
}

void TDMDatabase::SetChartsFolderName(const QString &folder)
{
    ConnectionSettings->SetChartsFolderName(folder);
}

QString TDMDatabase::GetFastReportFolderName() const
{
    return ConnectionSettings->FastReportFolderName;
}

void TDMDatabase::SetFastReportFolderName(const QString &folder)
{
    ConnectionSettings->SetFastReportFolderName(folder);
}

QString TDMDatabase::moduleFolder() const
{
    return QDir(GetSQLFolderName()).filePath(DMDbModuleFolderName);
}

// ---- maintenance ----

void TDMDatabase::ActionDatabaseBackupExecute()
{
    // SQLite is backed up through its file and ASA through a script. For the other engines the
    // action ends silently without a backup.
    switch (FDConnection1->rdbmsKind()) {
    case Data::Engine::SQLite: BackupSQLiteFile(); break;
    case Data::Engine::ASA: RunBackupScript(); break;
    default: break;
    }
}

void TDMDatabase::ActionDatabaseCopyExecute()
{
    RunCopyScript();
}

void TDMDatabase::ActionDatabaseTruncateLogExecute()
{
    RunTruncateLogScript();
}

// Returns an empty text when the user cancels, so callers must take empty as "no folder".
QString TDMDatabase::chooseFolder(const QString &title)
{
    Ui::FileDialog *dialog = GetDMSystem()->cxShellBrowserDialog1;
    // The dialog is shared. With a title it starts on the desktop; without one it keeps the title
    // and start folder of its last use.
    if (!title.isEmpty()) {
        dialog->setTitle(title);
        dialog->setInitialDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }
    return dialog->execute(Ui::MainForm()) ? dialog->fileName() : QString();
}

// Made anew for each call and gone at the end of the statement that uses it. It works on the
// module's own connection and settings, so it must not be kept beyond the module.
TDatabaseMaintenance TDMDatabase::maintenance()
{
    return TDatabaseMaintenance(*FDConnection1, *ConnectionSettings, [this](const QString &text) { showDatabaseAlert(text); },
                                [] { return chooseFolder(QStringLiteral("Destination Folder")); });
}

void TDMDatabase::RunBackupScript()
{
    maintenance().RunBackupScript();
}

bool TDMDatabase::BackupSQLiteFile()
{
    // The drivers module's backup component is used if there is one. Otherwise a local one does
    // the work and lives until the backup has returned.
    if (DMFireDACDrivers)
        return maintenance().BackupSQLiteFile(*DMFireDACDrivers->FDSQLiteBackup1);
    Data::SqliteBackup service;
    return maintenance().BackupSQLiteFile(service);
}

void TDMDatabase::RunCopyScript()
{
    maintenance().RunCopyScript();
}

void TDMDatabase::RunTruncateLogScript()
{
    maintenance().RunTruncateLogScript();
}

bool TDMDatabase::SchedulePeriodicBackup(bool enable, const QString &startTime, const QString &interval)
{
    return maintenance().SchedulePeriodicBackup(enable, startTime, interval);
}

bool TDMDatabase::IsPeriodicBackupScheduled()
{
    return maintenance().IsPeriodicBackupScheduled();
}

// ---- what the engine says ----

QVariant TDMDatabase::NewGuid()
{
    return FEngineInfo->NewGuid();
}

QString TDMDatabase::GetServerVersion()
{
    return GetServerVersionText(FDConnection1);
}

int TDMDatabase::GetServerVersionDigit()
{
    return GetEngineMajorVersion(FDConnection1);
}

QString TDMDatabase::GetConnectTimeText() const
{
    // Follows the user's regional settings, so the text is for display and should not be parsed or
    // stored.
    const QLocale locale;
    return locale.toString(ConnectTime, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat));
}

int TDMDatabase::GetConnectedSessionCount()
{
    // The database is named by the stored setting, not by asking the server as GetDatabaseName
    // does.
    return CountConnectedSessions(ConnectionSettings->Database, FDConnection1);
}

QString TDMDatabase::GetServerName()
{
    return FEngineInfo->ServerName();
}

QString TDMDatabase::GetDatabaseName()
{
    return FEngineInfo->DatabaseName();
}

QString TDMDatabase::GetSchemaName()
{
    return FEngineInfo->SchemaName();
}

QString TDMDatabase::GetCurrentUser()
{
    return FEngineInfo->CurrentUser();
}

bool TDMDatabase::IsSuperuserLogin()
{
    return FEngineInfo->IsSuperuser();
}

QString TDMDatabase::GetConnectionNumber()
{
    return FEngineInfo->ConnectionNumber();
}

// ---- module services ----

int TDMDatabase::GetFieldNames(const QString &tableName, QStringList &list)
{
    // Whatever the caller's list held is replaced. A table without columns gives an empty list and
    // 0.
    list = FDConnection1->tableInfo(tableName).columns;
    // PostgreSQL names can arrive in double quotes. They are removed here, so "Order" with its
    // quotes becomes plain Order and compares equal to a field name; quote it again before using
    // it in SQL.
    if (FDConnection1->rdbmsKind() == Data::Engine::PostgreSQL)
        list.replaceInStrings(QStringLiteral("\""), QString());
    return int(list.size());
}

int TDMDatabase::GetIndexNames(const QString &tableName, QStringList &list)
{
    // Index names come from the schema dropper, while columns and key fields come from the
    // connection's table info.
    list = FSchemaDropper->IndexNames(tableName);
    if (FDConnection1->rdbmsKind() == Data::Engine::PostgreSQL)
        list.replaceInStrings(QStringLiteral("\""), QString());
    return int(list.size());
}

int TDMDatabase::GetKeyFieldNames(const QString &tableName, QStringList &list)
{
    list = FDConnection1->tableInfo(tableName).primaryKey;
    if (FDConnection1->rdbmsKind() == Data::Engine::PostgreSQL)
        list.replaceInStrings(QStringLiteral("\""), QString());
    return int(list.size());
}

namespace {

// An engine's date format ("yyyy-mm-dd"; SQL Anywhere's "YYYY-MM-DD HH:NN:SS") in Qt's letters:
// "m" is the month unless it follows an hour, "n" the minutes.
QString qtDateFormat(const QString &format)
{
    QString out;
    // Remembers whether the last meaningful letter was an hour. "hh:mm:ss dd.mm.yyyy" becomes
    // "hh:mm:ss dd.MM.yyyy": the first mm follows the hour, then ss clears the flag and the second
    // mm is a month.
    bool afterHour = false;
    for (const QChar c : format) {
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('y') || lower == QLatin1Char('d') || lower == QLatin1Char('s')) {
            out += lower;
            afterHour = false;
        } else if (lower == QLatin1Char('h')) {
            out += lower;
            afterHour = true;
        } else if (lower == QLatin1Char('n')) {
            // Minutes in any position, so "YYYY-MM-DD HH:NN:SS" becomes "yyyy-MM-dd hh:mm:ss".
            out += QLatin1Char('m');
        } else if (lower == QLatin1Char('m')) {
            out += afterHour ? QLatin1Char('m') : QLatin1Char('M');
        } else {
            out += c;
            // A separator keeps the hour in force, otherwise the colon in "hh:mm" would turn the
            // minutes into a month. A different letter ends it.
            if (c.isLetter())
                afterHour = false;
        }
    }
    return out;
}

} // namespace

QString TDMDatabase::FormatDateForSQL(const QDateTime &date) const
{
    const QLocale locale;
    // No engine format is known, so the user's own is used. The time is added only when it is not
    // midnight, which keeps a plain date a plain date.
    if (DateFormat.isEmpty()) {
        QString format = locale.dateFormat(QLocale::ShortFormat);
        if (date.time() != QTime(0, 0))
            format += QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat);
        return locale.toString(date, format);
    }
    // Here the format alone decides: with "yyyy-mm-dd", 5 March 2024 at 14:30 gives 2024-03-05 and
    // the time is dropped.
    return date.toString(qtDateFormat(DateFormat));
}

QString TDMDatabase::FormatDateTextForSQL(const QString &dateText) const
{
    // The text must be in the user's short date format. Anything else, an empty text included,
    // throws instead of sending a wrong date to the database.
    const QDate date = QLocale().toDate(dateText, QLocale::ShortFormat);
    if (!date.isValid())
        throw VdError(QStringLiteral("'%1' is not a valid date").arg(dateText));
    // Midnight stands for "no time", so FormatDateForSQL adds none when it falls back to the
    // regional format.
    return FormatDateForSQL(QDateTime(date, QTime(0, 0)));
}

QString TDMDatabase::GetMachineID()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    // The host name is the fallback where the system offers no identifier. It can be changed by
    // the user, so the result is then less lasting.
    return id.isEmpty() ? QSysInfo::machineHostName() : QString::fromLatin1(id);
}

// With nothing pending the rows are not read again either; the 0 is the same answer as for an
// apply without errors.
int TDMDatabase::ApplyUpdatesIfChanged(Data::Dataset *dataset)
{
    if (dataset && dataset->changeCount() != 0)
        return ApplyUpdatesAndRefresh(dataset);
    return 0;
}

// Returns what the apply gave, or ApplyFailed when it was given up. After a failure the pending
// changes are taken back and the user is told, unless the caller has undertaken to tell it. The
// deleting flag changes the wording, not the work.
int TDMDatabase::ApplyUpdatesAndRefresh(Data::Dataset *dataset, bool deleting)
{
    if (!dataset)
        return 0;
    QString message;
    QString code;
    int result = 0;
    // Work that tells what failed in its own words is left to tell it.
    const bool callerTells = ErrorsAreToldByCaller();
    auto *query = qobject_cast<Data::Query *>(dataset);
    // The way beside the window needs a query with a connection and cached updates. Any other
    // dataset, or a connection whose reads do not go beside, is applied directly in the branch
    // below.
    if (query && query->connection() && query->cachedUpdates() && ReadsGoBeside(*query->connection())) {
        // Beside the window, as every list's change: another computer may hold the rows or the
        // table. Cancel and a row held past the lock wait leave nothing pending (the rows show as
        // stored); the held row was told by the list's reconcile handler, as any refused row.
        const ChangesBeside::Result sent = ChangesBeside::ApplyThrough(
            *query, deleting ? QStringLiteral("Deleting") : QStringLiteral("Saving"),
            deleting ? QStringLiteral("Deleting the record...") : QStringLiteral("Saving the record..."),
            [&] { return applyAndReadAgainOnceStored(dataset, nullptr, nullptr); });
        // Both outcomes are already settled, with nothing pending and nothing more to say, so they
        // must not reach the failure handling below.
        if (sent.outcome == ChangesBeside::Outcome::Cancelled || sent.outcome == ChangesBeside::Outcome::InUse)
            return sent.applied;
        // The job above passes no text pointers, because a failure's message and code come back in
        // this result instead.
        result = sent.applied;
        message = sent.message;
        code = sent.code;
    } else {
        // The apply given up is told below, once, in the words every list uses.
        const ErrorsToldByCaller toldHere(this);
        result = applyAndReadAgainOnceStored(dataset, &message, &code);
    }
    // When the caller tells the error, this returns before the changes are taken back, so the
    // caller also decides what becomes of the pending rows.
    if (result != ApplyFailed || callerTells)
        return result;
    // Nothing is left pending behind the user's back: a later apply would store it unasked.
    if (dataset->isActive())
        dataset->cancelUpdates();
    // Comes after the cancel, so the rows already show as stored while the user reads the message.
    // The text was saved beforehand and does not depend on the dataset's state.
    TellApplyGivenUp(dataset, message, code, deleting);
    return result;
}

// For callers that deal with a failure themselves: it neither cancels the pending changes nor
// reports through TellApplyGivenUp.
int TDMDatabase::ApplyAndReadAgainOnceStored(Data::Dataset *dataset)
{
    return dataset ? applyAndReadAgainOnceStored(dataset, nullptr, nullptr) : 0;
}

int TDMDatabase::applyAndReadAgainOnceStored(Data::Dataset *dataset, QString *message, QString *code)
{
    // With an active alerter the read comes from the event the table's triggers raise.
    const bool readAgain = !IsEventAlerterActive();
    std::optional<TReadAgainOnceStored> again;
    // Set up before the apply and used through Take after it. Moving this below the apply would
    // let it see the dataset only after the changes were stored.
    if (readAgain)
        again.emplace(*dataset);
    const int result = ApplyAndCommitUpdates(dataset, 0, message, code);
    // A refused row was told by the reconcile handler, once, and stays as typed (a refused delete
    // is back as stored): reading the rows again would lose what was typed, and where the table
    // or column is gone it would tell the refusal a second time, in the engine's words.
    if (result == 0 && again && !dataset->updatesPending())
        again->Take();
    return result;
}

QString TDMDatabase::InfoReportText() const
{
    QStringList lines;
    lines << QStringLiteral("================================") << QStringLiteral("Connection definition parameters")
          << QStringLiteral("================================");
    // The definition may not exist, and an empty set then stands in. The connection's own
    // parameters are laid over it, so the report shows the combination of both.
    const auto definition = Data::ConnectionDefs::find(FDConnection1->connectionDefName());
    Data::ConnectionParams params = definition ? *definition : Data::ConnectionParams();
    params.overlay(FDConnection1->params());
    // A password is never shown, neither its own line nor one inside an advanced text.
    for (const QString &line : params.lines())
        lines << Data::MaskedConnectionLine(line);
    lines << QString() << QStringLiteral("================================") << QStringLiteral("Client info")
          << QStringLiteral("================================");
    const QSqlDatabase db = FDConnection1->database();
    lines << QStringLiteral("Driver: %1").arg(db.isValid() ? db.driverName() : QString()) << QStringLiteral("Qt version: %1").arg(QString::fromLatin1(qVersion()));
    lines << QString() << QStringLiteral("================================") << QStringLiteral("Session info")
          << QStringLiteral("================================");
    lines << QStringLiteral("Connected: %1").arg(FDConnection1->isConnected() ? QStringLiteral("Yes") : QStringLiteral("No"));
    // These two lines are left out for a closed connection: there is no server to ask and no
    // current session to date.
    if (FDConnection1->isConnected())
        lines << QStringLiteral("Server version: %1").arg(GetServerVersionText(FDConnection1))
              << QStringLiteral("Connected since: %1").arg(GetConnectTimeText());
    return lines.join(QLatin1Char('\n'));
}

void TDMDatabase::ActionViewInfoReportExecute()
{
    TInfoReportDialog::call(InfoReportText());
}

void TDMDatabase::ApplicationEvents1SettingChange(int flag, const QString &section)
{
    // Windows names the section "intl" when regional settings change. The date style belongs to
    // the PostgreSQL session, so an open one has to be told again; the next connection is not
    // handled here.
    if (section == QLatin1String("intl") && flag == 0 && FDConnection1->isConnected()
        && FDConnection1->rdbmsKind() == Data::Engine::PostgreSQL)
        SetPostgreSqlDateStyle(FDConnection1);
}

void TDMDatabase::cxEditRepositoryDBButtonEditPasswordPropertiesButtonClick(QWidget *editor, int buttonIndex)
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    // The repository item can be shown by different editors, and one that is not a line edit is
    // left alone.
    if (!edit)
        return;
    if (buttonIndex == 0) {
        edit->setEchoMode(QLineEdit::Normal);
    } else if (buttonIndex == 1) {
        edit->setEchoMode(QLineEdit::Password);
    } else {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        const QString text = clipboard ? clipboard->text() : QString();
        // An empty clipboard, or one without text, leaves the typed password in place.
        if (!text.isEmpty())
            edit->setText(text);
    }
}

// ---- free functions of the unit ----

void UpdateModuleSchema(const QString &moduleName)
{
    // Does nothing, without a message, when there is no module or schema updates are switched off.
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    const QString folder = QDir(DMDatabase->GetSQLFolderName()).filePath(moduleName);
    // Creation comes first, so that the alter scripts find their tables, and triggers come last,
    // so that they meet the tables in their final shape. The scripts lie in a subfolder named
    // after the module.
    DMDatabase->RunCreateScripts(folder, moduleName, QString());
    DMDatabase->RunAlterScripts(folder, moduleName, QString());
    DMDatabase->RunTriggerScripts(folder, moduleName, QString());
}

namespace {

// The callers check DMDatabase first; this function uses it untested. For an engine text "MySQL",
// server "db1" and database "shop" an open connection gives "MySQL : db1 : shop (lists refresh at
// each save)".
QString dataSourceCaptionNaming(const QString &engine)
{
    const Data::Connection *connection = DMDatabase->GetConnection();
    QString caption = engine;
    const bool mysql = connection->isConnected() && connection->rdbmsKind() == Data::Engine::MySQL;
    const QString server = GetDataSourceServerName();
    // An empty server name is left out together with its separator, while the database part is
    // always added.
    if (!server.isEmpty())
        caption += QStringLiteral(" : ") + server;
    caption += QStringLiteral(" : ") + DMDatabase->GetDatabaseName();
    // Without database events the lists take in what other computers changed at each save of
    // this one, not the moment it happens.
    if (mysql)
        caption += QStringLiteral(" (lists refresh at each save)");
    return caption;
}

} // namespace

QString GetDataSourceServerName()
{
    if (!DMDatabase)
        return QString();
    const Data::Connection *connection = DMDatabase->GetConnection();
    const bool mysql = connection->isConnected() && connection->rdbmsKind() == Data::Engine::MySQL;
    const TFDConnectionSettings *settings = DMDatabase->GetConnectionSettings();
    // For an open MySQL connection the server as entered in the settings wins over the name the
    // server reports. With no entry, or with another engine, the reported name is used.
    return mysql && settings && !settings->Server.isEmpty() ? settings->Server : DMDatabase->GetServerName();
}

QString GetDataSourceCaption()
{
    return DMDatabase ? dataSourceCaptionNaming(EngineNameOf(DMDatabase->GetConnection())) : QString();
}

// Same layout as the caption, but starting with the driver's name in place of the engine's display
// name. It is empty when there is no module.
QString GetDataSourceKey()
{
    return DMDatabase ? dataSourceCaptionNaming(DMDatabase->GetConnection()->driverName()) : QString();
}

QString GetFieldOriginTableName(Data::Dataset *dataset, int fieldIndex)
{
    // Tested before the index, so a dataset without fields answers with an empty text whatever
    // index is passed.
    if (!dataset || dataset->fieldCount() == 0)
        return QString();
    // With five fields the valid indexes are 0 to 4; -1 or 5 throws.
    if (fieldIndex < 0 || fieldIndex >= dataset->fieldCount())
        throw VdError(QStringLiteral("List index out of bounds (%1)").arg(fieldIndex));
    return dataset->fields().at(fieldIndex)->def().originTable;
}
