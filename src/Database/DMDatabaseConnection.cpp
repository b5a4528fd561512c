/*
 * Takes the shared connection from a connect request to its end. Opening runs the before-connect
 * handler, which picks the builder of the data source's engine; that builder prepares the database
 * and hands a definition to addConnectionDef, and without one the open is aborted. The
 * after-connect handler then takes the facts of the session, prepares the engine and switches the
 * actions, and the disconnect handlers undo this. The settings object is the shared state:
 * builders read it, some preparation steps rewrite it, and the settings page's editors at the end
 * write to it. Order matters throughout, as definition names, flags and reconnect handlers are
 * valid for one session and are reset between two.
 */
#include "Database/DMDatabase.h"
#include "Database/ServerAnswerWatch.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include "Database/ConnectionDefBuilder.h"
#include "Database/DMEventAlerter.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/DMDatabasePrivate.h"
#include "Database/Log/DMLog.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Schema/DatabaseCreator.h"
#include "Database/DatabaseMaintenance.h"
#include "Database/EngineFacts.h"
#include "Database/EngineInfo.h"
#include "Database/EnginePreparation.h"
#include "Database/LoginDialog.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Database/Schema/SchemaDropper.h"
#include "Database/Schema/SchemaRunner.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/System/SystemHelpers.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/RefusalText.h"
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


namespace {

// Serves both the link in the notice and the text put on the clipboard, so that the two agree.
const QString runtimeInstallerAddress = QStringLiteral("https://aka.ms/vs/17/release/vc_redist.x86.exe");
const QString addressBarArticle = QStringLiteral("https://en.wikipedia.org/wiki/Address_bar");
const QString connectionPropertiesHelp =
    QStringLiteral("https://www.orvane.com/support/software/vendrel/docs/3.2/webhelp/postgresql_connection_properties.htm");

// A VdError gives its own message; the what() text of other exceptions is read as UTF-8.
// ActionDatabaseConnectExecute compares the result with the last error shown, so the text is
// passed on without additions.
QString messageOf(const std::exception &error)
{
    if (const auto *vd = dynamic_cast<const VdError *>(&error))
        return vd->message();
    return QString::fromUtf8(error.what());
}

// The wait cursor for the length of a scope.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each one set here needs exactly one restore, also
    // when an exception leaves the scope.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away one that somebody else had set.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The notice of a computer that lacks the run-time of the PostgreSQL client library.
void showRuntimeNotice()
{
    // Both addresses go into one arg() call, which replaces %1 and %2 in a single pass; a percent
    // sign inside an address is therefore not taken for a placeholder.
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
    // Undoes what addConnectionDef put on the connection: the name of a definition that is deleted
    // by now, the login prompt and the four parameters it may have written, the password among
    // them. Other parameters stay.
    connection.setConnectionDefName(QString());
    connection.setLoginPrompt(false);
    for (const char *name : {"Database", "DriverID", "User_Name", "Password"})
        connection.params().remove(QString::fromLatin1(name));
}

} // namespace

using DMDatabasePrivate::tenthsOfScreen;

// ---- connecting ----

