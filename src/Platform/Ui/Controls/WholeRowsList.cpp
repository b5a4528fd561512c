/*
 * Fixes a table's height to the rows it holds, between a least and a most count. One helper
 * object, a child of the table, listens for changes in row count, headings, font, style and
 * sideways bar, and follow then recalculates the height. The height function is shared with the
 * other whole-row classes, which pass 0 rows to learn what surrounds the rows.
 */
#include "Platform/Ui/Controls/WholeRowsList.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace Ui {

int TableHeightShowingRows(const QTableView *table, int rows, bool withSidewaysBar)
{
    const QHeaderView *headings = table->horizontalHeader();
    // isHidden is true only for headings hidden on purpose, so a table not yet on screen still
    // counts them.
    const int headingsHeight = headings->isHidden() ? 0 : std::max(headings->minimumHeight(), headings->sizeHint().height());
    const int sidewaysBar = withSidewaysBar ? table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table) : 0;
    // Headings of 24, 5 rows of 20, no bar and a frame of 1 give 24 + 100 + 2 = 126.
    return headingsHeight + rows * table->verticalHeader()->defaultSectionSize() + sidewaysBar + 2 * table->frameWidth();
}

void WholeRowsList::keep(QTableView *table, int least, int most)
{
    // A second call for the same table changes the limits of the helper it already has, so two
    // helpers never compete over one height.
    if (auto *kept = table->findChild<WholeRowsList *>(QString(), Qt::FindDirectChildrenOnly)) {
        kept->m_least = least;
        kept->m_most = most;
        kept->follow();
        return;
    }
    new WholeRowsList(table, least, most);
}

WholeRowsList::WholeRowsList(QTableView *table, int least, int most) : QObject(table), m_table(table), m_least(least), m_most(most)
{
    setObjectName(QStringLiteral("WholeRowsList"));
    // Scrolled a row at a time, the top row is never shown in part either.
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    table->installEventFilter(this);
    // The sideways bar comes and goes with the columns' widths, and takes its room from the rows.
    table->horizontalScrollBar()->installEventFilter(this);
    connect(table->verticalHeader(), &QHeaderView::sectionCountChanged, this, &WholeRowsList::follow);
    connect(table->horizontalHeader(), &QHeaderView::geometriesChanged, this, &WholeRowsList::follow);
    follow();
}

bool WholeRowsList::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_table->horizontalScrollBar())
            follow();
        break;
    // These can change the heights of rows and headings, or the bar's thickness.
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        if (watched == m_table)
            follow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WholeRowsList::follow()
{
    const int held = m_table->model() ? m_table->model()->rowCount(m_table->rootIndex()) : 0;
    // With limits 3 and 8, 0 rows held gives 3, 5 gives 5 and 20 gives 8. The inner max keeps the
    // upper bound from falling below the lower, which std::clamp requires.
    const int rows = std::clamp(held, m_least, std::max(m_least, m_most));
    const QScrollBar *sideways = m_table->horizontalScrollBar();
    const bool sidewaysBar = m_table->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
                             || (m_table->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && sideways->isVisibleTo(m_table));
    const int height = TableHeightShowingRows(m_table, rows, sidewaysBar);
    // An unchanged height is not set again, which spares the surrounding layout needless work.
    if (m_table->minimumHeight() != height || m_table->maximumHeight() != height)
        m_table->setFixedHeight(height);
}

} // namespace Ui
