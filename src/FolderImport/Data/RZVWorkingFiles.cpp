/*
 * Keeps the files of one transaction file in order on disk, using the folder on disk as its only
 * state besides the source path. MoveSourceToProcessing names each working file by a stamp, and
 * WorkingFiles finds and sorts the files by that same name pattern, so the two must change
 * together. JoinSplitRecords relies on that order, since it treats neighbours in the list as
 * consecutive pieces of what the terminal wrote. Files end up in the rejected folder by one of
 * three ways: an unfinished last record, single refused records, or the whole file. Failures to
 * move, join or write are raised as VdError.
 */
#include "FolderImport/Data/RZVWorkingFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Program/VdError.h"

// WorkingFiles looks only in the folder of this name, so files still waiting there would no longer
// be found after a rename of the constant.
const QString TRZVWorkingFiles::ProcessingFolderName = QStringLiteral("Processing");
const QString TRZVWorkingFiles::RejectedFolderName = QStringLiteral("Rejected");

namespace {

// Takes a saved error number instead of reading errno, which later calls may overwrite.
QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Renames without replacing a file of the new name.
bool renameNoReplace(const QByteArray &from, const QByteArray &to, int *error)
{
    // A taken name gives EEXIST, from the kernel here or from the check below, and
    // MoveSourceToProcessing relies on that code to try the next name. Callers must go by the
    // return value: after a successful plain rename *error still holds the code of the first
    // attempt.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    *error = errno;
    // File systems that cannot rename that way (some network ones) get the plain rename of a
    // name known to be free.
    if (*error != EINVAL && *error != ENOSYS && *error != ENOTSUP)
        return false;
    // lstat does not follow links, so even a link that points nowhere counts as a taken name.
    struct stat existing;
    if (::lstat(to.constData(), &existing) == 0) {
        *error = EEXIST;
        return false;
    }
    if (::rename(from.constData(), to.constData()) == 0)
        return true;
    *error = errno;
    return false;
}

// An empty file in the renamed one's place, for the terminal to write on; one it made meanwhile
// stays as it is.
void recreateEmpty(const QByteArray &path, const struct stat &like)
{
    // O_EXCL makes the open fail when a file is already there. A failure is not reported: the move
    // itself has succeeded by then, and SourceSize gives 0 while the file is missing.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, like.st_mode & 07777);
    if (fd < 0)
        return;
    // The owner where this process may give it; the permissions past the umask.
    [[maybe_unused]] const int owned = ::fchown(fd, like.st_uid, like.st_gid);
    // Comes after the change of owner, which can clear the set-user and set-group bits.
    [[maybe_unused]] const int mode = ::fchmod(fd, like.st_mode & 07777);
    ::close(fd);
}

// Trimmed so that the same column names compare equal whether the line ends in LF or CR LF. A file
// that cannot be opened gives an empty line.
QByteArray firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readLine().trimmed();
}

// Appends the file to the other one and deletes it. Whatever a writer adds while it is copied is
// copied too: the file goes only once nothing more came.
void appendAndRemove(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(from), source.errorString()));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Append))
        throw VdError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(to), target.errorString()));
    // An empty read alone does not end the loop: the size is asked afresh on each such pass, and
    // bytes added since the last read are fetched by another pass.
    for (;;) {
        const QByteArray bytes = source.readAll();
        if (bytes.isEmpty() && source.pos() >= QFileInfo(from).size())
            break;
        if (target.write(bytes) != bytes.size())
            throw VdError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(to), target.errorString()));
    }
    // QFile buffers its writes, so a full disk may only show here; the source must still exist at
    // that point.
    if (!target.flush())
        throw VdError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(to), target.errorString()));
    target.close();
    source.close();
    if (!QFile::remove(from))
        throw VdError(QStringLiteral("%1 cannot be deleted after joining it to %2.").arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
}

} // namespace

TRZVWorkingFiles::TRZVWorkingFiles(const QString &sourceFile) : FSourceFile(sourceFile) {}

// Lies below the transaction file's own folder, so that the move is normally a rename within one
// file system; a rename across two would fail.
QString TRZVWorkingFiles::ProcessingFolder() const
{
    return QFileInfo(FSourceFile).dir().filePath(ProcessingFolderName);
}

QString TRZVWorkingFiles::RejectedFolder() const
{
    return QFileInfo(FSourceFile).dir().filePath(RejectedFolderName);
}

qint64 TRZVWorkingFiles::SourceSize() const
{
    const QFileInfo info(FSourceFile);
    return info.isFile() ? info.size() : 0;
}

