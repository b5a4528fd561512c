#include "Platform/Data/Dataset/DataError.h"

#include <QRegularExpression>
#include <QSqlError>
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

} // namespace Data
