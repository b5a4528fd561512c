/*
 * Lays a table out at a whole number of rows without a wrapping widget, by replacing the layout's
 * item for it. The layout asks minimumSize for the least room and hands the actual room to
 * setGeometry, which trims it. A small event filter, owned by the table, requests a new layout
 * pass when the sideways bar shows or hides.
 */
#include "Platform/Ui/Controls/WholeRowsItem.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace Ui {

namespace {

// The sideways bar comes and goes with the columns' widths and takes its room from the rows: the
// list is laid out again whenever it does.
class SidewaysBarWatch : public QObject {
public:
    explicit SidewaysBarWatch(QTableView *table) : QObject(table), m_table(table) { table->horizontalScrollBar()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            m_table->updateGeometry();
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_table;
};

} // namespace

void WholeRowsItem::addTo(QBoxLayout *layout, QTableView *table, int least)
{
    // Adding a bare item does not reparent its widget as addWidget does, so the table is made a
    // child of the page here.
    if (QWidget *page = layout->parentWidget(); page && table->parentWidget() != page)
        table->setParent(page);
    layout->addItem(new WholeRowsItem(table, least));
}

void WholeRowsItem::replaceIn(QBoxLayout *layout, QTableView *table, int least)
{
    for (int index = 0; index < layout->count(); ++index) {
        if (layout->itemAt(index)->widget() != table)
            continue;
        // A table that already has such an item only gets the new least count, which avoids a
        // second event filter on its bar.
        if (auto *kept = dynamic_cast<WholeRowsItem *>(layout->itemAt(index))) {
            kept->m_least = least;
            layout->invalidate();
            return;
        }
        // The stretch belongs to the layout's entry and goes with it, so it is read before the
        // removal. Deleting the item leaves the table itself alive.
        const int stretch = layout->stretch(index);
        delete layout->takeAt(index);
        layout->insertItem(index, new WholeRowsItem(table, least));
        layout->setStretch(index, stretch);
        return;
    }
}

WholeRowsItem::WholeRowsItem(QTableView *table, int least) : QWidgetItem(table), m_least(least)
{
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    new SidewaysBarWatch(table);
}

QTableView *WholeRowsItem::table() const
{
    // The cast holds because the constructor accepts nothing but a QTableView.
    return static_cast<QTableView *>(widget());
}

bool WholeRowsItem::showsSidewaysBar() const
{
    const Qt::ScrollBarPolicy policy = table()->horizontalScrollBarPolicy();
    return policy == Qt::ScrollBarAlwaysOn || (policy != Qt::ScrollBarAlwaysOff && table()->horizontalScrollBar()->isVisibleTo(table()));
}

QSize WholeRowsItem::minimumSize() const
{
    QSize least = QWidgetItem::minimumSize();
    least.setHeight(std::max(least.height(), TableHeightShowingRows(table(), m_least, showsSidewaysBar())));
    return least;
}

void WholeRowsItem::setGeometry(const QRect &rect)
{
    const bool sidewaysBar = showsSidewaysBar();
    const int around = TableHeightShowingRows(table(), 0, sidewaysBar);
    const int row = std::max(1, table()->verticalHeader()->defaultSectionSize());
    // Room of 150 with 28 around the rows and rows of 20 gives 122 / 20 = 6 rows, so the table is
    // 148 high and 2 stay blank.
    const int rows = std::max(m_least, (rect.height() - around) / row);
    QRect placed = rect;
    placed.setHeight(std::min(rect.height(), TableHeightShowingRows(table(), rows, sidewaysBar)));
    QWidgetItem::setGeometry(placed);
}

} // namespace Ui
