/*
 * Indexes a layout's raw bytes by the offsets of its named elements and their attributes, then
 * splices changes into a copy of those bytes. The constructor picks the encoding and line break
 * and runs scan(), which hands start tags to scanTag() and pairs end tags with them through a
 * stack. Lookups by name go through the resulting index, whose keys are lower case. applied()
 * turns changes into edits against the original offsets, sorts them and copies the untouched bytes
 * between them, so neither the index nor the held bytes change.
 */
#include "Platform/Report/Designer/LayoutSource.h"

#include <algorithm>

#include "Platform/Sys/Files/Windows1252.h"

namespace Report {

namespace {

// Also tells a start tag from "</", "<?" and "<!": scan() takes a "<" for a start tag when one of
// these characters follows it.
bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
        || c == ':' || c == '-';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Works character by character, so the "&" of an entity it has just written is not escaped again.
// A quote becomes an entity where it matches the surrounding quote: a"b stays as it is between
// single quotes and becomes a&quot;b between double ones. Line breaks become character references
// because an XML reader would turn bare ones in an attribute into spaces.
QString escapedFor(const QString &value, char quote)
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
    return escaped;
}

} // namespace

LayoutSource::LayoutSource(QByteArray bytes) : m_bytes(std::move(bytes))
{
    const qsizetype declarationEnd = m_bytes.indexOf("?>");
    const QByteArray declaration = declarationEnd > 0 ? m_bytes.left(declarationEnd).toLower() : QByteArray();
    // Without a declared encoding the bytes count as UTF-8, the XML default; a declared encoding
    // other than utf-8 is handled as Windows-1252.
    m_utf8 = !declaration.contains("encoding=") || declaration.contains("utf-8");
    // One CR LF anywhere decides the line break for inserted elements; existing breaks stay as
    // they are.
    if (m_bytes.contains("\r\n"))
        m_lineBreak = "\r\n";
    scan();
}

void LayoutSource::scan()
{
    // End tags are matched by nesting and not by their names, so elements without a kept name need
    // a place on the stack too.
    std::vector<QString> open; // the elements not closed yet; empty names for those not kept
    qsizetype at = 0;
    while ((at = m_bytes.indexOf('<', at)) >= 0) {
        // Comments and CDATA are jumped over whole, since a "<" inside them is no tag. An unclosed
        // one ends the scan by moving to the end of the bytes.
        if (m_bytes.mid(at, 4) == "<!--") {
            const qsizetype end = m_bytes.indexOf("-->", at);
            at = end < 0 ? m_bytes.size() : end + 3;
        } else if (m_bytes.mid(at, 9) == "<![CDATA[") {
            const qsizetype end = m_bytes.indexOf("]]>", at);
            at = end < 0 ? m_bytes.size() : end + 3;
        } else if (at + 1 < m_bytes.size() && isNameChar(m_bytes[at + 1])) {
            QString key;
            bool selfClosing = true;
            at = scanTag(at, &key, &selfClosing);
            if (!selfClosing)
                open.push_back(key);
        } else {
            // Handles end tags, and passes over declarations and other "<" constructs up to their
            // ">".
            const qsizetype end = m_bytes.indexOf('>', at);
            if (m_bytes.mid(at, 2) == "</" && !open.empty()) {
                const QString key = open.back();
                open.pop_back();
                // An empty key belongs to an unnamed element or a repeated name; it is popped to
                // keep the nesting right, but no offsets are recorded.
                if (!key.isEmpty()) {
                    Element &element = m_elements[key];
                    element.contentEnd = at;
                    element.elementEnd = end < 0 ? m_bytes.size() : end + 1;
                }
            }
            at = end < 0 ? m_bytes.size() : end + 1;
        }
    }
}

// Reads one start tag from its "<"; returns where the scan goes on.
qsizetype LayoutSource::scanTag(qsizetype at, QString *key, bool *selfClosing)
{
    // The early returns below leave key and selfClosing as the caller set them, empty and true, so
    // a tag that breaks off is neither indexed nor put on the stack.
    const qsizetype size = m_bytes.size();
    Element element;
    element.tagStart = at++;
    while (at < size && isNameChar(m_bytes[at]))
        ++at;
    element.className = m_bytes.mid(element.tagStart + 1, at - element.tagStart - 1);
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
        // The value runs to the next quote of the same kind, so a ">" or "/" inside it does not
        // end the tag.
        const qsizetype end = m_bytes.indexOf(quote, at + 1);
        if (end < 0)
            return size;
        element.attributes.insert(name, Span{at + 1, end, quote});
        at = end + 1;
    }
    *selfClosing = m_bytes[at] == '/';
    element.selfClosing = *selfClosing;
    const qsizetype close = m_bytes.indexOf('>', at);
    at = close < 0 ? size : close + 1;
    // No end tag will follow to fill these in, so they are set here.
    if (element.selfClosing) {
        element.contentEnd = element.attributesEnd;
        element.elementEnd = at;
    }
    const auto name = element.attributes.constFind(QStringLiteral("name"));
    if (name != element.attributes.cend()) {
        // For a repeated name key stays empty, which keeps the later element's end tag from
        // overwriting the offsets of the first.
        const QString k = QString::fromLatin1(m_bytes.mid(name->start, name->end - name->start)).toLower();
        if (!m_elements.contains(k)) { // the engine binds the first of two alike names
            m_elements.insert(k, element);
            *key = k;
        }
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
    // An attribute that is present but empty must differ from a missing one, so a null result is
    // exchanged for an empty, non-null array.
    return value.isNull() ? QByteArray("") : value;
}

