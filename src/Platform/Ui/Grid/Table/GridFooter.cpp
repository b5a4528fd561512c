/*
 * Paints one line of summary texts beneath the table, asking the table's header for positions and
 * widths at each paint. No column geometry is stored here, so a repaint is needed whenever the
 * header moves, resizes or scrolls.
 */
#include "Platform/Ui/Grid/Table/GridFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

GridFooter::GridFooter(GridTableView *view) : QWidget(view), m_view(view)
{
    setObjectName(QStringLiteral("GridFooter"));
}

QSize GridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().mid().color());
    painter.drawLine(0, 0, width(), 0);
    const QTableView *table = m_view->table();
    const QHeaderView *header = table->horizontalHeader();
    // The viewport and the footer are both inside the view; the footer is not the viewport's parent.
    const int offset = table->viewport()->mapTo(m_view, QPoint(0, 0)).x() - mapTo(m_view, QPoint(0, 0)).x();
    painter.setPen(palette().windowText().color());
    // The order of this loop does not matter, because sectionViewportPosition already accounts for
    // moved and scrolled sections.
    for (int logical = 0; logical < m_view->columnCount(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const QString text = m_view->footerText(m_view->column(logical));
        if (text.isEmpty())
            continue;
        // The text is inset 3 pixels on both sides and starts below the separator line: a section
        // at 40, 100 wide, gives a cell at offset + 43, 94 wide.
        const QRect cell(offset + header->sectionViewportPosition(logical) + 3, 1, header->sectionSize(logical) - 6, height() - 2);
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, fontMetrics().elidedText(text, Qt::ElideRight, cell.width()));
    }
}

} // namespace Ui
