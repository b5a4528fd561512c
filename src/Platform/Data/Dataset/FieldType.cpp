/*
 * Maps field types to names and to Qt value types, and converts any QVariant to the value type a
 * field type calls for. ConvertValue is the centre: it passes nulls and values already of the
 * right type straight through, and sends the rest to the number, boolean and date parsers. A
 * conversion that fails ends as a null of the target type, with the failure told only through the
 * ok flag. Date text is parsed by position, and DateTimeText writes a form that ParseDateTimeText
 * reads back.
 */
#include "Platform/Data/Dataset/FieldType.h"

#include <QDateTime>
#include <QUuid>
#include <array>
#include <charconv>
#include <cmath>
#include <type_traits>

namespace Data {

namespace {

struct TypeName {
    FieldType type;
    const char *name;
};

// Serves both directions of the name lookup. A type left out of this table would be written as
// "Unknown" and could not be read back by name.
constexpr std::array<TypeName, 17> typeNames{{{FieldType::Unknown, "Unknown"},
                                              {FieldType::String, "String"},
                                              {FieldType::Memo, "Memo"},
                                              {FieldType::Guid, "Guid"},
                                              {FieldType::Boolean, "Boolean"},
                                              {FieldType::SmallInt, "SmallInt"},
                                              {FieldType::Integer, "Integer"},
                                              {FieldType::LargeInt, "LargeInt"},
                                              {FieldType::Float, "Float"},
                                              {FieldType::Currency, "Currency"},
                                              {FieldType::Bcd, "Bcd"},
                                              {FieldType::FmtBcd, "FmtBcd"},
                                              {FieldType::Date, "Date"},
                                              {FieldType::Time, "Time"},
                                              {FieldType::DateTime, "DateTime"},
                                              {FieldType::TimeStamp, "TimeStamp"},
                                              {FieldType::Blob, "Blob"}}};

// Reads n digits at text[i]; -1 when they are not all digits.
int digits(QStringView text, qsizetype i, int n)
{
    // Text that is too short gives -1 as well. The callers rely on this: once their digit groups
    // are read, the separators between them can be indexed without a further length check.
    if (i + n > text.size())
        return -1;
    int value = 0;
    for (int k = 0; k < n; ++k) {
        const char16_t c = text[i + k].unicode();
        // Just ASCII digits count; other Unicode digits are refused.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Takes the words in any case and with blanks around them, then falls back to a number: "0" is
// false, "2.5" is true, and empty text fails.
bool parseBoolean(const QString &text, bool *ok)
{
    const QString t = text.trimmed().toLower();
    *ok = true;
    if (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("yes") || t == QLatin1String("y"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("f") || t == QLatin1String("no") || t == QLatin1String("n"))
        return false;
    const double number = t.toDouble(ok);
    return *ok && number != 0;
}

// Copies a plain number written as an optional minus and digits, with at most one decimal
// point between digits ("-12", "25.25"), into buffer as Latin-1. That is the bulk of what
// files and forms hold; anything else (blanks, "+", exponents, "inf", group separators) is
// left to the general conversion. Returns the length, 0 when the text is not such a number.
qsizetype plainNumberText(QStringView text, char (&buffer)[32], bool allowPoint)
{
    const qsizetype n = text.size();
    // Text of 32 characters or more does not fit the buffer and goes to the general conversion, so
    // it is not refused here.
    if (n == 0 || n >= qsizetype(sizeof buffer))
        return 0;
    bool point = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const bool digit = c >= u'0' && c <= u'9';
        // The length test keeps a lone "-" from passing as a number.
        const bool minus = c == u'-' && i == 0 && n > 1;
        // A digit must stand on both sides, so ".5", "5." and "-.5" are left to the general
        // conversion.
        const bool decimalPoint = c == u'.' && allowPoint && !point && i > 0 && i + 1 < n && text[i - 1] != u'-';
        if (!digit && !minus && !decimalPoint)
            return 0;
        point = point || decimalPoint;
        buffer[i] = char(c);
    }
    return n;
}

// A plain number's value; from_chars rounds a decimal correctly, as the general conversion
// does, so both give the same double.
template <typename Number>
bool plainValue(QStringView text, Number &value)
{
    char buffer[32];
    // The point is allowed for floating types alone; for an integer, from_chars would stop at it
    // and read "25.25" as 25.
    const qsizetype n = plainNumberText(text, buffer, std::is_floating_point_v<Number>);
    if (n == 0)
        return false;
    const auto [end, error] = std::from_chars(buffer, buffer + n, value);
    // A number too large for the type reports an error here, and the caller then tries its slower
    // way.
    return error == std::errc() && end == buffer + n;
}

// Tries the point as decimal separator first, then the user's locale. Where the comma is the
// decimal sign, "1,5" gives 1.5 by the second try, while "1.234" is already taken as 1.234 by the
// first and not as a grouped 1234.
double parseNumber(const QString &text, bool *ok)
{
    double plain = 0;
    if (plainValue(QStringView(text).trimmed(), plain)) {
        *ok = true;
        return plain;
    }
    const QString t = text.trimmed();
    double value = t.toDouble(ok);
    if (!*ok)
        value = QLocale().toDouble(t, ok);
    return value;
}

// A null that still carries its type, so a reader can ask the value's metatype; for Unknown it is
// an invalid QVariant.
QVariant nullOf(FieldType type)
{
    return QVariant(MetaTypeOf(type));
}

// Brings a date, time or text to a QDateTime and cuts it down to what the type keeps, with
// shortcuts where one part is enough. A value of another kind, such as a number, leaves dt invalid
// and so fails.
QVariant toDateTimeKind(const QVariant &value, FieldType type, bool *ok)
{
    QDateTime dt;
    const int id = value.metaType().id();
    if (id == QMetaType::QDateTime)
        dt = value.toDateTime();
    else if (id == QMetaType::QDate && type == FieldType::Date) {
        *ok = value.toDate().isValid();
        return *ok ? value : nullOf(type);
    } else if (id == QMetaType::QDate)
        dt = value.toDate().startOfDay();
    else if (id == QMetaType::QTime && type == FieldType::Time)
        return value;
    else if (id == QMetaType::QString || id == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed();
        // Text for a time field holds no date, so it cannot go through ParseDateTimeText, which
        // demands one.
        if (type == FieldType::Time) {
            const QTime t = ParseTimeText(text);
            *ok = t.isValid();
            return *ok ? QVariant(t) : nullOf(type);
        }
        // A day needs no time of day: going through the start of the day asks the time zone
        // (the zone file, for every value) and costs more than the rows of a large list.
        if (type == FieldType::Date && text.size() == 10) {
            const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
            // QDate refuses days that do not exist: "2024-02-30" passes the digit tests but ends
            // as null with ok false.
            const QDate date = y < 0 || mo < 0 || d < 0 || text[4] != u'-' || text[7] != u'-' ? QDate() : QDate(y, mo, d);
            *ok = date.isValid();
            return *ok ? QVariant(date) : nullOf(type);
        }
        dt = ParseDateTimeText(text);
    }
    *ok = dt.isValid();
    if (!*ok)
        return nullOf(type);
    if (type == FieldType::Date)
        return dt.date();
    if (type == FieldType::Time)
        return dt.time();
    return dt;
}

} // namespace

QString FieldTypeName(FieldType type)
{
    for (const TypeName &t : typeNames)
        if (t.type == type)
            return QLatin1String(t.name);
    return QStringLiteral("Unknown");
}

// Ignores case, and gives Unknown for a name not in the table, so a caller cannot tell a wrong
// name from "Unknown" itself.
FieldType FieldTypeFromName(const QString &name)
{
    for (const TypeName &t : typeNames)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return t.type;
    return FieldType::Unknown;
}

// Guid counts as text because its values are held as QString.
bool IsStringType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo || type == FieldType::Guid;
}

bool IsIntegerType(FieldType type)
{
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::LargeInt;
}

bool IsFloatType(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Currency;
}

bool IsBcdType(FieldType type)
{
    return type == FieldType::Bcd || type == FieldType::FmtBcd;
}

bool IsNumericType(FieldType type)
{
    return IsIntegerType(type) || IsFloatType(type) || IsBcdType(type);
}

bool IsDateTimeType(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime ||
           type == FieldType::TimeStamp;
}

// The one place that decides how a field type is held in memory. ConvertValue skips its work when
// a value already has this metatype, and nullOf builds its nulls from it, so a change here reaches
// both. Several types share one: Bcd and FmtBcd are doubles, which keep about 15 significant
// digits.
QMetaType MetaTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid: return QMetaType::fromType<QString>();
    case FieldType::Boolean: return QMetaType::fromType<bool>();
    case FieldType::SmallInt:
    case FieldType::Integer: return QMetaType::fromType<int>();
    case FieldType::LargeInt: return QMetaType::fromType<qlonglong>();
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
    case FieldType::FmtBcd: return QMetaType::fromType<double>();
    case FieldType::Date: return QMetaType::fromType<QDate>();
    case FieldType::Time: return QMetaType::fromType<QTime>();
    case FieldType::DateTime:
    case FieldType::TimeStamp: return QMetaType::fromType<QDateTime>();
    case FieldType::Blob: return QMetaType::fromType<QByteArray>();
    // With no default label, a compiler that checks switches over enums can point out a newly
    // added type that has no case.
    case FieldType::Unknown: break;
    }
    return QMetaType();
}

