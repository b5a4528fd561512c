#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The files the RZV6000 import works with beside a transaction file of the monitored folder:
// the working files in its "Processing" sub-folder, each a transaction file renamed there
// whole, and the records the table refused in its "Rejected" sub-folder.
//
// The terminal writes into the transaction file at any time. The import therefore never copies
// and empties it (lines written in between would be lost): it renames the file into
// "Processing" and puts an empty one of the same permissions in its place, which the terminal
// goes on writing. A writer that still holds the renamed file open keeps appending to it, so a
// working file is imported only once it has been quiet for a while (see FileStates).
class TRZVWorkingFiles {
public:
    static const QString ProcessingFolderName; // "Processing"
    static const QString RejectedFolderName;   // "Rejected"

    explicit TRZVWorkingFiles(const QString &sourceFile);

    QString SourceFile() const { return FSourceFile; }
    QString ProcessingFolder() const;
    QString RejectedFolder() const;

    // The size of the transaction file; 0 when it is missing.
    qint64 SourceSize() const;
    // The working files of this transaction file, oldest first.
    QStringList WorkingFiles() const;
    // Renames the transaction file to "Processing/<name>.<yyyymmddhhmmss>.<extension>" and puts
    // an empty file in its place (unless the terminal made one meanwhile). Returns the working
    // file; raises VdError when the file cannot be moved.
    QString MoveSourceToProcessing(const QDateTime &now = QDateTime::currentDateTime()) const;

    // Size and modification time of each file, to tell whether they are still being written.
    struct FileState {
        QString path;
        qint64 size = -1;
        qint64 modified = 0;
        bool operator==(const FileState &other) const = default;
    };
    static QList<FileState> FileStates(const QStringList &files);
    // Whether each file is empty or ends with a line end (LF or CR).
    static bool EndWithWholeLines(const QStringList &files);
    // A working file whose last line has no line end, followed by another, was moved while the
    // terminal was in the middle of a record; a terminal that opened the transaction file again
    // wrote the rest of that record, and what came after it, into the next one (without the
    // column names). Appends each such next file to the one before it and deletes it, so that
    // the record is whole again. Returns whether any was joined; raises VdError when a file
    // cannot be read, written or deleted.
    // One that the next begins again with the same column names was given up by the terminal
    // (it started a new file): its unfinished record goes to "Rejected/<name>.unfinished.<ext>"
    // with its reason, and the working file keeps its whole lines.
    bool JoinSplitRecords() const;

    // One refused record: where it stood, its text and the database's reason.
    struct RefusedRecord {
        int line = 0;
        QString text;
        QString reason;
    };
    // Writes "Rejected/<working file name>" with the header line and the refused records, and
    // beside it "<name without extension>.reason.txt" with a reason per line. Returns the two
    // paths; raises VdError when they cannot be written.
    QStringList WriteRejected(const QString &workingFile, const QString &headerLine, const QList<RefusedRecord> &records) const;

    // Moves a working file that the table cannot take at all to "Rejected", with the reason
    // beside it. Returns the two paths; raises VdError when the file cannot be moved.
    QStringList RejectWholeFile(const QString &workingFile, const QString &reason) const;

    // Whether the folder lies on a network file system (CIFS, SMB, NFS), whose changes made by
    // other computers the kernel does not report.
    static bool IsNetworkFolder(const QString &folder);

private:
    void RejectUnfinishedRecord(const QString &workingFile) const;

    QString FSourceFile;
};
