#pragma once

#include <QString>
#include <QTimer>
#include <QVariant>

#include "Platform/Data/Sql/Connection.h"

// The server ends the session of this program that waits on a row another computer holds, as
// soon as it waits (a server restart, a cut cable): watched from the killer's session, every
// 50 ms while the watch runs; `ended` once it did. `statement` is how the waiting statement
// begins (MariaDB names it only by its text).
inline void EndTheWaitingSessionOnTheServer(Data::Connection &killer, QTimer &watch, bool &ended,
                                            const QString &statement = QStringLiteral("UPDATE"))
{
    const bool postgres = killer.rdbmsKind() == Data::Engine::PostgreSQL;
    const QString waiting =
        postgres ? QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock' "
                                  "AND pid <> pg_backend_pid()")
                 : QStringLiteral("SELECT id FROM information_schema.processlist WHERE db = DATABASE() AND info LIKE '%1%' "
                                  "AND id <> CONNECTION_ID()")
                       .arg(statement);
    watch.setInterval(50);
    watch.callOnTimeout([&killer, &watch, &ended, postgres, waiting] {
        const QVariant session = killer.execSQLScalar(waiting);
        if (session.isNull() || ended)
            return;
        killer.execSQL(postgres ? QStringLiteral("SELECT pg_terminate_backend(%1)").arg(session.toLongLong())
                                : QStringLiteral("KILL %1").arg(session.toLongLong()));
        ended = true;
        watch.stop();
    });
    watch.start();
}
