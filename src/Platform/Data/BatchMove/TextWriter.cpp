#include "Platform/Data/BatchMove/TextWriter.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "Platform/Sys/FileWriter.h"

namespace Data {

void BatchMoveTextWriter::open(const QList<BatchMoveField> &sourceFields, BatchMoveMode)
{
    if (m_fileName.isEmpty())
        throw VdError(QStringLiteral("The text writer has no file name."));
    m_fields = sourceFields;
    m_bytes.clear();
    m_open = true;
    if (m_def.withFieldNames) {
        QStringList names;
        for (const BatchMoveField &field : m_fields)
            names << quoted(field.name);
        appendLine(names);
    }
}

QString BatchMoveTextWriter::quoted(const QString &text) const
{
    if (m_def.delimiter.isNull()) {
        // Without a delimiter a value may not hold the separator or a line break.
        QString plain = text;
        plain.replace(m_def.separator, QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
        return plain;
    }
    QString inner = text;
    inner.replace(m_def.delimiter, QString(2, m_def.delimiter));
    return m_def.delimiter + inner + m_def.delimiter;
}

QString BatchMoveTextWriter::valueText(const QVariant &value, FieldType type) const
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        QString text = QString::number(value.toDouble(), 'g', 15);
        if (m_def.formatSettings.decimalSeparator != QLatin1Char('.'))
            text.replace(QLatin1Char('.'), m_def.formatSettings.decimalSeparator);
        return text;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    default: break;
    }
    if (IsNumericType(type) && !IsStringType(type))
        return value.toString();
    return quoted(value.toString());
}

void BatchMoveTextWriter::appendLine(const QStringList &texts)
{
    m_bytes += texts.join(m_def.separator).toUtf8();
    m_bytes += "\r\n";
}

BatchMoveWriteResult BatchMoveTextWriter::write(const QVariantList &values)
{
    if (!m_open)
        throw VdError(QStringLiteral("The text writer is not open."));
    QStringList texts;
    texts.reserve(m_fields.size());
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        texts << valueText(values.value(i), m_fields[i].type);
    appendLine(texts);
    return BatchMoveWriteResult::Inserted;
}

void BatchMoveTextWriter::finish()
{
    if (!m_open)
        return;
    m_open = false;
    Sys::WriteFileReplacing(m_fileName, m_bytes);
    m_bytes.clear();
}

void BatchMoveTextWriter::abort() noexcept
{
    m_open = false;
    m_bytes.clear();
}

} // namespace Data
