#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace Ui {

class EditRepositoryItem;

enum class GridSortOrder { None, Ascending, Descending };
enum class GridSummaryKind { None, Sum, Min, Max, Count, Average };

// How a date editor takes its value.
enum class GridDateKind { DateOnly, DateAndTime };

// A column of a grid table view, or an item of a layout (card) view: bound to one field by name,
// with its editor, its options and, in a table view, its place, width, sorting, grouping and
// summary formats. The view owns its columns.
class GridColumn : public QObject {
    Q_OBJECT
public:
    explicit GridColumn(QObject *view);

    QString fieldName;
    QString caption; // empty: the field's display label
    bool visible = true;
    int width = -1;  // pixels; -1 lets the view choose
    int height = -1; // pixels of an image item of a layout view; -1: as wide as it is

    // The editor: its class and options, or a shared repository item.
    EditProperties properties;
    GridDateKind dateKind = GridDateKind::DateOnly;
    QPointer<EditRepositoryItem> repositoryItem;

    // Options
    bool filtering = true;         // the header's filter button
    bool findPanelSearch = false;  // the find panel searches this column
    bool expressionEditing = false;
    bool fixed = false;            // kept at the left edge while the grid scrolls sideways
    bool sorting = true;           // the user may sort by this column
    int minWidth = 0;              // pixels
    int bestFitLeast = 0;          // pixels a best fit never narrows the column below (the width its list gives it)
    // The user sized the column by dragging its edge (or a layout saved so): no fit changes it.
    bool widthChosen = false;
    int contentWidth = 0;          // pixels its caption and the values last shown need, as measured
    bool autoWidthSizable = true;  // false: keeps its width when the view fits columns to its width
    // A long text beside the figures (a material's description after its code): where the view
    // fits its columns to a width too narrow for every value, it gives up its room first, shown
    // shortened and whole in its tooltip, never narrower than its caption; the others stay whole.
    bool shortensWhenNarrow = false;
    Qt::Alignment headerAlignment = {};
    // A column without a field shows the value of an expression over the row's fields, which
    // are named by their display labels in brackets: "ROUND(ABS([Quantity]*[Tare]), 2)".
    QString expression;
    QString valueType;             // of an expression column: "Float", "String"
    RowStyle contentStyle;

    // Summary formats ("#,##0.00;(-#,##0.00)", "Count: 0") and kinds.
    QString footerFormat;
    QString groupFooterFormat;
    GridSummaryKind footerKind = GridSummaryKind::None;
    GridSummaryKind groupFooterKind = GridSummaryKind::None;
    // The field that says what the column's figures are in (their unit): the footer's summary
    // stands only where every row it covers has the same value there, and is left empty where
    // the rows are in different units. Empty, or a field the rows lack: no such condition.
    QString footerSameValueField;

    // Sorting and grouping, kept by the view (see GridTableView::setSortOrder, setGroupIndex).
    GridSortOrder sortOrder() const { return m_sortOrder; }
    int sortIndex() const { return m_sortIndex; }
    int groupIndex() const { return m_groupIndex; }

    // The caption shown: `caption`, else the display label of the bound field, else the field name.
    QString shownCaption() const;

    // Whether the cells show a check box: the column's own check-box editor or a check-box item
    // of a repository. The values that stand for ticked and cleared, and whether a click posts
    // at once, come from whichever of the two it is.
    bool showsCheckBox() const;
    QVariant checkedValue() const;
    QVariant uncheckedValue() const;
    bool checkPostsAtOnce() const;

private:
    friend class GridTableView;
    friend class GridLayoutView;
    GridSortOrder m_sortOrder = GridSortOrder::None;
    int m_sortIndex = -1;
    int m_groupIndex = -1;
    QString m_fieldCaption;
};

// A footer or group summary: a kind over the values of one field, shown under a column.
struct GridSummaryItem {
    QPointer<GridColumn> column;
    QString fieldName;
    GridSummaryKind kind = GridSummaryKind::None;
    QString format; // a number format; "Count: 0" style texts put the value in place of the 0
    QString sameValueField; // as GridColumn::footerSameValueField
};

} // namespace Ui
