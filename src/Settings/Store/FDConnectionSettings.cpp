/*
 * Holds the connection settings of one data source and keeps them in step with that source's group
 * in the settings store. Construction either loads a known data source or defines a new one, from
 * an older ODBC source or as a SQLite database, and then announces the SQL folders as the current
 * ones. Choosing another driver resets the connection members and fills in that driver's defaults,
 * which reach the store only with Save. The folder and monitor setters, by contrast, write at once
 * and tell the group what was written. The password has its own load and save path, because its
 * stored form differs from the value in memory.
 */
#include "Settings/Store/FDConnectionSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Database/Helpers/Dbhelpers.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Sys/Desktop/OdbcDataSources.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Sys/Security/SecretProtection.h"
#include "Settings/Store/DMAppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/SettingsGroup.h"
#include "Settings/Store/ShippedFiles.h"

namespace {

const QString legacyDataSourceName = QStringLiteral("Vendrel1");
// Serves as the ODBC driver name and also as the name of the folder that LegacyFolder uses.
const QString legacyODBCDriver = QStringLiteral("Adaptive Server Anywhere 8.0");

// The default password of the legacy "dba" login is a setting of the installation, never a
// value of the program.
QString legacyDefaultPassword()
{
    // An unset variable gives an empty text, so the new definition then starts without a password.
    return qEnvironmentVariable("VENDREL_LEGACY_DBA_PASSWORD");
}


} // namespace

// The store is opened in the initialiser list, outside the try block of LoadOrCreate, so an
// AppSettingsError raised there leaves the constructor. An empty name stands for the group
// "DataSource", and m_dataSourceName takes the name back from the group so that both agree.
TFDConnectionSettings::TFDConnectionSettings(const QString &dataSourceName)
    : DriverID(QStringLiteral("SQLite")),
      m_store(std::make_unique<TDMAppSettings>()),
      m_folderUtils(std::make_unique<TDMFolderUtils>()),
      m_group(std::make_unique<TSettingsGroup>(*m_store, dataSourceName.isEmpty() ? QStringLiteral("DataSource") : dataSourceName)),
      m_dataSourceName(m_group->name())
{
    // Set before loading because ResetDefaults leaves these two members alone, and a missing key
    // then keeps the values given here.
    CommonSQLFolderName = DataFolder() + QStringLiteral("/SQL");
    FastReportFolderName = DataFolder() + QStringLiteral("/FastReport");
    LoadOrCreate();
    // Done after loading, so that the current folders are those of the store or of the new
    // definition.
    SetCurrentCommonSQLFolder(CommonSQLFolderName);
    SetCurrentSQLFolder(GetSQLFolderPath());
}

TFDConnectionSettings::~TFDConnectionSettings() = default;

QString TFDConnectionSettings::DataFolder() const
{
    return m_folderUtils->GetDataFolder();
}

// Changes members only; the stored rows stay until Save or a setter writes them. Clearing DriverID
// matters for a new data source: the constructor starts with "SQLite", and SetDriverID("SQLite")
// would otherwise return at once without setting folders or options.
void TFDConnectionSettings::ResetDefaults()
{
    Database.clear();
    DatabaseFile.clear();
    DriverID.clear();
    ODBCDriver.clear();
    HostName.clear();
    Password.clear();
    Server.clear();
    User_Name.clear();
    ODBCAdvanced.clear();
    AutoReconnect = true;
    PingConnection = false;
    PingInterval = 60000;
    MonitorEnabled = false;
    MonitorBy = QStringLiteral("FlatFile");
    Schema.clear();
    SchemaUpdateEnabled = true;
    ResetBehaviourKeys();
    EventAlerterNotificationEnabled = true;
    EventAlerterEnabled = true;
    SQLFolderName.clear();
    ReportsFolderName.clear();
    ChartsFolderName.clear();
}

