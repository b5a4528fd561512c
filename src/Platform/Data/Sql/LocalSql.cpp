#include "Platform/Data/Sql/LocalSql.h"

#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Params.h"

namespace Data {

namespace {

// Declared so that reading the table back gives the fields their types again.
QString declaredType(const Field *field)
{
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

// A value that the SQL layer binds as NULL: none, or a null of its type.
bool isBoundNull(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(value.constData())->isNull();
    default: return false;
    }
}

int bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

// Binds as the SQL layer's SQLite driver does: blobs, whole numbers and floating values as they
// are, dates and times in its text forms, everything else as its text.
int bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (isBoundNull(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob(statement, index, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double: return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QDateTime: return bindText(statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime: return bindText(statement, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString: return bindText(statement, index, *static_cast<const QString *>(value.constData()));
    default: return bindText(statement, index, value.toString());
    }
}

} // namespace

LocalSql::LocalSql(Connection *connection, QObject *parent) : QObject(parent), m_connection(connection)
{
    if (m_connection)
        m_connection->m_localSql = this;
}

LocalSql::~LocalSql()
{
    if (m_connection && m_connection->m_localSql == this)
        m_connection->m_localSql = nullptr;
}

void LocalSql::addDataSet(Dataset *dataset, const QString &name, const QStringList &columns)
{
    if (!dataset)
        return;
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
    for (const Field *field : dataset.fields())
        if (entry.columns.isEmpty() || entry.columns.contains(field->fieldName(), Qt::CaseInsensitive))
            fields << field;
    QStringList columns;
    for (const Field *field : std::as_const(fields))
        columns << dialect.quoteIdentifier(field->fieldName()) + QLatin1Char(' ') + declaredType(field);
    const QString create = QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", ")));
    // A table of the same columns is emptied rather than made again, so that the queries over it
    // stay prepared. One made with other columns is replaced, and the statements prepared over
    // it are prepared again before they run (they would read rows of the old shape).
    const QString existing = storedCreate(entry.name);
    connection.startTransaction();
    try {
        if (existing == create) {
            connection.runPlain(QStringLiteral("DELETE FROM ") + table);
        } else {
            connection.runPlain(QStringLiteral("DROP TABLE IF EXISTS ") + table);
            connection.runPlain(create);
            if (!existing.isEmpty())
                NoteSchemaChange();
        }
        insertRows(table, dataset, fields);
        connection.commit();
    } catch (...) {
        if (connection.inTransaction())
            connection.rollback();
        throw;
    }
    entry.version = dataset.version();
    entry.copied = true;
}

// The statement that made the table of that name on the connection; empty when there is none.
QString LocalSql::storedCreate(const QString &name) const
{
    QSqlQuery query(m_connection->database());
    query.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(name);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

// The rows go in through SQLite's own calls: the SQL layer's binding costs more than the insert
// (it names every marker afresh for every value). The values are bound as that layer binds them.
void LocalSql::insertRows(const QString &table, Dataset &dataset, const QList<const Field *> &fields)
{
    if (fields.isEmpty())
        return;
    const QVariant handle = m_connection->database().driver()->handle();
    sqlite3 *db = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
    if (!db)
        throw DbError(QStringLiteral("%1: the local database is not open").arg(table));
    QString markers = QStringLiteral("?");
    for (qsizetype i = 1; i < fields.size(); ++i)
        markers += QStringLiteral(", ?");
    const QByteArray insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, markers).toUtf8();
    sqlite3_stmt *statement = nullptr;
    const auto failed = [&] { return DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::number(sqlite3_extended_errcode(db))); };
    if (sqlite3_prepare_v2(db, insert.constData(), int(insert.size()), &statement, nullptr) != SQLITE_OK)
        throw failed();
    const auto finalized = qScopeGuard([&] { sqlite3_finalize(statement); });
    const int count = dataset.recordCount();
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < int(fields.size()); ++column)
            if (bindValue(statement, column + 1, BoundValue(dataset.valueAt(row, fields[column]), Engine::SQLite)) != SQLITE_OK)
                throw failed();
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw failed();
        sqlite3_reset(statement);
    }
}

} // namespace Data