QStringList TRZVWorkingFiles::WorkingFiles() const
{
    const QFileInfo source(FSourceFile);
    const QString suffix = source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
    // For "Trans-Out.txt" this accepts "Trans-Out.", 14 digits and ".txt", also with "-2" after
    // the digits, and passes over other files in the folder. The name parts are escaped because a
    // dot in them would otherwise match any character.
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(source.completeBaseName()) +
                                     QStringLiteral("\\.\\d{14}(-\\d+)?") + QRegularExpression::escape(suffix) + QLatin1Char('$'));
    QFileInfoList files = QDir(ProcessingFolder()).entryInfoList(QDir::Files | QDir::Hidden);
    files.erase(std::remove_if(files.begin(), files.end(), [&](const QFileInfo &f) { return !pattern.match(f.fileName()).hasMatch(); }),
                files.end());
    // The name holds the time of the move; files of one second go by their own times, and
    // files the file system's clock stamped alike (it ticks in milliseconds) by the order of
    // their moves, the number after the stamp (none for the first).
    const auto moveNumber = [](const QString &stamp) { return stamp.size() > 15 ? stamp.mid(15).toInt() : 1; };
    std::sort(files.begin(), files.end(), [&](const QFileInfo &a, const QFileInfo &b) {
        const QString stampA = a.fileName().section(QLatin1Char('.'), -2, -2);
        const QString stampB = b.fileName().section(QLatin1Char('.'), -2, -2);
        if (stampA.left(14) != stampB.left(14))
            return stampA < stampB;
        if (a.lastModified() != b.lastModified())
            return a.lastModified() < b.lastModified();
        // Compared as numbers, because as text "-10" would come before "-9".
        return moveNumber(stampA) < moveNumber(stampB);
    });
    QStringList paths;
    for (const QFileInfo &file : std::as_const(files))
        paths << file.absoluteFilePath();
    return paths;
}

QString TRZVWorkingFiles::MoveSourceToProcessing(const QDateTime &now) const
{
    const QFileInfo source(FSourceFile);
    if (!QDir().mkpath(ProcessingFolder()))
        throw VdError(QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(ProcessingFolder())));
    const QByteArray from = QFile::encodeName(source.absoluteFilePath());
    // Read before the rename, while the path still names the old file: recreateEmpty needs its
    // permissions and owner. A missing transaction file is raised here.
    struct stat like;
    if (::stat(from.constData(), &like) != 0)
        throw VdError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(FSourceFile), reason(errno)));
    const QString suffix = source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
    const QString stamp = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    // The first try has no number, the next ones end in "-2", "-3" and so on up to "-100". Only a
    // taken name leads to another try; other errors are raised at once.
    for (int attempt = 1;; ++attempt) {
        const QString name = source.completeBaseName() + QLatin1Char('.') + stamp +
                             (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString()) + suffix;
        const QString target = QDir(ProcessingFolder()).filePath(name);
        int error = 0;
        if (renameNoReplace(from, QFile::encodeName(target), &error)) {
            recreateEmpty(from, like);
            return target;
        }
        if (error != EEXIST || attempt >= 100)
            throw VdError(QStringLiteral("%1 cannot be moved to %2: %3")
                              .arg(QDir::toNativeSeparators(FSourceFile), QDir::toNativeSeparators(ProcessingFolder()), reason(error)));
    }
}

QList<TRZVWorkingFiles::FileState> TRZVWorkingFiles::FileStates(const QStringList &files)
{
    QList<FileState> states;
    for (const QString &path : files) {
        const QFileInfo info(path);
        // A missing file gets size -1, which sets it apart from an empty one, so a file that
        // vanishes between two calls shows up as a change.
        states << FileState{path, info.exists() ? info.size() : -1, info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0};
    }
    return states;
}

bool TRZVWorkingFiles::EndWithWholeLines(const QStringList &files)
{
    for (const QString &path : files) {
        QFile file(path);
        // An empty or unreadable file counts as whole, so JoinSplitRecords steps over it when it
        // comes first of a pair; an unreadable second file makes the joining raise an error.
        if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
            continue;
        char last = 0;
        if (!file.seek(file.size() - 1) || !file.getChar(&last))
            continue;
        if (last != '\n' && last != '\r')
            return false;
    }
    return true;
}

bool TRZVWorkingFiles::JoinSplitRecords() const
{
    bool joined = false;
    QStringList files = WorkingFiles();
    // The index stays put after a join, because the joined file may again end inside a record: if
    // A and B both lack their line end, B and then C are added to A. "h\n1;2" followed by
    // "3\n4;5\n" becomes "h\n1;23\n4;5\n". The last file has no successor and is left as it is.
    for (qsizetype i = 0; i + 1 < files.size();) {
        if (EndWithWholeLines({files.at(i)})) {
            ++i;
            continue;
        }
        if (firstLine(files.at(i + 1)) == firstLine(files.at(i)))
            RejectUnfinishedRecord(files.at(i));
        else {
            appendAndRemove(files.at(i + 1), files.at(i));
            files.removeAt(i + 1);
        }
        // Set after a rejection too, as the working file has changed in both cases.
        joined = true;
    }
    return joined;
}

