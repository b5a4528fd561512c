#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class TDBSettings;
class TDMDatabase;
class TDMFolderUtils;
class TDMSystem;

namespace Data {
class Connection;
class DataSource;
class Query;
} // namespace Data

namespace Ui {
class ActionList;
class ButtonEdit;
class GridTableView;
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class MarkupLabel;
} // namespace Ui

// The data-source page of the settings window: an administrator defines the data source of one
// database module, connects and disconnects it, reads facts about the live connection and runs
// backup and maintenance tools. Three views share the page: connection, information and tools;
// the settings window switches between them. The connecting, backing up and schema work are the
// module's; the page edits the module's connection settings and reflects the module's state.
class TFrameSettingsDataSource : public QWidget {
    Q_OBJECT
public:
    // Without a module the page makes its own for the data source "DataSource" (and frees it),
    // so that the definition can be edited and tried while nobody is logged in.
    TFrameSettingsDataSource(QWidget *owner, TDMDatabase *database);
    ~TFrameSettingsDataSource() override;
    void AfterConstruction();

    TDMDatabase *Database() const { return FDatabase; }
    void StoreSettings();
    void PrintPreview();
    void UpdateBackupGroups(Data::Connection *connection);
    // The engine kind of a driver id, as the page arranges its rows by it.
    static int EngineKindOfDriver(const QString &driverID);
    // The connection's parameters one "name=value" a line, the password's value masked.
    static QString MaskedParameterText(const QStringList &parameters);

    // Layout.
    Ui::LayoutControl *dxLayoutControlMain;
    QLabel *cxLabelTitle;
    Ui::LayoutGroup *dxLayoutGroupTop;
    Ui::LayoutGroup *dxLayoutGroupConnection;
    Ui::LayoutGroup *dxLayoutGroupConnectionProperties;
    Ui::LayoutGroup *dxLayoutGroupConnectionButtons;
    Ui::LayoutGroup *dxLayoutGroupConnectionOptions;
    Ui::LayoutGroup *dxLayoutGroupDataSourceFolders;
    Ui::LayoutGroup *dxLayoutGroupTools;
    Ui::LayoutGroup *dxLayoutGroupConnectionInfo;
    Ui::LayoutGroup *dxLayoutGroupFolders;
    Ui::LayoutGroup *dxLayoutGroupConnectionDebug;
    Ui::LayoutGroup *dxLayoutGroupBackup;
    Ui::LayoutGroup *dxLayoutGroupManualBackup;
    Ui::LayoutGroup *dxLayoutGroupAutomaticBackup;
    Ui::LayoutGroup *dxLayoutGroupEditor;
    Ui::LayoutGroup *dxLayoutGroupMonitoring;
    Ui::LayoutGroup *dxLayoutGroupSysTab;
    Ui::LayoutGroup *dxLayoutGroupConvertImage;

