/*
 * Loads a delimited text file into memory, decodes it and hands it out record by record to a batch
 * move. Opening builds a parser over the whole text and, if the data definition asks for it, takes
 * the first record as the header, whose number of names then limits the values of the later
 * records. A read pulls the next record from the parser, checks it and converts its texts by
 * position with the fields and format settings of the same definition. Guessing the format
 * replaces that definition, so it belongs before opening, which passes the separator and quote
 * character on to the parser.
 */
#include "Platform/Data/BatchMove/TextReader.h"

#include <QDir>
#include <QFile>

#include "Platform/Data/BatchMove/DelimitedTextParser.h"
#include "Platform/Data/BatchMove/TextFormatGuesser.h"
#include "Platform/Data/BatchMove/TextValueParser.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Files/TextEncoding.h"

namespace Data {

BatchMoveTextReader::BatchMoveTextReader() = default;
BatchMoveTextReader::~BatchMoveTextReader() = default;

QString BatchMoveTextReader::decodeFile(const QByteArray &bytes, const QString &fallback, const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    // UTF-16 holds a zero byte in each plain Latin letter, so a text with one of its byte-order
    // marks must skip the zero-byte test below.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    // A workbook, an archive or a program holds bytes no text file holds.
    if (!utf16 && (bytes.startsWith("PK\x03\x04") || bytes.left(64 * 1024).contains('\0')))
        throw BatchMoveSourceRefused(
            QStringLiteral("The file %1 is not a text file (it may be a workbook); save it as CSV text and import that file.").arg(shown));
    const QString encoding = fallback.isEmpty() ? Sys::TextEncodingName::Windows1252 : fallback;
    const Sys::DecodedText decoded = Sys::DecodeText(bytes, encoding);
    if (!decoded.ok())
        throw BatchMoveSourceRefused(QStringLiteral("The text at %1 is neither UTF-8 nor %2, in the file %3. Save the file as UTF-8 "
                                                    "and import it again.")
                                         .arg(decoded.position(), encoding, shown));
    return decoded.text;
}

QString BatchMoveTextReader::readFile() const
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot read %1: %2").arg(m_fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll gives back what it got even when reading fails half way; without this check a
    // cut-off file would pass for a complete one.
    if (file.error() != QFileDevice::NoError)
        throw VdError(QStringLiteral("Cannot read %1: %2").arg(m_fileName, file.errorString()));
    return decodeFile(bytes, m_encoding, m_fileName);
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
    m_columnCount = 0;
    if (m_def.withFieldNames) {
        QStringList names;
        // With an empty text there is no header and the count stays 0, which switches off the
        // check for surplus values in readRecord.
        if (m_parser->next(names)) {
            m_headerText = m_parser->recordText();
            m_columnCount = int(names.size());
        }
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
    // Blanks that were trimmed away count as nothing, so with trimming on a value of three blanks
    // becomes null or an empty text.
    if (text.isEmpty())
        return m_def.strsEmpty2Null ? QVariant() : QVariant(QString());
    // With a decimal comma "1,5" in a float field is read here into 1.5, while with a decimal
    // point "1.5" goes on as text.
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
    QStringList &texts = m_texts;
    texts.clear();
    if (!m_parser->next(texts))
        return false;
    // Counted before the checks that throw, so that recordNumber has a line to give for a
    // malformed record too.
    ++m_recordNumber;
    // The batch move tells the line (recordNumber) beside the reason.
    if (!m_parser->problem().isEmpty())
        throw BatchMoveRecordMalformed(m_parser->problem());
    // Fewer values leave the last columns empty, as files that drop trailing empty values have
    // it; more would lose a value or put the others into the wrong columns.
    if (m_columnCount > 0 && texts.size() > m_columnCount)
        throw BatchMoveRecordMalformed(
            QStringLiteral("The line holds %1 values, but the first line names %2 columns.").arg(texts.size()).arg(m_columnCount));
    values.clear();
    values.reserve(m_def.fields.size());
    // With three fields and the texts "a" and "b" the third value is null; texts beyond the last
    // field are not handed on.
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
    // The count only tells whether a data record was read, so the result is 0 after the header
    // alone and the parser's line from then on.
    return m_parser && m_recordNumber > 0 ? m_parser->recordLine() : 0;
}

void BatchMoveTextReader::close()
{
    m_parser.reset();
    m_text.clear();
}

} // namespace Data
