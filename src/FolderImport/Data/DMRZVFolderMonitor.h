#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "Helper/Monitor/FileSystemMonitor.h"
#include "FolderImport/Data/RZVWorkingFiles.h"
#include "Platform/Data/BatchMove/BatchMove.h"

class QAction;
class QTimer;

namespace Data {
class BatchMoveDataSetWriter;
class BatchMoveTextReader;
class Connection;
class DataSource;
class Dataset;
class Field;
class Query;
} // namespace Data

namespace Ui {
class PropertiesStore;
}

// The transactions that the outside RZV6000 weighing terminal writes into a transaction file
// ("Trans-Out.txt") of a watched folder, taken into the table trans_out of the local
// "rzv6000.sqlite" and offered to the weighing screens.
//
// Every change in the folder (not its sub-folders) imports the first queued file: the file is
// renamed into "Processing" and an empty one takes its place, the working file is imported once
// it has been quiet for the settle time and ends with a whole line, by its transaction number (a
// transaction already in the table is updated, not doubled), and deleted afterwards. A last line
// without its line end is a record the terminal is still writing: it waits, however long, for
// its line end, which comes either into the working file (a terminal that keeps the file open)
// or into the transaction file (one that opens it again to append), which then joins the
// working file. Records the table refuses go to
// "Rejected" with their reasons; a failed import leaves its working file for the next attempt,
// 20 seconds later. On a network folder, whose changes the kernel does not report, the same
// timer looks for new transactions. Failures go to the log, each once.
//
// Settings ("TDMRZVFolderMonitor_settings.ini" in the settings folder): the retry interval
// (Timer1.Interval), the settle time (TimerSettle.Interval) and how long a write waits for a
// database that another program holds (FDConnection1.BusyTimeout), all in milliseconds.
class TDMRZVFolderMonitor : public QObject {
    Q_OBJECT
public:
    // Opens the database (see ChooseDatabaseFileName), makes trans_out from its schema script
    // when missing and opens QueryTransOut. Raises the error of the database, the script or the
    // query.
    explicit TDMRZVFolderMonitor(QObject *owner = nullptr);
    ~TDMRZVFolderMonitor() override;

    // The closed SQLite connection the modules of the transaction database open.
    static Data::Connection *CreateConnection(QObject *owner);
    // "rzv6000.sqlite" in the folder of the "settings-folder" switch when it is there, else in
    // the data folder.
    static QString ChooseDatabaseFileName();
    // Opens "rzv6000.sqlite" on the connection and makes its table trans_out when missing.
    static void OpenDatabase(Data::Connection *connection);

    void SetMonitoredFolder(const QString &folder);
    // Queues that file of the monitored folder (once, whatever its letter case) and imports it.
    void QueueFile(const QString &fileName);

    // The connection to the folder monitor's SQLite file.
    Data::Connection *FDConnection1;
    Data::Query *QueryTransOut;
    Data::DataSource *DataSourceTransOut;
    // Copies the rows of a camera's text file into the table.
    Data::BatchMove *FDBatchMove1;
    // Reads the rows of the camera's text file.
    std::unique_ptr<Data::BatchMoveTextReader> FDBatchMoveTextReader1;
    // Writes the rows read into the table.
    std::unique_ptr<Data::BatchMoveDataSetWriter> FDBatchMoveDataSetWriter1;
    QAction *ActionBatchMove;
    // Retries a failed import, and looks for transactions in a network folder.
    QTimer *Timer1;
    // Waits until a working file has been quiet for the settle time.
    QTimer *TimerSettle;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    // Watches the monitored folder (in place of a change notifier).
    std::shared_ptr<IFileSystemMonitor> FolderMonitor;

    QString MonitoredFolder;
    QStringList PendingFiles;
    Data::Field *RunTareWtField = nullptr;
    Data::Field *RunNetWtField = nullptr;

    // Whether a working file is waiting to settle or being imported.
    bool IsImporting() const { return FSettling; }

public slots:
    void ActionBatchMoveExecute();
    void QueryTransOutAfterOpen(Data::Dataset *dataset);
    void FDBatchMove1Error(const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &action);
    void Timer1Timer();
    void TimerSettleTimer();

private:
    void FolderChanged(IFileSystemMonitor *sender, const QString &path, TFileChangeType changeType);
    void SwitchNotifier(bool on);
    void UpdateTimer();
    void ImportWorkingFiles();
    bool TakeRestOfSplitRecord();
    enum class WorkingFileResult { Imported, WaitingForItsLastLine, Failed };
    WorkingFileResult ImportWorkingFile(const QString &workingFile);
    void ImportOnce(const QString &workingFile);
    bool FileMatchesTable() const;
    void ReadTextColumnsAsText();
    void KeepRejected(const QString &workingFile);
    void Failed(const QString &message, const QString &file);

    bool FNotifierOn = false;
    bool FRegistered = false;
    bool FNetworkFolder = false;
    bool FSettling = false;
    bool FFailed = false;
    QString FLastFailure;
    std::unique_ptr<TRZVWorkingFiles> FWorkingFiles;
    QList<TRZVWorkingFiles::FileState> FSettleStates;
    QList<TRZVWorkingFiles::RefusedRecord> FRefused;
    QString FRefusedFile; // why the table cannot take the file at all
};
