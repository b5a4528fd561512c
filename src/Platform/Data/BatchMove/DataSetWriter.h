#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

#include "Platform/Data/BatchMove/BatchMoveWriter.h"
#include "Platform/Data/Dataset/FieldType.h"

namespace Data {

class Connection;
class Query;
class Statement;

// Writes the records of a batch move into the update table of a query, in one transaction on
// the query's connection. Source fields pair with the query's fields of equal name (letter case
// aside); a source field the table lacks is left out, and a column the source lacks is not
// written. In append-and-update mode the rows the query fetched, hashed by their key fields,
// tell which records update a row and which are new; a record inserted by the run updates its
// row when its key comes again. Names are quoted as the engine quotes identifiers. On engines
// where a failed statement spoils the transaction, each record runs within a savepoint, so that
// a refused record leaves the others standing.
class BatchMoveDataSetWriter : public BatchMoveWriter {
public:
    BatchMoveDataSetWriter();
    ~BatchMoveDataSetWriter() override;

    Query *dataSet() const;
    // The query to write into; opened by `open` when it is not (fetching every row).
    void setDataSet(Query *query);

    void open(const QList<BatchMoveField> &sourceFields, BatchMoveMode mode) override;
    BatchMoveWriteResult write(const QVariantList &values) override;
    void finish() override;
    void abort() noexcept override;

private:
    struct Column {
        int source = 0; // index of the source field
        int field = 0;  // index of the query's field
        QString name;
        FieldType type = FieldType::Unknown;
        int length = 0; // the characters a text column holds; 0 for no limit
    };

    void mapColumns(const QList<BatchMoveField> &sourceFields);
    void hashFetchedKeys();
    void prepareTexts();
    void convert(const QVariantList &values);
    static void checkLength(const Column &column, const QVariant &value);
    QString keyOf(const QVariantList &row) const;
    BatchMoveWriteResult writeRow(const QVariantList &row);
    BatchMoveWriteResult writeRowByIntegerKey(const QVariantList &row);
    bool update(const QVariantList &row);
    void insert(const QVariantList &row);

    QPointer<Query> m_query;
    QPointer<Connection> m_connection;
    BatchMoveMode m_mode = BatchMoveMode::AlwaysInsert;
    std::vector<Column> m_columns;
    std::vector<int> m_keyColumns; // indexes into m_columns
    QSet<QString> m_keys;
    // A key of one whole-number column, the common case, is kept as numbers.
    bool m_integerKey = false;
    QSet<qlonglong> m_integerKeys;
    QString m_insertText;
    QString m_updateText;
    std::unique_ptr<Statement> m_insert;
    std::unique_ptr<Statement> m_update;
    int m_transactionDepth = 0; // the connection's depth inside this run's transaction
    bool m_rowSavepoints = false;
    // Kept from row to row so that a long import does not allocate them for every record.
    QVariantList m_row;
    QVariantList m_bound;
};

} // namespace Data
