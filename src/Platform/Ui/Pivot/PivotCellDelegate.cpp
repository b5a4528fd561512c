/*
 * Paints pivot cells and turns clicks on their expand buttons into calls to the model. Painting,
 * size hint and click handling all ask expandableGroup whether a cell has a button, and painting
 * and click handling both place it with buttonRect, so that what is drawn and what reacts agree.
 * The style draws the background and selection without text; the text comes from the grid's
 * drawnText and goes on top.
 */
#include "Platform/Ui/Pivot/PivotCellDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Pivot/PivotModel.h"

namespace Ui {

namespace {

constexpr int ButtonSize = 11;
constexpr int ButtonMargin = 4;

} // namespace

PivotCellDelegate::PivotCellDelegate(PivotGrid *grid, QObject *parent) : QStyledItemDelegate(parent), m_grid(grid) {}

QRect PivotCellDelegate::buttonRect(const QRect &cell)
{
    return QRect(cell.left() + ButtonMargin, cell.top() + (cell.height() - ButtonSize) / 2, ButtonSize, ButtonSize);
}

// 11 + 2 * 4 = 19 pixels, the same distance from the cell's left edge at which paint starts the
// text after a button.
int PivotCellDelegate::buttonSpace(const QWidget *)
{
    return ButtonSize + 2 * ButtonMargin;
}

void PivotCellDelegate::paintButton(QPainter *painter, const QRect &button, bool expanded, const QPalette &palette)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(palette.color(QPalette::Mid));
    painter->setBrush(palette.color(QPalette::Base));
    // The outline pen adds one pixel at the right and bottom, so the rectangle is shrunk to stay
    // inside the button.
    painter->drawRect(button.adjusted(0, 0, -1, -1));
    painter->setPen(palette.color(QPalette::Text));
    // The odd button size gives a true centre pixel, so arms of 3 pixels come out even on both
    // sides.
    const QPoint c = button.center();
    painter->drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
    if (!expanded)
        painter->drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
    painter->restore();
}

QColor PivotCellDelegate::totalShade(const QPalette &palette, bool grandTotal)
{
    // Blends each colour channel: a base of 1.0 and a highlight of 0.0 give 0.92 for a group total
    // and 0.84 for a grand total.
    const QColor base = palette.color(QPalette::Base);
    const QColor tint = palette.color(QPalette::Highlight);
    const double amount = grandTotal ? 0.16 : 0.08;
    return QColor::fromRgbF(float(base.redF() * (1 - amount) + tint.redF() * amount), float(base.greenF() * (1 - amount) + tint.greenF() * amount),
                            float(base.blueF() * (1 - amount) + tint.blueF() * amount));
}

// Returns null unless the cell is in the leading columns, holds a group's own value and that group
// has children. The row check covers an index beyond the current layout, and value() gives a
// default header where the row has none at that column.
const PivotGroup *PivotCellDelegate::expandableGroup(const QModelIndex &index) const
{
    const PivotLayout &layout = m_grid->model()->layout();
    if (index.column() >= layout.leadingColumns || index.row() >= layout.rows.size())
        return nullptr;
    const PivotRowHeader header = layout.rows.at(index.row()).headers.value(index.column());
    return header.kind == PivotRowHeader::Kind::Value && header.group && header.group->hasChildren() ? header.group : nullptr;
}

void PivotCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const PivotLayout &layout = m_grid->model()->layout();
    const int r = index.row();
    const int c = index.column();
    PivotCellKind kind = r < layout.rows.size() ? layout.rows.at(r).kind : PivotCellKind::Cross;
    // The higher kind of row and column wins, so a grand total column also shades the cell of a
    // plain row. This relies on the kinds' values rising from Cross through Total to GrandTotal.
    if (c >= layout.leadingColumns && c - layout.leadingColumns < layout.columns.size())
        kind = std::max(kind, layout.columns.at(c - layout.leadingColumns).kind);
    if (kind != PivotCellKind::Cross)
        item.backgroundBrush = totalShade(item.palette, kind == PivotCellKind::GrandTotal);
    item.text.clear();
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    QRect textRect = item.rect.adjusted(4, 0, -4, 0);
    if (const PivotGroup *group = expandableGroup(index)) {
        const QRect button = buttonRect(item.rect);
        paintButton(painter, button, group->expanded, item.palette);
        textRect.setLeft(button.right() + ButtonMargin + 1);
    }
    const QString text = m_grid->drawnText(layout, r, c);
    if (text.isEmpty())
        return;
    painter->save();
    painter->setFont(item.font);
    const bool selected = item.state & QStyle::State_Selected;
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(item.font);
    painter->drawText(textRect, int(item.displayAlignment), metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QSize PivotCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (expandableGroup(index))
        size.rwidth() += buttonSpace(option.widget);
    return size;
}

bool PivotCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const PivotGroup *group = expandableGroup(index);
        if (group && mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            // Returning true after this ends the event here, so the base class does not act on the
            // same press.
            m_grid->model()->setExpanded(group, !group->expanded);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace Ui
