/*
 * Prints a grid's rows as a two-column list by reading its model, not its view, so collapsed rows
 * come out too. The tree is first flattened into a list, then a measuring pass finds the row each
 * page starts with, and a second pass draws. Both passes take their heights from the same
 * function, so the page breaks counted are the ones drawn.
 */
#include "Platform/Ui/Print/VerticalGridPrintLink.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace Ui {

namespace {

struct PrintedRow {
    int depth = 0;
    bool category = false;
    QString caption;
    QString value;
};

// The model gives a check-box row no display text, so its check state is asked for first and
// printed as a word.
QString shownValue(const QModelIndex &index)
{
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("Yes") : QStringLiteral("No");
    return index.data(Qt::DisplayRole).toString();
}

// Adds a row before its children, so the list runs in the order of the tree. Having children is
// what makes a heading here, and a heading's value is not collected.
void collect(const QAbstractItemModel *model, const QModelIndex &parent, int depth, QList<PrintedRow> &rows)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex caption = model->index(row, 0, parent);
        PrintedRow printed;
        printed.depth = depth;
        printed.category = model->hasChildren(caption);
        printed.caption = caption.data(Qt::DisplayRole).toString();
        if (!printed.category)
            printed.value = shownValue(model->index(row, 1, parent));
        rows << printed;
        collect(model, caption, depth + 1, rows);
    }
}

// Tahoma at 8 pixels of a 96 dots-per-inch screen, for the page header and footer.
QFont marginFont()
{
    QFont font(QStringLiteral("Tahoma"));
    // 8 * 72 / 96 gives 6 points.
    font.setPointSizeF(8 * 72.0 / 96.0);
    return font;
}

} // namespace

int VerticalGridPrintLink::print(QPagedPaintDevice *device) const
{
    if (!m_grid || !m_grid->model() || !device)
        return 0;
    QList<PrintedRow> rows;
    collect(m_grid->model(), QModelIndex(), 0, rows);

    QPainter painter(device);
    const QRect page = painter.viewport();
    painter.setWindow(page);
    // At 300 dots per inch this is about 4.17, which makes the indent 50 pixels and the padding 8.
    const double dots = device->logicalDpiY() / 72.0; // device pixels per point
    QFont body = m_grid->font();
    // A font sized in pixels reports -1 points; it is printed at 9.
    body.setPointSizeF(body.pointSizeF() > 0 ? body.pointSizeF() : 9);
    const QFont margin = marginFont();
    painter.setFont(margin);
    const int marginHeight = painter.fontMetrics().height();
    const int top = page.top() + marginHeight * 2;
    const int bottom = page.bottom() - marginHeight * 2;
    // On a page 2000 pixels wide the captions get 700 and the values the other 1300, less the
    // padding.
    const int captionWidth = page.width() * 35 / 100;
    const int indent = int(12 * dots);
    const int padding = int(2 * dots);

    // Where each page starts, so that the footer can count them.
    auto rowHeight = [&](const PrintedRow &row) {
        // The font stays set on the painter after the call, and the drawing pass relies on that
        // for the caption and value.
        painter.setFont(row.category ? QFont(body.family(), body.pointSize(), QFont::Bold) : body);
        const QRect valueBox(0, 0, page.width() - captionWidth - 2 * padding, 100000);
        // The box is far taller than needed, so that only its width makes the value wrap.
        const int lines = painter.fontMetrics().boundingRect(valueBox, Qt::TextWordWrap, row.value).height();
        return qMax(painter.fontMetrics().height(), lines) + 2 * padding;
    };
    // The first page starts at row 0 even without rows, so an empty grid still prints one page
    // with header and footer.
    QList<int> pageStarts{0};
    for (int i = 0, y = top; i < rows.size(); ++i) {
        const int height = rowHeight(rows[i]);
        // With bottom at 3000, a row 150 high at y 2900 would end at 3050 and goes to the next
        // page. The second test keeps a row taller than a page where it already starts one;
        // without it the same row would be listed as a start twice.
        if (y + height > bottom && i > pageStarts.last()) {
            pageStarts << i;
            y = top;
        }
        y += height;
    }
    const int pages = int(pageStarts.size());
    for (int p = 0; p < pages; ++p) {
        // The device already stands on its first page when painting begins.
        if (p > 0)
            device->newPage();
        painter.setFont(margin);
        painter.setPen(Qt::black);
        painter.drawText(QRect(page.left(), page.top(), page.width(), marginHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.drawText(QRect(page.left(), page.bottom() - marginHeight, page.width(), marginHeight), Qt::AlignCenter,
                         QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        const int end = p + 1 < pages ? pageStarts[p + 1] : int(rows.size());
        int y = top;
        for (int i = pageStarts[p]; i < end; ++i) {
            const PrintedRow &row = rows[i];
            // Besides the height, this call puts the row's font back after the header and footer
            // used the margin font.
            const int height = rowHeight(row);
            const QRect band(page.left(), y, page.width(), height);
            if (row.category)
                painter.fillRect(band, QColor(0xD8, 0xD8, 0xD8));
            painter.setPen(QColor(0xA0, 0xA0, 0xA0));
            painter.drawLine(band.bottomLeft(), band.bottomRight());
            painter.setPen(Qt::black);
            const int left = page.left() + padding + row.depth * indent;
            painter.drawText(QRect(left, y + padding, captionWidth - (left - page.left()), height - 2 * padding),
                             Qt::AlignLeft | Qt::AlignTop, row.caption);
            if (!row.category)
                painter.drawText(QRect(page.left() + captionWidth + padding, y + padding, page.width() - captionWidth - 2 * padding,
                                       height - 2 * padding),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row.value);
            y += height;
        }
    }
    return pages;
}

} // namespace Ui
