#pragma once

#include <QList>
#include <QString>

#include "Platform/Ui/Pivot/PivotGroup.h"

namespace Ui {

// What a leading cell of a pivot row shows for one row-field level.
struct PivotRowHeader {
    enum class Kind { Blank, Value, Total, GrandTotal };
    Kind kind = Kind::Blank;
    const PivotGroup *group = nullptr;
    int span = 1; // leading columns the cell covers (totals reach to the last one)
};

struct PivotLayoutRow {
    const PivotGroup *group = nullptr;
    PivotCellKind kind = PivotCellKind::Cross;
    QList<PivotRowHeader> headers; // one per leading column
};

struct PivotLayoutColumn {
    const PivotGroup *group = nullptr;
    PivotCellKind kind = PivotCellKind::Cross;
    int dataField = -1;  // index among the data fields; -1 when there are none
    QStringList path;    // the header texts above the column, top down, for flat exports
};

// A cell of the header above the columns; the leading columns' part holds the field captions.
struct PivotHeaderCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    QString text;
    const PivotGroup *group = nullptr; // a column group, whose button expands or collapses it
    bool isTotal = false;
};

// A pivot laid out as a table: leading columns with the row groups, then one column per data
// field under each shown column group, under a header of several rows.
struct PivotLayout {
    int leadingColumns = 1;
    int headerRows = 1;
    QList<PivotLayoutRow> rows;
    QList<PivotLayoutColumn> columns;
    QList<PivotHeaderCell> header;

    int columnCount() const { return leadingColumns + int(columns.size()); }
};

} // namespace Ui
