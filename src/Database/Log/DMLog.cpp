#include "Database/Log/DMLog.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/DatasetStorage.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Files/FileLock.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"

TDMLog *DMLog = nullptr;

namespace {

// How long a save waits for another instance to finish its own; a holder needs only the time
// of one read and one write of a day's file.
constexpr int DayFileLockWaitMs = 10000;

struct LogFieldDef {
    const char *name;
    Data::FieldType type;
    int size;
};

const LogFieldDef LogFields[] = {
    {"Date", Data::FieldType::String, 20},      {"Time", Data::FieldType::String, 20},
    {"ComputerName", Data::FieldType::String, 20}, {"UserName", Data::FieldType::String, 20},
    {"MachineID", Data::FieldType::String, 8},  {"IPAddress", Data::FieldType::String, 48},
    {"Category", Data::FieldType::String, 64},  {"Type", Data::FieldType::String, 64},
    {"Message1", Data::FieldType::String, 128}, {"Message2", Data::FieldType::String, 128},
    {"Message3", Data::FieldType::String, 128}, {"Data", Data::FieldType::Blob, 0},
    {"Tag", Data::FieldType::Integer, 0},
};

// The text cut to a number of bytes of its stored form, without splitting a character.
QString fitted(const QString &text, int bytes)
{
    const QByteArray encoded = text.toUtf8();
    if (bytes <= 0 || encoded.size() <= bytes)
        return text;
    qsizetype cut = bytes;
    while (cut > 0 && (uchar(encoded[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(encoded.left(cut));
}

// The separator the user's locale puts between hours and minutes.
QChar userTimeSeparator()
{
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    qsizetype i = 0;
    while (i < format.size() && format[i].toLower() != QLatin1Char('h'))
        ++i;
    while (i < format.size() && format[i].toLower() == QLatin1Char('h'))
        ++i;
    if (i < format.size() && !format[i].isLetterOrNumber() && !format[i].isSpace() && format[i] != QLatin1Char('\''))
        return format[i];
    return QLatin1Char(':');
}

QByteArray csvQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return '"' + quoted.toUtf8() + '"';
}

QByteArray csvValue(const QVariant &value, Data::FieldType type)
{
    if (Data::IsStringType(type))
        return csvQuoted(value.toString());
    if (!value.isValid() || value.isNull())
        return {};
    if (type == Data::FieldType::Blob)
        return csvQuoted(QString::fromLatin1(value.toByteArray().toBase64()));
    return value.toString().toUtf8();
}

// A damaged day file goes aside under its base name with a new GUID as extension, so that the
// day can start afresh without destroying what the file held.
void setAside(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    QFile::rename(fileName, info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + guid));
}

// Holds the day file for one instance while it reads or writes it. A folder where no lock file
// can be made (read-only, full of inodes) cannot be written by anyone: reading goes on without
// the lock, while a save says what is wrong with the folder.
class DayFileLock {
public:
    enum class Purpose { Read, Write };

    DayFileLock(const QString &dayFileName, Purpose purpose) : m_lock(dayFileName + QStringLiteral(".lock"))
    {
        if (m_lock.tryLock(DayFileLockWaitMs))
            return;
        const QString file = QDir::toNativeSeparators(dayFileName);
        if (m_lock.status() == Sys::FileLock::Status::CannotCreate) {
            if (purpose == Purpose::Read)
                return;
            throw Sys::WriteFailure(dayFileName, m_lock.systemError());
        }
        if (m_lock.holderProcessId() > 0)
            throw VdError(QStringLiteral("The log file %1 is in use by another program (process %2).")
                              .arg(file)
                              .arg(m_lock.holderProcessId()));
        throw VdError(QStringLiteral("The log file %1 is in use by another program.").arg(file));
    }

private:
    Sys::FileLock m_lock;
};

void showError(const std::exception &error)
{
    // A folder that keeps failing (a full disk) is told once, not at every entry.
    if (const auto *failure = dynamic_cast<const Sys::FileWriteError *>(&error); failure && !failure->isNewFailure())
        return;
    Ui::MessageDlg(QString::fromUtf8(error.what()), Ui::MsgDlgType::Error, Ui::mbClose);
}

} // namespace

TDMLog::TDMLog(QObject *owner, Clock clock)
    : QObject(owner), FClock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime))
{
    setObjectName(QStringLiteral("DMLog"));
    FLogDate = FClock().date();
    createTable();

    FComputerName = Sys::ComputerName();
    FUserName = Sys::CurrentUserName();
    FIPAddress = GetLocalIPAddresses();
    {
        TDMFolderUtils folderUtils;
        FLogFolder = folderUtils.GetLogFolder();
        FLogFileExtension = TDMFolderUtils::GetLogFileExtension();
    }
    if (!QDir().mkpath(FLogFolder))
        throw VdError(QStringLiteral("The log folder %1 cannot be created.").arg(QDir::toNativeSeparators(FLogFolder)));
    openAtStart();
    Data::Dataset::setSaveFailureReporter([this](const QString &datasetName, const QString &fileName, const QString &error) {
        try {
            // The file is the entry's second text; the error names it again at its start, where a
            // long path would push the reason out of the third text's width.
            QString why = error;
            why.replace(QDir::toNativeSeparators(fileName) + QLatin1Char(' '), QString());
            Add(QStringLiteral("Dataset"), QStringLiteral("SaveToFile()"), datasetName, fileName, why);
            Flush();
        } catch (const std::exception &) {
            // A log that cannot take the entry has told the user already.
        }
    });
}

