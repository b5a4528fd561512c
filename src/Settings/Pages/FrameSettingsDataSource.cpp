#include "Settings/Pages/FrameSettingsDataSource.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Database/DMDbMessages.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSkinController.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Store/DBSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Pages/SettingsPageTitle.h"

namespace {

using Data::Engine;

// The product's online help, which the drivers' help topics follow.
const QString HelpAddress = QStringLiteral("https://www.orvane.com/support/software/vendrel/docs/3.2/webhelp/?");

void setComboText(QComboBox *combo, const QString &text)
{
    if (combo->isEditable()) {
        combo->setCurrentText(text);
        return;
    }
    combo->setCurrentIndex(combo->findText(text));
}

QString helpLink(int kind)
{
    struct Help {
        Engine engine;
        const char *topic;
        const char *text;
    };
    static const Help helps[] = {
        {Engine::MSSQL, "express_database_server.htm", "Help configuring a SQL Server connection"},
        {Engine::MySQL, "mysql_connection_properties.htm", "Help configuring a MySQL connection"},
        {Engine::ASA, "connection_props_sql_anywhere.htm", "Help configuring a SQL Anywhere connection"},
        {Engine::SQLite, "connection_props_sqlite.htm", "Help configuring a SQLite connection"},
        {Engine::PostgreSQL, "postgresql_connection_properti.htm", "Help configuring a PostgreSQL connection"},
    };
    for (const Help &help : helps) {
        if (int(help.engine) == kind)
            return QStringLiteral("[URL=%1%2]%3[/URL]").arg(HelpAddress, QLatin1String(help.topic), QLatin1String(help.text));
    }
    return {};
}

} // namespace

int TFrameSettingsDataSource::EngineKindOfDriver(const QString &driverID)
{
    if (driverID.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0)
        return int(Engine::Other);
    return int(Data::EngineForDriverName(driverID));
}

TFrameSettingsDataSource::TFrameSettingsDataSource(QWidget *owner, TDMDatabase *database)
    : QWidget(owner), FDBSettings(std::make_unique<TDBSettings>())
{
    setObjectName(QStringLiteral("FrameSettingsDataSource"));
    if (!database) {
        FOwnDatabase.reset(Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSource")));
        database = FOwnDatabase.get();
        // Nobody else tells this page of its own module's connection.
        database->AddConnectionWindow(this);
    }
    FDatabase = database;
    FFolderUtils = std::make_unique<TDMFolderUtils>();
    FDMSystem = std::make_unique<TDMSystem>();
    createActions();

    dxLayoutControlMain = CreateSettingsPageLayout(this, QStringLiteral("dxLayoutControlMain"), QStringLiteral("Data Source"), &cxLabelTitle);
    Ui::LayoutGroup *root = dxLayoutControlMain->root();
    dxLayoutGroupTop = root->addGroup(QStringLiteral("dxLayoutGroupTop"), QStringLiteral("New Group"));
    createConnectionView(dxLayoutGroupTop);
    createToolsView(dxLayoutGroupTop);
    createInfoView(dxLayoutGroupTop);
    createDebugGroup(dxLayoutGroupTop);

    FDatabase->SetDriverNameChangeAction(ActionOnChangeDriverName);
    FDatabase->SetODBCDriverChangeAction(ActionOnChangeODBCDriver);
    FDQueryConnectionProperties->setConnection(FDatabase->GetConnection());
    cxGridSysTabDBTableView1->setDataSource(FDatabase->DataSourceSysTab);
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) {
        if (message.msg == WM_DB_CONNECT)
            ActionOnConnect->trigger();
        else if (message.msg == WM_DB_DISCONNECT)
            ActionOnDisconnect->trigger();
    });

    FDatabase->GetConnectionSettings()->Load();
    ActionViewDataSourceConnection->trigger();
    ActionViewDataSourceInfo->trigger();
    const TFDConnectionSettings &settings = *FDatabase->GetConnectionSettings();
    cxCheckBoxDataSourceConnectOnStartup->setChecked(settings.ConnectOnStartup);
    cxCheckBoxDataSourcePromptDisconnect->setChecked(settings.PromptOnDisconnect);
    cxCheckBoxDataSourcePromptBackup->setChecked(settings.PromptForBackupOnDisconnect);
    cxButtonEditDataSourceBackupFolder->setText(settings.BackupFolder);
    cxButtonEditDataSourceBackupScriptFileName->setText(settings.BackupCommandFileName);
    HideSettingsPageGroupFrames(dxLayoutControlMain);
}

