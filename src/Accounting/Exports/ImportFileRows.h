#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Data {
class Dataset;
class Field;
class MemTable;
} // namespace Data

// The staging rows of the multi-record import files: memory tables of text columns ColA, ColB
// ... that hold each line of the file as it will be written, filled from query columns read by
// position in their plain text form.
namespace ImportFileRows {

// Gives the table one text column per width, named ColA, ColB ... in order.
void DefineColumns(Data::MemTable *table, const QList<int> &widths);

// Appends and posts one row: each value as the file's code page spells it and cut to the first
// characters its column holds; columns without a value stay empty.
void AppendRow(Data::MemTable *table, const QStringList &values);

// A value as an import file carries it: text unchanged, whole numbers in decimal digits,
// decimals in their shortest plain form with the locale's decimal point, dates in the locale's
// short date format (with its long time, without the zone, when there is a time of day), times
// in the long time format; null as empty.
QString PlainText(const Data::Field *field, const QLocale &locale = QLocale());

// The plain text of the current row's column at that position; raises VdError, naming the
// dataset, when it has no such column.
QString PlainTextAt(const Data::Dataset *dataset, int position, const QLocale &locale = QLocale());

// Reads a date written in the locale's short date format. A two-digit year is the year within
// 50 years of today. Raises VdError for a text that is no date.
QDate ReadShortDate(const QString &text, const QLocale &locale = QLocale(), const QDate &today = QDate::currentDate());

} // namespace ImportFileRows
