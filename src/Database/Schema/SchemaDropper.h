#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "Database/Schema/SchemaCatalog.h"

namespace Data {
class Connection;
}

// Drops what belongs to a table (triggers, views on it, indexes, foreign keys) before a module
// makes it over from its scripts. The objects are listed by the database module's scripts
// "<kind>_by_table_name.sql" (parameter table_name, column name) and each is dropped with the
// engine's statement; each service first tells the user what it drops. A drop waits for every
// other session's hold on the table (another computer's open transaction): the drops run beside
// the window through the schema runner's job runner, where one is given.
class TSchemaDropper {
public:
    using Announce = std::function<void(const QString &text)>;
    // Runs the job over a connection to the same database (TSchemaRunner::RunJobBeside).
    using RunJob = std::function<void(const std::function<void(Data::Connection &)> &job)>;

    TSchemaDropper(Data::Connection &connection, Announce announce, RunJob runJob = {})
        : m_connection(connection), m_announce(std::move(announce)), m_runJob(std::move(runJob))
    {
    }

    void DropTriggers(const QString &tableName);
    void DropViews(const QString &tableName);
    void DropIndexes(const QString &tableName);
    void DropForeignKeys(const QString &tableName);
    // The indexes made for the table (not those behind its keys and constraints).
    QStringList IndexNames(const QString &tableName);

private:
    QString listingText(const QString &listingScript);
    static QStringList listObjects(Data::Connection &connection, const QString &listingScript, const QString &text,
                                   const QString &tableName);
    void drop(const QString &listingScript, SchemaObjectKind kind, const QString &tableName, const QString &alert);

    Data::Connection &m_connection;
    Announce m_announce;
    RunJob m_runJob;
};