TFrameSettingsDataSource::~TFrameSettingsDataSource()
{
    if (!Ui::IsTerminating()) {
        if (DMSkinController)
            DMSkinController->RemoveSkinChangeAction(ActionViewDataSourceConnection);
        FDatabase->SetDriverNameChangeAction(nullptr);
        FDatabase->SetODBCDriverChangeAction(nullptr);
        StoreSettings();
    }
    if (FOwnDatabase)
        FOwnDatabase->RemoveConnectionWindow(this);
    // The page's query goes before the module whose connection it uses.
    FDQueryConnectionProperties->close();
    cxGridSysTabDBTableView1->setDataSource(nullptr);
}

void TFrameSettingsDataSource::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    auto add = [this](const char *name, const QString &caption, auto handler) {
        QAction *action = ActionList1->add(QLatin1String(name), caption);
        Ui::ConnectShowingErrors(action, this, handler);
        return action;
    };
    using Page = TFrameSettingsDataSource;
    ActionViewDataSourceConnection = add("ActionViewDataSourceConnection", QStringLiteral("Connection"), &Page::ActionViewDataSourceConnectionExecute);
    ActionViewDataSourceInfo = add("ActionViewDataSourceInfo", QStringLiteral("Info"), &Page::ActionViewDataSourceInfoExecute);
    ActionViewDataSourceTools = add("ActionViewDataSourceTools", QStringLiteral("Tools"), &Page::ActionViewDataSourceToolsExecute);
    ActionDataSourceConnect = add("ActionDataSourceConnect", QStringLiteral("Connect"), &Page::ActionDataSourceConnectExecute);
    ActionDataSourceDisconnect = add("ActionDataSourceDisconnect", QStringLiteral("Disconnect"), &Page::ActionDataSourceDisconnectExecute);
    ActionOnChangeDriverName = add("ActionOnChangeDriverName", QString(), &Page::ActionOnChangeDriverNameExecute);
    ActionOnChangeODBCDriver = add("ActionOnChangeODBCDriver", QString(), &Page::ActionOnChangeODBCDriverExecute);
    ActionOnConnect = add("ActionOnConnect", QString(), &Page::ActionOnConnectExecute);
    ActionOnDisconnect = add("ActionOnDisconnect", QString(), &Page::ActionOnDisconnectExecute);
    ActionViewDebugInfo = add("ActionViewDebugInfo", QString(), &Page::ActionViewDebugInfoExecute);
    ActionViewDebugInfo->setCheckable(true);
    ActionViewDebugInfo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    ActionViewDebugInfo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ActionViewDebugInfo);
    ActionDataSourceBackup = add("ActionDataSourceBackup", QStringLiteral("Backup"), &Page::ActionDataSourceBackupExecute);
    Ui::ActionList::setImageIndex(ActionDataSourceBackup, 126);
    ActionImageToJPEG = add("ActionImageToJPEG", QStringLiteral("Convert Image To JPEG"), &Page::ActionImageToJPEGExecute);
}

QLineEdit *TFrameSettingsDataSource::folderEditor(const char *name)
{
    auto *edit = static_cast<QLineEdit *>(FFolderUtils->cxEditRepositoryFolderUtilsFolderName->createEditor(this));
    edit->setObjectName(QLatin1String(name));
    return edit;
}

