/*
 * Builds and takes apart file paths as text, without looking at the disk. Join puts a folder and a
 * file name together and refuses a NUL in either; FileNamePart and FolderPart split a path again,
 * and PlainFileName reduces free text to a single path component.
 */
#include "MasterData/InvoiceEditors/InvoiceFormatPath.h"

#include <QDir>
#include <QFileInfo>

#include "Platform/Sys/Program/VdError.h"

namespace InvoiceFormatPath {

namespace {

// NUL ends a path in every system call, so the rest of the text would be dropped unseen.
void RequirePathCharacters(const QString &text)
{
    if (text.contains(QChar(0)))
        throw VdError(QStringLiteral("Illegal characters in path.\n\n%1").arg(QString(text).replace(QChar(0), QLatin1Char('?'))));
}

} // namespace

QString Join(const QString &folder, const QString &fileName)
{
    RequirePathCharacters(folder);
    RequirePathCharacters(fileName);
    // A full path as file name wins over the folder: "/srv/x" with "/tmp/a.pdf" gives
    // "/tmp/a.pdf".
    if (folder.isEmpty() || QDir::isAbsolutePath(fileName))
        return fileName;
    if (fileName.isEmpty())
        return folder;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

QString FileNamePart(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString FolderPart(const QString &path)
{
    // A bare file name has the folder ".", not an empty one.
    QString folder = QFileInfo(path).path();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString PlainFileName(const QString &text)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        // Dots go as well, so "A/B Co.pdf" becomes "AB Copdf"; an extension has to be added
        // afterwards. A text of nothing but such characters comes back empty.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('.') || c.category() == QChar::Other_Control)
            continue;
        name += c;
    }
    return name;
}

} // namespace InvoiceFormatPath
