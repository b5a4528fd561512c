/*
 * Pins the text that Data::FormatFloat and Data::FormatDateTime give for a format string and a
 * value. Each table row becomes a test of its own, and the fixture of each suite makes US English
 * the default locale first, because the expected separators, month names and short dates are
 * written that way.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DisplayFormat.h"

namespace {

struct NumberCase {
    const char *format;
    double value;
    const char *expected;
};

class NumberFormat : public testing::TestWithParam<NumberCase> {
protected:
    // The default locale belongs to the whole process, so it is set before each case and not taken
    // as an earlier test left it.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_P(NumberFormat, FormatsLikeTheFieldSettingsSay)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(Data::FormatFloat(QString::fromLatin1(c.format), c.value).toStdString(), c.expected) << c.format << " " << c.value;
}

// Semicolons part the formats for positive, negative and zero values; with two parts, zero uses
// the first. The double of 2.005 lies just below the half, yet 2.01 is expected, and -0.001 loses
// its sign once it rounds to zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormat,
    testing::Values(NumberCase{"#0.00", 3.14159, "3.14"}, NumberCase{"#0.00", 2.005, "2.01"}, NumberCase{"#,##0.00", 1234567.891, "1,234,567.89"},
                    NumberCase{"#,##0.00;(-#,##0.00)", -1234.5, "(-1,234.50)"}, NumberCase{"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"}, NumberCase{"#,##0.00;(-#,##0.00)", 0, "0.00"},
                    NumberCase{"0.##", 2.5, "2.5"}, NumberCase{"0.##", 2, "2"}, NumberCase{"#", 0, ""}, NumberCase{"000", 7, "007"},
                    NumberCase{"#0.00", -3.5, "-3.50"}, NumberCase{"#0.00", -0.001, "0.00"}, NumberCase{"0 'kg'", 1500, "1500 kg"},
                    NumberCase{"0.00;-0.00;'zero'", 0, "zero"}, NumberCase{"", 0.5, "0.5"}));

struct DateCase {
    const char *format;
    const char *expected;
};

class DateFormat : public testing::TestWithParam<DateCase> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_P(DateFormat, FormatsLikeTheFieldSettingsSay)
{
    const QDateTime value(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    EXPECT_EQ(Data::FormatDateTime(QString::fromLatin1(GetParam().format), value).toStdString(), GetParam().expected) << GetParam().format;
}

// The same letters mean month or minute by their place: mm gives 03 in yyyy-mm-dd but 07 after hh.
INSTANTIATE_TEST_SUITE_P(Cases, DateFormat,
                         testing::Values(DateCase{"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"}, DateCase{"d/m/yy", "5/3/24"},
                                         DateCase{"dd mmm yyyy", "05 Mar 2024"}, DateCase{"dddd, mmmm d", "Tuesday, March 5"},
                                         DateCase{"h:mm am/pm", "2:07 pm"}, DateCase{"hh:mm:ss.zzz", "14:07:09.045"},
                                         DateCase{"'Day' d", "Day 5"}, DateCase{"YYYY-MM-DD", "2024-03-05"},
                                         // The locale's short and long date, as the PDF folder formats offer them.
                                         DateCase{"ddddd", "3/5/24"}, DateCase{"dddddd", "Tuesday, March 5, 2024"},
                                         DateCase{"c", "3/5/24 14:07:09"}));

} // namespace
