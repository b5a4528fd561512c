#include "Platform/Report/Designer/LayoutSource.h"

#include <algorithm>

#include "Platform/Sys/Windows1252.h"

namespace Report {

namespace {

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
        || c == ':' || c == '-';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

LayoutSource::LayoutSource(QByteArray bytes) : m_bytes(std::move(bytes))
{
    const qsizetype declarationEnd = m_bytes.indexOf("?>");
    const QByteArray declaration = declarationEnd > 0 ? m_bytes.left(declarationEnd).toLower() : QByteArray();
    m_utf8 = !declaration.contains("encoding=") || declaration.contains("utf-8");
    scan();
}

void LayoutSource::scan()
{
    qsizetype at = 0;
    while ((at = m_bytes.indexOf('<', at)) >= 0) {
        if (m_bytes.mid(at, 4) == "<!--") {
            const qsizetype end = m_bytes.indexOf("-->", at);
            at = end < 0 ? m_bytes.size() : end + 3;
        } else if (m_bytes.mid(at, 9) == "<![CDATA[") {
            const qsizetype end = m_bytes.indexOf("]]>", at);
            at = end < 0 ? m_bytes.size() : end + 3;
        } else if (at + 1 < m_bytes.size() && isNameChar(m_bytes[at + 1])) {
            at = scanTag(at + 1);
        } else {
            const qsizetype end = m_bytes.indexOf('>', at);
            at = end < 0 ? m_bytes.size() : end + 1;
        }
    }
}

// Reads one start tag from just after its "<"; returns where the scan goes on.
qsizetype LayoutSource::scanTag(qsizetype at)
{
    const qsizetype size = m_bytes.size();
    while (at < size && isNameChar(m_bytes[at]))
        ++at;
    Element element;
    for (;;) {
        while (at < size && isSpace(m_bytes[at]))
            ++at;
        if (at >= size)
            return size;
        if (m_bytes[at] == '>' || m_bytes[at] == '/') {
            element.attributesEnd = at;
            break;
        }
        const qsizetype nameStart = at;
        while (at < size && isNameChar(m_bytes[at]))
            ++at;
        const QString name = QString::fromLatin1(m_bytes.mid(nameStart, at - nameStart)).toLower();
        while (at < size && isSpace(m_bytes[at]))
            ++at;
        if (at >= size || m_bytes[at] != '=' || name.isEmpty())
            return at + 1; // not well formed; the reader has told already
        ++at;
        while (at < size && isSpace(m_bytes[at]))
            ++at;
        if (at >= size || (m_bytes[at] != '"' && m_bytes[at] != '\''))
            return at;
        const char quote = m_bytes[at];
        const qsizetype end = m_bytes.indexOf(quote, at + 1);
        if (end < 0)
            return size;
        element.attributes.insert(name, Span{at + 1, end, quote});
        at = end + 1;
    }
    const auto name = element.attributes.constFind(QStringLiteral("name"));
    if (name != element.attributes.cend()) {
        const QString key = QString::fromLatin1(m_bytes.mid(name->start, name->end - name->start)).toLower();
        if (!m_elements.contains(key)) // the engine binds the first of two alike names
            m_elements.insert(key, element);
    }
    return at;
}

bool LayoutSource::hasElement(const QString &name) const
{
    return m_elements.contains(name.toLower());
}

QByteArray LayoutSource::attribute(const QString &element, const QString &attribute) const
{
    const auto e = m_elements.constFind(element.toLower());
    if (e == m_elements.cend())
        return {};
    const auto a = e->attributes.constFind(attribute.toLower());
    if (a == e->attributes.cend())
        return {};
    QByteArray value = m_bytes.mid(a->start, a->end - a->start);
    return value.isNull() ? QByteArray("") : value;
}

QByteArray LayoutSource::encode(const QString &value, char quote) const
{
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        case '\r': escaped += QStringLiteral("&#13;"); break;
        case '\n': escaped += QStringLiteral("&#10;"); break;
        case '"': escaped += quote == '"' ? QStringLiteral("&quot;") : QStringLiteral("\""); break;
        case '\'': escaped += quote == '\'' ? QStringLiteral("&#39;") : QStringLiteral("'"); break;
        default: escaped += c;
        }
    }
    return m_utf8 ? escaped.toUtf8() : Sys::toWindows1252(escaped);
}

QByteArray LayoutSource::applied(const std::vector<Change> &changes, QStringList *missing) const
{
    struct Edit {
        qsizetype start, length;
        QByteArray text;
    };
    std::vector<Edit> edits;
    for (const Change &change : changes) {
        const auto e = m_elements.constFind(change.element.toLower());
        if (e == m_elements.cend()) {
            if (missing)
                missing->append(change.element);
            continue;
        }
        const auto a = e->attributes.constFind(change.attribute.toLower());
        if (a != e->attributes.cend())
            edits.push_back({a->start, a->end - a->start, encode(change.value, a->quote)});
        else
            edits.push_back({e->attributesEnd, 0,
                             ' ' + change.attribute.toLatin1() + "=\"" + encode(change.value, '"') + '"'});
    }
    // From the end backwards, so that the offsets of the edits still to come stay true.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.start > b.start; });
    QByteArray out = m_bytes;
    for (const Edit &edit : edits)
        out.replace(edit.start, edit.length, edit.text);
    return out;
}

} // namespace Report
