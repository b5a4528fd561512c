/*
 * Collects the records of a batch move as encoded text in memory and puts them into a file at the
 * end. Opening checks the settings, works out a kind and a width for each column and adds the
 * header; each write then builds a line that is encoded into the byte buffer. Only finish touches
 * the file, replacing it or adding to its end, while abort drops the buffer. Delimited records
 * follow either the rule that quotes texts or the ticket rules with their display formats. The
 * setters for record format, separator and quote character change one another's results, so their
 * order matters.
 */
#include "Platform/Data/BatchMove/TextWriter.h"

#include <QDate>
#include <QHash>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <charconv>
#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Files/Windows1252.h"

namespace Data {

namespace {

// A character as an ini file can keep it: those that a line would lose (blanks, control
// characters) by their code.
QString charText(QChar c)
{
    // A null character means that none is set; it becomes an empty text, which charOf turns back
    // into a null character.
    if (c.isNull())
        return {};
    if (c == QLatin1Char('\t'))
        return QStringLiteral("TAB");
    // A blank becomes "#32" and a line feed "#10"; from code 33 on the character stands for
    // itself.
    if (c.unicode() <= 32)
        return QStringLiteral("#%1").arg(c.unicode());
    return QString(c);
}

QChar charOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    if (text.compare(QLatin1String("TAB"), Qt::CaseInsensitive) == 0)
        return QLatin1Char('\t');
    // A lone "#" is the character itself, so only longer texts are tried as codes: "#59" gives a
    // semicolon. When the rest is no number, or one that does not fit into 16 bits, the first
    // character counts, as for other texts.
    if (text.size() > 1 && text[0] == QLatin1Char('#')) {
        bool ok = false;
        const int code = text.mid(1).toInt(&ok);
        if (ok && code > 0 && code < 0x10000)
            return QChar(char16_t(code));
    }
    return text[0];
}

// "1.5e-06" as the exponent form of the import files: "1.5E-6".
QString exponentForm(const char *first, const char *last)
{
    const std::string_view text(first, size_t(last - first));
    // The text must be the scientific form of a finite number, which has an "e"; floatText sends
    // infinities and NaN elsewhere before it calls this.
    const size_t e = text.find('e');
    QString mantissa = QString::fromLatin1(text.data(), qsizetype(e));
    std::string_view exponent = text.substr(e + 1);
    bool negative = false;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        negative = exponent[0] == '-';
        exponent.remove_prefix(1);
    }
    // std::to_chars writes at least two digits of exponent. Leading zeros go, but one digit has to
    // stay: "2e-07" gives "2E-7" and "1e+20" gives "1E20".
    while (exponent.size() > 1 && exponent[0] == '0')
        exponent.remove_prefix(1);
    return mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) +
           QString::fromLatin1(exponent.data(), qsizetype(exponent.size()));
}

bool isMidnight(const QTime &time)
{
    return time == QTime(0, 0);
}

// The record formats that fix their separator and quote character.
struct NamedFormat {
    const char *name;
    char16_t separator;
};
// All three go with the double quote, which setRecordFormat sets and setQuoteCharText compares
// with, so the table lists the separator alone. A new entry with another quote character would
// need changes in both methods.
constexpr NamedFormat namedFormats[] = {{"CommaDoubleQuote", u','}, {"SemicolonDoubleQuote", u';'}, {"TabDoubleQuote", u'\t'}};

const NamedFormat *namedFormat(const QString &recordFormat)
{
    for (const NamedFormat &format : namedFormats)
        if (recordFormat.compare(QLatin1String(format.name), Qt::CaseInsensitive) == 0)
            return &format;
    return nullptr;
}

const QString customFormat = QStringLiteral("Custom");

