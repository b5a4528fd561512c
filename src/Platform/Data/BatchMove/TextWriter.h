#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "Platform/Data/BatchMove/BatchMoveWriter.h"
#include "Platform/Data/BatchMove/TextDataDef.h"

namespace Data {

// Writes the records of a batch move as delimited text: the field names first when the data
// definition asks for them, then one line per record, each ended by the line end (the last
// too). The file is built in memory and written whole when the run finishes, replacing the old
// one, so a failed run leaves the old file as it was and no partial file.
//
// Values:
// - texts (String, Memo, Guid) are always enclosed in the quote character, an inner one doubled;
// - numbers, dates and times are enclosed only when their text holds the separator, the quote
//   character, TAB, CR or LF; integers, booleans and blobs never;
// - a null is empty text (a text column shows two quote characters, the others nothing);
// - integers in plain digits; floats as the shortest text that reads back as the same double,
//   with the decimal separator, in plain notation, and as "1.5E-6" / "1E20" only below 0.00001
//   or with more than 18 integer digits; BCD values in the same form with the regional decimal
//   point; never a thousands separator; booleans "T" and "F";
// - dates in the short date format, times in the long time format, a date-time as both joined
//   by a blank, without the time when it is exactly midnight;
// - blobs as their bytes.
// The text is encoded in `Encoding` ("windows-1252", where a missing character becomes "?", or
// "UTF-8"), without a byte-order mark. Display formats of the source's fields play no part.
//
// Delimited records can follow a second set of value rules, that of the ticket files other
// systems read (`setQuoteRule`, `setUseDisplayFormats`, `setFloatDigits`, `setAppendToFile`):
// - field names always between two quote characters, an inner one not doubled;
// - QuoteRule::All: every value between two quote characters (a null gives two of them), an
//   inner one not doubled; QuoteRule::WhenNeeded: a value enclosed, its inner quote characters
//   doubled, only when it holds the quote character, the separator or a character from U+0001
//   to U+0020; with no quote character nothing is enclosed;
// - a null quote character or separator is written as a 0 byte;
// - texts as stored, integers in plain digits, a field's display format applied where it has
//   one; floats in plain notation with up to `floatDigits` significant digits, trailing zeros
//   dropped;
// - appending adds the lines at the end of an existing file in one write.
//
// The definition is made of Qt properties, so that a properties store keeps it by hand-editable
// keys and the property inspector can edit it. The regional settings (decimal point, short date
// and long time formats) are taken from QLocale() when the writer is made.
class BatchMoveTextWriter : public QObject, public BatchMoveWriter {
    Q_OBJECT
    Q_PROPERTY(QString Separator READ separatorText WRITE setSeparatorText)
    Q_PROPERTY(QString QuoteChar READ quoteCharText WRITE setQuoteCharText)
    Q_PROPERTY(bool WithFieldNames READ withFieldNames WRITE setWithFieldNames)
    Q_PROPERTY(QString EndOfLine READ endOfLine WRITE setEndOfLine)
    Q_PROPERTY(QString RecordFormat READ recordFormat WRITE setRecordFormat)
    Q_PROPERTY(QString Encoding READ encoding WRITE setEncoding)
    Q_PROPERTY(QString DecimalSeparator READ decimalSeparatorText WRITE setDecimalSeparatorText)
    Q_PROPERTY(QString ShortDateFormat READ shortDateFormat WRITE setShortDateFormat)
    Q_PROPERTY(QString LongTimeFormat READ longTimeFormat WRITE setLongTimeFormat)
    Q_PROPERTY(QString Fields READ fieldList WRITE setFieldList)
    Q_PROPERTY(QString FileName READ fileName WRITE setFileName)
public:
    static inline const QString Windows1252 = QStringLiteral("windows-1252");
    static inline const QString Utf8 = QStringLiteral("UTF-8");
    static inline const QString Delimited = QStringLiteral("Delimited");

    enum class QuoteRule { Texts, WhenNeeded, All };

    explicit BatchMoveTextWriter(QObject *parent = nullptr);

    // The value rules of the ticket files (see above); Texts keeps the import files' rules.
    QuoteRule quoteRule() const { return m_quoteRule; }
    void setQuoteRule(QuoteRule rule) { m_quoteRule = rule; }
    bool useDisplayFormats() const { return m_useDisplayFormats; }
    void setUseDisplayFormats(bool on) { m_useDisplayFormats = on; }
    // Significant digits of a float in plain notation; 0 for the shortest text that reads back.
    int floatDigits() const { return m_floatDigits; }
    void setFloatDigits(int digits) { m_floatDigits = digits; }
    // When on and the file exists, the run's lines are added at its end in one write (without
    // a byte-order mark); otherwise the file is replaced as a whole.
    bool appendToFile() const { return m_appendToFile; }
    void setAppendToFile(bool on) { m_appendToFile = on; }

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    TextDataDef &dataDef() { return m_def; }
    const TextDataDef &dataDef() const { return m_def; }

