#pragma once

#include <QString>
#include <memory>

#include "Platform/Data/BatchMove/BatchMoveReader.h"
#include "Platform/Data/BatchMove/TextDataDef.h"

namespace Data {

class DelimitedTextParser;

// Reads the records of a delimited text file for a batch move. The file's encoding is told by
// its byte-order mark; without one it is UTF-8 when it is valid UTF-8, else the fallback
// `encoding` (Windows-1252 unless told) when it holds no UTF-8 at all; a file that is neither
// (UTF-8 with stray bytes), or no text at all (a workbook), is refused with
// BatchMoveSourceRefused, naming the line and column of the first stray byte. A record with an
// unclosed quote, or with more values than the header names, is malformed.
// Values are handed on as their text (trimmed as the data definition says; empty ones as null),
// except where their meaning depends on the format settings: numbers with a decimal separator
// other than the point, dates and times, which are read into numbers, dates and times.
class BatchMoveTextReader : public BatchMoveReader {
public:
    BatchMoveTextReader();
    ~BatchMoveTextReader() override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // The encoding of files that are not UTF-8.
    QString encoding() const { return m_encoding; }
    void setEncoding(const QString &name) { m_encoding = name; }
    TextDataDef &dataDef() { return m_def; }
    const TextDataDef &dataDef() const { return m_def; }

    // Reads the file's layout from its first records into the data definition.
    void guessFormat() override;
    QList<BatchMoveField> fields() const override { return m_def.fields; }

    // Reads the file; raises VdError when it cannot be read.
    void open() override;
    bool readRecord(QVariantList &values) override;
    QString recordText() const override;
    int recordNumber() const override;
    void close() override;

    // The header record as the file holds it; empty without one (or before open).
    QString headerText() const { return m_headerText; }

    // The text of a file by the encoding rule above; raises BatchMoveSourceRefused.
    static QString decodeFile(const QByteArray &bytes, const QString &fallback, const QString &fileName);

private:
    QString readFile() const;
    QVariant value(const QString &text, const BatchMoveField &field) const;

    QString m_fileName;
    TextDataDef m_def;
    QString m_text;
    QString m_headerText;
    QString m_encoding;
    int m_columnCount = 0; // the header's names; 0 without a header
    std::unique_ptr<DelimitedTextParser> m_parser;
    int m_recordNumber = 0;
    QStringList m_texts; // the record being read, kept to reuse its room
};

} // namespace Data
