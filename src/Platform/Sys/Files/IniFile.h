#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An ini file held in memory. Sections and keys keep the order of the file (and of their first
// setting), and are found without regard to case, as the program's ini files are written by hand
// on sites and by earlier versions in whatever case they chose. Values are kept as text.
namespace Sys {

class IniFile {
public:
    IniFile() = default;

    // A missing or unreadable file gives an empty ini file.
    static IniFile load(const QString &fileName);
    static IniFile parse(const QByteArray &text);

    QByteArray toText() const;
    // Rewrites the file as a whole; false (and the reason) when it cannot be written.
    bool save(const QString &fileName, QString *error = nullptr) const;

    bool isEmpty() const { return m_sections.isEmpty(); }
    QStringList sections() const;
    bool hasSection(const QString &section) const;
    QStringList keys(const QString &section) const;
    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &defaultValue = {}) const;

    // Replaces the value in place or appends the key (and its section) at the end.
    void setValue(const QString &section, const QString &key, const QString &value);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    static const Entry *findEntry(const Section &section, const QString &key);

    QList<Section> m_sections;
};

} // namespace Sys
