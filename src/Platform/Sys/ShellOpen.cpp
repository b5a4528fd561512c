#include "Platform/Sys/ShellOpen.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QUrl>

namespace Sys {

bool OpenFolder(const QString &folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool OpenFile(const QString &fileName)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

bool IsFileExtensionRegistered(const QString &fileName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault();
}

} // namespace Sys
