// What a connection knows of the schema: the catalogue's description of a table, cached until the
// connection closes, and the count of statements that changed the schema, after which prepared
// statements are prepared again.
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Statement.h"

#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <atomic>

#include <QRegularExpression>

namespace Data {

TableInfo Connection::tableInfo(const QString &table)
{
    checkConnected();
    // The key is the name as given, only lowered: "Orders" and "ORDERS" share an entry, while
    // "sales.Orders" has its own.
    const QString key = table.toLower();
    if (const auto it = m_tableInfo.constFind(key); it != m_tableInfo.constEnd())
        return *it;

    QString schema, name = table;
    // Splits at the last dot, so "sales.Orders" gives schema "sales" and name "Orders"; without a
    // dot the schema stays empty.
    if (const qsizetype dot = table.lastIndexOf(QLatin1Char('.')); dot > 0) {
        schema = table.left(dot);
        name = table.mid(dot + 1);
    }
    auto unquote = [](QString s) {
        s = s.trimmed();
        if (s.size() >= 2 && QStringLiteral("\"`[").contains(s.front()))
            s = s.mid(1, s.size() - 2);
        return s;
    };
    schema = unquote(schema);
    name = unquote(name);

    TableInfo info;
    const QString sql = dialect().tableColumnsQuery();
    auto read = [&](const QString &tableName) {
        // With no catalogue query in the dialect, the QtSql driver describes the table; lengths
        // then stay empty and lengthOf() returns 0.
        if (sql.isEmpty()) {
            const QSqlRecord record = m_db.record(tableName);
            for (int i = 0; i < record.count(); ++i) {
                info.columns << record.fieldName(i);
                if (record.field(i).isAutoValue())
                    info.autoIncrement << record.fieldName(i);
            }
            const QSqlIndex pk = m_db.primaryIndex(tableName);
            for (int i = 0; i < pk.count(); ++i)
                info.primaryKey << pk.fieldName(i);
            return;
        }
        const PreparedSql prepared = prepareSql(sql);
        QVariantList values;
        // Values follow the order of the markers: table_name gets the table, any other marker the
        // schema, or a null string when none was given.
        for (const QString &marker : prepared.markerNames)
            values << (marker == QLatin1String("table_name") ? QVariant(tableName)
                                                              : (schema.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(schema)));
        Statement statement(*this, this);
        statement.exec(prepared.text, values);
        // Columns are read by position, so each dialect's query must return name, auto-increment
        // flag, key flag and length in this order.
        while (statement.query().next()) {
            const QString column = statement.query().value(0).toString();
            info.columns << column;
            if (statement.query().value(1).toInt() != 0)
                info.autoIncrement << column;
            if (statement.query().value(2).toInt() != 0)
                info.primaryKey << column;
            // The key is lowered because lengthOf() looks it up that way; a null or zero length is
            // not listed.
            if (const int length = statement.query().value(3).toInt(); length > 0)
                info.lengths.insert(column.toLower(), length);
        }
    };
    read(name);
    // Both reads append to the same info, so the second runs only when the first found no columns.
    if (!info.exists() && name != name.toLower())
        read(name.toLower()); // names that were not quoted when the table was made
    // A table that was not found is cached too, as an empty description.
    m_tableInfo.insert(key, info);
    return info;
}

namespace {
// One count for all connections; being atomic, it can be raised and read from several threads
// without a lock.
std::atomic<int> schemaChanges{0};
}

bool ChangesSchema(const QString &sql)
{
    // Whole "--" lines before the keyword are skipped, so "-- note\nCREATE TABLE t" matches.
    static const QRegularExpression ddl(QStringLiteral("^(\\s*--[^\\n]*\\n)*\\s*(ALTER|CREATE|DROP)\\s"), QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

void NoteSchemaChange()
{
    ++schemaChanges;
}

int SchemaChangeCount()
{
    return schemaChanges.load();
}

void Connection::refreshMetadataCache()
{
    // Clears this connection's descriptions only, whereas the raised count reaches the prepared
    // statements of every connection.
    m_tableInfo.clear();
    NoteSchemaChange();
}

} // namespace Data
