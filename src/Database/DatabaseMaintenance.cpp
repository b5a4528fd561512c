/*
 * Backs up, copies and trims the connected database, and schedules a backup that the server runs
 * by itself. The copying and log jobs read a script from the SQL folder, announce themselves
 * through the alert and end in one shared runner that refuses a script without statements. The
 * SQLite backup bypasses scripts and writes a time-stamped file through the backup service. The
 * schedule is a server event that is dropped and created anew, with the stored settings saved
 * after each half so that they follow what the server holds.
 */
#include "Database/DatabaseMaintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "Database/MaintenanceScript.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Data/Sql/SqliteBackup.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/FDConnectionSettings.h"

// The query in IsPeriodicBackupScheduled spells this name out again, so the two must change
// together, or an existing event is no longer found and dropped.
const QString TDatabaseMaintenance::PeriodicBackupEventName = QStringLiteral("event_periodic_backup");

namespace {

// The schedule's values are written into the statement as they are, so only what the settings
// page gives is let through: a time of day and a whole number of minutes.
void checkScheduleValues(const QString &startTime, const QString &interval)
{
    // Lets through "7:30", "07:30:15" and "11:45 p.m."; the anchors keep quotes or further SQL
    // from following the time.
    static const QRegularExpression timeOfDay(QStringLiteral("^\\d{1,2}:\\d{2}(:\\d{2})?( ?[AaPp]\\.?[Mm]\\.?)?$"));
    // Nine digits at most: 999999999 still fits an int, so the later toInt() in
    // SchedulePeriodicBackup cannot overflow. A sign or a decimal point is refused.
    static const QRegularExpression minutes(QStringLiteral("^\\d{1,9}$"));
    if (!timeOfDay.match(startTime).hasMatch())
        throw VdError(QStringLiteral("The start time \"%1\" of the automatic backup is not a time of day.").arg(startTime));
    if (!minutes.match(interval).hasMatch())
        throw VdError(QStringLiteral("The interval \"%1\" of the automatic backup is not a whole number of minutes.").arg(interval));
}

} // namespace

TDatabaseMaintenance::TDatabaseMaintenance(Data::Connection &connection, TFDConnectionSettings &settings, Alert alert,
                                           ChooseFolder chooseFolder)
    : FConnection(connection), FSettings(settings), FAlert(std::move(alert)), FChooseFolder(std::move(chooseFolder))
{
}

void TDatabaseMaintenance::RunBackupScript()
{
    runFolderScript(QStringLiteral("backup_database.sql"), QStringLiteral("Backup database file to "), FSettings.BackupFolder);
}

void TDatabaseMaintenance::RunCopyScript()
{
    // The empty folder makes runFolderScript ask the user every time, even when a backup folder is
    // set.
    runFolderScript(QStringLiteral("copy_database.sql"), QStringLiteral("Copy database file to "), QString());
}

void TDatabaseMaintenance::RunTruncateLogScript()
{
    FAlert(QStringLiteral("Truncate Database Log file"));
    runScript(TMaintenanceScript(FSettings.GetSQLFolderPath(), QStringLiteral("truncate_log.sql")));
}

// The folder is taken by value because the user's choice may replace it.
void TDatabaseMaintenance::runFolderScript(const QString &fileName, const QString &alertText, QString folder)
{
    if (folder.isEmpty())
        folder = FChooseFolder();
    // Still empty means the user cancelled: leave before the alert, so that no job is announced
    // that does not run.
    if (folder.isEmpty())
        return;
    FAlert(alertText + folder);
    TMaintenanceScript script(FSettings.GetSQLFolderPath(), fileName);
    script.AddArgument(TMaintenanceScript::ServerFolderText(folder));
    runScript(script);
}

void TDatabaseMaintenance::runScript(const TMaintenanceScript &script)
{
    const QString text = script.Text();
    // Without this check an empty script would run nothing and look like a finished backup.
    if (Data::SplitSqlScript(text).isEmpty())
        throw VdError(QStringLiteral("The script %1 holds no statement.").arg(script.FileName()));
    Data::RunSqlScript(FConnection.database(), text);
}

// For "site.db" at 14:07:09 on 5 March 2031 the name is "site.20310305140709.db". Only the last
// suffix counts as the extension, so "site.v2.db" keeps "site.v2" before the stamp, and a file
// without a suffix simply ends in the stamp.
QString TDatabaseMaintenance::SQLiteBackupFileName(const QString &databaseFile, const QString &backupFolder, const QDateTime &at)
{
    const QString plain = QDir(backupFolder).filePath(QFileInfo(databaseFile).fileName());
    const QString suffix = QFileInfo(plain).suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    return plain.left(plain.size() - extension.size()) + QLatin1Char('.') + at.toString(QStringLiteral("yyyyMMddHHmmss")) + extension;
}

