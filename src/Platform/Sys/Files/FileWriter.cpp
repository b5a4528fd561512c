#include "Platform/Sys/Files/FileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sys {

namespace {

// Folders whose last write failed; a failure there is not new until a write succeeds again.
QSet<QString> &failingFolders()
{
    static QSet<QString> folders;
    return folders;
}

// The mode a new file gets: that of the file it replaces, else the usual one under the umask.
mode_t modeFor(const QByteArray &path)
{
    struct stat existing {};
    if (::stat(path.constData(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The file's folder flushed too, so that the rename itself survives a power cut.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

[[noreturn]] void fail(const QString &fileName, int systemError)
{
    throw WriteFailure(fileName, systemError);
}

// The temporary files a killed or crashed write left beside the file ("<name>.XXXXXX"). Only
// those untouched for a while go: a fresh one may be another program's write in progress.
void removeStaleTemporaries(const QFileInfo &target)
{
    constexpr qint64 staleSeconds = 10 * 60;
    const QString prefix = target.fileName() + QLatin1Char('.');
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo &file : target.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = file.fileName();
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QStringView tail = QStringView(name).mid(prefix.size());
        const bool made = std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
        if (made && file.lastModified().secsTo(now) > staleSeconds)
            QFile::remove(file.absoluteFilePath());
    }
}

// "No such file or directory" from making a file says little of what is wrong with its folder:
// it may be missing, a file may stand where it or a folder above it should be, or it may be
// there and take no files at all (a system folder such as /proc).
QString missingFolderReason(const QString &folder)
{
    QString existing = folder;
    while (!QFileInfo::exists(existing)) {
        const QString above = QFileInfo(existing).absolutePath();
        if (above == existing)
            return QStringLiteral("the folder does not exist");
        existing = above;
    }
    if (!QFileInfo(existing).isDir())
        return QStringLiteral("%1 is a file, not a folder").arg(QDir::toNativeSeparators(existing));
    if (existing == folder)
        return QStringLiteral("the folder takes no new files");
    return QStringLiteral("the folder does not exist");
}

} // namespace

FileWriteError WriteFailure(const QString &fileName, int systemError)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    const bool isNew = !failingFolders().contains(folder);
    failingFolders().insert(folder);
    return FileWriteError(QStringLiteral("The file %1 was not saved: %2 (folder %3).")
                              .arg(QDir::toNativeSeparators(fileName), WriteFailureReason(systemError, folder),
                                   QDir::toNativeSeparators(folder)),
                          systemError, isNew);
}

QString WriteFailureReason(int systemError, const QString &folder)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("the disk is full");
    case EROFS: return QStringLiteral("the folder is read-only");
    case EACCES:
    case EPERM: return QStringLiteral("there is no permission to write in the folder");
    case EISDIR: return QStringLiteral("a folder of that name is in the file's place");
    case ENAMETOOLONG: return QStringLiteral("the name is too long");
    case ENOENT:
    case ENOTDIR: return missingFolderReason(folder);
    default: return QString::fromLocal8Bit(std::strerror(systemError));
    }
}

QString NewFileRefusal(const QString &fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    QByteArray probe = QFile::encodeName(folder) + "/.vendrel-write-check.XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0)
        return WriteFailureReason(errno, folder);
    ::close(fd);
    ::unlink(probe.constData());
    return QString();
}

void WriteFileReplacing(const QString &fileName, const QByteArray &bytes)
{
    removeStaleTemporaries(QFileInfo(fileName));
    const QString folder = QFileInfo(fileName).absolutePath();
    const QByteArray target = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        fail(fileName, errno);
    int error = 0;
    if (::fchmod(fd, modeFor(target)) != 0 && errno != EPERM)
        error = errno;
    if (!error && !writeAll(fd, bytes))
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        fail(fileName, error);
    }
    syncFolder(QFile::encodeName(folder));
    failingFolders().remove(folder);
}

void CopyFileReplacing(const QString &source, const QString &fileName)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(source), from.errorString()));
    WriteFileReplacing(fileName, from.readAll());
}

} // namespace Sys