// "Name=Width" entries of a field list, by name.
QHash<QString, int> listedWidths(const QString &fieldList)
{
    QHash<QString, int> widths;
    for (const QString &entry : fieldList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The last equals sign splits the entry, so a name may hold one itself: "a=b=10" gives the
        // field "a=b" the width 10. Entries without a positive width are left out, which fixWidths
        // sees as a width of 0. Names are kept in lower case and must be looked up that way.
        const qsizetype equals = entry.lastIndexOf(QLatin1Char('='));
        bool ok = false;
        const int width = equals > 0 ? entry.mid(equals + 1).trimmed().toInt(&ok) : 0;
        if (ok && width > 0)
            widths.insert(entry.left(equals).trimmed().toLower(), width);
    }
    return widths;
}

} // namespace

BatchMoveTextWriter::BatchMoveTextWriter(QObject *parent) : QObject(parent)
{
    const QLocale locale;
    // Kept apart from the format settings on purpose of use: plainText and appendValue write BCD
    // numbers with this character even after setDecimalSeparatorText has given the floats another
    // one.
    m_regionalDecimalPoint = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    m_def.formatSettings.decimalSeparator = m_regionalDecimalPoint;
    m_def.formatSettings.shortDateFormat = QStringLiteral("yyyy-MM-dd");
    m_def.formatSettings.timeFormat = longTimeFormatOf(locale);
}

QString BatchMoveTextWriter::longTimeFormatOf(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Qt's "t" is the time zone, which no import file wants.
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

QString BatchMoveTextWriter::separatorText() const
{
    return charText(m_def.separator);
}

void BatchMoveTextWriter::setSeparatorText(const QString &text)
{
    m_def.separator = charOf(text);
    // A named format stands for a fixed separator, so a different one turns it into Custom;
    // otherwise the name would contradict what is written. With CommaDoubleQuote a semicolon
    // changes the format, while a comma leaves it.
    if (const NamedFormat *named = namedFormat(m_recordFormat); named && m_def.separator != QChar(named->separator))
        m_recordFormat = customFormat;
}

void BatchMoveTextWriter::setRecordFormat(const QString &format)
{
    // A named format overwrites a separator and quote character set earlier; other names leave
    // both alone. An unknown name is stored here as it is and refused only when open calls
    // layoutOf.
    m_recordFormat = format.trimmed();
    if (const NamedFormat *named = namedFormat(m_recordFormat)) {
        m_def.separator = QChar(named->separator);
        m_def.delimiter = QLatin1Char('"');
    }
}

BatchMoveTextWriter::Layout BatchMoveTextWriter::layoutOf(const QString &recordFormat)
{
    if (recordFormat.compare(QLatin1String("FixedLength"), Qt::CaseInsensitive) == 0)
        return Layout::FixedLength;
    if (recordFormat.compare(QLatin1String("FieldPerLine"), Qt::CaseInsensitive) == 0)
        return Layout::FieldPerLine;
    if (recordFormat.compare(Delimited, Qt::CaseInsensitive) == 0 || recordFormat.compare(customFormat, Qt::CaseInsensitive) == 0 ||
        namedFormat(recordFormat))
        return Layout::Delimited;
    throw VdError(QStringLiteral("The text writer cannot write the record format \"%1\"; use Delimited, Custom, CommaDoubleQuote, "
                                 "SemicolonDoubleQuote, TabDoubleQuote, FixedLength or FieldPerLine.")
                      .arg(recordFormat));
}

QString BatchMoveTextWriter::quoteCharText() const
{
    return charText(m_def.delimiter);
}

void BatchMoveTextWriter::setQuoteCharText(const QString &text)
{
    m_def.delimiter = charOf(text);
    // An empty text, which means no quote character, differs from the double quote as well and so
    // also ends a named format.
    if (namedFormat(m_recordFormat) && m_def.delimiter != QLatin1Char('"'))
        m_recordFormat = customFormat;
}

QString BatchMoveTextWriter::decimalSeparatorText() const
{
    return charText(m_def.formatSettings.decimalSeparator);
}

void BatchMoveTextWriter::setDecimalSeparatorText(const QString &text)
{
    // An empty text falls back to the point, because the number texts need some character at that
    // place.
    const QChar c = charOf(text);
    m_def.formatSettings.decimalSeparator = c.isNull() ? QLatin1Char('.') : c;
}

void BatchMoveTextWriter::open(const QList<BatchMoveField> &sourceFields, BatchMoveMode)
{
    if (m_fileName.isEmpty())
        throw VdError(QStringLiteral("The text writer has no file name."));
    // The settings are checked before m_open is set further down, so a run with a setting that is
    // refused does not get opened.
    m_layout = layoutOf(m_recordFormat);
    if (m_endOfLine == QLatin1String("CRLF"))
        m_lineEnd = "\r\n";
    else if (m_endOfLine == QLatin1String("LF"))
        m_lineEnd = "\n";
    else if (m_endOfLine == QLatin1String("CR"))
        m_lineEnd = "\r";
    else
        throw VdError(QStringLiteral("The text writer does not know the line end \"%1\"; use CRLF, LF or CR.").arg(m_endOfLine));
    if (m_encoding.compare(Windows1252, Qt::CaseInsensitive) == 0)
        m_utf8 = false;
    else if (m_encoding.compare(Utf8, Qt::CaseInsensitive) == 0 || m_encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0)
        m_utf8 = true;
    else
        throw VdError(QStringLiteral("The text writer does not know the encoding \"%1\"; use %2 or %3.").arg(m_encoding, Windows1252, Utf8));
    // The other two layouts put no separator between their values and open without one.
    if (m_def.separator.isNull() && m_layout == Layout::Delimited && m_quoteRule == QuoteRule::Texts)
        throw VdError(QStringLiteral("The text writer has no separator."));

    m_fields = sourceFields;
    m_kinds.clear();
    QStringList names;
    for (const BatchMoveField &field : std::as_const(m_fields)) {
        m_kinds << kindOf(field.type);
        names << field.name;
    }
    // Needs m_fields and m_layout of this run, so it has to follow both.
    fixWidths();
    m_bytes.clear();
    m_line.clear();
    m_open = true;
    if (m_def.withFieldNames && m_layout == Layout::FixedLength) {
        for (qsizetype i = 0; i < names.size(); ++i)
            m_line += fixedText(i, names[i]);
        endLine();
    } else if (m_def.withFieldNames && m_layout == Layout::FieldPerLine) {
        for (const QString &name : std::as_const(names)) {
            m_line = quoted(name);
            endLine();
        }
        // The empty line closes the header in the same way as writeFieldPerLine closes a record.
        endLine();
    } else if (m_def.withFieldNames && m_quoteRule != QuoteRule::Texts) {
        // The names stand between quote characters as they are, a null one included.
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (i > 0)
                m_line += m_def.separator;
            m_line += m_def.delimiter;
            m_line += names[i];
            m_line += m_def.delimiter;
        }
        endLine();
    } else if (m_def.withFieldNames) {
        // Here the names are treated like text values, with quote characters inside them doubled.
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (i > 0)
                m_line += m_def.separator;
            appendQuoted(m_line, names[i]);
        }
        endLine();
    }
}

