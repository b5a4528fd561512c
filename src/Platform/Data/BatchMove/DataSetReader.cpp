/*
 * Serves the rows of an active dataset as records. `open` notes the dataset's field list and row
 * count, `readRecord` steps m_row and collects that row's values, and `close` drops what was
 * noted. `fields` asks the dataset itself, so it can be called before `open`.
 */
#include "Platform/Data/BatchMove/DataSetReader.h"

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/VdError.h"

namespace Data {

QList<BatchMoveField> BatchMoveDataSetReader::fields() const
{
    QList<BatchMoveField> list;
    if (!m_dataset)
        return list;
    for (const Field *field : m_dataset->fields())
        list << BatchMoveField{field->fieldName(), field->dataType(), field->size(), field->displayWidth(), field->displayFormat()};
    return list;
}

void BatchMoveDataSetReader::open()
{
    if (!m_dataset || !m_dataset->isActive())
        throw VdError(QStringLiteral("The dataset to read is not open."));
    m_fields = m_dataset->fields();
    m_rows = m_dataset->recordCount();
    m_row = -1;
}

bool BatchMoveDataSetReader::readRecord(QVariantList &values)
{
    // When the rows run out m_row stays on the last one, so recordText and recordNumber still tell
    // the last record read.
    if (!m_dataset || m_row + 1 >= m_rows)
        return false;
    ++m_row;
    values.clear();
    values.reserve(m_fields.size());
    for (const Field *field : m_fields)
        values << m_dataset->valueAt(m_row, field);
    return true;
}

QString BatchMoveDataSetReader::recordText() const
{
    if (!m_dataset || m_row < 0)
        return {};
    QStringList texts;
    for (const Field *field : m_fields)
        texts << m_dataset->displayTextAt(m_row, field);
    return texts.join(QLatin1Char(','));
}

void BatchMoveDataSetReader::close()
{
    m_fields.clear();
    m_rows = 0;
    m_row = -1;
}

} // namespace Data
