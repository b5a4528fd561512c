#include "FolderImport/Data/DMRZVFolderMonitor.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>

#include "Database/Log/DMLog.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/BatchMove/DataSetWriter.h"
#include "Platform/Data/BatchMove/TextReader.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

const QString databaseFileName = QStringLiteral("rzv6000.sqlite");
const QString tableName = QStringLiteral("trans_out");
const QString keyFieldName = QStringLiteral("E_TransactionNumber");
constexpr int defaultRetryInterval = 20000;
constexpr int defaultSettleTime = 2000;
constexpr int defaultBusyTimeout = 2000;

// The module's query scripts run on its own SQLite file whatever the shared engine is.
QString scriptFolder()
{
    return TDMFolderUtils().GetDataFolder() + QStringLiteral("/SQLite/") + databaseFileName + QStringLiteral("/DMRZVFolderMonitor/");
}

void log(const QString &type, const QString &message1, const QString &message2, const QString &message3)
{
    if (!DMLog)
        return;
    try {
        DMLog->Add(QStringLiteral("RZV6000"), type, message1, message2, message3);
        DMLog->Flush();
    } catch (const VdError &) {
        // The import goes on without its log entry.
    }
}

} // namespace

TDMRZVFolderMonitor::TDMRZVFolderMonitor(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMRZVFolderMonitor"));
    FDConnection1 = CreateConnection(this);

    QueryTransOut = new Data::Query(this);
    QueryTransOut->setObjectName(QStringLiteral("QueryTransOut"));
    QueryTransOut->setConnection(FDConnection1);
    QueryTransOut->updateOptions().keyFields = keyFieldName;
    DataSourceTransOut = new Data::DataSource(QueryTransOut, this);
    DataSourceTransOut->setObjectName(QStringLiteral("DataSourceTransOut"));
    connect(QueryTransOut, &Data::Dataset::afterOpen, this, &TDMRZVFolderMonitor::QueryTransOutAfterOpen);

    FDBatchMoveTextReader1 = std::make_unique<Data::BatchMoveTextReader>();
    FDBatchMoveDataSetWriter1 = std::make_unique<Data::BatchMoveDataSetWriter>();
    FDBatchMove1 = new Data::BatchMove(this);
    FDBatchMove1->setObjectName(QStringLiteral("FDBatchMove1"));
    FDBatchMove1->setReader(FDBatchMoveTextReader1.get());
    FDBatchMove1->setWriter(FDBatchMoveDataSetWriter1.get());
    FDBatchMove1->setMode(Data::BatchMoveMode::AppendUpdate);
    connect(FDBatchMove1, &Data::BatchMove::error, this, &TDMRZVFolderMonitor::FDBatchMove1Error);

    ActionBatchMove = new QAction(this);
    ActionBatchMove->setObjectName(QStringLiteral("ActionBatchMove"));
    connect(ActionBatchMove, &QAction::triggered, this, &TDMRZVFolderMonitor::ActionBatchMoveExecute);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(defaultRetryInterval);
    connect(Timer1, &QTimer::timeout, this, &TDMRZVFolderMonitor::Timer1Timer);
    TimerSettle = new QTimer(this);
    TimerSettle->setObjectName(QStringLiteral("TimerSettle"));
    TimerSettle->setSingleShot(true);
    TimerSettle->setInterval(defaultSettleTime);
    connect(TimerSettle, &QTimer::timeout, this, &TDMRZVFolderMonitor::TimerSettleTimer);

    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    cxPropertiesStore1->addProperty(Timer1, QStringLiteral("Interval"), "interval");
    cxPropertiesStore1->addProperty(TimerSettle, QStringLiteral("Interval"), "interval");
    cxPropertiesStore1->addProperty(
        FDConnection1, QStringLiteral("BusyTimeout"),
        [this] { return QVariant(FDConnection1->params().value(QStringLiteral("BusyTimeout")).toInt()); },
        [this](const QVariant &value) { FDConnection1->params().setValue(QStringLiteral("BusyTimeout"), QString::number(value.toInt())); });
    cxPropertiesStore1->setStorageName(QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("TDMRZVFolderMonitor_settings.ini")));
    cxPropertiesStore1->RestoreFrom();

    FolderMonitor = CreateFileSystemMonitor();

    OpenDatabase(FDConnection1);
    QueryTransOut->setProperty("Tag", QStringLiteral("Trans-Out Table"));
    QueryTransOut->setSql(ReadScriptText(scriptFolder() + QueryTransOut->objectName() + QStringLiteral(".sql")));
    QueryTransOut->open();
}

