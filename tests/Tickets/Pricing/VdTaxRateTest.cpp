/*
 * Checks that setting a tax ID also sets a key made of the ID's length, a colon and the ID, and
 * that an empty ID gives an empty key instead of "0:".
 */
#include <gtest/gtest.h>

#include "Tickets/Pricing/VdTaxRate.h"

namespace {

struct KeyCase {
    const char *taxID;
    const char *key;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << '"' << c.taxID << '"';
}

class TaxKey : public testing::TestWithParam<KeyCase> {};

TEST_P(TaxKey, IsTheLengthAColonAndTheID)
{
    TVdTaxRate rate;
    rate.SetTaxID(QString::fromUtf8(GetParam().taxID));
    EXPECT_EQ(rate.TaxID(), QString::fromUtf8(GetParam().taxID));
    EXPECT_EQ(rate.TaxKey(), QString::fromUtf8(GetParam().key));
}

// The length counts QString's UTF-16 units, not UTF-8 bytes: "TVQ-é" is six bytes but gives 5. The
// "%1" in "HST 13%1" is also QString::arg's place marker and has to come through unchanged.
INSTANTIATE_TEST_SUITE_P(IDs, TaxKey,
                         testing::Values(KeyCase{"GST", "3:GST"}, KeyCase{"PST-ON", "6:PST-ON"},
                                         KeyCase{"TVQ-é", "5:TVQ-é"}, KeyCase{"HST 13%1", "8:HST 13%1"},
                                         KeyCase{"", ""}));

TEST(VdTaxRate, NewRecordIsEmptyAndANewIDReplacesTheKey)
{
    TVdTaxRate rate;
    EXPECT_TRUE(rate.TaxID().isEmpty());
    EXPECT_TRUE(rate.TaxKey().isEmpty());
    EXPECT_EQ(rate.Tag, 0);
    EXPECT_EQ(rate.Rate, 0.0);
    EXPECT_EQ(rate.Extra, 0.0);
    EXPECT_EQ(rate.TaxType, 0);
    EXPECT_TRUE(rate.Description.isEmpty());
    EXPECT_TRUE(rate.Caption.isEmpty());

    rate.SetTaxID(QStringLiteral("PST-ON"));
    // The second ID replaces the key of the first.
    rate.SetTaxID(QStringLiteral("GST"));
    EXPECT_EQ(rate.TaxKey(), QStringLiteral("3:GST"));
    rate.SetTaxID(QString());
    EXPECT_TRUE(rate.TaxKey().isEmpty());
}

} // namespace
