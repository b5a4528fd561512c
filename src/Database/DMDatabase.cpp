#include "Database/DMDatabase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include "Database/ConnectionDefBuilder.h"
#include "Database/DMEventAlerter.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/DMLog.h"
#include "Database/Dbhelpers.h"
#include "Database/Fdhelpers.h"
#include "Database/Schema/DatabaseCreator.h"
#include "Database/DatabaseMaintenance.h"
#include "Database/EngineFacts.h"
#include "Database/EngineInfo.h"
#include "Database/EnginePreparation.h"
#include "Database/FrameLayoutDBLogin.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Database/Schema/SchemaDropper.h"
#include "Database/Schema/SchemaRunner.h"
#include "Helper/DMAlertWindowHelpers.h"
#include "Helper/DMSystem.h"
#include "Helper/SystemHelpers.h"
#include "Helper/VersionHelpers.h"
#include "Platform/Data/Connection.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Query.h"
#include "Platform/Data/SqliteBackup.h"
#include "Platform/Sys/ComputerInfo.h"
#include "Platform/Sys/OdbcDataSources.h"
#include "Platform/Ui/ActionList.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/Component.h"
#include "Platform/Ui/EditRepository.h"
#include "Platform/Ui/FileDialog.h"
#include "Platform/Ui/MessageDialog.h"
#include "Settings/DMFolderUtils.h"
#include "Settings/FDConnectionSettings.h"

TDMDatabase *DMDatabase = nullptr;

namespace {

const QString runtimeInstallerAddress = QStringLiteral("https://aka.ms/vs/17/release/vc_redist.x86.exe");
const QString addressBarArticle = QStringLiteral("https://en.wikipedia.org/wiki/Address_bar");
const QString connectionPropertiesHelp =
    QStringLiteral("https://www.orvane.com/support/software/vendrel/docs/3.1/webhelp/postgresql_connection_properties.htm");

QString messageOf(const std::exception &error)
{
    if (const auto *vd = dynamic_cast<const VdError *>(&error))
        return vd->message();
    return QString::fromUtf8(error.what());
}

// The wait cursor for the length of a scope.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QSize tenthsOfScreen(const QWidget *owner, double factorHeight, double factorWidth)
{
    const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    return QSize(int((size.width() / 10) * factorWidth), int((size.height() / 10) * factorHeight));
}

// The notice of a computer that lacks the run-time of the PostgreSQL client library.
void showRuntimeNotice()
{
    Ui::MessageDlg(QStringLiteral("To connect to a PostgreSQL database server, you must install the [B]Visual C++ v14 Redistributable[/B]."
                                  "\n\nHere is the link to download the installer:\n\n[URL=%1]Visual C++ v14 Redistributable (x86)[/URL]"
                                  "\n\nFor your convenience, the download link has also been copied to the Windows Clipboard."
                                  "\n\nThe link can be pasted (Ctrl+V) to a web browser [URL=%2]address bar[/URL].")
                       .arg(runtimeInstallerAddress, addressBarArticle),
                   Ui::MsgDlgType::Information, Ui::mbOK);
}

// The next open of the connection starts from the data source's settings alone.
void startFromSettingsAlone(Data::Connection &connection)
{
    connection.setConnectionDefName(QString());
    connection.setLoginPrompt(false);
    for (const char *name : {"Database", "DriverID", "User_Name", "Password"})
        connection.params().remove(QString::fromLatin1(name));
}

} // namespace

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
    QuerySysTab->setCachedUpdates(true);
    QuerySysTab->setIndexFieldNames(QStringLiteral("row_id"));
    QuerySysTab->updateOptions().keyFields = QStringLiteral("row_id");
    DataSourceSysTab = new Data::DataSource(QuerySysTab, this);
    DataSourceSysTab->setObjectName(QStringLiteral("DataSourceSysTab"));
    TimerConnectionPing = new QTimer(this);
    TimerConnectionPing->setObjectName(QStringLiteral("TimerConnectionPing"));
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
    FDConnection1->setLoginHandler([this](Data::Connection &connection, Data::ConnectionParams &params) {
        FDConnection1Login(connection, params);
    });
    connect(QuerySysTab, &Data::Dataset::afterPost, this, &TDMDatabase::QuerySysTabAfterPost);
    connect(QuerySysTab, &Data::Dataset::afterDelete, this, &TDMDatabase::QuerySysTabAfterDelete);
    connect(QuerySysTab, &Data::Dataset::reconcileError, this, &TDMDatabase::QuerySysTabReconcileError);
    connect(TimerConnectionPing, &QTimer::timeout, this, &TDMDatabase::TimerConnectionPingTimer);

    ConnectionSettings = std::make_unique<TFDConnectionSettings>(dataSourceName);
    FEventAlerter = new TDMEventAlerter(nullptr);
    FSchemaRunner = std::make_unique<TSchemaRunner>(
        *FDConnection1, [this](const Data::DbError &error) { FDConnection1Error(FDConnection1, this, error); },
        [this](const QString &text) { showDatabaseAlert(text); },
        [this] { CreateRequiredTable(TSchemaRegister::TableName); },
        [this] {
            if (QuerySysTab->isActive())
                QuerySysTab->refresh();
        });
    FSchemaDropper = std::make_unique<TSchemaDropper>(*FDConnection1, [this](const QString &text) { showDatabaseAlert(text); });
    FEngineInfo = std::make_unique<TEngineInfo>(*FDConnection1);
}