TDMRZVFolderMonitor::~TDMRZVFolderMonitor()
{
    SwitchNotifier(false);
    FolderMonitor.reset();
    FDBatchMoveDataSetWriter1->setDataSet(nullptr);
    QueryTransOut->close();
    FDConnection1->close();
    cxPropertiesStore1->StoreToQuietly();
}

Data::Connection *TDMRZVFolderMonitor::CreateConnection(QObject *owner)
{
    auto *connection = new Data::Connection(owner);
    connection->setObjectName(QStringLiteral("FDConnection1"));
    connection->setDriverName(QStringLiteral("SQLite"));
    connection->setLoginPrompt(false);
    connection->params().setValue(QStringLiteral("BusyTimeout"), QString::number(defaultBusyTimeout));
    return connection;
}

QString TDMRZVFolderMonitor::ChooseDatabaseFileName()
{
    const QString folder = Sys::ExpandEnvironmentVariables(Sys::FindCmdLineSwitchValue(QStringLiteral("settings-folder")).value_or(QString()));
    if (!folder.isEmpty()) {
        const QFileInfo switchFile(QDir(folder).filePath(databaseFileName));
        if (switchFile.isFile())
            return switchFile.absoluteFilePath();
    }
    return TDMFolderUtils().GetDataFolder() + QLatin1Char('/') + databaseFileName;
}

void TDMRZVFolderMonitor::OpenDatabase(Data::Connection *connection)
{
    connection->params().setValue(QStringLiteral("DriverID"), QStringLiteral("SQLite"));
    connection->params().setValue(QStringLiteral("Database"), ChooseDatabaseFileName());
    connection->params().setValue(QStringLiteral("LockingMode"), QStringLiteral("Normal"));
    connection->open();
    if (!CreateTableFromSchemaScript(connection->database(), tableName))
        throw VdError(QStringLiteral("The table %1 of %2 could not be made from its script %3.")
                          .arg(tableName, QDir::toNativeSeparators(connection->params().value(QStringLiteral("Database"))),
                               QDir::toNativeSeparators(TDMFolderUtils().GetDataFolder() + QStringLiteral("/SQLite/") + databaseFileName +
                                                        QStringLiteral("/Schema/") + tableName + QStringLiteral("_Create.sql"))));
}

void TDMRZVFolderMonitor::QueryTransOutAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabelsFromFolder(dataset, scriptFolder());
    RunTareWtField = dataset->fieldByName(QStringLiteral("E_RunTareWt_MTN"));
    RunNetWtField = dataset->fieldByName(QStringLiteral("E_RunNetWt_MTN"));
}

void TDMRZVFolderMonitor::SetMonitoredFolder(const QString &folder)
{
    SwitchNotifier(false);
    MonitoredFolder = folder;
    FNetworkFolder = TRZVWorkingFiles::IsNetworkFolder(folder);
    UpdateTimer();
}

void TDMRZVFolderMonitor::QueueFile(const QString &fileName)
{
    SwitchNotifier(false);
    const QString path = QDir(MonitoredFolder).filePath(fileName);
    if (!PendingFiles.contains(path, Qt::CaseInsensitive)) {
        PendingFiles.append(path);
        ActionBatchMoveExecute();
    }
    SwitchNotifier(true);
}

