/*
 * Turns numbers and date-times into display text by format strings. A number format is cut into
 * sections; the sign of the value picks one, which is parsed into a prefix, digit rules and a
 * suffix, and the magnitude is then rounded, trimmed, padded and grouped by those rules. The sign
 * is left to the outermost function, so the inner ones work with magnitudes. Dates take one
 * left-to-right scan in which the meaning of "m" depends on the letters before it. Nothing is kept
 * between calls; the default QLocale is read each time.
 */
#include "Platform/Data/Dataset/DisplayFormat.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace Data {

namespace {

// Splits at ";" outside quoted text.
QStringList sections(const QString &format)
{
    // Starts with one empty part, so parts[0] exists for any format. The quotes stay in the parts,
    // as parsePattern needs them again to tell literals from placeholders.
    QStringList parts{QString()};
    QChar quote;
    for (QChar c : format) {
        if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\'')))
            quote = c;
        else if (c == quote)
            quote = QChar();
        if (quote.isNull() && c == QLatin1Char(';'))
            parts << QString();
        else
            parts.last() += c;
    }
    return parts;
}

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

struct NumberPattern {
    QString prefix, suffix;
    bool hasDigits = false;
    bool grouping = false;
    int minInteger = 0;
    int maxFraction = 0;
    int minFraction = 0;
};

// The pattern starts at the first unquoted placeholder and ends at the next unquoted character
// that is none; placeholders after that are plain text of the suffix. A quote left open makes the
// rest of the section literal.
NumberPattern parsePattern(const QString &section)
{
    NumberPattern p;
    QString literal;
    QString pattern;
    QChar quote;
    bool inPattern = false, afterPattern = false;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (isPlaceholder(c) && !afterPattern) {
            if (!inPattern) {
                p.prefix = literal;
                literal.clear();
                inPattern = true;
            }
            pattern += c;
            continue;
        }
        if (inPattern)
            afterPattern = true;
        literal += c;
    }
    if (inPattern)
        p.suffix = literal;
    else
        p.prefix = literal;
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const QString fractionPart = point < 0 ? QString() : pattern.mid(point + 1).remove(QLatin1Char(','));
    p.hasDigits = pattern.contains(QLatin1Char('0')) || pattern.contains(QLatin1Char('#'));
    // One comma anywhere before the point turns on grouping by threes; its position does not
    // matter.
    p.grouping = integerPart.contains(QLatin1Char(','));
    p.minInteger = int(integerPart.count(QLatin1Char('0')));
    p.maxFraction = int(fractionPart.count(QLatin1Char('0')) + fractionPart.count(QLatin1Char('#')));
    // The last "0" fixes the digits that stay, even with a "#" before it: "0.0#" keeps one and
    // allows two, "0.#0" keeps both.
    p.minFraction = int(fractionPart.lastIndexOf(QLatin1Char('0')) + 1);
    return p;
}

// Decimal rounding, half away from zero: 2.005 shows as 2.01 although its binary value is a
// little less.
QString roundedText(double magnitude, int places)
{
    const double scale = std::pow(10.0, places);
    const double scaled = magnitude * scale;
    // Both ways out write "." as the point whatever the locale, and formatNumber splits the text
    // there.
    if (scaled >= 1e15)
        return QString::number(magnitude, 'f', places);
    const qint64 units = qint64(std::floor(scaled + 0.5 + 1e-12 * std::max(1.0, scaled)));
    const qint64 divisor = qint64(scale);
    QString text = QString::number(units / divisor);
    // The remainder loses its leading zeros as a number: 201 units at two places are 2 and 1, and
    // the padding makes that "2.01".
    if (places > 0)
        text += QLatin1Char('.') + QString::number(units % divisor).rightJustified(places, QLatin1Char('0'));
    return text;
}

// Expects a magnitude: no sign is written here, it comes from FormatFloat or from the section's
// own literals.
QString formatNumber(const NumberPattern &p, double magnitude, QChar decimalSeparator)
{
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    const QLocale locale;
    QString groupSeparator = locale.groupSeparator();
    // Grouping and decimal point must differ, or 1.234 could be read two ways; the caller's
    // decimal separator wins and the grouping one gives way.
    if (groupSeparator == QString(decimalSeparator))
        groupSeparator = decimalSeparator == QLatin1Char(',') ? QStringLiteral(".") : QStringLiteral(",");
    const QString fixed = roundedText(magnitude, p.maxFraction);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    // Drops only the optional zeros: with "0.0#", 2.50 becomes "2.5" and 2.00 stops at "2.0".
    while (fraction.size() > p.minFraction && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a "0" before the point a lone zero is hidden: "#.00" shows 0.5 as ".50".
    if (integer == QLatin1String("0") && p.minInteger == 0)
        integer.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 12 in "0,000" becomes
    // "0012", then "0,012" with a comma as separator.
    while (integer.size() < p.minInteger)
        integer.prepend(QLatin1Char('0'));
    if (p.grouping) {
        // Going from the right keeps the remaining positions valid after each insertion: 1234567
        // is split at 4, then at 1.
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, groupSeparator);
    }
    QString text = integer;
    if (!fraction.isEmpty())
        text += decimalSeparator + fraction;
    return p.prefix + text + p.suffix;
}

} // namespace

