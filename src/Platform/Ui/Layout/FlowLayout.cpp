#include "Platform/Ui/Layout/FlowLayout.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace Ui {

namespace {

// The widget marked, or the item's panel that holds it beside its caption.
bool GivesUpRoom(const QLayoutItem *item)
{
    const QWidget *widget = item->widget();
    if (!widget)
        return false;
    if (widget->property(FlowLayout::ShrinksBeforeWrapping).toBool())
        return true;
    const QList<QWidget *> held = widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return std::any_of(held.cbegin(), held.cend(), [](const QWidget *child) { return child->property(FlowLayout::ShrinksBeforeWrapping).toBool(); });
}

// The width an item asks for on a line of the given room: an item wider than the line gets the
// line, down to its least width.
int AskedWidth(const QLayoutItem *item, int room)
{
    return std::max(std::min(item->sizeHint().width(), room), item->minimumSize().width());
}

} // namespace

FlowLayout::FlowLayout(QWidget *parent) : QLayout(parent) {}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One line of everything, an item that shrinks before wrapping at its least (it takes more
    // where the line has it); the height follows the width it gets (heightForWidth).
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int asked = GivesUpRoom(item) ? item->minimumSize().width() : item->sizeHint().width();
        width += asked + (width > 0 ? gap() : 0);
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::gap() const
{
    const int spacing = QLayout::spacing();
    if (spacing >= 0)
        return spacing;
    const QWidget *owner = parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner) : 6;
}

const char *const FlowLayout::ShrinksBeforeWrapping = "flowShrinksBeforeWrapping";

int FlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int room = area.width();
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            shown << item;
    int y = area.y();
    for (qsizetype first = 0; first < shown.size();) {
        // A line holds the items that fit side by side at the widths they ask for, or at their
        // least for an item that gives up room before the next one has to go below.
        qsizetype end = first;
        int least = 0;
        int asked = 0;
        for (; end < shown.size(); ++end) {
            const QLayoutItem *item = shown.at(end);
            const int width = AskedWidth(item, room);
            const int smallest = GivesUpRoom(item) ? std::min(width, item->minimumSize().width()) : width;
            const int before = end > first ? gap() : 0;
            if (end > first && least + before + smallest > room)
                break;
            least += before + smallest;
            asked += before + width;
        }
        // What the line lacks is given up by its shrinking items, the first first.
        int lacking = std::max(0, asked - room);
        int x = area.x();
        int lineHeight = 0;
        for (qsizetype index = first; index < end; ++index) {
            QLayoutItem *item = shown.at(index);
            int width = AskedWidth(item, room);
            if (lacking > 0 && GivesUpRoom(item)) {
                const int given = std::clamp(width - item->minimumSize().width(), 0, lacking);
                width -= given;
                lacking -= given;
            }
            const QSize size(width, item->sizeHint().height());
            if (place)
                item->setGeometry(QRect(QPoint(x, y), size));
            x += width + gap();
            lineHeight = std::max(lineHeight, size.height());
        }
        first = end;
        y += lineHeight + (first < shown.size() ? gap() : 0);
    }
    return y - rect.y() + contentsMargins().bottom();
}

} // namespace Ui
