// The quantity a day's totals show for a group: its exact sum to the hundredth, an exact half to
// the even hundredth, as the double the site reads in the totals tables.
#include <cmath>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/Decimal.h"
#include "Tickets/ModuleParts/TodaysTotalsJoin.h"

namespace {

struct ShownCase {
    const char *sum;
    double shown;
};

class ShownQuantity : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownQuantity, IsTheSumToTheHundredthAnExactHalfToTheEvenOne)
{
    const std::optional<Data::Decimal> sum = Data::Decimal::parse(QString::fromLatin1(GetParam().sum));
    ASSERT_TRUE(sum.has_value());
    const double shown = TodaysTotals::ShownQuantity(*sum);
    EXPECT_EQ(shown, GetParam().shown) << GetParam().sum;
    EXPECT_FALSE(std::signbit(shown) && shown == 0) << "a zero total is shown as 0, never -0";
}

void PrintTo(const ShownCase &c, std::ostream *out)
{
    *out << c.sum;
}

INSTANTIATE_TEST_SUITE_P(
    Sums, ShownQuantity,
    testing::Values(ShownCase{"2.675", 2.68}, ShownCase{"2.665", 2.66}, ShownCase{"18.125", 18.12}, ShownCase{"18.135", 18.14},
                    ShownCase{"0.005", 0.0}, ShownCase{"0.015", 0.02}, ShownCase{"0.0050000001", 0.01}, ShownCase{"0.0049999", 0.0},
                    ShownCase{"-0.005", 0.0}, ShownCase{"-2.675", -2.68}, ShownCase{"-19.225", -19.22}, ShownCase{"-19.235", -19.24},
                    ShownCase{"72451.875", 72451.88}, ShownCase{"72451.885", 72451.88}, ShownCase{"40013", 40013.0},
                    ShownCase{"123456789012.345", 123456789012.34},
                    // Hundredths on each side of 2^53, where a double stops holding every whole number.
                    ShownCase{"90071992547409.925", 90071992547409.92}, ShownCase{"90071992547409.935", 90071992547409.94},
                    ShownCase{"-98765432109876.545", -98765432109876.54}, ShownCase{"12345678901234567890.125", 12345678901234567890.12}));

} // namespace