TDMDatabase::~TDMDatabase()
{
    delete FEventAlerter;
    FEventAlerter = nullptr;
    try {
        FDConnection1->close();
    } catch (const std::exception &) {
        // The disconnect events failed; the module goes all the same.
    }
    if (EngineProcess) {
        EngineProcess->kill();
        EngineProcess->waitForFinished(5000);
        delete EngineProcess;
        EngineProcess = nullptr;
    }
    ConnectionWindows.clear();
    ConnectionSettings.reset();
    FEventAlerters.clear();
    if (DMDatabase == this)
        DMDatabase = nullptr;
}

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
    auto item = [this](Kind kind, const char *name) { return cxEditRepositoryDB->createItem(kind, QString::fromLatin1(name)); };
    cxEditRepositoryDBComboBoxDriverName = item(Kind::ComboBox, "cxEditRepositoryDBComboBoxDriverName");
    cxEditRepositoryDBComboBoxODBCDriver = item(Kind::ComboBox, "cxEditRepositoryDBComboBoxODBCDriver");
    for (Ui::EditRepositoryItem *combo : {cxEditRepositoryDBComboBoxDriverName, cxEditRepositoryDBComboBoxODBCDriver}) {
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

void TDMDatabase::AfterConstruction()
{
    ComputerName = Sys::ComputerName();
    FDConnection1->close();
    FDConnection1->params().clear();
    cxEditRepositoryDBComboBoxDriverName->items = SupportedDriverIDs;
    cxEditRepositoryDBComboBoxODBCDriver->items = DMFireDACDrivers ? DMFireDACDrivers->ODBCDriverNames() : Sys::InstalledOdbcDrivers();
    for (QAction *action : {ActionDatabaseBackup, ActionDatabaseCopy, ActionDatabaseTruncateLog})
        action->setEnabled(false);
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
    SetUserNameEditMask(*ConnectionSettings, cxEditRepositoryDBMaskUserName);
}

// ---- windows and alerters ----

void TDMDatabase::AddConnectionWindow(QObject *window)
{
    if (!window || ConnectionWindows.contains(window))
        return;
    ConnectionWindows.append(window);
}

void TDMDatabase::RemoveConnectionWindow(QObject *window)
{
    if (!window)
        return;
    ConnectionWindows.removeAll(window);
}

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
        if (message == WM_DB_RECOVER)
            Sys::SendMessage(window, message, 0, 0);
        else
            Sys::PostMessage(window, message, 0, 0);
    }
}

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
        alerter->SetConnection(FDConnection1);
        alerter->SetEnabled(true);
        alerter->SetActive(true);
    }
}

int TDMDatabase::RegisterEventNames(QObject *window, const TEventNameList &names)
{
    return FEventAlerter ? FEventAlerter->RegisterNames(window, names) : 0;
}

void TDMDatabase::UnregisterEventWindow(QObject *window)
{
    if (FEventAlerter)
        FEventAlerter->UnregisterWindow(window);
}

bool TDMDatabase::IsEventAlerterActive() const
{
    return FEventAlerter && FEventAlerter->GetActive();
}

void TDMDatabase::ActivateEventAlerter(bool active)
{
    if (!FEventAlerter)
        return;
    FEventAlerter->SetEnabled(active);
    FEventAlerter->SetActive(active);
}

