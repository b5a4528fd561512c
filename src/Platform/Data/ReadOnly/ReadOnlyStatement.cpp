#include "Platform/Data/ReadOnly/ReadOnlyStatement.h"

#include <QStringList>
#include <array>

#include "Platform/Data/ReadOnly/SqlTokenizer.h"

namespace Data {
namespace {

using Tokens = std::vector<SqlToken>;

// The statements of the text: the tokens between the ";" that end them, empty ones left out.
std::vector<Tokens> statementsOf(const Tokens &tokens)
{
    std::vector<Tokens> statements(1);
    for (const SqlToken &token : tokens) {
        if (token.isSymbol(QLatin1String(";"))) {
            if (!statements.back().empty())
                statements.emplace_back();
            continue;
        }
        statements.back().push_back(token);
    }
    if (statements.back().empty())
        statements.pop_back();
    return statements;
}

// The first word of a statement, past the parentheses that may open it.
const SqlToken *leadingToken(const Tokens &statement)
{
    for (const SqlToken &token : statement)
        if (!token.isSymbol(QLatin1String("(")))
            return &token;
    return nullptr;
}

// Functions a SELECT may call that do more than read, and that a read-only transaction lets
// through or whose effect outlives it.
const QStringList &sideEffectFunctions(Engine engine)
{
    static const QStringList postgres = {
        QStringLiteral("SET_CONFIG"),          // the session's settings
        QStringLiteral("PG_ADVISORY_LOCK"),    // session locks outlive the transaction
        QStringLiteral("PG_ADVISORY_LOCK_SHARED"),
        QStringLiteral("PG_TRY_ADVISORY_LOCK"),
        QStringLiteral("PG_TRY_ADVISORY_LOCK_SHARED"),
        QStringLiteral("LO_EXPORT"),           // writes a file on the server
        QStringLiteral("LO_IMPORT"),
    };
    static const QStringList mysql = {QStringLiteral("GET_LOCK"), QStringLiteral("RELEASE_LOCK"), QStringLiteral("RELEASE_ALL_LOCKS")};
    static const QStringList sqlite = {QStringLiteral("LOAD_EXTENSION")};
    static const QStringList none;
    switch (engine) {
    case Engine::PostgreSQL: return postgres;
    case Engine::MySQL: return mysql;
    case Engine::SQLite: return sqlite;
    default: return none;
    }
}

// Why the one statement of a query may not run; empty when it may.
QString refusalOfQuery(const Tokens &statement, Engine engine)
{
    static const QStringList changes = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                        QStringLiteral("MERGE"), QStringLiteral("REPLACE"), QStringLiteral("UPSERT")};
    for (size_t i = 0; i < statement.size(); ++i) {
        const SqlToken &token = statement[i];
        const SqlToken *previous = i > 0 ? &statement[i - 1] : nullptr;
        const SqlToken *next = i + 1 < statement.size() ? &statement[i + 1] : nullptr;
        const bool call = next && next->isSymbol(QLatin1String("("));
        if (engine == Engine::MySQL && token.isSymbol(QLatin1String(":=")))
            return QStringLiteral("it sets a variable");
        if (token.kind != SqlToken::Kind::Word)
            continue;
        if (changes.contains(token.text)) {
            // REPLACE(...) is the string function; FOR [NO KEY] UPDATE only locks the rows read.
            if (token.text == QLatin1String("REPLACE") && call)
                continue;
            if (token.text == QLatin1String("UPDATE") && previous && (previous->isWord(QLatin1String("FOR")) || previous->isWord(QLatin1String("KEY"))))
                continue;
            return QStringLiteral("it changes data with %1").arg(token.text);
        }
        if (token.text == QLatin1String("INTO"))
            return QStringLiteral("it writes its rows elsewhere with INTO");
        if (call && sideEffectFunctions(engine).contains(token.text))
            return QStringLiteral("it calls %1, which does more than read").arg(token.text.toLower());
    }
    return {};
}

QString refusalOf(const QString &text, Engine engine)
{
    const SqlTokens tokens = TokenizeSql(text, engine);
    if (!tokens.unclosed.isEmpty())
        return QStringLiteral("it leaves %1 open").arg(tokens.unclosed);
    const std::vector<Tokens> statements = statementsOf(tokens.tokens);
    if (statements.empty())
        return QStringLiteral("it holds no statement");
    if (statements.size() > 1)
        return QStringLiteral("it holds more than one statement");
    const SqlToken *lead = leadingToken(statements.front());
    if (!lead || lead->kind != SqlToken::Kind::Word)
        return QStringLiteral("it is not a query");
    if (lead->text != QLatin1String("SELECT") && lead->text != QLatin1String("WITH"))
        return QStringLiteral("%1 is not a query").arg(lead->text);
    return refusalOfQuery(statements.front(), engine);
}

} // namespace

// A read-only query is checked at every run, and a list runs the same few texts again and
// again (after each save; an invoice runs ten scripts for every file): the answers for the
// last texts are kept.
QString ReadOnlyRefusal(const QString &text, Engine engine)
{
    struct Checked {
        QString text;
        Engine engine;
        QString reason;
    };
    thread_local std::array<Checked, 32> checked{};
    thread_local size_t next = 0;
    for (const Checked &entry : checked)
        if (entry.engine == engine && entry.text == text && !entry.text.isNull())
            return entry.reason;
    Checked &entry = checked[next];
    next = (next + 1) % checked.size();
    entry = {text, engine, refusalOf(text, engine)};
    return entry.reason;
}

QString ReadOnlyRefusalMessage(const QString &fileKind, const QString &fileName, const QString &queryName, const QString &reason)
{
    QString subject = QStringLiteral("The query %1").arg(queryName);
    if (!fileName.isEmpty())
        subject = QStringLiteral("The %1 %2").arg(fileKind, fileName);
    else if (fileKind == QLatin1String("report file"))
        subject = QStringLiteral("The report"); // typed, not saved yet
    return QStringLiteral("%1 may only read data: %2.").arg(subject, reason);
}

QString NumberedMarkers(const QString &text)
{
    const SqlTokens tokens = TokenizeSqlMarkers(text, Engine::PostgreSQL);
    QString numbered;
    numbered.reserve(text.size() + 8);
    qsizetype copied = 0;
    int number = 0;
    for (const SqlToken &token : tokens.tokens) {
        if (token.kind != SqlToken::Kind::Marker)
            continue;
        numbered += QStringView(text).mid(copied, token.start - copied);
        numbered += QLatin1Char('$') + QString::number(++number);
        copied = token.start + token.length;
    }
    numbered += QStringView(text).mid(copied);
    return numbered;
}

} // namespace Data
