#pragma once

#include <QStringList>

namespace Data {
class Dataset;
}

// The summaries and charts add up net weights as the scale weighs them, in the site's weight
// unit: the columns that hold such sums say the unit in their caption ("Quantity (lb)").
// A caption that names a unit in brackets already is kept.
void ShowWeightUnitInLabels(Data::Dataset *dataset, const QStringList &fieldNames);
