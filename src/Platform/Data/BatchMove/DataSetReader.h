#pragma once

#include <QPointer>

#include "Platform/Data/BatchMove/BatchMoveReader.h"

namespace Data {

class Dataset;
class Field;

// Reads the rows of an open dataset for a batch move, as the dataset shows them (its filter and
// order), without moving its cursor. Fields are the dataset's own, in their order.
class BatchMoveDataSetReader : public BatchMoveReader {
public:
    Dataset *dataSet() const { return m_dataset; }
    void setDataSet(Dataset *dataset) { m_dataset = dataset; }

    QList<BatchMoveField> fields() const override;
    void open() override;
    bool readRecord(QVariantList &values) override;
    QString recordText() const override;
    int recordNumber() const override { return m_row + 1; }
    void close() override;

private:
    QPointer<Dataset> m_dataset;
    QList<Field *> m_fields;
    int m_row = -1;
    int m_rows = 0;
};

} // namespace Data