void TDMDatabase::SetEventAlerterEnabled(bool enabled)
{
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

// ---- connecting ----

void TDMDatabase::ActionDatabaseConnectExecute()
{
    if (!IsSupportedDriverID(ConnectionSettings->DriverID)) {
        Ui::MessageDlg(QStringLiteral("The Database driver that has been selected is not supported.\nDriver: \"%1\"")
                           .arg(ConnectionSettings->DriverID),
                       Ui::MsgDlgType::Error, Ui::mbClose);
        return;
    }
    cxEditRepositoryDBButtonEditPassword->echoMode = QLineEdit::Password;
    FLastShownError.clear();
    try {
        FDConnection1->open();
    } catch (const std::exception &error) {
        // A database error was shown by the error event already; an error of the module's own
        // preparation (a script, a file) is shown here. A half-prepared connection is no use to
        // anybody: it is closed again.
        const bool silent = dynamic_cast<const Data::AbortError *>(&error) != nullptr;
        const QString message = messageOf(error);
        if (!silent && message != FLastShownError && DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowError(QString(), message, false);
        if (!silent)
            reportFailedConnect(message);
        if (FDConnection1->isConnected()) {
            try {
                FDConnection1->close();
            } catch (const std::exception &) {
            }
        }
        forgetFailedOpen();
    }
    if (!FDConnection1->isConnected())
        return;
    try {
        if (!QuerySysTab->isActive())
            QuerySysTab->open();
    } catch (const std::exception &error) {
        if (DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowError(QString(), messageOf(error), false);
    }
}

void TDMDatabase::reportFailedConnect(const QString &message)
{
    // Read at leisure: a server that is down at the start is the first thing a user must see.
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->KeepAlertsOpen();
    if (!DMLog)
        return;
    const QSqlDatabase db = FDConnection1->database();
    // A port among the further options (PostgreSQL's "port=") is the one the attempt used.
    int port = db.port();
    for (const QString &option : db.connectOptions().split(QLatin1Char(';'))) {
        if (option.trimmed().startsWith(QLatin1String("port="), Qt::CaseInsensitive))
            port = option.section(QLatin1Char('='), 1).toInt();
    }
    const QString where = db.hostName().isEmpty() ? db.databaseName() : QStringLiteral("%1:%2").arg(db.hostName()).arg(port);
    try {
        DMLog->Add(QStringLiteral("Database"), QStringLiteral("Connection"), QStringLiteral("ActionDatabaseConnectExecute()"), where,
                   message);
        DMLog->Flush();
    } catch (const std::exception &) {
        // A log that cannot take it has told the user itself.
    }
}

void TDMDatabase::forgetFailedOpen()
{
    if (FDConnection1->isConnected())
        return;
    DeleteConnectionDefIfExists(FDConnection1->connectionDefName());
    startFromSettingsAlone(*FDConnection1);
}

QString TDMDatabase::applicationNameLine() const
{
    return TConnectionDefBuilder::ApplicationNameLine(GetProductNameAndVersion(), ComputerName);
}

TConnectionDefBuilder TDMDatabase::connectionDefBuilder() const
{
    return TConnectionDefBuilder(*ConnectionSettings, ConnectionSettings->GetMonitorEnabled(), ConnectionSettings->GetMonitorBy(),
                                 applicationNameLine());
}

void TDMDatabase::FDConnection1BeforeConnect(Data::Connection *)
{
    for (const QPointer<TDMEventAlerter> &alerter : std::as_const(FEventAlerters)) {
        if (alerter)
            alerter->SetConnection(nullptr);
    }
    const QString driverID = ConnectionSettings->DriverID;
    FDConnection1->setDriverName(driverID);
    FDConnection1->setAutoReconnect(false);
    FDConnection1->setRecoverHandler(nullptr);
    ConnectionDefName = QStringLiteral("%1_%2").arg(driverID, QUuid::createUuid().toString(QUuid::Id128).toUpper());
    FDefinitionMade = false;
    switch (FDConnection1->rdbmsKind()) {
    case Data::Engine::MSSQL: BuildSqlServerParams(); break;
    case Data::Engine::MySQL: BuildMySqlParams(); break;
    case Data::Engine::ASA: BuildSqlAnywhereParams(); break;
    case Data::Engine::SQLite: BuildSQLiteParams(); break;
    case Data::Engine::PostgreSQL: BuildPostgreSqlParams(); break;
    case Data::Engine::Other: BuildODBCParams(); break;
    case Data::Engine::Unknown: break;
    }
    postToConnectionWindows(WM_DB_CONNECTING);
    // Without a definition there is nothing to open; the builder has told the user why.
    if (!FDefinitionMade)
        Data::Abort();
}

void TDMDatabase::addConnectionDef(const TConnectionDefinition &definition)
{
    const QString driverID = ConnectionSettings->DriverID;
    Data::ConnectionParams &own = FDConnection1->params();
    if (definition.setsOwnParams) {
        own.setValue(QStringLiteral("Database"), definition.database);
        own.setValue(QStringLiteral("DriverID"), driverID);
        own.setValue(QStringLiteral("User_Name"), definition.userName);
        own.setValue(QStringLiteral("Password"), definition.password);
    }
    Data::ConnectionDefs::add(ConnectionDefName, driverID, definition.lines);
    FDConnection1->setConnectionDefName(ConnectionDefName);
    FDConnection1->setLoginPrompt(definition.loginPrompt);
    FDefinitionMade = true;
}

void TDMDatabase::loadQuerySysTabSql()
{
    LoadQuerySQL(DMDbModuleFolderName, QuerySysTab);
}

void TDMDatabase::setOdbcDriverOfLink(QString &linkDriver)
{
    if (linkDriver != ConnectionSettings->ODBCDriver)
        linkDriver = ConnectionSettings->ODBCDriver;
}

void TDMDatabase::BuildSqlAnywhereParams()
{
    loadQuerySysTabSql();
    QString driver = ConnectionSettings->ODBCDriver;
    if (DMFireDACDrivers) {
        setOdbcDriverOfLink(DMFireDACDrivers->FDPhysASADriverLink1.ODBCDriver);
        driver = DMFireDACDrivers->FDPhysASADriverLink1.ODBCDriver;
    }
    CreateSqlAnywhereDatabase(ConnectionSettings->DatabaseFile);
    DatabaseFolder.clear();
    TConnectionDefinition definition = connectionDefBuilder().SqlAnywhere();
    definition.lines << QStringLiteral("ODBCDriver=") + driver;
    addConnectionDef(definition);
}

void TDMDatabase::BuildSqlServerParams()
{
    loadQuerySysTabSql();
    CreateSqlServerDatabase(ConnectionSettings->Database);
    QString driver = ConnectionSettings->ODBCDriver;
    if (DMFireDACDrivers) {
        setOdbcDriverOfLink(DMFireDACDrivers->FDPhysMSSQLDriverLink1.ODBCDriver);
        driver = DMFireDACDrivers->FDPhysMSSQLDriverLink1.ODBCDriver;
    }
    DatabaseFolder.clear();
    // A SQL Server connect is traced from its start.
    const bool flatFile = ConnectionSettings->GetMonitorBy() == QLatin1String("FlatFile");
    if (ConnectionSettings->GetMonitorEnabled()) {
        FDMoniFlatFileClientLink1.Tracing = flatFile;
        FDMoniRemoteClientLink1.Tracing = !flatFile;
    }
    TConnectionDefinition definition = connectionDefBuilder().SqlServer();
    definition.lines << QStringLiteral("ODBCDriver=") + driver;
    addConnectionDef(definition);
}

void TDMDatabase::BuildMySqlParams()
{
    loadQuerySysTabSql();
    CreateMySqlDatabase(ConnectionSettings->Database);
    DatabaseFolder.clear();
    addConnectionDef(connectionDefBuilder().MySql());
}

void TDMDatabase::BuildPostgreSqlParams()
{
    if (!IsVCRuntime12Installed() && !IsVCRuntime14Installed()) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(runtimeInstallerAddress);
        showRuntimeNotice();
        return;
    }
    if (ConnectionSettings->Database.isEmpty()) {
        Ui::MessageDlg(QStringLiteral("The [URL=%1]Database property[/URL] must have a value").arg(connectionPropertiesHelp),
                       Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    loadQuerySysTabSql();
    if (!CreatePostgreSqlDatabase(*ConnectionSettings))
        return;
    DatabaseFolder.clear();
    addConnectionDef(connectionDefBuilder().PostgreSql());
}

void TDMDatabase::BuildSQLiteParams()
{
    loadQuerySysTabSql();
    PrepareSQLiteDatabaseFile(ConnectionSettings->DatabaseFile);
    QString folder = QFileInfo(ConnectionSettings->DatabaseFile).path();
    DatabaseFolder = folder;
    addConnectionDef(connectionDefBuilder().SQLite(ConnectionSettings->DatabaseFile));
}

void TDMDatabase::BuildODBCParams()
{
    loadQuerySysTabSql();
    if (DMFireDACDrivers)
        setOdbcDriverOfLink(DMFireDACDrivers->FDPhysODBCDriverLink1.ODBCDriver);
    DatabaseFolder.clear();
    addConnectionDef(connectionDefBuilder().ODBC());
}

bool TDMDatabase::PrepareSQLiteDatabaseFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.fileName().isEmpty())
        return false;
    if (info.exists())
        return true;
    QString name = fileName;
    QString folder = info.path();
    if (!fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))) {
        folder = GetDMSystem()->GetDataFolder();
        name = QDir(folder).filePath(fileName);
    }
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) {
        ConnectionSettings->DatabaseFile = name;
    } else if (!DatabaseFolder.isEmpty() && (QFileInfo(DatabaseFolder).isDir() || QDir().mkpath(DatabaseFolder))) {
        ConnectionSettings->DatabaseFile = QDir(DatabaseFolder).filePath(info.fileName());
    }
    if (QFileInfo(ConnectionSettings->DatabaseFile).suffix().isEmpty())
        ConnectionSettings->DatabaseFile += QStringLiteral(".sqlite");
    return true;
}

