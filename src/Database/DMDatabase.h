#pragma once

#include <QAction>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "Database/DMDbMessages.h"
#include "Database/DMEventAlerter.h"

class QAction;
class QProcess;
class QTimer;
class ServerAnswerWatch;
class TConnectionDefBuilder;
class TDatabaseMaintenance;
class TEngineInfo;
class TSchemaDropper;
class TFDConnectionSettings;
struct TConnectionDefinition;
class TSchemaRunner;
namespace Data {
class Connection;
class ConnectionParams;
class DataSource;
class Dataset;
class DbError;
class Query;
enum class RecoverAction;
enum class ReconcileAction;
enum class UpdateKind;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
}

// The program's one shared database connection and everything whose life follows it: the data
// source's settings, the schema register, the data-source actions, the editor items of the
// data-source settings, the event alerters that follow the connection and the windows told of
// every change of the connection's state. Before every open it builds a private connection
// definition for the data source's engine; after the open it prepares the engine's session,
// makes the schema register and runs its own "DMDb" scripts. The schema runners that every
// table-owning module calls live here too.
//
// Make it with Ui::Create (or call AfterConstruction) so that its set-up completes.
class TDMDatabase : public QObject {
    Q_OBJECT
public:
    // The one notice in place of those the lists gave while a recovered connection read them again.
    static constexpr const char *ListsReadAgainMessage =
        "The connection to the database is back. Every list was read again, with what other computers changed meanwhile.";

    TDMDatabase(QObject *owner, const QString &dataSourceName);
    ~TDMDatabase() override;
    void AfterConstruction();

    Data::Connection *GetConnection() const { return FDConnection1; }
    TFDConnectionSettings *GetConnectionSettings() const { return ConnectionSettings.get(); }
    bool IsConnected() const;
    bool IsNetworkServer() const { return NetworkServer; }
    QString GetSQLFolderName() const;
    QString GetCommonSQLFolderName() const;
    QString GetReportsFolderName() const;
    void SetReportsFolderName(const QString &folder);
    QString GetChartsFolderName() const;
    void SetChartsFolderName(const QString &folder);
    QString GetFastReportFolderName() const;
    void SetFastReportFolderName(const QString &folder);

    // The windows told of the connection's state, in the order they were added; a null window,
    // or one already listed, is not added. A window that goes is skipped.
    // A terminal or kiosk registers itself for as long as it is open: nobody stands at it to
    // answer the recovery question.
    void AddUnattendedStation(QObject *station);
    void RemoveUnattendedStation(QObject *station);
    bool HasUnattendedStation() const;
    void AddConnectionWindow(QObject *window);
    void RemoveConnectionWindow(QObject *window);
    QList<QObject *> ConnectionWindowList() const;
    TDMEventAlerter *OwnEventAlerter() const { return FEventAlerter; }

    // While one lives, the connection's errors raise no alert: the work that runs tells the
    // operator what failed, once (a ticket save that the disk or the server refused says so in
    // its own words instead of the engine's text three times over).
    class ErrorsToldByCaller {
    public:
        explicit ErrorsToldByCaller(TDMDatabase *database) : m_database(database)
        {
            if (m_database)
                ++m_database->FErrorsToldByCaller;
        }
        ~ErrorsToldByCaller()
        {
            if (m_database)
                --m_database->FErrorsToldByCaller;
        }
        ErrorsToldByCaller(const ErrorsToldByCaller &) = delete;
        ErrorsToldByCaller &operator=(const ErrorsToldByCaller &) = delete;

    private:
        QPointer<TDMDatabase> m_database;
    };
    bool ErrorsAreToldByCaller() const { return FErrorsToldByCaller > 0; }

