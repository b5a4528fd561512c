#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace Report {

// The bytes of a layout file as it was read, with where each named element and its attributes
// stand, so that a save rewrites only what the designer changed and carries everything else
// (attributes and objects the engine does not know, spacing, quoting, the file's code page)
// through byte for byte. Structure is ASCII in every code page layouts come in, so the scan
// works on the raw bytes.
class LayoutSource {
public:
    explicit LayoutSource(QByteArray bytes = {});

    const QByteArray &bytes() const { return m_bytes; }
    bool hasElement(const QString &name) const;
    // The raw value of an element's attribute (names compared without regard to case), or a
    // null array where the element or the attribute is missing.
    QByteArray attribute(const QString &element, const QString &attribute) const;
    // The whole element (its tag, its children and its end tag) as text; empty when missing.
    QString elementText(const QString &name) const;

    // A change to apply. SetAttribute sets the element's attribute to an (unescaped) value;
    // InsertChild puts the element text in `value` (markup, in no code page) last inside the
    // element; Remove takes the element out with its line.
    struct Change {
        QString element;
        QString attribute;
        QString value;
        enum Kind { SetAttribute, InsertChild, Remove } kind = SetAttribute;
    };
    // The bytes with the changes applied; a missing attribute is added at the end of its tag.
    // Changes to elements the file does not hold are left out and named in `missing`, as are
    // changes inside an element that is removed.
    QByteArray applied(const std::vector<Change> &changes, QStringList *missing = nullptr) const;

    // An attribute value escaped for markup in double quotes.
    static QString escaped(const QString &value);

private:
    struct Span {
        qsizetype start = 0, end = 0; // the value between its quotes
        char quote = '"';
    };
    struct Element {
        QByteArray className;
        qsizetype tagStart = 0;      // its "<"
        qsizetype attributesEnd = 0; // where a new attribute goes: before "/>" or ">"
        bool selfClosing = false;
        qsizetype contentEnd = 0;    // its end tag's "<", or attributesEnd when self-closing
        qsizetype elementEnd = 0;    // just after its last ">"
        QHash<QString, Span> attributes; // by lower-case name
    };
    struct Edit {
        qsizetype start, length;
        QByteArray text;
    };
    void scan();
    qsizetype scanTag(qsizetype at, QString *key, bool *selfClosing);
    QByteArray encode(const QString &text) const;
    QByteArray indentBefore(qsizetype at) const;
    Edit insertChild(const Element &parent, const QStringList &texts) const;
    Edit removal(const Element &element) const;

    QByteArray m_bytes;
    bool m_utf8 = true;
    QByteArray m_lineBreak = "\n";
    QHash<QString, Element> m_elements; // by lower-case Name
};

} // namespace Report