void TDMDatabase::FDConnection1Login(Data::Connection &, Data::ConnectionParams &params)
{
    // The dialog alone would not tell why a password that was stored is asked for again.
    const QString unreadable = ConnectionSettings->StoredPasswordError();
    if (!unreadable.isEmpty() && ConnectionSettings->Password.isEmpty())
        Ui::MessageDlg(QStringLiteral("The stored password of data source \"%1\" could not be decrypted; enter it again.\n\n%2")
                           .arg(ConnectionSettings->DataSourceName(), unreadable),
                       Ui::MsgDlgType::Warning, Ui::mbOK);
    QWidget *owner = Ui::MainForm();
    QDialog form(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form.setObjectName(QStringLiteral("FormDatabaseLogin"));
    form.setWindowTitle(QStringLiteral("Database Login"));
    form.setSizeGripEnabled(true);
    form.resize(tenthsOfScreen(owner, 2.5, 2.5));
    // The editors come from the items of the module that serves the program.
    TDMDatabase *items = DMDatabase ? DMDatabase : this;
    auto *frame = Ui::Create<TFrameLayoutDBLogin>(&form, items->cxEditRepositoryDBMaskUserName, items->cxEditRepositoryDBButtonEditPassword);
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // A tenth-of-screen size is too small on a small screen for the fields and the buttons.
    form.resize(form.size().expandedTo(form.sizeHint()));
    frame->SetUserName(params.value(QStringLiteral("User_Name")));
    frame->SetPassword(params.value(QStringLiteral("Password")));
    // What is typed goes into this attempt only; the data source keeps its stored values.
    if (form.exec() == QDialog::Accepted) {
        params.setValue(QStringLiteral("User_Name"), frame->GetUserName());
        params.setValue(QStringLiteral("Password"), frame->GetPassword());
    }
}

void TDMDatabase::FDConnection1AfterConnect(Data::Connection *)
{
    TFDConnectionSettings &settings = *ConnectionSettings;
    // A recovery of an earlier session that never ended must not silence this one's errors.
    Recovering = false;
    FDConnection1->setAutoReconnect(settings.AutoReconnect);
    if (settings.AutoReconnect)
        FDConnection1->setRecoverHandler(
            [this](Data::Connection &connection, QObject *initiator, const Data::DbError &error, Data::RecoverAction &action) {
                FDConnection1Recover(connection, initiator, error, action);
            });
    NetworkServer = QueryIsNetworkServer(*this);
    ServerIsLocal = QueryServerIsLocal(*this);
    ConnectTime = QDateTime::currentDateTime();
    HasDBAAuthority = true;
    SchemaUpdateEnabled = settings.SchemaUpdateEnabled;
    EventAlerterNotificationEnabled = settings.EventAlerterNotificationEnabled;
    EventAlerterEnabled = settings.EventAlerterEnabled;
    if (FEventAlerter)
        FEventAlerter->SetEnabled(EventAlerterEnabled);
    FEngineInfo->Reset();
    FSchemaRunner->Reset();

    switch (FDConnection1->rdbmsKind()) {
    case Data::Engine::ASA:
        PrepareSqlAnywhereConnection(*this, *FDConnection1);
        for (QAction *action : {ActionDatabaseBackup, ActionDatabaseCopy, ActionDatabaseTruncateLog})
            action->setEnabled(true);
        break;
    case Data::Engine::MSSQL: PrepareSqlServerConnection(*this, *FDConnection1); break;
    case Data::Engine::MySQL: PrepareMySqlConnection(*this, *FDConnection1); break;
    case Data::Engine::SQLite:
        PrepareSQLiteConnection(*this);
        ActionDatabaseBackup->setEnabled(true);
        break;
    case Data::Engine::PostgreSQL: PreparePostgreSqlConnection(*this, *FDConnection1); break;
    default: break;
    }
    // The alerters of the other modules listen on this session too, whatever data source it is.
    bindListedEventAlerters();
    DatabaseFolder = QueryDatabaseFolder(FDConnection1);
    ActionDatabaseDisconnect->setEnabled(true);
    ActionDatabaseConnect->setEnabled(false);
    armPingTimer();
    if (settings.GetMonitorEnabled()) {
        const bool flatFile = settings.GetMonitorBy() == QLatin1String("FlatFile");
        FDMoniFlatFileClientLink1.Tracing = flatFile;
        FDMoniRemoteClientLink1.Tracing = !flatFile;
    }
    postToConnectionWindows(WM_DB_CONNECT);
    updateMRULists();
}

void TDMDatabase::armPingTimer()
{
    TimerConnectionPing->setInterval(ConnectionSettings->PingInterval);
    if (ConnectionSettings->PingConnection && FDConnection1->isConnected() && NetworkServer)
        TimerConnectionPing->start();
    else
        TimerConnectionPing->stop();
}

void TDMDatabase::updateMRULists()
{
    const TFDConnectionSettings &settings = *ConnectionSettings;
    const QList<std::tuple<Ui::EditRepositoryItem *, QStringList *, QString>> lists{
        {cxEditRepositoryDBMRUFilenames, &FMRUFilenames, settings.DatabaseFile},
        {cxEditRepositoryDBMRUIPAddress, &FMRUIPAddress, settings.HostName},
        {cxEditRepositoryDBMRUDatabase, &FMRUDatabase, settings.Database},
        {cxEditRepositoryDBMRUSchema, &FMRUSchema, settings.Schema},
        {cxEditRepositoryDBMRUServer, &FMRUServer, settings.Server},
    };
    for (const auto &[item, list, value] : lists) {
        AddMRUItem(*list, value, false);
        item->items = *list;
        SaveMRUItems(item->objectName(), *list);
    }
}

void TDMDatabase::FDConnection1Error(Data::Connection *, QObject *, const Data::DbError &error)
{
    if (Recovering)
        return;
    FLastShownError = error.message();
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowError(QString(), error.message(), false);
}

void TDMDatabase::FDConnection1Lost(Data::Connection *)
{
    // The platform gave the session up: a retry failed, or the recovery was declined or
    // abandoned. No recovery is under way any more, so errors are shown again.
    Recovering = false;
    postToConnectionWindows(WM_DB_LOST);
}

void TDMDatabase::FDConnection1Restored(Data::Connection *sender)
{
    if (sender != FDConnection1)
        return;
    // The new session is the program's as the lost one was, whoever asked for it.
    PrepareEngineSession(*this, *FDConnection1);
    // A restore nobody asked for tells nobody.
    if (!Recovering)
        return;
    armPingTimer();
    Recovering = false;
    // The listening stopped when the session was lost; the new session listens again.
    if (FEventAlerter)
        FEventAlerter->SetActive(true);
    bindListedEventAlerters();
    postToConnectionWindows(WM_DB_RESTORED);
}

QString TDMDatabase::recoveryQuestion() const
{
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat);
    const QString started = ConnectTime.isValid() ? locale.toString(ConnectTime, format) : QString();
    return QStringLiteral("The active Data Source connection has been lost. Would you like to recover the connection?\n\n%1\n\nStarted: %2")
        .arg(locale.toString(QDateTime::currentDateTime(), format), started);
}

