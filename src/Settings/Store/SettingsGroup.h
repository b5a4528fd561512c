#pragma once

#include <QHash>
#include <QString>
#include <functional>

class TDMAppSettings;

// The keys of one group of a settings record, read and written through the record's own store.
// Every key is loaded and saved on its own: a stored value that cannot be read leaves its member
// at the default and the others still load, so the save that follows cannot overwrite them.
// The group remembers each key's value as it last read or wrote it: a save writes only the keys
// whose member changed since, so an owner that changed nothing never stores its old values over
// what another computer stored meanwhile.
class TSettingsGroup {
public:
    TSettingsGroup(TDMAppSettings &store, QString group) : m_store(store), m_group(std::move(group)) {}

    const QString &name() const { return m_group; }
    TDMAppSettings &store() const { return m_store; }

    // Reads the key when the group holds it, else writes the member's current value, so that
    // every key exists afterwards. An error of either leaves the member as it was.
    void Load(const QString &id, const std::function<void()> &read, const std::function<void()> &write) const;
    void LoadBool(const QString &id, bool &member) const;
    void LoadInteger(const QString &id, qint32 &member) const;
    void LoadString(const QString &id, QString &member) const;

    // The value a key was read as by a load of its own (Load with a reader), so that its save
    // writes only a change.
    void Remember(const QString &id, const QString &value) const;

    // One key of a save; an error leaves that key unsaved and is not reported. The typed saves
    // write nothing when the value is the one last read or written here.
    void Save(const std::function<void()> &write) const;
    void SaveBool(const QString &id, bool value) const;
    void SaveInteger(const QString &id, qint32 value) const;
    void SaveString(const QString &id, const QString &value) const;

private:
    void SaveChanged(const QString &id, const QString &value, const std::function<void()> &write) const;

    TDMAppSettings &m_store;
    QString m_group;
    mutable QHash<QString, QString> m_known;
};
