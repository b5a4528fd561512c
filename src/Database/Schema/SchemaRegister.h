#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace Data {
class Connection;
class Query;
}

// What kind of schema object a register row records.
enum class SchemaObjectType : int {
    Table = 1,
    View = 2,
    Trigger = 3,
    Procedure = 4,
    Function = 6,
    AlterScript = 9,
};

// The schema register `vndrel30_systab`: one row per schema object created or script run, keyed
// by the name it was run for (a module or a table), its object type and its object name. The
// rows are read once and kept; what is recorded here is written through at once. Reads after
// another writer changed the table need Invalidate first.
class TSchemaRegister {
public:
    static const QString TableName;
    // The table as the statements name it on each engine.
    static const QString QualifiedTableSql;

    explicit TSchemaRegister(Data::Connection &connection);
    ~TSchemaRegister();
    TSchemaRegister(const TSchemaRegister &) = delete;
    TSchemaRegister &operator=(const TSchemaRegister &) = delete;

    struct Entry {
        QString version;
        QDateTime lastModified;
    };
    std::optional<Entry> Find(const QString &tableName, SchemaObjectType type, const QString &objectName);
    // Adds the row, or updates version, time and remarks of the row already there.
    void Record(const QString &tableName, SchemaObjectType type, const QString &objectName, const QString &version,
                const QDateTime &lastModified, const QString &remarks);

    // Every row of the type; every row at all for 0.
    void DeleteByType(int objectType);
    // The rows of the name and of its companion tables, by their exact names.
    void DeleteByTableName(const QString &name);
    // The names that have trigger rows other than trigger functions, and removing those rows.
    QStringList TriggerTableNames();
    void DeleteTriggerRows();

    // Rows are read again at the next use.
    void Invalidate();
    // Whether the rows are at hand: Find and Record read none from the database.
    bool RowsAtHand() const;

private:
    Data::Query &rows();

    Data::Connection &m_connection;
    std::unique_ptr<Data::Query> m_query;
};
