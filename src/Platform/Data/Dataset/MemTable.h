#pragma once

#include <QFlags>
#include <QHash>

#include "Platform/Data/Dataset/Dataset.h"

namespace Data {

// A dataset of local rows: its structure is defined here or copied from another dataset; a
// persistent memory table loads its file when it opens and saves it when it closes changed.
class MemTable : public Dataset {
    Q_OBJECT
public:
    explicit MemTable(QObject *parent = nullptr);

    void addFieldDef(const QString &name, FieldType type, int size = 0, bool required = false);
    // A data field shaped as another dataset's (its type, size, precision and scale).
    void addFieldDef(FieldDef def);
    const std::vector<FieldDef> &fieldDefs() const { return m_defs; }
    void clearFieldDefs() { m_defs.clear(); }

    // Opens with no rows (or, when persistent, with the rows of its file).
    void createDataSet() { open(); }

    enum CopyOption {
        CopyStructure = 0x1,  // take the source's fields and how they show (closes and reopens this table)
        CopyData = 0x2,       // take the source's rows (those it shows)
        CopyCalcFields = 0x4, // the source's calculated and lookup fields become data fields here
        CopyRestart = 0x8,    // from the source's first row, not from its current one
        CopyAppend = 0x10,    // keep the rows this table has
    };
    Q_DECLARE_FLAGS(CopyOptions, CopyOption)
    void copyDataSet(Dataset *source, CopyOptions options = CopyOptions(CopyStructure | CopyData | CopyRestart));

    // A field taken by copyRows: the source's field of that name, and the value its null reads
    // as here (none: it stays null).
    struct CopiedField {
        QString name;
        QVariant forNull;
    };
    // Takes the named fields of the source, shaped and shown as copyDataSet takes them, and the
    // source's rows at the given places of what it shows, in that order; what this table held
    // goes. For a list that is a part of another, split from it without a query.
    void copyRows(Dataset *source, const std::vector<CopiedField> &fieldsCopied, const std::vector<int> &sourceRows);

    // Adds rows of values in field order (a short list leaves the remaining fields null), without
    // recording changes: for builders that make many rows at once, where an append and post per
    // row would cost more than the rows.
    void appendRows(const std::vector<QVariantList> &rowValues);

    // Writes the values of the shown row `row` (0-based) by column name, without recording a
    // change; the views are told of that row only. For builders that keep a table up to date a
    // few values at a time.
    void setRowValues(int row, const std::vector<std::pair<QString, QVariant>> &values);

    // Replaces structure and rows by the file's (the persistent file when none is given).
    void loadFromFile(const QString &fileName = {});

protected:
    void openSource(std::vector<FieldDef> &defs, std::vector<std::unique_ptr<Row>> &rows) override;

private:
    void takeStructure(Dataset *source, std::vector<FieldDef> defs);
    void appendCopies(Dataset *source, const std::vector<int> &sourceRows, const QHash<QString, QVariant> &forNull,
                      std::vector<std::unique_ptr<Row>> &copied);

    std::vector<FieldDef> m_defs;
    std::vector<std::unique_ptr<Row>> m_preloaded;
};

} // namespace Data

Q_DECLARE_OPERATORS_FOR_FLAGS(Data::MemTable::CopyOptions)