void TFrameSettingsDataSource::createConnectionView(Ui::LayoutGroup *top)
{
    dxLayoutGroupConnection = top->addGroup(QStringLiteral("dxLayoutGroupConnection"), QStringLiteral("Connection"));
    dxLayoutGroupConnectionProperties = dxLayoutGroupConnection->addGroup(QStringLiteral("dxLayoutGroupConnectionProperties"), QStringLiteral("New Group"));
    auto combo = [this](Ui::EditRepositoryItem *item, const char *name) {
        auto *editor = static_cast<QComboBox *>(item->createEditor(this));
        editor->setObjectName(QLatin1String(name));
        // A recent file's or server's long name scrolls in the field instead of widening the page.
        editor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        editor->setMinimumContentsLength(20);
        return editor;
    };
    auto row = [this](const char *name, const QString &caption, QWidget *editor) {
        return dxLayoutGroupConnectionProperties->addItem(QLatin1String(name), caption, editor);
    };
    TDMDatabase &db = *FDatabase;
    cxComboBoxDriverName = combo(db.cxEditRepositoryDBComboBoxDriverName, "cxComboBoxDriverName");
    cxComboBoxODBCDriver = combo(db.cxEditRepositoryDBComboBoxODBCDriver, "cxComboBoxODBCDriver");
    cxMRUEditServer = combo(db.cxEditRepositoryDBMRUServer, "cxMRUEditServer");
    cxMRUEditDatabase = combo(db.cxEditRepositoryDBMRUDatabase, "cxMRUEditDatabase");
    cxMRUEditSchema = combo(db.cxEditRepositoryDBMRUSchema, "cxMRUEditSchema");
    cxMRUEditDataSourceDatabaseFile = combo(db.cxEditRepositoryDBMRUFilenames, "cxMRUEditDataSourceDatabaseFile");
    cxMRUEditIPAddress = combo(db.cxEditRepositoryDBMRUIPAddress, "cxMRUEditIPAddress");
    cxTextEditODBCAdvanced = new QLineEdit(this);
    cxTextEditODBCAdvanced->setObjectName(QStringLiteral("cxTextEditODBCAdvanced"));
    // The shared module's login editors, also where the page serves another module.
    TDMDatabase *shared = DMDatabase ? DMDatabase : FDatabase;
    cxMaskEditUserName = static_cast<QLineEdit *>(shared->cxEditRepositoryDBMaskUserName->createEditor(this));
    cxMaskEditUserName->setObjectName(QStringLiteral("cxMaskEditUserName"));
    cxButtonEditPassword = static_cast<QLineEdit *>(shared->cxEditRepositoryDBButtonEditPassword->createEditor(this));
    cxButtonEditPassword->setObjectName(QStringLiteral("cxButtonEditPassword"));
    cxButtonEditPassword->setEchoMode(QLineEdit::Password);

    auto *fileRow = new QWidget(this);
    auto *fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(cxMRUEditDataSourceDatabaseFile, 1);
    auto *browse = new QToolButton(fileRow);
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Open"));
    fileLayout->addWidget(browse);
    connect(browse, &QToolButton::clicked, this, [this] { emit FDatabase->cxEditRepositoryDBMRUFilenames->buttonClick(cxMRUEditDataSourceDatabaseFile, 0); });

    dxLayoutItem4 = row("dxLayoutItem4", QStringLiteral("Database driver:"), cxComboBoxDriverName);
    dxLayoutItemODBCDriver = row("dxLayoutItemODBCDriver", QStringLiteral("ODBC Driver:"), cxComboBoxODBCDriver);
    dxLayoutItemServer = row("dxLayoutItemServer", QStringLiteral("Server:"), cxMRUEditServer);
    dxLayoutItemDatabase = row("dxLayoutItemDatabase", QStringLiteral("Database:"), cxMRUEditDatabase);
    dxLayoutItemSchema = row("dxLayoutItemSchema", QStringLiteral("Schema:"), cxMRUEditSchema);
    dxLayoutItemDataSourceDatabaseFile = row("dxLayoutItemDataSourceDatabaseFile", QStringLiteral("File name:"), fileRow);
    dxLayoutItemHostName = row("dxLayoutItemHostName", QStringLiteral("Host name:"), cxMRUEditIPAddress);
    dxLayoutItemODBCAdvanced = row("dxLayoutItemODBCAdvanced", QStringLiteral("ODBC Advanced:"), cxTextEditODBCAdvanced);
    dxLayoutItemUserName = row("dxLayoutItemUserName", QStringLiteral("User name:"), cxMaskEditUserName);
    dxLayoutItemPassword = row("dxLayoutItemPassword", QStringLiteral("Password:"), cxButtonEditPassword);
    // Only what the user types or picks empties the database; the view's own filling does not.
    connect(cxMRUEditServer->lineEdit(), &QLineEdit::textEdited, this, &TFrameSettingsDataSource::cxMRUEditServerPropertiesChange);
    Ui::ConnectShowingErrors(cxMRUEditServer, &QComboBox::activated, this, &TFrameSettingsDataSource::cxMRUEditServerPropertiesChange);

    dxLayoutGroupConnectionButtons = dxLayoutGroupConnection->addGroup(QStringLiteral("dxLayoutGroupConnectionButtons"), QStringLiteral("New Group"));
    dxLayoutGroupConnectionButtons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    auto actionButton = [this](const char *name, QAction *action) {
        auto *button = new QPushButton(action->text(), this);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(action->text());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [this, button, action] { enable(button, action->isEnabled()); });
        return button;
    };
    cxButtonDataSourceDisconnect = actionButton("cxButtonDataSourceDisconnect", ActionDataSourceDisconnect);
    cxButtonDataSourceConnect = actionButton("cxButtonDataSourceConnect", ActionDataSourceConnect);
    dxFormattedLabelDatabaseHelpURL = new Ui::MarkupLabel(this);
    dxFormattedLabelDatabaseHelpURL->setObjectName(QStringLiteral("dxFormattedLabelDatabaseHelpURL"));
    for (QWidget *control : {static_cast<QWidget *>(cxButtonDataSourceDisconnect), static_cast<QWidget *>(cxButtonDataSourceConnect),
                             static_cast<QWidget *>(dxFormattedLabelDatabaseHelpURL)})
        dxLayoutGroupConnectionButtons->addItem(control->objectName() + QStringLiteral("Item"), QString(), control)->setCaptionVisible(false);

    dxLayoutGroupConnectionOptions = dxLayoutGroupConnection->addGroup(QStringLiteral("dxLayoutGroupConnectionOptions"), QStringLiteral("Options"));
    dxLayoutGroupConnectionOptions->setExpandButton(true);
    auto box = [this](const char *name, const QString &caption) {
        auto *check = new QCheckBox(caption, this);
        check->setObjectName(QLatin1String(name));
        dxLayoutGroupConnectionOptions->addItem(QLatin1String(name) + QStringLiteral("Item"), QString(), check)->setCaptionVisible(false);
        return check;
    };
    cxCheckBoxDataSourceConnectOnStartup = box("cxCheckBoxDataSourceConnectOnStartup", QStringLiteral("Connect when application starts"));
    cxCheckBoxDataSourcePromptDisconnect = box("cxCheckBoxDataSourcePromptDisconnect", QStringLiteral("Prompt user before disconnecting"));
    cxCheckBoxDataSourceAutoReconnect = box("cxCheckBoxDataSourceAutoReconnect", QStringLiteral("Automatically reconnect if connection is lost"));
    cxCheckBoxPingConnection = box("cxCheckBoxPingConnection", QStringLiteral("Ping connection"));
    cxSpinEditPingInterval = new QSpinBox(this);
    cxSpinEditPingInterval->setObjectName(QStringLiteral("cxSpinEditPingInterval"));
    cxSpinEditPingInterval->setRange(5000, 600000);
    cxSpinEditPingInterval->setSingleStep(1000);
    cxSpinEditPingInterval->setValue(60000);
    dxLayoutGroupConnectionOptions->addItem(QStringLiteral("dxLayoutItemPingInterval"), QStringLiteral("Interval (ms):"), cxSpinEditPingInterval);
    cxCheckBoxSchemaUpdateEnabled = box("cxCheckBoxSchemaUpdateEnabled", QStringLiteral("Schema update"));
    cxCheckBoxEventAlerterEnabled = box("cxCheckBoxEventAlerterEnabled", QStringLiteral("Event alerter"));
    cxCheckBoxEventAlerterNotificationEnabled = box("cxCheckBoxEventAlerterNotificationEnabled", QStringLiteral("Event alerter notifications"));
    using Page = TFrameSettingsDataSource;
    Ui::ConnectShowingErrors(cxCheckBoxDataSourceAutoReconnect, &QCheckBox::clicked, this, &Page::cxCheckBoxDataSourceAutoReconnectClick);
    Ui::ConnectShowingErrors(cxCheckBoxPingConnection, &QCheckBox::clicked, this, &Page::cxCheckBoxPingConnectionClick);
    Ui::ConnectShowingErrors(cxCheckBoxSchemaUpdateEnabled, &QCheckBox::clicked, this, &Page::cxCheckBoxSchemaUpdateEnabledClick);
    Ui::ConnectShowingErrors(cxCheckBoxEventAlerterEnabled, &QCheckBox::clicked, this, &Page::cxCheckBoxEventAlerterEnabledClick);
    Ui::ConnectShowingErrors(cxCheckBoxEventAlerterNotificationEnabled, &QCheckBox::clicked, this, &Page::cxCheckBoxEventAlerterNotificationEnabledClick);

    dxLayoutGroupDataSourceFolders = dxLayoutGroupConnection->addGroup(QStringLiteral("dxLayoutGroupDataSourceFolders"), QStringLiteral("Folders"));
    cxButtonEditCommonSQLFolderName = folderEditor("cxButtonEditCommonSQLFolderName");
    cxButtonEditSQLFolderName = folderEditor("cxButtonEditSQLFolderName");
    cxButtonEditReportsFolderName = folderEditor("cxButtonEditReportsFolderName");
    cxButtonEditChartsFolderName = folderEditor("cxButtonEditChartsFolderName");
    cxButtonEditFastReportFolderName = folderEditor("cxButtonEditFastReportFolderName");
    dxLayoutItemCommonSQLFolderName = dxLayoutGroupDataSourceFolders->addItem(QStringLiteral("dxLayoutItemCommonSQLFolderName"), QStringLiteral("Common SQL:"), cxButtonEditCommonSQLFolderName);
    dxLayoutItemSQLFolderName = dxLayoutGroupDataSourceFolders->addItem(QStringLiteral("dxLayoutItemSQLFolderName"), QStringLiteral("Driver SQL:"), cxButtonEditSQLFolderName);
    Ui::LayoutItem *reports = dxLayoutGroupDataSourceFolders->addItem(QStringLiteral("dxLayoutItemReportsFolderName"), QStringLiteral("Reports:"), cxButtonEditReportsFolderName);
    Ui::LayoutItem *charts = dxLayoutGroupDataSourceFolders->addItem(QStringLiteral("dxLayoutItemChartsFolderName"), QStringLiteral("Charts:"), cxButtonEditChartsFolderName);
    Ui::LayoutItem *fastReports = dxLayoutGroupDataSourceFolders->addItem(QStringLiteral("dxLayoutItemFastReportFolderName"), QStringLiteral("FastReports:"), cxButtonEditFastReportFolderName);
    // Each folder's name above its field: a path has the group's whole width.
    for (Ui::LayoutItem *folder : {dxLayoutItemCommonSQLFolderName, dxLayoutItemSQLFolderName, reports, charts, fastReports})
        folder->setCaptionAbove(true);
}

