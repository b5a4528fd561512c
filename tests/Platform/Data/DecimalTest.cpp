#include <QLocale>
#include <charconv>
#include <clocale>
#include <cmath>
#include <string>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"

using Data::Decimal;
using Data::RoundingMode;

namespace {

Decimal dec(const char *text)
{
    const std::optional<Decimal> value = Decimal::parse(QString::fromLatin1(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

std::string text(const Decimal &value)
{
    return value.toString().toStdString();
}

// Exact halves and their neighbours under each rounding rule, to two decimals unless told.
struct RoundingCase {
    const char *value;
    int decimals;
    const char *halfEven, *halfAway, *towardZero;
};

class DecimalRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(DecimalRounding, EachRuleDecidesHalvesAsItSays)
{
    const RoundingCase &c = GetParam();
    const Decimal value = dec(c.value);
    EXPECT_EQ(text(value.rounded(c.decimals, RoundingMode::HalfEven)), c.halfEven) << c.value;
    EXPECT_EQ(text(value.rounded(c.decimals, RoundingMode::HalfAwayFromZero)), c.halfAway) << c.value;
    EXPECT_EQ(text(value.rounded(c.decimals, RoundingMode::TowardZero)), c.towardZero) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Halves, DecimalRounding,
    testing::Values(RoundingCase{"0.125", 2, "0.12", "0.13", "0.12"}, RoundingCase{"0.375", 2, "0.38", "0.38", "0.37"},
                    RoundingCase{"0.625", 2, "0.62", "0.63", "0.62"}, RoundingCase{"0.875", 2, "0.88", "0.88", "0.87"},
                    RoundingCase{"-0.125", 2, "-0.12", "-0.13", "-0.12"}, RoundingCase{"-0.375", 2, "-0.38", "-0.38", "-0.37"},
                    RoundingCase{"0.025", 2, "0.02", "0.03", "0.02"}, RoundingCase{"19.225", 2, "19.22", "19.23", "19.22"},
                    RoundingCase{"2.625", 2, "2.62", "2.63", "2.62"}, RoundingCase{"0.1250001", 2, "0.13", "0.13", "0.12"},
                    RoundingCase{"0.1249999", 2, "0.12", "0.12", "0.12"}, RoundingCase{"2.5", 0, "2", "3", "2"},
                    RoundingCase{"3.5", 0, "4", "4", "3"}, RoundingCase{"-2.5", 0, "-2", "-3", "-2"},
                    RoundingCase{"0.5", 0, "0", "1", "0"}, RoundingCase{"-0.5", 0, "0", "-1", "0"},
                    RoundingCase{"15", -1, "20", "20", "10"}, RoundingCase{"25", -1, "20", "30", "20"},
                    RoundingCase{"-25", -1, "-20", "-30", "-20"}, RoundingCase{"1234.5678", -2, "1200", "1200", "1200"},
                    RoundingCase{"7", 2, "7.00", "7.00", "7.00"},
                    // Either side of the 64-bit whole numbers the digits are held in: the lowest of
                    // them, and halves below and above the highest.
                    RoundingCase{"9223372036854775.805", 2, "9223372036854775.80", "9223372036854775.81", "9223372036854775.80"},
                    RoundingCase{"9223372036854775.807", 2, "9223372036854775.81", "9223372036854775.81", "9223372036854775.80"},
                    RoundingCase{"-9223372036854775.808", 2, "-9223372036854775.81", "-9223372036854775.81", "-9223372036854775.80"},
                    RoundingCase{"92233720368547758.075", 2, "92233720368547758.08", "92233720368547758.08", "92233720368547758.07"},
                    RoundingCase{"-92233720368547758.065", 2, "-92233720368547758.06", "-92233720368547758.07", "-92233720368547758.06"}));

// The one rule of money, on the products a till works out by hand from the stored doubles:
// every exact half goes away from zero, where half to even would go down.
TEST(Money, EveryHalfCentGoesAwayFromZero)
{
    struct Case {
        double quantity, price;
        int decimals;
        const char *money;
    };
    const Case cases[] = {
        {12.34, 14.25, 2, "175.85"}, // 175.845: half to even gives 175.84
        {10.02, 18.25, 2, "182.87"}, // 182.865
        {10.10, 0.05, 2, "0.51"},    // 0.505, the GST of a line of 10.10
        {-10.10, 0.05, 2, "-0.51"},  // a credit's tax, as large
        {1.5, 1.15, 2, "1.73"},      // 1.725, a double 1.7249999...
        {0.84, 12.5, 2, "10.50"},
        {2.0, 0.0625, 3, "0.125"},
        {12.5, 1.0, 0, "13"},        // to whole units
        {25.0, 1.0, -1, "30"},       // to tens (a total rounded to a range)
    };
    for (const Case &c : cases) {
        const Decimal product = Decimal::fromDouble(c.quantity) * Decimal::fromDouble(c.price);
        EXPECT_EQ(text(Data::RoundedMoney(product, c.decimals)), c.money) << c.quantity << " x " << c.price;
    }
    EXPECT_EQ(text(Data::RoundedMoney(dec("200.625"))), "200.63") << "to cents unless told";
}

TEST(Decimal, ProductsOfDoublesAreExact)
{
    // A double product decides these halves wrongly: 0.03, 19.23 and 2.63.
    const struct {
        double a, b;
        const char *product, *rounded;
    } cases[] = {{25, 0.001, "0.025", "0.02"}, {19225, 0.001, "19.225", "19.22"}, {2.50, 1.05, "2.625", "2.62"},
                 {0.7, 50, "35.0", "35.00"}, {0.15, 100, "15.00", "15.00"}, {0.125, 5, "0.625", "0.62"}};
    for (const auto &c : cases) {
        const Decimal product = Decimal::fromDouble(c.a) * Decimal::fromDouble(c.b);
        EXPECT_EQ(text(product), c.product) << c.a << " x " << c.b;
        EXPECT_EQ(text(product.rounded(2, RoundingMode::HalfEven)), c.rounded) << c.a << " x " << c.b;
    }
    EXPECT_EQ((Decimal::fromDouble(0.7) * Decimal(50)).toInt64(RoundingMode::TowardZero), 35) << "not 34";
    EXPECT_EQ((Decimal::fromDouble(-0.7) * Decimal(50)).toInt64(RoundingMode::TowardZero), -35);
    EXPECT_EQ(Decimal::fromDouble(2.99).toInt64(), 2);
    EXPECT_EQ(Decimal::fromDouble(-2.99).toInt64(), -2);
}

TEST(Decimal, DoublesReadByTheirShortestText)
{
    EXPECT_EQ(text(Decimal::fromDouble(0.1)), "0.1");
    EXPECT_EQ(text(Decimal::fromDouble(0.1 * 3)), "0.30000000000000004");
    EXPECT_EQ(text(Decimal::fromDouble(1e-5)), "0.00001");
    EXPECT_EQ(text(Decimal::fromDouble(1.5e20)), "150000000000000000000");
    EXPECT_EQ(text(Decimal::fromDouble(0.45359237)), "0.45359237");
    EXPECT_EQ(text(Decimal::fromDouble(-0.0)), "0");
    EXPECT_EQ(text(Decimal::fromDouble(1e-40)), "0.000000000000000000000000000000") << "below the last kept digit";
    for (double value : {0.1, 12.5, 19.22, 1.0 / 3.0, 2876.0, -0.12, 1e-7})
        EXPECT_EQ(Decimal::fromDouble(value).toDouble(), value) << value;
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()), Data::DecimalError);
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::infinity()), Data::DecimalError);
    EXPECT_THROW(Decimal::fromDouble(1e300), Data::DecimalError);
}

