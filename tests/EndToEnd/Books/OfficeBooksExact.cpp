/*
 * Keeps every number as a whole count of 10^-12 units in a 128-bit integer, so sums and
 * comparisons are plain integer operations. Text and floating-point input pass through parse,
 * which refuses what the scale cannot hold, while integers are scaled directly. Nothing is rounded
 * implicitly: a product that does not fit throws, and only the rounding methods and fixed drop
 * digits, through divideRounded.
 */
#include "OfficeBooksExact.h"

#include <charconv>
#include <stdexcept>

namespace OfficeBooks {

namespace {

// Multiplying doubles the scale to 24 decimals before it is reduced, which leaves products room up
// to about 1.7 * 10^14.
constexpr int Places = 12;

__int128 power10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

const __int128 One = power10(Places);

// n / d rounded to a whole number, halves away from zero or to the even neighbour.
__int128 divideRounded(__int128 n, __int128 d, bool halfEven)
{
    const bool negative = n < 0;
    const __int128 magnitude = negative ? -n : n;
    __int128 q = magnitude / d;
    const __int128 r = magnitude % d;
    // Working on magnitudes treats both signs alike: -25 / 10 has q = 2 and r = 5, an exact half,
    // giving -3, or -2 with halfEven because 2 is already even.
    if (2 * r > d || (2 * r == d && (!halfEven || q % 2 != 0)))
        ++q;
    return negative ? -q : q;
}

// Expects a value of 0 or more; callers strip the sign first, as a negative one would give an
// empty text.
QString digits(__int128 value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text;
    while (value > 0) {
        text.prepend(QLatin1Char(char('0' + int(value % 10))));
        value /= 10;
    }
    return text;
}

} // namespace

Exact Exact::fromInt(qint64 value)
{
    Exact e;
    e.m_units = __int128(value) * One;
    return e;
}

Exact Exact::parse(const QString &input)
{
    const QString text = input.trimmed();
    Exact e;
    if (text.isEmpty())
        return e;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0, fraction = 0;
    int fractionDigits = 0;
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (!c.isDigit())
            throw std::invalid_argument("not a decimal number: " + text.toStdString());
        any = true;
        if (!point) {
            whole = whole * 10 + c.digitValue();
        } else if (fractionDigits < Places) {
            fraction = fraction * 10 + c.digitValue();
            // Digits past the twelfth are accepted only when they are zeros, so no input loses
            // precision silently.
            ++fractionDigits;
        } else if (c != QLatin1Char('0')) {
            throw std::invalid_argument("more than 12 decimals: " + text.toStdString());
        }
    }
    // Refuses a lone sign or point, while "5." and ".5" pass.
    if (!any)
        throw std::invalid_argument("not a decimal number: " + text.toStdString());
    // "12.5" gives whole 12, fraction 5 and one digit: 12 * 10^12 + 5 * 10^11.
    e.m_units = whole * One + fraction * power10(Places - fractionDigits);
    if (negative)
        e.m_units = -e.m_units;
    return e;
}

Exact Exact::fromValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return fromInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        char buffer[64];
        // The fixed format avoids an exponent, which parse would reject; a double whose shortest
        // form needs more than 12 decimals throws there.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble(), std::chars_format::fixed);
        return parse(QString::fromLatin1(buffer, result.ptr - buffer));
    }
    default: return parse(value.toString());
    }
}

Exact Exact::operator+(const Exact &other) const
{
    Exact e;
    e.m_units = m_units + other.m_units;
    return e;
}

Exact Exact::operator-(const Exact &other) const
{
    Exact e;
    e.m_units = m_units - other.m_units;
    return e;
}

Exact Exact::operator*(const Exact &other) const
{
    __int128 product;
    if (__builtin_mul_overflow(m_units, other.m_units, &product))
        throw std::overflow_error("product too large for an exact decimal");
    // A remainder means non-zero digits beyond the twelfth decimal.
    if (product % One != 0)
        throw std::overflow_error("product needs more than 12 decimals");
    Exact e;
    e.m_units = product / One;
    return e;
}

Exact Exact::abs() const
{
    Exact e;
    e.m_units = m_units < 0 ? -m_units : m_units;
    return e;
}

Exact Exact::rounded(int places) const
{
    const __int128 unit = power10(Places - places);
    Exact e;
    // For 2 places the unit is 10^10: 0.125 is 12.5 units, which becomes 13, so 0.13;
    // roundedHalfEven gives 0.12.
    e.m_units = divideRounded(m_units, unit, false) * unit;
    return e;
}

Exact Exact::roundedHalfEven(int places) const
{
    const __int128 unit = power10(Places - places);
    Exact e;
    e.m_units = divideRounded(m_units, unit, true) * unit;
    return e;
}

QString Exact::text() const
{
    const bool negative = m_units < 0;
    const __int128 magnitude = negative ? -m_units : m_units;
    QString text = digits(magnitude / One);
    // Padding restores leading zeros: 0.05 leaves eleven digits, and without it would print as
    // 0.5.
    QString fraction = digits(magnitude % One).rightJustified(Places, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

QString Exact::fixed(int places) const
{
    const Exact r = rounded(places);
    // The sign comes from the rounded value, so -0.004 at two places prints "0.00" without a
    // minus.
    const bool negative = r.m_units < 0;
    const __int128 magnitude = negative ? -r.m_units : r.m_units;
    QString text = digits(magnitude / One);
    if (places > 0)
        text += QLatin1Char('.') + digits(magnitude % One).rightJustified(Places, QLatin1Char('0')).left(places);
    return negative ? QLatin1Char('-') + text : text;
}

double Exact::toDouble() const
{
    // Converting the decimal text gives the nearest double, without the second rounding a
    // floating-point division could add.
    return text().toDouble();
}

} // namespace OfficeBooks
