/*
 * Converts a single text into a value of a given field type, or tells whether it would convert.
 * The type selects one of the helpers, which report failure through a flag or through an invalid
 * date or time; parse turns either into the unchanged text and a false flag. Dates and times are
 * tried in ISO form before the settings' own formats, and a combined value that is not ISO is
 * split at its first blank and given to the separate date and time helpers.
 */
#include "Platform/Data/BatchMove/TextValueParser.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace Data {

namespace {

// Takes only the digits 0 to 9, where QChar::isDigit would accept those of other scripts too. An
// empty text is refused, so a lone sign is no number.
bool isDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QVariant wholeNumber(const QString &text, bool *ok)
{
    QStringView s(text);
    if (s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-')))
        s = s.mid(1);
    // The sign is left out for this check only; the conversion below takes the whole text and
    // clears the flag when it exceeds 64 bits. The check also refuses " 12", whose blank
    // toLongLong would skip.
    if (!isDigits(s)) {
        *ok = false;
        return {};
    }
    return QVariant(text.toLongLong(ok));
}

// Digits with at most one decimal separator (the file's), a sign and an exponent.
QVariant number(const QString &text, QChar decimalSeparator, bool *ok)
{
    QString s = text;
    if (decimalSeparator != QLatin1Char('.')) {
        // With a decimal comma a point may be grouping thousands: "1.234" is refused here, as it
        // would otherwise be read as a little over one.
        if (s.contains(QLatin1Char('.'))) {
            *ok = false;
            return {};
        }
        s.replace(decimalSeparator, QLatin1Char('.'));
    }
    // This scan keeps out what the conversion below would accept, such as "inf", "nan" or a
    // grouping comma.
    bool digits = false;
    for (QChar c : std::as_const(s)) {
        if (c.isDigit())
            digits = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+') && c != QLatin1Char('e') && c != QLatin1Char('E')) {
            *ok = false;
            return {};
        }
    }
    const double value = QLocale::c().toDouble(s, ok);
    *ok = *ok && digits;
    return QVariant(value);
}

// The time with the settings' AM and PM texts turned into the ones Qt reads.
QTime time(const QString &text, const TextFormatSettings &settings)
{
    QString s = text.trimmed();
    bool pm = false;
    bool ampm = false;
    // An empty marker has to be skipped, because every text ends with an empty one.
    for (const auto &[marker, isPm] : {std::pair{settings.amText, false}, std::pair{settings.pmText, true}}) {
        if (!marker.isEmpty() && s.endsWith(marker, Qt::CaseInsensitive)) {
            s.chop(marker.size());
            s = s.trimmed();
            pm = isPm;
            ampm = true;
            break;
        }
    }
    QTime t = QTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("H:mm"));
    if (!t.isValid() && !settings.timeFormat.isEmpty())
        t = QTime::fromString(s, settings.timeFormat);
    if (!t.isValid() || !ampm)
        return t;
    // Beside a marker the hour must be one of the 12-hour clock, so 13:00 with PM is invalid. The
    // remainder turns 12 into 0: 12:10 AM gives 0:10, 12:10 PM gives 12:10 and 1:30 PM gives
    // 13:30.
    if (t.hour() < 1 || t.hour() > 12)
        return {};
    const int hour = t.hour() % 12 + (pm ? 12 : 0);
    return QTime(hour, t.minute(), t.second(), t.msec());
}

QDate date(const QString &text, const TextFormatSettings &settings)
{
    QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid() && !settings.shortDateFormat.isEmpty())
        d = QDate::fromString(text, settings.shortDateFormat);
    return d;
}

QDateTime dateTime(const QString &text, const TextFormatSettings &settings)
{
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (dt.isValid())
        return dt;
    // A date, a blank and a time.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // Without a blank, or with one at the very start, there is no date part to split off.
    if (blank <= 0)
        return {};
    const QDate d = date(text.left(blank), settings);
    const QTime t = time(text.mid(blank + 1), settings);
    return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
}

} // namespace

QVariant TextValueParser::parse(const QString &text, FieldType type, const TextFormatSettings &settings, bool *okOut)
{
    bool ok = true;
    QVariant result;
    if (text.isEmpty()) {
        result = QVariant();
    } else if (IsIntegerType(type)) {
        result = wholeNumber(text, &ok);
        // The helper reads 64 bits, but the other types of this branch are held to the range of
        // int: "3000000000" fails for Integer and comes back as text.
        if (ok && type != FieldType::LargeInt) {
            const qlonglong n = result.toLongLong();
            ok = n >= INT_MIN && n <= INT_MAX;
            result = int(n);
        }
    } else if (IsFloatType(type) || IsBcdType(type)) {
        result = number(text, settings.decimalSeparator, &ok);
    } else if (type == FieldType::Date) {
        const QDate d = date(text, settings);
        ok = d.isValid();
        result = d;
    } else if (type == FieldType::Time) {
        const QTime t = time(text, settings);
        ok = t.isValid();
        result = t;
    } else if (type == FieldType::DateTime || type == FieldType::TimeStamp) {
        const QDateTime dt = dateTime(text, settings);
        ok = dt.isValid();
        result = dt;
    } else {
        result = text;
    }
    if (!ok)
        result = text;
    if (okOut)
        *okOut = ok;
    return result;
}

bool TextValueParser::fits(const QString &text, FieldType type, const TextFormatSettings &settings)
{
    // An empty text fits whatever the type, since parse gives null for it without failing.
    bool ok = false;
    parse(text, type, settings, &ok);
    return ok;
}

} // namespace Data