void TFrameSettingsDataSource::AfterConstruction()
{
    // The options are seldom changed: they start folded away under their caption.
    dxLayoutGroupConnectionOptions->setExpanded(false);
    if (DMSkinController)
        DMSkinController->AddSkinChangeAction(ActionViewDataSourceConnection);
}

void TFrameSettingsDataSource::enable(QWidget *control, bool enabled)
{
    SetLayoutControlEnabled(dxLayoutControlMain, control, enabled);
}

void TFrameSettingsDataSource::followModuleActions()
{
    ActionDataSourceConnect->setEnabled(FDatabase->ActionDatabaseConnect->isEnabled());
    ActionDataSourceDisconnect->setEnabled(FDatabase->ActionDatabaseDisconnect->isEnabled());
    cxButtonDataSourceConnect->setDefault(ActionDataSourceConnect->isEnabled());
    cxButtonDataSourceDisconnect->setDefault(ActionDataSourceDisconnect->isEnabled());
}

void TFrameSettingsDataSource::setKeepAliveEnabled(bool enabled)
{
    enable(cxCheckBoxDataSourceAutoReconnect, enabled);
    enable(cxCheckBoxPingConnection, enabled);
    enable(cxSpinEditPingInterval, enabled);
}

void TFrameSettingsDataSource::ActionViewDataSourceConnectionExecute()
{
    const TFDConnectionSettings &settings = *FDatabase->GetConnectionSettings();
    const QString driverBefore = cxComboBoxDriverName->currentText();
    setComboText(cxComboBoxDriverName, settings.DriverID);
    // The driver's rows follow its engine from the start, also when the combo had the text.
    if (cxComboBoxDriverName->currentText() == driverBefore)
        ActionOnChangeDriverName->trigger();
    setComboText(cxComboBoxODBCDriver, settings.ODBCDriver);
    setComboText(cxMRUEditDatabase, settings.Database);
    setComboText(cxMRUEditSchema, settings.Schema);
    setComboText(cxMRUEditDataSourceDatabaseFile, settings.DatabaseFile);
    setComboText(cxMRUEditIPAddress, settings.HostName);
    cxButtonEditPassword->setText(settings.Password);
    setComboText(cxMRUEditServer, settings.Server);
    cxMaskEditUserName->setText(settings.User_Name);
    cxTextEditODBCAdvanced->setText(settings.ODBCAdvanced);
    cxCheckBoxDataSourceAutoReconnect->setChecked(settings.AutoReconnect);
    cxCheckBoxPingConnection->setChecked(settings.PingConnection);
    cxCheckBoxSchemaUpdateEnabled->setChecked(settings.SchemaUpdateEnabled);
    cxCheckBoxEventAlerterEnabled->setChecked(settings.EventAlerterEnabled);
    cxCheckBoxEventAlerterNotificationEnabled->setChecked(settings.EventAlerterNotificationEnabled);
    cxSpinEditPingInterval->setValue(settings.PingInterval);
    ActionDataSourceConnect->setEnabled(false);
    ActionDataSourceDisconnect->setEnabled(false);
    dxLayoutGroupConnection->setVisible(true);
    followModuleActions();
    const bool disconnected = ActionDataSourceConnect->isEnabled();
    dxLayoutGroupConnectionProperties->setEnabled(disconnected);
    dxLayoutItemCommonSQLFolderName->setEnabled(disconnected);
    dxLayoutItemSQLFolderName->setEnabled(disconnected);
    enable(cxCheckBoxDataSourceAutoReconnect, disconnected);
    enable(cxCheckBoxPingConnection, disconnected);
    enable(cxSpinEditPingInterval, disconnected && cxCheckBoxPingConnection->isChecked());
}