void TDMDatabase::FDConnection1Recover(Data::Connection &sender, QObject *, const Data::DbError &, Data::RecoverAction &action)
{
    if (&sender != FDConnection1 || action == Data::RecoverAction::Retry || Recovering)
        return;
    TimerConnectionPing->setInterval(ConnectionSettings->PingInterval);
    TimerConnectionPing->stop();
    if (FEventAlerter)
        FEventAlerter->SetActive(false);
    if (Ui::IsTerminating()) {
        Recovering = false;
        action = Data::RecoverAction::OfflineAbort;
        return;
    }
    std::unique_ptr<Ui::MessageDialogForm> dialog(
        Ui::CreateMessageDialog(recoveryQuestion(), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, Ui::mbNo));
    const int answer = dialog->exec();
    if (answer == Ui::mrYes) {
        postToConnectionWindows(WM_DB_RECOVER);
        Recovering = true;
        action = Data::RecoverAction::Retry;
    } else if (answer == Ui::mrNo) {
        Recovering = false;
        action = Data::RecoverAction::OfflineAbort;
    } else {
        action = Data::RecoverAction::Fail;
    }
}

void TDMDatabase::TimerConnectionPingTimer()
{
    TimerConnectionPing->stop();
    bool answered = false;
    try {
        answered = FDConnection1->ping();
    } catch (const std::exception &) {
        postToConnectionWindows(WM_DB_PING_FAIL);
        return;
    }
    if (answered) {
        TimerConnectionPing->start();
        return;
    }
    // Reported once: the timer stays off until the next connect or restore.
    postToConnectionWindows(WM_DB_PING_FAIL);
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowError(QString(), QStringLiteral("Ping failed"), false);
}

// ---- disconnecting ----

void TDMDatabase::ActionDatabaseDisconnectExecute()
{
    const TFDConnectionSettings &settings = *ConnectionSettings;
    if (FDConnection1->isConnected() && settings.PromptOnDisconnect && !Ui::IsTerminating()) {
        const QLocale locale;
        const QString format = locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat);
        const QString text = QStringLiteral("Do you want to disconnect from the active Data Source?\n\nNow: %1\n\nStarted: %2")
                                 .arg(locale.toString(QDateTime::currentDateTime(), format), locale.toString(ConnectTime, format));
        std::unique_ptr<Ui::MessageDialogForm> dialog(
            Ui::CreateMessageDialog(text, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, Ui::mbNo));
        if (dialog->exec() != Ui::mrYes)
            return;
    }
    if (ActionDatabaseBackup->isEnabled() && settings.PromptForBackupOnDisconnect) {
        std::unique_ptr<Ui::MessageDialogForm> dialog(Ui::CreateMessageDialog(
            QStringLiteral("Would you like to back up your Data Source before disconnecting?"), Ui::MsgDlgType::Confirmation,
            Ui::mbYes | Ui::mbNo, Ui::mbYes));
        if (dialog->exec() == Ui::mrYes) {
            if (QWidget *main = Ui::MainForm())
                main->repaint();
            ActionDatabaseBackupExecute();
        }
    }
    if (FDConnection1->isConnected()) {
        const WaitCursor wait;
        GetConnection()->close();
    }
}

// ---- maintenance ----

void TDMDatabase::ActionDatabaseBackupExecute()
{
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

QString TDMDatabase::chooseFolder(const QString &title)
{
    Ui::FileDialog *dialog = GetDMSystem()->cxShellBrowserDialog1;
    if (!title.isEmpty()) {
        dialog->setTitle(title);
        dialog->setInitialDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }
    return dialog->execute(Ui::MainForm()) ? dialog->fileName() : QString();
}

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

// ---- data-source editors ----

void TDMDatabase::cxEditRepositoryDBComboBoxDriverNamePropertiesChange(QWidget *sender)
{
    auto *combo = qobject_cast<QComboBox *>(sender);
    if (!combo)
        return;
    TFDConnectionSettings &settings = *ConnectionSettings;
    settings.SetDriverID(combo->currentText());
    settings.SetEditorRefreshInterval(0);
    SetUserNameEditMask(settings, cxEditRepositoryDBMaskUserName);
    if (settings.DriverID == QLatin1String("PG") && !IsVCRuntime12Installed() && !IsVCRuntime14Installed()) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(runtimeInstallerAddress);
        showRuntimeNotice();
    }
    if (DriverNameChangeAction)
        DriverNameChangeAction->trigger();
}

