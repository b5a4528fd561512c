#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TodaysTotals {

// A value of a group's key with what each comparison of it asks first, its type and whether it
// is null, worked out once when a ticket is counted: a lookup of the ticket's group compares its
// key with a dozen others, and asking a QVariant its type costs a call into the library.
struct KeyValue {
    QVariant value;
    int type = QMetaType::UnknownType;
    bool null = true;

    KeyValue() = default;
    KeyValue(const QVariant &v) : value(v), type(v.typeId()), null(!v.isValid() || v.isNull()) {}

    // The value of a text (type QString) and the day of a date (type QDate), read in place.
    const QString &text() const { return *static_cast<const QString *>(value.constData()); }
    qint64 day() const { return static_cast<const QDate *>(value.constData())->toJulianDay(); }
};

using Key = std::vector<KeyValue>;

// Whether every value of the key is null, a text, a day, a whole number or a truth value: the
// values a group cache tells apart by type and value.
bool IsCacheable(const Key &key);

// Keys of the same values of the same types (every null the same): the same group under the
// counts' orders, which compare such values by value. Values that are one group only by the
// order's own comparison (5 and 5.0, a day and its text) are not the same here.
struct SameValues {
    bool operator()(const Key &a, const Key &b) const;
};
struct HashOfValues {
    size_t operator()(const Key &key) const;
};

// A hash of the keys met so far in front of a count's ordered groups: most tickets of a day fall
// into a group met before, which the hash finds without the dozen comparisons of the map's walk.
// A key met for the first time (or of other types) is looked up in the map itself, so a group is
// always the one the order finds; groups erased from the map must be forgotten here (`clear`).
template <typename Map>
class GroupCache {
public:
    // The key's group in `groups`, made when there is none; whether it was made.
    std::pair<typename Map::iterator, bool> findOrAdd(Map &groups, const Key &key)
    {
        const bool cacheable = IsCacheable(key);
        if (cacheable)
            if (const auto hit = m_found.find(key); hit != m_found.end())
                return {hit->second, false};
        const auto found = groups.try_emplace(key);
        if (cacheable)
            m_found.emplace(key, found.first);
        return found;
    }
    void clear() { m_found.clear(); }

private:
    std::unordered_map<Key, typename Map::iterator, HashOfValues, SameValues> m_found;
};

} // namespace TodaysTotals