    // The module's own event alerter (route A): registrations, listening, the option. Without an
    // own alerter (while the module goes) they do nothing and answer 0 or false.
    int RegisterEventNames(QObject *window, const TEventNameList &names);
    void UnregisterEventWindow(QObject *window);
    bool IsEventAlerterActive() const;
    void ActivateEventAlerter(bool active);
    // Keeps the option and the own alerter's flag; it neither starts nor ends the listening.
    void SetEventAlerterEnabled(bool enabled);
    // The alerters of other module units that follow the connection (route B): listed once each;
    // false when the alerter is listed already. They are released before every connect and bound
    // again after every connect and restore.
    bool AddEventAlerter(TDMEventAlerter *alerter);

    // Connection definitions per engine, made before every open.
    void BuildSqlAnywhereParams();
    void BuildSqlServerParams();
    void BuildMySqlParams();
    void BuildPostgreSqlParams();
    void BuildSQLiteParams();
    void BuildODBCParams();
    bool PrepareSQLiteDatabaseFile(const QString &fileName);
    // The module's own schema step on PostgreSQL and SQLite.
    void UpdateDbModuleSchema();

    // Databases made before the open.
    bool CreateSqlAnywhereDatabase(const QString &databaseFile);
    void CreateSqlServerDatabase(const QString &databaseName);
    void CreateMySqlDatabase(const QString &databaseName);
    bool CreatePostgreSqlDatabase(const TFDConnectionSettings &settings);

    // Schema runners: the script folder, the name the runs are recorded under, and the prefix the
    // script file names begin with. Errors go to the caller.
    void RunCreateScripts(const QString &folder, const QString &name, const QString &prefix);
    void RunAlterScripts(const QString &folder, const QString &name, const QString &prefix);
    void RunTriggerScripts(const QString &folder, const QString &name, const QString &prefix);
    void RunFunctionScripts(const QString &folder, const QString &name, const QString &prefix);
    void RunProcedureScripts(const QString &folder, const QString &name, const QString &prefix);
    void RunViewScripts(const QString &folder, const QString &name, const QString &prefix);
    bool TableExists(const QString &tableName);
    bool ViewExists(const QString &viewName);
    bool CreateTableIfMissing(const QString &moduleFolderName, const QString &tableName);
    bool CreateTableFromTemplate(const QString &moduleFolderName, const QString &scriptFileName, const QString &tableName);
    void CreateRequiredTable(const QString &tableName);
    void DeleteSysTabRowsByType(int objectType);
    void DeleteSysTabRowsByTableName(const QString &name);
    void DropTriggers(const QString &tableName);
    void DropViews(const QString &tableName);
    void DropIndexes(const QString &tableName);
    void DropForeignKeys(const QString &tableName);
    void DropAllTriggers();
    TSchemaRunner &SchemaRunner() { return *FSchemaRunner; }

    // What the engine says.
    QVariant NewGuid();
    QString GetServerVersion();
    int GetServerVersionDigit();
    QString GetConnectTimeText() const;
    int GetConnectedSessionCount();
    bool IsPersonalServer() const { return !NetworkServer; }
    QString GetServerName();
    QString GetDatabaseName();
    QString GetSchemaName();
    QString GetCurrentUser();
    // A PostgreSQL login with superuser rights: the settings say that another is safer.
    bool IsSuperuserLogin();
    QString GetConnectionNumber();

    // Maintenance of the connected database (the Backup, Copy and Truncate Log actions and the
    // automatic backup of the data-source settings page).
    void RunBackupScript();
    bool BackupSQLiteFile();
    void RunCopyScript();
    void RunTruncateLogScript();
    bool SchedulePeriodicBackup(bool enable, const QString &startTime, const QString &interval);
    bool IsPeriodicBackupScheduled();

