#pragma once

#include <QStringList>

#include "Tickets/Data/TicketsFixture.h"

// A rule of the site's that refuses every delete from `table` in `words`: a trigger named `name`,
// in the statements of the engine.
inline QStringList RefuseDeletesSql(TicketEngine engine, const QString &table, const QString &name, const QString &words)
{
    switch (engine) {
    case TicketEngine::SQLite:
        return {QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END").arg(name, table, words)};
    case TicketEngine::PostgreSQL:
        return {QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%2'; END $$ LANGUAGE plpgsql").arg(name, words),
                QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, table)};
    case TicketEngine::MariaDB:
        return {QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '%3'")
                    .arg(name, table, words)};
    }
    return {};
}

// The same rule taken away again.
inline QStringList LetDeletesSql(TicketEngine engine, const QString &table, const QString &name)
{
    if (engine == TicketEngine::PostgreSQL)
        return {QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table), QStringLiteral("DROP FUNCTION %1()").arg(name)};
    return {QStringLiteral("DROP TRIGGER %1").arg(name)};
}
