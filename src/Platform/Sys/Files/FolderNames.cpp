#include "Platform/Sys/Files/FolderNames.h"

#include <QDir>

#include "Platform/Sys/Program/VdError.h"

namespace Sys {

QString PlainFolderName(const QString &text)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(text.size());
    for (const QChar c : text)
        name += (c.unicode() < 0x20 || forbidden.contains(c)) ? QLatin1Char('-') : c;
    name = name.trimmed();
    // Windows drops trailing dots and blanks, so a shared folder would see ".." there.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

QString JoinFolderNames(const QString &base, const QStringList &parts)
{
    QString folder = base;
    for (const QString &part : parts) {
        if (part.trimmed().isEmpty())
            continue;
        const QString name = PlainFolderName(part);
        if (name.isEmpty())
            throw VdError(QStringLiteral("\"%1\" is not a folder name.").arg(part));
        folder = QDir(folder).filePath(name);
    }
    return folder;
}

} // namespace Sys
