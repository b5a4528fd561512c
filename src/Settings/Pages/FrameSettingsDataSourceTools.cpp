/*
 * Builds the Tools and debug groups of the data source settings page and handles their controls:
 * backups, editor refresh, monitoring, SysTab clean-up and picture conversion. createToolsView and
 * createDebugGroup make the controls, and ActionViewDataSourceToolsExecute loads stored values
 * into the tools. Loading sets off some of the handlers that a user's edit would, and
 * FTogglingBackup keeps the automatic backup switch from acting on that. The schedule is saved
 * through FDBSettings, while folders, command file and monitoring go to the object from
 * GetConnectionSettings. The backup itself is left to an action of FDatabase. ConvertImagesToJpeg
 * is a free function that works on whichever connection it is given.
 */
#include "Settings/Pages/FrameSettingsDataSource.h"

#include <QAction>
#include <QBuffer>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include "Database/DMDatabase.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Settings/Pages/SettingsPageTitle.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/DBSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"

namespace {

// Serves both as the stored interval that means "daily" and as the modulus when minutes are turned
// into a clock time.
constexpr int MinutesPerDay = 1440;

// A time editor's value as minutes, or minutes as its value.
int minutesOf(const QTime &time)
{
    // 12:30 gives 750. The largest value a time editor can hold, 23:59, gives 1439, so a full day
    // cannot be typed and needs the daily check box.
    return time.hour() * 60 + time.minute();
}

QTime timeOfMinutes(int minutes)
{
    // The remainder keeps the value within one day: 750 gives 12:30, and 1440 gives 00:00, the
    // same as 0. Callers that must tell a full day from zero have to check before converting.
    return QTime(0, 0).addSecs(60 * (minutes % MinutesPerDay));
}

// Puts controls side by side in the order of the list, so that a layout item can hold them as one
// widget. The layout makes the row their parent, whatever parent they were created with.
QWidget *rowOf(QWidget *parent, std::initializer_list<QWidget *> controls)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *control : controls)
        layout->addWidget(control);
    // The stretch takes up the spare width and keeps the controls together at the left.
    layout->addStretch(1);
    return row;
}

} // namespace

