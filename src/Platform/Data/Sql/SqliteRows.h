#pragma once

#include <QVariant>
#include <vector>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace Data {

// The SQLite statement behind a query that QtSql's SQLite driver has prepared; null on another
// engine.
sqlite3_stmt *SqliteStatementOf(const QSqlQuery &query);

// The row identifier of the last row the statement's connection inserted, as the SQL layer's
// SQLite driver gives it: a 64-bit integer, or null while none was inserted.
QVariant SqliteLastInsertId(sqlite3_stmt *statement);

// The rows the statement's connection changed with its last INSERT, UPDATE or DELETE.
int SqliteChangedRows(sqlite3_stmt *statement);

// The rows of a query that QtSql has run on SQLite. The first row is the one the SQL layer
// fetched when it ran the statement; the others are read from SQLite's statement itself, which
// spares the SQL layer's row cache (every value of a row copied twice) on a long list. The values
// are of the types and forms the SQL layer's SQLite driver gives: texts as strings (an empty
// text empty, not null), whole numbers as 64-bit integers, floating values as doubles, blobs as
// byte arrays, and NULL as a null string.
//
// On another engine, or where the statement cannot be reached, every row comes through the SQL
// layer. Either way an engine error partway through the rows is raised by next(): a list that
// ends early is not taken for the whole list.
class SqliteRows {
public:
    explicit SqliteRows(QSqlQuery &query);
    // The rows of a statement that was stepped to its first row (`onRow`) or past its last
    // outside the SQL layer (Statement::steppedRows()).
    SqliteRows(QSqlQuery &query, sqlite3_stmt *stepped, bool onRow);
    SqliteRows(const SqliteRows &) = delete;
    SqliteRows &operator=(const SqliteRows &) = delete;

    // Moves to the next row; false after the last. Raises the engine's error as a DbError.
    bool next();
    QVariant value(int column) const;
    // The first `columns` values of the row, appended to `into`.
    void readRow(std::vector<QVariant> &into, int columns) const
    {
        for (int i = 0; i < columns; ++i)
            into.push_back(value(i));
    }

private:
    [[noreturn]] void fail() const;
    QVariant text(int column) const;
    bool keptInUtf8() const;

    QSqlQuery &m_query;
    sqlite3_stmt *m_statement = nullptr;
    sqlite3 *m_db = nullptr;
    bool m_started = false;
    bool m_onStatement = false; // the row is read from the statement (not the SQL layer's first)
    bool m_firstStepped = false; // stepped to the first row outside the SQL layer
    bool m_firstOnRow = false;
    bool m_done = false;
    mutable int m_encoding = 0; // SQLite's code of the texts' encoding; 0 until asked
};

} // namespace Data