void TRZVWorkingFiles::RejectUnfinishedRecord(const QString &workingFile) const
{
    QFile file(workingFile);
    if (!file.open(QIODevice::ReadWrite))
        throw VdError(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(workingFile), file.errorString()));
    const QByteArray bytes = file.readAll();
    const qsizetype wholeLines = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1;
    const int line = int(bytes.left(wholeLines).count('\n')) + 1;
    if (!QDir().mkpath(RejectedFolder()))
        throw VdError(QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(RejectedFolder())));
    const QFileInfo working(workingFile);
    // The added ".unfinished" keeps these two files apart from those WriteRejected makes for the
    // same working file.
    const QString base = QDir(RejectedFolder()).filePath(working.completeBaseName() + QStringLiteral(".unfinished"));
    const QString suffix = working.suffix().isEmpty() ? QString() : QLatin1Char('.') + working.suffix();
    const QByteArray header = bytes.left(bytes.indexOf('\n') + 1);
    Sys::WriteFileReplacing(base + suffix, (line > 1 ? header : QByteArray()) + bytes.mid(wholeLines) + '\n');
    Sys::WriteFileReplacing(base + QStringLiteral(".reason.txt"),
                            QStringLiteral("Line %1: The record has no line end: the terminal started a new file before finishing it.\n")
                                .arg(line)
                                .toUtf8());
    // Cut only after the record and its reason are written: if writing raises an error, the record
    // is still in the working file.
    if (!file.resize(wholeLines))
        throw VdError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(workingFile), file.errorString()));
}

QStringList TRZVWorkingFiles::WriteRejected(const QString &workingFile, const QString &headerLine, const QList<RefusedRecord> &records) const
{
    if (!QDir().mkpath(RejectedFolder()))
        throw VdError(QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(RejectedFolder())));
    const QFileInfo working(workingFile);
    const QString rejected = QDir(RejectedFolder()).filePath(working.fileName());
    const QString reasons = QDir(RejectedFolder()).filePath(working.completeBaseName() + QStringLiteral(".reason.txt"));
    QString text;
    QString why;
    if (!headerLine.isEmpty())
        text += headerLine + QLatin1Char('\n');
    for (const RefusedRecord &record : records) {
        text += record.text + QLatin1Char('\n');
        // Database messages may span several lines; simplified() folds them into one, which keeps
        // one line per refused record.
        QString message = record.reason.simplified();
        why += QStringLiteral("Line %1: %2\n").arg(record.line).arg(message);
    }
    Sys::WriteFileReplacing(rejected, text.toUtf8());
    Sys::WriteFileReplacing(reasons, why.toUtf8());
    return {rejected, reasons};
}

QStringList TRZVWorkingFiles::RejectWholeFile(const QString &workingFile, const QString &why) const
{
    if (!QDir().mkpath(RejectedFolder()))
        throw VdError(QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(RejectedFolder())));
    const QFileInfo working(workingFile);
    const QString rejected = QDir(RejectedFolder()).filePath(working.fileName());
    const QString reasons = QDir(RejectedFolder()).filePath(working.completeBaseName() + QStringLiteral(".reason.txt"));
    int error = 0;
    // Tried under one name only, unlike the move to the processing folder: if that name is taken,
    // the error is raised and the working file stays where it was.
    if (!renameNoReplace(QFile::encodeName(workingFile), QFile::encodeName(rejected), &error))
        throw VdError(QStringLiteral("%1 cannot be moved to %2: %3")
                          .arg(QDir::toNativeSeparators(workingFile), QDir::toNativeSeparators(RejectedFolder()), reason(error)));
    Sys::WriteFileReplacing(reasons, (QStringLiteral("Line 1: ") + why.simplified() + QLatin1Char('\n')).toUtf8());
    return {rejected, reasons};
}

bool TRZVWorkingFiles::IsNetworkFolder(const QString &folder)
{
    struct statfs facts;
    // A folder that cannot be queried counts as local.
    if (::statfs(QFile::encodeName(folder).constData(), &facts) != 0)
        return false;
    constexpr unsigned long cifs = 0xFF534D42UL;
    constexpr unsigned long smb2 = 0xFE534D42UL;
    constexpr unsigned long smb = 0x517BUL;
    constexpr unsigned long nfs = 0x6969UL;
    // Narrowed to 32 bits first, because f_type may be signed: a value with its top bit set, as in
    // the first two constants, would otherwise be widened with leading ones and match nothing.
    const auto type = static_cast<unsigned long>(static_cast<unsigned int>(facts.f_type));
    return type == cifs || type == smb2 || type == smb || type == nfs;
}
