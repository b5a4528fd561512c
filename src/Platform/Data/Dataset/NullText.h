#pragma once

#include <QString>

// What grids, inspectors, exports and prints show for a field's null or blank value: nothing,
// unless the field is told. A column that names groups of rows (a day's totals by material) names
// the group of the rows without a value by what they lack ("No Material"), wherever the rows are
// shown by groups: tables, charts, mails and reports alike.
namespace Data {

class Field;

void SetNullText(Field *field, const QString &text);
// Empty unless told.
QString NullText(const Field *field);
// The name of the rows without a value of the field labelled so: "No Material" for "Material"
// and "Material ID" alike.
QString NoValueText(const QString &label);

} // namespace Data