// The widths of this run's columns, and the field list that records them.
void BatchMoveTextWriter::fixWidths()
{
    // The first positive width counts: the one in the field list, the size of a string field or
    // the display width of another, and last the length of the name. A string field of size 20
    // without an entry gets 20; an integer field "Count" with a display width of 0 gets 5.
    const QHash<QString, int> listed = listedWidths(m_fieldList);
    QStringList entries;
    m_widths.clear();
    for (const BatchMoveField &field : std::as_const(m_fields)) {
        int width = listed.value(field.name.toLower());
        const bool given = width > 0;
        if (!given)
            width = IsStringType(field.type) && field.size > 0 ? field.size : field.displayWidth;
        if (width <= 0)
            width = int(field.name.size());
        m_widths << width;
        // The list is read again by the next run, which takes the widths in it as given. Outside
        // the fixed-length layout a width that was merely worked out is therefore not recorded, so
        // that it does not pass for a chosen one later.
        entries << (given || m_layout == Layout::FixedLength ? field.name + QLatin1Char('=') + QString::number(width) : field.name);
    }
    m_fieldList = entries.join(QLatin1Char(';'));
}

QString BatchMoveTextWriter::fixedText(qsizetype column, const QString &text) const
{
    const int width = m_widths.value(column);
    // A longer text is cut so that the columns behind it keep their place: a width of 4 makes
    // "Lond" of "London". Shorter ones are filled with blanks, numbers on the left and the rest on
    // the right, and the header names line up with their columns by the same rule.
    if (text.size() >= width)
        return text.left(width);
    return IsNumericType(m_fields.value(column).type) ? text.rightJustified(width) : text.leftJustified(width);
}

