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
// engine's statement; each service first tells the user what it drops.
class TSchemaDropper {
public:
    using Announce = std::function<void(const QString &text)>;

    TSchemaDropper(Data::Connection &connection, Announce announce) : m_connection(connection), m_announce(std::move(announce)) {}

    void DropTriggers(const QString &tableName);
    void DropViews(const QString &tableName);
    void DropIndexes(const QString &tableName);
    void DropForeignKeys(const QString &tableName);
    // The indexes made for the table (not those behind its keys and constraints).
    QStringList IndexNames(const QString &tableName);

private:
    QStringList listObjects(const QString &listingScript, const QString &tableName);
    void drop(const QString &listingScript, SchemaObjectKind kind, const QString &tableName, const QString &alert);

    Data::Connection &m_connection;
    Announce m_announce;
};
