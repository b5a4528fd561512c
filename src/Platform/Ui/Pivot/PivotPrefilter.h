#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace Data {
class Dataset;
class Field;
class FilterExpression;
} // namespace Data

namespace Ui {

class PivotField;

// A pivot's prefilter compiled over its dataset: the names in the text are the dataset's
// fields, or the captions of the pivot's fields.
class PivotPrefilter {
public:
    // Raises VdError for a text that does not compile or names an unknown field.
    PivotPrefilter(const QString &text, Data::Dataset *dataset, const QList<PivotField *> &fields);
    ~PivotPrefilter();

    // Whether the dataset's row (in its view) passes; every row passes an empty prefilter.
    bool passes(int row) const;

private:
    Data::Dataset *m_dataset;
    std::vector<const Data::Field *> m_referenced;
    std::unique_ptr<Data::FilterExpression> m_expression;
};

} // namespace Ui