void BatchMoveTextWriter::writeFixedLength(const QVariantList &values)
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QVariant value = values.value(i);
        QString text;
        // A null or missing value leaves the text empty and so gives a column of blanks. Nothing
        // is quoted in this layout, since the position alone tells the columns apart.
        if (value.isValid() && !value.isNull())
            text = m_kinds[i] == Kind::Text || m_kinds[i] == Kind::Blob ? value.toString() : plainText(value, m_fields[i].type);
        m_line += fixedText(i, text);
    }
    endLine();
}

void BatchMoveTextWriter::writeFieldPerLine(const QVariantList &values)
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        m_line = valueText(values.value(i), m_fields[i].type);
        endLine();
    }
    // The empty line ends the record, so a record of two fields takes three lines when its values
    // hold no line breaks. A null number leaves an empty line as well, so a reader has to count
    // the fields.
    endLine();
}

// Sorts the types by the way they are written: texts go through appendQuoted, blobs are copied as
// bytes by write, and the two other kinds go on to the type tests in appendValue. Unknown counts
// as text, so that such a value is quoted too.
BatchMoveTextWriter::Kind BatchMoveTextWriter::kindOf(FieldType type)
{
    if (IsStringType(type) || type == FieldType::Unknown)
        return Kind::Text;
    if (IsIntegerType(type) || type == FieldType::Boolean)
        return Kind::Plain;
    if (type == FieldType::Blob)
        return Kind::Blob;
    return Kind::NeedsCheck;
}

QString BatchMoveTextWriter::quoted(const QString &text) const
{
    QString out;
    appendQuoted(out, text);
    return out;
}

void BatchMoveTextWriter::appendQuoted(QString &out, QStringView text) const
{
    const QChar quote = m_def.delimiter;
    // The value is altered here so that the record keeps its shape: with a semicolon as separator
    // "a;b" becomes "a b", and a carriage return with a line feed becomes a single blank.
    if (quote.isNull()) {
        // Without a quote character a value may not hold the separator or a line break.
        for (QChar c : text) {
            if (c == m_def.separator || c == QLatin1Char('\n'))
                out += QLatin1Char(' ');
            else if (c != QLatin1Char('\r'))
                out += c;
        }
        return;
    }
    out += quote;
    // The start marks the first character not yet copied. Each stretch is copied up to and
    // including a quote character, which is then added once more, so that a"b is written as
    // "a""b".
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == quote) {
            out += text.mid(start, i + 1 - start);
            out += quote;
            start = i + 1;
        }
    out += text.mid(start);
    out += quote;
}

