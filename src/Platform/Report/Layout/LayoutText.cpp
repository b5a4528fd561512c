/*
 * Turns the bytes of a layout file into one QString, trying the whole file at once before taking
 * it apart. DecodeLayoutFile looks for a UTF-16 mark, then for a declared encoding, then decodes
 * all bytes together. When that is refused, MixedLayoutDecoder copies the file from front to back
 * in slices, each appended to the same result, so the text keeps the file's order. Slices are cut
 * beside ASCII delimiters, so no UTF-8 sequence is split between two of them.
 */
#include "Platform/Report/Layout/LayoutText.h"

#include <QRegularExpression>

#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Sys/Files/TextEncoding.h"

namespace Report {

namespace {

// The encoding the XML declaration names, or empty.
QString declaredEncoding(const QByteArray &data)
{
    // The bytes are matched as Latin-1, one character for each byte, which is why the UTF-8 mark
    // appears as three characters in the pattern.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^(?:\xEF\xBB\xBF)?<\?xml[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._-]+)["'])"));
    const qsizetype end = data.indexOf("?>");
    if (!data.startsWith("<?xml") && !data.startsWith("\xEF\xBB\xBF<?xml"))
        return {};
    // Without a "?>" only the first 200 bytes are matched. For <?xml version="1.0"
    // encoding="utf-8"?> the result is "utf-8", in the file's own spelling.
    const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(data.left(end < 0 ? 200 : end + 2)));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Walks the bytes of a file that is UTF-8 but for a few bytes and decodes each attribute value,
// text, comment and section on its own; the markup between them must be UTF-8.
class MixedLayoutDecoder {
public:
    // Only a reference is kept, so the bytes must outlive the decoder.
    explicit MixedLayoutDecoder(const QByteArray &data) : m_data(data) {}

    LayoutText run()
    {
        qsizetype i = 0;
        const qsizetype n = m_data.size();
        // The mark is skipped and does not become a character of the text.
        if (m_data.startsWith("\xEF\xBB\xBF"))
            i = 3;
        while (i < n) {
            // Comments and sections are tested before tags, because they may hold quotes and ">"
            // that tag() would take for its own.
            if (m_data[i] != '<') {
                const qsizetype end = next(i, "<");
                value(i, end, QStringLiteral("the text"));
                i = end;
            } else if (at(i, "<!--")) {
                i = section(i, "<!--", "-->", QStringLiteral("a comment"));
            } else if (at(i, "<![CDATA[")) {
                i = section(i, "<![CDATA[", "]]>", QStringLiteral("a text section"));
            } else {
                i = tag(i);
            }
        }
        // The result is moved out, so a decoder serves for one run.
        return std::move(m_result);
    }

private:
    bool at(qsizetype i, const char *s) const { return QByteArrayView(m_data).sliced(i).startsWith(s); }
    // A missing delimiter counts as found at the end of the data, so an unclosed comment, value or
    // tag simply runs to the end.
    qsizetype next(qsizetype from, const char *s) const
    {
        const qsizetype k = m_data.indexOf(s, from);
        return k < 0 ? m_data.size() : k;
    }

    qsizetype section(qsizetype i, const char *open, const char *close, const QString &what)
    {
        const qsizetype start = i + qsizetype(qstrlen(open));
        const qsizetype end = next(start, close);
        markup(i, start);
        value(start, end, what);
        // With no closing mark, end is already the size; the bound keeps the last markup slice
        // empty instead of reaching past the data.
        const qsizetype after = std::min(m_data.size(), end + qsizetype(qstrlen(close)));
        markup(end, after);
        return after;
    }