void TFrameSettingsDataSource::ActionOnChangeDriverNameExecute()
{
    const TFDConnectionSettings &settings = *FDatabase->GetConnectionSettings();
    const int kind = EngineKindOfDriver(settings.DriverID);
    dxLayoutControlMain->beginUpdate();
    dxLayoutGroupEditor->setVisible(true);
    struct Rows {
        Engine engine;
        bool odbc, database, schema, file, server, host;
        const char *advanced;
        bool login, editorRefresh;
    };
    static const Rows table[] = {
        {Engine::MSSQL, true, true, true, false, true, false, "Advanced:", true, true},
        {Engine::MySQL, false, true, true, false, true, false, "Advanced:", true, true},
        {Engine::ASA, true, true, false, true, true, true, "ODBC Advanced:", true, true},
        {Engine::SQLite, false, false, false, true, false, false, "Advanced:", false, false},
        {Engine::PostgreSQL, false, true, true, false, true, false, "Advanced:", true, false},
        {Engine::Other, true, true, false, false, false, false, "ODBC Advanced:", true, true},
    };
    const Rows *rows = nullptr;
    for (const Rows &candidate : table) {
        if (int(candidate.engine) == kind)
            rows = &candidate;
    }
    if (rows) {
        dxLayoutItemODBCDriver->setVisible(rows->odbc);
        dxLayoutItemDatabase->setVisible(rows->database);
        dxLayoutItemSchema->setVisible(rows->schema);
        dxLayoutItemDataSourceDatabaseFile->setVisible(rows->file);
        dxLayoutItemServer->setVisible(rows->server);
        dxLayoutItemHostName->setVisible(rows->host);
        dxLayoutItemODBCAdvanced->setCaption(QLatin1String(rows->advanced));
        dxLayoutItemODBCAdvanced->setVisible(true);
        dxLayoutItemUserName->setVisible(rows->login);
        dxLayoutItemPassword->setVisible(rows->login);
        dxLayoutGroupEditor->setVisible(rows->editorRefresh);
        dxLayoutGroupConnectionOptions->setVisible(true);
    }
    dxFormattedLabelDatabaseHelpURL->setMarkup(helpLink(kind));
    setComboText(cxComboBoxODBCDriver, settings.ODBCDriver);
    cxTextEditODBCAdvanced->setText(settings.ODBCAdvanced);
    cxButtonEditCommonSQLFolderName->setText(FDatabase->GetCommonSQLFolderName());
    cxButtonEditSQLFolderName->setText(FDatabase->GetSQLFolderName());
    cxButtonEditReportsFolderName->setText(FDatabase->GetReportsFolderName());
    cxButtonEditChartsFolderName->setText(FDatabase->GetChartsFolderName());
    cxButtonEditFastReportFolderName->setText(FDatabase->GetFastReportFolderName());
    Data::Connection probe;
    probe.setDriverName(settings.DriverID);
    UpdateBackupGroups(&probe);
    cxCheckBoxEventAlerterEnabled->setChecked(settings.EventAlerterEnabled);
    cxCheckBoxEventAlerterNotificationEnabled->setChecked(settings.EventAlerterNotificationEnabled);
    dxLayoutControlMain->endUpdate();
}

