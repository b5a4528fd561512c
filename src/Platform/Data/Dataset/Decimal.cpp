#include "Platform/Data/Dataset/Decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace Data {

namespace {

using Units = __int128;

// 10^38 is the largest power of ten below 2^127.
constexpr int MaxDigits = 38;

// 10^0 to 10^last in the type.
template <typename Number, int last>
constexpr std::array<Number, last + 1> powersOfTen()
{
    std::array<Number, last + 1> powers{};
    Number power = 1;
    for (int i = 0; i <= last; ++i) {
        powers[size_t(i)] = power;
        if (i < last)
            power *= 10;
    }
    return powers;
}

constexpr std::array<Units, MaxDigits + 1> Powers = powersOfTen<Units, MaxDigits>();

Units pow10(int exponent)
{
    return Powers[size_t(exponent)];
}

[[noreturn]] void tooLarge()
{
    throw DecimalError(QStringLiteral("The number is too large to be computed exactly."));
}

// Within 64 bits either way (the lowest 64-bit number left out, whose magnitude is not one).
bool within64Bits(Units value)
{
    return value >= -Units(std::numeric_limits<qint64>::max()) && value <= Units(std::numeric_limits<qint64>::max());
}

Units multiplied(Units a, Units b)
{
    // Two 64-bit factors never overflow 128 bits: the product needs no check (a weight times a
    // factor, an amount times a price).
    if (within64Bits(a) && within64Bits(b))
        return a * b;
    Units result;
    if (__builtin_mul_overflow(a, b, &result))
        tooLarge();
    return result;
}

Units added(Units a, Units b)
{
    Units result;
    if (__builtin_add_overflow(a, b, &result))
        tooLarge();
    return result;
}

Units magnitude(Units value)
{
    return value < 0 ? -value : value;
}

// num / den with the dropped remainder decided by the mode; den is not 0. In the whole numbers
// of the type, of which neither is the lowest.
template <typename Whole>
Whole dividedRoundedAs(Whole num, Whole den, RoundingMode mode)
{
    Whole quotient = num / den;
    const Whole remainder = num % den;
    if (remainder == 0 || mode == RoundingMode::TowardZero)
        return quotient;
    // Twice the remainder against the divisor, without doubling anything.
    const Whole below = remainder < 0 ? -remainder : remainder;
    const Whole above = (den < 0 ? -den : den) - below;
    const bool half = below == above;
    const bool away = below > above || (half && (mode == RoundingMode::HalfAwayFromZero || quotient % 2 != 0));
    if (away)
        quotient += (num < 0) != (den < 0) ? -1 : 1;
    return quotient;
}

Units dividedRounded(Units num, Units den, RoundingMode mode)
{
    // A 128-bit division is a call into the compiler's library, many times the machine's 64-bit
    // one; every rounding of a weight or an amount of money fits 64 bits and gives the same
    // quotient there.
    if (within64Bits(num) && within64Bits(den))
        return dividedRoundedAs<qint64>(qint64(num), qint64(den), mode);
    return dividedRoundedAs<Units>(num, den, mode);
}

// The whole numbers a double holds exactly, every one of them: up to 2^53.
constexpr Units MaxExactWhole = Units(1) << 53;

// The powers of ten a double holds exactly: 5^22 is the last power of five below 2^53.
constexpr int MaxExactPowerOfTen = 22;

constexpr std::array<double, MaxExactPowerOfTen + 1> ExactPowersOfTen = powersOfTen<double, MaxExactPowerOfTen>();

// Room for the text of any decimal: a sign, 39 digits of 128 bits, the point and the zeros
// before the digits of a scale longer than them.
constexpr int TextRoom = 1 + 39 + 1 + Decimal::MaxScale + 1;

// The text of a decimal written backwards from `end`, every digit of the scale ("2.50",
// "-0.025", "40"); where it starts. Written into a buffer of the caller's, as a sum's conversion
// to a double runs once for every group of a day's totals.
char *writeText(Units units, int scale, char *end)
{
    char *at = end;
    int written = 0;
    for (Units rest = magnitude(units); rest > 0 || written == 0 || written <= scale; rest /= 10) {
        if (scale > 0 && written == scale)
            *--at = '.';
        *--at = char('0' + int(rest % 10));
        ++written;
    }
    if (units < 0)
        *--at = '-';
    return at;
}

} // namespace