    // A tag from its "<" to its ">": names, "=" and spaces are markup, quoted values are values.
    qsizetype tag(qsizetype i)
    {
        const qsizetype n = m_data.size();
        qsizetype k = i + 1;
        QByteArray element, name;
        qsizetype nameStart = -1;
        while (k < n && m_data[k] != '>') {
            const char c = m_data[k];
            if (c == '"' || c == '\'') {
                // Everything from i up to and including the opening quote goes out as markup, and
                // the value follows as a slice of its own. A ">" inside the quotes therefore does
                // not end the tag.
                markup(i, k + 1);
                const qsizetype end = next(k + 1, c == '"' ? "\"" : "'");
                value(k + 1, end, QStringLiteral("the attribute \"%1\" of %2").arg(QString::fromUtf8(name), QString::fromUtf8(element)));
                // i stays on the closing quote, which opens the next markup slice, while k moves
                // past it so that it is not read as another opening quote.
                i = k = std::min(n, end);
                ++k;
                continue;
            }
            const bool nameChar = QChar::isLetterOrNumber(uchar(c)) || c == '_' || c == '.' || c == ':' || c == '-' || c == '?' || c == '!';
            if (nameChar && nameStart < 0)
                nameStart = k;
            // The first name in a tag is the element, each later one replaces the attribute name.
            // In <a b="x" c="y"> the second value is reported as attribute "c" of a. The names
            // serve the messages only.
            if (!nameChar && nameStart >= 0) {
                (element.isEmpty() ? element : name) = m_data.mid(nameStart, k - nameStart);
                nameStart = -1;
            }
            ++k;
        }
        const qsizetype after = std::min(n, k + 1);
        markup(i, after);
        return after;
    }

    void markup(qsizetype from, qsizetype to)
    {
        const QByteArrayView bytes = QByteArrayView(m_data).sliced(from, to - from);
        const Sys::Utf8Scan scan = Sys::ScanUtf8(bytes);
        if (!scan.valid)
            refuse(from + scan.firstBad, QStringLiteral("in its markup"));
        m_result.text += QString::fromUtf8(bytes);
    }

    // A value in one encoding is accepted whichever of the two it is: C3 A9 gives "é" as UTF-8, a
    // lone E9 gives "é" as Windows-1252 with a warning.
    void value(qsizetype from, qsizetype to, const QString &what)
    {
        const QByteArrayView bytes = QByteArrayView(m_data).sliced(from, to - from);
        const Sys::DecodedText decoded = Sys::DecodeText(bytes, Sys::TextEncodingName::Windows1252);
        // firstBad counts from the start of the slice; adding from makes it an offset in the file,
        // which refuse() needs for the line and column.
        if (!decoded.ok())
            refuse(from + decoded.scan.firstBad, QStringLiteral("in %1, which mixes UTF-8 with other bytes").arg(what));
        if (decoded.kind == Sys::DecodedText::Fallback) {
            const auto [line, column] = Sys::PositionOfByte(m_data, from);
            m_result.warnings << QStringLiteral("Line %1: %2 is no UTF-8 text; it is read as Windows-1252").arg(line).arg(what);
        }
        m_result.text += decoded.text;
    }

    [[noreturn]] void refuse(qsizetype offset, const QString &where) const
    {
        const auto [line, column] = Sys::PositionOfByte(m_data, offset);
        throw LayoutError(QStringLiteral("The layout file is no UTF-8 text at line %1, column %2 (%3).").arg(line).arg(column).arg(where));
    }

    const QByteArray &m_data;
    LayoutText m_result;
};

} // namespace

// The order of the checks matters: a declared encoding other than UTF-8 decides without a look at
// the bytes, while a declaration of UTF-8 falls through to the scan like no declaration.
LayoutText DecodeLayoutFile(const QByteArray &data)
{
    LayoutText result;
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        result.utf16 = true;
        return result;
    }
    const QString declared = Sys::CanonicalEncodingName(declaredEncoding(data));
    if (!declared.isEmpty() && declared != Sys::TextEncodingName::Utf8) {
        result.text = Sys::DecodeAs(data, declared);
        return result;
    }
    Sys::DecodedText decoded = Sys::DecodeText(data, Sys::TextEncodingName::Windows1252);
    // The piecewise decoder runs only for files the whole-file decoding refuses, so a file
    // entirely in Windows-1252 gets no warnings.
    if (!decoded.ok())
        return MixedLayoutDecoder(data).run();
    result.text = std::move(decoded.text);
    return result;
}

} // namespace Report
