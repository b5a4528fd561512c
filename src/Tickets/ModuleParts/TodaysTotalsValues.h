#pragma once

#include <QHash>
#include <map>
#include <vector>

#include "Tickets/ModuleParts/TodaysTotalsKey.h"

namespace TodaysTotals {

// The values met in one key column of today's totals, each given a number once, so that the
// groups are known by a few numbers rather than by their values. The same value (type and value)
// finds its number by a hash; a value met for the first time takes the number of a value the
// grouping's order holds equal to it (`Less`: 5 and 5.0), or a new one. The first value met of
// a number is the one the totals show.
template <typename Less>
class ValueNumbers {
public:
    int numberOf(const KeyValue &value)
    {
        if (const auto it = m_same.constFind(value); it != m_same.cend())
            return *it;
        const auto [at, added] = m_equal.try_emplace(value, int(m_values.size()));
        if (added)
            m_values.push_back(value);
        m_same.insert(value, at->second);
        return at->second;
    }

    const KeyValue &value(int number) const { return m_values[size_t(number)]; }

    // The place of each number in the order of its values.
    std::vector<int> ranks() const
    {
        std::vector<int> ranks(m_values.size());
        int rank = 0;
        for (const auto &entry : m_equal)
            ranks[size_t(entry.second)] = rank++;
        return ranks;
    }

private:
    QHash<KeyValue, int> m_same;
    std::map<KeyValue, int, Less> m_equal;
    std::vector<KeyValue> m_values;
};

} // namespace TodaysTotals
