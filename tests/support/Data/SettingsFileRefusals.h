#pragma once

#include <QString>

// A rule put into a per-computer settings file that makes the file refuse one kind of change
// ("INSERT", "UPDATE", "DELETE") to one table, in the file's own words, until it is dropped
// again: the store's write is refused as a file that will not take it refuses it.
inline QString FileRefusesSql(const char *table, const char *change)
{
    return QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'the file keeps %1 as it is'); END")
        .arg(QLatin1String(table), QLatin1String(change));
}

inline QString FileTakesAgainSql(const char *table, const char *change)
{
    return QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(QLatin1String(table), QLatin1String(change));
}
