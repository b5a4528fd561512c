#pragma once

#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "Platform/Data/Dataset/DataError.h"

struct sqlite3_stmt;

namespace Data {

class Connection;

// One prepared statement on a connection, prepared again after a reconnect. Execution errors go
// through the connection's error and recovery handling.
class Statement {
public:
    explicit Statement(Connection &connection, QObject *initiator = nullptr);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares the text when it differs from the last one (or the session is new).
    void prepare(const QString &text, bool forwardOnly = true);
    // Prepares when needed and runs the statement with the values bound to the markers in order.
    void exec(const QString &text, const QVariantList &boundValues, bool forwardOnly = true);
    QSqlQuery &query() { return m_query; }
    void finish();

    // While on, a run on SQLite goes to SQLite itself and stops on the first row, which is read
    // from steppedRows(): QtSql's SQLite driver makes a record of every column again at each run
    // of a prepared statement, the cost of reading a short list again. Other engines, and queries
    // whose values the driver converts (scrolling, low-precision numbers), run through QtSql.
    void setRowsFromSqlite(bool on) { m_rowsFromSqlite = on; }
    // The SQLite statement the last run stepped itself, on its first row or past the last;
    // null when QtSql ran it.
    sqlite3_stmt *steppedRows() const { return m_stepped; }
    bool steppedOnRow() const { return m_steppedOnRow; }

private:
    friend class Connection;
    bool prepared(const QString &text, bool forwardOnly);
    void discard();
    // Hands what is prepared to the connection for a later statement of the same text.
    void spare();
    // Whether the text alters, makes or drops a table (ChangesSchema), asked once per text.
    bool changesSchema(const QString &text);
    // Binds the values as QtSql's SQLite driver does and steps to the first row; false with
    // the error in `failure`.
    bool stepOnSqlite(const QVariantList &boundValues, DbError &failure);
    void resetStepped();

    Connection &m_connection;
    QObject *m_initiator;
    QSqlQuery m_query;
    QString m_text;
    int m_generation = -1;
    int m_schemaChanges = -1;
    QString m_checkedText;
    bool m_checkedChangesSchema = false;
    bool m_rowsFromSqlite = false;
    sqlite3_stmt *m_stepped = nullptr;
    bool m_steppedOnRow = false;
};

} // namespace Data
