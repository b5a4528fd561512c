/*
 * Cuts an SQL text into tokens in one forward pass, so that semicolons, keywords and question
 * marks inside strings, quoted names and comments are not taken for code. run() calls step() until
 * the text ends or something is left open; step() picks a reader by the character at m_pos, and
 * the reader moves m_pos past what it read. Comments and quotes are tested first, as their openers
 * would otherwise come out as symbols. Both entry points share this pass and differ only in which
 * tokens are kept.
 */
#include "Platform/Data/ReadOnly/SqlTokenizer.h"

namespace Data {

bool IsSqlWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// Digits and "$" continue a name but cannot start one: a$1 is one word, while 1a is read as a
// number.
bool IsSqlWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

namespace {

// Serves a single run(), which moves the result out, and refers to the caller's text, which must
// outlive it.
class Tokenizer {
public:
    Tokenizer(const QString &text, Engine engine, bool markersOnly) : m_text(text), m_engine(engine), m_markersOnly(markersOnly) {}

    SqlTokens run()
    {
        // A reader that finds no end sets unclosed and leaves m_pos where it was, so without the
        // second test the loop would never finish.
        while (m_pos < m_text.size() && m_result.unclosed.isEmpty())
            step();
        if (m_result.unclosed.isEmpty() && m_executableComment)
            m_result.unclosed = QStringLiteral("a comment");
        return std::move(m_result);
    }

private:
    bool mysql() const { return m_engine == Engine::MySQL; }
    bool postgres() const { return m_engine == Engine::PostgreSQL; }
    QChar at(qsizetype pos) const { return pos < m_text.size() ? m_text.at(pos) : QChar(); }
    QChar peek(qsizetype offset = 1) const { return at(m_pos + offset); }

    void step()
    {
        const QChar c = m_text.at(m_pos);
        if (c.isSpace()) {
            ++m_pos;
        } else if (c == QLatin1Char('-') && peek() == QLatin1Char('-') && lineCommentAfterDashes()) {
            skipLine();
        } else if (c == QLatin1Char('#') && mysql()) {
            skipLine();
        } else if (c == QLatin1Char('/') && peek() == QLatin1Char('*')) {
            blockComment();
        } else if (c == QLatin1Char('*') && peek() == QLatin1Char('/') && m_executableComment) {
            m_executableComment = false; // the end of a /*! ... */ whose inside was read as code
            m_pos += 2;
        } else if (c == QLatin1Char('\'')) {
            quoted(SqlToken::Kind::String, QLatin1Char('\''), backslashEscapes());
        } else if (c == QLatin1Char('"')) {
            quoted(SqlToken::Kind::QuotedName, QLatin1Char('"'), false);
        } else if (c == QLatin1Char('`') && !postgres()) {
            quoted(SqlToken::Kind::QuotedName, QLatin1Char('`'), false);
        } else if (c == QLatin1Char('[') && bracketsQuote()) {
            quoted(SqlToken::Kind::QuotedName, QLatin1Char(']'), false);
        } else if (c == QLatin1Char('$') && postgres() && dollarQuote()) {
            // read as a string
        } else if (IsSqlWordStart(c)) {
            word();
        } else if (c.isDigit() || (c == QLatin1Char('.') && peek().isDigit())) {
            number();
        } else if (c == QLatin1Char('?')) {
            add(SqlToken::Kind::Marker, m_pos, 1);
            ++m_pos;
        } else {
            symbol();
        }
    }

    // MySQL reads "--" as a comment only when a blank or a control character follows.
    bool lineCommentAfterDashes() const
    {
        if (!mysql())
            return true;
        const QChar next = peek(2);
        return next.isNull() || next.isSpace() || next.unicode() < 32;
    }

    // Called while m_pos still stands on the quote. On PostgreSQL, in E'a' the word ends at 1 and
    // the quote is at 1, so backslashes escape; in E 'a' the quote is at 2 and they do not.
    bool backslashEscapes() const
    {
        if (mysql())
            return true;
        // PostgreSQL's escape string: E'...' (the E written right before the quote).
        return postgres() && m_lastIsE && m_lastEnd == m_pos;
    }

    bool bracketsQuote() const
    {
        return m_engine == Engine::SQLite || m_engine == Engine::MSSQL || m_engine == Engine::ASA || m_engine == Engine::Other;
    }

    void skipLine()
    {
        const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos);
        m_pos = end < 0 ? m_text.size() : end + 1;
    }

    void blockComment()
    {
        // MySQL runs what stands inside "/*!" (and MariaDB inside "/*M!"), after an optional
        // version number: it is read as code.
        if (mysql() && !m_executableComment) {
            qsizetype p = m_pos + 2;
            if (at(p) == QLatin1Char('M') && at(p + 1) == QLatin1Char('!'))
                ++p;
            if (at(p) == QLatin1Char('!')) {
                ++p;
                while (at(p).isDigit())
                    ++p;
                m_pos = p;
                m_executableComment = true;
                return;
            }
        }
        int depth = 0;
        qsizetype p = m_pos;
        while (p < m_text.size()) {
            if (at(p) == QLatin1Char('/') && at(p + 1) == QLatin1Char('*') && (depth == 0 || postgres())) {
                ++depth;
                p += 2;
            } else if (at(p) == QLatin1Char('*') && at(p + 1) == QLatin1Char('/')) {
                p += 2;
                if (--depth == 0) {
                    m_pos = p;
                    return;
                }
            } else {
                ++p;
            }
        }
        m_result.unclosed = QStringLiteral("a comment");
    }

