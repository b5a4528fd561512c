#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "Settings/Store/DBBehaviourKeys.h"

class TDMAppSettings;
class TDMFolderUtils;
class TSettingsGroup;
namespace Sys {
class OdbcDataSource;
}

// The definition of one data source, kept in the settings store under a group named after it:
// driver and database, login, engine parameters, keep-alive, script and report folders,
// monitoring, schema update, backup, confirmation and event-alerter options. The first time a
// data source is loaded on a computer it is defined as a new SQLite database in the data folder,
// or taken over from the ODBC data source of the program's previous generation.
//
// The password is stored only in protected form (encrypted with the key of this computer); one
// found in the clear is protected as soon as it is read.
class TFDConnectionSettings : public TDBBehaviourKeys {
public:
    // An empty name means "DataSource".
    explicit TFDConnectionSettings(const QString &dataSourceName = QString());
    ~TFDConnectionSettings();
    TFDConnectionSettings(const TFDConnectionSettings &) = delete;
    TFDConnectionSettings &operator=(const TFDConnectionSettings &) = delete;

    const QString &DataSourceName() const { return m_dataSourceName; }
    // Why the stored password could not be decrypted at the last load (a missing or changed key
    // of this computer); empty when it was read, or when none is stored.
    const QString &StoredPasswordError() const { return m_storedPasswordError; }

    // Re-reads every key of the group over the members (keys missing from the store get the
    // members' values written).
    void Load();
    // Writes the keys whose member changed since this object read or wrote them; nothing else
    // writes (going away stores nothing).
    void Save();
    // Gives the members their reset values; nothing is written.
    void ResetDefaults();
    // Switches the engine and applies its defaults when the id differs; nothing is written.
    void SetDriverID(const QString &driverID);

    // Set the member and write the key at once.
    void SetCommonSQLFolderName(const QString &folder);
    void SetSQLFolderName(const QString &folder);
    void SetReportsFolderName(const QString &folder);
    void SetChartsFolderName(const QString &folder);
    void SetFastReportFolderName(const QString &folder);
    void SetMonitorEnabled(bool value);
    void SetMonitorBy(const QString &value);
    // Read from the store at each call: false and empty when missing.
    bool GetMonitorEnabled() const;
    QString GetMonitorBy() const;
    QString GetCommonSQLFolderName() const { return CommonSQLFolderName; }
    // The engine SQL folder as a path: a relative SQLFolderName lies in the data folder (never in
    // whatever folder the program was started from).
    QString GetSQLFolderPath() const;
    // Change the member only.
    void SetPingConnection(bool value) { PingConnection = value; }
    void SetEditorRefreshInterval(qint32 value) { EditorRefreshInterval = value; }

    QString Database;
    QString DatabaseFile;
    QString DriverID;
    QString ODBCDriver;
    QString HostName;
    QString Password;
    QString Server;
    QString User_Name;
    QString ODBCAdvanced;
    bool AutoReconnect = true;
    bool PingConnection = false;
    qint32 PingInterval = 60000;
    // The ping interval a shared server's data source starts with (the settings page's least).
    static constexpr qint32 SharedServerPingInterval = 5000;
    bool MonitorEnabled = false;
    QString MonitorBy = QStringLiteral("FlatFile");
    QString Schema;
    bool SchemaUpdateEnabled = true;
    // ConnectOnStartup ... EditorRefreshInterval: the database behaviour keys.
    bool EventAlerterNotificationEnabled = true;
    bool EventAlerterEnabled = true;
    QString CommonSQLFolderName;
    QString SQLFolderName;
    QString ReportsFolderName;
    QString ChartsFolderName;
    QString FastReportFolderName;

private:
    void LoadOrCreate();
    void ImportLegacyDataSource(const Sys::OdbcDataSource &legacy);
    void UseNewSQLiteDatabase();
    QString LegacyFolder() const;
    void LoadPassword();
    void SavePassword();
    void LoadCommonSQLFolderName();
    void LoadFastReportFolderName();
    QString DataFolder() const;

    std::unique_ptr<TDMAppSettings> m_store;
    std::unique_ptr<TDMFolderUtils> m_folderUtils;
    std::unique_ptr<TSettingsGroup> m_group;
    QString m_dataSourceName;
    // The password as last read from or written to the store, in its stored form, and its
    // clear text; unset before the key was read or written.
    QString m_storedPassword;
    std::optional<QString> m_storedPasswordClear;
    QString m_storedPasswordError;
};
