/*
 * Names the type of bytes, streams, blob fields and pictures by content. GetBufferMimeType is the
 * core: it tries fixed signatures in turn, passes archives and compound documents to helpers that
 * search inside them, and leaves the rest to the SVG text check. The stream form gathers the bytes
 * and hands them on; the blob form uses the stream form and loads a picture only when no signature
 * matched. LoadGraphic stores the format under the image text that GetGraphicMimeType reads first,
 * so both must use the same key.
 */
#include "Helper/Mime/MimeTypeHelpers.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QImage>
#include <QImageReader>
#include <QStringDecoder>

#include <QCursor>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBImage.h"

namespace {

const QString octetStream = QStringLiteral("application/octet-stream");
// Only these first bytes are decoded for the text check, so an SVG whose root element starts after
// a longer prolog is given as octetStream.
constexpr qsizetype textProbeLength = 4096;
constexpr qint64 copyBlockSize = 1048576;

// The size test comes first because sliced needs the whole range to lie inside the bytes. A
// signature that would run past the end is no match, so short input may be probed at offset 40
// too.
bool startsWith(QByteArrayView bytes, qsizetype offset, QByteArrayView signature)
{
    return bytes.size() >= offset + signature.size() && bytes.sliced(offset, signature.size()) == signature;
}

// A zero byte after each character is UTF-16LE for plain ASCII names: Book becomes the eight bytes
// B 0 o 0 o 0 k 0.
QByteArray utf16le(const char *latin)
{
    QByteArray result;
    for (const char *c = latin; *c; ++c) {
        result.append(*c);
        result.append('\0');
    }
    return result;
}

// Built byte by byte, so neither the alignment of the data nor the byte order of the machine
// matters. The caller makes sure that four bytes exist at the offset. The bytes 0x27 0 0 0 give
// 39.
quint32 readLittleEndian32(QByteArrayView bytes, qsizetype offset)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data() + offset);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

QString archiveMimeType(QByteArrayView bytes)
{
    static const QByteArray openDocument = QByteArrayLiteral("application/vnd.oasis.opendocument.");
    const qsizetype n = bytes.size();
    // 73 is 38, where the content of the first entry starts, plus the 35 characters of the prefix,
    // so the size field read below is in range as well.
    if (n >= 73 && startsWith(bytes, 30, "mimetype") && startsWith(bytes, 38, openDocument)) {
        // The first entry's uncompressed size; the entry's name is taken to be "mimetype"
        // with no extra field, as OpenDocument requires of its first entry.
        const quint64 length = readLittleEndian32(bytes, 22);
        // The sum is made in 64 bits and cannot wrap; a size that runs past the bytes falls
        // through to the searches below. For application/vnd.oasis.opendocument.text the length is
        // 39, so at least 77 bytes are needed.
        if (38 + length <= quint64(n))
            return QString::fromLatin1(bytes.sliced(38, qsizetype(length)));
    }
    // Entry names stand uncompressed in a ZIP archive, so a byte search finds the folder without
    // unpacking. The word folder is looked for first and wins when both occur.
    if (n >= 5 && bytes.indexOf(QByteArrayView("word/")) >= 0)
        return QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    if (bytes.indexOf(QByteArrayView("xl/")) >= 0)
        return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    return QStringLiteral("application/zip");
}

QString compoundDocumentMimeType(QByteArrayView bytes)
{
    static const QByteArray word = utf16le("WordDocument");
    static const QByteArray workbook = utf16le("Workbook");
    static const QByteArray book = utf16le("Book");
    // A compound document keeps its stream names in UTF-16, so a search of all bytes finds them
    // without following the document's structure. Empty text lets the caller go on with its other
    // checks.
    if (bytes.indexOf(word) >= 0)
        return QStringLiteral("application/msword");
    if (bytes.indexOf(workbook) >= 0 || bytes.indexOf(book) >= 0)
        return QStringLiteral("application/vnd.ms-excel");
    return QString();
}

