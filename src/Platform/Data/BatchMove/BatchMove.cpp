#include "Platform/Data/BatchMove/BatchMove.h"

namespace Data {

BatchMove::BatchMove(QObject *parent) : QObject(parent) {}

void BatchMove::guessFormat()
{
    if (!m_reader)
        throw VdError(QStringLiteral("The batch move has no reader."));
    m_reader->guessFormat();
}

void BatchMove::resetCounts()
{
    m_readCount = 0;
    m_insertCount = 0;
    m_updateCount = 0;
    m_errorCount = 0;
}

QList<BatchMoveField> BatchMove::mapFields(const QList<BatchMoveField> &sourceFields)
{
    m_mappedFrom.clear();
    if (m_mappings.isEmpty())
        return sourceFields;
    QList<BatchMoveField> fields;
    for (const QString &mapping : std::as_const(m_mappings)) {
        const qsizetype equals = mapping.indexOf(QLatin1Char('='));
        const QString source = (equals < 0 ? mapping : mapping.left(equals)).trimmed();
        const QString destination = equals < 0 ? source : mapping.mid(equals + 1).trimmed();
        if (destination.isEmpty())
            throw VdError(QStringLiteral("The column mapping \"%1\" names no column.").arg(mapping));
        int from = -1;
        for (qsizetype i = 0; i < sourceFields.size() && from < 0; ++i)
            if (sourceFields[i].name.compare(source, Qt::CaseInsensitive) == 0)
                from = int(i);
        BatchMoveField field = from >= 0 ? sourceFields[from] : BatchMoveField{};
        field.name = destination;
        fields << field;
        m_mappedFrom.push_back(from);
    }
    return fields;
}

int BatchMove::execute()
{
    if (!m_reader || !m_writer)
        throw VdError(QStringLiteral("The batch move needs a reader and a writer."));
    resetCounts();
    emit progress(BatchMovePhase::Preparing);
    bool writing = false;
    try {
        if (m_reader->fields().isEmpty())
            m_reader->guessFormat();
        m_reader->open();
        m_writer->open(mapFields(m_reader->fields()), m_mode);
        writing = true;
        emit progress(BatchMovePhase::Starting);
        moveRecords();
        m_writer->finish();
        writing = false;
        emit progress(BatchMovePhase::Finishing);
    } catch (...) {
        if (writing)
            m_writer->abort();
        m_insertCount = 0;
        m_updateCount = 0;
        m_reader->close();
        emit progress(BatchMovePhase::Unpreparing);
        throw;
    }
    m_reader->close();
    emit progress(BatchMovePhase::Unpreparing);
    return writeCount();
}

void BatchMove::moveRecords()
{
    QVariantList values;
    const int interval = m_statisticsInterval > 0 ? m_statisticsInterval : 0;
    while (true) {
        bool read = false;
        try {
            if (!m_reader->readRecord(values))
                break;
            read = true;
        } catch (const BatchMoveRecordMalformed &e) {
            refuseRecord(e);
        }
        ++m_readCount;
        if (read)
            writeRecord(values);
        if (interval > 0 && m_readCount % interval == 0)
            emit progress(BatchMovePhase::Progress);
    }
}

void BatchMove::writeRecord(QVariantList &values)
{
    try {
        if (m_writeValue)
            for (qsizetype i = 0; i < values.size(); ++i)
                m_writeValue(int(i), values[i]);
        if (m_writeRecord)
            m_writeRecord(values);
        if (!m_mappedFrom.empty()) {
            QVariantList mapped;
            mapped.reserve(qsizetype(m_mappedFrom.size()));
            for (const int from : m_mappedFrom)
                mapped << (from >= 0 ? values.value(from) : QVariant());
            values = std::move(mapped);
        }
        if (m_writer->write(values) == BatchMoveWriteResult::Inserted)
            ++m_insertCount;
        else
            ++m_updateCount;
    } catch (const VdError &e) {
        refuseRecord(e);
    }
}

// Tells the error handler of the record that could not be read or written; raises the error
// being handled (it is called from its handler) unless the handler skips the record.
void BatchMove::refuseRecord(const VdError &e)
{
    BatchMoveRowError error;
    error.recordNumber = m_reader->recordNumber();
    error.recordText = m_reader->recordText();
    error.message = e.message();
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        error.nativeCode = db->nativeCode();
    error.refused = dynamic_cast<const BatchMoveRowRefused *>(&e) != nullptr || dynamic_cast<const BatchMoveRecordMalformed *>(&e) != nullptr;
    error.malformed = dynamic_cast<const BatchMoveRecordMalformed *>(&e) != nullptr;
    BatchMoveErrorAction action = BatchMoveErrorAction::Fail;
    emit this->error(error, action);
    if (action != BatchMoveErrorAction::Skip)
        throw;
    ++m_errorCount;
}

} // namespace Data