    void quoted(SqlToken::Kind kind, QChar closing, bool backslash)
    {
        const qsizetype start = m_pos;
        qsizetype p = m_pos + 1;
        while (p < m_text.size()) {
            const QChar c = m_text.at(p);
            if (backslash && c == QLatin1Char('\\')) {
                // The escaped character is passed unseen, so \' does not close the string. A
                // backslash at the very end moves p beyond the text, which leaves the string
                // unclosed.
                p += 2;
            } else if (c == closing) {
                if (at(p + 1) == closing && closing != QLatin1Char(']')) {
                    p += 2; // a doubled quote stands for itself
                } else {
                    m_pos = p + 1;
                    // The token keeps its quotes: 'it''s' is one string of length 7.
                    add(kind, start, m_pos - start);
                    return;
                }
            } else {
                ++p;
            }
        }
        m_result.unclosed = kind == SqlToken::Kind::String ? QStringLiteral("a string") : QStringLiteral("a quoted name");
    }

    // $$ ... $$ or $tag$ ... $tag$; false when the "$" opens none ($1, a name's own "$").
    bool dollarQuote()
    {
        if (m_pos > 0 && IsSqlWordChar(m_text.at(m_pos - 1)))
            return false;
        qsizetype end = m_pos + 1;
        // A false return leaves m_pos alone, and step() then reads the "$" as a symbol: $1 becomes
        // "$" and the number 1.
        if (at(end).isDigit())
            return false;
        while (end < m_text.size() && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == QLatin1Char('_')))
            ++end;
        if (at(end) != QLatin1Char('$'))
            return false;
        const QString tag = m_text.mid(m_pos, end - m_pos + 1);
        // In $a$x;y$a$ the tag is $a$, the search starts at 3 and finds the closing tag at 6, so
        // one string of length 9 is added and its ";" ends no statement.
        const qsizetype close = m_text.indexOf(tag, end + 1);
        if (close < 0) {
            m_result.unclosed = QStringLiteral("a string");
            return true;
        }
        add(SqlToken::Kind::String, m_pos, close + tag.size() - m_pos);
        m_pos = close + tag.size();
        return true;
    }

    void word()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && IsSqlWordChar(m_text.at(m_pos)))
            ++m_pos;
        add(SqlToken::Kind::Word, start, m_pos - start);
    }

    void number()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            // Keeps 1e-5 as one number, while 1-5 gives a number, a symbol and a number.
            const bool exponentSign = (c == QLatin1Char('+') || c == QLatin1Char('-')) && m_pos > start
                && (m_text.at(m_pos - 1) == QLatin1Char('e') || m_text.at(m_pos - 1) == QLatin1Char('E'));
            if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') || exponentSign))
                break;
            ++m_pos;
        }
        add(SqlToken::Kind::Number, start, m_pos - start);
    }

    void symbol()
    {
        const qsizetype start = m_pos;
        const QChar c = m_text.at(m_pos);
        const QChar next = peek();
        // ":=" must come out whole for the check that refuses setting a variable on MySQL, and
        // "::" whole so that its second colon is not paired with a following "=". Other operators
        // come out one character at a time.
        const bool pair = (c == QLatin1Char(':') && (next == QLatin1Char('=') || next == QLatin1Char(':')));
        m_pos += pair ? 2 : 1;
        add(SqlToken::Kind::Symbol, start, m_pos - start);
    }

    void add(SqlToken::Kind kind, qsizetype start, qsizetype length)
    {
        // Noted before the early return below, since a markers-only pass must recognise E'...'
        // too: otherwise a \' in it would seem to end the string, and a "?" after it could be
        // numbered wrongly.
        m_lastIsE = kind == SqlToken::Kind::Word && length == 1 && m_text.at(start).toUpper() == QLatin1Char('E');
        m_lastEnd = start + length;
        if (m_markersOnly && kind != SqlToken::Kind::Marker)
            return;
        SqlToken token;
        token.kind = kind;
        token.start = start;
        token.length = length;
        token.text = kind == SqlToken::Kind::Word ? m_text.mid(start, length).toUpper() : m_text.mid(start, length);
        m_result.tokens.push_back(std::move(token));
    }

    const QString &m_text;
    Engine m_engine;
    // Only the markers are kept (the rest is read to know where they stand).
    bool m_markersOnly = false;
    // The last token read: a word "E" that ends where a quote starts opens an escape string.
    bool m_lastIsE = false;
    qsizetype m_lastEnd = -1;
    qsizetype m_pos = 0;
    bool m_executableComment = false;
    SqlTokens m_result;
};

} // namespace

SqlTokens TokenizeSql(const QString &text, Engine engine)
{
    return Tokenizer(text, engine, false).run();
}

SqlTokens TokenizeSqlMarkers(const QString &text, Engine engine)
{
    return Tokenizer(text, engine, true).run();
}

} // namespace Data
