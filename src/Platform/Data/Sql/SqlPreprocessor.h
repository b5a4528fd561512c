#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {

// A statement ready for QtSql: positional "?" markers and, for each marker in order, the name
// of the parameter it stands for (a name used twice in the text has two markers).
struct PreparedSql {
    QString text;
    QStringList markerNames;

    // Each parameter name once, in the order of first use.
    QStringList paramNames() const;
};

// Turns the text of a query script into the statement an engine runs:
// 1. macros "&name" are replaced by their values (not inside string literals or comments); a
//    macro inside a double-quoted identifier must hold an identifier, "{id &name}" quotes the
//    macro's value as an identifier for the engine and "{lit &name}" as a string literal of the
//    engine; a text macro (LiteralOnly) stands nowhere else;
// 2. conditional blocks "{IF ASA}" ... "{FI}" (ASA, MSSQL, MYSQL, POSTGRESQL or PG, SQLITE; any
//    case) are kept on their engine and dropped elsewhere; they may nest;
// 3. the ODBC escapes "{ fn NAME(args) }" and "{id name}" become the engine's own SQL;
// 4. parameters ":name" become positional markers. Parameters are always bound, never spliced;
// 5. comments are left out (the engines' hints "/*!" and "/*+" stay).
class SqlPreprocessor {
public:
    // The raw text of a macro, or std::nullopt when the caller knows no macro of that name (the
    // "&name" then stays as written).
    using MacroText = std::function<std::optional<QString>(const QString &name)>;

    // Whether a macro holds text (a value someone typed), which may stand only inside
    // "{lit &name}": any other use of it raises "The macro name holds text; use {lit &name}.".
    using LiteralOnly = std::function<bool(const QString &name)>;

    static PreparedSql process(const QString &sql, Engine engine, const MacroText &macros = {},
                               const LiteralOnly &literalOnly = {});

    // The macro names a text uses, each once, in the order of first use.
    static QStringList macroNames(const QString &sql);

    // Letters, digits and underscores, not starting with a digit.
    static bool isIdentifier(const QString &text);

    // Empty when every quote and block comment of the text is closed, else the message of the
    // first that is not.
    static QString unclosedQuoteMessage(const QString &sql);
};

} // namespace Data
