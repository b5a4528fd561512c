// How many whole rows a table view shows at least, wherever it is laid out.
#include "Platform/Ui/Grid/Table/GridTableView.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace Ui {

namespace {

int TableHeightShowingRows(const QTableView *table, int rows)
{
    const QHeaderView *header = table->horizontalHeader();
    const int headerHeight = header->isHidden() ? 0 : header->sizeHint().height();
    const int scrollBar = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    return headerHeight + rows * table->verticalHeader()->defaultSectionSize() + scrollBar + 2 * table->frameWidth();
}

} // namespace

void GridTableView::setLeastRowsInView(int rows)
{
    m_table->setMinimumHeight(TableHeightShowingRows(m_table, rows));
}

int GridTableView::leastHeightShowingRows(int rows) const
{
    const int tableLeast = std::max(m_table->minimumHeight(), m_table->minimumSizeHint().height());
    return minimumSizeHint().height() - tableLeast + TableHeightShowingRows(m_table, rows);
}

} // namespace Ui
