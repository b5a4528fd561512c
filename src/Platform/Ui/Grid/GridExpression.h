#pragma once

#include <QString>
#include <QVariant>

namespace Data {
class Dataset;
}

namespace Ui {

// The value of a column expression over one dataset row: numbers, fields named by their display
// labels in brackets ("[Quantity]", letter case ignored), + - * /, parentheses, ABS(x) and
// ROUND(x, digits). A null value, an unknown label or a malformed expression gives a null result.
QVariant EvaluateGridExpression(const QString &expression, Data::Dataset *dataset, int row);

} // namespace Ui
