#include "Platform/Data/Dataset/DataError.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>
#include <span>

namespace Data {
namespace {

// The first group of the first of the engines' wordings that matches the message.
QString FirstCaptured(const QString &message, std::span<const QRegularExpression> wordings)
{
    for (const QRegularExpression &wording : wordings)
        if (const QRegularExpressionMatch found = wording.match(message); found.hasMatch())
            return found.captured(1);
    return {};
}

} // namespace

DbError DbError::fromSqlError(const QSqlError &error, Kind kind)
{
    // The engine's own words come first; QtSql's text only says which call failed.
    QString message = error.databaseText().trimmed();
    if (message.isEmpty())
        message = error.driverText().trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Unknown database error");
    return DbError(message, error.nativeErrorCode(), kind);
}

QString DbError::columnRefusedNull() const
{
    // "NOT NULL constraint failed: table.column"; "null value in column "column" of relation
    // "table" violates not-null constraint"; "Column 'column' cannot be null".
    static const QRegularExpression refusals[] = {
        QRegularExpression(QStringLiteral("NOT NULL constraint failed: (?:[^.\\s]+\\.)?([^\\s.]+)")),
        QRegularExpression(QStringLiteral("null value in column \"([^\"]+)\".*violates not-null constraint")),
        QRegularExpression(QStringLiteral("Column '([^']+)' cannot be null")),
    };
    return FirstCaptured(message(), refusals);
}

bool DbError::refusedAsDuplicate() const
{
    // The SQLSTATE of PostgreSQL, the error number of MySQL and MariaDB; SQLite's code is not
    // kept with every refusal, its words are.
    return m_nativeCode == QLatin1String("23505") || m_nativeCode == QLatin1String("1062") ||
           message().contains(QLatin1String("UNIQUE constraint failed"));
}

QString DbError::keyRefusedAsDuplicate() const
{
    if (!refusedAsDuplicate())
        return {};
    // "UNIQUE constraint failed: table.column" (one column only); "Key (column)=(value) already
    // exists."; "Duplicate entry 'value' for key 'table.key'"; "violates unique constraint "name"".
    static const QRegularExpression names[] = {
        QRegularExpression(QStringLiteral("UNIQUE constraint failed: (?:[^.\\s,]+\\.)?([^\\s.,]++)(?!\\s*,)")),
        QRegularExpression(QStringLiteral("Key \\(([^),]+)\\)=\\(")),
        QRegularExpression(QStringLiteral("Duplicate entry '.*' for key '(?:[^'.]+\\.)?([^'.]+)'")),
        QRegularExpression(QStringLiteral("unique constraint \"([^\"]+)\"")),
    };
    return FirstCaptured(message(), names);
}

QString DbError::tableRefusedAsMissing() const
{
    // "no such table: main.table"; "relation "schema.table" does not exist" (not the relation
    // of a column that does not exist); "Table 'database.table' doesn't exist". The name is
    // given without its schema or database.
    static const QRegularExpression refusals[] = {
        QRegularExpression(QStringLiteral("no such table: (?:[^.\\s]+\\.)?([^\\s.]+)")),
        QRegularExpression(QStringLiteral("(?<!of )relation \"(?:[^\".]+\\.)?([^\".]+)\" does not exist")),
        QRegularExpression(QStringLiteral("Table '(?:[^'.]+\\.)?([^'.]+)' doesn't exist")),
    };
    return FirstCaptured(message(), refusals);
}

QString DbError::columnRefusedAsMissing() const
{
    // "no such column: table.column", "table t has no column named column"; "column
    // "column" does not exist", "column t.column does not exist", "column "column" of relation
    // "table" does not exist" (a change's column); "Unknown column 't.column' in".
    static const QRegularExpression refusals[] = {
        QRegularExpression(QStringLiteral("column \"([^\"]+)\" of relation \"[^\"]+\" does not exist")),
        QRegularExpression(QStringLiteral("no such column: (?:[^.\\s]+\\.)?([^\\s.]+)")),
        QRegularExpression(QStringLiteral("has no column named ([^\\s]+)")),
        QRegularExpression(QStringLiteral("column \"?(?:[^\"\\s.]+\\.)?([^\"\\s.]+)\"? does not exist")),
        QRegularExpression(QStringLiteral("Unknown column '(?:[^'.]+\\.)?([^'.]+)'")),
    };
    return FirstCaptured(message(), refusals);
}

bool DbError::refusedForRights() const
{
    // The SQLSTATE of PostgreSQL; the error numbers of MySQL and MariaDB for a table, a column
    // and a database the login may not use.
    static const QStringList codes = {QStringLiteral("42501"), QStringLiteral("1142"), QStringLiteral("1143"), QStringLiteral("1044")};
    return codes.contains(m_nativeCode) || message().contains(QLatin1String("permission denied for"));
}

} // namespace Data
