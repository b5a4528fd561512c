#pragma once

#include <QStringList>

namespace Data {
class Dataset;
}

// The summaries and charts add up the net weights the tickets store, in the database's weight
// unit: the columns that hold such sums say the unit in their caption ("Quantity (lb)").
// A caption that names a unit in brackets already is kept.
void ShowWeightUnitInLabels(Data::Dataset *dataset, const QStringList &fieldNames);
