/*
 * Writes records through one INSERT and one UPDATE text inside a single transaction. `open` maps
 * the columns first, because both the set of known keys and the SQL texts are built from that
 * mapping, and starts the transaction near its end. `write` converts a record into m_row, chooses
 * update or insert by its key, and turns an engine's refusal of the values into
 * BatchMoveRowRefused, so that the caller can tell a bad record from a failed target. `finish`
 * commits and `abort` rolls back; an m_transactionDepth of 0 means that no run is open, and both
 * then do nothing.
 */
#include "Platform/Data/BatchMove/DataSetWriter.h"

#include <QSqlQuery>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqliteRows.h"
#include "Platform/Data/Sql/Statement.h"

namespace Data {

namespace {

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool contains(const std::vector<int> &list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Separates the values of a key of several fields.
const QChar keySeparator(0x1F);

} // namespace

BatchMoveDataSetWriter::BatchMoveDataSetWriter() = default;

BatchMoveDataSetWriter::~BatchMoveDataSetWriter()
{
    // A writer destroyed in the middle of a run rolls its work back; after `finish` this call does
    // nothing.
    abort();
}

Query *BatchMoveDataSetWriter::dataSet() const
{
    return m_query;
}

void BatchMoveDataSetWriter::setDataSet(Query *query)
{
    m_query = query;
}

void BatchMoveDataSetWriter::mapColumns(const QList<BatchMoveField> &sourceFields)
{
    const Query::UpdateTarget &target = m_query->updateTable();
    // The lengths the catalogue declares, else those the driver gave the fields.
    const TableInfo catalogue = m_connection->tableInfo(target.tableText);
    m_columns.clear();
    m_keyColumns.clear();
    for (qsizetype s = 0; s < sourceFields.size(); ++s) {
        const QString &name = sourceFields[s].name;
        const Field *field = name.isEmpty() ? nullptr : m_query->findField(name);
        if (!field || !contains(target.columns, field->index()))
            continue;
        // An auto-increment column is left to the engine unless its field asks for explicit
        // values. If that column is a key, the search for key columns below does not find it, and
        // the whole run appends.
        if (contains(target.autoIncrement, field->index()) && !field->insertExplicitValue())
            continue;
        // Two source fields can find the same query field. The first one keeps it, as an INSERT
        // may not name a column twice.
        const bool taken = std::any_of(m_columns.begin(), m_columns.end(), [&](const Column &c) { return c.field == field->index(); });
        if (taken)
            continue;
        const int length = catalogue.lengths.isEmpty() ? field->size() : catalogue.lengthOf(field->fieldName());
        // The length stays 0 for types that are not text, which turns checkLength off for them.
        m_columns.push_back(Column{int(s), field->index(), field->fieldName(), field->dataType(), IsStringType(field->dataType()) ? length : 0});
    }
    if (m_columns.empty())
        throw DbError(QStringLiteral("None of the columns to import is a column of the table %1.").arg(target.tableText));
    // In the other modes m_keyColumns stays empty. That leaves m_updateText empty too and makes
    // writeRow insert whatever comes.
    if (m_mode != BatchMoveMode::AppendUpdate)
        return;
    for (int key : target.keys) {
        const auto it = std::find_if(m_columns.begin(), m_columns.end(), [&](const Column &c) { return c.field == key; });
        if (it == m_columns.end()) {
            // Without every key field no row can be found: each record is a new one.
            m_keyColumns.clear();
            return;
        }
        m_keyColumns.push_back(int(it - m_columns.begin()));
    }
}

void BatchMoveDataSetWriter::hashFetchedKeys()
{
    m_keys.clear();
    m_integerKeys.clear();
    // A key of one whole-number column goes into m_integerKeys, any other key into m_keys.
    // writeRow goes by the same flag, so the set that is not chosen stays empty for the run.
    m_integerKey = m_keyColumns.size() == 1 && IsIntegerType(m_columns[size_t(m_keyColumns.front())].type);
    if (m_keyColumns.empty())
        return;
    // The known keys are those of the rows the query holds, not of the whole table: a row that its
    // statement leaves out counts as new.
    const int rows = m_query->recordCount();
    if (m_integerKey)
        m_integerKeys.reserve(rows);
    else
        m_keys.reserve(rows);
    // As wide as a converted record, so that keyOf can index it through m_keyColumns in the same
    // way. Only the key positions are filled.
    QVariantList row(qsizetype(m_columns.size()));
    for (int r = 0; r < rows; ++r) {
        for (int k : m_keyColumns)
            row[k] = m_query->valueAt(r, m_query->fields()[m_columns[size_t(k)].field]);
        if (m_integerKey) {
            const QVariant &value = row[m_keyColumns.front()];
            // A null key is not remembered, since a null equals nothing in SQL and could not find
            // its row again.
            if (!isNull(value))
                m_integerKeys.insert(value.toLongLong());
            continue;
        }
        const QString key = keyOf(row);
        if (!key.isNull())
            m_keys.insert(key);
    }
}

void BatchMoveDataSetWriter::prepareTexts()
{
    const SqlDialect &dialect = m_connection->dialect();
    const QString table = m_query->updateTable().tableText;
    QStringList names, markers, sets, where;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const QString name = dialect.quoteIdentifier(m_columns[c].name);
        names << name;
        markers << QStringLiteral("?");
        if (contains(m_keyColumns, int(c)))
            where << name + QStringLiteral(" = ?");
        else
            sets << name + QStringLiteral(" = ?");
    }
    // With the columns id and name and the key id, the texts are INSERT INTO t (id, name) VALUES
    // (?, ?) and UPDATE t SET name = ? WHERE id = ?, the names being quoted. The parts go in
    // through one call of arg, which fills the places in a single pass, so a name that itself
    // holds %1 is not expanded.
    m_insertText = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
    // Empty when there is no key to find a row by, or when the key columns are the only ones
    // mapped. writeRow and writeRowByIntegerKey read the empty text as "nothing to change".
    m_updateText = sets.isEmpty() || where.isEmpty()
                       ? QString()
                       : QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
}

void BatchMoveDataSetWriter::open(const QList<BatchMoveField> &sourceFields, BatchMoveMode mode)
{
    // Ends a run that was left open, rolling it back, before its columns and statements are
    // replaced.
    abort();
    if (!m_query)
        throw VdError(QStringLiteral("The dataset writer has no dataset."));
    m_connection = m_query->connection();
    if (!m_connection)
        throw DbError(QStringLiteral("%1: no connection").arg(m_query->objectName()));
    if (!m_query->isActive())
        m_query->open();
    m_mode = mode;
    mapColumns(sourceFields);
    hashFetchedKeys();
    prepareTexts();
    m_rowSavepoints = m_connection->dialect().failedStatementSpoilsTransaction();
    m_insert = std::make_unique<Statement>(*m_connection, m_query);
    m_update = std::make_unique<Statement>(*m_connection, m_query);
    // On SQLite each record is bound and run by SQLite itself: QtSql's positional bind makes
    // the name of every parameter again at each run, about half of an import's time.
    const bool onSqlite = m_connection->rdbmsKind() == Engine::SQLite;
    m_insert->setRowsFromSqlite(onSqlite);
    m_update->setRowsFromSqlite(onSqlite);
    // Comes after the mapping and the hashing, so that an error such as no matching column is
    // thrown before the run has a transaction of its own.
    m_connection->startTransaction();
    // Noted after the start, so it counts the run's own level. If the caller already had a
    // transaction at depth 1, the run is at 2 and a record's savepoint at 3.
    m_transactionDepth = m_connection->transactionDepth();
}

namespace {

// What a column takes, in the words of the report of a refused record.
QString kindOfValue(FieldType type)
{
    if (IsIntegerType(type))
        return QStringLiteral("a whole number");
    if (IsNumericType(type))
        return QStringLiteral("a number");
    switch (type) {
    case FieldType::Boolean: return QStringLiteral("true or false");
    case FieldType::Date: return QStringLiteral("a date");
    case FieldType::Time: return QStringLiteral("a time");
    case FieldType::DateTime:
    case FieldType::TimeStamp: return QStringLiteral("a date and time");
    case FieldType::Guid: return QStringLiteral("a unique identifier");
    default: return QStringLiteral("a valid value");
    }
}

} // namespace

// The record's values in the types of the table's columns, into m_row.
void BatchMoveDataSetWriter::convert(const QVariantList &values)
{
    m_row.clear();
    m_row.reserve(qsizetype(m_columns.size()));
    for (const Column &column : m_columns) {
        // A record shorter than the field list gives an invalid value for the columns it does not
        // reach.
        const QVariant value = column.source < values.size() ? values[column.source] : QVariant();
        bool ok = true;
        QVariant typed = ConvertValue(value, column.type, &ok);
        if (!ok)
            throw BatchMoveRowRefused(QStringLiteral("The value \"%1\" is not %2 for the column %3.")
                                          .arg(value.toString(), kindOfValue(column.type), column.name));
        checkLength(column, typed);
        m_row << std::move(typed);
    }
}

// A text longer than its column: SQLite would keep it whole where PostgreSQL and MySQL refuse it
// in their own words, so every engine refuses it here, in the same words. Characters are
// counted as the engines count them (code points, not UTF-16 units).
void BatchMoveDataSetWriter::checkLength(const Column &column, const QVariant &value)
{
    if (column.length <= 0 || isNull(value) || value.metaType().id() != QMetaType::QString)
        return;
    const QString text = value.toString();
    // A text never has more code points than UTF-16 units, so one that fits by size() needs no
    // counting. With a length of 5, four emoji of two units each have size 8, go on to the count
    // below, and pass as 4 characters.
    if (text.size() <= column.length)
        return;
    const qsizetype characters = text.toUcs4().size();
    if (characters > column.length)
        throw BatchMoveRowRefused(QStringLiteral("The value of the column %1 has %2 characters, and the column holds %3 at most.")
                                      .arg(column.name)
                                      .arg(characters)
                                      .arg(column.length));
}

// The key of a row as text; null when a key value is null (such a row finds no other).
QString BatchMoveDataSetWriter::keyOf(const QVariantList &row) const
{
    if (m_keyColumns.size() == 1) {
        const QVariant &value = row[m_keyColumns.front()];
        return isNull(value) ? QString() : value.toString();
    }
    QString key(QLatin1String(""));
    for (size_t i = 0; i < m_keyColumns.size(); ++i) {
        const QVariant &value = row[m_keyColumns[i]];
        if (isNull(value))
            return {};
        // Without the separator the keys (1, 27) and (12, 7) would both read 127 and be taken for
        // the same row.
        if (i > 0)
            key += keySeparator;
        key += value.toString();
    }
    return key;
}

// Returns false when the statement changed no row, for instance because a fetched row has since
// been deleted from the table. The callers then insert the record instead.
bool BatchMoveDataSetWriter::update(const QVariantList &row)
{
    const Engine engine = m_connection->rdbmsKind();
    m_bound.clear();
    m_bound.reserve(row.size());
    // The values of SET come first, as its markers stand before those of WHERE, and in the column
    // order prepareTexts used.
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (!contains(m_keyColumns, int(c)))
            m_bound << BoundValue(row[qsizetype(c)], engine);
    for (int k : m_keyColumns)
        m_bound << BoundValue(row[k], engine);
    m_update->exec(m_updateText, m_bound);
    // A handle here means that SQLite ran the update itself, so the count is taken from it;
    // otherwise QtSql ran it and its query has the count. Either is read before the statement is
    // finished.
    sqlite3_stmt *stepped = m_update->steppedRows();
    const int affected = stepped ? SqliteChangedRows(stepped) : m_update->query().numRowsAffected();
    m_update->finish();
    return affected > 0;
}

void BatchMoveDataSetWriter::insert(const QVariantList &row)
{
    const Engine engine = m_connection->rdbmsKind();
    m_bound.clear();
    m_bound.reserve(row.size());
    // convert leaves one value per entry of m_columns, in the same order as the markers of
    // m_insertText.
    for (const QVariant &value : row)
        m_bound << BoundValue(value, engine);
    m_insert->exec(m_insertText, m_bound);
    m_insert->finish();
}

BatchMoveWriteResult BatchMoveDataSetWriter::writeRowByIntegerKey(const QVariantList &row)
{
    const QVariant &value = row[m_keyColumns.front()];
    if (isNull(value)) {
        insert(row);
        return BatchMoveWriteResult::Inserted;
    }
    // One look into the keys, not one to ask and one to add: an import of a new table asks
    // for every row.
    const qlonglong key = value.toLongLong();
    const qsizetype known = m_integerKeys.size();
    m_integerKeys.insert(key);
    // The set did not grow, so the key was known. With the keys 1, 2 and 5, a record with 5 leaves
    // the size at 3 and updates; one with 7 makes it 4 and goes on to the insert.
    if (m_integerKeys.size() == known) {
        if (m_updateText.isEmpty() || update(row))
            return BatchMoveWriteResult::Updated;
        insert(row);
        return BatchMoveWriteResult::Inserted;
    }
    // The key was added before its row, so a failed insert has to take it out again. Otherwise,
    // when m_updateText is empty, a later record with that key would be reported as updated
    // although nothing was written.
    try {
        insert(row);
    } catch (...) {
        m_integerKeys.remove(key); // the row is not in the table
        throw;
    }
    return BatchMoveWriteResult::Inserted;
}

BatchMoveWriteResult BatchMoveDataSetWriter::writeRow(const QVariantList &row)
{
    if (m_integerKey)
        return writeRowByIntegerKey(row);
    // A null key, from a run without key columns or a record with a null in its key, skips the
    // lookup and is not remembered.
    const QString key = m_keyColumns.empty() ? QString() : keyOf(row);
    if (!key.isNull() && m_keys.contains(key)) {
        // A key without other columns to write has nothing to change.
        if (m_updateText.isEmpty() || update(row))
            return BatchMoveWriteResult::Updated;
    }
    insert(row);
    // Added after the insert, so a record that was refused leaves no key behind.
    if (!key.isNull())
        m_keys.insert(key);
    return BatchMoveWriteResult::Inserted;
}

BatchMoveWriteResult BatchMoveDataSetWriter::write(const QVariantList &values)
{
    if (!m_connection || m_transactionDepth == 0)
        throw VdError(QStringLiteral("The dataset writer is not open."));
    // Done before the savepoint starts: a value refused here has not reached the engine and leaves
    // nothing to undo.
    convert(values);
    const QVariantList &row = m_row;
    if (m_rowSavepoints)
        m_connection->startTransaction();
    try {
        const BatchMoveWriteResult result = writeRow(row);
        if (m_rowSavepoints)
            m_connection->commit();
        return result;
    } catch (const DbError &e) {
        // A depth above the run's own means that the record's savepoint is still open. With the
        // run at 1 the savepoint is at 2, and rolling back one level keeps the records written
        // before.
        if (m_rowSavepoints && m_connection->transactionDepth() > m_transactionDepth) {
            try {
                m_connection->rollback();
            } catch (const DbError &) {
                throw e; // the session went with the savepoint: the target failed
            }
        }
        // An error about the record's values refuses that record alone; any other error is passed
        // on as it came.
        if (m_connection->dialect().refusesRowValues(e.nativeCode()))
            throw BatchMoveRowRefused(e.message(), e.nativeCode());
        throw;
    }
}

void BatchMoveDataSetWriter::finish()
{
    if (!m_connection || m_transactionDepth == 0)
        return;
    m_transactionDepth = 0;
    m_insert.reset();
    m_update.reset();
    m_connection->commit();
}

void BatchMoveDataSetWriter::abort() noexcept
{
    if (!m_connection || m_transactionDepth == 0)
        return;
    m_insert.reset();
    m_update.reset();
    try {
        // Undoes a record's savepoint, if one is still open, and then the run's transaction, but
        // none that the caller had before. With the run at depth 2, levels 3 and 2 are rolled back
        // and level 1 stays.
        while (m_connection->inTransaction() && m_connection->transactionDepth() >= m_transactionDepth)
            m_connection->rollback();
    } catch (const VdError &) {
        // The session is gone, and the transaction with it.
    }
    m_transactionDepth = 0;
}

} // namespace Data