QString decodeProbe(QByteArrayView bytes)
{
    QByteArrayView probe = bytes.first(qMin(bytes.size(), textProbeLength));
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (startsWith(probe, 0, "\xEF\xBB\xBF")) {
        probe = probe.sliced(3);
    } else if (startsWith(probe, 0, "\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        probe = probe.sliced(2);
    } else if (startsWith(probe, 0, "\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        probe = probe.sliced(2);
    }
    // The byte order mark is cut off above so that it does not stand before the first tag.
    // Stateless suits a single call: a character cut in two at the end of the probe is not held
    // back for a next one.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(probe);
}

void trimLeadingControls(QString &text)
{
    qsizetype i = 0;
    // 32 is the space, so spaces go along with tabs, line breaks and the other control characters.
    while (i < text.size() && text.at(i).unicode() < 33)
        ++i;
    text.remove(0, i);
}

// Skips the prolog (declarations, comments, document type) and looks at the first element.
QString textMimeType(QByteArrayView bytes)
{
    QString text = decodeProbe(bytes);
    trimLeadingControls(text);
    // Each round removes one whole prolog item and the blanks after it, so the text gets shorter
    // and the loop ends. An item without its end marker gives octetStream.
    while (!text.isEmpty()) {
        QString endMarker;
        if (text.startsWith(QLatin1String("<?"))) {
            endMarker = QStringLiteral("?>");
        } else if (text.startsWith(QLatin1String("<!--"))) {
            endMarker = QStringLiteral("-->");
        } else if (text.startsWith(QLatin1String("<!"))) {
            const qsizetype close = text.indexOf(QLatin1Char('>'));
            // A document type may hold declarations in square brackets, each with a closing sign
            // of its own. When a bracket opens before the first closing sign, the item therefore
            // ends only where the bracket closes.
            const qsizetype bracket = text.indexOf(QLatin1Char('['));
            endMarker = bracket >= 0 && (close < 0 || bracket < close) ? QStringLiteral("]>") : QStringLiteral(">");
        } else {
            break;
        }
        const qsizetype end = text.indexOf(endMarker);
        if (end < 0)
            return octetStream;
        text.remove(0, end + endMarker.size());
        trimLeadingControls(text);
    }
    if (text.isEmpty())
        return octetStream;
    for (const QLatin1String tag : {QLatin1String("<svg:svg"), QLatin1String("<svg")}) {
        if (text.startsWith(tag) && text.size() > tag.size()) {
            // The character after the name must end it, so an element called svgfoo is no match. A
            // name that is the very last text of the probe does not count either.
            const QChar next = text.at(tag.size());
            if (QStringLiteral("\t\n\r />").contains(next))
                return QStringLiteral("image/svg+xml");
        }
    }
    return octetStream;
}

// Takes format names in upper or lower case. Empty text for an unknown or missing name tells
// GetGraphicMimeType to fall back on the bytes.
QString mimeTypeOfImageFormat(const QByteArray &format)
{
    const QByteArray name = format.toLower();
    if (name == "png")
        return QStringLiteral("image/png");
    if (name == "jpg" || name == "jpeg")
        return QStringLiteral("image/jpeg");
    if (name == "gif")
        return QStringLiteral("image/gif");
    if (name == "bmp")
        return QStringLiteral("image/bmp");
    if (name == "ico" || name == "cur")
        return QStringLiteral("image/vnd.microsoft.icon");
    if (name == "tif" || name == "tiff")
        return QStringLiteral("image/tiff");
    if (name == "jxr" || name == "wdp")
        return QStringLiteral("image/vnd.ms-photo");
    if (name == "webp")
        return QStringLiteral("image/webp");
    if (name == "svg" || name == "svgz")
        return QStringLiteral("image/svg+xml");
    return QString();
}

} // namespace

QString GetBufferMimeType(const char *buffer, quint32 count)
{
    if (!buffer || count == 0)
        return QString();
    const QByteArrayView bytes(buffer, qsizetype(count));
    if (startsWith(bytes, 0, "\x89PNG"))
        return QStringLiteral("image/png");
    if (startsWith(bytes, 0, "\xFF\xD8\xFF"))
        return QStringLiteral("image/jpeg");
    if (startsWith(bytes, 0, "GIF8"))
        return QStringLiteral("image/gif");
    if (startsWith(bytes, 0, "BM"))
        return QStringLiteral("image/bmp");
    // Signatures that contain zero bytes state their length, since a view made from the literal
    // alone would end at the first zero.
    if (startsWith(bytes, 0, QByteArrayView("II*\0", 4)) || startsWith(bytes, 0, QByteArrayView("MM\0*", 4)))
        return QStringLiteral("image/tiff");
    if (startsWith(bytes, 0, QByteArrayView("\0\0\1\0", 4)))
        return QStringLiteral("image/vnd.microsoft.icon");
    // This mark stands behind other header fields, so it is not found in fewer than 44 bytes.
    if (startsWith(bytes, 40, " EMF"))
        return QStringLiteral("image/emf");
    if (startsWith(bytes, 0, "\xD7\xCD\xC6\x9A"))
        return QStringLiteral("image/wmf");
    // RIFF is a container for several kinds of data, so the kind at offset 8 must match too.
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP"))
        return QStringLiteral("image/webp");
    if (startsWith(bytes, 0, "%PDF-"))
        return QStringLiteral("application/pdf");
    if (startsWith(bytes, 0, "PK\x03\x04"))
        return archiveMimeType(bytes);
    if (startsWith(bytes, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        const QString compound = compoundDocumentMimeType(bytes);
        if (!compound.isEmpty())
            return compound;
    }
    return textMimeType(bytes);
}

QString GetBufferMimeType(const QByteArray &bytes)
{
    return GetBufferMimeType(bytes.constData(), quint32(bytes.size()));
}

QString GetStreamMimeType(QIODevice *stream)
{
    if (!stream || !stream->isReadable())
        return QString();
    const qint64 position = stream->pos();
    if (stream->size() - position < 1)
        return QString();
    QByteArray copy;
    while (!stream->atEnd()) {
        const QByteArray block = stream->read(copyBlockSize);
        // A read that gives nothing, after an error for instance, ends the loop even when the
        // device does not report its end.
        if (block.isEmpty())
            break;
        copy += block;
    }
    stream->seek(position);
    return GetBufferMimeType(copy);
}

QImage LoadGraphic(const QByteArray &bytes)
{
    QByteArray format;
    QImage image = Ui::ReadPicture(bytes, &format);
    if (!image.isNull())
        image.setText(QStringLiteral("Format"), QString::fromLatin1(format));
    return image;
}

QString GetGraphicMimeType(const QImage *graphic)
{
    if (!graphic || graphic->isNull())
        return QString();
    const QString byFormat = mimeTypeOfImageFormat(graphic->text(QStringLiteral("Format")).toLatin1());
    if (!byFormat.isEmpty())
        return byFormat;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saved as PNG, the bytes are recognised as image/png; if nothing could be written, the empty
    // buffer gives empty text.
    graphic->save(&buffer, "PNG");
    return GetBufferMimeType(bytes);
}

QString GetBlobFieldMimeType(const Data::Field *field)
{
    if (!field || field->isNull())
        return QString();
    const QByteArray bytes = field->asBytes();
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    const QString bySignature = GetStreamMimeType(&stream);
    // Empty text for a field of zero bytes returns here too, so only unrecognised content costs a
    // picture load.
    if (bySignature != octetStream)
        return bySignature;
    const QImage picture = LoadGraphic(bytes);
    return picture.isNull() ? octetStream : GetGraphicMimeType(&picture);
}

QString GetSmartImageMimeType(const Ui::DBImage *image)
{
    if (!image || image->picture().isNull())
        return QString();
    static const QList<std::pair<QByteArray, QString>> codecs{
        {"png", QStringLiteral("image/png")},   {"jpeg", QStringLiteral("image/jpeg")}, {"gif", QStringLiteral("image/gif")},
        {"bmp", QStringLiteral("image/bmp")},   {"tiff", QStringLiteral("image/tiff")}, {"svg", QStringLiteral("image/svg+xml")},
    };
    const QByteArray codec = image->codec().toLower();
    for (const auto &[name, type] : codecs)
        if (codec == name)
            return type;
    return octetStream;
}

void ShowImagePopupMenu(Ui::DBImage *image)
{
    if (!image)
        return;
    const Ui::ImageMenuItems kept = image->menuItems();
    // Relies on showContextMenu returning only when the menu has closed; if it returned earlier,
    // the control's own entries would be back while the menu is still in use.
    image->setMenuItems(int(Ui::ImageMenuItem::Paste) | int(Ui::ImageMenuItem::Load) | int(Ui::ImageMenuItem::WebCam));
    image->showContextMenu(image->mapFromGlobal(QCursor::pos()));
    image->setMenuItems(kept);
}
