/*
 * Replaces macros in a first pass, then resolves conditional blocks, escapes and parameters in a
 * second, and remembers finished statements. The order matters: a macro's value is already in the
 * text when the second pass starts, so it may itself bring in blocks, escapes or parameters. Both
 * passes walk by index and step over literals, quoted names and comments with the same helpers, so
 * they agree on what is syntax. process first tries the cached runs of the same statement and
 * engine, and takes one whose recorded callback answers still hold. Malformed escapes raise
 * VdError, and a run that throws leaves nothing in the cache.
 */
#include "Platform/Data/Sql/SqlPreprocessor.h"

#include <QHash>
#include <QMutex>
#include <vector>

#include "Platform/Sys/Program/VdError.h"

namespace Data {

namespace {

// Parameter markers stand in private-use characters until the translation is done, because the
// engine's form of an escape may move its arguments around.
constexpr char16_t markerOpen = 0xE000;
// The digits between the two characters are an index into the translator's list of names, so an
// argument that was moved or repeated still finds its parameter.
constexpr char16_t markerClose = 0xE001;

// A digit cannot start a name, so "&1" is no macro and ":30" no parameter.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Returns i itself when no name character stands there; function() relies on that to notice a
// missing name.
int nameEnd(const QString &s, int i)
{
    while (i < s.size() && isNameChar(s[i]))
        ++i;
    return i;
}

// Index just past a literal or quoted name that starts at i; a doubled closing quote is part of
// it. A quote the text never closes ends at the end of the text (and clears `closed`).
int quotedEnd(const QString &s, int i, QChar close, bool doubling, bool *closed = nullptr)
{
    for (int j = i + 1; j < s.size(); ++j) {
        if (s[j] != close)
            continue;
        // In 'it''s' the quote at index 3 is followed by another, so both are skipped and the
        // result is 7; without this test the literal would end at 4.
        if (doubling && j + 1 < s.size() && s[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    // The flag is written only on failure, so a caller must set it to true beforehand.
    if (closed)
        *closed = false;
    return int(s.size());
}

// Index just past a literal, quoted name or comment starting at i, or -1 when none starts there.
int opaqueEnd(const QString &s, int i)
{
    // Double quotes are left to the callers, because a macro may stand inside a double-quoted name
    // and the first pass has to look into it. The index must lie inside the text.
    const QChar c = s[i];
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
    if (c == QLatin1Char('\''))
        return quotedEnd(s, i, c, true);
    if (c == QLatin1Char('`'))
        return quotedEnd(s, i, c, true);
    if (c == QLatin1Char('['))
        return quotedEnd(s, i, QLatin1Char(']'), false);
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        // The newline stays outside the comment, so it reaches the output and still separates the
        // two lines once the comment is dropped.
        const int eol = int(s.indexOf(QLatin1Char('\n'), i));
        return eol < 0 ? int(s.size()) : eol;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
        return end < 0 ? int(s.size()) : end + 2;
    }
    return -1;
}

int skipSpaces(const QString &s, int i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

// Whether s at i holds the word (any case) followed by something that is not a name character.
bool wordAt(const QString &s, int i, QLatin1String word)
{
    // Near the end of the text mid gives a shorter view, which cannot compare equal, so no bounds
    // check is needed first.
    if (QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    // Without the look at the next character "{identity}" would pass for an "{id" escape: "id"
    // matches, but the "e" behind it is a name character.
    const int after = i + int(word.size());
    return after >= s.size() || !isNameChar(s[after]);
}

// Pass 1: macro substitution. The callback receives each macro name and returns its text.
class MacroExpander {
public:
    // Only references are kept, so the text, the dialect and both callbacks must outlive the
    // expander. The depth is 0 for the statement itself and one more for each macro value being
    // expanded inside another.
    MacroExpander(const QString &s, const SqlDialect &dialect, const SqlPreprocessor::MacroText &macros,
                  const SqlPreprocessor::LiteralOnly &literalOnly, int depth = 0)
        : m_s(s), m_dialect(dialect), m_macros(macros), m_literalOnly(literalOnly), m_depth(depth)
    {
    }

    QString run()
    {
        QString out;
        out.reserve(m_s.size());
        int i = 0;
        while (i < m_s.size()) {
            // Literals and comments are copied whole before any other test, so a "&" in them asks
            // no callback and adds no name to the list.
            const int opaque = opaqueEnd(m_s, i);
            if (opaque >= 0) {
                out += QStringView(m_s).mid(i, opaque - i);
                i = opaque;
            } else if (m_s[i] == QLatin1Char('"')) {
                i = quotedIdentifier(i, out);
            } else if (m_s[i] == QLatin1Char('{') && quotedIdentifierEscape(i, out)) {
                // handled
            } else if (m_s[i] == QLatin1Char('&') && i + 1 < m_s.size() && isNameStart(m_s[i + 1])) {
                const int end = nameEnd(m_s, i + 1);
                const QString name = m_s.mid(i + 1, end - i - 1);
                const std::optional<QString> value = lookup(name);
                // A macro without a value stays in the text as written, so there is nothing to
                // refuse in that case.
                if (value)
                    refuseText(name);
                out += value ? expandNested(*value) : m_s.mid(i, end - i);
                i = end;
            } else {
                out += m_s[i++];
            }
        }
        return out;
    }

    // The names met so far, compared without regard to case and kept in the spelling of their
    // first use.
    QStringList names;

private:
    // A program-built clause may name other macros ("IN (&serial_number_list)"); they are
    // expanded too, a few levels deep so that a value naming itself cannot loop.
    QString expandNested(const QString &value)
    {
        // The value is scanned as a text of its own, so a quote in it does not pair with one in
        // the surrounding statement. If macro a has the value "&a", the expanders of depth 0 to 3
        // each open another; the one of depth 4 returns the value unscanned, and "&a" is what
        // remains.
        if (m_depth >= MaxNesting || !value.contains(QLatin1Char('&')))
            return value;
        MacroExpander nested(value, m_dialect, m_macros, m_literalOnly, m_depth + 1);
        const QString text = nested.run();
        for (const QString &name : nested.names)
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
        return text;
    }

    std::optional<QString> lookup(const QString &name)
    {
        // The name is noted before its value is asked for, so a macro without a value is listed
        // too. macroNames depends on this, as it supplies no values at all.
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
        return m_macros ? m_macros(name) : std::nullopt;
    }

    // Text that someone typed may reach the statement only as a literal.
    void refuseText(const QString &name) const
    {
        if (m_literalOnly && m_literalOnly(name))
            throw VdError(QStringLiteral("The macro %1 holds text; use {lit &%1}.").arg(name));
    }

    // A macro inside a quoted name becomes part of the name, so it must be a name itself.
    int quotedIdentifier(int i, QString &out)
    {
        // The end of the name is fixed on the source text before anything is replaced, and the
        // returned index is where run goes on.
        const int end = quotedEnd(m_s, i, QLatin1Char('"'), true);
        int j = i;
        out += m_s[j++];
        while (j < end) {
            if (m_s[j] == QLatin1Char('&') && j + 1 < end && isNameStart(m_s[j + 1])) {
                const int nameStop = std::min(nameEnd(m_s, j + 1), end);
                const QString name = m_s.mid(j + 1, nameStop - j - 1);
                const std::optional<QString> value = lookup(name);
                if (value)
                    refuseText(name);
                // An empty value is let through and simply vanishes: with an empty suffix,
                // "log_&suffix" becomes "log_". A value with a blank or a quote in it raises the
                // error, so the value cannot end the quoted name early.
                if (value && !value->isEmpty() && !SqlPreprocessor::isIdentifier(*value))
                    throw VdError(QStringLiteral("The value \"%1\" of the macro %2 is not a valid name.").arg(*value, name));
                out += value ? *value : m_s.mid(j, nameStop - j);
                j = nameStop;
            } else {
                out += m_s[j++];
            }
        }
        return end;
    }

    // "{id &name}": the macro's value becomes a quoted identifier of the engine; "{lit &name}"
    // a string literal (a trigger that looks its own table up by name).
    bool quotedIdentifierEscape(int &i, QString &out)
    {
        // Whenever the text is not exactly this form the method returns false with i and out
        // untouched. run then copies the "{" as an ordinary character, and a form such as "{id
        // name}" is left for the second pass.
        int j = skipSpaces(m_s, i + 1);
        const bool literal = wordAt(m_s, j, QLatin1String("lit"));
        if (!literal && !wordAt(m_s, j, QLatin1String("id")))
            return false;
        j = skipSpaces(m_s, j + (literal ? 3 : 2));
        if (j >= m_s.size() || m_s[j] != QLatin1Char('&') || j + 1 >= m_s.size() || !isNameStart(m_s[j + 1]))
            return false;
        const int nameStop = nameEnd(m_s, j + 1);
        const int close = skipSpaces(m_s, nameStop);
        if (close >= m_s.size() || m_s[close] != QLatin1Char('}'))
            return false;
        const QString name = m_s.mid(j + 1, nameStop - j - 1);
        const std::optional<QString> value = lookup(name);
        // For an unknown macro the whole escape stays: run copies the brace, meets "&name" again
        // as a plain macro and looks it up a second time.
        if (!value)
            return false;
        if (literal) {
            out += m_dialect.quoteLiteral(*value);
        } else {
            // The literal branch above is the one use of a macro that skips this check. In both
            // branches the value is quoted as it is, without a search for further macros in it.
            refuseText(name);
            out += m_dialect.quoteIdentifier(*value);
        }
        i = close + 1;
        return true;
    }

    const QString &m_s;
    const SqlDialect &m_dialect;
    const SqlPreprocessor::MacroText &m_macros;
    const SqlPreprocessor::LiteralOnly &m_literalOnly;
    static constexpr int MaxNesting = 4;
    int m_depth = 0;
};

// Pass 2: conditional blocks, escapes and parameters.
class Translator {
public:
    Translator(const QString &s, const SqlDialect &dialect) : m_s(s), m_dialect(dialect) {}

    PreparedSql run()
    {
        int i = 0;
        const QString marked = translate(i, int(m_s.size()), false);
        return resolveMarkers(marked);
    }

private:
    // Comments stay out of the statement: a driver that looks for its own markers and quotes
    // would read a "?" or an apostrophe in one. The engines' hints ("/*!", "/*+") stay.
    static bool isComment(QStringView part)
    {
        if (part.startsWith(QLatin1String("--")))
            return true;
        return part.startsWith(QLatin1String("/*")) && !part.startsWith(QLatin1String("/*!")) && !part.startsWith(QLatin1String("/*+"));
    }

    // Translates s[i, end); in argument mode stops before a ',' or ')' at the outer level.
    QString translate(int &i, int end, bool argument)
    {
        // i is moved in place, so the caller learns where the translation stopped. The method
        // calls itself through conditional and function, which is how blocks and escapes nest; the
        // names of the parameters collect in one list across all these calls.
        QString out;
        int depth = 0;
        while (i < end) {
            const QChar c = m_s[i];
            const int opaque = opaqueEnd(m_s, i);
            if (opaque >= 0) {
                const QStringView part = QStringView(m_s).mid(i, std::min(opaque, end) - i);
                if (!isComment(part))
                    out += part;
                else if (part.startsWith(QLatin1String("/*")))
                    out += QLatin1Char(' ');
                i = std::min(opaque, end);
            } else if (c == QLatin1Char('"')) {
                const int stop = std::min(quotedEnd(m_s, i, c, true), end);
                out += QStringView(m_s).mid(i, stop - i);
                i = stop;
            } else if (c == QLatin1Char('{')) {
                escape(i, end, out);
            } else if (argument && depth == 0 && (c == QLatin1Char(',') || c == QLatin1Char(')'))) {
                // i is left on the "," or ")", because function() reads that character to tell
                // whether another argument follows.
                return out;
            } else if (c == QLatin1Char(':')) {
                parameter(i, out);
            } else {
                // Parentheses inside an argument are counted: in "f(a, b), c" the first comma
                // stands at depth 1 and is copied, and only the second, at depth 0, ends the
                // argument.
                if (c == QLatin1Char('('))
                    ++depth;
                else if (c == QLatin1Char(')'))
                    --depth;
                out += c;
                ++i;
            }
        }
        return out;
    }

    void parameter(int &i, QString &out)
    {
        const QChar next = i + 1 < m_s.size() ? m_s[i + 1] : QChar();
        if (next == QLatin1Char(':')) { // a PostgreSQL cast
            // Both colons are taken in one step; otherwise the second one in "x::int" would start
            // a parameter named int.
            out += QStringLiteral("::");
            i += 2;
            return;
        }
        // A colon right behind a name character, as in "10:mm", or one with no name after it is
        // copied as plain text.
        if (!isNameStart(next) || (i > 0 && isNameChar(m_s[i - 1]))) {
            out += m_s[i++];
            return;
        }
        const int end = nameEnd(m_s, i + 1);
        // A repeated name is added again, so each marker has an index of its own.
        m_names << m_s.mid(i + 1, end - i - 1);
        out += QChar(markerOpen) + QString::number(m_names.size() - 1) + QChar(markerClose);
        i = end;
    }

    void escape(int &i, int end, QString &out)
    {
        // A {FI} that arrives here has no open block, since conditional steps over the one that
        // matches its {IF}. For an unknown word only the brace is copied and the scan goes on
        // behind it, so parameters inside such braces are still translated.
        const int word = skipSpaces(m_s, i + 1);
        if (wordAt(m_s, word, QLatin1String("IF")))
            conditional(i, word, end, out);
        else if (wordAt(m_s, word, QLatin1String("FI")))
            throw VdError(QStringLiteral("The SQL text has a {FI} without its {IF}."));
        else if (wordAt(m_s, word, QLatin1String("fn")))
            function(i, skipSpaces(m_s, word + 2), out);
        else if (wordAt(m_s, word, QLatin1String("id")))
            identifier(i, word + 2, out);
        else
            out += m_s[i++];
    }

    // Index of the '}' that closes the escape word at i, after optional blanks.
    int closingBrace(int i) const
    {
        // Nothing but blanks may stand before the brace; other text raises the error, which quotes
        // up to 40 characters from that spot.
        i = skipSpaces(m_s, i);
        if (i >= m_s.size() || m_s[i] != QLatin1Char('}'))
            throw VdError(QStringLiteral("The SQL text has an escape without its closing brace: %1").arg(m_s.mid(i, 40)));
        return i;
    }

    void conditional(int &i, int word, int end, QString &out)
    {
        const int close = int(m_s.indexOf(QLatin1Char('}'), word));
        if (close < 0)
            throw VdError(QStringLiteral("The SQL text has an {IF} without its closing brace."));
        // The condition is handed over with its blanks: for "{IF ASA}" it is " ASA".
        const QString condition = m_s.mid(word + 2, close - word - 2);
        const int innerStart = close + 1;
        const auto [innerEnd, after] = matchingFi(innerStart, end);
        // The matching {FI} is looked up in either case, but a dropped block is not translated.
        // Its parameters get no markers, and a malformed {fn} inside it raises nothing.
        if (m_dialect.conditionHolds(condition)) {
            int j = innerStart;
            out += translate(j, innerEnd, false);
        }
        i = after;
    }

    // The start of the matching {FI} and the index just past it.
    std::pair<int, int> matchingFi(int i, int end) const
    {
        // The search starts behind the first {IF}. For "x {IF ASA} y {FI} z {FI}" the inner {IF}
        // raises the depth to 1, the first {FI} lowers it to 0 and the second one matches.
        // Literals, quoted names and comments are stepped over, so a "{FI}" in them does not
        // count.
        int depth = 0;
        while (i < end) {
            const int opaque = opaqueEnd(m_s, i);
            if (opaque >= 0) {
                i = opaque;
                continue;
            }
            if (m_s[i] == QLatin1Char('"')) {
                i = quotedEnd(m_s, i, m_s[i], true);
                continue;
            }
            if (m_s[i] == QLatin1Char('{')) {
                const int word = skipSpaces(m_s, i + 1);
                if (wordAt(m_s, word, QLatin1String("IF"))) {
                    ++depth;
                } else if (wordAt(m_s, word, QLatin1String("FI"))) {
                    const int close = closingBrace(word + 2);
                    if (depth == 0)
                        return {i, close + 1};
                    --depth;
                }
            }
            ++i;
        }
        throw VdError(QStringLiteral("The SQL text has an {IF} without its {FI}."));
    }

    void function(int &i, int nameStart, QString &out)
    {
        const int nameStop = nameEnd(m_s, nameStart);
        const QString name = m_s.mid(nameStart, nameStop - nameStart);
        int j = skipSpaces(m_s, nameStop);
        if (name.isEmpty() || j >= m_s.size() || m_s[j] != QLatin1Char('('))
            throw VdError(QStringLiteral("The SQL text has an escape function without arguments: %1").arg(m_s.mid(i, 40)));
        ++j;
        QStringList args;
        while (true) {
            // The argument goes through the full translation, so it may hold parameters and
            // further escapes. The end of the whole text is the limit here, and reaching it means
            // that the ")" is missing.
            const QString arg = translate(j, int(m_s.size()), true).trimmed();
            if (j >= m_s.size())
                throw VdError(QStringLiteral("The SQL text has an escape function without its closing parenthesis: %1").arg(name));
            const bool last = m_s[j] == QLatin1Char(')');
            // "NOW()" reads as one empty argument, which is dropped so that the list is empty. In
            // "f(a,)" the empty second argument is kept, because the list already holds one.
            if (!(last && args.isEmpty() && arg.isEmpty()))
                args << arg;
            ++j;
            if (last)
                break;
        }
        i = closingBrace(j) + 1;
        out += functionText(name, args);
    }

    QString functionText(const QString &name, QStringList args) const
    {
        // The dialect's own translation comes first. Failing that, an engine that takes ODBC
        // escapes gets the {fn} form built anew from the translated arguments, and the others get
        // a plain call such as "NAME(a, b)".
        if (const std::optional<QString> native = m_dialect.translateFunction(name, args))
            return *native;
        if (m_dialect.passesEscapesThrough()) {
            // The second argument of an ODBC CONVERT is a type name, not a value, so it is the one
            // that is mapped.
            if (name.compare(QLatin1String("CONVERT"), Qt::CaseInsensitive) == 0 && args.size() == 2)
                args[1] = SqlDialect::odbcTypeName(args[1]);
            // The form of arg with two strings fills both places in one pass, so a "%1" or "%2"
            // inside an argument is not taken for a place to fill.
            return QStringLiteral("{fn %1(%2)}").arg(name, args.join(QStringLiteral(", ")));
        }
        return name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    void identifier(int &i, int from, QString &out)
    {
        const int close = int(m_s.indexOf(QLatin1Char('}'), from));
        if (close < 0)
            throw VdError(QStringLiteral("The SQL text has an {id} escape without its closing brace."));
        QString name = m_s.mid(from, close - from).trimmed();
        // Quotes written in the script are removed and doubled ones halved before the dialect adds
        // its own: "a""b" becomes a"b. The size test keeps a lone quote character from counting as
        // both ends.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        out += m_dialect.quoteIdentifier(name);
        i = close + 1;
    }

    PreparedSql resolveMarkers(const QString &marked) const
    {
        // This must run after the escapes have put their arguments in place, since QtSql binds by
        // position in the final text. If a dialect swaps two arguments, the marker with index 1 is
        // met first and its name is listed first; an argument written out twice gives its name
        // twice.
        PreparedSql result;
        result.text.reserve(marked.size());
        for (int i = 0; i < marked.size(); ++i) {
            if (marked[i] != QChar(markerOpen)) {
                result.text += marked[i];
                continue;
            }
            const int close = int(marked.indexOf(QChar(markerClose), i));
            result.markerNames << m_names.at(marked.mid(i + 1, close - i - 1).toInt());
            result.text += QLatin1Char('?');
            // The loop's own increment then steps past the closing character.
            i = close;
        }
        return result;
    }

    const QString &m_s;
    const SqlDialect &m_dialect;
    // One entry for each parameter met, in the order of translation; a marker's number is the
    // index here.
    QStringList m_names;
};

} // namespace

// ":Id" and ":id" count as one parameter and keep the first spelling, while markerNames still
// holds both entries.
QStringList PreparedSql::paramNames() const
{
    QStringList names;
    for (const QString &name : markerNames)
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    return names;
}

namespace {

// What one run asked of its caller, in the order it asked: a macro's text or whether a macro
// holds text. A run is a function of the statement, the engine and these answers alone, so a
// run that gets the same answers to the same questions gives the same statement.
struct Question {
    // Tells which callback was asked: text holds the answer when this is false, holdsText when it
    // is true. The other field keeps its default.
    bool literalOnly = false;
    QString name;
    std::optional<QString> text;
    bool holdsText = false;
    bool operator==(const Question &other) const = default;
};

// One finished run with the answers it rests on. A statement can have several, because macro
// values differ between calls.
struct Answered {
    std::vector<Question> questions;
    PreparedSql result;
};

// The runs of the statements a program runs again and again (every module loads the same
// script files); statements built afresh each time make it start over once it holds this many.
constexpr int MostStatements = 512;
// Counts the runs kept for one statement on one engine.
constexpr size_t MostVariants = 8;

// The lock guards both maps, so neither may be touched without it.
struct RunCache {
    QMutex lock;
    QHash<QString, std::vector<Answered>> runs; // by engine and statement
    // The engine is no part of this key, because macroNames runs the first pass with the same
    // dialect each time.
    QHash<QString, QStringList> macroNames;      // by statement
};

RunCache &Runs()
{
    // A local static is built on the first call, and the language makes that first call
    // thread-safe.
    static RunCache cache;
    return cache;
}

QString RunKey(const QString &sql, Engine engine)
{
    // The engine's number is all digits up to the first colon, so keys of different engines cannot
    // coincide whatever the statement holds.
    return QString::number(int(engine)) + QLatin1Char(':') + sql;
}

bool AnswersAgain(const std::vector<Question> &questions, const SqlPreprocessor::MacroText &macros,
                  const SqlPreprocessor::LiteralOnly &literalOnly)
{
    // The questions are repeated in their recorded order, up to the first different answer. Later
    // ones may exist only because of an earlier value: a macro named inside another's value is not
    // worth asking for once that value has changed.
    for (const Question &question : questions) {
        if (question.literalOnly) {
            if ((literalOnly && literalOnly(question.name)) != question.holdsText)
                return false;
        } else if ((macros ? macros(question.name) : std::nullopt) != question.text) {
            return false;
        }
    }
    return true;
}

PreparedSql Run(const QString &sql, Engine engine, const SqlPreprocessor::MacroText &macros, const SqlPreprocessor::LiteralOnly &literalOnly)
{
    const SqlDialect &dialect = SqlDialect::of(engine);
    MacroExpander expander(sql, dialect, macros, literalOnly);
    // The expanded text needs a variable of its own, because the Translator keeps a reference to
    // it while it runs.
    const QString expanded = expander.run();
    return Translator(expanded, dialect).run();
}

} // namespace

PreparedSql SqlPreprocessor::process(const QString &sql, Engine engine, const MacroText &macros, const LiteralOnly &literalOnly)
{
    RunCache &cache = Runs();
    const QString key = RunKey(sql, engine);
    {
        // The lock ends with this block, so a translation does not hold up other threads; two of
        // them may then translate the same statement and each store a run. AnswersAgain does call
        // the callbacks under the lock, and QMutex is not recursive, so a callback must not call
        // process or macroNames.
        const QMutexLocker locker(&cache.lock);
        const auto found = cache.runs.constFind(key);
        if (found != cache.runs.constEnd())
            for (const Answered &answered : *found)
                if (AnswersAgain(answered.questions, macros, literalOnly))
                    return answered.result;
    }
    // The wrapped callbacks below append to this list while the run asks them, so it may be moved
    // into the cache only after Run has returned.
    std::vector<Question> questions;
    const MacroText asked = !macros ? MacroText() : MacroText([&](const QString &name) {
        std::optional<QString> text = macros(name);
        questions.push_back({false, name, text, false});
        return text;
    });
    const LiteralOnly askedText = !literalOnly ? LiteralOnly() : LiteralOnly([&](const QString &name) {
        const bool holdsText = literalOnly(name);
        questions.push_back({true, name, std::nullopt, holdsText});
        return holdsText;
    });
    PreparedSql result = Run(sql, engine, asked, askedText);
    const QMutexLocker locker(&cache.lock);
    if (cache.runs.size() >= MostStatements)
        cache.runs.clear();
    std::vector<Answered> &variants = cache.runs[key];
    // The front entry is the one stored longest ago. A hit does not move its entry, so a run in
    // frequent use can be the one dropped, and is then simply made again.
    if (variants.size() >= MostVariants)
        variants.erase(variants.begin());
    variants.push_back({std::move(questions), result});
    return result;
}

QStringList SqlPreprocessor::macroNames(const QString &sql)
{
    RunCache &cache = Runs();
    {
        const QMutexLocker locker(&cache.lock);
        const auto found = cache.macroNames.constFind(sql);
        if (found != cache.macroNames.constEnd())
            return *found;
    }
    // These are named objects and not temporaries, because the expander keeps references to them.
    const MacroText none;
    const LiteralOnly noText;
    // Only the first pass runs, and without values. The list therefore includes macros in blocks
    // of every engine, but not those that a macro's value would bring in.
    MacroExpander expander(sql, SqlDialect::of(Engine::Unknown), none, noText);
    expander.run();
    const QMutexLocker locker(&cache.lock);
    if (cache.macroNames.size() >= MostStatements)
        cache.macroNames.clear();
    cache.macroNames.insert(sql, expander.names);
    return expander.names;
}

bool SqlPreprocessor::isIdentifier(const QString &text)
{
    // These are the scanner's own character tests, so a text that passes would be read as one
    // whole name after a "&" or ":".
    if (text.isEmpty() || !isNameStart(text[0]))
        return false;
    for (QChar c : text)
        if (!isNameChar(c))
            return false;
    return true;
}

QString SqlPreprocessor::unclosedQuoteMessage(const QString &sql)
{
    // Comments are stepped over like quotes, so the apostrophe in "-- don't" opens nothing. The
    // messages show up to 40 characters from the opening on, to help find the place.
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        int end = -1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            bool closed = true;
            end = quotedEnd(sql, i, c, true, &closed);
            if (!closed)
                return QStringLiteral("The SQL text has a quote %1 without its closing quote: %2").arg(c).arg(sql.mid(i, 40));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0)
                return QStringLiteral("The SQL text has a comment /* without its closing */: %1").arg(sql.mid(i, 40));
            end += 2;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            end = opaqueEnd(sql, i);
        }
        // i is put on the last character of the piece and the loop steps past it. For an ordinary
        // character end is still -1 and i stays.
        if (end > i)
            i = end - 1;
    }
    return QString();
}

} // namespace Data
