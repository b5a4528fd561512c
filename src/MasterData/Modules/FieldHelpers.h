#pragma once

#include <QVariant>

namespace Data {
class Dataset;
}

// Sets the field of that name in the dataset's current row, when the dataset has it and it is
// not read-only (defaults of a new row leave what a site locked alone).
void SetFieldUnlessReadOnly(Data::Dataset *dataset, const char *name, const QVariant &value);
