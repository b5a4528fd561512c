#include "Platform/Sys/Files/KnownFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Sys {
namespace {

QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QString CommonDocumentsFolder()
{
#ifdef Q_OS_WIN
    const QString publicFolder = qEnvironmentVariable("PUBLIC");
    return publicFolder.isEmpty() ? QString() : QDir::fromNativeSeparators(publicFolder) + QStringLiteral("/Documents");
#else
    return withoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
}

QString PersonalDocumentsFolder()
{
    return withoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString CommonAppDataFolder()
{
#ifdef Q_OS_WIN
    return withoutTrailingSeparator(QDir::fromNativeSeparators(qEnvironmentVariable("ProgramData")));
#else
    const QString configured = qEnvironmentVariable("VENDREL_MACHINE_FOLDER");
    return withoutTrailingSeparator(configured.isEmpty() ? QStringLiteral("/var/lib") : configured);
#endif
}

QString ProgramFolder()
{
    return withoutTrailingSeparator(QCoreApplication::applicationDirPath());
}

} // namespace Sys
