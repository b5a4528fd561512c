#include "Platform/Data/BatchMove/TextFormatGuesser.h"

#include <QHash>
#include <QRegularExpression>

#include "Platform/Data/BatchMove/DelimitedTextParser.h"
#include "Platform/Data/BatchMove/TextValueParser.h"

namespace Data {

namespace {

const QChar separators[] = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char('|')};

// The start of the text, cut after the line that holds the sample's last record.
QString sampleOf(const QString &text)
{
    constexpr qsizetype limit = 64 * 1024;
    if (text.size() <= limit)
        return text;
    const qsizetype end = text.lastIndexOf(QLatin1Char('\n'), limit);
    return text.left(end > 0 ? end : limit);
}

QString cleaned(const QString &value)
{
    return value.trimmed();
}

} // namespace

QList<QStringList> TextFormatGuesser::sampleRecords(const QString &sample, QChar separator, QChar quote)
{
    QList<QStringList> records;
    DelimitedTextParser parser(sample, separator, quote);
    QStringList values;
    while (records.size() < SampleRecords && parser.next(values)) {
        for (QString &value : values)
            value = cleaned(value);
        records << values;
    }
    return records;
}

// A double quote wherever one opens a value; a single quote only when values are enclosed in
// it and no double quote is there; else the double quote (it does no harm where none is used).
QChar TextFormatGuesser::guessQuote(const QString &sample)
{
    static const QRegularExpression single(QStringLiteral("(^|[,;\\t|])\\s*'[^'\\n]*'\\s*($|[,;\\t|\\r\\n])"),
                                           QRegularExpression::MultilineOption);
    if (!sample.contains(QLatin1Char('"')) && single.match(sample).hasMatch())
        return QLatin1Char('\'');
    return QLatin1Char('"');
}

QChar TextFormatGuesser::guessSeparator(const QString &sample, QChar quote)
{
    QChar best = QLatin1Char(',');
    double bestShare = 0;
    int bestCount = 1;
    for (QChar separator : separators) {
        const QList<QStringList> records = sampleRecords(sample, separator, quote);
        if (records.isEmpty())
            continue;
        QHash<int, int> counts;
        for (const QStringList &record : records)
            ++counts[int(record.size())];
        int mode = 0;
        int agreeing = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > agreeing || (it.value() == agreeing && it.key() > mode)) {
                mode = it.key();
                agreeing = it.value();
            }
        }
        if (mode < 2)
            continue;
        const double share = double(agreeing) / double(records.size());
        if (share > bestShare || (share == bestShare && mode > bestCount)) {
            best = separator;
            bestShare = share;
            bestCount = mode;
        }
    }
    return best;
}

// A comma between digits is the decimal separator when the values are not separated by commas
// and no number of the sample uses a point.
QChar TextFormatGuesser::guessDecimalSeparator(const QList<QStringList> &records, QChar separator, QChar current)
{
    if (separator == QLatin1Char(','))
        return current;
    static const QRegularExpression commaNumber(QStringLiteral("^[+-]?\\d+,\\d+$"));
    static const QRegularExpression pointNumber(QStringLiteral("^[+-]?\\d*\\.\\d+$"));
    bool comma = false;
    for (const QStringList &record : records) {
        for (const QString &value : record) {
            if (pointNumber.match(value).hasMatch())
                return QLatin1Char('.');
            comma = comma || commaNumber.match(value).hasMatch();
        }
    }
    return comma ? QLatin1Char(',') : current;
}

// The narrowest type that every non-empty value of the column (from the first data record on)
// reads as.
FieldType TextFormatGuesser::guessType(const QList<QStringList> &records, int column, int firstData, const TextFormatSettings &settings)
{
    static const FieldType candidates[] = {FieldType::Integer, FieldType::LargeInt, FieldType::Float,
                                           FieldType::Date, FieldType::Time, FieldType::DateTime};
    QStringList values;
    for (int r = firstData; r < records.size(); ++r)
        if (column < records[r].size() && !records[r][column].isEmpty())
            values << records[r][column];
    if (values.isEmpty())
        return FieldType::String;
    for (FieldType type : candidates) {
        const bool all = std::all_of(values.cbegin(), values.cend(), [&](const QString &v) { return TextValueParser::fits(v, type, settings); });
        if (all)
            return type;
    }
    return FieldType::String;
}

// The first record names the fields unless it has an empty value, or a value that reads as the
// type of the values below it in a column that is not text.
bool TextFormatGuesser::firstRecordIsHeader(const QList<QStringList> &records, const QList<FieldType> &types, const TextFormatSettings &settings)
{
    if (records.isEmpty())
        return false;
    const QStringList &first = records.first();
    for (int c = 0; c < first.size(); ++c) {
        const QString &value = first[c];
        if (value.isEmpty())
            return false;
        if (records.size() == 1) {
            for (FieldType type : {FieldType::Float, FieldType::DateTime, FieldType::Date, FieldType::Time})
                if (TextValueParser::fits(value, type, settings))
                    return false;
            continue;
        }
        const FieldType type = c < types.size() ? types[c] : FieldType::String;
        if (type != FieldType::String && TextValueParser::fits(value, type, settings))
            return false;
    }
    return true;
}

TextDataDef TextFormatGuesser::guess(const QString &text, const TextDataDef &like)
{
    TextDataDef def = like;
    def.fields.clear();
    const QString sample = sampleOf(text);
    def.delimiter = guessQuote(sample);
    def.separator = guessSeparator(sample, def.delimiter);
    const QList<QStringList> records = sampleRecords(sample, def.separator, def.delimiter);
    if (records.isEmpty()) {
        def.withFieldNames = false;
        return def;
    }
    def.formatSettings.decimalSeparator = guessDecimalSeparator(records, def.separator, def.formatSettings.decimalSeparator);

    int columns = 0;
    for (const QStringList &record : records)
        columns = std::max(columns, int(record.size()));
    // Types from the records below the first decide whether the first is a header; without
    // one, the first record counts too.
    QList<FieldType> types;
    for (int c = 0; c < columns; ++c)
        types << guessType(records, c, 1, def.formatSettings);
    def.withFieldNames = firstRecordIsHeader(records, types, def.formatSettings);
    if (!def.withFieldNames)
        for (int c = 0; c < columns; ++c)
            types[c] = guessType(records, c, 0, def.formatSettings);

    const int firstData = def.withFieldNames ? 1 : 0;
    for (int c = 0; c < columns; ++c) {
        BatchMoveField field;
        field.name = def.withFieldNames && c < records.first().size() ? records.first()[c] : QString();
        field.type = types[c];
        if (field.type == FieldType::String) {
            for (int r = firstData; r < records.size(); ++r)
                if (c < records[r].size())
                    field.size = std::max(field.size, int(records[r][c].size()));
            field.size = std::max(field.size, 1);
        }
        def.fields << field;
    }
    return def;
}

} // namespace Data
