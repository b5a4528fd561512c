#pragma once

#include <QString>

class TSettingsGroup;

// The keys of database behaviour (connect, prompts, backup, confirmations, refresh) that the
// group "DB" and every data source's group hold alike, in this order and with these defaults.
class TDBBehaviourKeys {
public:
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

protected:
    void LoadBehaviourKeys(const TSettingsGroup &keys);
    void SaveBehaviourKeys(const TSettingsGroup &keys) const;
    void ResetBehaviourKeys() { *this = TDBBehaviourKeys(); }
};
