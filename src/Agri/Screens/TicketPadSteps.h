#pragma once

#include <QString>
#include <QVariant>

namespace Data {
class Dataset;
class Field;
}

// The small steps with which the agricultural screen reads master-data lists and writes the
// ticket in progress. Every write runs the screen's reaction to that column at once, before the
// writer goes on.
namespace PadSteps {

// The field's text; empty for no field.
QString TextOf(const Data::Field *field);
// A value as text converted to a whole number; 0 when it is empty or no whole number.
int IntegerOf(const QVariant &value);
int IntegerOf(const Data::Field *field);
// Sets the field (the row goes into edit state first when it is browsing).
void Set(Data::Field *field, const QVariant &value);
// Sets the field to null unless it is null already.
void ClearIfSet(Data::Field *field);
// Writes the value's text into the field only when the two texts differ (exact comparison).
void Copy(Data::Field *field, const QVariant &value);
// Whether the open list holds a row whose key column is the value's text; the list does not move.
bool Lists(Data::Dataset *list, const QString &key, const QString &value);
// A column of the list's current row; null without a list, a row or the column.
QVariant Current(Data::Dataset *list, const QString &column);
// Moves the list onto the row of that key, without regard to case; it stays where it was when no
// row has it.
void Position(Data::Dataset *list, const QString &key, const QString &value);
// The selector's list follows the value chosen: the list moves onto the row whose key is the
// value (exactly), when it holds one; else it stays.
void Follow(Data::Dataset *list, const QString &key, const QString &value);
// Puts a browsing row into edit state; a row in edit or insert state stays as it is.
void EditRow(Data::Dataset *dataset);
// An open list with at least one row.
bool HasRows(const Data::Dataset *list);

} // namespace PadSteps
