#pragma once

#include <QList>
#include <QString>
#include <vector>

// An xlsx workbook in memory, as far as the program's exports need one: sheets of cells that hold
// numbers or texts, each cell with its bold flag and number format, and the workbook's named
// ranges. `load` reads an existing workbook through the zip layer (its formulas, charts and
// pictures are not kept: a cell with a formula keeps its last value); `save` writes the whole
// workbook with libxlsxwriter.
namespace Xlsx {

struct Cell {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;
    bool bold = false;
    QString numberFormat; // empty: General
};

class Sheet {
public:
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;

    QString name;
    bool hidden = false;

    // Row and column from 0.
    const Cell *cell(int row, int column) const;
    Cell &cellAt(int row, int column);
    void clear() { m_rows.clear(); }
    int rowCount() const { return int(m_rows.size()); }
    int columnCount(int row) const { return row < rowCount() ? int(m_rows[size_t(row)].size()) : 0; }
    void reserveRows(int rows) { m_rows.reserve(size_t(rows)); }

private:
    std::vector<std::vector<Cell>> m_rows;
};

struct DefinedName {
    QString name;
    QString formula; // as written, with its leading "="
};

class Workbook {
public:
    QList<Sheet> sheets;
    QList<DefinedName> names;
    int activeSheet = 0; // from 0

    // A new workbook of that many sheets, named "Sheet1" ...
    static Workbook create(int sheetCount);
    // Raises VdError when the file cannot be read or is not an xlsx workbook.
    static Workbook load(const QString &fileName);
    // Writes the workbook to the file as a whole (an old file stays until the new one is
    // complete); raises VdError on failure.
    void save(const QString &fileName) const;

    const DefinedName *definedName(const QString &name) const;
    // Adds the workbook-level name, or replaces its formula.
    void setDefinedName(const QString &name, const QString &formula);
};

// The letters of a column from 0: "A", ..., "Z", "AA", ...
QString ColumnLetters(int index);
// A cell reference such as "B12" as row and column from 0; false when it is none.
bool ParseCellReference(const QString &reference, int &row, int &column);

} // namespace Xlsx
