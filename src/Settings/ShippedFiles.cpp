/*
 * Fills the data folder from the shipped one by walking the shipped tree, hidden files included,
 * and copying what is missing to the same relative path.
 */
#include "Settings/ShippedFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "Platform/Sys/KnownFolders.h"

QString ShippedDataFolder()
{
    return Sys::ProgramFolder() + QStringLiteral("/data");
}

QStringList InstallShippedFiles(const QString &shippedFolder, const QString &dataFolder)
{
    QStringList failed;
    const QDir shipped(shippedFolder);
    QDirIterator files(shippedFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = dataFolder + QLatin1Char('/') + shipped.relativeFilePath(source);
        // exists() follows links and is false for a dangling one, so the link itself is tested too
        // and left alone.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        // A failure is recorded and the walk goes on, so one unwritable file doesn't hold back the
        // rest.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target)) {
            failed.append(target);
            continue;
        }
        // An installed program's files may be read-only; the site's copies are theirs to edit.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return failed;
}
