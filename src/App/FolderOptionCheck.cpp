#include "App/FolderOptionCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "Platform/Sys/Program/CommandLine.h"

namespace {

const char *const folderSwitches[] = {"settings-folder", "layout-folder", "log-folder"};

// Makes `folder` and the folders above it that are missing, each one noted in `made` so that a
// refusal can take it back. The reason the folder cannot be used, or an empty text.
QString makeWritableFolder(const QString &folder, QStringList &made)
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    QStringList missing;
    QString existing = absolute;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        missing.prepend(existing);
        existing = QFileInfo(existing).path();
    }
    if (!QFileInfo(existing).isDir())
        return QStringLiteral("cannot be made: '%1' is a file").arg(QDir::toNativeSeparators(existing));
    for (const QString &step : std::as_const(missing)) {
        if (!QDir().mkdir(step))
            return QStringLiteral("cannot be made");
        made.append(step);
    }
    // A folder that is there may still refuse every file (no permission, a read-only drive):
    // only a file written into it tells.
    QTemporaryFile probe(QDir(absolute).filePath(QStringLiteral(".write-check-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("cannot be written to");
    return QString();
}

} // namespace

QString RefusedFolderOption(const QStringList &arguments)
{
    QStringList made;
    for (const char *name : folderSwitches) {
        const std::optional<QString> value = Sys::FindSwitchValue(arguments, QLatin1String(name));
        if (!value || value->isEmpty())
            continue;
        // A shortcut's variable that is not set on this computer would stay in the path as
        // written, and the files would go into a folder named "%SITE%" below the working folder.
        QString why;
        if (const QStringList unset = Sys::UnsetEnvironmentVariables(*value); !unset.isEmpty())
            why = QStringLiteral("names the environment variable %1, which is not set").arg(unset.first());
        const QString folder = Sys::ExpandEnvironmentVariables(*value);
        if (why.isEmpty())
            why = makeWritableFolder(folder, made);
        if (why.isEmpty())
            continue;
        // Refused, the program starts nothing: it leaves no folder behind either.
        for (auto step = made.crbegin(); step != made.crend(); ++step)
            QDir().rmdir(*step);
        return QStringLiteral("The folder '%1' for '--%2' %3.").arg(QDir::toNativeSeparators(folder), QLatin1String(name), why);
    }
    return QString();
}

bool FolderOptionRefused(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString refused = RefusedFolderOption(arguments);
    if (refused.isEmpty())
        return false;
    std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(arguments.value(0)).fileName()), qPrintable(refused));
    return true;
}