QString LayoutSource::elementText(const QString &name) const
{
    const auto e = m_elements.constFind(name.toLower());
    if (e == m_elements.cend())
        return {};
    const QByteArray bytes = m_bytes.mid(e->tagStart, e->elementEnd - e->tagStart);
    return m_utf8 ? QString::fromUtf8(bytes) : Sys::fromWindows1252(bytes);
}

QString LayoutSource::escaped(const QString &value)
{
    return escapedFor(value, '"');
}

QByteArray LayoutSource::encode(const QString &text) const
{
    return m_utf8 ? text.toUtf8() : Sys::toWindows1252(text);
}

// The spaces and tabs that stand before a tag on its line; none when the tag does not start it.
QByteArray LayoutSource::indentBefore(qsizetype at) const
{
    qsizetype from = at;
    while (from > 0 && (m_bytes[from - 1] == ' ' || m_bytes[from - 1] == '\t'))
        --from;
    // The walk back has to end at a line start. With "<a>  <b/>" it stops at the ">" of the first
    // tag, and the result is empty.
    return from == 0 || m_bytes[from - 1] == '\n' ? m_bytes.mid(from, at - from) : QByteArray();
}

LayoutSource::Edit LayoutSource::insertChild(const Element &parent, const QStringList &texts) const
{
    // Children go two spaces deeper than the parent's own indent: under a parent indented by two
    // they start at column four.
    const QByteArray indent = indentBefore(parent.tagStart);
    QByteArray child;
    for (const QString &text : texts)
        child += m_lineBreak + indent + "  " + encode(text);
    // A self-closing parent has no end tag to insert before, so its "/>" is replaced: "<P/>"
    // becomes "<P>", the children on their own lines, and "</P>".
    if (parent.selfClosing)
        return {parent.attributesEnd, parent.elementEnd - parent.attributesEnd,
                '>' + child + m_lineBreak + indent + "</" + parent.className + '>'};
    // Goes back over the white space before the end tag, so the children follow the last content
    // and that white space still places the end tag. Where there is none, as in "<P></P>", a break
    // and the parent's indent are added.
    qsizetype at = parent.contentEnd;
    while (at > parent.attributesEnd && isSpace(m_bytes[at - 1]))
        --at;
    return {at, 0, at == parent.contentEnd ? child + m_lineBreak + indent : child};
}

// The element with the line break and indent before it, so that no empty line stays.
LayoutSource::Edit LayoutSource::removal(const Element &element) const
{
    // For an element that starts its line the cut begins at the line break before it, taking CR
    // and LF together. An element that follows other content on its line loses just its own bytes.
    qsizetype start = element.tagStart - indentBefore(element.tagStart).size();
    if (start > 0 && m_bytes[start - 1] == '\n') {
        --start;
        if (start > 0 && m_bytes[start - 1] == '\r')
            --start;
    } else {
        start = element.tagStart;
    }
    return {start, element.elementEnd - start, {}};
}

QByteArray LayoutSource::applied(const std::vector<Change> &changes, QStringList *missing) const
{
    // Edits hold offsets into the original bytes, so they are collected first and applied in one
    // pass; applying them one by one would shift the later offsets.
    std::vector<Edit> edits;
    std::vector<std::pair<QString, QStringList>> children; // by parent, in the order given
    for (const Change &change : changes) {
        const QString key = change.element.toLower();
        const auto e = m_elements.constFind(key);
        if (e == m_elements.cend()) {
            if (missing)
                missing->append(change.element);
            continue;
        }
        switch (change.kind) {
        case Change::Remove: edits.push_back(removal(*e)); break;
        case Change::InsertChild: {
            auto it = std::find_if(children.begin(), children.end(), [&](const auto &c) { return c.first == key; });
            if (it == children.end()) // one edit per parent: a self-closing one is rewritten once
                children.emplace_back(key, QStringList{change.value});
            else
                it->second.append(change.value);
            break;
        }
        case Change::SetAttribute: {
            // An existing value is replaced between its own quotes and escaped for that kind of
            // quote; a new attribute gets double quotes.
            const auto a = e->attributes.constFind(change.attribute.toLower());
            if (a != e->attributes.cend())
                edits.push_back({a->start, a->end - a->start, encode(escapedFor(change.value, a->quote))});
            else
                edits.push_back({e->attributesEnd, 0,
                                 ' ' + change.attribute.toLatin1() + "=\"" + encode(escapedFor(change.value, '"')) + '"'});
        }
        }
    }
    for (const auto &[key, text] : children)
        edits.push_back(insertChild(m_elements.value(key), text));
    // In file order, additions before a replacement at the same place; an edit inside a removed
    // element goes with it.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) {
        return a.start != b.start ? a.start < b.start : (a.length == 0 && b.length != 0);
    });
    QByteArray out;
    out.reserve(m_bytes.size());
    qsizetype at = 0;
    for (const Edit &edit : edits) {
        // The edit starts inside bytes already replaced or removed. One starting exactly at the
        // end of the last edit still applies.
        if (edit.start < at)
            continue;
        out += m_bytes.mid(at, edit.start - at);
        out += edit.text;
        at = edit.start + edit.length;
    }
    out += m_bytes.mid(at);
    return out;
}

} // namespace Report
