/*
 * Moves one set of database behaviour values between the members of TDBBehaviourKeys and a
 * settings group. Both methods pair a member with a key of the member's own name, and the group
 * passed in decides where the rows lie, so the same code serves the computer-wide group and a data
 * source's group.
 */
#include "Settings/Store/DBBehaviourKeys.h"

#include "Settings/Store/SettingsGroup.h"

// The value a member holds beforehand, normally the default given in the class, is what a missing
// key leaves in place. A caller that loads again into a used object and wants defaults for missing
// keys calls ResetBehaviourKeys first.
void TDBBehaviourKeys::LoadBehaviourKeys(const TSettingsGroup &keys)
{
    keys.LoadBool(QStringLiteral("ConnectOnStartup"), ConnectOnStartup);
    keys.LoadBool(QStringLiteral("PromptOnDisconnect"), PromptOnDisconnect);
    keys.LoadBool(QStringLiteral("PromptForBackupOnDisconnect"), PromptForBackupOnDisconnect);
    keys.LoadString(QStringLiteral("BackupFolder"), BackupFolder);
    keys.LoadString(QStringLiteral("BackupCommandFileName"), BackupCommandFileName);
    keys.LoadBool(QStringLiteral("ConfirmInsert"), ConfirmInsert);
    keys.LoadBool(QStringLiteral("ConfirmUpdate"), ConfirmUpdate);
    keys.LoadBool(QStringLiteral("ConfirmDelete"), ConfirmDelete);
    keys.LoadBool(QStringLiteral("AutomaticBackupEnabled"), AutomaticBackupEnabled);
    keys.LoadString(QStringLiteral("AutomaticBackupStartTime"), AutomaticBackupStartTime);
    keys.LoadInteger(QStringLiteral("AutomaticBackupInterval"), AutomaticBackupInterval);
    keys.LoadString(QStringLiteral("AutomaticBackupFolder"), AutomaticBackupFolder);
    keys.LoadInteger(QStringLiteral("EditorRefreshInterval"), EditorRefreshInterval);
}

// The key texts must match those in LoadBehaviourKeys, apart from case: a key spelt differently
// here would be stored and never read back.
void TDBBehaviourKeys::SaveBehaviourKeys(const TSettingsGroup &keys) const
{
    keys.SaveBool(QStringLiteral("ConnectOnStartup"), ConnectOnStartup);
    keys.SaveBool(QStringLiteral("PromptOnDisconnect"), PromptOnDisconnect);
    keys.SaveBool(QStringLiteral("PromptForBackupOnDisconnect"), PromptForBackupOnDisconnect);
    keys.SaveString(QStringLiteral("BackupFolder"), BackupFolder);
    keys.SaveString(QStringLiteral("BackupCommandFileName"), BackupCommandFileName);
    keys.SaveBool(QStringLiteral("ConfirmInsert"), ConfirmInsert);
    keys.SaveBool(QStringLiteral("ConfirmUpdate"), ConfirmUpdate);
    keys.SaveBool(QStringLiteral("ConfirmDelete"), ConfirmDelete);
    keys.SaveBool(QStringLiteral("AutomaticBackupEnabled"), AutomaticBackupEnabled);
    keys.SaveString(QStringLiteral("AutomaticBackupStartTime"), AutomaticBackupStartTime);
    keys.SaveInteger(QStringLiteral("AutomaticBackupInterval"), AutomaticBackupInterval);
    keys.SaveString(QStringLiteral("AutomaticBackupFolder"), AutomaticBackupFolder);
    keys.SaveInteger(QStringLiteral("EditorRefreshInterval"), EditorRefreshInterval);
}
