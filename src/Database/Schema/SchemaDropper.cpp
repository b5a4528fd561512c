#include "Database/Schema/SchemaDropper.h"

#include "Database/Helpers/Dbhelpers.h"
#include "Database/EngineFacts.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

QStringList TSchemaDropper::listObjects(const QString &listingScript, const QString &tableName)
{
    Data::Query query;
    query.setObjectName(listingScript);
    query.setConnection(&m_connection);
    LoadQuerySQL(DMDbModuleFolderName, &query);
    if (query.sql().trimmed().isEmpty())
        return {};
    if (Data::Param *param = query.findParam(QStringLiteral("table_name")))
        param->setAsString(tableName);
    query.open();
    QStringList names;
    const Data::Field *name = query.fieldByName(QStringLiteral("name"));
    for (query.first(); !query.eof(); query.next())
        names << name->asString();
    return names;
}

void TSchemaDropper::drop(const QString &listingScript, SchemaObjectKind kind, const QString &tableName, const QString &alert)
{
    if (m_announce)
        m_announce(alert);
    for (const QString &name : listObjects(listingScript, tableName))
        m_connection.execSQL(DropObjectStatement(m_connection.rdbmsKind(), kind, name, tableName));
}

void TSchemaDropper::DropTriggers(const QString &tableName)
{
    drop(QStringLiteral("triggers_by_table_name"), SchemaObjectKind::Trigger, tableName,
         QStringLiteral("Dropping Triggers for the %1 Table").arg(tableName));
}

void TSchemaDropper::DropViews(const QString &tableName)
{
    drop(QStringLiteral("views_by_table_name"), SchemaObjectKind::View, tableName,
         QStringLiteral("Dropping Views for the %1 Table").arg(tableName));
}

void TSchemaDropper::DropIndexes(const QString &tableName)
{
    drop(QStringLiteral("indexes_by_table_name"), SchemaObjectKind::Index, tableName,
         QStringLiteral("Dropping Indexes for the %1 Table").arg(tableName));
}

void TSchemaDropper::DropForeignKeys(const QString &tableName)
{
    drop(QStringLiteral("foreign_keys_by_table_name"), SchemaObjectKind::ForeignKey, tableName,
         QStringLiteral("Deleting Foreign Keys for the %1 Table").arg(tableName));
}

QStringList TSchemaDropper::IndexNames(const QString &tableName)
{
    return listObjects(QStringLiteral("indexes_by_table_name"), tableName);
}