// Every double reads as the decimal of its shortest text, written by the library: the weights,
// factors, prices and amounts a site stores (whole numbers, cents, tenths of a cent, products of
// a factor), doubles of 15, 16 and 17 digits, and the smallest and largest of them.
TEST(Decimal, EveryDoubleReadsAsItsShortestTextWritten)
{
    const auto written = [](double value) {
        char shortest[64];
        const std::to_chars_result end = std::to_chars(shortest, shortest + sizeof shortest, value);
        return Decimal::parse(QString::fromLatin1(shortest, end.ptr - shortest));
    };
    std::vector<double> values{0.0, -0.0, 1e-15, 1e-16, 999999999999999.0, 1e15, 123456789012345.6, 0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0,
                               0.45359237, 0.00045359237, 2.204622622, 1e-7, 5e-324, 1.7976931348623157e308};
    for (int cents = -100000; cents <= 100000; ++cents)
        values.insert(values.end(), {cents / 100.0, cents / 1000.0, cents * 0.45359237, cents * 0.0005, cents * 1.05});
    std::mt19937_64 numbers(20270105);
    for (int i = 0; i < 100000; ++i) {
        values.push_back(std::uniform_real_distribution<double>(-1e6, 1e6)(numbers));
        values.push_back(std::round(std::uniform_real_distribution<double>(0, 1e9)(numbers)) / 1e4);
    }
    int unlike = 0;
    for (const double value : values) {
        const std::optional<Decimal> expected = written(value);
        if (!expected)
            continue; // beyond what a decimal holds: refused either way
        const Decimal read = Decimal::fromDouble(value);
        if (read.scale() != expected->scale() || text(read) != text(*expected)) {
            ADD_FAILURE() << value << " read as " << text(read) << ", its shortest text is " << text(*expected);
            if (++unlike == 10)
                break;
        }
    }
}

