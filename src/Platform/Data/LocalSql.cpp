/*
 * Copies open datasets into tables of a connected SQLite database, so that SQL can be run over
 * their rows. Datasets are registered with a table name and, if wanted, a choice of columns; sync
 * then goes through them and has copy rebuild each table whose dataset has moved to another
 * version since its last copy. The connection and its LocalSql point at each other, which the
 * constructor and destructor keep in step.
 */
#include "Platform/Data/LocalSql.h"

#include "Platform/Data/Connection.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Params.h"

namespace Data {

namespace {

// Declared so that reading the table back gives the fields their types again.
QString declaredType(const Field *field)
{
    // A String of size 20 becomes VARCHAR(20), one of size 0 TEXT. An Unknown type yields no type
    // at all, which SQLite accepts for a column.
    switch (field->dataType()) {
    case FieldType::String:
    case FieldType::Guid: return field->size() > 0 ? QStringLiteral("VARCHAR(%1)").arg(field->size()) : QStringLiteral("TEXT");
    case FieldType::Memo: return QStringLiteral("TEXT");
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::SmallInt: return QStringLiteral("SMALLINT");
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::LargeInt: return QStringLiteral("BIGINT");
    case FieldType::Float: return QStringLiteral("REAL");
    case FieldType::Currency: return QStringLiteral("MONEY");
    case FieldType::Bcd:
    case FieldType::FmtBcd: return QStringLiteral("NUMERIC");
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::Time: return QStringLiteral("TIME");
    case FieldType::DateTime:
    case FieldType::TimeStamp: return QStringLiteral("DATETIME");
    case FieldType::Blob: return QStringLiteral("BLOB");
    case FieldType::Unknown: break;
    }
    return {};
}

} // namespace

LocalSql::LocalSql(Connection *connection, QObject *parent) : QObject(parent), m_connection(connection)
{
    if (m_connection)
        m_connection->m_localSql = this;
}

LocalSql::~LocalSql()
{
    // A LocalSql made later on the same connection may have taken this place; its pointer must
    // stay.
    if (m_connection && m_connection->m_localSql == this)
        m_connection->m_localSql = nullptr;
}

void LocalSql::addDataSet(Dataset *dataset, const QString &name, const QStringList &columns)
{
    if (!dataset)
        return;
    // Registering a dataset again replaces its entry, so it is never listed twice.
    removeDataSet(dataset);
    m_entries.append(Entry{dataset, name.isEmpty() ? dataset->objectName() : name, columns});
}

void LocalSql::removeDataSet(Dataset *dataset)
{
    m_entries.removeIf([&](const Entry &e) { return e.dataset == dataset; });
}

void LocalSql::sync()
{
    if (!m_active || !m_connection || !m_connection->isConnected())
        return;
    for (Entry &entry : m_entries) {
        // A closed dataset is passed over, and the table from its last copy stays as it was.
        if (!entry.dataset || !entry.dataset->isActive())
            continue;
        if (entry.copied && entry.version == entry.dataset->version())
            continue;
        copy(entry);
    }
}

void LocalSql::copy(Entry &entry)
{
    Connection &connection = *m_connection;
    Dataset &dataset = *entry.dataset;
    const SqlDialect &dialect = connection.dialect();
    const QString table = dialect.quoteIdentifier(entry.name);
    QList<const Field *> fields;
    // An empty choice of columns means every field; names match whatever their case.
    for (const Field *field : dataset.fields())
        if (entry.columns.isEmpty() || entry.columns.contains(field->fieldName(), Qt::CaseInsensitive))
            fields << field;
    QStringList columns, markers;
    for (const Field *field : std::as_const(fields)) {
        columns << dialect.quoteIdentifier(field->fieldName()) + QLatin1Char(' ') + declaredType(field);
        markers << QStringLiteral("?");
    }
    // SQLite takes DROP and CREATE into the transaction too, so a copy that fails halfway leaves
    // the former table in place.
    connection.startTransaction();
    try {
        connection.runPlain(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        connection.runPlain(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));
        const QString insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, markers.join(QStringLiteral(", ")));
        Statement statement(connection, this);
        QVariantList values;
        for (int row = 0; row < dataset.recordCount(); ++row) {
            values.clear();
            // The INSERT names no columns, so the values must follow the same field list, in the
            // same order, as the CREATE TABLE.
            for (const Field *field : std::as_const(fields))
                values << BoundValue(dataset.valueAt(row, field), Engine::SQLite);
            statement.exec(insert, values);
        }
        statement.finish();
        connection.commit();
    } catch (...) {
        if (connection.inTransaction())
            connection.rollback();
        throw;
    }
    // Noted only after the commit: a copy that threw is tried again at the next sync.
    entry.version = dataset.version();
    entry.copied = true;
}

} // namespace Data
