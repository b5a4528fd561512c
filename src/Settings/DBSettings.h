#pragma once

#include <QString>
#include <memory>

class TDMAppSettings;
class TSettingsGroup;

// The database behaviour settings of this computer, group "DB" of the settings store: loaded at
// construction (defaults stored for missing keys), saved at destruction (only what changed).
class TDBSettings {
public:
    TDBSettings();
    ~TDBSettings();
    TDBSettings(const TDBSettings &) = delete;
    TDBSettings &operator=(const TDBSettings &) = delete;

    void Load();
    void Save();

    bool ConnectOnStartup = true;
    bool PromptOnDisconnect = false;
    bool PromptForBackupOnDisconnect = false;
    QString BackupFolder;
    QString BackupCommandFileName = QStringLiteral("backup.sql");
    bool ConfirmInsert = true;
    bool ConfirmUpdate = true;
    bool ConfirmDelete = true;
    bool AutomaticBackupEnabled = false;
    QString AutomaticBackupStartTime = QStringLiteral("00:00");
    qint32 AutomaticBackupInterval = 60;
    QString AutomaticBackupFolder;
    qint32 EditorRefreshInterval = 0;

private:
    std::unique_ptr<TDMAppSettings> m_store;
    std::unique_ptr<TSettingsGroup> m_group;
};