Decimal::Units Decimal::unitsAt(int scale, RoundingMode mode) const
{
    if (scale >= m_scale)
        return multiplied(m_units, pow10(scale - m_scale));
    const int dropped = m_scale - scale;
    // Every digit goes: what is left is less than a half.
    if (dropped > MaxDigits)
        return 0;
    return dividedRounded(m_units, pow10(dropped), mode);
}

namespace {

// The double as the whole number of a scale, where one of at most 15 digits reads back as it:
// then no other decimal of as few digits does (15 digits are closer apart than a double's
// precision), so it is the double's shortest text, found without writing it. Written, the
// shortest text of a double costs several times a whole invoice line's other work.
std::optional<std::pair<qint64, int>> shortWholeOfScale(double value)
{
    constexpr double MostDigits = 1e15;
    for (int scale = 0; scale <= 15; ++scale) {
        const double scaled = value * ExactPowersOfTen[size_t(scale)];
        if (!(std::abs(scaled) < MostDigits))
            return std::nullopt;
        const double whole = std::nearbyint(scaled);
        if (whole / ExactPowersOfTen[size_t(scale)] == value)
            return std::pair{qint64(whole), scale};
    }
    return std::nullopt;
}

} // namespace

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw DecimalError(QStringLiteral("%1 is not a number that can be computed with.").arg(value));
    if (const std::optional<std::pair<qint64, int>> whole = shortWholeOfScale(value))
        return Decimal(Units(whole->first), whole->second);
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    // The shortest text read in place: a double becomes a decimal once for every ticket a day's
    // totals count.
    char16_t wide[sizeof text];
    const qsizetype length = written.ptr - text;
    for (qsizetype i = 0; i < length; ++i)
        wide[i] = char16_t(text[i]);
    const std::optional<Decimal> parsed = parse(QStringView(wide, length));
    if (!parsed)
        tooLarge();
    return *parsed;
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        negative = text[pos++] == u'-';
    Units units = 0;
    int digits = 0, significant = 0, fraction = 0;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        ++digits;
        if (point)
            ++fraction;
        if (units == 0 && c == u'0')
            continue;
        if (++significant > MaxDigits)
            return std::nullopt;
        units = units * 10 + (c.unicode() - u'0');
    }
    if (digits == 0)
        return std::nullopt;
    int exponent = 0;
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
            negativeExponent = text[pos++] == u'-';
        const qsizetype start = pos;
        for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
            exponent = exponent * 10 + (text[pos].unicode() - u'0');
            if (exponent > 10000)
                return std::nullopt;
        }
        if (pos == start)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != text.size())
        return std::nullopt;
    if (negative)
        units = -units;
    int scale = fraction - exponent;
    if (scale < 0) {
        if (units != 0 && (-scale > MaxDigits || significant - scale > MaxDigits))
            return std::nullopt;
        units = units == 0 ? 0 : units * pow10(-scale);
        scale = 0;
    }
    if (scale > MaxScale) {
        units = Decimal(units, scale).unitsAt(MaxScale, RoundingMode::HalfEven);
        scale = MaxScale;
    }
    return Decimal(units, scale);
}

Decimal Decimal::fromVariant(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Decimal(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong whole = value.toULongLong();
        return Decimal(Units(whole), 0);
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return fromDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        if (const std::optional<Decimal> parsed = parse(value.toString()))
            return *parsed;
        break;
    default: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return fromDouble(number);
        break;
    }
    }
    throw DecimalError(QStringLiteral("\"%1\" is not a number.").arg(value.toString()));
}