void TFrameSettingsDataSource::UpdateBackupGroups(Data::Connection *connection)
{
    const Engine engine = connection->rdbmsKind();
    switch (engine) {
    case Engine::ASA:
        dxLayoutGroupBackup->setVisible(true);
        dxLayoutGroupManualBackup->setVisible(true);
        cxButtonDataSourceCopy->setVisible(true);
        cxButton1->setVisible(true);
        dxLayoutGroupAutomaticBackup->setVisible(FDatabase->IsConnected() && FDatabase->HasDBAAuthority);
        break;
    case Engine::SQLite:
        dxLayoutGroupBackup->setVisible(true);
        dxLayoutGroupManualBackup->setVisible(true);
        cxButtonDataSourceCopy->setVisible(false);
        cxButton1->setVisible(false);
        dxLayoutGroupAutomaticBackup->setVisible(false);
        break;
    case Engine::MSSQL:
    case Engine::MySQL:
    case Engine::PostgreSQL:
    case Engine::Other:
        dxLayoutGroupBackup->setVisible(false);
        dxLayoutGroupManualBackup->setVisible(false);
        dxLayoutGroupAutomaticBackup->setVisible(false);
        break;
    default:
        dxLayoutGroupBackup->setVisible(false);
        break;
    }
}

void TFrameSettingsDataSource::ActionOnChangeODBCDriverExecute()
{
    ActionViewDataSourceInfo->trigger();
}