void TDMDatabase::cxEditRepositoryDBComboBoxODBCDriverPropertiesChange(QWidget *sender)
{
    auto *combo = qobject_cast<QComboBox *>(sender);
    if (combo && !FDConnection1->isConnected()) {
        TFDConnectionSettings &settings = *ConnectionSettings;
        const QString driverFolder = QDir(GetDMSystem()->GetDataFolder()).filePath(settings.DriverID);
        if (combo->currentIndex() < 0) {
            settings.ODBCDriver.clear();
            DatabaseFolder = driverFolder;
        } else {
            settings.ODBCDriver = combo->currentText();
            DatabaseFolder = QDir(driverFolder).filePath(settings.ODBCDriver);
        }
    }
    if (ODBCDriverChangeAction)
        ODBCDriverChangeAction->trigger();
}

void TDMDatabase::cxEditRepositoryDBMRUFilenamesPropertiesButtonClick(QWidget *sender, int)
{
    auto *combo = qobject_cast<QComboBox *>(sender);
    auto *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(sender);
    Ui::FileDialog dialog(Ui::FileDialog::Mode::Open, QStringLiteral("OpenDialog"), nullptr);
    dialog.setFilter(QStringLiteral("All files (*.*)|*.*"));
    const QString current = edit ? edit->text() : QString();
    if (!current.isEmpty())
        dialog.setInitialDir(QFileInfo(current).path());
    if (!dialog.execute(sender ? sender->window() : nullptr) || !edit)
        return;
    if (auto *buttonEdit = qobject_cast<Ui::ButtonEdit *>(edit))
        buttonEdit->setValueAndPost(dialog.fileName());
    else
        edit->setText(dialog.fileName());
}

void TDMDatabase::folderButtonClick(QWidget *sender, int buttonIndex)
{
    auto *edit = qobject_cast<QLineEdit *>(sender);
    if (!edit || (buttonIndex != 0 && buttonIndex != 1))
        return;
    QString folder;
    if (buttonIndex == 0) {
        folder = chooseFolder(QString());
        if (folder.isEmpty())
            return;
    }
    if (auto *buttonEdit = qobject_cast<Ui::ButtonEdit *>(edit))
        buttonEdit->setValueAndPost(folder);
    else
        edit->setText(folder);
}

void TDMDatabase::cxEditRepositoryDBBackupFolderNamePropertiesButtonClick(QWidget *sender, int buttonIndex)
{
    folderButtonClick(sender, buttonIndex);
}

void TDMDatabase::cxEditRepositoryDBAutomaticBackupFolderNamePropertiesButtonClick(QWidget *sender, int buttonIndex)
{
    folderButtonClick(sender, buttonIndex);
}

void TDMDatabase::cxEditRepositoryDBBackupFolderNamePropertiesChange(QWidget *sender)
{
    if (auto *edit = qobject_cast<QLineEdit *>(sender))
        ConnectionSettings->BackupFolder = edit->text();
}

void TDMDatabase::cxEditRepositoryDBAutomaticBackupFolderNamePropertiesChange(QWidget *sender)
{
    if (auto *edit = qobject_cast<QLineEdit *>(sender))
        ConnectionSettings->AutomaticBackupFolder = edit->text();
}

void TDMDatabase::FDConnection1BeforeDisconnect(Data::Connection *)
{
    // Whatever recovery was under way ends with the session.
    Recovering = false;
    TimerConnectionPing->setInterval(ConnectionSettings->PingInterval);
    TimerConnectionPing->stop();
    FDConnection1->setAutoReconnect(false);
    FDConnection1->setRecoverHandler(nullptr);
    ConnectTime = QDateTime();
    if (!Ui::IsTerminating()) {
        ActionDatabaseDisconnect->setEnabled(false);
        ActionDatabaseConnect->setEnabled(true);
        for (QAction *action : {ActionDatabaseBackup, ActionDatabaseCopy, ActionDatabaseTruncateLog})
            action->setEnabled(false);
    }
    DeleteConnectionDefIfExists(FDConnection1->connectionDefName());
    postToConnectionWindows(WM_DB_DISCONNECTING);
}

void TDMDatabase::FDConnection1AfterDisconnect(Data::Connection *sender)
{
    if (FEventAlerter && FEventAlerter->GetActive()) {
        FEventAlerter->SetConnection(nullptr);
        FEventAlerter->SetActive(false);
    }
    postToConnectionWindows(WM_DB_DISCONNECT);
    FDMoniFlatFileClientLink1.Tracing = false;
    FDMoniRemoteClientLink1.Tracing = false;
    startFromSettingsAlone(*sender);
    FSchemaRunner->Reset();
}

void TDMDatabase::FDConnection1BeforeStartTransaction(Data::Connection *) {}

void TDMDatabase::FDConnection1AfterStartTransaction(Data::Connection *)
{
    if (!FWaitCursor) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        FWaitCursor = true;
    }
}

void TDMDatabase::FDConnection1BeforeCommit(Data::Connection *) {}

void TDMDatabase::FDConnection1AfterCommit(Data::Connection *)
{
    if (FWaitCursor) {
        QGuiApplication::restoreOverrideCursor();
        FWaitCursor = false;
    }
}

void TDMDatabase::FDConnection1BeforeRollback(Data::Connection *) {}

void TDMDatabase::FDConnection1AfterRollback(Data::Connection *sender)
{
    FDConnection1AfterCommit(sender);
}

// ---- the module's own schema ----

void TDMDatabase::UpdateDbModuleSchema()
{
    const bool hadMeasurementUnits = ConnectionHasTable(FDConnection1, QStringLiteral("vndrel30_measurement_unit"));
    const QString folder = moduleFolder();
    RunCreateScripts(folder, DMDbModuleFolderName, QString());
    RunAlterScripts(folder, DMDbModuleFolderName, QString());
    RunFunctionScripts(folder, DMDbModuleFolderName, QString());
    RunTriggerScripts(folder, DMDbModuleFolderName, QString());
    RunMeasurementUnitStep(*this, !hadMeasurementUnits, true);
}