    // Connection view.
    Ui::LayoutItem *dxLayoutItem4;
    Ui::LayoutItem *dxLayoutItemODBCDriver;
    Ui::LayoutItem *dxLayoutItemServer;
    Ui::LayoutItem *dxLayoutItemDatabase;
    Ui::LayoutItem *dxLayoutItemSchema;
    Ui::LayoutItem *dxLayoutItemDataSourceDatabaseFile;
    Ui::LayoutItem *dxLayoutItemHostName;
    Ui::LayoutItem *dxLayoutItemODBCAdvanced;
    Ui::LayoutItem *dxLayoutItemUserName;
    Ui::LayoutItem *dxLayoutItemPassword;
    Ui::LayoutItem *dxLayoutItemCommonSQLFolderName;
    Ui::LayoutItem *dxLayoutItemSQLFolderName;
    QComboBox *cxComboBoxDriverName;
    QComboBox *cxComboBoxODBCDriver;
    QComboBox *cxMRUEditServer;
    QComboBox *cxMRUEditDatabase;
    QComboBox *cxMRUEditSchema;
    QComboBox *cxMRUEditDataSourceDatabaseFile;
    QComboBox *cxMRUEditIPAddress;
    QLineEdit *cxTextEditODBCAdvanced;
    QLineEdit *cxMaskEditUserName;
    QLineEdit *cxButtonEditPassword;
    QPushButton *cxButtonDataSourceDisconnect;
    QPushButton *cxButtonDataSourceConnect;
    Ui::MarkupLabel *dxFormattedLabelDatabaseHelpURL;
    QCheckBox *cxCheckBoxDataSourceConnectOnStartup;
    QCheckBox *cxCheckBoxDataSourcePromptDisconnect;
    QCheckBox *cxCheckBoxDataSourceAutoReconnect;
    QCheckBox *cxCheckBoxPingConnection;
    QSpinBox *cxSpinEditPingInterval;
    QCheckBox *cxCheckBoxSchemaUpdateEnabled;
    QCheckBox *cxCheckBoxEventAlerterEnabled;
    QCheckBox *cxCheckBoxEventAlerterNotificationEnabled;
    QLineEdit *cxButtonEditCommonSQLFolderName;
    QLineEdit *cxButtonEditSQLFolderName;
    QLineEdit *cxButtonEditReportsFolderName;
    QLineEdit *cxButtonEditChartsFolderName;
    QLineEdit *cxButtonEditFastReportFolderName;

    // Information view.
    QLabel *cxLabelDataSourceDriverName;
    QLabel *cxLabelDataSourceServer;
    QLabel *cxLabelDataSourceDatabase;
    QLabel *cxLabelDataSourceSchema;
    Ui::LayoutItem *dxLayoutItemDataSourceFileName;
    Ui::MarkupLabel *dxFormattedLabelDataSourceFileName;
    QLabel *cxLabelDataSourceUserName;
    // Shown under the user when the login is a PostgreSQL superuser.
    QLabel *cxLabelSuperuserNote;
    Ui::LayoutItem *dxLayoutItemSuperuserNote;
    static const QString SuperuserNoteText;
    QLabel *cxLabelDataSourceConnectedUserCount;
    QLabel *cxLabelDataSourceVersion;
    QLabel *cxLabelDataSourceServerLocation;
    QLabel *cxLabelIsServerRunningLocally;
    QLabel *cxLabelDataSourceSchemaUpdateEnabled;
    QLabel *cxLabelDataSourceConnectionName;
    QLabel *cxLabelDataSourceConnectionDefFileName;
    QLabel *cxLabelDataSourceConnectionID;
    QLabel *cxLabelDataSourceConnectAt;
    Ui::MarkupLabel *dxFormattedLabelDatabaseFolder;
    Ui::MarkupLabel *dxFormattedLabelCommonSQLFolderName;
    Ui::MarkupLabel *dxFormattedLabelQueryTextFolderName;
    Ui::MarkupLabel *dxFormattedLabelReportTextFolderName;
    QLabel *cxLabelDataSourceParams;
    // The connection's properties.
    Ui::GridTableView *cxGridConnectionPropertiesDBTableView1;
    Data::Query *FDQueryConnectionProperties;
    Data::DataSource *DataSourceConnectionProperties;

