#include "Platform/Sys/Files/TextEncoding.h"

#include <QStringDecoder>
#include <tuple>

#include "Platform/Sys/Files/Windows1252.h"

namespace Sys {

namespace {

// The length of the well-formed UTF-8 sequence at i (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when the byte there starts none.
int sequenceLength(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b = at(i);
    if (b < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

} // namespace

std::pair<int, int> PositionOfByte(QByteArrayView bytes, qsizetype offset)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i)
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    int column = 1;
    for (qsizetype i = lineStart; i < offset;) {
        const int length = sequenceLength(bytes, i);
        i += length > 0 ? length : 1;
        ++column;
    }
    return {line, column};
}

QString CanonicalEncodingName(const QString &name)
{
    QString key = name.trimmed().toLower();
    key.remove(QLatin1Char('-')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    if (key == QLatin1String("utf8"))
        return TextEncodingName::Utf8;
    if (key == QLatin1String("windows1252") || key == QLatin1String("cp1252") || key == QLatin1String("ansi")
        || key == QLatin1String("win1252"))
        return TextEncodingName::Windows1252;
    if (key == QLatin1String("iso88591") || key == QLatin1String("latin1"))
        return TextEncodingName::Latin1;
    return {};
}

QString DecodeAs(QByteArrayView bytes, const QString &encoding)
{
    const QString name = CanonicalEncodingName(encoding);
    if (name == TextEncodingName::Windows1252)
        return fromWindows1252(bytes.toByteArray());
    if (name == TextEncodingName::Latin1)
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(bytes);
}

Utf8Scan ScanUtf8(QByteArrayView bytes)
{
    Utf8Scan scan;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceLength(bytes, i);
        if (length == 0) {
            if (scan.valid) {
                scan.valid = false;
                scan.firstBad = i;
            }
            ++i;
            continue;
        }
        if (length > 1)
            scan.multibyte = true;
        i += length;
        if (!scan.valid && scan.multibyte)
            break; // both facts are known; the rest cannot change the verdict
    }
    if (!scan.valid)
        std::tie(scan.line, scan.column) = PositionOfByte(bytes, scan.firstBad);
    return scan;
}

QString DecodedText::position() const
{
    return QStringLiteral("line %1, column %2").arg(scan.line).arg(scan.column);
}

DecodedText DecodeText(QByteArrayView bytes, const QString &fallback)
{
    DecodedText decoded;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        decoded.text = decoder(bytes.sliced(2));
        decoded.encoding = bytes.startsWith("\xFF\xFE") ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
        return decoded;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    decoded.scan = ScanUtf8(bytes);
    if (decoded.scan.valid) {
        decoded.text = QString::fromUtf8(bytes);
        decoded.encoding = TextEncodingName::Utf8;
    } else if (!decoded.scan.multibyte && CanonicalEncodingName(fallback) != TextEncodingName::Utf8
               && !CanonicalEncodingName(fallback).isEmpty()) {
        decoded.kind = DecodedText::Fallback;
        decoded.encoding = CanonicalEncodingName(fallback);
        decoded.text = DecodeAs(bytes, decoded.encoding);
    } else {
        decoded.kind = DecodedText::Unreadable;
    }
    return decoded;
}

} // namespace Sys
