#include <gtest/gtest.h>

#include "Platform/Ui/Grid/Table/GridIconSetRule.h"

namespace {

// The weighed-in list's state mark: three traffic lights with the stops -1, -4 and -2, read
// from the last stop down as a spreadsheet's icon set does.
TEST(GridIconSetRule, TheLastStopThatTheValueMeetsGivesTheIcon)
{
    Ui::GridIconSetRule rule;
    for (double stop : {-1.0, -4.0, -2.0})
        rule.stops.append({stop, Ui::IconSetStopValueType::Value, true});
    const std::pair<QVariant, int> cases[] = {
        {-1, 2}, {-2, 2}, {-3, 1}, {-4, 1}, {-5, 0}, {0, 2}, {QVariant(), -1}, {QStringLiteral("x"), -1},
    };
    for (const auto &[value, icon] : cases) {
        EXPECT_EQ(rule.iconIndexFor(value), icon) << value.toString().toStdString();
        EXPECT_EQ(rule.iconFor(value).isNull(), icon < 0) << value.toString().toStdString();
    }
    rule.stops[2].greaterOrEqual = false;
    EXPECT_EQ(rule.iconIndexFor(-2), 1) << "a strict stop is not met by its own value";
    rule.presetName = QStringLiteral("5Arrows");
    EXPECT_TRUE(rule.iconFor(-1).isNull()) << "an unknown preset draws nothing";
}

} // namespace
