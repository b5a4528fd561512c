/*
 * Cuts a script into single statements and executes them in turn on a connection. The splitter
 * reads the text once, steps over quotes and comments whole, and counts BEGIN and CASE against END
 * inside a statement that creates or alters a routine, so that the semicolons of its body do not
 * cut it. RunSqlScript splits the whole script before it executes anything, and it stops with
 * SqlScriptError at the first statement that fails. It neither begins nor ends a transaction
 * itself.
 */
#include "Platform/Data/Sql/SqlScript.h"

#include "Platform/Data/Sql/Connection.h"

#include <QSqlError>
#include <QSqlQuery>

#include "Platform/Data/ReadOnly/SqlTokenizer.h"

namespace Data {
namespace {

const auto isWordStart = IsSqlWordStart;
const auto isWordChar = IsSqlWordChar;

// Splits a script while it is read once from the start. Words outside quotes and comments are
// looked at for two things: the head of the statement (does it create a routine whose body
// holds ";"?) and, inside such a statement, the BEGIN/CASE ... END nesting of that body.
class ScriptSplitter {
public:
    // Keeps a reference, so the script must outlive the splitter.
    explicit ScriptSplitter(const QString &script) : m_text(script) {}

    QStringList split()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            // Comments and quotes are tested before the semicolon, so one inside them cannot end a
            // statement.
            if (c == QLatin1Char('-') && peek(1) == QLatin1Char('-'))
                skipTo(QStringLiteral("\n"), false);
            else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('*'))
                skipTo(QStringLiteral("*/"), false, 2);
            else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
                skipTo(QString(c), true, 1);
            else if (c == QLatin1Char('['))
                skipTo(QStringLiteral("]"), true, 1);
            else if (c == QLatin1Char('$') && skipDollarQuote())
                continue;
            else if (isWordStart(c) && (m_pos == 0 || !isWordChar(m_text.at(m_pos - 1))))
                readWord();
            else if (c == QLatin1Char(';') && m_depth == 0)
                endStatement(m_pos + 1);
            else {
                if (!c.isSpace())
                    m_significant = true;
                ++m_pos;
            }
        }
        // The last statement needs no semicolon.
        endStatement(m_pos);
        return m_statements;
    }