// A decimal's double is the double its text reads back as: the nearest one, an exact tie to the
// even one. Digits on each side of 2^53 and scales on each side of 10^22, where a double stops
// holding every whole number or the power of ten exactly.
TEST(Decimal, TheDoubleIsTheOneItsTextReadsBackAs)
{
    const struct {
        const char *value;
        double nearest;
    } cases[] = {
        {"0.1", 0.1},
        {"-19.225", -19.225},
        {"2.675", 2.675},
        {"0.00", 0.0},
        {"9007199254740992", 9007199254740992.0},
        {"9007199254740993", 9007199254740992.0}, // halfway between two doubles: the even one
        {"9007199254740995", 9007199254740996.0},
        {"-9007199254740993", -9007199254740992.0},
        {"123456789.123456789", 123456789.123456789},
        {"0.0000000000000000000001", 1e-22},
        {"0.00000000000000000000001", 1e-23},
        {"1.0000000000000000000000001", 1.0},
        {"90071992547409.93", 90071992547409.93},
        {"100000000000000000000000000000000000", 1e35},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dec(c.value).toDouble(), c.nearest) << c.value;
    EXPECT_FALSE(std::signbit(dec("-0.000").toDouble())) << "a zero is shown as 0, never -0";

    // Whole numbers around 2^53 at every scale around 22, each against its own text read back.
    const qint64 around[] = {1, 7, 999999, (qint64(1) << 53) - 1, qint64(1) << 53, (qint64(1) << 53) + 1, (qint64(1) << 53) + 3,
                             std::numeric_limits<qint64>::max()};
    for (const qint64 whole : around) {
        for (int scale = 0; scale <= 25; ++scale) {
            std::string digits = std::to_string(whole);
            if (digits.size() <= size_t(scale))
                digits.insert(0, size_t(scale) + 1 - digits.size(), '0');
            if (scale > 0)
                digits.insert(digits.size() - size_t(scale), ".");
            for (const std::string &written : {digits, "-" + digits}) {
                double readBack = 0;
                std::from_chars(written.data(), written.data() + written.size(), readBack);
                EXPECT_EQ(dec(written.c_str()).toDouble(), readBack) << written;
            }
        }
    }
}