bool BatchMoveTextWriter::needsQuotes(QStringView text) const
{
    // A tab asks for quotes even where it is not the separator. A null quote character is never
    // compared, as it would match a null character in the text.
    for (QChar c : text)
        if (c == m_def.separator || (!m_def.delimiter.isNull() && c == m_def.delimiter) || c == QLatin1Char('\t') ||
            c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

void BatchMoveTextWriter::appendChecked(QString &out, QStringView text) const
{
    if (needsQuotes(text))
        appendQuoted(out, text);
    else
        out += text;
}

QString BatchMoveTextWriter::floatText(double value, QChar decimalPoint)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Minus zero equals zero too, so it loses its sign here.
    if (value == 0)
        return QStringLiteral("0");
    char buffer[400];
    const double magnitude = std::fabs(value);
    QString text;
    // Without a precision std::to_chars gives the fewest digits that read back as the same double.
    // The limits choose the notation: 0.00001 stays "0.00001", while 0.000002 becomes "2E-6" and
    // 1e18 becomes "1E18". appendValue repeats these limits, and the two must be changed together.
    if (magnitude < 0.00001 || magnitude >= 1e18) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        text = exponentForm(buffer, result.ptr);
    } else {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        text = QString::fromLatin1(buffer, result.ptr - buffer);
    }
    if (decimalPoint != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

QString BatchMoveTextWriter::fixedFloatText(double value, int digits, QChar decimalPoint)
{
    // The logarithm below needs a finite number other than zero, so both cases leave before it.
    if (!std::isfinite(value))
        return floatText(value, decimalPoint);
    if (value == 0)
        return QStringLiteral("0");
    // The magnitude is the power of ten of the leading digit, and the decimals fill up the digits
    // asked for. With 6 digits, 1234.5678 has magnitude 3 and gets 2 decimals, "1234.57"; 0.00123
    // has magnitude -3 and gets 8, which the trimming below shortens to "0.00123". The lower bound
    // keeps whole digits: 123456 with 3 digits stays "123456". The upper one keeps the text within
    // the buffer.
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(digits - 1 - magnitude, 0, 340);
    char buffer[700];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // Zeros at the end may go only behind a point; without this test "1200" would shrink to "12".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    if (decimalPoint != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

// The text of a value that is not a text, before any quoting.
QString BatchMoveTextWriter::plainText(const QVariant &value, FieldType type) const
{
    const TextFormatSettings &format = m_def.formatSettings;
    switch (type) {
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: return QString::number(value.toLongLong());
    case FieldType::Float:
    case FieldType::Currency: return floatText(value.toDouble(), format.decimalSeparator);
    case FieldType::Bcd:
    case FieldType::FmtBcd: return floatText(value.toDouble(), m_regionalDecimalPoint);
    case FieldType::Date: return value.toDate().toString(format.shortDateFormat);
    case FieldType::Time: return value.toTime().toString(format.timeFormat);
    case FieldType::DateTime:
    case FieldType::TimeStamp: {
        const QDateTime moment = value.toDateTime();
        QString text = moment.date().toString(format.shortDateFormat);
        // A moment at midnight is written as its date alone, so with the format set by the
        // constructor 5 March 2024, 0:00 gives "2024-03-05".
        if (!isMidnight(moment.time()))
            text += QLatin1Char(' ') + moment.time().toString(format.timeFormat);
        return text;
    }
    default: return value.toString();
    }
}

QString BatchMoveTextWriter::valueText(const QVariant &value, FieldType type) const
{
    QString out;
    // Here a blob becomes characters, one for each byte, and passes through the encoding with its
    // line; write copies the bytes of a delimited record directly instead.
    if (kindOf(type) == Kind::Blob)
        out = value.isNull() ? QString() : QString::fromLatin1(value.toByteArray());
    else
        appendValue(out, value, type, kindOf(type));
    return out;
}

// The hot path of a run: the value's text goes straight into the line.
void BatchMoveTextWriter::appendValue(QString &out, const QVariant &value, FieldType type, Kind kind) const
{
    const bool null = !value.isValid() || value.isNull();
    if (kind == Kind::Text) {
        // A null text still gives an empty pair of quote characters, if there is one, whereas
        // other null values leave nothing at all. A QString is read in place inside the variant,
        // which saves a copy for each value.
        if (null)
            appendQuoted(out, QStringView());
        else if (value.typeId() == QMetaType::QString)
            appendQuoted(out, *static_cast<const QString *>(value.constData()));
        else
            appendQuoted(out, value.toString());
        return;
    }
    if (null)
        return;
    if (IsIntegerType(type)) {
        // The longest 64-bit number, the lowest negative one, takes 20 characters.
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toLongLong());
        out += QLatin1StringView(buffer, result.ptr - buffer);
        return;
    }
    if (type == FieldType::Boolean) {
        out += value.toBool() ? QLatin1Char('T') : QLatin1Char('F');
        return;
    }
    if (IsFloatType(type) || IsBcdType(type)) {
        const double number = value.toDouble();
        const double magnitude = std::fabs(number);
        // Zero, infinities, NaN and numbers in exponent form fail this test and reach plainText at
        // the end of the method. The limits are those of floatText, so a number looks the same on
        // both ways.
        if (std::isfinite(number) && magnitude >= 0.00001 && magnitude < 1e18) {
            // The plain notation, written in place: most values of an import file take this road.
            char buffer[400];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
            const QChar point = IsBcdType(type) ? m_regionalDecimalPoint : m_def.formatSettings.decimalSeparator;
            const qsizetype start = out.size();
            out += QLatin1StringView(buffer, result.ptr - buffer);
            // Only the part from start on belongs to this number; points in earlier values of the
            // line must stay.
            if (point != QLatin1Char('.'))
                for (qsizetype i = start; i < out.size(); ++i)
                    if (out[i] == QLatin1Char('.'))
                        out[i] = point;
            // With a comma as both decimal sign and separator, 1.5 has to be written as "1,5" in
            // quotes. The text is copied out first, because appendQuoted adds to the very string
            // it would be reading from.
            if (needsQuotes(QStringView(out).mid(start))) {
                const QString text = out.mid(start);
                out.truncate(start);
                appendQuoted(out, text);
            }
            return;
        }
    }
    appendChecked(out, plainText(value, type));
}

void BatchMoveTextWriter::appendText(const QString &text)
{
    if (m_utf8)
        m_bytes += text.toUtf8();
    else
        Sys::appendWindows1252(m_bytes, text);
}

void BatchMoveTextWriter::endLine()
{
    appendText(m_line);
    // Emptied, not freed: the next line reuses the room.
    m_line.resize(0);
    m_bytes += m_lineEnd;
}

// A value of a ticket file, before any quoting: the field's display format where it has one.
QString BatchMoveTextWriter::ticketValueText(const QVariant &value, const BatchMoveField &field) const
{
    if (!value.isValid() || value.isNull())
        return {};
    const FieldType type = field.type;
    const bool formatted = m_useDisplayFormats && !field.displayFormat.isEmpty();
    if (IsStringType(type) || type == FieldType::Unknown || type == FieldType::Blob)
        return value.toString();
    if (IsFloatType(type) || IsBcdType(type)) {
        if (formatted)
            return FormatFloat(field.displayFormat, value.toDouble());
        // A display format goes before the number of digits. Without either the number falls
        // through to plainText, where a BCD number takes the regional decimal point instead of the
        // one used here.
        if (m_floatDigits > 0)
            return fixedFloatText(value.toDouble(), m_floatDigits, m_def.formatSettings.decimalSeparator);
    }
    // FormatDateTime is given a full moment, so a date is joined with midnight and a time with a
    // fixed day.
    if (formatted && (type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime || type == FieldType::TimeStamp))
        return FormatDateTime(field.displayFormat,
                              type == FieldType::Date ? QDateTime(value.toDate(), QTime(0, 0))
                              : type == FieldType::Time ? QDateTime(QDate(1899, 12, 30), value.toTime())
                                                        : value.toDateTime());
    return plainText(value, type);
}

void BatchMoveTextWriter::writeTicketRecord(const QVariantList &values)
{
    const QChar quote = m_def.delimiter;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (i > 0)
            m_line += m_def.separator;
        const QString text = ticketValueText(values.value(i), m_fields[i]);
        // Under this rule each value goes between the quote characters unchanged, like the header
        // names in open, and a null value gives an empty pair.
        if (m_quoteRule == QuoteRule::All) {
            m_line += quote;
            m_line += text;
            m_line += quote;
            continue;
        }
        // Otherwise a value is enclosed only if it holds the quote character, the separator, a
        // blank or a control character: "New York" is enclosed, "Paris" is not. Without a quote
        // character the text goes out unaltered, unlike in appendQuoted, which puts blanks in
        // place of separators.
        bool enclose = false;
        if (!quote.isNull())
            for (QChar c : text)
                if (c == quote || c == m_def.separator || (c.unicode() >= 1 && c.unicode() <= 32)) {
                    enclose = true;
                    break;
                }
        if (enclose)
            appendQuoted(m_line, text);
        else
            m_line += text;
    }
    endLine();
}

BatchMoveWriteResult BatchMoveTextWriter::write(const QVariantList &values)
{
    if (!m_open)
        throw VdError(QStringLiteral("The text writer is not open."));
    // The ticket rules apply to the delimited layout alone; the other two layouts never ask for
    // the quote rule, neither here nor for their headers in open.
    if (m_layout == Layout::Delimited && m_quoteRule != QuoteRule::Texts) {
        writeTicketRecord(values);
        return BatchMoveWriteResult::Inserted;
    }
    if (m_layout == Layout::FixedLength) {
        writeFixedLength(values);
        return BatchMoveWriteResult::Inserted;
    }
    if (m_layout == Layout::FieldPerLine) {
        writeFieldPerLine(values);
        return BatchMoveWriteResult::Inserted;
    }
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (i > 0)
            m_line += m_def.separator;
        // A list shorter than the fields gives invalid values here, which are written as nulls;
        // values beyond the fields are ignored.
        const QVariant value = values.value(i);
        const FieldType type = m_fields[i].type;
        // The line so far must reach the byte buffer first, or the blob would land in front of the
        // values that precede it. Emptying the line then keeps endLine from writing them twice.
        if (m_kinds[i] == Kind::Blob) {
            // The bytes go as they are, past the encoding.
            appendText(m_line);
            m_line.resize(0);
            if (value.isValid() && !value.isNull())
                m_bytes += value.toByteArray();
        } else {
            appendValue(m_line, value, type, m_kinds[i]);
        }
    }
    endLine();
    return BatchMoveWriteResult::Inserted;
}