bool TDatabaseMaintenance::BackupSQLiteFile(Data::SqliteBackup &service)
{
    const QString folder = FSettings.BackupFolder;
    const QString destination = SQLiteBackupFileName(FSettings.DatabaseFile, folder, QDateTime::currentDateTime());
    // The destination is examined only when a folder is set; either refusal ends the call before
    // the service is touched.
    const QString refusal = folder.isEmpty() ? QString() : Sys::NewFileRefusal(destination);
    if (folder.isEmpty() || !refusal.isEmpty()) {
        Ui::MessageDlg(folder.isEmpty() ? QStringLiteral("No backup folder is set for the Data Source, so no backup was made.")
                                        : QStringLiteral("No backup was made in the backup folder \"%1\": %2.").arg(folder, refusal),
                       Ui::MsgDlgType::Error, Ui::mbOK);
        return false;
    }
    service.setDatabase(FSettings.DatabaseFile);
    service.setDestDatabase(destination);
    service.setCatalog(QStringLiteral("MAIN"));
    service.setDestCatalog(QStringLiteral("MAIN"));
    // A backup that stopped half way (a full disk) is no backup: it is not left to be restored.
    const bool existed = QFileInfo::exists(destination);
    try {
        service.backup();
    } catch (...) {
        // A file that was there before this call is not this backup's leftover and stays.
        if (!existed)
            QFile::remove(destination);
        throw;
    }
    return QFileInfo::exists(destination);
}

void TDatabaseMaintenance::FillPeriodicBackupScript(TMaintenanceScript &script, const QString &startTime, const QString &interval,
                                                    const QString &folder)
{
    // A schedule script need not use every macro, so each is set only where the script has it.
    if (script.HasMacro(QStringLiteral("start_time")))
        script.SetMacro(QStringLiteral("start_time"), startTime);
    if (script.HasMacro(QStringLiteral("interval")))
        script.SetMacro(QStringLiteral("interval"), interval);
    const QString serverFolder = TMaintenanceScript::ServerFolderText(folder + QLatin1Char('\\'));
    if (script.HasMacro(QStringLiteral("backup_folder")))
        script.SetMacro(QStringLiteral("backup_folder"), serverFolder);
    // The digit goes behind the closing backslash: for the folder D:\bak, day 3 stands for
    // D:\bak\3.
    for (int day = 1; day <= 7; ++day) {
        const QString name = QStringLiteral("backup_folder_%1").arg(day);
        if (script.HasMacro(name))
            script.SetMacro(name, serverFolder + QString::number(day));
    }
}

bool TDatabaseMaintenance::SchedulePeriodicBackup(bool enable, const QString &startTime, const QString &interval)
{
    const QString folder = FSettings.AutomaticBackupFolder;
    const bool create = enable && !folder.isEmpty();
    // Checked before the drop below, so that bad values leave the existing schedule running.
    // Switching the backup off needs no valid values.
    if (create)
        checkScheduleValues(startTime, interval);
    if (IsPeriodicBackupScheduled()) {
        TMaintenanceScript drop(FSettings.GetSQLFolderPath(), QStringLiteral("drop_event.sql"));
        drop.SetMacro(QStringLiteral("event_name"), PeriodicBackupEventName);
        FConnection.execSQL(drop.Text());
        // Saved at once: if creating the new event fails further down, the stored settings already
        // say that no backup is scheduled.
        FSettings.AutomaticBackupEnabled = false;
        FSettings.Save();
    }
    if (!create)
        return false;
    FAlert(QStringLiteral("Schedule backup to ") + folder);
    TMaintenanceScript schedule(FSettings.GetSQLFolderPath(), QStringLiteral("event_periodic_backup.sql"));
    // Set on the settings now but saved only after the server has accepted the event.
    FSettings.AutomaticBackupStartTime = startTime;
    FSettings.AutomaticBackupInterval = interval.toInt();
    FillPeriodicBackupScript(schedule, startTime, interval, folder);
    FConnection.execSQL(schedule.Text());
    FSettings.AutomaticBackupEnabled = true;
    FSettings.Save();
    return true;
}

bool TDatabaseMaintenance::IsPeriodicBackupScheduled()
{
    // The catalog table asked below belongs to SQL Anywhere; for other engines the answer is
    // false, so SchedulePeriodicBackup never tries to drop an event there.
    if (!FConnection.isConnected() || FConnection.rdbmsKind() != Data::Engine::ASA)
        return false;
    return FConnection.execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM \"SYSEVENT\" WHERE \"event_name\" = 'event_periodic_backup'")).toInt()
           > 0;
}