// Makes the tools with their starting values and connections. The actions, FFolderUtils and
// FDatabase are used at once for texts and editors, so they must exist before this call. Stored
// settings are not read here; ActionViewDataSourceToolsExecute does that.
void TFrameSettingsDataSource::createToolsView(Ui::LayoutGroup *top)
{
    dxLayoutGroupTools = top->addGroup(QStringLiteral("dxLayoutGroupTools"), QStringLiteral("Tools"));
    dxLayoutGroupBackup = dxLayoutGroupTools->addGroup(QStringLiteral("dxLayoutGroupBackup"), QStringLiteral("Remove This Border"));
    dxLayoutGroupManualBackup = dxLayoutGroupBackup->addGroup(QStringLiteral("dxLayoutGroupManualBackup"), QStringLiteral("Manual backup"));
    cxButtonEditDataSourceBackupFolder = folderEditor("cxButtonEditDataSourceBackupFolder");
    // static_cast checks nothing at run time, so the repository item has to go on producing a
    // QLineEdit. Another editor type would compile and then misbehave.
    cxButtonEditDataSourceBackupScriptFileName = static_cast<QLineEdit *>(FFolderUtils->cxEditRepositoryFolderUtilsFileName->createEditor(this));
    cxButtonEditDataSourceBackupScriptFileName->setObjectName(QStringLiteral("cxButtonEditDataSourceBackupScriptFileName"));
    dxLayoutGroupManualBackup->addItem(QStringLiteral("dxLayoutItemBackupFolder"), QStringLiteral("Folder:"), cxButtonEditDataSourceBackupFolder);
    dxLayoutGroupManualBackup->addItem(QStringLiteral("dxLayoutItemBackupScriptFileName"), QStringLiteral("Command file name:"), cxButtonEditDataSourceBackupScriptFileName)
        ->setVisible(false);
    // The caption is copied from the action now, so a later change of the action's text does not
    // reach the button. A click goes through trigger, which does nothing while the action is
    // disabled.
    cxButtonDataSourceBackup = new QPushButton(ActionDataSourceBackup->text(), this);
    cxButtonDataSourceBackup->setObjectName(QStringLiteral("cxButtonDataSourceBackup"));
    connect(cxButtonDataSourceBackup, &QPushButton::clicked, ActionDataSourceBackup, &QAction::trigger);
    cxButtonDataSourceCopy = new QPushButton(FDatabase->ActionDatabaseCopy->text(), this);
    cxButtonDataSourceCopy->setObjectName(QStringLiteral("cxButtonDataSourceCopy"));
    connect(cxButtonDataSourceCopy, &QPushButton::clicked, FDatabase->ActionDatabaseCopy, &QAction::trigger);
    cxButton1 = new QPushButton(FDatabase->ActionDatabaseTruncateLog->text(), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    connect(cxButton1, &QPushButton::clicked, FDatabase->ActionDatabaseTruncateLog, &QAction::trigger);
    // Copy and Truncate Log stay disabled in this version of the page.
    cxButtonDataSourceCopy->setEnabled(false);
    cxButton1->setEnabled(false);
    dxLayoutGroupManualBackup->addItem(QStringLiteral("dxLayoutGroupBackupButtons"), QString(), rowOf(this, {cxButtonDataSourceBackup, cxButtonDataSourceCopy, cxButton1}))
        ->setCaptionVisible(false);
    cxCheckBoxDataSourcePromptBackup = new QCheckBox(QStringLiteral("Prompt user to backup before disconnecting from Data Source"), this);
    cxCheckBoxDataSourcePromptBackup->setObjectName(QStringLiteral("cxCheckBoxDataSourcePromptBackup"));
    dxLayoutGroupManualBackup->addItem(QStringLiteral("dxLayoutItemPromptBackup"), QString(), cxCheckBoxDataSourcePromptBackup)->setCaptionVisible(false);

    dxLayoutGroupAutomaticBackup = dxLayoutGroupBackup->addGroup(QStringLiteral("dxLayoutGroupAutomaticBackup"), QStringLiteral("Automatic backup"));
    dxToggleSwitchAutomaticBackup = new QCheckBox(QStringLiteral("Off"), this);
    dxToggleSwitchAutomaticBackup->setObjectName(QStringLiteral("dxToggleSwitchAutomaticBackup"));
    // Connected before the handler below, so the caption changes first. It ignores FTogglingBackup
    // on purpose: "On" or "Off" must also follow when code sets the switch.
    connect(dxToggleSwitchAutomaticBackup, &QCheckBox::toggled, dxToggleSwitchAutomaticBackup,
            [this](bool on) { dxToggleSwitchAutomaticBackup->setText(on ? QStringLiteral("On") : QStringLiteral("Off")); });
    // toggled is emitted for changes made by code as well as by the user, which is why the handler
    // starts by testing FTogglingBackup.
    Ui::ConnectShowingErrors(dxToggleSwitchAutomaticBackup, &QCheckBox::toggled, this, &TFrameSettingsDataSource::dxToggleSwitchAutomaticBackupPropertiesChange);
    dxLayoutGroupAutomaticBackup->addItem(QStringLiteral("dxLayoutItemAutomaticBackup"), QString(), dxToggleSwitchAutomaticBackup)->setCaptionVisible(false);
    cxButtonEditAutomaticBackupFolder = folderEditor("cxButtonEditAutomaticBackupFolder");
    // textChanged also fires when the view loads the stored folder, so loading passes that folder
    // on to the connection settings without a separate step.
    connect(cxButtonEditAutomaticBackupFolder, &QLineEdit::textChanged, this, &TFrameSettingsDataSource::cxButtonEditAutomaticBackupFolderPropertiesChange);
    dxLayoutGroupAutomaticBackup->addItem(QStringLiteral("dxLayoutItemAutomaticBackupFolder"), QStringLiteral("Folder:"), cxButtonEditAutomaticBackupFolder);
    cxTimeEditBackupStartTime = new QTimeEdit(this);
    cxTimeEditBackupStartTime->setObjectName(QStringLiteral("cxTimeEditBackupStartTime"));
    cxTimeEditBackupStartTime->setDisplayFormat(QStringLiteral("HH:mm"));
    dxLayoutLabeledItemStartTime = new QLabel(QStringLiteral("24-hour format (i.e. 00:00 is midnight,18:00 is 6:00 pm)"), this);
    dxLayoutGroupAutomaticBackup->addItem(QStringLiteral("dxLayoutItemStartTime"), QStringLiteral("Start time:"), rowOf(this, {cxTimeEditBackupStartTime, dxLayoutLabeledItemStartTime}));
    // Starts at 12:00, which is 720 minutes, so the interval is not zero before any setting has
    // been loaded. An interval of zero would not be scheduled.
    cxTimeEditBackupInterval = new QTimeEdit(QTime(12, 0), this);
    cxTimeEditBackupInterval->setObjectName(QStringLiteral("cxTimeEditBackupInterval"));
    cxTimeEditBackupInterval->setDisplayFormat(QStringLiteral("HH:mm"));
    dxLayoutLabeledItemInterval = new QLabel(QStringLiteral("hours and minutes"), this);
    cxCheckBoxBackupDaily = new QCheckBox(QStringLiteral("Daily (every 24 hours)"), this);
    cxCheckBoxBackupDaily->setObjectName(QStringLiteral("cxCheckBoxBackupDaily"));
    // This too reacts to changes made by code: loading a daily interval runs the handler and
    // resets the interval editor.
    Ui::ConnectShowingErrors(cxCheckBoxBackupDaily, &QCheckBox::toggled, this, &TFrameSettingsDataSource::cxCheckBoxBackupDailyPropertiesChange);
    dxLayoutGroupAutomaticBackup->addItem(QStringLiteral("dxLayoutItemInterval"), QStringLiteral("Interval:"),
                                          rowOf(this, {cxTimeEditBackupInterval, dxLayoutLabeledItemInterval, cxCheckBoxBackupDaily}));

    dxLayoutGroupEditor = dxLayoutGroupTools->addGroup(QStringLiteral("dxLayoutGroupEditor"), QStringLiteral("Automatic Editor refresh"));
    cxSpinEditEditorRefreshInterval = new QSpinBox(this);
    cxSpinEditEditorRefreshInterval->setObjectName(QStringLiteral("cxSpinEditEditorRefreshInterval"));
    // Zero is allowed only while refreshing is off. The check box handler raises the minimum when
    // it is switched on.
    cxSpinEditEditorRefreshInterval->setRange(0, 60000);
    cxSpinEditEditorRefreshInterval->setSingleStep(1000);
    cxSpinEditEditorRefreshInterval->setValue(60000);
    cxSpinEditEditorRefreshInterval->setEnabled(false);
    cxCheckBoxRefreshEnabled = new QCheckBox(QStringLiteral("Enabled"), this);
    cxCheckBoxRefreshEnabled->setObjectName(QStringLiteral("cxCheckBoxRefreshEnabled"));
    Ui::ConnectShowingErrors(cxCheckBoxRefreshEnabled, &QCheckBox::toggled, this, &TFrameSettingsDataSource::cxCheckBoxRefreshEnabledPropertiesChange);
    dxLayoutGroupEditor->addItem(QStringLiteral("dxLayoutItemEditorRefresh"), QStringLiteral("Refresh interval:"),
                                 rowOf(this, {cxSpinEditEditorRefreshInterval, new QLabel(QStringLiteral("ms"), this), cxCheckBoxRefreshEnabled}));

    dxLayoutGroupMonitoring = dxLayoutGroupTools->addGroup(QStringLiteral("dxLayoutGroupMonitoring"), QStringLiteral("Monitoring"));
    dxLayoutGroupMonitoring->addItem(QStringLiteral("dxLayoutLabeledItemMonitoring"), QString(),
                                     new QLabel(QStringLiteral("Monitoring settings will not be changed while the Connection is active."), this))
        ->setCaptionVisible(false);
    cxComboBoxMonitorBy = new QComboBox(this);
    cxComboBoxMonitorBy->setObjectName(QStringLiteral("cxComboBoxMonitorBy"));
    // These texts are values and not just labels: the handler passes the chosen one to
    // SetMonitorBy, and loading looks the stored one up among them. Changing or translating them
    // would break that match.
    cxComboBoxMonitorBy->addItems({QStringLiteral("FlatFile"), QStringLiteral("Remote")});
    cxCheckBoxMonitorEnabled = new QCheckBox(QStringLiteral("Enabled"), this);
    cxCheckBoxMonitorEnabled->setObjectName(QStringLiteral("cxCheckBoxMonitorEnabled"));
    dxLayoutGroupMonitoring->addItem(QStringLiteral("dxLayoutItemMonitorBy"), QStringLiteral("Monitor by:"), rowOf(this, {cxComboBoxMonitorBy, cxCheckBoxMonitorEnabled}));
    // activated, and clicked on the next line, are emitted for the user's actions only. Loading
    // the view with setCurrentIndex and setChecked therefore does not write the settings back.
    Ui::ConnectShowingErrors(cxComboBoxMonitorBy, &QComboBox::activated, this, &TFrameSettingsDataSource::cxComboBoxMonitorByPropertiesChange);
    Ui::ConnectShowingErrors(cxCheckBoxMonitorEnabled, &QCheckBox::clicked, this, &TFrameSettingsDataSource::cxCheckBoxMonitorEnabledPropertiesChange);
    dxLayoutGroupTools->setVisible(false);
}

// Makes the hidden group with the connection parameters, the session list, the SysTab grid and the
// picture conversion. The view of the current connection writes into controls made here, even
// while the group is hidden.
void TFrameSettingsDataSource::createDebugGroup(Ui::LayoutGroup *top)
{
    dxLayoutGroupConnectionDebug = top->addGroup(QStringLiteral("dxLayoutGroupConnectionDebug"), QString());
    cxLabelDataSourceParams = new QLabel(this);
    cxLabelDataSourceParams->setObjectName(QStringLiteral("cxLabelDataSourceParams"));
    dxLayoutGroupConnectionDebug->addItem(QStringLiteral("dxLayoutItemParams"), QStringLiteral("Parameters:"), cxLabelDataSourceParams);

    Ui::LayoutGroup *active = dxLayoutGroupConnectionDebug->addGroup(QStringLiteral("dxLayoutGroupActiveConnections"), QStringLiteral("Active Connections"));
    FDQueryConnectionProperties = new Data::Query(this);
    FDQueryConnectionProperties->setObjectName(QStringLiteral("FDQueryConnectionProperties"));
    FDQueryConnectionProperties->setCachedUpdates(true);
    // The data source links query and grid; the query starts without a statement and gets one when
    // the connection view is filled.
    DataSourceConnectionProperties = new Data::DataSource(FDQueryConnectionProperties, this);
    cxGridConnectionPropertiesDBTableView1 = new Ui::GridTableView(this);
    cxGridConnectionPropertiesDBTableView1->setObjectName(QStringLiteral("cxGridConnectionPropertiesDBTableView1"));
    cxGridConnectionPropertiesDBTableView1->options.editing = false;
    cxGridConnectionPropertiesDBTableView1->options.deleting = false;
    cxGridConnectionPropertiesDBTableView1->options.quickCustomization = true;
    cxGridConnectionPropertiesDBTableView1->setDataSource(DataSourceConnectionProperties);
    cxGridConnectionPropertiesDBTableView1->setMinimumHeight(160);
    active->addItem(QStringLiteral("dxLayoutItemConnectionProperties"), QString(), cxGridConnectionPropertiesDBTableView1)->setCaptionVisible(false);
    // Has to be connected before the query is first opened, as the grid gets its columns in this
    // handler.
    connect(FDQueryConnectionProperties, &Data::Dataset::afterOpen, this, &TFrameSettingsDataSource::FDQueryConnectionPropertiesAfterOpen);

    dxLayoutGroupSysTab = dxLayoutGroupConnectionDebug->addGroup(QStringLiteral("dxLayoutGroupSysTab"), QStringLiteral("SysTab"));
    cxGridSysTabDBTableView1 = new Ui::GridTableView(this);
    cxGridSysTabDBTableView1->setObjectName(QStringLiteral("cxGridSysTabDBTableView1"));
    cxGridSysTabDBTableView1->options.editing = false;
    cxGridSysTabDBTableView1->options.appending = false;
    cxGridSysTabDBTableView1->setMinimumHeight(160);
    dxLayoutGroupSysTab->addItem(QStringLiteral("dxLayoutItemSysTab"), QString(), cxGridSysTabDBTableView1)->setCaptionVisible(false);
    // Makes a button whose click runs a method of this page. Going through ConnectShowingErrors
    // and not a plain connect keeps these handlers in line with the other controls of the page
    // that may raise errors.
    auto button = [this](const char *name, const QString &caption, void (TFrameSettingsDataSource::*handler)()) {
        auto *control = new QPushButton(caption, this);
        control->setObjectName(QLatin1String(name));
        control->setToolTip(caption);
        Ui::ConnectShowingErrors(control, &QPushButton::clicked, this, handler);
        return control;
    };
    cxButtonSysTabDeleteAll = button("cxButtonSysTabDeleteAll", QStringLiteral("Delete All"), &TFrameSettingsDataSource::cxButtonSysTabDeleteAllClick);
    cxButtonDeleteTableInfo = button("cxButtonDeleteTableInfo", QStringLiteral("Delete Table Info"), &TFrameSettingsDataSource::cxButtonDeleteTableInfoClick);
    cxButtonDropAllTriggers = button("cxButtonDropAllTriggers", QStringLiteral("Drop Triggers"), &TFrameSettingsDataSource::cxButtonDropAllTriggersClick);
    dxLayoutGroupSysTab->addItem(QStringLiteral("dxLayoutGroupSysTabButtons"), QString(), rowOf(this, {cxButtonSysTabDeleteAll, cxButtonDeleteTableInfo, cxButtonDropAllTriggers}))
        ->setCaptionVisible(false);

    dxLayoutGroupConvertImage = dxLayoutGroupConnectionDebug->addGroup(QStringLiteral("dxLayoutGroupConvertImage"), QStringLiteral("Convert Image to JPEG"));
    // Despite its name this editor takes a whole select statement, which is run as typed. The rows
    // it returns are the ones converted.
    cxTextEditTableName = new QLineEdit(this);
    cxTextEditTableName->setObjectName(QStringLiteral("cxTextEditTableName"));
    cxTextEditColName = new QLineEdit(this);
    cxTextEditColName->setObjectName(QStringLiteral("cxTextEditColName"));
    dxLayoutGroupConvertImage->addItem(QStringLiteral("dxLayoutItemTableName"), QStringLiteral("Select statement:"), cxTextEditTableName);
    dxLayoutGroupConvertImage->addItem(QStringLiteral("dxLayoutItemColName"), QStringLiteral("Column to convert:"), cxTextEditColName);
    cxButton2 = new QPushButton(ActionImageToJPEG->text(), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton2->setFixedWidth(180);
    connect(cxButton2, &QPushButton::clicked, ActionImageToJPEG, &QAction::trigger);
    dxLayoutGroupConvertImage->addItem(QStringLiteral("dxLayoutItemConvert"), QString(), cxButton2)->setCaptionVisible(false);
    // Each grid's navigator prints the grid itself; its own handling of that button is skipped.
    const QIcon printIcon = MenuImages ? MenuImages->MainMenu->icon(2) : QIcon();
    // Pairs a grid with the title its print preview gets, so that one loop can set up both.
    struct PrintedGrid {
        Ui::GridTableView *view;
        QString caption;
    };
    for (const PrintedGrid &grid : {PrintedGrid{cxGridConnectionPropertiesDBTableView1, QStringLiteral("Active Connection Properties")},
                                    PrintedGrid{cxGridSysTabDBTableView1, QStringLiteral("SysTab")}}) {
        grid.view->setNavigatorVisible(true);
        // The returned index identifies the new button later in the click handler, which is called
        // for the other navigator buttons too.
        const int printButton = grid.view->addNavigatorCustomButton(QStringLiteral("Print..."), printIcon);
        // The view and caption are copied to locals for the lambda to capture by value. The list
        // being looped over is temporary, so a reference to its element would dangle by the time a
        // button is clicked.
        Ui::GridTableView *view = grid.view;
        const QString caption = grid.caption;
        view->onNavigatorButtonClick = [this, view, caption, printButton](int buttonIndex, bool &handled) {
            // Leaving handled untouched lets the navigator do its usual work for the other
            // buttons.
            if (buttonIndex != printButton)
                return;
            handled = true;
            PreviewPagePrint(view, caption, this);
        };
    }
    // Comes last and hides the whole group; ActionViewDebugInfoExecute shows it when its action is
    // checked.
    dxLayoutGroupConnectionDebug->setVisible(false);
}

// Locks or frees the schedule's editors together. The interval has a second condition: it stays
// locked while the daily box is checked, because its value is not used then.
void TFrameSettingsDataSource::setBackupScheduleEditorsEnabled(bool enabled)
{
    enable(cxButtonEditAutomaticBackupFolder, enabled);
    for (QWidget *control : {static_cast<QWidget *>(cxTimeEditBackupStartTime), static_cast<QWidget *>(dxLayoutLabeledItemStartTime),
                             static_cast<QWidget *>(cxCheckBoxBackupDaily)})
        control->setEnabled(enabled);
    const bool interval = enabled && !cxCheckBoxBackupDaily->isChecked();
    cxTimeEditBackupInterval->setEnabled(interval);
    dxLayoutLabeledItemInterval->setEnabled(interval);
}

// Loads the stored settings and sets which controls can be used. Backups can be switched only
// while connected, whereas editor refresh and monitoring can be changed only while disconnected.
void TFrameSettingsDataSource::ActionViewDataSourceToolsExecute()
{
    const bool connected = FDatabase->IsConnected();
    {
        // setChecked emits toggled if the state changes. Without the flag, merely showing the view
        // would schedule or cancel a backup and save the settings.
        FTogglingBackup = true;
        dxToggleSwitchAutomaticBackup->setChecked(FDBSettings->AutomaticBackupEnabled);
        FTogglingBackup = false;
    }
    enable(dxToggleSwitchAutomaticBackup, connected);
    cxButtonEditAutomaticBackupFolder->setText(FDBSettings->AutomaticBackupFolder);
    // A stored text that does not read as HH:mm gives an invalid time, which the editor ignores,
    // keeping the time it had.
    cxTimeEditBackupStartTime->setTime(QTime::fromString(FDBSettings->AutomaticBackupStartTime, QStringLiteral("HH:mm")));
    // 1440 is shown through the check box, since as a clock time it would read 00:00. Other values
    // go into the editor, for example 90 as 01:30.
    if (FDBSettings->AutomaticBackupInterval == MinutesPerDay) {
        cxCheckBoxBackupDaily->setChecked(true);
    } else {
        cxCheckBoxBackupDaily->setChecked(false);
        cxTimeEditBackupInterval->setTime(timeOfMinutes(FDBSettings->AutomaticBackupInterval));
    }
    // The schedule can be edited unless the connected database has one running.
    // IsPeriodicBackupScheduled is asked only while connected, because the left side is tested
    // first.
    setBackupScheduleEditorsEnabled(!(connected && FDatabase->IsPeriodicBackupScheduled()));
    const QString monitorBy = FDatabase->GetConnectionSettings()->GetMonitorBy();
    // A stored value that is not in the list gives index -1, which leaves the box with nothing
    // selected.
    cxComboBoxMonitorBy->setCurrentIndex(cxComboBoxMonitorBy->findText(monitorBy));
    cxCheckBoxMonitorEnabled->setChecked(FDatabase->GetConnectionSettings()->GetMonitorEnabled());
    dxLayoutGroupEditor->setEnabled(!connected);
    dxLayoutGroupMonitoring->setEnabled(!connected);
}

int TFrameSettingsDataSource::backupIntervalMinutes() const
{
    // The daily box wins over the editor, which shows 00:00 while the box is checked and would
    // otherwise count as zero minutes.
    return cxCheckBoxBackupDaily->isChecked() ? MinutesPerDay : minutesOf(cxTimeEditBackupInterval->time());
}

// Passes the switch's new state to the database, then asks what is really scheduled and makes the
// switch, the saved settings and the editors follow that answer. The wish of the user and the
// result may differ, for example when no connection is open.
void TFrameSettingsDataSource::dxToggleSwitchAutomaticBackupPropertiesChange()
{
    // The change came from code that is bringing the switch in line, so there is nothing to
    // schedule or save.
    if (FTogglingBackup)
        return;
    int interval = backupIntervalMinutes();
    // The same format is used to read the setting back, so both places have to change together.
    const QString startTime = cxTimeEditBackupStartTime->time().toString(QStringLiteral("HH:mm"));
    // An interval of zero is not sent. With no backup scheduled before, turning the switch on with
    // 00:00 leaves none scheduled, and the switch goes back to off below.
    if (interval != 0)
        FDatabase->SchedulePeriodicBackup(dxToggleSwitchAutomaticBackup->isChecked(), startTime, QString::number(interval));
    else
        interval = 0;
    const bool scheduled = FDatabase->IsConnected() && FDatabase->IsPeriodicBackupScheduled();
    if (dxToggleSwitchAutomaticBackup->isChecked() != scheduled) {
        // Setting the switch back emits toggled again. The flag stops that second call from
        // scheduling once more.
        FTogglingBackup = true;
        dxToggleSwitchAutomaticBackup->setChecked(scheduled);
        FTogglingBackup = false;
    }
    // Stores the outcome, not the position the user clicked, so the next load shows what was in
    // force.
    FDBSettings->AutomaticBackupEnabled = scheduled;
    // The folder typed since the view was shown is kept, as it is the one the event uses.
    FDBSettings->AutomaticBackupFolder = cxButtonEditAutomaticBackupFolder->text();
    FDBSettings->AutomaticBackupStartTime = startTime;
    FDBSettings->AutomaticBackupInterval = interval;
    FDBSettings->Save();
    // While a backup is scheduled its editors are locked; it has to be switched off before the
    // times can be changed.
    setBackupScheduleEditorsEnabled(!scheduled);
}

void TFrameSettingsDataSource::cxCheckBoxBackupDailyPropertiesChange()
{
    if (cxCheckBoxBackupDaily->isChecked())
        cxTimeEditBackupInterval->setTime(QTime(0, 0));
    // isEnabled is also false when a parent widget is disabled. The test keeps the interval locked
    // if the box changes while the schedule itself is locked.
    cxTimeEditBackupInterval->setEnabled(!cxCheckBoxBackupDaily->isChecked() && cxCheckBoxBackupDaily->isEnabled());
    dxLayoutLabeledItemInterval->setEnabled(cxTimeEditBackupInterval->isEnabled());
}

void TFrameSettingsDataSource::cxButtonEditAutomaticBackupFolderPropertiesChange()
{
    // Runs on each change of the text, typed or loaded, so the connection settings keep up with
    // the editor. FDBSettings gets the folder only when the switch is used.
    FDatabase->GetConnectionSettings()->AutomaticBackupFolder = cxButtonEditAutomaticBackupFolder->text();
}

void TFrameSettingsDataSource::cxButtonEditDataSourceBackupScriptFileNameClick()
{
    // The dialog belongs to FDMSystem and not to this page, so the filter is set before each use.
    Ui::FileDialog *dialog = FDMSystem->OpenDialog1;
    dialog->setFilter(QStringLiteral("SQL (*.sql)|*.sql|Text (*.txt)|*.txt|All files (*.*)|*.*"));
    // Cancelling leaves both the setting and the editor as they were.
    if (!dialog->execute(window()))
        return;
    FDatabase->GetConnectionSettings()->BackupCommandFileName = dialog->fileName();
    cxButtonEditDataSourceBackupScriptFileName->setText(dialog->fileName());
}

void TFrameSettingsDataSource::cxCheckBoxRefreshEnabledPropertiesChange()
{
    const bool on = cxCheckBoxRefreshEnabled->isChecked();
    // The minimum is changed before the value. When switching off, the value 0 would otherwise be
    // raised to the minimum of 10000. Switching on gives the slowest refresh, 60000, and the user
    // can go down to 10000.
    cxSpinEditEditorRefreshInterval->setMinimum(on ? 10000 : 0);
    cxSpinEditEditorRefreshInterval->setValue(on ? cxSpinEditEditorRefreshInterval->maximum() : 0);
    cxSpinEditEditorRefreshInterval->setEnabled(on);
}

void TFrameSettingsDataSource::cxComboBoxMonitorByPropertiesChange()
{
    FDatabase->GetConnectionSettings()->SetMonitorBy(cxComboBoxMonitorBy->currentText());
}

void TFrameSettingsDataSource::cxCheckBoxMonitorEnabledPropertiesChange()
{
    FDatabase->GetConnectionSettings()->SetMonitorEnabled(cxCheckBoxMonitorEnabled->isChecked());
}

// Makes sure there is a folder, hands it to the connection settings and starts the backup.
// Answering No ends the method with no setting changed.
void TFrameSettingsDataSource::ActionDataSourceBackupExecute()
{
    // The text is read once, so the folder that is checked, created and stored is the same one.
    const QString folder = cxButtonEditDataSourceBackupFolder->text();
    // Only a folder that is not there is offered to be made; what else keeps a backup out (a file
    // of that name, a folder that takes no files) the backup tells.
    if (!QFileInfo::exists(folder)) {
        const int answer = Ui::MessageDlg(QStringLiteral("The backup folder does not exist.\n\nWould you like to create it?"),
                                          Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo);
        if (answer != Ui::mrYes)
            return;
        // An empty text counts as a folder that does not exist, so it gets past the question and
        // is refused here. mkpath creates missing parent folders too.
        if (folder.isEmpty() || !QDir().mkpath(folder))
            throw VdError(QStringLiteral("Cannot create the backup folder %1").arg(QDir::toNativeSeparators(folder)));
    }
    // The folder has to be stored before the trigger, since trigger runs directly connected
    // handlers before it returns.
    FDatabase->GetConnectionSettings()->BackupFolder = folder;
    FDatabase->ActionDatabaseBackup->trigger();
}

void TFrameSettingsDataSource::cxButtonSysTabDeleteAllClick()
{
    // This handler and the next differ only in the number that selects the rows. The refresh
    // afterwards reloads the query, so that deleted rows do not stay on show.
    FDatabase->DeleteSysTabRowsByType(0);
    FDatabase->QuerySysTab->refresh();
}

void TFrameSettingsDataSource::cxButtonDeleteTableInfoClick()
{
    FDatabase->DeleteSysTabRowsByType(1);
    FDatabase->QuerySysTab->refresh();
}

void TFrameSettingsDataSource::cxButtonDropAllTriggersClick()
{
    FDatabase->DropAllTriggers();
}

void TFrameSettingsDataSource::ActionImageToJPEGExecute()
{
    ConvertImagesToJpeg(FDatabase->GetConnection(), cxTextEditTableName->text(), cxTextEditColName->text());
}

// Replaces the bitmaps in one column of the selected rows by smaller JPEG pictures, in place. A
// column that is missing or not a blob ends the call without a message or a change. Rows are
// posted one by one, so when a later row raises an error, the earlier ones have already been
// posted.
void ConvertImagesToJpeg(Data::Connection *connection, const QString &selectStatement, const QString &columnName)
{
    Data::Query query;
    query.setConnection(connection);
    query.setSql(selectStatement);
    query.open();
    Data::Field *field = query.findField(columnName);
    if (!field || field->dataType() != Data::FieldType::Blob)
        return;
    // The field object is fetched once before the loop and gives the value of whichever row the
    // query stands on.
    for (query.first(); !query.eof(); query.next()) {
        QImage bitmap;
        // Only BMP data is accepted, so an empty picture raises the error, and so does one already
        // turned into JPEG. A second run over converted rows therefore stops at the first of them.
        if (!bitmap.loadFromData(field->value().toByteArray(), "BMP"))
            throw VdError(QStringLiteral("The picture of row %1 is not a bitmap").arg(query.recNo()));
        // Both sides shrink to three quarters: 800 by 600 becomes 600 by 450. Multiplying before
        // dividing keeps the rounding small: 103 gives 309 / 4 = 77, while 103 / 4 * 3 would give
        // 75. The ratio is already right, so it need not be enforced again.
        const QImage scaled = bitmap.scaled(bitmap.width() * 3 / 4, bitmap.height() * 3 / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray jpeg;
        // The buffer writes straight into jpeg, so the array holds the finished picture as soon as
        // save returns.
        QBuffer stream(&jpeg);
        stream.open(QIODevice::WriteOnly);
        scaled.save(&stream, "JPEG");
        // The row is put into edit state before the field changes, and post closes that edit
        // before the loop moves on.
        query.edit();
        field->setValue(jpeg);
        query.post();
    }
}
