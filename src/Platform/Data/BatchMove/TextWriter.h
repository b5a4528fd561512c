#pragma once

#include <QByteArray>
#include <QString>

#include "Platform/Data/BatchMove/BatchMoveWriter.h"
#include "Platform/Data/BatchMove/TextDataDef.h"

namespace Data {

// Writes the records of a batch move as delimited text: the field names first when the data
// definition asks for them, then one line per record. Texts are enclosed in the delimiter (an
// inner one doubled); numbers, dates (ISO) and times stand as they are; nulls are empty. The
// file is written whole when the run finishes, so a failed run leaves the old file as it was.
class BatchMoveTextWriter : public BatchMoveWriter {
public:
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    TextDataDef &dataDef() { return m_def; }
    const TextDataDef &dataDef() const { return m_def; }

    void open(const QList<BatchMoveField> &sourceFields, BatchMoveMode mode) override;
    BatchMoveWriteResult write(const QVariantList &values) override;
    void finish() override;
    void abort() noexcept override;

    // One value as this writer spells it.
    QString valueText(const QVariant &value, FieldType type) const;

private:
    QString quoted(const QString &text) const;
    void appendLine(const QStringList &texts);

    QString m_fileName;
    TextDataDef m_def;
    QList<BatchMoveField> m_fields;
    QByteArray m_bytes;
    bool m_open = false;
};

} // namespace Data
