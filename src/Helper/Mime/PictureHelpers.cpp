/*
 * Describes and writes pictures by encoding them into memory first, which gives both the stored
 * size and the finished bytes of a file.
 */
#include "Helper/Mime/PictureHelpers.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include "Platform/Sys/Files/FileWriter.h"

QString PictureSizeText(int width, int height, qint64 storedBytes)
{
    // Whole kilobytes, rounded down: 1023 gives (1023 bytes), while 1024 and 2047 both give (1
    // KB).
    const QString sizePart = storedBytes >= 1024 ? QStringLiteral("(%1 KB)").arg(storedBytes / 1024)
                                                 : QStringLiteral("(%1 bytes)").arg(storedBytes);
    return QStringLiteral("Image size: %1 x %2 %3").arg(width).arg(height).arg(sizePart);
}

QString GetPictureSizeText(const QImage *picture)
{
    if (!picture || picture->isNull())
        return QString();
    QByteArray format = picture->text(QStringLiteral("Format")).toLatin1();
    if (format.isEmpty())
        format = "PNG";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The size is that of a fresh encoding, not of the original file. A format Qt reads but does
    // not write, such as GIF, falls back to PNG.
    if (!picture->save(&buffer, format.constData()))
        picture->save(&buffer, "PNG");
    return PictureSizeText(picture->width(), picture->height(), bytes.size());
}

void SavePictureFile(const QImage &picture, const QString &fileName, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Checked before the file is touched, so a failed encoding leaves an existing file as it was.
    if (picture.isNull() || !picture.save(&buffer, format))
        throw VdError(QStringLiteral("The picture for %1 could not be made.").arg(QDir::toNativeSeparators(fileName)));
    Sys::WriteFileReplacing(fileName, bytes);
}
