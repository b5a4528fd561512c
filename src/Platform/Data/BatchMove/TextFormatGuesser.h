#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "Platform/Data/BatchMove/TextDataDef.h"

namespace Data {

// Works out the layout of a delimited text from its first records: the quote character, the
// separator (comma, semicolon, tab or bar: the one that splits the records into the most equal
// numbers of values), whether the first record holds the field names (it does unless it reads
// like the records below it), the decimal separator, and each field's type (whole number,
// number, date and time, date, time, else text) with the names of the first record.
class TextFormatGuesser {
public:
    // At most this many records are looked at.
    static constexpr int SampleRecords = 100;

    // The layout of the text; the format settings given are kept where the text does not
    // show otherwise.
    static TextDataDef guess(const QString &text, const TextDataDef &like = {});

private:
    static QChar guessQuote(const QString &sample);
    static QChar guessSeparator(const QString &sample, QChar quote);
    static QList<QStringList> sampleRecords(const QString &sample, QChar separator, QChar quote);
    static QChar guessDecimalSeparator(const QList<QStringList> &records, QChar separator, QChar current);
    static FieldType guessType(const QList<QStringList> &records, int column, int firstData, const TextFormatSettings &settings);
    static bool firstRecordIsHeader(const QList<QStringList> &records, const QList<FieldType> &types, const TextFormatSettings &settings);
};

} // namespace Data
