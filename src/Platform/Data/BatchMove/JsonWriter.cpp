/*
 * Gathers the records in memory as a JSON array and writes the file in one go in `finish`, so a
 * run that is aborted or never finished does not touch the file. m_open keeps the order of calls:
 * `write` throws before `open`, and `finish` does nothing then.
 */
#include "Platform/Data/BatchMove/JsonWriter.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

#include "Platform/Sys/Files/FileWriter.h"

namespace Data {

namespace {

QJsonValue jsonValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    default: return value.toString();
    }
}

} // namespace

void BatchMoveJsonWriter::open(const QList<BatchMoveField> &sourceFields, BatchMoveMode)
{
    if (m_fileName.isEmpty())
        throw VdError(QStringLiteral("The JSON writer has no file name."));
    m_fields = sourceFields;
    m_rows = QJsonArray();
    m_open = true;
}

BatchMoveWriteResult BatchMoveJsonWriter::write(const QVariantList &values)
{
    if (!m_open)
        throw VdError(QStringLiteral("The JSON writer is not open."));
    QJsonObject row;
    // value(i) gives an invalid QVariant past the end of the list, so a short record still has all
    // its fields, the missing ones as null.
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        row.insert(m_fields[i].name, jsonValue(values.value(i)));
    m_rows.append(row);
    // There is no row to match against, whatever the mode, so a record counts as inserted.
    return BatchMoveWriteResult::Inserted;
}

void BatchMoveJsonWriter::finish()
{
    if (!m_open)
        return;
    // Cleared before the file is written, so the writer is closed even if that throws.
    m_open = false;
    const QByteArray bytes = QJsonDocument(m_rows).toJson(QJsonDocument::Indented);
    m_rows = QJsonArray();
    Sys::WriteFileReplacing(m_fileName, bytes);
}

void BatchMoveJsonWriter::abort() noexcept
{
    m_open = false;
    m_rows = QJsonArray();
}

} // namespace Data