    // Module services.
    void SetDriverNameChangeAction(QAction *action) { DriverNameChangeAction = action; }
    void SetODBCDriverChangeAction(QAction *action) { ODBCDriverChangeAction = action; }
    int GetFieldNames(const QString &tableName, QStringList &list);
    int GetIndexNames(const QString &tableName, QStringList &list);
    int GetKeyFieldNames(const QString &tableName, QStringList &list);
    // A date in the engine's date format kept after connect (DateFormat: "yyyy-mm-dd" on SQLite,
    // PostgreSQL and MySQL, the connection's own on SQL Anywhere); the user's short date format
    // where none is kept.
    QString FormatDateForSQL(const QDateTime &date) const;
    QString FormatDateTextForSQL(const QString &dateText) const;
    // Needs no connection: the main window stamps the log with it before the first log-in.
    static QString GetMachineID();
    // Apply and commit a dataset's cached changes and, once stored, read it again unless the own
    // alerter is active (its event reads it) or changes are still pending. A refused row is told
    // by the reconcile handler and not read again; an apply the database gave up outside a row
    // (the connection lost) is told here, once, and leaves nothing pending. The result is that of
    // ApplyAndCommitUpdates (0: applied; nothing to apply is 0 too).
    int ApplyUpdatesIfChanged(Data::Dataset *dataset);
    int ApplyUpdatesAndRefresh(Data::Dataset *dataset, bool deleting = false);
    // The same for a caller that stores beside the window and tells a given-up apply itself.
    int ApplyAndReadAgainOnceStored(Data::Dataset *dataset);
    // The connection's information report, as the Info Report window shows it.
    QString InfoReportText() const;

    // Components.
    Data::Connection *FDConnection1;
    // A query of the designed module without a connection or text: nothing runs it.
    Data::Query *FDQuery1;
    Data::Query *QuerySysTab;
    Data::DataSource *DataSourceSysTab;
    QTimer *TimerConnectionPing;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionDatabaseBackup;
    QAction *ActionDatabaseCopy;
    QAction *ActionDatabaseConnect;
    QAction *ActionDatabaseDisconnect;
    QAction *ActionDatabaseTruncateLog;
    QAction *ActionViewInfoReport;
    Ui::EditRepository *cxEditRepositoryDB;
    Ui::EditRepositoryItem *cxEditRepositoryDBComboBoxDriverName;
    Ui::EditRepositoryItem *cxEditRepositoryDBComboBoxODBCDriver;
    Ui::EditRepositoryItem *cxEditRepositoryDBMRUFilenames;
    Ui::EditRepositoryItem *cxEditRepositoryDBBackupFolderName;
    Ui::EditRepositoryItem *cxEditRepositoryDBAutomaticBackupFolderName;
    Ui::EditRepositoryItem *cxEditRepositoryDBMRUIPAddress;
    Ui::EditRepositoryItem *cxEditRepositoryDBMRUServer;
    Ui::EditRepositoryItem *cxEditRepositoryDBMRUDatabase;
    Ui::EditRepositoryItem *cxEditRepositoryDBMRUSchema;
    Ui::EditRepositoryItem *cxEditRepositoryDBButtonEditPassword;
    Ui::EditRepositoryItem *cxEditRepositoryDBMaskUserName;
    // Tracing of the data-access layer, switched as the data source's monitor settings say.
    struct MonitorLink {
        bool Tracing = false;
    } FDMoniFlatFileClientLink1, FDMoniRemoteClientLink1;

    // Facts of the connection, taken after every connect.
    bool NetworkServer = false;
    bool ServerIsLocal = false;
    bool HasDBAAuthority = false;
    // Rights of the connected user: both true after every connect; on SQL Anywhere they are read
    // from the database's user list (see TUserRightsReader).
    bool CurrentUserIsDBA = true;
    bool CurrentUserIsResource = true;
    QString ComputerName;
    // The engine process started to create a new SQL Anywhere database; none when null.
    QProcess *EngineProcess = nullptr;
    QString DatabaseFolder;
    QDateTime ConnectTime;
    QString DateFormat;
    QString TimeFormat;
    bool SchemaUpdateEnabled = false;
    // This connect made the database's unit table: the site is still to choose its measurement
    // system (the main window's first-start road asks, on every engine), and is owed it until then.
    bool NewDatabaseMade = false;
    bool EventAlerterNotificationEnabled = false;
    bool EventAlerterEnabled = false;
    QString ConnectionDefName;
    // The user (or, once the server answered, the program) chose to recover a lost connection
    // and the restore has not come yet.
    bool Recovering = false;
    QPointer<QAction> DriverNameChangeAction;
    QPointer<QAction> ODBCDriverChangeAction;

signals:
    // The session was found lost (by the ping or by a statement), before the recovery question
    // is asked: what shows the connection's state shows it at once.
    void SessionLost();

public slots:
    void ActionDatabaseConnectExecute();
    void ActionDatabaseDisconnectExecute();
    void ActionDatabaseBackupExecute();
    void ActionDatabaseCopyExecute();
    void ActionDatabaseTruncateLogExecute();
    void ActionViewInfoReportExecute();

