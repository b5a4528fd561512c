#include <gtest/gtest.h>

#include "Devices/ScaleStringParser.h"

namespace {

ScaleParseSettings exampleSettings()
{
    ScaleParseSettings settings;
    settings.startString = QStringLiteral("\x02");
    settings.endString = QStringLiteral("\r");
    settings.statusGross = QStringLiteral("G");
    settings.statusMotion = QStringLiteral("M");
    settings.statusUnits = QStringLiteral("lb");
    return settings;
}

struct Reading {
    const char *text;
    bool found;
    const char *weight;
    qint32 status;
};

TEST(IndicatorStrings, WeightAndStatusOfAString)
{
    const qint32 previous = 0x7F;
    const Reading cases[] = {
        {"\n\x02  12340lbGM\r", true, "12340", 0x61},
        {"\x02 00123lbG\r", true, "00123", 0x60},
        {"\x02 -120lbG\r", true, "120", 0x60}, // no negative marker: the sign is not the weight's
        {"\x02 9  123 lbG\r", true, "123", 0x60}, // a space ends the run
        {"no start\r", false, "unchanged", previous},
        {"\r\x02 12\n", false, "unchanged", previous}, // the end marker comes before the start marker
        {"", false, "unchanged", previous},
        // Not whole readings: no weight, no status.
        {"\x02 12,340lbG\r", true, "", 0},
        {"\x02 12.5lbG\r", true, "", 0},
        {"\x02 lbGM\r", true, "", 0},
    };
    for (const Reading &c : cases) {
        QString weight = QStringLiteral("unchanged");
        qint32 status = previous;
        EXPECT_EQ(ParseIndicatorString(QString::fromLatin1(c.text), exampleSettings(), weight, status), c.found) << c.text;
        EXPECT_EQ(weight, QString::fromLatin1(c.weight)) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }
}

TEST(IndicatorStrings, NegativeMarkerSignsTheWeight)
{
    ScaleParseSettings settings = exampleSettings();
    settings.statusNegative = QStringLiteral("-");
    QString weight;
    qint32 status = 0;
    ASSERT_TRUE(ParseIndicatorString(QStringLiteral("\x02 -120lbG\r"), settings, weight, status));
    EXPECT_EQ(weight, QStringLiteral("-120"));
    EXPECT_EQ(status, ScaleStatusNegative | ScaleStatusGross | ScaleStatusUnits);
}

TEST(IndicatorStrings, SubRangeKeepsItsCharacters)
{
    ScaleParseSettings settings = exampleSettings();
    // The cut string is STX "AB12345678" CR; characters 5 to 10 are "234567".
    settings.startCondition = 5;
    settings.endCondition = 10;
    QString weight;
    qint32 status = 0;
    ASSERT_TRUE(ParseIndicatorString(QStringLiteral("\x02" "AB12345678\r"), settings, weight, status));
    EXPECT_EQ(weight, QString()) << "digits from the first character on give no weight text";
    settings.startCondition = 3;
    ASSERT_TRUE(ParseIndicatorString(QStringLiteral("\x02" "AB 12345678\r"), settings, weight, status));
    EXPECT_EQ(weight, QStringLiteral("123456"));
    settings.startCondition = 1; // no sub-range below 2
    ASSERT_TRUE(ParseIndicatorString(QStringLiteral("\x02" "AB 12345678\r"), settings, weight, status));
    EXPECT_EQ(weight, QStringLiteral("12345678"));
}

TEST(IndicatorStrings, EmptyStartMarkerFindsNothing)
{
    ScaleParseSettings settings = exampleSettings();
    settings.startString.clear();
    QString weight;
    qint32 status = 0;
    EXPECT_FALSE(ParseIndicatorString(QStringLiteral("\x02 123\r"), settings, weight, status));
}

} // namespace