// Not the exact reverse of MetaTypeOf: a Guid field holds QString, which comes back as String, and
// DateTime stands for TimeStamp too.
FieldType FieldTypeOfMetaType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QString:
    case QMetaType::QChar: return FieldType::String;
    case QMetaType::QUuid: return FieldType::Guid;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort: return FieldType::SmallInt;
    case QMetaType::Int: return FieldType::Integer;
    // An unsigned int can reach 4294967295, beyond what int holds, so it needs the wider type.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldType::LargeInt;
    case QMetaType::Float:
    case QMetaType::Double: return FieldType::Float;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::QByteArray: return FieldType::Blob;
    default: return FieldType::Unknown;
    }
}

// Meant to be applied value after value, feeding each result into the next call. Types only widen,
// from Unknown to a first guess, then Integer to LargeInt or Float; nulls change nothing.
FieldType TypeWidenedByValue(FieldType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return type;
    const FieldType own = FieldTypeOfMetaType(value.metaType());
    // A 64-bit value that survives the cast to int is typed Integer: 42 does, 3000000000 does not
    // and gives LargeInt.
    if (type == FieldType::Unknown)
        return own == FieldType::LargeInt && value.toLongLong() == qint64(int(value.toLongLong())) ? FieldType::Integer : own;
    if (!IsIntegerType(type))
        return type;
    // A 2.5 after whole numbers turns the field into Float. Text after whole numbers leaves the
    // type alone.
    if (IsFloatType(own))
        return FieldType::Float;
    if (IsIntegerType(own) && type != FieldType::LargeInt && value.toLongLong() != qint64(int(value.toLongLong())))
        return FieldType::LargeInt;
    return type;
}

