#include <gtest/gtest.h>

#include "Tickets/Pricing/TaxList.h"

namespace {

// The taxes text is read by the keys' lengths, so one id is never found inside another.
TEST(TaxList, EntriesAreReadByTheirLengthsInBothForms)
{
    struct Case {
        const char *text;
        QStringList ids;
    };
    const Case cases[] = {
        {";3:GST4:FUEL", {"GST", "FUEL"}},
        {";3:GST;4:FUEL", {"GST", "FUEL"}},        // the editors' check lists
        {";4:GST2", {"GST2"}},
        {";13:GSTEXEMPT2024", {"GSTEXEMPT2024"}},
        {";5:A:B;C", {"A:B;C"}},                  // the length decides, not the characters
        {"", {}},
        {"3:GST", {}},                            // no leading ";"
        {";3:GST9:TOOLONG", {"GST"}},             // reading stops at an entry that does not fit
        {";x:GST", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TaxList::Entries(c.text), c.ids) << c.text;
    EXPECT_FALSE(TaxList::Contains(";4:GST2", "GST"));
    EXPECT_FALSE(TaxList::Contains(";13:GSTEXEMPT2024", "GST"));
    EXPECT_TRUE(TaxList::Contains(";4:GST23:GST", "GST"));
    EXPECT_FALSE(TaxList::Contains(";0:", ""));
}

TEST(TaxList, RemovingATaxKeepsTheFormOfTheText)
{
    EXPECT_EQ(TaxList::Without(";3:GST4:FUEL", "FUEL"), ";3:GST");
    EXPECT_EQ(TaxList::Without(";4:FUEL3:GST4:PST2", "GST"), ";4:FUEL4:PST2");
    EXPECT_EQ(TaxList::Without(";4:FUEL;3:GST;4:PST2", "GST"), ";4:FUEL;4:PST2");
    EXPECT_EQ(TaxList::Without(";4:FUEL", "FUEL"), "") << "nothing left is empty, not \";\"";
    EXPECT_EQ(TaxList::Without(";4:GST2", "GST"), ";4:GST2");
    EXPECT_EQ(TaxList::Text({"GST", "FUEL"}), ";3:GST4:FUEL");
    EXPECT_EQ(TaxList::Text({"GST", "FUEL"}, true), ";3:GST;4:FUEL");
}

// A list typed or imported without the keys is read by its pieces, each a whole id; sale lines
// match ids without regard to case.
TEST(TaxList, PlainListsAreReadByTheirPiecesAndMatchWholeIds)
{
    EXPECT_EQ(TaxList::Ids("GST, PST"), (QStringList{"GST", "PST"}));
    EXPECT_EQ(TaxList::Ids(" GST PST;QST "), (QStringList{"GST", "PST", "QST"}));
    EXPECT_EQ(TaxList::Ids(";3:GST;4:FUEL"), (QStringList{"GST", "FUEL"}));
    EXPECT_TRUE(TaxList::Ids("  ").isEmpty());
    EXPECT_TRUE(TaxList::Contains("GST, PST", "PST"));
    EXPECT_FALSE(TaxList::Contains("GST, PST", "ST"));
    EXPECT_FALSE(TaxList::Contains("gst", "GST"));
    EXPECT_TRUE(TaxList::Contains("gst", "GST", Qt::CaseInsensitive));
    EXPECT_TRUE(TaxList::Contains(";3:gst", "GST", Qt::CaseInsensitive));
    EXPECT_FALSE(TaxList::Contains(";3:GST", "st", Qt::CaseInsensitive));
}

} // namespace
