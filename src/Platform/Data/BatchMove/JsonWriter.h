#pragma once

#include <QJsonArray>
#include <QString>

#include "Platform/Data/BatchMove/BatchMoveWriter.h"

namespace Data {

// Writes the records of a batch move as a JSON array with one object per record, its values
// under the field names: numbers and booleans as such, dates and times as ISO texts, nulls as
// null. The file is written whole when the run finishes.
class BatchMoveJsonWriter : public BatchMoveWriter {
public:
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    void open(const QList<BatchMoveField> &sourceFields, BatchMoveMode mode) override;
    BatchMoveWriteResult write(const QVariantList &values) override;
    void finish() override;
    void abort() noexcept override;

private:
    QString m_fileName;
    QList<BatchMoveField> m_fields;
    QJsonArray m_rows;
    bool m_open = false;
};

} // namespace Data