void TDMRZVFolderMonitor::SwitchNotifier(bool on)
{
    FNotifierOn = on;
    const TMonitorChangeHandler handler(this, &TDMRZVFolderMonitor::FolderChanged);
    if (on && !FRegistered && !MonitoredFolder.isEmpty() && FolderMonitor) {
        try {
            FRegistered = FolderMonitor->AddDirectory(MonitoredFolder, handler, false, nfSize | nfLastWrite | nfFileName);
        } catch (const VdError &e) {
            Failed(e.message(), MonitoredFolder);
        }
    } else if (!on && FRegistered) {
        FolderMonitor->RemoveDirectory(MonitoredFolder, handler);
        FRegistered = false;
    }
    UpdateTimer();
}

// The timer runs after a failure (the retry), on a network folder (whose changes nobody
// reports) and while the folder cannot be watched (it may come back).
void TDMRZVFolderMonitor::UpdateTimer()
{
    const bool needed = FFailed || FNetworkFolder || (FNotifierOn && !FRegistered && !MonitoredFolder.isEmpty());
    if (needed && !Timer1->isActive())
        Timer1->start();
    else if (!needed)
        Timer1->stop();
}

void TDMRZVFolderMonitor::FolderChanged(IFileSystemMonitor *, const QString &path, TFileChangeType changeType)
{
    if (!FNotifierOn)
        return;
    if (changeType == fcRemoved && path == NormalizeMonitorPath(MonitoredFolder)) {
        // The folder went (a share that went away): the timer watches for it to come back.
        FRegistered = false;
        UpdateTimer();
        return;
    }
    // Only a write or a new file can bring transactions.
    if (changeType == fcRemoved || changeType == fcRenamedOld)
        return;
    ActionBatchMoveExecute();
}

void TDMRZVFolderMonitor::Timer1Timer()
{
    if (FNotifierOn && !FRegistered)
        SwitchNotifier(true);
    ActionBatchMoveExecute();
}

void TDMRZVFolderMonitor::ActionBatchMoveExecute()
{
    // An import under way takes what came meanwhile when it ends.
    if (FSettling)
        return;
    Timer1->stop();
    if (PendingFiles.isEmpty() || !QFileInfo(MonitoredFolder).isDir()) {
        UpdateTimer();
        return;
    }
    if (!FWorkingFiles || FWorkingFiles->SourceFile() != PendingFiles.first())
        FWorkingFiles = std::make_unique<TRZVWorkingFiles>(PendingFiles.first());
    // A working file left by a failed import (or a crash) goes first; a new one is made only
    // when there is none.
    QStringList working = FWorkingFiles->WorkingFiles();
    if (working.isEmpty()) {
        if (FWorkingFiles->SourceSize() <= 0) {
            UpdateTimer();
            return;
        }
        try {
            working << FWorkingFiles->MoveSourceToProcessing();
        } catch (const VdError &e) {
            if (QFileInfo::exists(FWorkingFiles->SourceFile()))
                Failed(e.message(), FWorkingFiles->SourceFile());
            else
                UpdateTimer(); // gone meanwhile: nothing to import
            return;
        }
    }
    FSettling = true;
    FSettleStates = TRZVWorkingFiles::FileStates(working);
    TimerSettle->start();
}

void TDMRZVFolderMonitor::TimerSettleTimer()
{
    if (!FWorkingFiles) {
        FSettling = false;
        return;
    }
    const QList<TRZVWorkingFiles::FileState> states = TRZVWorkingFiles::FileStates(FWorkingFiles->WorkingFiles());
    if (states != FSettleStates) {
        // Still being written: wait for another quiet spell.
        FSettleStates = states;
        TimerSettle->start();
        return;
    }
    // A terminal that pauses in the middle of a record: its half line is not a transaction,
    // and waits for its line end.
    if (!TRZVWorkingFiles::EndWithWholeLines(FWorkingFiles->WorkingFiles()) && TakeRestOfSplitRecord()) {
        FSettleStates = TRZVWorkingFiles::FileStates(FWorkingFiles->WorkingFiles());
        TimerSettle->start();
        return;
    }
    ImportWorkingFiles();
}