void TFDConnectionSettings::SetDriverID(const QString &driverID)
{
    // Choosing the same driver again keeps every setting. A different one discards them, including
    // host, login and behaviour values.
    if (driverID == DriverID)
        return;
    // Must come before the assignments below, as it clears DriverID and the folder names.
    ResetDefaults();
    DriverID = driverID;
    // For PG the three folders become <data folder>/PG, <data folder>/PG/Reports and <data
    // folder>/PG/Reports/Charts.
    SQLFolderName = DataFolder() + QLatin1Char('/') + driverID;
    // Only the engines in use have their scripts in the data folder: this one gets them now.
    for (const QString &file : InstallShippedFiles(ShippedDataFolder(), DataFolder(), {driverID}))
        qWarning("Cannot install %s", qPrintable(file));
    ReportsFolderName = SQLFolderName + QStringLiteral("/Reports");
    ChartsFolderName = ReportsFolderName + QStringLiteral("/Charts");
    SetCurrentSQLFolder(GetSQLFolderPath());
    // ResetDefaults has just switched both on; they stay on only for PG, which sets them again
    // below.
    EventAlerterNotificationEnabled = false;
    EventAlerterEnabled = false;
    if (driverID == QLatin1String("ASA")) {
        ODBCDriver = legacyODBCDriver;
    } else if (driverID == QLatin1String("SQLite")) {
        ODBCAdvanced = QStringLiteral("LockingMode=Normal;Synchronous=Normal");
    } else if (driverID == QLatin1String("PG")) {
        EventAlerterNotificationEnabled = true;
        EventAlerterEnabled = true;
        // A server that does not answer is given the time-out of every server engine.
        ODBCAdvanced = QStringLiteral("keepalives=1;keepalives_idle=300;connect_timeout=%1").arg(Data::SqlDialect::DefaultConnectTimeoutSeconds);
    }
    // A server that other computers share may go away while nobody uses the program: pinged
    // every few seconds, its loss is found (and the recovery offered) before the next click.
    // The ping runs only against a network server.
    if (driverID == QLatin1String("PG") || driverID == QLatin1String("MySQL") || driverID == QLatin1String("MSSQL") ||
        driverID == QLatin1String("ASA")) {
        PingConnection = true;
        // Replaces the 60000 that ResetDefaults set. SQLite, which has no server, keeps that value
        // with pinging off.
        PingInterval = SharedServerPingInterval;
    }
}

void TFDConnectionSettings::UseNewSQLiteDatabase()
{
    // Comes before DatabaseFile is set, since a change of driver clears that member. When another
    // driver was chosen before, this call also removes its login and ODBC driver.
    SetDriverID(QStringLiteral("SQLite"));
    DatabaseFile = DataFolder() + QLatin1Char('/') + GetProductName() + QStringLiteral(".sqlite");
}

QString TFDConnectionSettings::LegacyFolder() const
{
    const QString folder = DataFolder() + QLatin1Char('/') + legacyODBCDriver;
    // An existing folder is used, else one is created, and if that fails the data folder serves
    // instead. mkdir makes a single level, so the data folder itself must already exist.
    return QFileInfo(folder).isDir() || QDir().mkdir(folder) ? folder : DataFolder();
}

// A data source that the store already knows is loaded; a new one is defined and written whole.
void TFDConnectionSettings::LoadOrCreate()
{
    ResetDefaults();
    try {
        // The presence of the key decides, not its value: a data source stored with an empty
        // "Database" still counts as known.
        if (m_store->Locate(m_dataSourceName, QStringLiteral("Database"))) {
            Load();
            return;
        }
        const auto legacy = Sys::FindSystemOdbcDataSource(legacyDataSourceName);
        if (!legacy) {
            UseNewSQLiteDatabase();
            Save();
            return;
        }
        // The driver is set first because doing so resets the members that the following lines
        // fill.
        SetDriverID(QStringLiteral("ASA"));
        ODBCDriver = legacyODBCDriver;
        User_Name = QStringLiteral("dba");
        Password = legacyDefaultPassword();
        BackupCommandFileName = QStringLiteral("backup.sql");
        // Only a folder with a closing slash so far; a file name is added when an existing
        // database is imported.
        DatabaseFile = LegacyFolder() + QLatin1Char('/');
        // The question is asked only when a driver is found for the old source. Otherwise the
        // definition made above is saved as it stands.
        if (!Sys::SystemOdbcDataSourceDriver(legacyDataSourceName).isEmpty()) {
            const int answer = Ui::MessageDlg(QStringLiteral("Would you like to use your existing Vendrel 1.5 Data Source?"),
                Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo);
            if (answer == Ui::mrYes)
                ImportLegacyDataSource(*legacy);
            else
                UseNewSQLiteDatabase();
        }
        Save();
    } catch (const std::exception &) {
        // Loading settings never reports an error.
    }
}

