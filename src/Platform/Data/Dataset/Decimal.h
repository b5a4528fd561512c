#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <optional>

#include "Platform/Sys/Program/VdError.h"

namespace Data {

// How a decimal drops the digits it cannot keep.
enum class RoundingMode {
    HalfEven,         // to the nearest, an exact half to the even neighbour: 0.125 -> 0.12, 0.375 -> 0.38
    HalfAwayFromZero, // to the nearest, an exact half away from zero: 0.125 -> 0.13, -0.125 -> -0.13
    TowardZero,       // the digits are cut: 2.99 -> 2, -2.99 -> -2
};

// A number outside what a decimal holds, a division by zero, or a text or double that is no number.
class DecimalError : public VdError {
public:
    using VdError::VdError;
};

// An exact decimal number: a 128-bit whole number and a power-of-ten scale (the digits after
// the point, 0 to MaxScale). Weights in ticket units and amounts of money are computed with
// it, never with binary doubles, so that a half is a half: 25 x 0.001 is exactly 0.025, which
// rounds half to even to 0.02 (a double makes it 0.025000000000000001 and rounds it up).
//
// A double becomes the decimal of its shortest text that reads back as the same double (0.7 is
// 0.7, not 0.6999999999999999555910790149937), as the database engines turn their floating
// columns into exact numbers. Sums, differences and products are exact; a product that would
// need more than MaxScale digits after the point keeps MaxScale of them, rounded half to even.
// A result beyond 128 bits raises DecimalError.
class Decimal {
public:
    static constexpr int MaxScale = 30;

    constexpr Decimal() = default;
    // A whole number (implicit, so that weights mix with amounts as they do on paper).
    constexpr Decimal(qint64 whole) : m_units(whole) {}

    // The shortest decimal that is this double; NaN and the infinities raise DecimalError.
    static Decimal fromDouble(double value);
    // Plain or exponent notation with "." as the point ("12.50", "-0.025", "1e-05"); leading
    // and trailing blanks are allowed. Empty when the text is no number or too large.
    static std::optional<Decimal> parse(QStringView text);
    // A value as the dataset layer keeps it: whole numbers exactly, doubles by their shortest
    // text, texts by parse; null reads as 0. Raises DecimalError for anything else.
    static Decimal fromVariant(const QVariant &value);

    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    int signum() const { return m_units < 0 ? -1 : (m_units > 0 ? 1 : 0); }

    // Rounded to `decimals` digits after the point (negative: to tens, hundreds ...).
    Decimal rounded(int decimals, RoundingMode mode) const;
    // The whole number, the fraction dropped by the mode; DecimalError beyond 64 bits.
    qint64 toInt64(RoundingMode mode = RoundingMode::TowardZero) const;
    // The nearest double (the text read back, so 0.1 gives the double that prints as 0.1).
    double toDouble() const;
    // Every digit of the scale ("2.50", "-0.025", "40").
    QString toString() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }
    Decimal &operator*=(const Decimal &other) { return *this = *this * other; }
    // a / b rounded to `decimals` digits after the point.
    static Decimal divide(const Decimal &a, const Decimal &b, int decimals, RoundingMode mode);

    // Equal values compare equal whatever their scales (2.5 == 2.50).
    friend bool operator==(const Decimal &a, const Decimal &b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b) { return compare(a, b) <=> 0; }

private:
    using Units = __int128;
    constexpr Decimal(Units units, int scale) : m_units(units), m_scale(scale) {}
    static int compare(const Decimal &a, const Decimal &b);
    // This value at another scale: exact when growing, rounded by the mode when shrinking.
    Units unitsAt(int scale, RoundingMode mode) const;

    Units m_units = 0;
    int m_scale = 0;
};

} // namespace Data