    // One character, or empty for none; "TAB" (or "#9", any "#<code>") names a character that an
    // ini file cannot hold as it is.
    QString separatorText() const;
    void setSeparatorText(const QString &text);
    QString quoteCharText() const;
    void setQuoteCharText(const QString &text);
    bool withFieldNames() const { return m_def.withFieldNames; }
    void setWithFieldNames(bool on) { m_def.withFieldNames = on; }
    // "CRLF", "LF" or "CR".
    QString endOfLine() const { return m_endOfLine; }
    void setEndOfLine(const QString &name) { m_endOfLine = name.trimmed().toUpper(); }
    // How a record is laid out:
    // - "Delimited" or "Custom": values between the separator, enclosed in the quote character
    //   (or in none) as the rules above give;
    // - "CommaDoubleQuote", "SemicolonDoubleQuote", "TabDoubleQuote": the same with that
    //   separator and the double quote, which the format sets (a separator or quote character
    //   set later makes the format "Custom");
    // - "FixedLength": no separator and no quotes; each value padded with blanks, or cut, to
    //   its column's width: the width the field list gives the column ("Name=Width"), else a
    //   text column's size, else its display width; numbers to the right, the rest to the left;
    // - "FieldPerLine": each value on a line of its own, an empty line after each record.
    QString recordFormat() const { return m_recordFormat; }
    void setRecordFormat(const QString &format);
    QString encoding() const { return m_encoding; }
    void setEncoding(const QString &name) { m_encoding = name.trimmed(); }
    QString decimalSeparatorText() const;
    void setDecimalSeparatorText(const QString &text);
    QString shortDateFormat() const { return m_def.formatSettings.shortDateFormat; }
    void setShortDateFormat(const QString &format) { m_def.formatSettings.shortDateFormat = format; }
    QString longTimeFormat() const { return m_def.formatSettings.timeFormat; }
    void setLongTimeFormat(const QString &format) { m_def.formatSettings.timeFormat = format; }
    // The column names of the last run, joined by ";", each with "=Width" where a width was
    // given or, for fixed-length records, used. Only the widths are read back: the columns
    // written are always those of the source.
    QString fieldList() const { return m_fieldList; }
    void setFieldList(const QString &names) { m_fieldList = names; }

    void open(const QList<BatchMoveField> &sourceFields, BatchMoveMode mode) override;
    BatchMoveWriteResult write(const QVariantList &values) override;
    void finish() override;
    void abort() noexcept override;

    // One value as this writer spells it (text values quoted; a blob as Latin-1 text).
    QString valueText(const QVariant &value, FieldType type) const;

    // The shortest text that reads back as the same double, with the given decimal point, in
    // the notation the rules above give.
    static QString floatText(double value, QChar decimalPoint);
    // Plain notation with up to `digits` significant digits, without trailing zeros or point.
    static QString fixedFloatText(double value, int digits, QChar decimalPoint);
    // The text of a regional setting: the long time format of a locale without its time zone.
    static QString longTimeFormatOf(const QLocale &locale);

private:
    enum class Kind { Text, Plain, NeedsCheck, Blob };
    enum class Layout { Delimited, FixedLength, FieldPerLine };
    static Layout layoutOf(const QString &recordFormat);
    void fixWidths();
    QString fixedText(qsizetype column, const QString &text) const;
    void writeFixedLength(const QVariantList &values);
    void writeFieldPerLine(const QVariantList &values);
    static Kind kindOf(FieldType type);
    QString plainText(const QVariant &value, FieldType type) const;
    QString quoted(const QString &text) const;
    bool needsQuotes(QStringView text) const;
    void appendQuoted(QString &out, QStringView text) const;
    void appendChecked(QString &out, QStringView text) const;
    void appendValue(QString &out, const QVariant &value, FieldType type, Kind kind) const;
    void appendText(const QString &text);
    void endLine();
    void writeTicketRecord(const QVariantList &values);
    QString ticketValueText(const QVariant &value, const BatchMoveField &field) const;
    void appendFileEnd();

    QString m_fileName;
    TextDataDef m_def;
    QString m_endOfLine = QStringLiteral("CRLF");
    QString m_recordFormat = Delimited;
    QString m_encoding = Windows1252;
    QString m_fieldList;
    QChar m_regionalDecimalPoint;
    // Fixed for one run at open().
    QList<BatchMoveField> m_fields;
    QList<Kind> m_kinds;
    Layout m_layout = Layout::Delimited;
    QList<int> m_widths; // per column, for fixed-length records
    QByteArray m_lineEnd;
    bool m_utf8 = false;
    QString m_line;
    QByteArray m_bytes;
    bool m_open = false;
    QuoteRule m_quoteRule = QuoteRule::Texts;
    bool m_useDisplayFormats = false;
    int m_floatDigits = 0;
    bool m_appendToFile = false;
};

} // namespace Data