    void FDConnection1BeforeConnect(Data::Connection *sender);
    void FDConnection1Login(Data::Connection &connection, Data::ConnectionParams &params);
    void FDConnection1AfterConnect(Data::Connection *sender);
    void FDConnection1Error(Data::Connection *sender, QObject *initiator, const Data::DbError &error);
    void FDConnection1Lost(Data::Connection *sender);
    void FDConnection1Restored(Data::Connection *sender);
    void FDConnection1Recover(Data::Connection &sender, QObject *initiator, const Data::DbError &error, Data::RecoverAction &action);
    void FDConnection1BeforeDisconnect(Data::Connection *sender);
    void FDConnection1AfterDisconnect(Data::Connection *sender);
    void FDConnection1BeforeStartTransaction(Data::Connection *sender);
    void FDConnection1AfterStartTransaction(Data::Connection *sender);
    void FDConnection1BeforeCommit(Data::Connection *sender);
    void FDConnection1AfterCommit(Data::Connection *sender);
    void FDConnection1BeforeRollback(Data::Connection *sender);
    void FDConnection1AfterRollback(Data::Connection *sender);
    void TimerConnectionPingTimer();
    // The lost session's server takes connections again: the session is opened anew.
    void ServerAnswered();

    void QuerySysTabAfterPost(Data::Dataset *dataset);
    void QuerySysTabAfterDelete(Data::Dataset *dataset);
    void QuerySysTabReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind,
                                   Data::ReconcileAction &action);
    void ApplicationEvents1SettingChange(int flag, const QString &section);
    void ApplicationEvents1Message() {}
    void cxEditRepositoryDBButtonEditPasswordPropertiesButtonClick(QWidget *editor, int buttonIndex);
    // The data-source editors of the settings page.
    void cxEditRepositoryDBComboBoxDriverNamePropertiesChange(QWidget *sender);
    void cxEditRepositoryDBComboBoxODBCDriverPropertiesChange(QWidget *sender);
    void cxEditRepositoryDBMRUFilenamesPropertiesButtonClick(QWidget *sender, int buttonIndex);
    void cxEditRepositoryDBBackupFolderNamePropertiesButtonClick(QWidget *sender, int buttonIndex);
    void cxEditRepositoryDBBackupFolderNamePropertiesChange(QWidget *sender);
    void cxEditRepositoryDBAutomaticBackupFolderNamePropertiesButtonClick(QWidget *sender, int buttonIndex);
    void cxEditRepositoryDBAutomaticBackupFolderNamePropertiesChange(QWidget *sender);