void TFDConnectionSettings::ImportLegacyDataSource(const Sys::OdbcDataSource &legacy)
{
    const QString legacyFile = legacy.value(QStringLiteral("DatabaseFile"));
    // Cleared so that a source whose file is missing leaves no path behind; driver and login are
    // taken over even then.
    DatabaseFile.clear();
    ODBCDriver = legacyODBCDriver;
    Password = legacy.value(QStringLiteral("PWD"));
    User_Name = legacy.value(QStringLiteral("UID"));
    if (legacyFile.isEmpty() || !QFileInfo(legacyFile).isFile())
        return;
    // Only the file name is kept: a source file sales.db in any folder becomes sales.db in the
    // legacy folder. The original stays where it is.
    DatabaseFile = LegacyFolder() + QLatin1Char('/') + QFileInfo(legacyFile).fileName();
    QFile source(legacyFile);
    // QFile::copy does not overwrite, so a file of that name already in the folder leads to the
    // error message. DatabaseFile names the target path in both cases.
    if (source.copy(DatabaseFile)) {
        Ui::MessageDlg(QStringLiteral("The original file has been copied to:\n\n") + QDir::toNativeSeparators(DatabaseFile),
            Ui::MsgDlgType::Information, Ui::mbOK);
    } else {
        Ui::MessageDlg(QStringLiteral("Cannot copy %1 to %2: %3")
                           .arg(QDir::toNativeSeparators(legacyFile), QDir::toNativeSeparators(DatabaseFile), source.errorString()),
            Ui::MsgDlgType::Error, Ui::mbClose);
    }
}

// Expects the members to hold their defaults already, as LoadOrCreate arranges with ResetDefaults.
// The password and two of the folders go through methods of their own, because an empty or
// unprotected stored value needs more than a plain read.
void TFDConnectionSettings::Load()
{
    const TSettingsGroup &keys = *m_group;
    keys.LoadString(QStringLiteral("Database"), Database);
    keys.LoadString(QStringLiteral("DatabaseFile"), DatabaseFile);
    keys.LoadString(QStringLiteral("DriverID"), DriverID);
    keys.LoadString(QStringLiteral("ODBCDriver"), ODBCDriver);
    keys.LoadString(QStringLiteral("HostName"), HostName);
    LoadPassword();
    keys.LoadString(QStringLiteral("Server"), Server);
    keys.LoadString(QStringLiteral("User_Name"), User_Name);
    keys.LoadString(QStringLiteral("ODBCAdvanced"), ODBCAdvanced);
    keys.LoadBool(QStringLiteral("AutoReconnect"), AutoReconnect);
    keys.LoadBool(QStringLiteral("PingConnection"), PingConnection);
    keys.LoadInteger(QStringLiteral("PingInterval"), PingInterval);
    keys.LoadBool(QStringLiteral("MonitorEnabled"), MonitorEnabled);
    keys.LoadString(QStringLiteral("MonitorBy"), MonitorBy);
    keys.LoadString(QStringLiteral("Schema"), Schema);
    keys.LoadBool(QStringLiteral("SchemaUpdateEnabled"), SchemaUpdateEnabled);
    LoadBehaviourKeys(keys);
    keys.LoadBool(QStringLiteral("EventAlerterNotificationEnabled"), EventAlerterNotificationEnabled);
    keys.LoadBool(QStringLiteral("EventAlerterEnabled"), EventAlerterEnabled);
    LoadCommonSQLFolderName();
    keys.LoadString(QStringLiteral("SQLFolderName"), SQLFolderName);
    keys.LoadString(QStringLiteral("ReportsFolderName"), ReportsFolderName);
    keys.LoadString(QStringLiteral("ChartsFolderName"), ChartsFolderName);
    LoadFastReportFolderName();
}

// A missing key keeps <data folder>/SQL unwritten; a stored empty one becomes the data folder.
void TFDConnectionSettings::LoadCommonSQLFolderName()
{
    const QString id = QStringLiteral("CommonSQLFolderName");
    // The first function runs when the key is stored and the second when it is missing. The empty
    // second one keeps the constructor's folder.
    m_group->Load(
        id,
        [&] {
            CommonSQLFolderName = m_store->ReadString(m_dataSourceName, id);
            if (CommonSQLFolderName.isEmpty()) {
                CommonSQLFolderName = DataFolder();
                // Written directly to the store, so the replacement is kept without waiting for
                // Save, and it becomes the current folder at once.
                m_store->WriteString(m_dataSourceName, id, CommonSQLFolderName);
                SetCurrentCommonSQLFolder(CommonSQLFolderName);
            }
            // Remembered after a possible replacement, so that the group compares later saves with
            // the value now in use.
            m_group->Remember(id, CommonSQLFolderName);
        },
        [] {});
}