TEST(Decimal, ReadsTextsAndValues)
{
    EXPECT_EQ(text(dec(" 12.50 ")), "12.50");
    EXPECT_EQ(text(dec("-0.025")), "-0.025");
    EXPECT_EQ(text(dec("+3")), "3");
    EXPECT_EQ(text(dec(".5")), "0.5");
    EXPECT_EQ(text(dec("1.25E2")), "125");
    EXPECT_EQ(text(dec("0.300000000000000040000000000000")), "0.300000000000000040000000000000");
    for (const char *bad : {"", "-", ".", "1e", "1.2.3", "12a", "1,5", "e5", "123456789012345678901234567890123456789"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad)).has_value()) << bad;

    EXPECT_EQ(text(Decimal::fromVariant(QVariant())), "0");
    EXPECT_EQ(text(Decimal::fromVariant(QVariant(40013))), "40013");
    EXPECT_EQ(text(Decimal::fromVariant(QVariant(0.001))), "0.001");
    EXPECT_EQ(text(Decimal::fromVariant(QVariant(QStringLiteral("2.50")))), "2.50");
    EXPECT_THROW(Decimal::fromVariant(QVariant(QStringLiteral("two"))), Data::DecimalError);
}

TEST(Decimal, ArithmeticIsExactAndRefusesWhatItCannotHold)
{
    EXPECT_EQ(text(dec("0.1") + dec("0.2")), "0.3");
    EXPECT_EQ(text(dec("2.50") - dec("0.125")), "2.375");
    EXPECT_EQ(text(dec("-1.5") * dec("2")), "-3.0");
    EXPECT_EQ(dec("2.5"), dec("2.50"));
    EXPECT_LT(dec("-3"), dec("-2.99"));
    EXPECT_GT(dec("100000000000000000000000000000000000"), dec("0.000000000000000000000000000001"));
    EXPECT_EQ(text(Decimal::divide(dec("10"), dec("3"), 2, RoundingMode::HalfEven)), "3.33");
    EXPECT_EQ(text(Decimal::divide(dec("1"), dec("8"), 2, RoundingMode::HalfEven)), "0.12");
    EXPECT_EQ(text(Decimal::divide(dec("1"), dec("8"), 2, RoundingMode::HalfAwayFromZero)), "0.13");
    EXPECT_EQ(text(Decimal::divide(dec("-1"), dec("8"), 2, RoundingMode::HalfAwayFromZero)), "-0.13");
    EXPECT_EQ(text(Decimal::divide(dec("9.975"), dec("-100"), 4, RoundingMode::HalfEven)), "-0.0998");
    EXPECT_THROW(Decimal::divide(dec("1"), Decimal(), 2, RoundingMode::HalfEven), Data::DecimalError);

    const Decimal huge = dec("10000000000000000000000000000000000000");
    EXPECT_THROW(huge * huge, Data::DecimalError);
    const Decimal big = huge * Decimal(16);
    EXPECT_THROW(big + big, Data::DecimalError);
    EXPECT_THROW((Decimal(qint64(1) << 40) * Decimal(qint64(1) << 40)).toInt64(), Data::DecimalError);
    EXPECT_THROW(dec("1.5").rounded(31, RoundingMode::HalfEven), Data::DecimalError);
    // A product of two long fractions keeps the last digits it can, rounded half to even.
    EXPECT_EQ(text(dec("0.000000000000000000000000000005") * dec("0.5")), "0.000000000000000000000000000002");
}

TEST(Decimal, DoesNotDependOnTheLocale)
{
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        std::setlocale(LC_NUMERIC, "C.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(text(Decimal::fromDouble(2.5)), "2.5");
    EXPECT_EQ(dec("2.625").toDouble(), 2.625);
    std::setlocale(LC_NUMERIC, saved.c_str());
    QLocale::setDefault(QLocale::c());
}

} // namespace
