#include "Settings/Store/ShippedFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "Platform/Sys/Files/KnownFolders.h"
#include "Settings/Store/DMAppSettings.h"

namespace {

const QString SQLiteFolder = QStringLiteral("SQLite");

// The engine folder a path of the shipped tree lies in; empty for the common files.
QString EngineFolderOf(const QString &relativePath)
{
    const QString top = relativePath.section(QLatin1Char('/'), 0, 0);
    return relativePath.contains(QLatin1Char('/')) && ShippedEngineFolders().contains(top) ? top : QString();
}

// Copies the file without the sync that QFile::copy makes of every copy (three hundred of them
// at a first start, a few milliseconds each on a disk). The copy is written beside the target and
// renamed into place, so that a start broken off never leaves half a file under its name: the
// next start copies it again.
bool copyShippedFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString part = target + QStringLiteral(".part");
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = in.readAll();
    const bool written = in.error() == QFileDevice::NoError && out.write(bytes) == bytes.size() && out.flush();
    out.close();
    if (!written || out.error() != QFileDevice::NoError || !QFile::rename(part, target)) {
        QFile::remove(part);
        return false;
    }
    QFile::setPermissions(target, in.permissions());
    return true;
}

} // namespace

QString ShippedDataFolder()
{
    return Sys::ProgramFolder() + QStringLiteral("/data");
}

const QStringList &ShippedEngineFolders()
{
    static const QStringList folders{QStringLiteral("ASA"), QStringLiteral("MSSQL"), QStringLiteral("MySQL"), QStringLiteral("PG"),
                                     SQLiteFolder};
    return folders;
}

QStringList InstallShippedFiles(const QString &shippedFolder, const QString &dataFolder, const QStringList &engineFolders)
{
    QStringList failed;
    const QDir shipped(shippedFolder);
    QDirIterator files(shippedFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QSet<QString> folders; // made or found already
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = shipped.relativeFilePath(source);
        const QString engine = EngineFolderOf(relative);
        if (!engine.isEmpty() && engine != SQLiteFolder && !engineFolders.contains(engine))
            continue;
        const QString target = dataFolder + QLatin1Char('/') + relative;
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        const QString folder = QFileInfo(target).absolutePath();
        const bool folderThere = folders.contains(folder) || QDir().mkpath(folder);
        if (folderThere)
            folders.insert(folder);
        if (!folderThere || !copyShippedFile(source, target)) {
            failed.append(target);
            continue;
        }
        // An installed program's files may be read-only; the site's copies are theirs to edit.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return failed;
}

QStringList InstallShippedFiles(const QString &shippedFolder, const QString &dataFolder)
{
    return InstallShippedFiles(shippedFolder, dataFolder, ShippedEngineFolders());
}

QStringList EngineFoldersInUse(const TDMAppSettings &store, const QString &dataFolder)
{
    QStringList engines;
    const auto add = [&engines](const QString &folder) {
        if (ShippedEngineFolders().contains(folder) && !engines.contains(folder))
            engines << folder;
    };
    const QDir data(dataFolder);
    for (const QString &group : store.GroupsHolding(QStringLiteral("DriverID"))) {
        add(store.ReadString(group, QStringLiteral("DriverID")));
        const QString scripts = store.ReadString(group, QStringLiteral("SQLFolderName"));
        if (scripts.isEmpty())
            continue;
        const QString relative = data.relativeFilePath(QDir::cleanPath(scripts));
        if (!relative.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relative))
            add(relative.section(QLatin1Char('/'), 0, 0));
    }
    return engines;
}
