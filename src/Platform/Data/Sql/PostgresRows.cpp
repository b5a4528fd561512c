#include "Platform/Data/Sql/PostgresRows.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <charconv>
#include <cstring>
#include <libpq-fe.h>

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/AsciiText.h"

namespace Data {

namespace {

using Kind = PostgresRows::Kind;

// The column types by the server's type number, as the SQL layer's driver types their values.
Kind kindOf(Oid type, QSql::NumericalPrecisionPolicy precision)
{
    switch (type) {
    case 16: return Kind::Boolean;
    case 20: return Kind::LargeInt;
    case 21:
    case 23: return Kind::Int;
    case 700:
    case 701: return Kind::Double;
    // The driver gives a numeric as a text or a whole number under the other policies.
    case 1700: return precision == QSql::LowPrecisionDouble ? Kind::Numeric : Kind::SqlLayer;
    case 25:   // text
    case 1042: // char(n), padded as stored
    case 1043: // varchar
    case 2950: // uuid, which the driver gives as its text
        return Kind::Text;
    case 1082: return Kind::Date;
    case 1114: return Kind::DateTime;
    default: return Kind::SqlLayer;
    }
}

// A null of the type the driver gives for the column.
QVariant nullOf(Kind kind)
{
    switch (kind) {
    case Kind::Boolean: return QVariant(QMetaType::fromType<bool>());
    case Kind::Int: return QVariant(QMetaType::fromType<int>());
    case Kind::LargeInt: return QVariant(QMetaType::fromType<qlonglong>());
    case Kind::Double:
    case Kind::Numeric: return QVariant(QMetaType::fromType<double>());
    case Kind::Text: return QVariant(QMetaType::fromType<QString>());
    case Kind::Date: return QVariant(QMetaType::fromType<QDate>());
    case Kind::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case Kind::SqlLayer:
    case Kind::Count: break;
    }
    return {};
}

// `count` decimal digits at `text`; false when any is not a digit.
bool digitsAt(const char *text, int count, int &value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned digit = unsigned(text[i]) - '0';
        if (digit > 9)
            return false;
        value = value * 10 + int(digit);
    }
    return true;
}

// "2026-12-21": a year of four digits, as the server writes a day after Christ up to 9999.
QDate plainDate(const char *text)
{
    int year, month, day;
    if (!digitsAt(text, 4, year) || text[4] != '-' || !digitsAt(text + 5, 2, month) || text[7] != '-' || !digitsAt(text + 8, 2, day))
        return {};
    return QDate(year, month, day);
}

// "09:05:03" with up to six digits of the second after a point, the milliseconds rounded half
// up as the driver's ISO reading rounds them; invalid when they come to the next second.
QTime plainTime(const char *text, int size)
{
    int hour, minute, second;
    if (size < 8 || !digitsAt(text, 2, hour) || text[2] != ':' || !digitsAt(text + 3, 2, minute) || text[5] != ':'
        || !digitsAt(text + 6, 2, second))
        return {};
    int msec = 0;
    if (size > 8) {
        const int places = size - 9;
        int fraction;
        if (text[8] != '.' || places < 1 || places > 6 || !digitsAt(text + 9, places, fraction))
            return {};
        int scale = 1;
        for (int i = 0; i < places; ++i)
            scale *= 10;
        msec = int((qint64(fraction) * 2000 + scale) / (2 * qint64(scale)));
        if (msec > 999)
            return {};
    }
    return QTime(hour, minute, second, msec);
}

// A number as the driver reads it: the closest double to the text. Texts that are not plain
// decimal numbers ("NaN", "Infinity") are left to the driver, as are those beyond a double.
bool plainDouble(const char *text, int size, double &value)
{
    const char first = size > 0 ? text[size > 1 && text[0] == '-' ? 1 : 0] : 0;
    if (first < '0' || first > '9')
        return false;
    const auto [end, error] = std::from_chars(text, text + size, value);
    return error == std::errc() && end == text + size;
}

template <typename Integer>
bool plainInteger(const char *text, int size, Integer &value)
{
    const auto [end, error] = std::from_chars(text, text + size, value);
    return error == std::errc() && end == text + size;
}

} // namespace