    // Tools view.
    QLineEdit *cxButtonEditDataSourceBackupFolder;
    QLineEdit *cxButtonEditDataSourceBackupScriptFileName;
    QPushButton *cxButtonDataSourceBackup;
    QPushButton *cxButtonDataSourceCopy;
    // Empties the database's log.
    QPushButton *cxButton1;
    QCheckBox *cxCheckBoxDataSourcePromptBackup;
    QCheckBox *dxToggleSwitchAutomaticBackup;
    QLineEdit *cxButtonEditAutomaticBackupFolder;
    QTimeEdit *cxTimeEditBackupStartTime;
    QTimeEdit *cxTimeEditBackupInterval;
    QLabel *dxLayoutLabeledItemStartTime;
    QLabel *dxLayoutLabeledItemInterval;
    QCheckBox *cxCheckBoxBackupDaily;
    QSpinBox *cxSpinEditEditorRefreshInterval;
    QCheckBox *cxCheckBoxRefreshEnabled;
    QComboBox *cxComboBoxMonitorBy;
    QCheckBox *cxCheckBoxMonitorEnabled;
    // The database's tables.
    Ui::GridTableView *cxGridSysTabDBTableView1;
    QPushButton *cxButtonSysTabDeleteAll;
    QPushButton *cxButtonDeleteTableInfo;
    QPushButton *cxButtonDropAllTriggers;
    QLineEdit *cxTextEditTableName;
    QLineEdit *cxTextEditColName;
    // Turns stored pictures into JPEG.
    QPushButton *cxButton2;

    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionViewDataSourceConnection;
    QAction *ActionViewDataSourceInfo;
    QAction *ActionViewDataSourceTools;
    QAction *ActionDataSourceConnect;
    QAction *ActionDataSourceDisconnect;
    QAction *ActionOnChangeDriverName;
    QAction *ActionOnChangeODBCDriver;
    QAction *ActionOnConnect;
    QAction *ActionOnDisconnect;
    QAction *ActionViewDebugInfo;
    QAction *ActionDataSourceBackup;
    QAction *ActionImageToJPEG;

public slots:
    void ActionViewDataSourceConnectionExecute();
    void ActionViewDataSourceInfoExecute();
    void ActionViewDataSourceToolsExecute();
    void ActionDataSourceConnectExecute();
    void ActionDataSourceDisconnectExecute();
    void ActionOnChangeDriverNameExecute();
    void ActionOnChangeODBCDriverExecute();
    void ActionOnConnectExecute();
    void ActionOnDisconnectExecute();
    void ActionViewDebugInfoExecute();
    void ActionDataSourceBackupExecute();
    void ActionImageToJPEGExecute();
    void cxCheckBoxDataSourceAutoReconnectClick();
    void cxCheckBoxPingConnectionClick();
    void cxCheckBoxSchemaUpdateEnabledClick();
    void cxCheckBoxEventAlerterEnabledClick();
    void cxCheckBoxEventAlerterNotificationEnabledClick();
    void cxMRUEditServerPropertiesChange();
    void dxToggleSwitchAutomaticBackupPropertiesChange();
    void cxCheckBoxBackupDailyPropertiesChange();
    void cxButtonEditAutomaticBackupFolderPropertiesChange();
    void cxButtonEditDataSourceBackupScriptFileNameClick();
    void cxCheckBoxRefreshEnabledPropertiesChange();
    void cxComboBoxMonitorByPropertiesChange();
    void cxCheckBoxMonitorEnabledPropertiesChange();
    void cxButtonSysTabDeleteAllClick();
    void cxButtonDeleteTableInfoClick();
    void cxButtonDropAllTriggersClick();
    void FDQueryConnectionPropertiesAfterOpen();

private:
    void createActions();
    void createConnectionView(Ui::LayoutGroup *top);
    void createInfoView(Ui::LayoutGroup *top);
    void createToolsView(Ui::LayoutGroup *top);
    void createDebugGroup(Ui::LayoutGroup *top);
    QLineEdit *folderEditor(const char *name);
    void followModuleActions();
    // Through the control's layout item, which the layout's rebuilds follow.
    void enable(QWidget *control, bool enabled);
    void setKeepAliveEnabled(bool enabled);
    void fillActiveConnectionsQuery(int engineKind);
    int backupIntervalMinutes() const;
    void setBackupScheduleEditorsEnabled(bool enabled);

    std::unique_ptr<TDBSettings> FDBSettings;
    std::unique_ptr<TDMDatabase> FOwnDatabase;
    TDMDatabase *FDatabase;
    std::unique_ptr<TDMFolderUtils> FFolderUtils;
    std::unique_ptr<TDMSystem> FDMSystem;
    bool FTogglingBackup = false;
};

// Turns every picture of the blob column that the statement selects into a JPEG at three
// quarters of its width and height. A column that is missing or holds no blobs changes nothing;
// a blob that is not a bitmap raises, leaving the rows before it converted.
void ConvertImagesToJpeg(Data::Connection *connection, const QString &selectStatement, const QString &columnName);