void TFrameSettingsDataSource::cxCheckBoxSchemaUpdateEnabledClick()
{
    FDatabase->SchemaUpdateEnabled = cxCheckBoxSchemaUpdateEnabled->isChecked();
    FDatabase->GetConnectionSettings()->SchemaUpdateEnabled = cxCheckBoxSchemaUpdateEnabled->isChecked();
}

void TFrameSettingsDataSource::cxCheckBoxEventAlerterNotificationEnabledClick()
{
    FDatabase->EventAlerterNotificationEnabled = cxCheckBoxEventAlerterNotificationEnabled->isChecked();
    FDatabase->GetConnectionSettings()->EventAlerterNotificationEnabled = cxCheckBoxEventAlerterNotificationEnabled->isChecked();
}

void TFrameSettingsDataSource::cxCheckBoxEventAlerterEnabledClick()
{
    FDatabase->SetEventAlerterEnabled(cxCheckBoxEventAlerterEnabled->isChecked());
    FDatabase->GetConnectionSettings()->EventAlerterEnabled = cxCheckBoxEventAlerterEnabled->isChecked();
}

// The ping finds a lost connection between statements and the automatic reconnect then asks
// whether to recover it: a shared server has both on, so each box sets its own option alone.
void TFrameSettingsDataSource::cxCheckBoxDataSourceAutoReconnectClick()
{
    FDatabase->GetConnectionSettings()->AutoReconnect = cxCheckBoxDataSourceAutoReconnect->isChecked();
}

void TFrameSettingsDataSource::cxCheckBoxPingConnectionClick()
{
    enable(cxSpinEditPingInterval, cxCheckBoxPingConnection->isChecked());
    FDatabase->GetConnectionSettings()->SetPingConnection(cxCheckBoxPingConnection->isChecked());
}

void TFrameSettingsDataSource::cxMRUEditServerPropertiesChange()
{
    cxMRUEditDatabase->setCurrentText(QString());
}

void TFrameSettingsDataSource::ActionDataSourceConnectExecute()
{
    StoreSettings();
    FDatabase->ActionDatabaseConnect->trigger();
    ActionViewDataSourceInfo->trigger();
}

void TFrameSettingsDataSource::ActionDataSourceDisconnectExecute()
{
    StoreSettings();
    FDatabase->ActionDatabaseDisconnect->trigger();
}

void TFrameSettingsDataSource::ActionOnConnectExecute()
{
    setComboText(cxMRUEditDataSourceDatabaseFile, FDatabase->GetConnectionSettings()->DatabaseFile);
    ActionViewDataSourceInfo->trigger();
    dxLayoutGroupConnectionProperties->setEnabled(false);
    dxLayoutItemCommonSQLFolderName->setEnabled(false);
    dxLayoutItemSQLFolderName->setEnabled(false);
    followModuleActions();
    enable(dxToggleSwitchAutomaticBackup, false);
    setKeepAliveEnabled(false);
    UpdateBackupGroups(FDatabase->GetConnection());
}

