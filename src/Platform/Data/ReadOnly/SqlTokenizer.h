#pragma once

#include <QString>
#include <vector>

#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {

// One token of a statement as its engine reads it.
struct SqlToken {
    enum class Kind {
        Word,       // a keyword or an unquoted name; `text` in capitals
        QuotedName, // "name", `name`, [name]
        String,     // '...', E'...', $tag$...$tag$
        Number,
        Marker,     // "?", a value bound later
        Symbol,     // punctuation and operators; ";" ends a statement
    };
    Kind kind = Kind::Symbol;
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;

    bool isWord(QLatin1StringView word) const { return kind == Kind::Word && text == word; }
    bool isSymbol(QLatin1StringView symbol) const { return kind == Kind::Symbol && text == symbol; }
};

// The tokens of a text, read by the rules of its engine: comments are dropped (MySQL's "#", its
// "-- " that needs a blank after the dashes, and the "/*! ... */" whose inside MySQL runs as
// code), PostgreSQL block comments nest, strings know their engine's escapes (backslashes on
// MySQL and in PostgreSQL's E'...'), PostgreSQL's dollar quotes, and the identifier quotes of
// each engine ([name] only where brackets quote).
struct SqlTokens {
    std::vector<SqlToken> tokens;
    // What was left open at the end of the text ("a string", "a comment" ...); empty when nothing.
    QString unclosed;
};

SqlTokens TokenizeSql(const QString &text, Engine engine);
// The markers of a text only, read as TokenizeSql reads them: for a text that only numbers them.
SqlTokens TokenizeSqlMarkers(const QString &text, Engine engine);

// Where an unquoted name starts (a letter or "_") and what it holds (letters, digits, "_", "$").
bool IsSqlWordStart(QChar c);
bool IsSqlWordChar(QChar c);

} // namespace Data