void TDMDatabase::CreateRequiredTable(const QString &tableName)
{
    if (ConnectionHasTable(FDConnection1, tableName))
        return;
    Data::Query query;
    query.setObjectName(tableName + QStringLiteral("_Create"));
    query.setConnection(FDConnection1);
    LoadQuerySQL(DMDbModuleFolderName, &query);
    if (query.sql().trimmed().isEmpty())
        throw VdError(QStringLiteral("The script %1.sql of the folder %2 is missing, so the table %3 cannot be made.")
                          .arg(query.objectName(), QDir::toNativeSeparators(moduleFolder()), tableName));
    FSchemaRunner->ExecuteScriptText(query.sql(), query.objectName() + QStringLiteral(".sql"));
}

void TDMDatabase::QuerySysTabAfterPost(Data::Dataset *dataset)
{
    applyRegisterChanges(dataset, QStringLiteral("AfterPost"));
}

void TDMDatabase::QuerySysTabAfterDelete(Data::Dataset *dataset)
{
    applyRegisterChanges(dataset, QStringLiteral("AfterDelete"));
}

void TDMDatabase::applyRegisterChanges(Data::Dataset *dataset, const QString &event)
{
    QString message;
    const int result = ApplyAndCommitUpdates(dataset, 0, &message);
    FSchemaRunner->Register().Invalidate();
    // A refused row was told by the reconcile handler; what failed outside a row is told here.
    if (result < 0)
        reportRegisterWriteFailure(event, message);
}

void TDMDatabase::QuerySysTabReconcileError(Data::Dataset *, const Data::DbError &error, Data::UpdateKind kind,
                                            Data::ReconcileAction &)
{
    static const char *const kinds[] = {"Insert", "Modify", "Delete"};
    reportRegisterWriteFailure(QString::fromLatin1(kinds[int(kind)]), error.message());
}

void TDMDatabase::reportRegisterWriteFailure(const QString &what, const QString &message)
{
    if (DMLog) {
        try {
            DMLog->Add(objectName(), QStringLiteral("Database"), QuerySysTab->objectName(), what, message);
            DMLog->Flush();
        } catch (const std::exception &) {
            // The log that cannot take it has told the user itself.
        }
    }
    // The connection's error event may have shown the same text already.
    if (message != FLastShownError && DMAlertWindowHelpers) {
        FLastShownError = message;
        DMAlertWindowHelpers->ShowError(QString(), message, false);
    }
}

// ---- schema runners ----

void TDMDatabase::RunCreateScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunCreateScripts(folder, name, prefix);
}

void TDMDatabase::RunAlterScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunAlterScripts(folder, name, prefix);
}

void TDMDatabase::RunTriggerScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunTriggerScripts(folder, name, prefix);
}

void TDMDatabase::RunFunctionScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunFunctionScripts(folder, name, prefix);
}

void TDMDatabase::RunProcedureScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunProcedureScripts(folder, name, prefix);
}

void TDMDatabase::RunViewScripts(const QString &folder, const QString &name, const QString &prefix)
{
    FSchemaRunner->RunViewScripts(folder, name, prefix);
}

bool TDMDatabase::TableExists(const QString &tableName)
{
    return ConnectionHasTable(FDConnection1, tableName);
}

bool TDMDatabase::ViewExists(const QString &viewName)
{
    return ConnectionHasView(FDConnection1, viewName);
}

bool TDMDatabase::CreateTableIfMissing(const QString &moduleFolderName, const QString &tableName)
{
    return FSchemaRunner->CreateTableIfMissing(QDir(GetSQLFolderName()).filePath(moduleFolderName), tableName);
}

bool TDMDatabase::CreateTableFromTemplate(const QString &moduleFolderName, const QString &scriptFileName, const QString &tableName)
{
    return FSchemaRunner->CreateTableFromTemplate(QDir(GetSQLFolderName()).filePath(moduleFolderName), scriptFileName, tableName);
}

void TDMDatabase::DeleteSysTabRowsByType(int objectType)
{
    FSchemaRunner->Register().DeleteByType(objectType);
    if (QuerySysTab->isActive())
        QuerySysTab->refresh();
}

void TDMDatabase::DeleteSysTabRowsByTableName(const QString &name)
{
    FSchemaRunner->Register().DeleteByTableName(name);
    if (QuerySysTab->isActive())
        QuerySysTab->refresh();
}

void TDMDatabase::showDatabaseAlert(const QString &text)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), text, TDMAlertWindowHelpers::ImageDatabase, false);
}

void TDMDatabase::DropTriggers(const QString &tableName)
{
    FSchemaDropper->DropTriggers(tableName);
}

void TDMDatabase::DropViews(const QString &tableName)
{
    FSchemaDropper->DropViews(tableName);
}

void TDMDatabase::DropIndexes(const QString &tableName)
{
    FSchemaDropper->DropIndexes(tableName);
}

void TDMDatabase::DropForeignKeys(const QString &tableName)
{
    FSchemaDropper->DropForeignKeys(tableName);
}

void TDMDatabase::DropAllTriggers()
{
    TSchemaRegister &schemaRegister = FSchemaRunner->Register();
    for (const QString &table : schemaRegister.TriggerTableNames())
        DropTriggers(table);
    schemaRegister.DeleteTriggerRows();
    if (QuerySysTab->isActive()) {
        QuerySysTab->close();
        QuerySysTab->open();
    }
}

bool TDMDatabase::CreateSqlAnywhereDatabase(const QString &databaseFile)
{
    const QString driver = DMFireDACDrivers ? DMFireDACDrivers->FDPhysASADriverLink1.ODBCDriver : ConnectionSettings->ODBCDriver;
    return TDatabaseCreator(*ConnectionSettings, applicationNameLine())
        .CreateSqlAnywhereDatabase(databaseFile, driver, EngineProcess, [](const QString &message) {
            if (DMAlertWindowHelpers)
                DMAlertWindowHelpers->ShowError(QString(), message, false);
        });
}

