#include <cctype>
#include <gtest/gtest.h>

#include "Accounting/Exports/InvoiceDateRuns.h"

namespace {

const QDate Apr3(2026, 4, 3), Apr4(2026, 4, 4);

struct SplitCase {
    const char *name;
    std::vector<std::pair<int, QDate>> known;
    std::vector<TInvoiceDateRun> runs;
};

class InvoiceDateRunsSplit : public testing::TestWithParam<SplitCase> {};

// Every invoice of 500..505 lies in exactly one run, whatever the invoice table knows.
TEST_P(InvoiceDateRunsSplit, CoversTheRangeOnceAndSplitsWhereTheDateChanges)
{
    EXPECT_EQ(InvoiceDateRuns::Split(500, 505, GetParam().known), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvoiceDateRunsSplit,
    testing::Values(SplitCase{"none known: one run keeping the given date", {}, {{500, 505, QDate()}}},
                    SplitCase{"one date", {{500, Apr3}, {501, Apr3}, {505, Apr3}}, {{500, 505, Apr3}}},
                    SplitCase{"dates alternating by customer", {{500, Apr3}, {501, Apr4}, {502, Apr3}, {503, Apr4}},
                              {{500, 500, Apr3}, {501, 501, Apr4}, {502, 502, Apr3}, {503, 505, Apr4}}},
                    SplitCase{"a gap goes with the run before it, the start with the first known",
                              {{502, Apr3}, {504, Apr4}}, {{500, 503, Apr3}, {504, 505, Apr4}}},
                    SplitCase{"numbers outside the range are left out", {{499, Apr4}, {501, Apr3}, {506, Apr4}}, {{500, 505, Apr3}}},
                    SplitCase{"an invoice without a date is a run of its own", {{500, Apr3}, {501, QDate()}, {502, Apr3}},
                              {{500, 500, Apr3}, {501, 501, QDate()}, {502, 505, Apr3}}}),
    [](const testing::TestParamInfo<SplitCase> &info) {
        std::string name;
        for (const char *c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(InvoiceDateRuns, DateOfFindsTheRunOfAnInvoice)
{
    const std::vector<TInvoiceDateRun> runs{{500, 501, Apr3}, {502, 505, Apr4}};
    EXPECT_EQ(InvoiceDateRuns::DateOf(runs, 501), Apr3);
    EXPECT_EQ(InvoiceDateRuns::DateOf(runs, 502), Apr4);
    EXPECT_FALSE(InvoiceDateRuns::DateOf(runs, 506).isValid());
}

} // namespace