TDMLog::~TDMLog()
{
    Data::Dataset::setSaveFailureReporter({});
    if (!FDMemTableLog->isActive())
        return;
    try {
        saveDayFiles();
    } catch (const std::exception &) {
    }
    FDMemTableLog->close();
}

void TDMLog::createTable()
{
    FDMemTableLog = new Data::MemTable(this);
    FDMemTableLog->setObjectName(QStringLiteral("FDMemTableLog"));
    for (const LogFieldDef &def : LogFields)
        FDMemTableLog->addFieldDef(QString::fromLatin1(def.name), def.type, def.size);
    FDMemTableLog->updateOptions().checkRequired = false;
    DataSourceLog = new Data::DataSource(FDMemTableLog, this);
    DataSourceLog->setObjectName(QStringLiteral("DataSourceLog"));
    connect(FDMemTableLog, &Data::Dataset::beforeOpen, this, &TDMLog::FDMemTableLogBeforeOpen);
    connect(FDMemTableLog, &Data::Dataset::afterInsert, this, &TDMLog::FDMemTableLogAfterInsert);
}

void TDMLog::openAtStart()
{
    try {
        openTable();
    } catch (const std::exception &) {
        try {
            openTable();
        } catch (const std::exception &error) {
            showError(error);
        }
    }
}

void TDMLog::openTable()
{
    FDMemTableLog->open();
    try {
        loadDayRows();
    } catch (...) {
        FDMemTableLog->close();
        throw;
    }
}

void TDMLog::SetMachineID(const QString &machineID)
{
    FMachineID = machineID;
}

void TDMLog::prepareEntry()
{
    if (!FDMemTableLog->isActive())
        openTable();
    if (FClock().date() != FLogDate)
        Flush();
    FDMemTableLog->append();
}

void TDMLog::Add(const QString &category, const QString &type, const QString &message1, const QString &message2,
                 const QString &message3)
{
    prepareEntry();
    setText(QStringLiteral("Category"), category);
    setText(QStringLiteral("Type"), type);
    setText(QStringLiteral("Message1"), message1);
    setText(QStringLiteral("Message2"), message2);
    setText(QStringLiteral("Message3"), message3);
    FDMemTableLog->post();
    saveEntry();
}