void TDMDatabase::CreateSqlServerDatabase(const QString &databaseName)
{
    QString driver = ConnectionSettings->ODBCDriver;
    if (DMFireDACDrivers) {
        setOdbcDriverOfLink(DMFireDACDrivers->FDPhysMSSQLDriverLink1.ODBCDriver);
        driver = DMFireDACDrivers->FDPhysMSSQLDriverLink1.ODBCDriver;
    }
    TDatabaseCreator(*ConnectionSettings, applicationNameLine()).CreateSqlServerDatabase(databaseName, driver);
}

void TDMDatabase::CreateMySqlDatabase(const QString &databaseName)
{
    TDatabaseCreator(*ConnectionSettings, applicationNameLine()).CreateMySqlDatabase(databaseName);
}

bool TDMDatabase::CreatePostgreSqlDatabase(const TFDConnectionSettings &settings)
{
    return TDatabaseCreator(settings, applicationNameLine()).CreatePostgreSqlDatabase([](const QString &message) {
        if (DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowError(QString(), message, false);
    });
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
    const QLocale locale;
    return locale.toString(ConnectTime, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat));
}

int TDMDatabase::GetConnectedSessionCount()
{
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

QString TDMDatabase::GetConnectionNumber()
{
    return FEngineInfo->ConnectionNumber();
}

// ---- module services ----

int TDMDatabase::GetFieldNames(const QString &tableName, QStringList &list)
{
    list = FDConnection1->tableInfo(tableName).columns;
    if (FDConnection1->rdbmsKind() == Data::Engine::PostgreSQL)
        list.replaceInStrings(QStringLiteral("\""), QString());
    return int(list.size());
}

int TDMDatabase::GetIndexNames(const QString &tableName, QStringList &list)
{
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
            out += QLatin1Char('m');
        } else if (lower == QLatin1Char('m')) {
            out += afterHour ? QLatin1Char('m') : QLatin1Char('M');
        } else {
            out += c;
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
    if (DateFormat.isEmpty()) {
        QString format = locale.dateFormat(QLocale::ShortFormat);
        if (date.time() != QTime(0, 0))
            format += QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat);
        return locale.toString(date, format);
    }
    return date.toString(qtDateFormat(DateFormat));
}

QString TDMDatabase::FormatDateTextForSQL(const QString &dateText) const
{
    const QDate date = QLocale().toDate(dateText, QLocale::ShortFormat);
    if (!date.isValid())
        throw VdError(QStringLiteral("'%1' is not a valid date").arg(dateText));
    return FormatDateForSQL(QDateTime(date, QTime(0, 0)));
}

QString TDMDatabase::GetMachineID()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    return id.isEmpty() ? QSysInfo::machineHostName() : QString::fromLatin1(id);
}

int TDMDatabase::ApplyUpdatesIfChanged(Data::Dataset *dataset)
{
    if (dataset && dataset->changeCount() != 0)
        return ApplyUpdatesAndRefresh(dataset);
    return 0;
}

int TDMDatabase::ApplyUpdatesAndRefresh(Data::Dataset *dataset)
{
    if (!dataset)
        return 0;
    const int result = ApplyAndCommitUpdates(dataset, 0);
    // With an active alerter the refresh comes from the event the table's triggers raise.
    if ((!FEventAlerter || !FEventAlerter->GetActive()) && !dataset->updatesPending())
        dataset->refresh();
    return result;
}

QString TDMDatabase::InfoReportText() const
{
    QStringList lines;
    lines << QStringLiteral("================================") << QStringLiteral("Connection definition parameters")
          << QStringLiteral("================================");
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
    if (FDConnection1->isConnected())
        lines << QStringLiteral("Server version: %1").arg(GetServerVersionText(FDConnection1))
              << QStringLiteral("Connected since: %1").arg(GetConnectTimeText());
    return lines.join(QLatin1Char('\n'));
}

void TDMDatabase::ActionViewInfoReportExecute()
{
    QDialog window(nullptr, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Info Report"));
    window.setSizeGripEnabled(true);
    window.resize(tenthsOfScreen(Ui::MainForm(), 8, 5));
    auto *memo = new QPlainTextEdit(&window);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setPlainText(InfoReportText());
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo);
    if (QWidget *main = Ui::MainForm())
        window.move(main->geometry().center() - window.rect().center());
    window.exec();
}

void TDMDatabase::ApplicationEvents1SettingChange(int flag, const QString &section)
{
    if (section == QLatin1String("intl") && flag == 0 && FDConnection1->isConnected()
        && FDConnection1->rdbmsKind() == Data::Engine::PostgreSQL)
        SetPostgreSqlDateStyle(FDConnection1);
}

void TDMDatabase::cxEditRepositoryDBButtonEditPasswordPropertiesButtonClick(QWidget *editor, int buttonIndex)
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    if (buttonIndex == 0) {
        edit->setEchoMode(QLineEdit::Normal);
    } else if (buttonIndex == 1) {
        edit->setEchoMode(QLineEdit::Password);
    } else {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        const QString text = clipboard ? clipboard->text() : QString();
        if (!text.isEmpty())
            edit->setText(text);
    }
}

// ---- free functions of the unit ----

void UpdateModuleSchema(const QString &moduleName)
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    const QString folder = QDir(DMDatabase->GetSQLFolderName()).filePath(moduleName);
    DMDatabase->RunCreateScripts(folder, moduleName, QString());
    DMDatabase->RunAlterScripts(folder, moduleName, QString());
    DMDatabase->RunTriggerScripts(folder, moduleName, QString());
}

QString GetDataSourceCaption()
{
    if (!DMDatabase)
        return QString();
    QString caption = DMDatabase->GetConnection()->driverName();
    const QString server = DMDatabase->GetServerName();
    if (!server.isEmpty())
        caption += QStringLiteral(" : ") + server;
    return caption + QStringLiteral(" : ") + DMDatabase->GetDatabaseName();
}

QString GetFieldOriginTableName(Data::Dataset *dataset, int fieldIndex)
{
    if (!dataset || dataset->fieldCount() == 0)
        return QString();
    if (fieldIndex < 0 || fieldIndex >= dataset->fieldCount())
        throw VdError(QStringLiteral("List index out of bounds (%1)").arg(fieldIndex));
    return dataset->fields().at(fieldIndex)->def().originTable;
}