void TDMDatabase::ActionDatabaseConnectExecute()
{
    // Checked before anything is touched, so an unsupported driver leaves the connection and the
    // last shown error as they were.
    if (!IsSupportedDriverID(ConnectionSettings->DriverID)) {
        Ui::MessageDlg(QStringLiteral("The Database driver that has been selected is not supported.\nDriver: \"%1\"")
                           .arg(ConnectionSettings->DriverID),
                       Ui::MsgDlgType::Error, Ui::mbClose);
        return;
    }
    // The login dialog is handed this same editor item, so the password is masked there whatever
    // the echo mode was before.
    cxEditRepositoryDBButtonEditPassword->echoMode = QLineEdit::Password;
    // Otherwise the same failure on a second try would equal the text kept from the first one, and
    // the catch below would take it for already shown.
    FLastShownError.clear();
    try {
        FDConnection1->open();
    } catch (const std::exception &error) {
        // A database error was shown by the error event already; an error of the module's own
        // preparation (a script, a file) is shown here. A half-prepared connection is no use to
        // anybody: it is closed again.
        const bool silent = dynamic_cast<const Data::AbortError *>(&error) != nullptr;
        const QString message = messageOf(error);
        // FDConnection1Error keeps the text it was given in FLastShownError, so an equal text
        // means that the alert is already there. An AbortError gets neither an alert nor a log
        // entry.
        if (!silent && message != FLastShownError && DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowError(QString(), message, false);
        if (!silent)
            reportFailedConnect(message);
        // The connection can be open here although open() threw, because the after-connect
        // preparation runs on a session that already exists.
        if (FDConnection1->isConnected()) {
            try {
                // A failure to close is swallowed: the error that caused it has been reported, and
                // a second one would only hide it.
                FDConnection1->close();
            } catch (const std::exception &) {
            }
        }
        // Has to follow the close, as forgetFailedOpen does nothing while the connection is still
        // open.
        forgetFailedOpen();
    }
    if (!FDConnection1->isConnected())
        return;
    try {
        // The builder has given this query its text during the open. If it cannot be read, the
        // user is told, but the connection stays open.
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
    // Server and port are read from the connection itself, so the log names what was really tried
    // and not just what the settings say.
    const QSqlDatabase db = FDConnection1->database();
    // A port among the further options (PostgreSQL's "port=") is the one the attempt used.
    int port = db.port();
    // With a port of 5432 on the connection and "port=5433" among its options, the log entry names
    // 5433.
    for (const QString &option : db.connectOptions().split(QLatin1Char(';'))) {
        if (option.trimmed().startsWith(QLatin1String("port="), Qt::CaseInsensitive))
            port = option.section(QLatin1Char('='), 1).toInt();
    }
    // A database without a host, such as a file, is logged by its database name; otherwise host
    // and port are joined, as in "server1:5433".
    QString where = db.hostName().isEmpty() ? db.databaseName() : QStringLiteral("%1:%2").arg(db.hostName()).arg(port);
    // A server that did not answer the preparation before the open was never opened to.
    if (where.isEmpty() && !ConnectionSettings->Server.isEmpty()) {
        where = ConnectionSettings->Server;
        // Here only the settings can tell the port: server "server1" with further options "a=b;
        // port=5433" is logged as "server1:5433", and as plain "server1" when no port option is
        // given.
        for (const QString &option : ConnectionSettings->ODBCAdvanced.split(QLatin1Char(';')))
            if (option.trimmed().startsWith(QLatin1String("port="), Qt::CaseInsensitive))
                where += QLatin1Char(':') + option.section(QLatin1Char('='), 1).trimmed();
    }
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
    // A session that is still open needs its definition and its parameters, so they are left
    // alone.
    if (FDConnection1->isConnected())
        return;
    // The definition is found by the name the connection holds, so it is deleted before the next
    // call clears that name.
    DeleteConnectionDefIfExists(FDConnection1->connectionDefName());
    startFromSettingsAlone(*FDConnection1);
}

QString TDMDatabase::applicationNameLine() const
{
    return TConnectionDefBuilder::ApplicationNameLine(GetProductNameAndVersion(), ComputerName);
}

TConnectionDefBuilder TDMDatabase::connectionDefBuilder() const
{
    // Made anew for every definition, so it works with the settings as the preparation steps have
    // left them, for example with a changed SQLite file name.
    return TConnectionDefBuilder(*ConnectionSettings, ConnectionSettings->GetMonitorEnabled(), ConnectionSettings->GetMonitorBy(),
                                 applicationNameLine());
}

void TDMDatabase::FDConnection1BeforeConnect(Data::Connection *)
{
    // No alerter may hold on to the connection while its definition is exchanged;
    // bindListedEventAlerters binds them again after the connect. An entry is null once its
    // alerter has been destroyed.
    for (const QPointer<TDMEventAlerter> &alerter : std::as_const(FEventAlerters)) {
        if (alerter)
            alerter->SetConnection(nullptr);
    }
    const QString driverID = ConnectionSettings->DriverID;
    // Comes before rdbmsKind() is asked below, as there is no session yet that could tell the
    // engine.
    FDConnection1->setDriverName(driverID);
    // Recovery stays off while the open is under way, so a failure comes out as a failed connect.
    // FDConnection1AfterConnect turns it on again if the data source wants it.
    FDConnection1->setAutoReconnect(false);
    FDConnection1->setRecoverHandler(nullptr);
    // A new name for each open, such as "PG_" followed by 32 upper-case hexadecimal digits, keeps
    // this definition apart from those of other opens.
    ConnectionDefName = QStringLiteral("%1_%2").arg(driverID, QUuid::createUuid().toString(QUuid::Id128).toUpper());
    // Only addConnectionDef sets this to true, so a builder gives up the open simply by returning
    // before it calls that method.
    FDefinitionMade = false;
    switch (FDConnection1->rdbmsKind()) {
    case Data::Engine::MSSQL: BuildSqlServerParams(); break;
    case Data::Engine::MySQL: BuildMySqlParams(); break;
    case Data::Engine::ASA: BuildSqlAnywhereParams(); break;
    case Data::Engine::SQLite: BuildSQLiteParams(); break;
    case Data::Engine::PostgreSQL: BuildPostgreSqlParams(); break;
    case Data::Engine::Other: BuildODBCParams(); break;
    // No builder runs for an unknown engine, so the flag stays false and the open is aborted
    // below.
    case Data::Engine::Unknown: break;
    }
    // Posted before the flag is looked at, so windows can get this message for an attempt that is
    // aborted right after it; it does not promise that a session follows.
    postToConnectionWindows(WM_DB_CONNECTING);
    // Without a definition there is nothing to open; the builder has told the user why.
    if (!FDefinitionMade)
        Data::Abort();
}

void TDMDatabase::addConnectionDef(const TConnectionDefinition &definition)
{
    const QString driverID = ConnectionSettings->DriverID;
    Data::ConnectionParams &own = FDConnection1->params();
    // The builder decides whether the connection also carries database, driver and login itself.
    // These are the four names that startFromSettingsAlone removes, so a parameter added here has
    // to be added there too.
    if (definition.setsOwnParams) {
        own.setValue(QStringLiteral("Database"), definition.database);
        own.setValue(QStringLiteral("DriverID"), driverID);
        own.setValue(QStringLiteral("User_Name"), definition.userName);
        own.setValue(QStringLiteral("Password"), definition.password);
    }
    // The definition is registered first, so that the name given to the connection next already
    // stands for something.
    Data::ConnectionDefs::add(ConnectionDefName, driverID, definition.lines);
    FDConnection1->setConnectionDefName(ConnectionDefName);
    FDConnection1->setLoginPrompt(definition.loginPrompt);
    // Set last: if a step above throws, the attempt still counts as having no definition.
    FDefinitionMade = true;
}

void TDMDatabase::loadQuerySysTabSql()
{
    // Every builder calls this before its definition is added, because
    // ActionDatabaseConnectExecute opens the query as soon as the connection stands.
    LoadQuerySQL(DMDbModuleFolderName, QuerySysTab);
}

void TDMDatabase::setOdbcDriverOfLink(QString &linkDriver)
{
    // The parameter is a reference into the driver link, so the assignment changes the link
    // itself; a link that already names this driver is not written to.
    if (linkDriver != ConnectionSettings->ODBCDriver)
        linkDriver = ConnectionSettings->ODBCDriver;
}

void TDMDatabase::BuildSqlAnywhereParams()
{
    loadQuerySysTabSql();
    QString driver = ConnectionSettings->ODBCDriver;
    // With the drivers module present, its link is brought in line with the settings and the
    // definition uses the name the link then holds; without the module the settings' name is used
    // directly.
    if (DMFireDACDrivers) {
        setOdbcDriverOfLink(DMFireDACDrivers->FDPhysASADriverLink1.ODBCDriver);
        driver = DMFireDACDrivers->FDPhysASADriverLink1.ODBCDriver;
    }
    // The database is made before the definition is built, so that the open finds it.
    CreateSqlAnywhereDatabase(ConnectionSettings->DatabaseFile);
    // The folder of an earlier data source must not linger; FDConnection1AfterConnect fills it
    // again with what QueryDatabaseFolder finds.
    DatabaseFolder.clear();
    TConnectionDefinition definition = connectionDefBuilder().SqlAnywhere();
    // Added here and not by the builder object, which knows the settings but not the driver link.
    definition.lines << QStringLiteral("ODBCDriver=") + driver;
    addConnectionDef(definition);
}

void TDMDatabase::BuildSqlServerParams()
{
    loadQuerySysTabSql();
    // This runs before the shared connection opens, so an exception from it ends the attempt with
    // no definition made.
    CreateSqlServerDatabase(ConnectionSettings->Database);
    QString driver = ConnectionSettings->ODBCDriver;
    if (DMFireDACDrivers) {
        setOdbcDriverOfLink(DMFireDACDrivers->FDPhysMSSQLDriverLink1.ODBCDriver);
        driver = DMFireDACDrivers->FDPhysMSSQLDriverLink1.ODBCDriver;
    }
    DatabaseFolder.clear();
    // A SQL Server connect is traced from its start.
    const bool flatFile = ConnectionSettings->GetMonitorBy() == QLatin1String("FlatFile");
    // "FlatFile" turns on the file link and turns off the remote one; another value does the
    // reverse. The other engines get the same switch only after the connect, and
    // FDConnection1AfterDisconnect turns both links off.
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
    // As with SQL Server, the database has to be there before the definition that names it is
    // opened.
    CreateMySqlDatabase(ConnectionSettings->Database);
    DatabaseFolder.clear();
    addConnectionDef(connectionDefBuilder().MySql());
}

void TDMDatabase::BuildPostgreSqlParams()
{
    // One of the two run-times is enough. When both are missing, the return leaves FDefinitionMade
    // false, so FDConnection1BeforeConnect aborts the open.
    if (!IsVCRuntime12Installed() && !IsVCRuntime14Installed()) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(runtimeInstallerAddress);
        showRuntimeNotice();
        return;
    }
    // Tested before the creation step below, which would otherwise be asked to make a database
    // without a name.
    if (ConnectionSettings->Database.isEmpty()) {
        Ui::MessageDlg(QStringLiteral("The [URL=%1]Database property[/URL] must have a value").arg(connectionPropertiesHelp),
                       Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    loadQuerySysTabSql();
    // A false answer gives up the open, again by leaving no definition behind.
    if (!CreatePostgreSqlDatabase(*ConnectionSettings))
        return;
    DatabaseFolder.clear();
    addConnectionDef(connectionDefBuilder().PostgreSql());
}

void TDMDatabase::BuildSQLiteParams()
{
    loadQuerySysTabSql();
    // This call can rewrite DatabaseFile in the settings, so the folder and the definition below
    // read it from there afterwards; a name remembered from before could point to another file.
    PrepareSQLiteDatabaseFile(ConnectionSettings->DatabaseFile);
    QString folder = QFileInfo(ConnectionSettings->DatabaseFile).path();
    DatabaseFolder = folder;
    addConnectionDef(connectionDefBuilder().SQLite(ConnectionSettings->DatabaseFile));
}

void TDMDatabase::BuildODBCParams()
{
    loadQuerySysTabSql();
    // Only the driver link learns of the driver here; no ODBCDriver line is added to the
    // definition as for SQL Anywhere and SQL Server.
    if (DMFireDACDrivers)
        setOdbcDriverOfLink(DMFireDACDrivers->FDPhysODBCDriverLink1.ODBCDriver);
    DatabaseFolder.clear();
    addConnectionDef(connectionDefBuilder().ODBC());
}

// Settles where a new SQLite file will lie and makes its folder, writing the final name to the
// settings. The file itself is not created here.
bool TDMDatabase::PrepareSQLiteDatabaseFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    // An empty name, or one that ends in a slash, names no file; the settings stay as they are.
    if (info.fileName().isEmpty())
        return false;
    // An existing file is used under exactly the name given, even when that has no suffix.
    if (info.exists())
        return true;
    // BuildSQLiteParams passes the settings' own DatabaseFile by reference, so the name is copied
    // before that field is overwritten below.
    QString name = fileName;
    QString folder = info.path();
    // A bare name goes to the data folder: "shop" becomes "shop" in that folder and, further down,
    // "shop.sqlite". Without this, path() would answer "." and the file would land in the current
    // directory.
    if (!fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))) {
        folder = GetDMSystem()->GetDataFolder();
        name = QDir(folder).filePath(fileName);
    }
    // If the wanted folder neither exists nor can be made, the file name alone is moved to the
    // last known DatabaseFolder. If that fails as well, the settings keep the name they had.
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) {
        ConnectionSettings->DatabaseFile = name;
    } else if (!DatabaseFolder.isEmpty() && (QFileInfo(DatabaseFolder).isDir() || QDir().mkpath(DatabaseFolder))) {
        ConnectionSettings->DatabaseFile = QDir(DatabaseFolder).filePath(info.fileName());
    }
    // Only a name without any suffix is completed: "shop" becomes "shop.sqlite", while "shop.v2"
    // stays because "v2" counts as its suffix.
    if (QFileInfo(ConnectionSettings->DatabaseFile).suffix().isEmpty())
        ConnectionSettings->DatabaseFile += QStringLiteral(".sqlite");
    return true;
}