void TFDConnectionSettings::LoadFastReportFolderName()
{
    const QString id = QStringLiteral("FastReportFolderName");
    m_group->Load(
        id,
        [&] {
            FastReportFolderName = m_store->ReadString(m_dataSourceName, id);
            m_group->Remember(id, FastReportFolderName);
        },
        [] {});
    // Reached with an empty name only when an empty text was stored, since a missing key keeps the
    // constructor's folder. The data folder is then stored in its place.
    if (FastReportFolderName.isEmpty())
        m_group->Save([&] { SetFastReportFolderName(DataFolder()); });
}

// A protected password is unprotected; one that cannot be unprotected here leaves the member
// empty and its stored form untouched. One stored in the clear (by an earlier version, or by
// hand) is rewritten protected at once.
void TFDConnectionSettings::LoadPassword()
{
    const QString id = QStringLiteral("Password");
    m_group->Load(
        id,
        [&] {
            Password.clear();
            m_storedPassword = m_store->ReadString(m_dataSourceName, id);
            // Records the empty password as the state that belongs to the stored form. If
            // unprotecting fails, a later save with a still empty password finds nothing changed
            // and leaves the stored text alone.
            m_storedPasswordClear = Password;
            m_storedPasswordError.clear();
            if (Sys::IsProtectedSecret(m_storedPassword)) {
                try {
                    Password = Sys::UnprotectSecret(m_storedPassword);
                } catch (const Sys::SecretProtectionError &error) {
                    m_storedPasswordError = error.message();
                }
            } else if (!m_storedPassword.isEmpty()) {
                // The member is set before the protection is tried, so the password is usable in
                // this run even if ProtectSecret throws.
                Password = m_storedPassword;
                m_storedPasswordClear = Password;
                m_store->WriteString(m_dataSourceName, id, Sys::ProtectSecret(Password));
                // Read back because a failed write is silent. If the text is still the clear one,
                // SavePassword sees that and writes it again.
                m_storedPassword = m_store->ReadString(m_dataSourceName, id);
            }
            // Covers the branch that unprotected the password, where the value recorded above is
            // still the empty one.
            m_storedPasswordClear = Password;
        },
        [&] { SavePassword(); });
}

// An unchanged password keeps its stored form: every protection of it differs, so writing it
// again would rewrite the row at each save, and a stored form this computer cannot read would
// be lost.
void TFDConnectionSettings::SavePassword()
{
    // An empty text needs no protection. A clear text left by a failed rewrite is not accepted, so
    // even an unchanged password is then written again.
    const bool storedSafely = m_storedPassword.isEmpty() || Sys::IsProtectedSecret(m_storedPassword);
    if (m_storedPasswordClear && *m_storedPasswordClear == Password && storedSafely)
        return;
    // An empty password is stored as an empty text, not as the protected form of nothing.
    const QString text = Password.isEmpty() ? QString() : Sys::ProtectSecret(Password);
    m_store->WriteString(m_dataSourceName, QStringLiteral("Password"), text);
    m_storedPassword = m_store->ReadString(m_dataSourceName, QStringLiteral("Password"));
    // The password counts as stored only if the text read back is the one just written. Otherwise
    // the record is emptied, the comparison above cannot succeed, and the next save tries again.
    m_storedPasswordClear = m_storedPassword == text ? std::optional<QString>(Password) : std::nullopt;
}

// Uses the same keys as Load. The password goes through SavePassword, since comparing its
// protected text with the member would show a difference each time.
void TFDConnectionSettings::Save()
{
    const TSettingsGroup &keys = *m_group;
    keys.SaveString(QStringLiteral("Database"), Database);
    keys.SaveString(QStringLiteral("DatabaseFile"), DatabaseFile);
    keys.SaveString(QStringLiteral("DriverID"), DriverID);
    keys.SaveString(QStringLiteral("ODBCDriver"), ODBCDriver);
    keys.SaveString(QStringLiteral("HostName"), HostName);
    keys.Save([&] { SavePassword(); });
    keys.SaveString(QStringLiteral("Server"), Server);
    keys.SaveString(QStringLiteral("User_Name"), User_Name);
    keys.SaveString(QStringLiteral("ODBCAdvanced"), ODBCAdvanced);
    keys.SaveBool(QStringLiteral("AutoReconnect"), AutoReconnect);
    keys.SaveBool(QStringLiteral("PingConnection"), PingConnection);
    keys.SaveInteger(QStringLiteral("PingInterval"), PingInterval);
    // These two change only through their own setters.
    keys.SaveBool(QStringLiteral("MonitorEnabled"), GetMonitorEnabled());
    keys.SaveString(QStringLiteral("MonitorBy"), GetMonitorBy());
    keys.SaveString(QStringLiteral("Schema"), Schema);
    keys.SaveBool(QStringLiteral("SchemaUpdateEnabled"), SchemaUpdateEnabled);
    SaveBehaviourKeys(keys);
    keys.SaveBool(QStringLiteral("EventAlerterNotificationEnabled"), EventAlerterNotificationEnabled);
    keys.SaveBool(QStringLiteral("EventAlerterEnabled"), EventAlerterEnabled);
    keys.SaveString(QStringLiteral("CommonSQLFolderName"), CommonSQLFolderName);
    keys.SaveString(QStringLiteral("SQLFolderName"), SQLFolderName);
    keys.SaveString(QStringLiteral("ReportsFolderName"), ReportsFolderName);
    keys.SaveString(QStringLiteral("ChartsFolderName"), ChartsFolderName);
    keys.SaveString(QStringLiteral("FastReportFolderName"), FastReportFolderName);
}

