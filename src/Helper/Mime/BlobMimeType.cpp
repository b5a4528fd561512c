#include "Helper/Mime/BlobMimeType.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeDatabase>


namespace {

const QString octetStream = QStringLiteral("application/octet-stream");

// The document and picture types a ticket attachment may be opened as.
const QStringList &viewableTypes()
{
    static const QStringList types{
        QStringLiteral("application/pdf"),
        QStringLiteral("application/zip"),
        QStringLiteral("application/msword"),
        QStringLiteral("application/vnd.ms-excel"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
        QStringLiteral("application/vnd.oasis.opendocument.text"),
        QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
        QStringLiteral("text/plain"),
        QStringLiteral("text/csv"),
    };
    return types;
}

} // namespace

QString GetBlobMimeType(const QByteArray &content)
{
    const QString byContent = QMimeDatabase().mimeTypeForData(content).name();
    if (byContent != octetStream)
        return byContent;
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format.isEmpty())
        return octetStream;
    return QStringLiteral("image/") + QString::fromLatin1(format).toLower();
}

bool IsViewableMimeType(const QString &mimeType)
{
    const QString type = mimeType.trimmed().toLower();
    if (type.startsWith(QLatin1String("image/")))
        return type != QLatin1String("image/svg+xml"); // scripts may ride in an SVG
    return viewableTypes().contains(type);
}

QString FileExtensionOfMimeType(const QString &mimeType)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType.trimmed().toLower());
    const QString suffix = type.isValid() ? type.preferredSuffix() : QString();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}