// Null input gives a typed null and counts as success; a failed conversion gives the same null
// with okOut false. A caller that must tell the two apart has to pass okOut.
QVariant ConvertValue(const QVariant &value, FieldType type, bool *okOut)
{
    bool ok = true;
    QVariant result;
    if (!value.isValid() || value.isNull()) {
        result = nullOf(type);
    } else if (value.metaType() == MetaTypeOf(type) || type == FieldType::Unknown) {
        // Unknown sets no target type, so the value keeps whatever type it came with.
        result = value;
    } else {
        const int id = value.metaType().id();
        const bool isText = id == QMetaType::QString || id == QMetaType::QByteArray;
        switch (type) {
        case FieldType::String:
        case FieldType::Memo:
            result = value.toString();
            break;
        case FieldType::Guid:
            // The plain toString of a QUuid puts braces around it; this form leaves them off.
            result = id == QMetaType::QUuid ? value.toUuid().toString(QUuid::WithoutBraces) : value.toString();
            break;
        case FieldType::Boolean:
            result = isText ? parseBoolean(value.toString(), &ok) : value.toDouble(&ok) != 0;
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt: {
            qlonglong number = 0;
            if (isText) {
                const QString t = value.toString().trimmed();
                // Reading digits straight into an integer keeps values a double would round, such
                // as 9007199254740993. The slower tries follow only on failure.
                ok = plainValue(QStringView(t), number);
                if (!ok)
                    number = t.toLongLong(&ok);
                if (!ok) {
                    const double d = parseNumber(t, &ok);
                    // Text must be a whole number: "12.0" and "1e3" give 12 and 1000, "12.5"
                    // fails. The limit lies just under 2^63, about 9.22e18, so the cast stays in
                    // range; it stops infinity too, and NaN fails the comparison.
                    ok = ok && d == std::floor(d) && std::abs(d) < 9.2e18;
                    number = ok ? qlonglong(d) : 0;
                }
            } else if (id == QMetaType::Double || id == QMetaType::Float) {
                const double d = value.toDouble();
                ok = std::isfinite(d) && std::abs(d) < 9.2e18;
                // A floating value is rounded where text with a fraction is refused: the double
                // 2.5 becomes 3. The test above must come first, as infinity and NaN have no
                // integer to round to.
                number = ok ? qRound64(d) : 0;
            } else {
                number = value.toLongLong(&ok);
            }
            // SmallInt is held to the range of int, the type it is stored in. Without this test
            // 3000000000 would be cut to a different number by the cast below.
            if (ok && type != FieldType::LargeInt && (number < INT_MIN || number > INT_MAX))
                ok = false;
            result = type == FieldType::LargeInt ? QVariant(number) : QVariant(int(number));
            break;
        }
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Bcd:
        case FieldType::FmtBcd:
            result = isText ? parseNumber(value.toString(), &ok) : value.toDouble(&ok);
            break;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
        case FieldType::TimeStamp:
            result = toDateTimeKind(value, type, &ok);
            break;
        case FieldType::Blob:
            // Text is stored as its UTF-8 bytes, so "é" takes two.
            result = id == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
            break;
        case FieldType::Unknown:
            break;
        }
        // Replaces whatever the failed branch left, such as 0 or false, which would otherwise look
        // like a real value.
        if (!ok)
            result = nullOf(type);
    }
    if (okOut)
        *okOut = ok;
    return result;
}