private:
    int applyAndReadAgainOnceStored(Data::Dataset *dataset, QString *message, QString *code);
    void createActions();
    void createEditRepository();
    void postToConnectionWindows(quint32 message);
    // The definition of this open, with the connection pointed at it.
    void addConnectionDef(const TConnectionDefinition &definition);
    TConnectionDefBuilder connectionDefBuilder() const;
    // What a failed open left behind: its definition and its login.
    void forgetFailedOpen();
    // A connect that failed: its error stays readable and goes to the log with the server.
    void reportFailedConnect(const QString &message);
    QString applicationNameLine() const;
    void loadQuerySysTabSql();
    void setOdbcDriverOfLink(QString &linkDriver);
    void armPingTimer();
    QString recoveryQuestion() const;
    int askRecovery();
    void watchForServer();
    void beginFoldingNotices();
    // Binds, enables and activates every listed alerter on the connection.
    void bindListedEventAlerters();
    void updateMRULists();
    // Applies the register query's change and tells of a write the engine refused.
    void applyRegisterChanges(Data::Dataset *dataset, const QString &event);
    void reportRegisterWriteFailure(const QString &what, const QString &message);
    QString moduleFolder() const;
    void showDatabaseAlert(const QString &text);
    TDatabaseMaintenance maintenance();
    // The folder-browse dialog of the shared system module: the folder chosen, or empty.
    static QString chooseFolder(const QString &title);
    // The folder buttons of the backup-folder editors: choose one, or clear it.
    static void folderButtonClick(QWidget *sender, int buttonIndex);

    std::unique_ptr<TFDConnectionSettings> ConnectionSettings;
    TDMEventAlerter *FEventAlerter = nullptr;
    QList<QPointer<TDMEventAlerter>> FEventAlerters;
    QList<QPointer<QObject>> ConnectionWindows;
    // The terminals and kiosks open in this program: a lost connection is recovered without a
    // question while one is.
    QList<QPointer<QObject>> FUnattendedStations;
    ServerAnswerWatch *FServerWatch = nullptr;
    // The recovery under way came without a click: the user is told when it ends.
    bool FRecoveredBySelf = false;
    bool FAskingRecovery = false;
    std::unique_ptr<TSchemaRunner> FSchemaRunner;
    std::unique_ptr<TSchemaDropper> FSchemaDropper;
    std::unique_ptr<TEngineInfo> FEngineInfo;
    QStringList FMRUFilenames, FMRUIPAddress, FMRUDatabase, FMRUSchema, FMRUServer;
    // The text of the last database error the user was shown, so that it is not shown twice.
    QString FLastShownError;
    int FErrorsToldByCaller = 0;
    bool FDefinitionMade = false;
    bool FWaitCursor = false;
};

// The module that serves the data modules (made by the main window's log-in).
extern TDMDatabase *DMDatabase;
// The shared connection of that module; throws "There is no database connection." (VdError)
// when there is no module or it has no connection yet.
Data::Connection *SharedConnection();

// The DBA and resource authority of a user as the database's user list holds them.
struct TUserRights {
    bool DBA = false;
    bool Resource = false;
};
// Reads the connected user's rights from the users module of the database (installed at
// start-up by the module makers, as that module sits above this one). Unset, or when the user
// is not listed, no rights are found.
using TUserRightsReader = std::function<std::optional<TUserRights>(TDMDatabase &module)>;
TUserRightsReader &UserRightsReader();

// Runs the create, alter and trigger scripts of <SQL folder>/<module> under the module's name,
// when schema update is on.
void UpdateModuleSchema(const QString &moduleName);
// "<engine> : <server> : <database>" of the shared connection (no server part when it is empty),
// the engine as the site calls it ("MariaDB", "PG", "SQLite"); GetDataSourceKey names the driver.
QString GetDataSourceCaption();
// The table the dataset's field at the index comes from; empty when the dataset has no fields.
QString GetFieldOriginTableName(Data::Dataset *dataset, int fieldIndex);

// While one lives, the notices of the schema passes ("Running ..._Alter.sql") go to the program's
// log instead of an alert window: a screen that drivers face shows none of them. Errors are
// shown as always.
class TQuietSchemaNotices {
public:
    TQuietSchemaNotices();
    ~TQuietSchemaNotices();
    TQuietSchemaNotices(const TQuietSchemaNotices &) = delete;
    TQuietSchemaNotices &operator=(const TQuietSchemaNotices &) = delete;
    static bool Active();
};