QString FormatFloat(const QString &format, double value)
{
    const QString point = QLocale().decimalPoint();
    return FormatFloat(format, value, point.isEmpty() ? QLatin1Char('.') : point.front());
}

QString FormatFloat(const QString &format, double value, QChar decimalSeparator)
{
    // Tested before the finite check, so with an empty format NaN and the infinities are written
    // by the locale.
    if (format.isEmpty()) {
        QString text = QLocale().toString(value, 'g', 15);
        const QString point = QLocale().decimalPoint();
        if (!point.isEmpty() && point.front() != decimalSeparator)
            text.replace(point, QString(decimalSeparator));
        return text;
    }
    if (!std::isfinite(value))
        return QString::number(value);
    const QStringList parts = sections(format);
    // The section must show the sign itself: "0.00;(0.00)" gives "(2.50)" for -2.5. The choice
    // uses the value before rounding; an empty section falls back to the first one.
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return formatNumber(parsePattern(parts[1]), -value, decimalSeparator);
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return formatNumber(parsePattern(parts[2]), 0, decimalSeparator);
    const NumberPattern pattern = parsePattern(parts[0]);
    QString text = formatNumber(pattern, std::abs(value), decimalSeparator);
    // A negative value that rounds to nothing shows without its sign. (A figure shown in a grid
    // is formatted here at each paint and each fit of its column: no expression is built.)
    const bool showsNonZero = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    // The sign goes before the prefix: -2.5 in "$0.00" reads "-$2.50".
    if (value < 0 && showsNonZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString FormatDateTime(const QString &format, const QDateTime &value)
{
    const QLocale locale;
    const QDate date = value.date();
    const QTime time = value.time();
    // The marker usually follows the hour, so the whole format is searched before the scan starts.
    const bool twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            format.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    QString out;
    bool lastWasHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? int(format.size()) : int(end) + 1;
            continue;
        }
        // Must come before the letter runs, which would take the "m" for a month. The first letter
        // sets the case of the result.
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            if (format[i].isUpper())
                out = out.left(out.size() - 2) + out.right(2).toUpper();
            i += 5;
            continue;
        }
        if (format.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += QLatin1Char(time.hour() < 12 ? (format[i].isUpper() ? 'A' : 'a') : (format[i].isUpper() ? 'P' : 'p'));
            i += 3;
            continue;
        }
        const int n = run(lc);
        bool hour = false;
        if (lc == QLatin1Char('y')) {
            out += n <= 2 ? QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0')) : QString::number(date.year());
        } else if (lc == QLatin1Char('m') && lastWasHour && n <= 2) {
            // "hh:mm" gives minutes, while "mmm" or longer stays a month name even after an hour.
            out += n == 1 ? QString::number(time.minute()) : QString::number(time.minute()).rightJustified(2, QLatin1Char('0'));
        } else if (lc == QLatin1Char('m')) {
            if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += QString::number(date.month()).rightJustified(2, QLatin1Char('0'));
            else if (n == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(date.month(), QLocale::LongFormat);
        } else if (lc == QLatin1Char('d')) {
            // One to four letters give the day or its name, five the locale's short date, six or
            // more its long date.
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += QString::number(date.day()).rightJustified(2, QLatin1Char('0'));
            else if (n == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += locale.toString(date, QLocale::ShortFormat);
            else
                out += locale.toString(date, QLocale::LongFormat);
        } else if (lc == QLatin1Char('h')) {
            int h = time.hour();
            // Midnight and noon both show as 12, and 13 as 1.
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            out += n == 1 ? QString::number(h) : QString::number(h).rightJustified(2, QLatin1Char('0'));
            hour = true;
        } else if (lc == QLatin1Char('n')) {
            out += n == 1 ? QString::number(time.minute()) : QString::number(time.minute()).rightJustified(2, QLatin1Char('0'));
        } else if (lc == QLatin1Char('s')) {
            out += n == 1 ? QString::number(time.second()) : QString::number(time.second()).rightJustified(2, QLatin1Char('0'));
        } else if (lc == QLatin1Char('z')) {
            out += n < 3 ? QString::number(time.msec()) : QString::number(time.msec()).rightJustified(3, QLatin1Char('0'));
        } else if (lc == QLatin1Char('c') && n == 1) {
            out += locale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
        } else {
            out += QString(n, c);
        }
        // Only letters change this, so the ":" in "hh:mm" does not make the "mm" a month.
        if (lc.isLetter())
            lastWasHour = hour;
        i += std::max(n, 1);
    }
    return out;
}

} // namespace Data