void TDMDatabase::FDConnection1Login(Data::Connection &, Data::ConnectionParams &params)
{
    // The dialog alone would not tell why a password that was stored is asked for again.
    const QString unreadable = ConnectionSettings->StoredPasswordError();
    // A password that is in the settings in spite of the decryption error makes the warning
    // pointless, so both conditions are needed.
    if (!unreadable.isEmpty() && ConnectionSettings->Password.isEmpty())
        Ui::MessageDlg(QStringLiteral("The stored password of data source \"%1\" could not be decrypted; enter it again.\n\n%2")
                           .arg(ConnectionSettings->DataSourceName(), unreadable),
                       Ui::MsgDlgType::Warning, Ui::mbOK);
    // The editors come from the items of the module that serves the program.
    TDMDatabase *items = DMDatabase ? DMDatabase : this;
    // What is typed goes into this attempt only; the data source keeps its stored values.
    QString userName = params.value(QStringLiteral("User_Name"));
    QString password = params.value(QStringLiteral("Password"));
    // The dialog works on the two local copies; when it is cancelled, the parameters keep the
    // values they came with.
    if (TDatabaseLoginDialog::call(items->cxEditRepositoryDBMaskUserName, items->cxEditRepositoryDBButtonEditPassword, userName, password)) {
        params.setValue(QStringLiteral("User_Name"), userName);
        params.setValue(QStringLiteral("Password"), password);
    }
}

