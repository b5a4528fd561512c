#include "Platform/Data/Dataset/DataError.h"

#include <QRegularExpression>
#include <QSqlError>

namespace Data {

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
    for (const QRegularExpression &refusal : refusals)
        if (const QRegularExpressionMatch found = refusal.match(message()); found.hasMatch())
            return found.captured(1);
    return {};
}

} // namespace Data
