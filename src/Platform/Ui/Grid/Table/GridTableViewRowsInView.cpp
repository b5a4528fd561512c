// How many whole rows a table view shows at least, wherever it is laid out.
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Controls/WholeRowsItem.h"
#include "Platform/Ui/Controls/WholeRowsList.h"

#include <QBoxLayout>
#include <QTableView>
#include <algorithm>

namespace Ui {

void GridTableView::setLeastRowsInView(int rows)
{
    m_table->setMinimumHeight(TableHeightShowingRows(m_table, rows, true));
}

int GridTableView::leastHeightShowingRows(int rows) const
{
    const int tableLeast = std::max(m_table->minimumHeight(), m_table->minimumSizeHint().height());
    return minimumSizeHint().height() - tableLeast + TableHeightShowingRows(m_table, rows, true);
}

void GridTableView::setRowsAskedInView(int rows)
{
    m_rowsAsked = rows;
    if (rows > 0) {
        setLeastRowsInView(rows);
        // Given more room than these rows, the list takes it in whole rows, the pixels short of
        // one more blank below: a row shown in part reads as a record cut.
        if (auto *column = qobject_cast<QBoxLayout *>(layout()))
            WholeRowsItem::replaceIn(column, m_table, rows);
    }
    updateGeometry();
}

} // namespace Ui