void TDMDatabase::FDConnection1AfterConnect(Data::Connection *)
{
    TFDConnectionSettings &settings = *ConnectionSettings;
    // A recovery of an earlier session that never ended must not silence this one's errors.
    Recovering = false;
    FDConnection1->setAutoReconnect(settings.AutoReconnect);
    // Installed only for data sources that reconnect. The handler captures this module, and both
    // FDConnection1BeforeConnect and FDConnection1BeforeDisconnect take it off again.
    if (settings.AutoReconnect)
        FDConnection1->setRecoverHandler(
            [this](Data::Connection &connection, QObject *initiator, const Data::DbError &error, Data::RecoverAction &action) {
                FDConnection1Recover(connection, initiator, error, action);
            });
    // Asked before armPingTimer runs below, which pings only when the server is a network server.
    NetworkServer = QueryIsNetworkServer(*this);
    ServerIsLocal = QueryServerIsLocal(*this);
    ConnectTime = QDateTime::currentDateTime();
    // Full rights are the starting value and have to be set before the engine's preparation; set
    // later, they would overwrite the rights read for a SQL Anywhere user.
    HasDBAAuthority = true;
    CurrentUserIsDBA = true;
    CurrentUserIsResource = true;
    SchemaUpdateEnabled = settings.SchemaUpdateEnabled;
    EventAlerterNotificationEnabled = settings.EventAlerterNotificationEnabled;
    EventAlerterEnabled = settings.EventAlerterEnabled;
    if (FEventAlerter)
        FEventAlerter->SetEnabled(EventAlerterEnabled);
    // Whatever these two keep from an earlier session is dropped before the preparation below uses
    // them, as this one may be on another database.
    FEngineInfo->Reset();
    FSchemaRunner->Reset();

    // An exception from a preparation skips the rest of this handler: no window gets
    // WM_DB_CONNECT, the ping timer is not armed, and ActionDatabaseConnectExecute closes the
    // session again.
    switch (FDConnection1->rdbmsKind()) {
    case Data::Engine::ASA:
        PrepareSqlAnywhereConnection(*this, *FDConnection1);
        // SQL Anywhere gets all three maintenance actions, SQLite only the backup, and the other
        // engines none. The state of the backup action also decides whether
        // ActionDatabaseDisconnectExecute offers a backup.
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
    // Replaces what the builder had set, now that the open database can be asked.
    DatabaseFolder = QueryDatabaseFolder(FDConnection1);
    ActionDatabaseDisconnect->setEnabled(true);
    ActionDatabaseConnect->setEnabled(false);
    armPingTimer();
    if (settings.GetMonitorEnabled()) {
        const bool flatFile = settings.GetMonitorBy() == QLatin1String("FlatFile");
        FDMoniFlatFileClientLink1.Tracing = flatFile;
        FDMoniRemoteClientLink1.Tracing = !flatFile;
    }
    // Posted after the preparation, the alerters and the actions are done, so that a window
    // reacting to it finds a finished session.
    postToConnectionWindows(WM_DB_CONNECT);
    updateMRULists();
}

void TDMDatabase::armPingTimer()
{
    // The interval is set even when the timer stays off. Pinging needs the option, an open
    // connection and a network server together, so a personal server is not pinged even with the
    // option on.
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
    // Reached only after a successful connect, so values that led nowhere do not enter the lists.
    // Each list is saved under the object name of its editor item; renaming that object would lose
    // the entries stored so far.
    for (const auto &[item, list, value] : lists) {
        AddMRUItem(*list, value, false);
        item->items = *list;
        SaveMRUItems(item->objectName(), *list);
    }
}

void TDMDatabase::FDConnection1Error(Data::Connection *, QObject *initiator, const Data::DbError &error)
{
    // While a recovery runs, or while the calling work has promised to tell its errors, nothing is
    // shown and FLastShownError is left untouched.
    if (Recovering || FErrorsToldByCaller > 0)
        return;
    // Keeps the engine's own message, not the reworded one below, because
    // ActionDatabaseConnectExecute compares it with the message of the exception.
    FLastShownError = error.message();
    QString text = error.message();
    // A row refused for an empty required field or a value another record has is told in the
    // words of the screen that saved it (its field by its label), as that screen tells it; the
    // engine's own words go to the log only.
    if (!error.columnRefusedNull().isEmpty() || error.refusedAsDuplicate()) {
        // The cast gives null when the error was not raised by a dataset, so RefusalText must cope
        // without one.
        text = Data::RefusalText(qobject_cast<const Data::Dataset *>(initiator), error);
        try {
            if (DMLog)
                DMLog->Add(QStringLiteral("Database"), QStringLiteral("Refused"), initiator ? initiator->objectName() : QString(), text,
                           error.message());
        } catch (const std::exception &) {
            // A log that cannot take the entry does not keep the refusal from being told.
        }
    }
    if (!DMAlertWindowHelpers)
        return;
    if (!Ui::WorkTellingItsErrors::Running()) {
        DMAlertWindowHelpers->ShowError(QString(), text, false);
        return;
    }
    // Work that tells its errors in a box: told a moment later, once the work has had its say,
    // and not at all where its box told it (in its screen's words), so that the engine's words
    // do not stand beside the box.
    const quint64 boxesBefore = Ui::ErrorDialogsShown();
    // Runs when control returns to the event loop. With 3 boxes counted before and 4 now, the work
    // has told the error itself and the alert is left out; with 3 still, it is shown. The text is
    // captured by value because the error object may be gone by then, and the timer lapses if this
    // module is destroyed first.
    QTimer::singleShot(0, this, [text, boxesBefore] {
        if (DMAlertWindowHelpers && Ui::ErrorDialogsShown() == boxesBefore)
            DMAlertWindowHelpers->ShowError(QString(), text, false);
    });
}

// ---- disconnecting ----

void TDMDatabase::ActionDatabaseDisconnectExecute()
{
    const TFDConnectionSettings &settings = *ConnectionSettings;
    // No question is asked while the program is ending, as a No could not keep the session anyway.
    // The preselected answer is No.
    if (FDConnection1->isConnected() && settings.PromptOnDisconnect && !Ui::IsTerminating()) {
        const QLocale locale;
        const QString format = locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat);
        const QString text = QStringLiteral("Do you want to disconnect from the active Data Source?\n\nNow: %1\n\nStarted: %2")
                                 .arg(locale.toString(QDateTime::currentDateTime(), format), locale.toString(ConnectTime, format));
        if (Ui::ExecMessageDialog(Ui::CreateMessageDialog(text, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, Ui::mbNo)) != Ui::mrYes)
            return;
    }
    // The backup action is enabled only during a session on an engine that supports it, so its
    // state stands for both conditions. Unlike the question above, this one is also asked while
    // the program ends.
    if (ActionDatabaseBackup->isEnabled() && settings.PromptForBackupOnDisconnect) {
        if (Ui::ExecMessageDialog(Ui::CreateMessageDialog(QStringLiteral("Would you like to back up your Data Source before disconnecting?"),
                                                          Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, Ui::mbYes))
            == Ui::mrYes) {
            // Paints the main window at once, so that the closed box does not leave its mark there
            // while the backup keeps the program busy.
            if (QWidget *main = Ui::MainForm())
                main->repaint();
            ActionDatabaseBackupExecute();
        }
    }
    // Asked again because the boxes and the backup above take time, during which the session may
    // have ended.
    if (FDConnection1->isConnected()) {
        const WaitCursor wait;
        GetConnection()->close();
    }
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
    // Follows SetDriverID, since the mask is chosen from the settings that call has just changed.
    SetUserNameEditMask(settings, cxEditRepositoryDBMaskUserName);
    // The same test as in BuildPostgreSqlParams, made here so that the user learns of the missing
    // run-time when choosing the driver. The choice itself is kept.
    if (settings.DriverID == QLatin1String("PG") && !IsVCRuntime12Installed() && !IsVCRuntime14Installed()) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(runtimeInstallerAddress);
        showRuntimeNotice();
    }
    // Triggered last, so that whatever is attached to the action already finds the new driver in
    // the settings.
    if (DriverNameChangeAction)
        DriverNameChangeAction->trigger();
}