// Writes through at once: the member, the stored row, the group's record and the program's current
// folder all get the new value. Without the Remember call the group would go on comparing with the
// earlier value at the next Save.
void TFDConnectionSettings::SetCommonSQLFolderName(const QString &folder)
{
    CommonSQLFolderName = folder;
    m_store->WriteString(m_dataSourceName, QStringLiteral("CommonSQLFolderName"), folder);
    m_group->Remember(QStringLiteral("CommonSQLFolderName"), folder);
    SetCurrentCommonSQLFolder(folder);
}

void TFDConnectionSettings::SetSQLFolderName(const QString &folder)
{
    SQLFolderName = folder;
    m_store->WriteString(m_dataSourceName, QStringLiteral("SQLFolderName"), folder);
    m_group->Remember(QStringLiteral("SQLFolderName"), folder);
    // The current folder gets the resolved path, while the member and the store keep the text as
    // it was given.
    SetCurrentSQLFolder(GetSQLFolderPath());
}

// A relative name is taken from the data folder: "PG" gives <data folder>/PG, and "PG/../Shared"
// is cleaned to <data folder>/Shared. An absolute path stays where it points.
QString TFDConnectionSettings::GetSQLFolderPath() const
{
    // An empty name stays empty; resolving it would give the data folder itself.
    if (SQLFolderName.isEmpty())
        return SQLFolderName;
    return QDir::cleanPath(QDir(DataFolder()).absoluteFilePath(SQLFolderName));
}

// Stores the folder at once, but unlike the SQL folder setters it announces no current folder.
void TFDConnectionSettings::SetReportsFolderName(const QString &folder)
{
    ReportsFolderName = folder;
    m_store->WriteString(m_dataSourceName, QStringLiteral("ReportsFolderName"), folder);
    m_group->Remember(QStringLiteral("ReportsFolderName"), folder);
}

void TFDConnectionSettings::SetChartsFolderName(const QString &folder)
{
    ChartsFolderName = folder;
    m_store->WriteString(m_dataSourceName, QStringLiteral("ChartsFolderName"), folder);
    m_group->Remember(QStringLiteral("ChartsFolderName"), folder);
}

// Also used while loading, to replace an empty stored name with the data folder.
void TFDConnectionSettings::SetFastReportFolderName(const QString &folder)
{
    FastReportFolderName = folder;
    m_store->WriteString(m_dataSourceName, QStringLiteral("FastReportFolderName"), folder);
    m_group->Remember(QStringLiteral("FastReportFolderName"), folder);
}

void TFDConnectionSettings::SetMonitorEnabled(bool value)
{
    MonitorEnabled = value;
    m_store->WriteBool(m_dataSourceName, QStringLiteral("MonitorEnabled"), value);
    // The group remembers values as text, so the flag is given as the same "1" or "0" that
    // WriteBool stores.
    m_group->Remember(QStringLiteral("MonitorEnabled"), value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TFDConnectionSettings::SetMonitorBy(const QString &value)
{
    MonitorBy = value;
    m_store->WriteString(m_dataSourceName, QStringLiteral("MonitorBy"), value);
    m_group->Remember(QStringLiteral("MonitorBy"), value);
}

// Answers from the store's rows, not from the member, and gives false when the key is missing.
bool TFDConnectionSettings::GetMonitorEnabled() const
{
    return m_store->ReadBool(m_dataSourceName, QStringLiteral("MonitorEnabled"));
}

// Reads the stored text too, which is empty for a missing key, whatever the member holds.
QString TFDConnectionSettings::GetMonitorBy() const
{
    return m_store->ReadString(m_dataSourceName, QStringLiteral("MonitorBy"));
}
