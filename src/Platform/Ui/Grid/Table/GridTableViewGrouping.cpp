// A table view's order and groups: the sorted columns in their sort order, the grouped columns
// outermost first, and the groups' open state and spans.
#include "Platform/Ui/Grid/Table/GridTableView.h"

#include <QTableView>
#include <algorithm>

#include "Platform/Ui/Grid/Table/GridGroupingModel.h"

namespace Ui {

// Sort order, sort index and group index are stored on the columns themselves, and sortedColumns
// and groupedColumns build their lists from them on each call. Changes to one column end in a
// renumbering, so that the indexes run from 0 without gaps, and then refresh the rows and emit a
// signal. Grouping also applies the columns to the table again. Opening and closing groups changes
// the model from within rebuildKeepingSelection.
void GridTableView::setSortOrder(GridColumn *c, GridSortOrder order)
{
    if (!c)
        return;
    if (order == GridSortOrder::None) {
        c->m_sortIndex = -1;
    } else if (c->m_sortOrder == GridSortOrder::None) {
        // The column is not yet marked as sorted, so the size is the next free index: after
        // columns at 0 and 1 it gets 2. One already sorted keeps its place when only its direction
        // changes.
        c->m_sortIndex = int(sortedColumns().size());
    }
    c->m_sortOrder = order;
    renumberSortIndexes();
    refreshRows();
    emit sortingChanged();
}

QList<GridColumn *> GridTableView::sortedColumns() const
{
    QList<GridColumn *> sorted;
    for (GridColumn *c : m_columns)
        if (c->m_sortOrder != GridSortOrder::None)
            sorted << c;
    // The stable sort leaves columns with equal indexes in their m_columns order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const GridColumn *a, const GridColumn *b) { return a->m_sortIndex < b->m_sortIndex; });
    return sorted;
}

void GridTableView::clearSorting()
{
    for (GridColumn *c : m_columns) {
        c->m_sortOrder = GridSortOrder::None;
        c->m_sortIndex = -1;
    }
    refreshRows();
    emit sortingChanged();
}

void GridTableView::renumberSortIndexes()
{
    const QList<GridColumn *> sorted = sortedColumns();
    // Indexes 0, 3 and 5 become 0, 1 and 2.
    for (int i = 0; i < sorted.size(); ++i)
        sorted[i]->m_sortIndex = i;
}

void GridTableView::setGroupIndex(GridColumn *c, int groupIndex)
{
    if (!c)
        return;
    QList<GridColumn *> grouped = groupedColumns();
    // The column is taken out before it is put in, so the index counts places among the others:
    // with A, B, C grouped, moving A to 2 gives B, C, A. An index past the end appends, a negative
    // one ungroups.
    grouped.removeOne(c);
    if (groupIndex >= 0)
        grouped.insert(std::min<qsizetype>(groupIndex, grouped.size()), c);
    // The loop below reaches only grouped columns, so one being ungrouped has to be reset here.
    c->m_groupIndex = -1;
    for (int i = 0; i < grouped.size(); ++i)
        grouped[i]->m_groupIndex = i;
    // A grouped column is sorted: its groups follow its order.
    if (groupIndex >= 0 && c->m_sortOrder == GridSortOrder::None)
        c->m_sortOrder = GridSortOrder::Ascending;
    // A column whose sorting was cleared has index -1, so when grouping sorts it again it comes
    // ahead of the other sorted columns and is numbered 0.
    renumberSortIndexes();
    applyColumnsToTable();
    refreshRows();
    emit groupingChanged();
}

QList<GridColumn *> GridTableView::groupedColumns() const
{
    QList<GridColumn *> grouped;
    for (GridColumn *c : m_columns)
        if (c->m_groupIndex >= 0)
            grouped << c;
    std::stable_sort(grouped.begin(), grouped.end(), [](const GridColumn *a, const GridColumn *b) { return a->m_groupIndex < b->m_groupIndex; });
    return grouped;
}

void GridTableView::renumberGroupIndexes()
{
    const QList<GridColumn *> grouped = groupedColumns();
    for (int i = 0; i < grouped.size(); ++i)
        grouped[i]->m_groupIndex = i;
}

void GridTableView::clearGrouping()
{
    // Read before the indexes are wiped; without groups there is no refresh and no signal. The
    // sort orders stay as they are.
    const bool had = !groupedColumns().isEmpty();
    for (GridColumn *c : m_columns)
        c->m_groupIndex = -1;
    if (!had)
        return;
    applyColumnsToTable();
    refreshRows();
    emit groupingChanged();
}

void GridTableView::expandAll()
{
    rebuildKeepingSelection([this] { m_model->setAllExpanded(true); });
}

void GridTableView::collapseAll()
{
    rebuildKeepingSelection([this] { m_model->setAllExpanded(false); });
}

bool GridTableView::isGroupExpanded(int row) const
{
    return m_model->isExpanded(row);
}

void GridTableView::setGroupExpanded(int row, bool expanded)
{
    rebuildKeepingSelection([this, row, expanded] { m_model->setExpanded(row, expanded); });
}

void GridTableView::updateGroupSpans()
{
    // Old spans go before the early returns, or ungrouping would leave data rows merged.
    m_table->clearSpans();
    if (m_model->isIdentity() || groupedColumns().isEmpty())
        return;
    const int first = firstVisibleColumn();
    if (first < 0)
        return;
    // With five columns and the first visible one at 1, a group row spans four.
    const int span = int(m_columns.size()) - first;
    if (span < 2)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->isGroupRow(row))
            m_table->setSpan(row, first, 1, span);
}

} // namespace Ui
