/*
 * Turns an exported HTML page and the PNG pictures beside it into a mail with inline pictures,
 * then clears both off the disk. Send builds the subject, has the page rewritten in place, hands
 * page and pictures to the caller's function and deletes them. Each step derives the picture
 * folder from the page's name, so that name must not change in between.
 */
#include "Tickets/Screen/Shared/TotalsHtmlMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Platform/Sys/FileWriter.h"
#include "Platform/Sys/VdError.h"

namespace TotalsHtmlMail {

QString PictureFolder(const QString &htmlFile)
{
    // Only the last suffix is dropped: "Totals.May.html" gives "Totals.May.images".
    const QFileInfo page(htmlFile);
    return page.dir().filePath(page.completeBaseName() + QStringLiteral(".images"));
}

QStringList PrepareInlinePictures(const QString &htmlFile)
{
    const QDir folder(PictureFolder(htmlFile));
    QStringList pictures;
    if (folder.exists())
        for (const QString &name : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
            pictures << folder.filePath(name);
    if (pictures.isEmpty())
        return {};
    QFile page(htmlFile);
    if (!page.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot read %1: %2").arg(htmlFile, page.errorString()));
    QString text = QString::fromUtf8(page.readAll());
    page.close();
    const QString prefix = QFileInfo(htmlFile).completeBaseName() + QStringLiteral(".images/");
    text.replace(prefix, QStringLiteral("cid:"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("solid #000000"), QStringLiteral("solid #FFFFFF"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("solid #A0A0A0"), QStringLiteral("solid #FFFFFF"), Qt::CaseInsensitive);
    Sys::WriteFileReplacing(htmlFile, text.toUtf8());
    pictures.sort();
    return pictures;
}

void Send(const QString &htmlFile, const QString &dateText, const Sender &send)
{
    const QString subject = QFileInfo(htmlFile).completeBaseName() + QStringLiteral(" - ") + dateText;
    const QStringList pictures = PrepareInlinePictures(htmlFile);
    // The pointer is to a local list, so the sender may use it only during the call.
    send(htmlFile, subject, pictures.isEmpty() ? nullptr : &pictures);
    QFile::remove(htmlFile);
    QDir folder(PictureFolder(htmlFile));
    if (folder.exists())
        folder.removeRecursively();
}

} // namespace TotalsHtmlMail