Decimal Decimal::rounded(int decimals, RoundingMode mode) const
{
    if (decimals > MaxScale || decimals < -MaxDigits)
        throw DecimalError(QStringLiteral("Numbers cannot be rounded to %1 digits.").arg(decimals));
    if (decimals >= 0)
        return Decimal(unitsAt(decimals, mode), decimals);
    // To tens, hundreds ...: the whole number of that step, then back to units.
    const int step = -decimals;
    const int dropped = m_scale + step;
    const Units steps = dropped > MaxDigits ? 0 : dividedRounded(m_units, pow10(dropped), mode);
    return Decimal(multiplied(steps, pow10(step)), 0);
}

qint64 Decimal::toInt64(RoundingMode mode) const
{
    const Units whole = unitsAt(0, mode);
    if (whole > std::numeric_limits<qint64>::max() || whole < std::numeric_limits<qint64>::min())
        throw DecimalError(QStringLiteral("%1 is too large for a whole number.").arg(toString()));
    return qint64(whole);
}

double Decimal::toDouble() const
{
    // Digits below 2^53 and a power of ten up to 10^22 are both doubles exactly, and one IEEE
    // division of two exact doubles is the nearest double to their quotient: the double the text
    // reads back as, without writing it (every group of a day's totals is shown through here).
    if (m_scale <= MaxExactPowerOfTen && magnitude(m_units) <= MaxExactWhole)
        return double(m_units) / ExactPowersOfTen[size_t(m_scale)];
    char text[TextRoom];
    const char *start = writeText(m_units, m_scale, text + TextRoom);
    double value = 0.0;
    std::from_chars(start, text + TextRoom, value);
    return value;
}

QString Decimal::toString() const
{
    char text[TextRoom];
    const char *start = writeText(m_units, m_scale, text + TextRoom);
    return QString::fromLatin1(start, text + TextRoom - start);
}

Decimal Decimal::operator-() const
{
    return Decimal(multiplied(m_units, -1), m_scale);
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    return Decimal(added(a.unitsAt(scale, RoundingMode::TowardZero), b.unitsAt(scale, RoundingMode::TowardZero)), scale);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return a + -b;
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    const Decimal product(multiplied(a.m_units, b.m_units), a.m_scale + b.m_scale);
    if (product.m_scale <= Decimal::MaxScale)
        return product;
    return Decimal(product.unitsAt(Decimal::MaxScale, RoundingMode::HalfEven), Decimal::MaxScale);
}

Decimal Decimal::divide(const Decimal &a, const Decimal &b, int decimals, RoundingMode mode)
{
    if (b.isZero())
        throw DecimalError(QStringLiteral("%1 cannot be divided by zero.").arg(a.toString()));
    if (decimals < 0 || decimals > MaxScale)
        throw DecimalError(QStringLiteral("A quotient cannot have %1 digits after the point.").arg(decimals));
    // a / b * 10^decimals as a quotient of whole numbers.
    const int shift = decimals + b.m_scale - a.m_scale;
    Units num = a.m_units, den = b.m_units;
    if (shift > MaxDigits)
        num = a.isZero() ? 0 : multiplied(multiplied(num, pow10(MaxDigits)), pow10(shift - MaxDigits));
    else if (shift >= 0)
        num = multiplied(num, pow10(shift));
    else if (-shift > MaxDigits || __builtin_mul_overflow(den, pow10(-shift), &den))
        return Decimal(Units(0), decimals); // the divisor outweighs every digit
    return Decimal(dividedRounded(num, den, mode), decimals);
}

int Decimal::compare(const Decimal &a, const Decimal &b)
{
    if (a.signum() != b.signum())
        return a.signum() < b.signum() ? -1 : 1;
    const Decimal &lower = a.m_scale <= b.m_scale ? a : b;
    const Decimal &higher = a.m_scale <= b.m_scale ? b : a;
    Units raised;
    int order;
    if (__builtin_mul_overflow(lower.m_units, pow10(higher.m_scale - lower.m_scale), &raised))
        order = lower.signum(); // the raised one is beyond every 128-bit value: larger in magnitude
    else
        order = raised < higher.m_units ? -1 : (raised > higher.m_units ? 1 : 0);
    return &lower == &a ? order : -order;
}

} // namespace Data
