#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace OfficeBooks {

// An exact decimal number (up to 12 decimal places): quantities, prices, rates and amounts. The
// books are worked out in it rather than in doubles so that a half cent rounds the way the
// invoice rounds it and an amount compares to the cent with what the program stored.
class Exact {
public:
    Exact() = default;
    static Exact fromInt(qint64 value);
    // "12.5", "-0.05"; an empty text is 0. Raises std::invalid_argument for anything else.
    static Exact parse(const QString &text);
    // A database value: an integer, a text, or a double read as its shortest decimal form (the
    // number as it was typed: 37.02, not 37.0200000000000031). Null is 0.
    static Exact fromValue(const QVariant &value);

    Exact operator+(const Exact &other) const;
    Exact operator-(const Exact &other) const;
    // Raises std::overflow_error when the product needs more than 12 decimal places.
    Exact operator*(const Exact &other) const;
    Exact &operator+=(const Exact &other) { return *this = *this + other; }
    bool operator==(const Exact &other) const { return m_units == other.m_units; }
    bool operator!=(const Exact &other) const { return m_units != other.m_units; }
    bool operator<(const Exact &other) const { return m_units < other.m_units; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    Exact abs() const;

    // Rounded to that many places, halves away from zero (or to the even neighbour).
    Exact rounded(int places) const;
    Exact roundedHalfEven(int places) const;
    // The plain text with no trailing zeros ("444.24", "740.4", "30", "-0.05"): the text a
    // double of that value prints in its shortest form.
    QString text() const;
    // Exactly that many decimals, rounded halves away from zero ("12.5000").
    QString fixed(int places) const;
    double toDouble() const;

private:
    __int128 m_units = 0; // the value times 10^12
};

} // namespace OfficeBooks
