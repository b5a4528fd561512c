#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace Data {

// The data type of a field or parameter.
enum class FieldType {
    Unknown,
    String,
    Memo,
    Guid,
    Boolean,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    Currency,
    Bcd,
    FmtBcd,
    Date,
    Time,
    DateTime,
    TimeStamp,
    Blob,
};

QString FieldTypeName(FieldType type);
FieldType FieldTypeFromName(const QString &name); // Unknown for a name it does not know

bool IsStringType(FieldType type);   // String, Memo, Guid
bool IsIntegerType(FieldType type);  // SmallInt, Integer, LargeInt
bool IsFloatType(FieldType type);    // Float, Currency
bool IsBcdType(FieldType type);      // Bcd, FmtBcd
bool IsNumericType(FieldType type);  // integer, float and BCD types
bool IsDateTimeType(FieldType type); // Date, Time, DateTime, TimeStamp

// The Qt type that values of the field type are kept as.
QMetaType MetaTypeOf(FieldType type);

// The field type for a value kept by QtSql.
FieldType FieldTypeOfMetaType(QMetaType type);
// The type of a column that only its values can type (an SQLite expression has no declared type,
// and the driver types it by the first value it reads), once it has read `value`: a null tells
// nothing, the first value gives the type, a fraction makes a whole number a float, and a whole
// number beyond 32 bits makes an integer a large one. Any other type stays as it is.
FieldType TypeWidenedByValue(FieldType type, const QVariant &value);

// Converts a value to the field type's Qt type. A null or invalid value gives a null value of
// the type; a value that cannot be converted sets *ok to false.
QVariant ConvertValue(const QVariant &value, FieldType type, bool *ok = nullptr);

// Reads the date and time texts that SQLite keeps ("2024-03-05", "2024-03-05 06:00:00",
// "2024-03-05T06:00:00.250", "06:00"). Invalid results for other texts.
QDateTime ParseDateTimeText(QStringView text);
// The day and the wall-clock time of such a text (midnight for a day alone), without the local
// moment they make, which asks the time zone; false where ParseDateTimeText gives no valid one.
bool ParseDateTimeParts(QStringView text, QDate &date, QTime &time);
QTime ParseTimeText(QStringView text);

// The text form in which SQLite keeps dates and times: "yyyy-MM-dd HH:mm:ss", with milliseconds
// only when there are some, so that texts compare in time order.
QString DateTimeText(const QDateTime &value);

} // namespace Data
