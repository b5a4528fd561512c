// A prepared statement on a connection: prepared again after a reconnect or a change of the
// schema, handed to the connection as a spare when it goes, and run on SQLite's own statement
// where a short list is read again.
#include "Platform/Data/Sql/Statement.h"

#include <QDateTime>
#include <QSqlError>
#include <QUuid>

#include <sqlite3.h>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/StatementsSent.h"
#include "Platform/Data/Sql/SqliteRows.h"

namespace Data {

Statement::Statement(Connection &connection, QObject *initiator) : m_connection(connection), m_initiator(initiator)
{
    m_connection.attach(this);
}

Statement::~Statement()
{
    spare();
    m_connection.detach(this);
}

void Statement::spare()
{
    resetStepped();
    if (m_generation != m_connection.generation() || m_schemaChanges != SchemaChangeCount())
        return;
    // Its rows are let go first: a statement kept with rows pending would hold SQLite's read lock.
    m_query.finish();
    m_connection.keepSpare({m_text, m_query.isForwardOnly(), m_generation, m_schemaChanges, std::move(m_query)});
    m_generation = -1;
}

void Statement::discard()
{
    resetStepped();
    m_query.clear();
    m_generation = -1;
}

void Statement::finish()
{
    resetStepped();
    m_query.finish();
}

// A statement left on a row would keep SQLite's read lock.
void Statement::resetStepped()
{
    if (m_stepped)
        sqlite3_reset(m_stepped);
    m_stepped = nullptr;
    m_steppedOnRow = false;
}

namespace {

// A value the driver binds as NULL: a null variant, and a null text, bytes, date or identifier
// or a moment or time of day that is no valid one.
bool boundAsNull(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDateTime: return !value.toDateTime().isValid();
    case QMetaType::QDate: return static_cast<const QDate *>(value.constData())->isNull();
    case QMetaType::QTime: return !value.toTime().isValid();
    case QMetaType::QUuid: return static_cast<const QUuid *>(value.constData())->isNull();
    default: return false;
    }
}

} // namespace