// A working file that ends in the middle of a record takes the rest of it: from the working
// file after it, or from the transaction file, where a terminal that opened the file again to
// append writes it. Returns whether the files must settle again (they changed, or the record
// is still open); false once they end with whole lines.
bool TDMRZVFolderMonitor::TakeRestOfSplitRecord()
{
    try {
        if (FWorkingFiles->JoinSplitRecords() && TRZVWorkingFiles::EndWithWholeLines(FWorkingFiles->WorkingFiles()))
            return false;
        // It joins once it has been quiet for the settle time, as every working file.
        if (FWorkingFiles->SourceSize() > 0)
            FWorkingFiles->MoveSourceToProcessing();
    } catch (const VdError &e) {
        Failed(e.message(), FWorkingFiles->SourceFile());
    }
    return !TRZVWorkingFiles::EndWithWholeLines(FWorkingFiles->WorkingFiles());
}

void TDMRZVFolderMonitor::ImportWorkingFiles()
{
    const bool notifier = FNotifierOn;
    FNotifierOn = false;
    bool done = true;
    bool waiting = false;
    for (const QString &file : FWorkingFiles->WorkingFiles()) {
        const WorkingFileResult result = ImportWorkingFile(file);
        if (result != WorkingFileResult::Imported) {
            done = false;
            waiting = result == WorkingFileResult::WaitingForItsLastLine;
            break;
        }
    }
    FNotifierOn = notifier;
    if (waiting) {
        // Its whole lines are in; the rest comes with the next quiet spell.
        FSettleStates = TRZVWorkingFiles::FileStates(FWorkingFiles->WorkingFiles());
        TimerSettle->start();
        return;
    }
    FSettling = false;
    if (!done)
        return;
    FFailed = false;
    FLastFailure.clear();
    UpdateTimer();
    // Transactions that came while this import ran.
    if (FWorkingFiles->SourceSize() > 0)
        ActionBatchMoveExecute();
}

// Imports the working file until it stops growing, keeps the refused records and deletes it. A
// file whose last line is still being written keeps it, and waits.
TDMRZVFolderMonitor::WorkingFileResult TDMRZVFolderMonitor::ImportWorkingFile(const QString &workingFile)
{
    try {
        qint64 size = -1;
        while (QFileInfo(workingFile).size() != size) {
            size = QFileInfo(workingFile).size();
            ImportOnce(workingFile);
        }
        if (!TRZVWorkingFiles::EndWithWholeLines({workingFile}))
            return WorkingFileResult::WaitingForItsLastLine;
        KeepRejected(workingFile);
        if (QFileInfo::exists(workingFile) && !QFile::remove(workingFile))
            throw VdError(QStringLiteral("%1 cannot be deleted after its import.").arg(QDir::toNativeSeparators(workingFile)));
        return WorkingFileResult::Imported;
    } catch (const VdError &e) {
        Failed(e.message(), workingFile);
        return WorkingFileResult::Failed;
    }
}

// A file none of whose columns the table has is refused as a whole.
bool TDMRZVFolderMonitor::FileMatchesTable() const
{
    const Data::Query *import = FDBatchMoveDataSetWriter1->dataSet();
    for (const Data::BatchMoveField &field : FDBatchMoveTextReader1->fields())
        if (!field.name.isEmpty() && import->findField(field.name))
            return true;
    return false;
}

void TDMRZVFolderMonitor::ReadTextColumnsAsText()
{
    // The table keeps the terminal's dates and times as text: they stay as the terminal wrote
    // them rather than being read as dates and written back in another spelling.
    const Data::Query *import = FDBatchMoveDataSetWriter1->dataSet();
    for (Data::BatchMoveField &field : FDBatchMoveTextReader1->dataDef().fields)
        if (const Data::Field *column = field.name.isEmpty() ? nullptr : import->findField(field.name);
            column && Data::IsStringType(column->dataType()))
            field.type = Data::FieldType::String;
}

