#pragma once

#include <QString>
#include <QVariant>

namespace Data {
class Dataset;
}

// Sets the field of that name in the dataset's current row, when the dataset has it and it is
// not read-only (defaults of a new row leave what a site locked alone).
void SetFieldUnlessReadOnly(Data::Dataset *dataset, const char *name, const QVariant &value);

// The text of the field of that name in the dataset's current row; empty when the dataset is
// closed or empty or has no such field.
QString CurrentRowText(const Data::Dataset *dataset, const char *name);