void TDMLog::AddEntryAt(const QDateTime &when, const QString &message1, const QString &message2,
                        const QString &message3)
{
    prepareEntry();
    setText(QStringLiteral("Date"), when.date().toString(QStringLiteral("yyyy-MM-dd")));
    setText(QStringLiteral("Time"), timeText(when.time()));
    setText(QStringLiteral("Message1"), message1);
    setText(QStringLiteral("Message2"), message2);
    setText(QStringLiteral("Message3"), message3);
    FDMemTableLog->post();
    saveEntry();
}

void TDMLog::HoldSaveEachEntry(bool hold)
{
    FSaveEachEntryHolds = std::max(0, FSaveEachEntryHolds + (hold ? 1 : -1));
}

void TDMLog::saveEntry()
{
    if (FSaveEachEntryHolds == 0 || !FDMemTableLog->isActive())
        return;
    try {
        saveDayFiles();
    } catch (const std::exception &error) {
        // Kept in the table for the next save, as a failed flush keeps it.
        showError(error);
    }
}

void TDMLog::Flush()
{
    try {
        // Rows that could not be saved must not be dropped by the reopen.
        if (FDMemTableLog->isActive())
            saveDayFiles();
        FDMemTableLog->close();
        openTable();
    } catch (const std::exception &error) {
        showError(error);
    }
}

void TDMLog::UpdateFileNames()
{
    const QString baseName = QDir(FLogFolder).filePath(FLogDate.toString(QStringLiteral("yyyy-MM-dd")));
    FDayFileName = baseName + QLatin1Char('.') + FLogFileExtension;
    FDayTextFileName = baseName + QStringLiteral(".csv");
    FDMemTableLog->setPersistentFileName(FDayFileName);
}

void TDMLog::FDMemTableLogBeforeOpen(Data::Dataset *)
{
    FLogDate = FClock().date();
    UpdateFileNames();
}

void TDMLog::FDMemTableLogAfterInsert(Data::Dataset *)
{
    const QDateTime now = FClock();
    setText(QStringLiteral("Date"), now.date().toString(QStringLiteral("yyyy-MM-dd")));
    setText(QStringLiteral("Time"), timeText(now.time()));
    setText(QStringLiteral("ComputerName"), FComputerName);
    setText(QStringLiteral("UserName"), FUserName);
    setText(QStringLiteral("MachineID"), FMachineID);
    setText(QStringLiteral("IPAddress"), FIPAddress);
    FDMemTableLog->fieldByName(QStringLiteral("Data"))->clear();
    FDMemTableLog->fieldByName(QStringLiteral("Tag"))->setAsInteger(0);
}

void TDMLog::setText(const QString &fieldName, const QString &text)
{
    Data::Field *field = FDMemTableLog->fieldByName(fieldName);
    field->setAsString(fitted(text, field->size()));
}

QString TDMLog::timeText(const QTime &time) const
{
    QString text = time.toString(QStringLiteral("hh:mm:ss"));
    text.replace(QLatin1Char(':'), userTimeSeparator());
    return text;
}

// ---- the day files ----

std::vector<QVariantList> TDMLog::readDayFile() const
{
    if (!QFile::exists(FDayFileName))
        return {};
    // A file that exists but cannot be opened is not damaged: it must stay where it is.
    QFile probe(FDayFileName);
    if (!probe.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("The log file %1 cannot be read: %2")
                          .arg(QDir::toNativeSeparators(FDayFileName), probe.errorString()));
    probe.close();
    Data::DatasetStorage::Content content;
    try {
        content = Data::DatasetStorage::load(FDayFileName);
    } catch (const Data::StorageError &) {
        setAside(FDayFileName);
        return {};
    }
    // The file's columns by name, so that a file of another field order still reads.
    std::vector<int> from;
    for (const Data::Field *field : FDMemTableLog->fields()) {
        int index = -1;
        for (size_t i = 0; i < content.fields.size(); ++i)
            if (content.fields[i].name.compare(field->fieldName(), Qt::CaseInsensitive) == 0)
                index = int(i);
        from.push_back(index);
    }
    std::vector<QVariantList> rows;
    rows.reserve(content.rows.size());
    for (const auto &row : content.rows) {
        QVariantList values;
        for (int index : from)
            values.append(index < 0 ? QVariant() : row->values[size_t(index)]);
        rows.push_back(std::move(values));
    }
    return rows;
}