void TDMRZVFolderMonitor::ImportOnce(const QString &workingFile)
{
    FRefused.clear();
    FRefusedFile.clear();
    // Only whole lines: a last line without its line end is read from a copy that leaves it out.
    QTemporaryFile wholeLines(QDir::temp().filePath(QStringLiteral("vendrel-rzv-XXXXXX.txt")));
    QString readFrom = workingFile;
    if (!TRZVWorkingFiles::EndWithWholeLines({workingFile})) {
        QFile file(workingFile);
        if (!file.open(QIODevice::ReadOnly))
            throw VdError(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(workingFile), file.errorString()));
        QByteArray bytes = file.readAll();
        bytes.truncate(std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
        if (!wholeLines.open() || wholeLines.write(bytes) != bytes.size() || !wholeLines.flush())
            throw VdError(QStringLiteral("A copy of the whole lines of %1 cannot be written: %2")
                              .arg(QDir::toNativeSeparators(workingFile), wholeLines.errorString()));
        readFrom = wholeLines.fileName();
        if (bytes.isEmpty())
            return;
    }
    FDBatchMoveTextReader1->setFileName(readFrom);
    FDBatchMoveTextReader1->dataDef() = Data::TextDataDef();
    try {
        FDBatchMove1->guessFormat();
    } catch (const Data::BatchMoveSourceRefused &e) {
        // No text, or none in an encoding it can be read in: waiting would not change that.
        FRefusedFile = e.message();
        return;
    }
    if (FDBatchMoveTextReader1->fields().isEmpty())
        return; // nothing but blank lines

    Data::Query import;
    import.setObjectName(QueryTransOut->objectName() + QStringLiteral("_Import"));
    import.setConnection(FDConnection1);
    import.setSql(ReadScriptText(scriptFolder() + import.objectName() + QStringLiteral(".sql")));
    import.updateOptions().keyFields = QueryTransOut->updateOptions().keyFields;
    import.open();
    FDBatchMoveDataSetWriter1->setDataSet(&import);
    const auto unbind = qScopeGuard([this] { FDBatchMoveDataSetWriter1->setDataSet(nullptr); });
    if (!FileMatchesTable()) {
        FRefusedFile = QStringLiteral("None of the columns of the file is a column of the table %1.").arg(tableName);
        return;
    }
    ReadTextColumnsAsText();
    FDBatchMove1->execute();
    if (QueryTransOut->state() == Data::DatasetState::Browse)
        QueryTransOut->refresh();
}

void TDMRZVFolderMonitor::FDBatchMove1Error(const Data::BatchMoveRowError &error, Data::BatchMoveErrorAction &action)
{
    // A record the table refuses is kept aside; a failure of the database stops the import,
    // and the working file waits for the next attempt.
    if (!error.refused) {
        action = Data::BatchMoveErrorAction::Fail;
        return;
    }
    action = Data::BatchMoveErrorAction::Skip;
    FRefused << TRZVWorkingFiles::RefusedRecord{error.recordNumber, error.recordText, error.message};
}

void TDMRZVFolderMonitor::KeepRejected(const QString &workingFile)
{
    if (!FRefusedFile.isEmpty()) {
        const QStringList paths = FWorkingFiles->RejectWholeFile(workingFile, FRefusedFile);
        log(QStringLiteral("Import"), QStringLiteral("The file was rejected: %1").arg(FRefusedFile), paths.value(0), paths.value(1));
        return;
    }
    if (FRefused.isEmpty())
        return;
    const QStringList paths = FWorkingFiles->WriteRejected(workingFile, FDBatchMoveTextReader1->headerText(), FRefused);
    const QString count = FRefused.size() == 1 ? QStringLiteral("1 transaction was rejected.")
                                               : QStringLiteral("%1 transactions were rejected.").arg(FRefused.size());
    // Why, for the first of them; the reasons file beside the records holds every reason.
    const TRZVWorkingFiles::RefusedRecord &first = FRefused.first();
    log(QStringLiteral("Import"), QStringLiteral("%1 Line %2: %3").arg(count).arg(first.line).arg(first.reason), paths.value(0), paths.value(1));
}

void TDMRZVFolderMonitor::Failed(const QString &message, const QString &file)
{
    FFailed = true;
    if (message != FLastFailure) {
        FLastFailure = message;
        log(QStringLiteral("Import failed"), message, QDir::toNativeSeparators(file), QString());
    }
    UpdateTimer();
}
