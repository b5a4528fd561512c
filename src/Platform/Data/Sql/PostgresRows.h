#pragma once

#include <QVariant>
#include <array>
#include <vector>

class QSqlQuery;
struct pg_result;

namespace Data {

// The rows of a query that QtSql has run on PostgreSQL as a scrollable statement, whose rows all
// sit in one libpq result. The values of the usual column types (whole and floating numbers,
// texts, identifiers, days, stamps without a zone, yes/no, null) are made straight from libpq's
// text, without the SQL layer's per-value path: each is the very value of the very type the SQL
// layer's PostgreSQL driver gives. Any other column type, a numeric column under a precision
// policy other than the default, and any text outside the plain forms (a year beyond 9999, a
// day before Christ, "infinity", "NaN", a stamp whose milliseconds round up to the next second)
// go through the SQL layer, value by value.
//
// On another engine, or on a forward-only statement, every value comes through the SQL layer.
class PostgresRows {
public:
    explicit PostgresRows(QSqlQuery &query);
    PostgresRows(const PostgresRows &) = delete;
    PostgresRows &operator=(const PostgresRows &) = delete;

    // Moves to the next row; false after the last. Raises the engine's error as a DbError.
    bool next();
    // The first `columns` values of the row, appended to `into`.
    void readRow(std::vector<QVariant> &into, int columns);

    // How a column's values are made: by the SQL layer, or here from the text.
    enum class Kind : unsigned char { SqlLayer, Boolean, Int, LargeInt, Double, Numeric, Text, Date, DateTime, Count };

private:
    bool appendConverted(Kind kind, const char *text, int size, std::vector<QVariant> &into) const;
    bool appendStamp(int column, const char *text, int size, std::vector<QVariant> &into);

    // The last stamp of a column as libpq gave it, and its value.
    struct LastStamp {
        char text[32];
        int size = -1;
        QVariant value;
    };

    QSqlQuery &m_query;
    pg_result *m_result = nullptr;
    std::vector<Kind> m_kinds;
    // The null of each kind, made once: a copy costs less than making one.
    std::array<QVariant, size_t(Kind::Count)> m_nulls;
    std::vector<LastStamp> m_lastStamps;
    int m_row = -1;
};

} // namespace Data