void TFrameSettingsDataSource::ActionOnDisconnectExecute()
{
    const bool connected = FDatabase->IsConnected();
    if (!connected && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QStringLiteral("Disconnect"), QStringLiteral("Disconnected"), TDMAlertWindowHelpers::ImageDatabase, false);
    FDQueryConnectionProperties->close();
    cxGridConnectionPropertiesDBTableView1->clearColumns();
    ActionViewDataSourceInfo->trigger();
    dxLayoutGroupConnectionProperties->setEnabled(!connected);
    dxLayoutItemCommonSQLFolderName->setEnabled(!connected);
    dxLayoutItemSQLFolderName->setEnabled(!connected);
    update();
    followModuleActions();
    enable(cxCheckBoxDataSourceAutoReconnect, !connected);
    enable(cxCheckBoxPingConnection, !connected);
    enable(cxSpinEditPingInterval, !connected && cxCheckBoxPingConnection->isChecked());
    enable(dxToggleSwitchAutomaticBackup, !connected);
    UpdateBackupGroups(FDatabase->GetConnection());
}

void TFrameSettingsDataSource::StoreSettings()
{
    TFDConnectionSettings &settings = *FDatabase->GetConnectionSettings();
    settings.SetDriverID(cxComboBoxDriverName->currentText());
    settings.ODBCDriver = cxComboBoxODBCDriver->currentText();
    settings.Database = cxMRUEditDatabase->currentText();
    settings.Schema = cxMRUEditSchema->currentText();
    settings.DatabaseFile = cxMRUEditDataSourceDatabaseFile->currentText();
    settings.HostName = cxMRUEditIPAddress->currentText();
    settings.Password = cxButtonEditPassword->text();
    settings.Server = cxMRUEditServer->currentText();
    settings.User_Name = cxMaskEditUserName->text();
    settings.ODBCAdvanced = cxTextEditODBCAdvanced->text();
    settings.AutoReconnect = cxCheckBoxDataSourceAutoReconnect->isChecked();
    settings.SetPingConnection(cxCheckBoxPingConnection->isChecked());
    settings.PingInterval = cxSpinEditPingInterval->value();
    settings.SetMonitorBy(cxComboBoxMonitorBy->currentText());
    settings.SetMonitorEnabled(cxCheckBoxMonitorEnabled->isChecked());
    settings.SetCommonSQLFolderName(cxButtonEditCommonSQLFolderName->text());
    settings.SetSQLFolderName(cxButtonEditSQLFolderName->text());
    settings.SetReportsFolderName(cxButtonEditReportsFolderName->text());
    settings.SetChartsFolderName(cxButtonEditChartsFolderName->text());
    settings.SetFastReportFolderName(cxButtonEditFastReportFolderName->text());
    settings.SchemaUpdateEnabled = cxCheckBoxSchemaUpdateEnabled->isChecked();
    settings.EventAlerterEnabled = cxCheckBoxEventAlerterEnabled->isChecked();
    settings.EventAlerterNotificationEnabled = cxCheckBoxEventAlerterNotificationEnabled->isChecked();
    settings.SetEditorRefreshInterval(cxCheckBoxRefreshEnabled->isChecked() ? cxSpinEditEditorRefreshInterval->value() : 0);
    settings.ConnectOnStartup = cxCheckBoxDataSourceConnectOnStartup->isChecked();
    settings.PromptOnDisconnect = cxCheckBoxDataSourcePromptDisconnect->isChecked();
    settings.PromptForBackupOnDisconnect = cxCheckBoxDataSourcePromptBackup->isChecked();
    if (QFileInfo(cxButtonEditDataSourceBackupFolder->text()).isDir())
        settings.BackupFolder = cxButtonEditDataSourceBackupFolder->text();
    settings.BackupCommandFileName = cxButtonEditDataSourceBackupScriptFileName->text();
    settings.Save();
}

void TFrameSettingsDataSource::PrintPreview()
{
    // What the user unmasked for a moment is never printed.
    cxButtonEditPassword->setEchoMode(QLineEdit::Password);
    PreviewPagePrint(dxLayoutControlMain->widget() ? dxLayoutControlMain->widget() : dxLayoutControlMain, QStringLiteral("Data Source"), this);
}
