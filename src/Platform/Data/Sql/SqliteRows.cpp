#include "Platform/Data/Sql/SqliteRows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <sqlite3.h>

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/AsciiText.h"

namespace Data {

sqlite3_stmt *SqliteStatementOf(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

QVariant SqliteLastInsertId(sqlite3_stmt *statement)
{
    const qint64 id = sqlite3_last_insert_rowid(sqlite3_db_handle(statement));
    return id ? QVariant(id) : QVariant();
}

int SqliteChangedRows(sqlite3_stmt *statement)
{
    return sqlite3_changes(sqlite3_db_handle(statement));
}

SqliteRows::SqliteRows(QSqlQuery &query) : m_query(query)
{
    // The driver turns floating values into whole numbers under the low-precision integer
    // policies; those queries keep to the driver, as do queries that scroll (the driver keeps
    // their rows).
    const QSql::NumericalPrecisionPolicy precision = query.numericalPrecisionPolicy();
    if (!query.isForwardOnly() || (precision != QSql::LowPrecisionDouble && precision != QSql::HighPrecision))
        return;
    m_statement = SqliteStatementOf(query);
    if (m_statement)
        m_db = sqlite3_db_handle(m_statement);
}

SqliteRows::SqliteRows(QSqlQuery &query, sqlite3_stmt *stepped, bool onRow) : m_query(query), m_statement(stepped)
{
    m_db = sqlite3_db_handle(stepped);
    m_firstStepped = true;
    m_firstOnRow = onRow;
}

bool SqliteRows::next()
{
    if (m_firstStepped && !m_started) {
        m_started = true;
        m_onStatement = true;
        m_done = !m_firstOnRow;
        return m_firstOnRow;
    }
    // A statement past its last row would run again if stepped once more.
    if (m_done)
        return false;
    if (!m_started || !m_statement) {
        // The driver stepped to the first row when it ran the statement.
        m_started = true;
        if (m_query.next())
            return true;
        if (m_query.lastError().isValid())
            throw DbError::fromSqlError(m_query.lastError());
        return false;
    }
    m_onStatement = true;
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: m_done = true; return false;
    default: fail();
    }
}

void SqliteRows::fail() const
{
    const int code = sqlite3_extended_errcode(m_db);
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), QString::number(code));
}

QVariant SqliteRows::value(int column) const
{
    if (!m_onStatement)
        return m_query.value(column);
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_statement, column)));
    }
    default: return text(column);
    }
}

// The database's texts are kept in UTF-8 or UTF-16, asked once the first text is read.
bool SqliteRows::keptInUtf8() const
{
    if (m_encoding == 0) {
        m_encoding = SQLITE_UTF8;
        sqlite3_stmt *pragma = nullptr;
        if (sqlite3_prepare_v2(m_db, "PRAGMA encoding", -1, &pragma, nullptr) == SQLITE_OK && sqlite3_step(pragma) == SQLITE_ROW) {
            const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(pragma, 0));
            if (name && qstrncmp(name, "UTF-16", 6) == 0)
                m_encoding = SQLITE_UTF16;
        }
        sqlite3_finalize(pragma);
    }
    return m_encoding == SQLITE_UTF8;
}

// A text of a UTF-8 database that is all ASCII is taken as it is; any other goes through
// SQLite's own conversion to UTF-16, as the driver takes every text (an invalid byte comes out
// as it would there).
QVariant SqliteRows::text(int column) const
{
    if (keptInUtf8()) {
        const unsigned char *utf8 = sqlite3_column_text(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        if (utf8 && IsAsciiText(utf8, size))
            return QVariant(QString::fromLatin1(reinterpret_cast<const char *>(utf8), size));
    }
    const void *utf16 = sqlite3_column_text16(m_statement, column);
    const int bytes = sqlite3_column_bytes16(m_statement, column);
    return QVariant(QString(static_cast<const QChar *>(utf16), bytes / int(sizeof(QChar))));
}

} // namespace Data
