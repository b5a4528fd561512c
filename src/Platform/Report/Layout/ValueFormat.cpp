/*
 * Formats values for printing, either through printf-like conversions or through a text object's
 * display format. FormatDisplayValue picks the path by the format's kind; a numeric format
 * containing "%" goes on to FormatValues, which parses each conversion and leaves the value to
 * convert(). Numbers are mostly written with the default QLocale's separators first, and
 * withSeparators exchanges them for the layout's own at the end.
 */
#include "Platform/Report/Layout/ValueFormat.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Report/Layout/Expression.h"

namespace Report {

namespace {

// Resetting the number options brings grouping back even where the default locale was set to omit
// it. With an American locale, 9697.03 and 2 decimals give "9,697.03".
QString grouped(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value, 'f', decimals);
}

// Money in the locale's currency, dollars where the locale names none, so that no amount prints
// without its sign; a negative amount in one form, the minus before the currency ("-$20.00"), as
// the counter shows it, never in brackets.
QString money(double value, int decimals)
{
    // The amount is formatted without its sign, which is added from the rounded value. With 2
    // decimals, -0.004 scales to -0.4 and rounds to zero, so no minus is printed; -20 scales to
    // -2000 and gets one.
    QLocale locale;
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    const QString amount = symbol.isEmpty() ? QStringLiteral("$") + grouped(std::abs(value), decimals)
                                            : locale.toCurrencyString(std::abs(value), symbol, decimals);
    // What rounds to nothing is nothing, never "-$0.00".
    return std::round(value * std::pow(10.0, decimals)) < 0 ? locale.negativeSign() + amount : amount;
}

// The 15 digits used without a precision hide binary noise: 0.1 + 0.2 prints as 0.3.
// QString::number writes "." in any locale, hence the replacement.
QString floatText(double value, int precision)
{
    // Delphi's general format: the shortest form with up to `precision` significant digits.
    QString text = QString::number(value, 'g', precision > 0 ? precision : 15);
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// A precision of -1 means that none was given, and each conversion then applies its own default.
QString convert(QChar type, int precision, const QVariant &arg)
{
    const QLocale locale;
    switch (type.toLower().unicode()) {
    case 'd':
    case 'u': {
        if (!IsNumberValue(arg))
            throw LayoutError(QStringLiteral("Format \"%d\" of a value that is no number"));
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        QString digits = QString::number(std::llround(NumberValue(arg)));
        const bool negative = digits.startsWith(QLatin1Char('-'));
        if (negative)
            digits.remove(0, 1);
        // For whole numbers the precision is the least count of digits, not counting the minus:
        // "%.3d" of -7 gives "-007".
        while (precision > 0 && digits.size() < precision)
            digits.prepend(QLatin1Char('0'));
        return negative ? QLatin1Char('-') + digits : digits;
    }
    case 'f':
        return QString::number(NumberValue(arg), 'f', precision < 0 ? 2 : precision)
            .replace(QLatin1Char('.'), locale.decimalPoint());
    case 'n':
        return grouped(NumberValue(arg), precision < 0 ? 2 : precision);
    case 'm':
        return money(NumberValue(arg), precision < 0 ? 2 : precision);
    case 'g':
        return floatText(NumberValue(arg), precision);
    case 'e':
        // Here the precision counts significant digits, one of which stands before the point:
        // "%.3e" of 12345 gives "1.23E+04".
        return QString::number(NumberValue(arg), 'E', precision < 0 ? 14 : std::max(0, precision - 1));
    case 'x':
        // The cast drops the fraction, so 255.9 gives "FF"; the precision has no effect here.
        return QString::number(qint64(NumberValue(arg)), 16).toUpper();
    case 's': {
        const QString text = ValueText(arg);
        // The precision is a maximum length: "%.3s" of "Report" gives "Rep".
        return precision >= 0 ? text.left(precision) : text;
    }
    default:
        throw LayoutError(QStringLiteral("Format conversion \"%%1\" is not known").arg(type));
    }
}

// The layout's own separators in place of the locale's, both at once. A layout that names its
// decimal separator and no grouping one groups with the other of "," and "." where the locale's
// grouping separator would stand for the decimal one (9697.03 as "9.697,03", not "9,697,03").
QString withSeparators(const QString &text, const DisplayFormat &format)
{
    if (format.decimalSeparator.isEmpty() && format.thousandSeparator.isEmpty())
        return text;
    const QLocale locale;
    const QChar localeDecimal = locale.decimalPoint().front();
    const QChar localeGroup = locale.groupSeparator().front();
    const QString decimal = format.decimalSeparator.isEmpty() ? QString(localeDecimal) : format.decimalSeparator;
    QString group = format.thousandSeparator;
    if (group.isEmpty()) {
        group = localeGroup;
        if (group == decimal)
            group = decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    }
    QString own;
    own.reserve(text.size());
    // One pass over the source characters keeps a separator just written from being replaced
    // again, as two successive replacements would do when "," and "." change places.
    for (const QChar c : text) {
        if (c == localeDecimal)
            own += decimal;
        else if (c == localeGroup)
            own += group;
        else
            own += c;
    }
    return own;
}

} // namespace

// Reads each conversion as "%", index and colon, "-", width, "." and precision, then the type
// letter. "%-6.2f|" with 3.14159 gives "3.14  |". Values left over at the end are ignored.
QString FormatValues(const QString &format, const QVariantList &args)
{
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        int j = i + 1;
        // Returns -1 when no digit stands at j, which keeps "not given" apart from a written 0.
        auto readNumber = [&]() {
            int n = -1;
            while (j < format.size() && format[j].isDigit())
                n = (n < 0 ? 0 : n * 10) + format[j++].digitValue();
            return n;
        };
        const int start = j;
        int n = readNumber();
        // Digits are an index only if a colon follows; otherwise j goes back and they are read
        // again as the width. An index also moves the count for later conversions: after "%1:s" a
        // plain "%s" takes the value at index 2.
        if (j < format.size() && format[j] == QLatin1Char(':')) {
            next = std::max(0, n);
            ++j;
        } else {
            j = start;
        }
        bool leftJustify = false;
        if (j < format.size() && format[j] == QLatin1Char('-')) {
            leftJustify = true;
            ++j;
        }
        const int width = readNumber();
        int precision = -1;
        if (j < format.size() && format[j] == QLatin1Char('.')) {
            ++j;
            // A "." without digits means precision 0, not the default.
            precision = std::max(0, readNumber());
        }
        // A single "%" at the end, as in "100%", ends up here; a literal one is written "%%".
        if (j >= format.size())
            throw LayoutError(QStringLiteral("Format \"%1\" ends inside a conversion").arg(format));
        if (next >= args.size())
            throw LayoutError(QStringLiteral("Format \"%1\" asks for more values than it is given").arg(format));
        QString piece = convert(format[j], precision, args[next++]);
        if (width > piece.size())
            piece = leftJustify ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
        // i stops on the type letter, and the loop's increment steps past it.
        i = j;
    }
    return out;
}

