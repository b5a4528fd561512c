#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

namespace Report {

// The bytes of a layout file as it was read, with where each named element's attributes stand,
// so that a save rewrites only the values the designer changed and carries everything else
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

    // A change to apply: the element's attribute set to an (unescaped) value.
    struct Change {
        QString element;
        QString attribute;
        QString value;
    };
    // The bytes with the changes applied; a missing attribute is added at the end of its tag.
    // Changes to elements the file does not hold are left out and named in `missing`.
    QByteArray applied(const std::vector<Change> &changes, QStringList *missing = nullptr) const;

private:
    struct Span {
        qsizetype start = 0, end = 0; // the value between its quotes
        char quote = '"';
    };
    struct Element {
        qsizetype attributesEnd = 0; // where a new attribute goes: before "/>" or ">"
        QHash<QString, Span> attributes; // by lower-case name
    };
    void scan();
    qsizetype scanTag(qsizetype at);
    QByteArray encode(const QString &value, char quote) const;

    QByteArray m_bytes;
    bool m_utf8 = true;
    QHash<QString, Element> m_elements; // by lower-case Name
};

} // namespace Report
