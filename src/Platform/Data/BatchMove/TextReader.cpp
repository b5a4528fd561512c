#include "Platform/Data/BatchMove/TextReader.h"

#include <QFile>
#include <QStringDecoder>

#include "Platform/Data/BatchMove/DelimitedTextParser.h"
#include "Platform/Data/BatchMove/TextFormatGuesser.h"
#include "Platform/Data/BatchMove/TextValueParser.h"
#include "Platform/Sys/VdError.h"
#include "Platform/Sys/Windows1252.h"

namespace Data {

BatchMoveTextReader::BatchMoveTextReader() = default;
BatchMoveTextReader::~BatchMoveTextReader() = default;

QString BatchMoveTextReader::decodeFile(const QByteArray &bytes)
{
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked, QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // The ANSI code page the text writer writes by default.
    return Sys::fromWindows1252(bytes);
}

QString BatchMoveTextReader::readFile() const
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot read %1: %2").arg(m_fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw VdError(QStringLiteral("Cannot read %1: %2").arg(m_fileName, file.errorString()));
    return decodeFile(bytes);
}

void BatchMoveTextReader::guessFormat()
{
    m_def = TextFormatGuesser::guess(readFile(), m_def);
}

void BatchMoveTextReader::open()
{
    m_text = readFile();
    m_parser = std::make_unique<DelimitedTextParser>(m_text, m_def.separator, m_def.delimiter);
    m_recordNumber = 0;
    m_headerText.clear();
    if (m_def.withFieldNames) {
        QStringList names;
        if (m_parser->next(names))
            m_headerText = m_parser->recordText();
    }
}

QVariant BatchMoveTextReader::value(const QString &raw, const BatchMoveField &field) const
{
    qsizetype from = 0;
    qsizetype to = raw.size();
    if (m_def.trimLeft)
        while (from < to && raw[from].isSpace())
            ++from;
    if (m_def.trimRight)
        while (to > from && raw[to - 1].isSpace())
            --to;
    const QString text = raw.mid(from, to - from);
    if (text.isEmpty())
        return m_def.strsEmpty2Null ? QVariant() : QVariant(QString());
    const bool readByFormat = IsDateTimeType(field.type) ||
                              ((IsFloatType(field.type) || IsBcdType(field.type)) && m_def.formatSettings.decimalSeparator != QLatin1Char('.'));
    if (!readByFormat)
        return text;
    return TextValueParser::parse(text, field.type, m_def.formatSettings);
}

bool BatchMoveTextReader::readRecord(QVariantList &values)
{
    if (!m_parser)
        return false;
    QStringList texts;
    if (!m_parser->next(texts))
        return false;
    ++m_recordNumber;
    values.clear();
    values.reserve(m_def.fields.size());
    for (qsizetype i = 0; i < m_def.fields.size(); ++i)
        values << (i < texts.size() ? value(texts[i], m_def.fields[i]) : QVariant());
    return true;
}

QString BatchMoveTextReader::recordText() const
{
    return m_parser ? m_parser->recordText() : QString();
}

int BatchMoveTextReader::recordNumber() const
{
    return m_parser && m_recordNumber > 0 ? m_parser->recordLine() : 0;
}

void BatchMoveTextReader::close()
{
    m_parser.reset();
    m_text.clear();
}

} // namespace Data
