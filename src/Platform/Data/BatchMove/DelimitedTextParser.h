#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace Data {

// Splits a delimited text into records and values. A value that starts with the quote
// character runs to the next lone quote (a doubled quote inside stands for one) and may hold
// separators and line ends; anything else runs to the next separator or line end. Lines
// that hold nothing are skipped. LF, CRLF and CR all end a line. A quote that is never closed
// does not swallow the rest of the text: the record ends with the line it opened on, is told
// as malformed (problem()), and the next record starts on the line after.
class DelimitedTextParser {
public:
    DelimitedTextParser(const QString &text, QChar separator, QChar quote);

    // The next record's values; false at the end of the text.
    bool next(QStringList &values);
    // The last record as written, without its line end, and the line it started on (1-based).
    QString recordText() const { return m_text.mid(m_recordStart, m_recordEnd - m_recordStart); }
    int recordLine() const { return m_recordLine; }
    // Why the last record is malformed, in the user's words; empty when it is not.
    QString problem() const { return m_problem; }

private:
    bool atLineEnd(qsizetype i) const;
    qsizetype skipLineEnd(qsizetype i);
    QString readQuoted(qsizetype &i);
    qsizetype lineEndFrom(qsizetype i) const;

    const QString &m_text;
    QChar m_separator;
    QChar m_quote;
    qsizetype m_pos = 0;
    int m_line = 1;
    qsizetype m_recordStart = 0;
    qsizetype m_recordEnd = 0;
    int m_recordLine = 0;
    QString m_problem;
};

} // namespace Data