void BatchMoveTextWriter::finish()
{
    if (!m_open)
        return;
    // Cleared before the file is written, so that a second finish after a failure does not write
    // again. In that case the bytes stay in memory until open or abort clears them.
    m_open = false;
    // Appending is left to files that exist, because appendFileEnd does not create one. A header
    // made by open is part of the buffer and is appended with the records.
    if (m_appendToFile && QFileInfo::exists(m_fileName))
        appendFileEnd();
    else
        Sys::WriteFileReplacing(m_fileName, m_bytes);
    m_bytes.clear();
}

// A reader may take the file at any moment: the new lines go to its end in one write, and a
// failed write takes back what it wrote.
void BatchMoveTextWriter::appendFileEnd()
{
    const QByteArray name = QFile::encodeName(m_fileName);
    // O_APPEND puts every write at the end the file has at that moment, even if another process
    // has made it longer since it was opened.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        throw Sys::WriteFailure(m_fileName, errno);
    // This is the length to which a failed write cuts the file back. It is -1 for something that
    // cannot seek, such as a pipe, and then no cut is tried.
    const off_t start = ::lseek(fd, 0, SEEK_END);
    qsizetype written = 0;
    // The system may take fewer bytes than offered, so the rest is offered again from where it
    // stopped; a call interrupted by a signal before it wrote anything is repeated.
    while (written < m_bytes.size()) {
        const ssize_t n = ::write(fd, m_bytes.constData() + written, size_t(m_bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Kept at once, since ftruncate and close may change errno. A write that returns 0
            // sets no error of its own and is reported as a full disk.
            const int error = n < 0 ? errno : ENOSPC;
            if (start >= 0 && ::ftruncate(fd, start) != 0) {
                // the short line stays; the error below says the file was not written
            }
            ::close(fd);
            throw Sys::WriteFailure(m_fileName, error);
        }
        written += n;
    }
    // Errors that the writes did not show can still turn up in fsync or close. The file is closed
    // even when fsync fails, so the descriptor is not leaked, and the error of fsync is the one
    // reported when both fail.
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced != 0 || closed != 0)
        throw Sys::WriteFailure(m_fileName, synced != 0 ? synced : closed);
}

void BatchMoveTextWriter::abort() noexcept
{
    // Records reach the file only in finish, so dropping the buffers is enough to undo a run that
    // is still open. A finish called after this returns without writing.
    m_open = false;
    m_line.clear();
    m_bytes.clear();
}

} // namespace Data
