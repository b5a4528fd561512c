/*
 * Swaps or adds an extension while keeping the folder.
 */
#include "Platform/Sys/Files/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace Sys {

QString ChangeFileExtension(const QString &fileName, const QString &extension)
{
    const QFileInfo info(fileName);
    // Only the last extension goes: "a.tar.gz" with "zip" gives "a.tar.zip".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return QDir(info.path()).filePath(base + QLatin1Char('.') + extension);
}

} // namespace Sys