private:
    QChar peek(qsizetype offset) const
    {
        return m_pos + offset < m_text.size() ? m_text.at(m_pos + offset) : QChar();
    }

    // Moves past the closing text (or to the end of the script when it never comes).
    void skipTo(const QString &closing, bool significant, qsizetype openingLength = 2)
    {
        if (significant)
            m_significant = true;
        // The opening is left out of the search, or a quote would be its own closing. A doubled
        // quote needs no special case: 'it''s' is read as 'it' and then 's', which ends at the
        // same place.
        const qsizetype end = m_text.indexOf(closing, m_pos + openingLength);
        m_pos = end < 0 ? m_text.size() : end + closing.size();
    }

    // A PostgreSQL dollar quote, $$ or $tag$; false when the "$" starts none.
    bool skipDollarQuote()
    {
        if (m_pos > 0 && isWordChar(m_text.at(m_pos - 1)))
            return false;
        qsizetype end = m_pos + 1;
        while (end < m_text.size() && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == QLatin1Char('_')))
            ++end;
        // A tag may not start with a digit, so "$1" is not read as a quote.
        if (end >= m_text.size() || m_text.at(end) != QLatin1Char('$') || (end > m_pos + 1 && m_text.at(m_pos + 1).isDigit()))
            return false;
        const QString tag = m_text.mid(m_pos, end - m_pos + 1);
        // For "$fn$" the position moves to the second "$", so the search for the closing tag
        // starts right behind the opening one.
        m_pos = end;
        skipTo(tag, true, 1);
        return true;
    }

    void readWord()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isWordChar(m_text.at(m_pos)))
            ++m_pos;
        m_significant = true;
        const QString word = m_text.mid(start, m_pos - start).toUpper();
        // Only the first eight words are kept, so the word that makes the statement a routine must
        // be among them.
        if (m_head.size() < 8)
            m_head.append(word);
        if (m_head.size() <= 8 && !m_routine)
            m_routine = isRoutineHead();
        // Outside a routine nothing is counted, so the "BEGIN;" of a transaction ends at its
        // semicolon.
        if (!m_routine)
            return;
        // In "BEGIN IF a THEN b; END IF; END;" BEGIN raises the depth to 1, "END IF" leaves it and
        // the last END brings it to 0, so only the final semicolon ends the statement. CASE counts
        // because a CASE expression closes with a bare END.
        if (word == QLatin1String("BEGIN") || word == QLatin1String("CASE"))
            ++m_depth;
        else if (word == QLatin1String("END") && m_depth > 0 && !closesOtherBlock())
            --m_depth;
    }

    // "END IF", "END LOOP" ... close blocks that were never counted as opened.
    bool closesOtherBlock() const
    {
        // Looks ahead with its own index; m_pos stays, and the split loop reads the next word as
        // usual.
        qsizetype p = m_pos;
        while (p < m_text.size() && m_text.at(p).isSpace())
            ++p;
        qsizetype e = p;
        while (e < m_text.size() && isWordChar(m_text.at(e)))
            ++e;
        const QString next = m_text.mid(p, e - p).toUpper();
        return next == QLatin1String("IF") || next == QLatin1String("LOOP") || next == QLatin1String("WHILE")
            || next == QLatin1String("REPEAT");
    }

    // CREATE [OR REPLACE | OR ALTER] [TEMP | TEMPORARY] [DEFINER ...] TRIGGER | PROCEDURE | FUNCTION | EVENT
    bool isRoutineHead() const
    {
        if (m_head.isEmpty() || (m_head.first() != QLatin1String("CREATE") && m_head.first() != QLatin1String("ALTER")))
            return false;
        static const QStringList modifiers = {QStringLiteral("OR"), QStringLiteral("REPLACE"), QStringLiteral("ALTER"),
            QStringLiteral("TEMP"), QStringLiteral("TEMPORARY"), QStringLiteral("DEFINER")};
        static const QStringList routines = {QStringLiteral("TRIGGER"), QStringLiteral("PROCEDURE"),
            QStringLiteral("FUNCTION"), QStringLiteral("EVENT")};
        // The first word that is neither a modifier nor a routine settles the answer, so "CREATE
        // TABLE event" stays an ordinary statement.
        for (qsizetype i = 1; i < m_head.size(); ++i) {
            if (routines.contains(m_head.at(i)))
                return true;
            if (!modifiers.contains(m_head.at(i)))
                return false;
        }
        return false;
    }

    void endStatement(qsizetype next)
    {
        // A stretch of blanks and comments gives no statement, so ";;" adds nothing. A comment in
        // front of a statement stays part of its text.
        if (m_significant) {
            qsizetype end = next;
            if (end > m_start && end <= m_text.size() && m_text.at(end - 1) == QLatin1Char(';'))
                --end;
            m_statements.append(m_text.mid(m_start, end - m_start).trimmed());
        }
        m_pos = next;
        m_start = next;
        m_significant = false;
        m_routine = false;
        m_depth = 0;
        m_head.clear();
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    qsizetype m_start = 0;
    // Set once something other than blanks and comments has been met in the current statement.
    bool m_significant = false;
    bool m_routine = false;
    // The BEGIN and CASE blocks still open; a semicolon ends the statement only at 0.
    int m_depth = 0;
    QStringList m_head;
    QStringList m_statements;
};

} // namespace

QString EngineMessageOf(const QSqlError &error)
{
    // The driver may give no text from the database, and then the general error text is used.
    const QString engine = error.databaseText().trimmed();
    return engine.isEmpty() ? error.text().trimmed() : engine;
}

QStringList SplitSqlScript(const QString &script)
{
    return ScriptSplitter(script).split();
}

void RunSqlScript(const QSqlDatabase &db, const QString &script)
{
    const QStringList statements = SplitSqlScript(script);
    for (qsizetype i = 0; i < statements.size(); ++i) {
        // A new query for each statement releases the previous one's result before the next is
        // executed.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        const bool changing = ChangesSchema(statements.at(i));
        if (!query.exec(statements.at(i))) {
            // The note has to come before the throw, which leaves the function. A statement that
            // fails is thus noted as well.
            if (changing)
                NoteSchemaChange();
            // Statements are numbered from 1 in the error, and pieces without a statement are not
            // counted.
            throw SqlScriptError(EngineMessageOf(query.lastError()), statements.at(i), int(i + 1));
        }
        if (changing)
            NoteSchemaChange();
    }
}

} // namespace Data