PostgresRows::PostgresRows(QSqlQuery &query) : m_query(query)
{
    // A forward-only statement holds one row at a time, each in a result of its own.
    if (query.isForwardOnly())
        return;
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // The driver declares the handle as PGresult*, which the meta-type system names by the
    // structure behind it.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_result*") != 0 && qstrcmp(handle.typeName(), "PGresult*") != 0))
        return;
    m_result = *static_cast<pg_result *const *>(handle.constData());
    if (!m_result)
        return;
    const int columns = PQnfields(m_result);
    for (size_t kind = 0; kind < m_nulls.size(); ++kind)
        m_nulls[kind] = nullOf(Kind(kind));
    m_kinds.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i)
        m_kinds.push_back(kindOf(PQftype(m_result, i), query.numericalPrecisionPolicy()));
}

bool PostgresRows::next()
{
    if (!m_query.next()) {
        if (m_query.lastError().isValid())
            throw DbError::fromSqlError(m_query.lastError());
        return false;
    }
    m_row = m_query.at();
    return true;
}

void PostgresRows::readRow(std::vector<QVariant> &into, int columns)
{
    const int known = m_result ? std::min(columns, int(m_kinds.size())) : 0;
    for (int column = 0; column < known; ++column) {
        const Kind kind = m_kinds[size_t(column)];
        if (kind == Kind::SqlLayer) {
            into.push_back(m_query.value(column));
            continue;
        }
        // Only an empty text may stand for a null.
        const int size = PQgetlength(m_result, m_row, column);
        if (size == 0 && PQgetisnull(m_result, m_row, column)) {
            into.push_back(m_nulls[size_t(kind)]);
            continue;
        }
        const char *text = PQgetvalue(m_result, m_row, column);
        if (!(kind == Kind::DateTime ? appendStamp(column, text, size, into) : appendConverted(kind, text, size, into)))
            into.push_back(m_query.value(column));
    }
    for (int column = known; column < columns; ++column)
        into.push_back(m_query.value(column));
}

// A stamp repeats down a column where one job wrote many rows (the time it changed
// them all): the one before is taken again rather than made anew, which asks the time zone.
bool PostgresRows::appendStamp(int column, const char *text, int size, std::vector<QVariant> &into)
{
    if (m_lastStamps.empty())
        m_lastStamps.resize(m_kinds.size());
    LastStamp &last = m_lastStamps[size_t(column)];
    if (last.size == size && std::memcmp(last.text, text, size_t(size)) == 0) {
        into.push_back(last.value);
        return true;
    }
    if (!appendConverted(Kind::DateTime, text, size, into))
        return false;
    if (size_t(size) <= sizeof last.text) {
        std::memcpy(last.text, text, size_t(size));
        last.size = size;
        last.value = into.back();
    }
    return true;
}

// The value of a text in libpq's text form appended; false leaves it to the driver.
bool PostgresRows::appendConverted(Kind kind, const char *text, int size, std::vector<QVariant> &into) const
{
    const auto append = [&into](auto value) {
        into.emplace_back(value);
        return true;
    };
    switch (kind) {
    case Kind::Boolean: return append(text[0] == 't');
    case Kind::Text: return append(StringFromUtf8(text, size));
    case Kind::Int: {
        int value;
        return plainInteger(text, size, value) && append(value);
    }
    case Kind::LargeInt: {
        // The driver reads a number without a sign as unsigned.
        if (text[0] == '-') {
            qlonglong value;
            return plainInteger(text, size, value) && append(value);
        }
        qulonglong value;
        return plainInteger(text, size, value) && append(value);
    }
    case Kind::Double:
    case Kind::Numeric: {
        double value;
        return plainDouble(text, size, value) && append(value);
    }
    case Kind::Date: {
        const QDate day = size == 10 ? plainDate(text) : QDate();
        return day.isValid() && append(day);
    }
    case Kind::DateTime: {
        // "2026-12-21 09:05:03.25": the wall-clock time of the computer's zone, as the driver
        // makes it (a time inside a daylight-saving gap makes an invalid stamp there too).
        if (size < 19 || text[10] != ' ')
            return false;
        const QDate day = plainDate(text);
        const QTime time = plainTime(text + 11, size - 11);
        return day.isValid() && time.isValid() && append(QDateTime(day, time));
    }
    case Kind::SqlLayer:
    case Kind::Count: break;
    }
    return false;
}

} // namespace Data
