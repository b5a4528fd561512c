#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class TFDConnectionSettings;
class TMaintenanceScript;
namespace Data {
class Connection;
class SqliteBackup;
}

// The maintenance of the connected database: a backup, a copy, the truncation of the
// transaction log and the backup that the server runs on a schedule. On SQL Anywhere they are
// scripts of the data source's "System" folder; on SQLite the backup is the engine's online
// backup into a time-stamped file.
class TDatabaseMaintenance {
public:
    // The alert before a script runs; the folder the user chooses (empty when cancelled).
    using Alert = std::function<void(const QString &text)>;
    using ChooseFolder = std::function<QString()>;

    // The name of the scheduled backup's database event.
    static const QString PeriodicBackupEventName;

    TDatabaseMaintenance(Data::Connection &connection, TFDConnectionSettings &settings, Alert alert, ChooseFolder chooseFolder);

    // Into the backup folder, or, when none is set, a folder the user chooses.
    void RunBackupScript();
    // Into a folder the user chooses.
    void RunCopyScript();
    void RunTruncateLogScript();

    // Copies the database file into the backup folder as <name>.<yyyymmddhhmmss><extension>;
    // whether the copy exists afterwards. A backup folder that is not set or does not exist is
    // reported to the user, and nothing is copied.
    bool BackupSQLiteFile(Data::SqliteBackup &service);
    static QString SQLiteBackupFileName(const QString &databaseFile, const QString &backupFolder, const QDateTime &at);

    // Drops a scheduled backup, then, when asked and an automatic backup folder is set, creates
    // the schedule anew; true when it was created. A start time that is no time of day, or an
    // interval that is no whole number of minutes, raises VdError before anything is changed.
    bool SchedulePeriodicBackup(bool enable, const QString &startTime, const QString &interval);
    bool IsPeriodicBackupScheduled();
    // Fills the macros of the schedule script that it uses: start time, interval and the folder,
    // as one string of the server with a backslash after it, alone and with the digits 1 to 7.
    static void FillPeriodicBackupScript(TMaintenanceScript &script, const QString &startTime, const QString &interval,
                                         const QString &folder);

private:
    void runFolderScript(const QString &fileName, const QString &alertText, QString folder);
    void runScript(const TMaintenanceScript &script);

    Data::Connection &FConnection;
    TFDConnectionSettings &FSettings;
    Alert FAlert;
    ChooseFolder FChooseFolder;
};
