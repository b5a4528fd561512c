/*
 * Moves single keys between a record's members and the store, so that a failure stays with its own
 * key. The typed loads go through Load and then note the member's text in m_known; the typed saves
 * go through SaveChanged, which compares with that text. An unchanged key is skipped only when it
 * was loaded or saved through this object before.
 */
#include "Settings/Store/SettingsGroup.h"

#include <exception>

#include "Settings/Store/DMAppSettings.h"

void TSettingsGroup::Load(const QString &id, const std::function<void()> &read, const std::function<void()> &write) const
{
    try {
        if (m_store.Locate(m_group, id))
            read();
        else
            write();
    } catch (const std::exception &) {
        // Settings load silently; this key keeps its default.
    }
}

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void TSettingsGroup::Remember(const QString &id, const QString &value) const
{
    m_known.insert(id, value);
}

void TSettingsGroup::LoadBool(const QString &id, bool &member) const
{
    Load(id, [&] { member = m_store.ReadBool(m_group, id); }, [&] { m_store.WriteBool(m_group, id, member); });
    // Runs after a failed read too: the default is then the known value, and saving it untouched
    // leaves the unreadable stored value alone.
    Remember(id, boolText(member));
}

void TSettingsGroup::LoadInteger(const QString &id, qint32 &member) const
{
    Load(id, [&] { member = m_store.ReadInteger(m_group, id); }, [&] { m_store.WriteInteger(m_group, id, member); });
    Remember(id, QString::number(member));
}

void TSettingsGroup::LoadString(const QString &id, QString &member) const
{
    Load(id, [&] { member = m_store.ReadString(m_group, id); }, [&] { m_store.WriteString(m_group, id, member); });
    Remember(id, member);
}

void TSettingsGroup::Save(const std::function<void()> &write) const
{
    try {
        write();
    } catch (const std::exception &) {
        // Settings save silently; this key stays as it was stored.
    }
}

void TSettingsGroup::SaveChanged(const QString &id, const QString &value, const std::function<void()> &write) const
{
    // A key not yet known is written. With "60000" known, saving 60000 stops here, while 5000 goes
    // on to the store.
    const auto known = m_known.constFind(id);
    if (known != m_known.cend() && *known == value)
        return;
    try {
        write();
        // Reached only when the write did not throw, so a failed key is tried again by the next
        // save.
        Remember(id, value);
    } catch (const std::exception &) {
        // Settings save silently; this key stays as it was stored.
    }
}

void TSettingsGroup::SaveBool(const QString &id, bool value) const
{
    SaveChanged(id, boolText(value), [&] { m_store.WriteBool(m_group, id, value); });
}

void TSettingsGroup::SaveInteger(const QString &id, qint32 value) const
{
    SaveChanged(id, QString::number(value), [&] { m_store.WriteInteger(m_group, id, value); });
}

void TSettingsGroup::SaveString(const QString &id, const QString &value) const
{
    SaveChanged(id, value, [&] { m_store.WriteString(m_group, id, value); });
}