QString ShortDateText(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString LongTimeText(const QTime &time)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // The long format may end in the time zone's "t", which a bare QTime does not have: "h:mm:ss
    // AP t" is used as "h:mm:ss AP".
    format.remove(QLatin1Char('t'));
    return time.toString(format.trimmed());
}

QString FormatDisplayValue(const QVariant &value, const DisplayFormat &format)
{
    // A null prints as nothing, except under a Boolean format, where it still takes one of the two
    // texts.
    if (value.isNull() && format.kind != DisplayFormat::Boolean)
        return {};
    switch (format.kind) {
    case DisplayFormat::Numeric: {
        // A value that is no number is printed as its text instead of raising an error, and its
        // separators stay as they are.
        if (!IsNumberValue(value))
            return ValueText(value);
        const double number = NumberValue(value);
        QString text;
        if (format.formatStr.isEmpty())
            text = ValueText(value);
        else if (format.formatStr.contains(QLatin1Char('%')))
            text = FormatValues(format.formatStr, {number});
        else
            text = Data::FormatFloat(format.formatStr, number);
        return withSeparators(text, format);
    }
    case DisplayFormat::DateTime: {
        const QDateTime dt = DateTimeValue(value);
        if (!dt.isValid())
            return ValueText(value);
        return format.formatStr.isEmpty() ? ValueText(dt) : Data::FormatDateTime(format.formatStr, dt);
    }
    case DisplayFormat::Boolean: {
        // The text for false comes first: "No,Yes" prints "Yes" for a true value. With fewer than
        // two parts the words True and False are used.
        const QStringList texts = format.formatStr.split(QLatin1Char(','));
        if (texts.size() < 2)
            return TruthValue(value) ? QStringLiteral("True") : QStringLiteral("False");
        return TruthValue(value) ? texts[1] : texts[0];
    }
    case DisplayFormat::Text:
        break;
    }
    return ValueText(value);
}

} // namespace Report
