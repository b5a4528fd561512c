#include "Database/Schema/SchemaRegister.h"
#include "Database/Schema/TableFamily.h"

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

const QString TSchemaRegister::TableName = QStringLiteral("vndrel30_systab");
const QString TSchemaRegister::QualifiedTableSql = QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_systab");

namespace {

const QString keyFields = QStringLiteral("table_name;object_type;object_name");

bool isTriggerFunction(const QString &objectName)
{
    return objectName.contains(QLatin1String("function"), Qt::CaseInsensitive);
}


} // namespace

TSchemaRegister::TSchemaRegister(Data::Connection &connection) : m_connection(connection) {}

TSchemaRegister::~TSchemaRegister() = default;

Data::Query &TSchemaRegister::rows()
{
    if (!m_query) {
        m_query = std::make_unique<Data::Query>();
        m_query->setObjectName(QStringLiteral("QuerySchemaRegister"));
        m_query->setConnection(&m_connection);
        m_query->setSql(QStringLiteral("SELECT * FROM ") + QualifiedTableSql);
        m_query->setCachedUpdates(true);
        m_query->updateOptions().keyFields = QStringLiteral("row_id");
    }
    if (!m_query->isActive())
        m_query->open();
    return *m_query;
}

void TSchemaRegister::Invalidate()
{
    if (m_query && m_query->isActive()) {
        m_query->cancelUpdates();
        m_query->close();
    }
}

bool TSchemaRegister::RowsAtHand() const
{
    return m_query && m_query->isActive();
}

std::optional<TSchemaRegister::Entry> TSchemaRegister::Find(const QString &tableName, SchemaObjectType type, const QString &objectName)
{
    const QVariant found = rows().lookup(keyFields, QVariantList{tableName, int(type), objectName},
                                         QStringLiteral("version;last_modified"));
    if (!found.isValid())
        return std::nullopt;
    const QVariantList values = found.toList();
    return Entry{values.value(0).toString(), values.value(1).toDateTime()};
}

void TSchemaRegister::Record(const QString &tableName, SchemaObjectType type, const QString &objectName, const QString &version,
                             const QDateTime &lastModified, const QString &remarks)
{
    Data::Query &query = rows();
    if (query.locate(keyFields, QVariantList{tableName, int(type), objectName})) {
        query.edit();
    } else {
        query.append();
        query.fieldByName(QStringLiteral("table_name"))->setAsString(tableName);
        query.fieldByName(QStringLiteral("object_type"))->setAsInteger(int(type));
        query.fieldByName(QStringLiteral("object_name"))->setAsString(objectName);
    }
    query.fieldByName(QStringLiteral("version"))->setAsString(version);
    query.fieldByName(QStringLiteral("last_modified"))->setAsDateTime(lastModified);
    query.fieldByName(QStringLiteral("remarks"))->setAsString(remarks);
    query.post();
    if (query.applyUpdates(0) != 0) {
        const QString error = query.rowError();
        query.cancelUpdates();
        throw Data::DbError(error);
    }
    query.commitUpdates();
}

void TSchemaRegister::DeleteByType(int objectType)
{
    if (objectType == 0)
        m_connection.execSQL(QStringLiteral("DELETE FROM ") + QualifiedTableSql);
    else
        m_connection.execSQL(QStringLiteral("DELETE FROM ") + QualifiedTableSql + QStringLiteral(" WHERE object_type = :object_type"),
                             {objectType});
    Invalidate();
}

void TSchemaRegister::DeleteByTableName(const QString &name)
{
    // The exact names of the family: LIKE would also catch "<name>x" and read "_" as any letter.
    for (const QString &member : TableFamily::MemberNames(name))
        m_connection.execSQL(QStringLiteral("DELETE FROM ") + QualifiedTableSql + QStringLiteral(" WHERE table_name = :table_name"), {member});
    Invalidate();
}

QStringList TSchemaRegister::TriggerTableNames()
{
    Data::Query &query = rows();
    QStringList names;
    for (int row = 0; row < query.recordCount(); ++row) {
        if (query.valueAt(row, query.fieldByName(QStringLiteral("object_type"))).toInt() != int(SchemaObjectType::Trigger))
            continue;
        if (isTriggerFunction(query.valueAt(row, query.fieldByName(QStringLiteral("object_name"))).toString()))
            continue;
        const QString name = query.valueAt(row, query.fieldByName(QStringLiteral("table_name"))).toString();
        if (!names.contains(name))
            names << name;
    }
    return names;
}

void TSchemaRegister::DeleteTriggerRows()
{
    m_connection.execSQL(QStringLiteral("DELETE FROM ") + QualifiedTableSql
                             + QStringLiteral(" WHERE object_type = :object_type AND lower(object_name) NOT LIKE '%function%'"),
                         {int(SchemaObjectType::Trigger)});
    Invalidate();
}
