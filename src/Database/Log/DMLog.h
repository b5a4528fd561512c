#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

namespace Data {
class DataSource;
class Dataset;
class MemTable;
} // namespace Data

// The application log: short entries of category, type and three message texts, stamped with
// the date, time, computer, user, machine identifier and IP addresses of this PC. The entries of
// the current day live in a table that is kept in "<log folder>/yyyy-mm-dd.json"; a flush writes
// it out as "yyyy-mm-dd.csv" beside it. The day rolls over at the first entry after midnight.
//
// Several instances of the program may share a log folder (a second start on one PC, a folder
// on a share). Each one therefore saves the day file under a lock and merges: the rows on disk
// first, then its own rows that are not on disk yet, so that no instance loses another's entries.
class TDMLog : public QObject {
    Q_OBJECT
public:
    // The current date and time; the log asks it for every stamp and every day check.
    using Clock = std::function<QDateTime()>;

    // Opens today's table, continuing the day's file when there is one. A damaged day file is
    // set aside and the day starts afresh; a table that still cannot be opened is reported in a
    // message box and stays closed until the next entry tries again. Raises VdError when the log
    // folder cannot be created.
    explicit TDMLog(QObject *owner = nullptr, Clock clock = {});
    // Writes the day out; a day without entries leaves neither file. Errors are ignored.
    ~TDMLog() override;

    // The machine identifier of the entries made from now on (up to 8 bytes are kept).
    void SetMachineID(const QString &machineID);

    // Appends one entry stamped now. An entry after midnight first flushes the previous day.
    // Errors (such as a table that cannot be opened) reach the caller.
    void Add(const QString &category, const QString &type, const QString &message1, const QString &message2,
             const QString &message3);
    // Appends one entry whose date and time are `when`, with empty category and type. It lands
    // in the current day's table whatever day `when` is.
    void AddEntryAt(const QDateTime &when, const QString &message1, const QString &message2, const QString &message3);

    // While held (by each terminal that lives), every entry is saved to the day file as it is
    // added, so that a power cut loses none; released as often as held, entries wait for the
    // next flush again.
    void HoldSaveEachEntry(bool hold);

    // Saves the day file (merged with what other instances saved), rewrites the day text file
    // and opens the table again, for the new day after midnight. Callers flush right after an
    // entry that must be on disk at once. An error is shown in a message box; entries that could
    // not be saved stay in the table for the next flush.
    void Flush();

    // The day file and day text file names for the log date.
    void UpdateFileNames();

    QString GetLogFolder() const { return FLogFolder; }
    QDate GetLogDate() const { return FLogDate; }
    QString GetDayFileName() const { return FDayFileName; }
    QString GetDayTextFileName() const { return FDayTextFileName; }

    Data::MemTable *FDMemTableLog;
    Data::DataSource *DataSourceLog;

public slots:
    void FDMemTableLogBeforeOpen(Data::Dataset *dataset);
    void FDMemTableLogAfterInsert(Data::Dataset *dataset);

private:
    void createTable();
    void openAtStart();
    void openTable();
    void loadDayRows();
    void saveDayFiles();
    void appendRows(const std::vector<QVariantList> &rows);
    std::vector<QVariantList> unsavedRows() const;
    std::vector<QVariantList> readDayFile() const;
    void writeDayTextFile() const;
    void prepareEntry();
    void saveEntry();
    void setText(const QString &fieldName, const QString &text);
    QString timeText(const QTime &time) const;

    Clock FClock;
    QString FMachineID;
    QString FComputerName;
    QString FUserName;
    QString FIPAddress;
    QString FLogFolder;
    QString FLogFileExtension;
    QDate FLogDate;
    QString FDayFileName;
    QString FDayTextFileName;
    // The leading rows of the table that are on disk as they are here; the rest are this
    // instance's entries that the next save adds to the day file.
    int FSavedRowCount = 0;
    // How many holders want each entry saved at once.
    int FSaveEachEntryHolds = 0;
};

// The program's one log, made at start-up before the main window.
extern TDMLog *DMLog;
