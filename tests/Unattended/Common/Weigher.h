#pragma once

#include <QString>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"

// The name a ticket's weigher has on the connection's engine, asked of the engine itself: this
// computer's user on the embedded file, the database login on a server.
inline QString WeigherOn(Data::Connection *connection)
{
    if (connection->rdbmsKind() == Data::Engine::SQLite)
        return Sys::CurrentUserName();
    return connection->execSQLScalar(QStringLiteral("SELECT CURRENT_USER")).toString();
}
