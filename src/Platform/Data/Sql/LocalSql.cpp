#include "Platform/Data/Sql/LocalSql.h"

#include <QDate>
#include <QScopeGuard>
#include <QTime>
#include <climits>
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

// A text or blob of the row being inserted is bound where it is: the values stay held until
// the row is in. Those made for the call are copied.
int bindText(sqlite3_stmt *statement, int index, const QString &text, sqlite3_destructor_type kept = SQLITE_TRANSIENT)
{
    return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)), kept);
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
        return sqlite3_bind_blob(statement, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double: return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QDateTime: return bindText(statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime: return bindText(statement, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString: return bindText(statement, index, *static_cast<const QString *>(value.constData()), SQLITE_STATIC);
    default: return bindText(statement, index, value.toString());
    }
}

int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    int number = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return -1;
        number = number * 10 + (text[i].unicode() - u'0');
    }
    return number;
}

bool isDayText(QStringView t)
{
    return t.size() == 10 && t[4] == u'-' && t[7] == u'-' && QDate::isValid(digitsAt(t, 0, 4), digitsAt(t, 5, 2), digitsAt(t, 8, 2));
}

// "hh:mm:ss", with ".zzz" when asked for.
bool isTimeText(QStringView t, bool withMilliseconds)
{
    if (t.size() != (withMilliseconds ? 12 : 8) || t[2] != u':' || t[5] != u':')
        return false;
    const int ms = withMilliseconds ? (t[8] == u'.' ? digitsAt(t, 9, 3) : -1) : 0;
    return QTime::isValid(digitsAt(t, 0, 2), digitsAt(t, 3, 2), digitsAt(t, 6, 2), ms);
}

// A date or time of a SQLite list is kept as SQLite's text of it. Where that text is just what
// the field's value would be bound as again ("2026-11-02 07:30:00", milliseconds only when there
// are any), it is bound as it is: read into a date and written out again it would come back the
// same, after two trips through the time zone.
bool isBoundTimeText(const QString &text, FieldType type)
{
    const QStringView t(text);
    switch (type) {
    case FieldType::Date: return isDayText(t);
    case FieldType::Time: return isTimeText(t, false);
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        if (t.size() == 19)
            return t[10] == u' ' && isDayText(t.left(10)) && isTimeText(t.mid(11), false);
        return t.size() == 23 && t[10] == u' ' && isDayText(t.left(10)) && isTimeText(t.mid(11), true) && t.mid(20) != u"000";
    default: return false;
    }
}

// The value of a field of a row as the table takes it: the value the row keeps where the field's
// type leaves it as it is, converted to that type otherwise, in the form the SQL layer binds.
QVariant insertedValue(Dataset &dataset, int row, const Field *field)
{
    QVariant kept = dataset.storedValueAt(row, field);
    const FieldType type = field->dataType();
    if (kept.isNull() || type == FieldType::Unknown || kept.metaType() == MetaTypeOf(type))
        return BoundValue(kept, Engine::SQLite);
    switch (kept.typeId()) {
    case QMetaType::QString:
        if (isBoundTimeText(*static_cast<const QString *>(kept.constData()), type))
            return kept;
        break;
    case QMetaType::LongLong: {
        // A whole number within the field's range is bound as the number it is.
        const qlonglong number = *static_cast<const qlonglong *>(kept.constData());
        if ((type == FieldType::Integer || type == FieldType::SmallInt) && number >= INT_MIN && number <= INT_MAX)
            return kept;
        break;
    }
    default: break;
    }
    return BoundValue(ConvertValue(kept, type), Engine::SQLite);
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
    // The row's values, held until the next row is bound and the statement let go.
    std::vector<QVariant> held(size_t(fields.size()));
    if (sqlite3_prepare_v2(db, insert.constData(), int(insert.size()), &statement, nullptr) != SQLITE_OK)
        throw failed();
    const auto finalized = qScopeGuard([&] { sqlite3_finalize(statement); });
    const int count = dataset.recordCount();
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < int(fields.size()); ++column) {
            held[size_t(column)] = insertedValue(dataset, row, fields[column]);
            if (bindValue(statement, column + 1, held[size_t(column)]) != SQLITE_OK)
                throw failed();
        }
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw failed();
        sqlite3_reset(statement);
    }
}

} // namespace Data
