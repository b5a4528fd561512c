#pragma once

#include <QString>

namespace Data {
class Dataset;
}

namespace Ui {

class GridTableView;

// The view's filter as a dataset filter (see Data::FilterExpression) over the dataset's rows:
// each condition becomes the values of its field in the rows whose shown text passes it, so
// that the dataset keeps exactly the rows the view shows. Read it while the dataset is not
// filtered, or the values of the rows filtered out are missing. Empty without a condition.
QString GridFilterAsDatasetFilter(const GridTableView *view, Data::Dataset *dataset);

} // namespace Ui
