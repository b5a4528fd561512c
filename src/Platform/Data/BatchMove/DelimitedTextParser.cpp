#include "Platform/Data/BatchMove/DelimitedTextParser.h"

namespace Data {

DelimitedTextParser::DelimitedTextParser(const QString &text, QChar separator, QChar quote)
    : m_text(text), m_separator(separator), m_quote(quote)
{
}

bool DelimitedTextParser::atLineEnd(qsizetype i) const
{
    return i >= m_text.size() || m_text[i] == QLatin1Char('\n') || m_text[i] == QLatin1Char('\r');
}

// Moves past the line end at i; counts the line.
qsizetype DelimitedTextParser::skipLineEnd(qsizetype i)
{
    if (i >= m_text.size())
        return i;
    if (m_text[i] == QLatin1Char('\r') && i + 1 < m_text.size() && m_text[i + 1] == QLatin1Char('\n'))
        ++i;
    ++m_line;
    return i + 1;
}

// A quoted value from its opening quote at i; i ends after the closing quote.
QString DelimitedTextParser::readQuoted(qsizetype &i)
{
    QString value;
    const qsizetype opened = i;
    const int lineOfQuote = m_line;
    // The value is taken a run at a time, from the quote to the next doubled quote or the
    // closing one, rather than character by character.
    qsizetype run = i + 1;
    for (++i; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (c == m_quote) {
            value += QStringView(m_text).mid(run, i - run);
            if (i + 1 < m_text.size() && m_text[i + 1] == m_quote) {
                // A doubled quote is one quote of the value: the second starts the next run.
                run = i + 1;
                ++i;
                continue;
            }
            ++i;
            return value;
        }
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(i + 1 < m_text.size() && m_text[i + 1] == QLatin1Char('\n'))))
            ++m_line;
    }
    // Never closed: the value is what its own line holds after the quote, and the record ends
    // with that line.
    m_line = lineOfQuote;
    const qsizetype end = lineEndFrom(opened);
    qsizetype lineStart = opened;
    while (lineStart > 0 && m_text[lineStart - 1] != QLatin1Char('\n') && m_text[lineStart - 1] != QLatin1Char('\r'))
        --lineStart;
    m_problem = QStringLiteral("The quote opened in column %1 is never closed.").arg(opened - lineStart + 1);
    i = end;
    return m_text.mid(opened + 1, end - opened - 1);
}

qsizetype DelimitedTextParser::lineEndFrom(qsizetype i) const
{
    while (!atLineEnd(i))
        ++i;
    return i;
}

bool DelimitedTextParser::next(QStringList &values)
{
    values.clear();
    // Lines that hold nothing (or only blanks) are no records.
    while (m_pos < m_text.size()) {
        qsizetype i = m_pos;
        while (i < m_text.size() && (m_text[i] == QLatin1Char(' ') || m_text[i] == QLatin1Char('\t')) && m_text[i] != m_separator)
            ++i;
        if (!atLineEnd(i))
            break;
        if (i >= m_text.size()) {
            m_pos = i;
            break;
        }
        m_pos = skipLineEnd(i);
    }
    if (m_pos >= m_text.size())
        return false;

    m_recordStart = m_pos;
    m_recordLine = m_line;
    m_problem.clear();
    qsizetype i = m_pos;
    while (true) {
        // Blanks before a quoted value belong to no value.
        qsizetype start = i;
        while (start < m_text.size() && m_text[start] == QLatin1Char(' ') && m_separator != QLatin1Char(' '))
            ++start;
        QString value;
        if (!m_quote.isNull() && start < m_text.size() && m_text[start] == m_quote) {
            i = start;
            value = readQuoted(i);
            // What follows the closing quote up to the separator stays with the value.
            const qsizetype rest = i;
            while (!atLineEnd(i) && m_text[i] != m_separator)
                ++i;
            value += QStringView(m_text).mid(rest, i - rest).trimmed();
        } else {
            const qsizetype from = i;
            while (!atLineEnd(i) && m_text[i] != m_separator)
                ++i;
            value = m_text.mid(from, i - from);
        }
        values << value;
        if (i < m_text.size() && m_text[i] == m_separator) {
            ++i;
            continue;
        }
        break;
    }
    m_recordEnd = i;
    m_pos = skipLineEnd(i);
    return true;
}

} // namespace Data