std::vector<QVariantList> TDMLog::unsavedRows() const
{
    std::vector<QVariantList> rows;
    for (int r = FSavedRowCount; r < FDMemTableLog->recordCount(); ++r) {
        QVariantList values;
        for (const Data::Field *field : FDMemTableLog->fields())
            values.append(FDMemTableLog->valueAt(r, field));
        rows.push_back(std::move(values));
    }
    return rows;
}

void TDMLog::appendRows(const std::vector<QVariantList> &rows)
{
    // Rows read back keep their own stamps.
    Data::DetachedHandler keepStamps(FDMemTableLog, &Data::Dataset::afterInsert, this, &TDMLog::FDMemTableLogAfterInsert);
    for (const QVariantList &values : rows)
        FDMemTableLog->appendRecord(values);
}

void TDMLog::loadDayRows()
{
    std::vector<QVariantList> rows;
    {
        DayFileLock lock(FDayFileName, DayFileLock::Purpose::Read);
        rows = readDayFile();
    }
    Data::ControlsDisabled quiet(FDMemTableLog);
    FDMemTableLog->emptyDataSet();
    appendRows(rows);
    FDMemTableLog->first();
    FSavedRowCount = FDMemTableLog->recordCount();
}

void TDMLog::saveDayFiles()
{
    FDMemTableLog->checkBrowseMode();
    DayFileLock lock(FDayFileName, DayFileLock::Purpose::Write);
    // Every instance writes what is on disk followed by its own new rows, so the day file only
    // ever grows and each instance's saved rows stay a prefix of it.
    const std::vector<QVariantList> onDisk = readDayFile();
    // A day file shorter than what this instance saved was removed or set aside meanwhile: then
    // none of this instance's rows is on disk any more.
    if (int(onDisk.size()) < FSavedRowCount)
        FSavedRowCount = 0;
    const std::vector<QVariantList> mine = unsavedRows();
    {
        Data::ControlsDisabled quiet(FDMemTableLog);
        FDMemTableLog->emptyDataSet();
        appendRows(onDisk);
        appendRows(mine);
        FDMemTableLog->last();
    }
    // Should the write fail, the next save still knows which rows are this instance's own.
    FSavedRowCount = int(onDisk.size());
    if (FDMemTableLog->isEmpty()) {
        // An empty day leaves no files.
        QFile::remove(FDayFileName);
        FSavedRowCount = 0;
        return;
    }
    FDMemTableLog->saveToFile(FDayFileName);
    FSavedRowCount = FDMemTableLog->recordCount();
    writeDayTextFile();
}

void TDMLog::writeDayTextFile() const
{
    QByteArray text;
    QList<QByteArray> cells;
    for (const Data::Field *field : FDMemTableLog->fields())
        cells.append(csvQuoted(field->fieldName()));
    text += cells.join(',') + "\r\n";
    for (int r = 0; r < FDMemTableLog->recordCount(); ++r) {
        cells.clear();
        for (const Data::Field *field : FDMemTableLog->fields())
            cells.append(csvValue(FDMemTableLog->valueAt(r, field), field->dataType()));
        text += cells.join(',') + "\r\n";
    }
    // The text copy is a convenience: failing to write it leaves the day file as it is.
    try {
        Sys::WriteFileReplacing(FDayTextFileName, text);
    } catch (const Sys::FileWriteError &) {
    }
}
