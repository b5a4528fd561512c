#include <QDate>
#include <gtest/gtest.h>
#include <map>

#include "Platform/Data/Dataset/Dataset.h"
#include "Tickets/PrintModules/Shared/TodaysTotalsKey.h"

namespace {

using TodaysTotals::Key;
using TodaysTotals::KeyValue;

// The general order of values, under which 5 and 5.0 are one group and so are a day and its text.
struct GeneralOrder {
    bool operator()(const Key &a, const Key &b) const
    {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (const int c = Data::CompareValues(a[i].value, b[i].value); c != 0)
                return c < 0;
        return a.size() < b.size();
    }
};
using Groups = std::map<Key, int, GeneralOrder>;

Key keyOf(std::initializer_list<QVariant> values)
{
    Key key;
    for (const QVariant &v : values)
        key.emplace_back(v);
    return key;
}

// Each step adds one ticket to the group of its key; the groups end with these loads.
struct GroupCase {
    const char *name;
    std::vector<Key> tickets;
    std::vector<int> loads; // per group, in the order's order
};

class GroupsOfKeys : public testing::TestWithParam<GroupCase> {};

TEST_P(GroupsOfKeys, TheCacheFindsTheGroupsTheOrderFinds)
{
    const GroupCase &c = GetParam();
    Groups groups;
    TodaysTotals::GroupCache<Groups> cache;
    for (const Key &ticket : c.tickets)
        ++cache.findOrAdd(groups, ticket).first->second;
    std::vector<int> loads;
    for (const auto &[key, count] : groups)
        loads.push_back(count);
    EXPECT_EQ(loads, c.loads);
}

const QDate day(2026, 12, 21);
const GroupCase groupCases[] = {
    {"TextsOfOneCaseApart", {keyOf({"SAND"}), keyOf({"sand"}), keyOf({"SAND"})}, {2, 1}},
    {"AWholeNumberAndTheSameAsADecimal", {keyOf({5}), keyOf({5.0}), keyOf({5}), keyOf({qlonglong(5)})}, {4}},
    {"ADayAndItsText", {keyOf({day, "C1"}), keyOf({"2026-12-21", "C1"}), keyOf({day, "C1"})}, {3}},
    {"NullsOfAnyTypeAreOneGroup", {keyOf({QVariant(), "C1"}), keyOf({QVariant(QMetaType::fromType<QString>()), "C1"}), keyOf({day, "C1"})}, {2, 1}},
    {"KeysOfDifferentLengths", {keyOf({day}), keyOf({day, "C1"}), keyOf({day})}, {2, 1}},
};
INSTANTIATE_TEST_SUITE_P(Keys, GroupsOfKeys, testing::ValuesIn(groupCases), [](const auto &info) { return std::string(info.param.name); });

// A group that empties leaves the map; the next ticket of its key makes it again.
TEST(GroupCache, AGroupErasedAndForgottenIsMadeAgain)
{
    Groups groups;
    TodaysTotals::GroupCache<Groups> cache;
    const Key sand = keyOf({day, "SAND"});
    auto [at, added] = cache.findOrAdd(groups, sand);
    EXPECT_TRUE(added);
    cache.findOrAdd(groups, keyOf({day, "GRAVEL"}));
    cache.clear();
    groups.erase(at);
    const auto again = cache.findOrAdd(groups, sand);
    EXPECT_TRUE(again.second);
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_EQ(again.first, groups.find(sand));
}

} // namespace