void TDMDatabase::cxEditRepositoryDBComboBoxODBCDriverPropertiesChange(QWidget *sender)
{
    auto *combo = qobject_cast<QComboBox *>(sender);
    // While a session is open, DatabaseFolder describes its database and the driver is in use, so
    // neither is changed; the change action below is triggered all the same.
    if (combo && !FDConnection1->isConnected()) {
        TFDConnectionSettings &settings = *ConnectionSettings;
        const QString driverFolder = QDir(GetDMSystem()->GetDataFolder()).filePath(settings.DriverID);
        // An index below 0 means that no driver is chosen. With the data folder "D:/Data" and
        // driver ID "X", the folder is then "D:/Data/X"; with driver "Y" chosen it is
        // "D:/Data/X/Y".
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
    // The sender is either a combo box, whose inner line edit is used, or a line edit itself.
    auto *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(sender);
    Ui::FileDialog dialog(Ui::FileDialog::Mode::Open, QStringLiteral("OpenDialog"), nullptr);
    dialog.setFilter(QStringLiteral("All files (*.*)|*.*"));
    const QString current = edit ? edit->text() : QString();
    if (!current.isEmpty())
        dialog.setInitialDir(QFileInfo(current).path());
    if (!dialog.execute(sender ? sender->window() : nullptr) || !edit)
        return;
    // A ButtonEdit has to post the value as well as show it; a plain line edit only gets the text.
    if (auto *buttonEdit = qobject_cast<Ui::ButtonEdit *>(edit))
        buttonEdit->setValueAndPost(dialog.fileName());
    else
        edit->setText(dialog.fileName());
}

void TDMDatabase::folderButtonClick(QWidget *sender, int buttonIndex)
{
    auto *edit = qobject_cast<QLineEdit *>(sender);
    // Button 0 chooses a folder and button 1 clears it; other buttons do nothing.
    if (!edit || (buttonIndex != 0 && buttonIndex != 1))
        return;
    QString folder;
    if (buttonIndex == 0) {
        folder = chooseFolder(QString());
        // A cancelled choice returns here, because an empty folder passed on below would clear the
        // editor as button 1 does.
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
    // Each change goes straight into the settings, also the text set by the folder buttons.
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
    // Whatever recovery was under way ends with the session, and nothing reconnects it.
    Recovering = false;
    FRecoveredBySelf = false;
    FServerWatch->stop();
    TimerConnectionPing->setInterval(ConnectionSettings->PingInterval);
    TimerConnectionPing->stop();
    FDConnection1->setAutoReconnect(false);
    FDConnection1->setRecoverHandler(nullptr);
    ConnectTime = QDateTime();
    // Turns round the switch made after the connect. All three maintenance actions are disabled,
    // whichever of them the engine had enabled.
    if (!Ui::IsTerminating()) {
        ActionDatabaseDisconnect->setEnabled(false);
        ActionDatabaseConnect->setEnabled(true);
        for (QAction *action : {ActionDatabaseBackup, ActionDatabaseCopy, ActionDatabaseTruncateLog})
            action->setEnabled(false);
    }
    // A definition serves one open only. It is deleted here, while the connection still holds its
    // name; FDConnection1AfterDisconnect clears that name.
    DeleteConnectionDefIfExists(FDConnection1->connectionDefName());
    postToConnectionWindows(WM_DB_DISCONNECTING);
}

void TDMDatabase::FDConnection1AfterDisconnect(Data::Connection *sender)
{
    // The own alerter is taken off the connection before it is deactivated; one that was not
    // listening is left alone.
    if (FEventAlerter && FEventAlerter->GetActive()) {
        FEventAlerter->SetConnection(nullptr);
        FEventAlerter->SetActive(false);
    }
    postToConnectionWindows(WM_DB_DISCONNECT);
    FDMoniFlatFileClientLink1.Tracing = false;
    FDMoniRemoteClientLink1.Tracing = false;
    // Removes the login and the old definition's name, so that the next open depends on the
    // settings and the definition built for it.
    startFromSettingsAlone(*sender);
    FSchemaRunner->Reset();
}

void TDMDatabase::FDConnection1BeforeStartTransaction(Data::Connection *) {}

void TDMDatabase::FDConnection1AfterStartTransaction(Data::Connection *)
{
    // The flag makes sure that one cursor at most is set: two starts before a commit set it once,
    // and the one restore in FDConnection1AfterCommit matches it.
    if (!FWaitCursor) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        FWaitCursor = true;
    }
}

void TDMDatabase::FDConnection1BeforeCommit(Data::Connection *) {}

void TDMDatabase::FDConnection1AfterCommit(Data::Connection *)
{
    // Without the flag there is no cursor of ours to take back; restoring anyway would remove one
    // set by another scope, such as WaitCursor.
    if (FWaitCursor) {
        QGuiApplication::restoreOverrideCursor();
        FWaitCursor = false;
    }
}

void TDMDatabase::FDConnection1BeforeRollback(Data::Connection *) {}

void TDMDatabase::FDConnection1AfterRollback(Data::Connection *sender)
{
    // A rollback ends the transaction just as a commit does, so the busy cursor goes the same way.
    FDConnection1AfterCommit(sender);
}
