/*
 * Wraps a table in a widget that takes the layout's room and sizes the table inside it to whole
 * rows. Resizes, heading changes, row count changes and the sideways bar's coming or going all
 * lead to place, which works out the table's height afresh. The size hints use the same height
 * calculation, so the layout reserves what place needs.
 */
#include "Platform/Ui/Controls/WholeRowsBox.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>


namespace Ui {

WholeRowsBox *WholeRowsBox::around(QTableView *table, int least)
{
    return new WholeRowsBox(table, least);
}

WholeRowsBox::WholeRowsBox(QTableView *table, int least) : m_table(table), m_least(least)
{
    setObjectName(table->objectName() + QStringLiteral("Box"));
    setSizePolicy(table->sizePolicy());
    // The box becomes the table's parent and so owns it; the box itself has no parent until the
    // caller lays it out.
    table->setParent(this);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The sideways bar comes and goes with the columns' widths, and takes its room from the rows.
    table->horizontalScrollBar()->installEventFilter(this);
    connect(table->horizontalHeader(), &QHeaderView::geometriesChanged, this, &WholeRowsBox::place);
    connect(table->verticalHeader(), &QHeaderView::sectionCountChanged, this, &WholeRowsBox::place);
}

QSize WholeRowsBox::sizeHint() const
{
    return m_table->sizeHint().expandedTo(minimumSizeHint());
}

QSize WholeRowsBox::minimumSizeHint() const
{
    return QSize(m_table->minimumSizeHint().width(), TableHeightShowingRows(m_table, m_least, showsSidewaysBar()));
}

bool WholeRowsBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->horizontalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // The least height includes the bar, so the layout must ask for it again.
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void WholeRowsBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool WholeRowsBox::showsSidewaysBar() const
{
    const Qt::ScrollBarPolicy policy = m_table->horizontalScrollBarPolicy();
    return policy == Qt::ScrollBarAlwaysOn || (policy != Qt::ScrollBarAlwaysOff && m_table->horizontalScrollBar()->isVisibleTo(m_table));
}

void WholeRowsBox::place()
{
    const bool sidewaysBar = showsSidewaysBar();
    const int around = TableHeightShowingRows(m_table, 0, sidewaysBar);
    const int row = std::max(1, m_table->verticalHeader()->defaultSectionSize());
    // With 205 of height, 30 around the rows and rows of 24, 175 / 24 gives 7 rows: the table is
    // 198 high and 7 stay blank. Below the least count, m_least wins and the table is cut to the
    // box's height.
    const int rows = std::max(m_least, (height() - around) / row);
    m_table->setGeometry(0, 0, width(), std::min(height(), TableHeightShowingRows(m_table, rows, sidewaysBar)));
}

} // namespace Ui
