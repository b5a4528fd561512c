#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

// Keeps named properties of named components in an ini file: one section per component (its
// object name), one key per property. The owner decides when the file is read (RestoreFrom) and
// written (StoreTo); nothing happens by itself.
namespace Ui {

class PropertiesStore : public QObject {
    Q_OBJECT
public:
    using Getter = std::function<QVariant()>;
    using Setter = std::function<void(const QVariant &)>;

    explicit PropertiesStore(QObject *parent = nullptr);

    QString storageName() const { return m_storageName; }
    void setStorageName(const QString &fileName) { m_storageName = fileName; }

    // Keeps a Qt property of the component under the given name ("Name" means the object name).
    void addProperty(QObject *component, const QString &storedName, const char *qtProperty = nullptr);
    void addProperties(QObject *component, const QStringList &qtProperties);
    // Keeps a value that is no Qt property, read and written through the two functions. The
    // getter's value type decides how the stored text is converted back.
    void addProperty(QObject *component, const QString &storedName, Getter getter, Setter setter);
    void addProperty(const QString &componentName, const QString &storedName, Getter getter, Setter setter);
    // A window's Left, Top, Width and Height (of its normal state), and its WindowState.
    void addWindowBounds(QWidget *window);
    void addWindowState(QWidget *window);

    // Restores every listed property found in the file; a missing file restores nothing.
    void RestoreFrom();
    // Writes every listed property into a new file. Throws VdError when the file cannot be written.
    void StoreTo();
    // For destruction paths, which cannot raise: false when the file could not be written.
    bool StoreToQuietly() noexcept;
    // Writes only the properties changed here since the file was last read or written here, into
    // the file as it stands now: what another program (another copy of this one) stored since
    // stays. Nothing changed writes nothing. Never raises: false when the file could not be
    // written.
    bool StoreChangesQuietly() noexcept;

    // The text of a value as it stands in the file, and back.
    static QString valueToText(const QVariant &value);
    static QVariant textToValue(const QString &text, const QVariant &like);

private:
    struct Entry {
        QPointer<QObject> component;
        QString componentName;
        QString storedName;
        Getter getter;
        Setter setter;
    };
    QString sectionOf(const Entry &entry) const;

    // Each property's text as the file held it when last read or written here (section, then key).
    QString knownKey(const Entry &entry) const;
    void rememberCurrent();

    QString m_storageName;
    QList<Entry> m_entries;
    QHash<QString, QString> m_known;
};

} // namespace Ui
