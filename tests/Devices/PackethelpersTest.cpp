/*
 * Checks the small text and number helpers that the device code builds on: the control notation
 * for packet markers in both directions, the mapping between port names and devices, and the
 * rounding of weights. The tests are tables of input and expected result, share no state and need
 * no device. Several rows pin unusual results on purpose, so a changed result means that stored
 * settings would be read differently.
 */
#include <gtest/gtest.h>

#include "Devices/Packethelpers.h"
#include "Devices/Porthelpers.h"
#include "Devices/Scale/Unitconvert.h"

namespace {

// The expected text is a QString because some cases contain a zero character, at which a plain C
// string would end.
struct Notation {
    const char *notation;
    QString text;
};

TEST(ControlStrings, NotationStandsForItsText)
{
    // After # the digits are decimal unless a $ leads them, as in #$41, which is 65 or A. The
    // number ends at the first character that is neither a digit nor $, so #$1B is character 1
    // followed by a plain B. A lone # or ^ stands for itself, and a doubled quote closes one
    // quoted run and opens the next without adding a quote.
    const Notation cases[] = {
        {"^B'123'^M", QStringLiteral("\x02" "123\r")},
        {"#13#10", QStringLiteral("\r\n")},
        {"G", QStringLiteral("G")},
        {"'#'", QStringLiteral("#")},
        {"#", QStringLiteral("#")},
        {"^", QStringLiteral("^")},
        {"#$41", QStringLiteral("A")},
        {"#$1B", QStringLiteral("\x01" "B")},
        {"''", QString()},
        {"'a''b'", QStringLiteral("ab")},
        {"^b x", QStringLiteral("\x02 x")},
        {"#255", QString(QChar(255))},
        {"#0", QString(QChar(0))},
        {"^@", QString(QChar(0))},
        {"'A'#0^@", QStringLiteral("A") + QChar(0) + QChar(0)},
    };
    for (const Notation &c : cases)
        EXPECT_EQ(CtrlStrToStr(QString::fromLatin1(c.notation)), c.text) << c.notation;
}

TEST(ControlStrings, BadNotationFailsWithItsMessage)
{
    // The same # and ^ that stand for themselves when alone are errors at the end of a longer
    // text. 255 is the highest code taken, so #256 is the first one out of range. In #1$2 the $ is
    // collected with the digits and the whole of 1$2 then fails as a number.
    const std::pair<const char *, const char *> cases[] = {
        {"#x", "Numeric constant expected after #"},
        {"a#", "Numeric constant expected after #"},
        {"#256", "Numeric constant in string is out of range"},
        {"#99999", "Numeric constant in string is out of range"},
        {"#1$2", "'1$2' is not a valid integer value"},
        {"'abc", "Mismatched ' in string"},
        {"^1", "Alpha character expected after ^"},
        {"a^", "Alpha character expected after ^"},
        {"^[", "Alpha character expected after ^"},
    };
    for (const auto &[notation, message] : cases) {
        try {
            CtrlStrToStr(QString::fromLatin1(notation));
            // Reached only when nothing was thrown, so notation that is wrongly accepted fails the
            // test too.
            ADD_FAILURE() << notation << " was taken";
        } catch (const CtrlStrError &error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(message)) << notation;
        }
    }
}

TEST(ControlStrings, TextGetsTheNotationItNeeds)
{
    // Text without special characters stays bare; once a character needs notation, the printable
    // runs are put in quotes. A control character is written as ^ and the character 64 places
    // higher, so 2 gives ^B, 27 gives ^[ and 0 gives ^@. The character 0xE9 has no notation and is
    // left out.
    const std::pair<QString, const char *> cases[] = {
        {QStringLiteral("Abc123"), "Abc123"},
        {QStringLiteral("it's"), "it's"},
        {QStringLiteral("\x02" "123\r"), "^B'123'^M"},
        {QStringLiteral("\tA"), "^I'A'"},
        {QStringLiteral("a#"), "'a#'"},
        {QStringLiteral("x") + QChar(0xE9), "'x'"},
        {QStringLiteral("\x1B"), "^["},
        {QStringLiteral("AB") + QChar(0), "'AB'^@"},
    };
    for (const auto &[text, notation] : cases)
        EXPECT_EQ(StrToCtrlStr(text), QString::fromLatin1(notation)) << notation;
}

TEST(ControlStrings, NotationRoundTripsPrintableAndControlText)
{
    // The texts #5 and ^x would be read as notation if they were written bare, so they come back
    // unchanged only when the writer quotes them.
    for (const QString &text : {QStringLiteral("\x02  12340lbGM\r"), QStringLiteral("#5"), QStringLiteral("^x\n"), QStringLiteral("plain"),
                               QStringLiteral("\x02" "12") + QChar(0)})
        EXPECT_EQ(CtrlStrToStr(StrToCtrlStr(text)), text);
}

TEST(PortNames, NumberComesFromTheFirstDigitOn)
{
    // Everything from the first digit to the end has to be a number: COM12 gives 12, while the A
    // in COM3A makes the result 0, the same as for a name without digits.
    const std::pair<const char *, int> cases[] = {{"COM3", 3}, {"COM12", 12}, {"Not connected", 0}, {"COM3A", 0}, {"", 0}};
    for (const auto &[name, number] : cases)
        EXPECT_EQ(ComPortNameToNumber(QString::fromLatin1(name)), number) << name;
    EXPECT_EQ(ComPortNoToStr(7), QStringLiteral("COM7"));
}

TEST(PortNames, DeviceOfAStoredName)
{
    EXPECT_TRUE(SerialDeviceOfPortName(QStringLiteral("Not connected")).isEmpty());
    EXPECT_TRUE(SerialDeviceOfPortName(QString()).isEmpty());
    // A device path is handed back as it is, without a look at whether the device exists.
    EXPECT_EQ(SerialDeviceOfPortName(QStringLiteral("/dev/pts/4")), QStringLiteral("/dev/pts/4"));
    EXPECT_EQ(SerialDeviceOfPortName(QStringLiteral("COM99")), QStringLiteral("COM99")) << "no 99th port: opening it fails";
}

TEST(Rounding, NearestTenAndIncrement)
{
    // The results are those of adding 5 and cutting the last digit toward zero. For -6 that is -1,
    // which cuts to 0, and for -16 it is -11, which cuts to -10, so negative values do not mirror
    // positive ones.
    const std::pair<int, int> tens[] = {{12344, 12340}, {12345, 12350}, {-4, 0}, {-6, 0}, {-15, -10}, {-16, -10}};
    for (const auto &[value, rounded] : tens)
        EXPECT_EQ(RoundToNearestTen(value), rounded) << value;
    // The value is rounded to ten increments, not to one: 1234.5 with increment 1 gives 1230, and
    // 12.345 with 0.01 is 1234.5 increments, which gives 1230 of them or 12.3. An increment of 0
    // gives 0 and no division error.
    EXPECT_DOUBLE_EQ(double(RoundToIncrement(1234.5, 1)), 1230.0);
    EXPECT_DOUBLE_EQ(double(RoundToIncrement(1235, 1)), 1240.0);
    EXPECT_NEAR(double(RoundToIncrement(12.345, 0.01)), 12.3, 1e-9);
    EXPECT_EQ(double(RoundToIncrement(1234.5, 0)), 0.0);
}

} // namespace
