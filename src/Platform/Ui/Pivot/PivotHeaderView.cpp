/*
 * Paints the several header rows from the model's layout and opens or closes a column group when
 * its button is pressed. cellRect turns a layout cell into a viewport rectangle for both painting
 * and hit testing, so a button reacts where it is drawn. Widths come from the view's sections,
 * heights from rowHeight. A press only changes the model; the header is repainted when the owner
 * answers the model's reset with followLayout.
 */
#include "Platform/Ui/Pivot/PivotHeaderView.h"

#include <QMouseEvent>
#include <QPainter>

#include "Platform/Ui/Pivot/PivotCellDelegate.h"
#include "Platform/Ui/Pivot/PivotModel.h"

namespace Ui {

PivotHeaderView::PivotHeaderView(PivotModel *model, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_model(model)
{
    setSectionResizeMode(QHeaderView::Interactive);
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int PivotHeaderView::rowHeight() const
{
    return fontMetrics().height() + 8;
}

QSize PivotHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Three header rows of 24 pixels make a height of 72; the header is never lower than one row.
    size.setHeight(rowHeight() * std::max(1, m_model->layout().headerRows));
    return size;
}

QRect PivotHeaderView::cellRect(const PivotHeaderCell &cell) const
{
    // The layout may have more columns than the view has sections; such a cell gets an empty
    // rectangle, which painting skips.
    if (cell.column >= count())
        return {};
    int width = 0;
    // Adds up neighbouring section numbers, which is right only while sections stay in their
    // original order.
    for (int c = cell.column; c < cell.column + cell.columnSpan && c < count(); ++c)
        width += sectionSize(c);
    return QRect(sectionViewportPosition(cell.column), cell.row * rowHeight(), width, cell.rowSpan * rowHeight());
}

int PivotHeaderView::cellTextWidth(const PivotHeaderCell &cell) const
{
    QFont font = this->font();
    // Must match the font used in paintEvent, or totals would be measured too narrow. Callers add
    // the padding.
    font.setBold(cell.isTotal);
    const int button = cell.group && cell.group->hasChildren() ? PivotCellDelegate::buttonSpace(this) : 0;
    return QFontMetrics(font).horizontalAdvance(cell.text) + button;
}

// The parent has to be an item view: its updateGeometries is a protected slot, reached by name and
// queued until control is back in the event loop.
void PivotHeaderView::followLayout()
{
    updateGeometry();
    viewport()->update();
    // The table places its viewport below the header by the header's size hint.
    if (parentWidget())
        QMetaObject::invokeMethod(parentWidget(), "updateGeometries", Qt::QueuedConnection);
}

void PivotHeaderView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPalette palette = this->palette();
    painter.fillRect(event->rect(), palette.color(QPalette::Button));
    for (const PivotHeaderCell &cell : m_model->layout().header) {
        const QRect rect = cellRect(cell);
        if (rect.isEmpty() || !rect.intersects(event->rect()))
            continue;
        if (cell.isTotal)
            painter.fillRect(rect, PivotCellDelegate::totalShade(palette, cell.text == PivotModel::grandTotalText()));
        painter.setPen(palette.color(QPalette::Mid));
        // Each cell draws only its right and bottom edge, so neighbours do not double the line
        // between them.
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        QRect textRect = rect.adjusted(4, 0, -4, 0);
        if (cell.group && cell.group->hasChildren()) {
            // The button lies in the cell's top row only, even when the cell spans several.
            // mousePressEvent builds the same rectangle, and the two must change together.
            const QRect button = PivotCellDelegate::buttonRect(QRect(rect.left(), rect.top(), rect.width(), rowHeight()));
            PivotCellDelegate::paintButton(&painter, button, cell.group->expanded, palette);
            textRect.setLeft(button.right() + 5);
        }
        QFont font = this->font();
        font.setBold(cell.isTotal);
        painter.setFont(font);
        painter.setPen(palette.color(QPalette::ButtonText));
        // A cell over several rows names its group on its top line, beside the button.
        const QRect line(textRect.left(), rect.top(), textRect.width(), rowHeight());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(font).elidedText(cell.text, Qt::ElideRight, line.width()));
    }
}

void PivotHeaderView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        for (const PivotHeaderCell &cell : m_model->layout().header) {
            if (!cell.group || !cell.group->hasChildren())
                continue;
            const QRect rect = cellRect(cell);
            const QRect button = PivotCellDelegate::buttonRect(QRect(rect.left(), rect.top(), rect.width(), rowHeight()));
            if (button.contains(event->position().toPoint())) {
                // This replaces the layout being looped over, so the cell must not be touched
                // afterwards and the loop has to end here.
                m_model->setExpanded(cell.group, !cell.group->expanded);
                event->accept();
                return;
            }
        }
    }
    // Other presses go to the base class, which handles resizing a section by its edge.
    QHeaderView::mousePressEvent(event);
}

} // namespace Ui
