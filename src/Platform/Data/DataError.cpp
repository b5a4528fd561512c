#include "Platform/Data/DataError.h"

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

} // namespace Data
