#include "Database/Schema/SchemaDropper.h"

#include "Database/Helpers/Dbhelpers.h"
#include "Database/EngineFacts.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

// The listing script's text, read on the caller's thread (the scripts' cache is the window's).
QString TSchemaDropper::listingText(const QString &listingScript)
{
    Data::Query query;
    query.setObjectName(listingScript);
    query.setConnection(&m_connection);
    LoadQuerySQL(DMDbModuleFolderName, &query);
    return query.sql();
}

QStringList TSchemaDropper::listObjects(Data::Connection &connection, const QString &listingScript, const QString &text,
                                        const QString &tableName)
{
    if (text.trimmed().isEmpty())
        return {};
    Data::Query query;
    query.setObjectName(listingScript);
    query.setConnection(&connection);
    query.setSql(text);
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
    const QString text = listingText(listingScript);
    const auto job = [&](Data::Connection &connection) {
        for (const QString &name : listObjects(connection, listingScript, text, tableName))
            connection.execSQL(DropObjectStatement(connection.rdbmsKind(), kind, name, tableName));
    };
    if (m_runJob)
        m_runJob(job);
    else
        job(m_connection);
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
    const QString script = QStringLiteral("indexes_by_table_name");
    return listObjects(m_connection, script, listingText(script), tableName);
}