bool Statement::stepOnSqlite(const QVariantList &boundValues, DbError &failure)
{
    sqlite3_stmt *stmt = SqliteStatementOf(m_query);
    sqlite3 *db = sqlite3_db_handle(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (sqlite3_bind_parameter_count(stmt) != boundValues.size()) {
        failure = DbError(QStringLiteral("Parameter count mismatch"));
        return false;
    }
    for (int i = 0; i < boundValues.size(); ++i) {
        const QVariant &value = boundValues[i];
        int result = SQLITE_OK;
        if (boundAsNull(value)) {
            result = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (value.userType()) {
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                result = sqlite3_bind_blob(stmt, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool: result = sqlite3_bind_int(stmt, i + 1, value.toInt()); break;
            case QMetaType::Double: result = sqlite3_bind_double(stmt, i + 1, value.toDouble()); break;
            case QMetaType::UInt:
            case QMetaType::LongLong: result = sqlite3_bind_int64(stmt, i + 1, value.toLongLong()); break;
            default: {
                // As the driver writes them: a moment with its milliseconds, a time of day with
                // them too, anything else as its text.
                QString text;
                if (value.userType() == QMetaType::QDateTime)
                    text = value.toDateTime().toString(Qt::ISODateWithMs);
                else if (value.userType() == QMetaType::QTime)
                    text = value.toTime().toString(u"hh:mm:ss.zzz");
                else
                    text = value.toString();
                result = sqlite3_bind_text16(stmt, i + 1, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (result != SQLITE_OK) {
            failure = DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::number(sqlite3_extended_errcode(db)));
            sqlite3_clear_bindings(stmt);
            return false;
        }
    }
    const int stepped = sqlite3_step(stmt);
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) {
        failure = DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::number(sqlite3_extended_errcode(db)));
        sqlite3_reset(stmt);
        return false;
    }
    m_stepped = stmt;
    m_steppedOnRow = stepped == SQLITE_ROW;
    return true;
}

bool Statement::prepared(const QString &text, bool forwardOnly)
{
    // A caller that runs one statement many times hands the same string: no need to compare it.
    // A statement prepared before the schema changed under it is prepared again: SQLite would
    // otherwise hand back rows of a shape the prepared result no longer expects.
    if (m_generation == m_connection.generation() && m_schemaChanges == SchemaChangeCount()
        && (m_text.isSharedWith(text) || m_text == text))
        return true;
    spare();
    m_text = text;
    if (Connection::SparePrepared kept; m_connection.takeSpare(text, forwardOnly, kept)) {
        m_query = std::move(kept.query);
        m_generation = kept.generation;
        m_schemaChanges = kept.schemaChanges;
        return true;
    }
    m_query = QSqlQuery(m_connection.m_db);
    m_query.setForwardOnly(forwardOnly);
    if (!m_query.prepare(text))
        return false;
    m_generation = m_connection.generation();
    m_schemaChanges = SchemaChangeCount();
    return true;
}

bool Statement::changesSchema(const QString &text)
{
    // A statement run row by row (an import) hands the same text every time.
    if (!m_checkedText.isSharedWith(text) || m_checkedText.isNull()) {
        m_checkedText = text;
        m_checkedChangesSchema = ChangesSchema(text);
    }
    return m_checkedChangesSchema;
}

void Statement::prepare(const QString &text, bool forwardOnly)
{
    m_connection.checkConnected();
    StatementsSent::Note(m_connection, text);
    for (int attempt = 0;; ++attempt) {
        if (prepared(text, forwardOnly))
            return;
        const DbError error = DbError::fromSqlError(m_query.lastError());
        m_generation = -1;
        if (attempt == 0 && m_connection.recover(error, m_initiator))
            continue;
        m_connection.raise(m_connection.failureOf(error), m_initiator);
    }
}

void Statement::exec(const QString &text, const QVariantList &boundValues, bool forwardOnly)
{
    m_connection.checkConnected();
    // PostgreSQL prepares only queries and DML: a statement without parameters (DDL among them)
    // runs as it is.
    const bool direct = boundValues.isEmpty() && m_connection.m_openEngine == Engine::PostgreSQL;
    StatementsSent::Note(m_connection, text);
    for (int attempt = 0;; ++attempt) {
        bool ok;
        if (direct) {
            m_query = QSqlQuery(m_connection.m_db);
            m_query.setForwardOnly(forwardOnly);
            m_generation = -1;
            ok = m_query.exec(text);
        } else {
            ok = prepared(text, forwardOnly);
            resetStepped();
            const QSql::NumericalPrecisionPolicy precision = m_query.numericalPrecisionPolicy();
            if (ok && m_rowsFromSqlite && m_query.isForwardOnly() && (precision == QSql::LowPrecisionDouble || precision == QSql::HighPrecision)
                && SqliteStatementOf(m_query)) {
                DbError failure{QString()};
                if (stepOnSqlite(boundValues, failure))
                    return;
                m_generation = -1;
                if (attempt == 0 && m_connection.recover(failure, m_initiator))
                    continue;
                m_connection.raise(m_connection.failureOf(failure), m_initiator);
            }
            if (ok) {
                for (int i = 0; i < boundValues.size(); ++i)
                    m_query.bindValue(i, boundValues[i]);
                ok = m_query.exec();
            }
        }
        if (ok) {
            if (changesSchema(text))
                m_connection.refreshMetadataCache();
            return;
        }
        const DbError error = DbError::fromSqlError(m_query.lastError());
        m_generation = -1;
        if (attempt == 0 && m_connection.recover(error, m_initiator))
            continue;
        m_connection.raise(m_connection.failureOf(error), m_initiator);
    }
}

} // namespace Data