// Reads "14:30", "14:30:05" and "14:30:05.5", by position and with two digits to a part. Anything
// else gives an invalid QTime, as does an hour of 25, which QTime itself refuses.
QTime ParseTimeText(QStringView t)
{
    const int h = digits(t, 0, 2), m = digits(t, 3, 2);
    // The digit reads come first because they prove the text has at least five characters, so t[2]
    // exists.
    if (h < 0 || m < 0 || t[2] != u':')
        return {};
    int s = 0, ms = 0;
    if (t.size() > 5) {
        if (t[5] != u':' || (s = digits(t, 6, 2)) < 0)
            return {};
        if (t.size() > 8) {
            if (t[8] != u'.' && t[8] != u',')
                return {};
            // Digits past the milliseconds are cut, not rounded: ".1239" gives 123.
            const qsizetype n = std::min<qsizetype>(3, t.size() - 9);
            ms = digits(t, 9, int(n));
            if (ms < 0)
                return {};
            // Scales a short fraction to milliseconds: ".5" reads as 5, then becomes 50 and 500.
            for (qsizetype k = n; k < 3; ++k)
                ms *= 10;
        }
    }
    return QTime(h, m, s, ms);
}

// Use date and time only when this returns true, since date may already be set when a later test
// fails.
bool ParseDateTimeParts(QStringView t, QDate &date, QTime &time)
{
    const int y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2);
    if (y < 0 || mo < 0 || d < 0 || t[4] != u'-' || t[7] != u'-')
        return false;
    date = QDate(y, mo, d);
    if (!date.isValid())
        return false;
    if (t.size() == 10) {
        time = QTime(0, 0);
        return true;
    }
    // Sixteen characters are the shortest date with a time: ten for the date, a separator and
    // "14:30".
    if (t.size() < 16 || (t[10] != u' ' && t[10] != u'T'))
        return false;
    QStringView rest = t.mid(11);
    // Offsets that another program may have written ("+01:00", "Z") are dropped: the stored
    // value is the site's wall-clock time.
    const qsizetype zone = rest.indexOf(u'Z') >= 0 ? rest.indexOf(u'Z') : std::max(rest.indexOf(u'+'), rest.lastIndexOf(u'-'));
    // In "14:30:00+01:00" the sign is at 8, leaving "14:30:00". The clock time is kept and not
    // shifted by the offset.
    if (zone > 0)
        rest = rest.left(zone);
    time = ParseTimeText(rest);
    return time.isValid();
}

QDateTime ParseDateTimeText(QStringView t)
{
    QDate date;
    QTime time;
    if (!ParseDateTimeParts(t, date, time))
        return {};
    // A date alone takes the first moment of the day, because midnight can be missing on a day
    // when the clocks change.
    return t.size() == 10 ? date.startOfDay() : QDateTime(date, time);
}

// Writes "2024-03-05 14:07:09", with ".250" added when there are milliseconds. The parts have
// fixed widths, which the parsers above depend on.
QString DateTimeText(const QDateTime &value)
{
    // Written by hand: this runs for every date bound on SQLite.
    const QDate d = value.date();
    const QTime t = value.time();
    char16_t text[23];
    auto put = [&](int at, int number, int width) {
        // Fills from the right, so short numbers get leading zeros: 7 in width 2 becomes "07".
        for (int k = width - 1; k >= 0; --k, number /= 10)
            text[at + k] = char16_t(u'0' + number % 10);
    };
    put(0, d.year(), 4);
    text[4] = u'-';
    put(5, d.month(), 2);
    text[7] = u'-';
    put(8, d.day(), 2);
    text[10] = u' ';
    put(11, t.hour(), 2);
    text[13] = u':';
    put(14, t.minute(), 2);
    text[16] = u':';
    put(17, t.second(), 2);
    // Whole seconds stop at 19 characters, and the last four places of the buffer stay unset, so
    // the length must be passed.
    if (!t.msec())
        return QString(reinterpret_cast<const QChar *>(text), 19);
    text[19] = u'.';
    put(20, t.msec(), 3);
    return QString(reinterpret_cast<const QChar *>(text), 23);
}

} // namespace Data
