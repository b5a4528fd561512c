/*
 * Turns a splitter between row and column as its room changes. Resizes and layout requests both
 * lead to reflow, which weighs the width against the shown panes' least widths and sets new
 * lengths only on a turn. The minimum hint asks for one pane's width, so the splitter can become
 * narrow enough to turn.
 */
#include "Platform/Ui/Layout/ReflowSplitter.h"

#include <QResizeEvent>

namespace Ui {

namespace {

QSize leastSize(const QWidget *pane)
{
    // A pane with no layout hints -1; its set minimum, never below 0, keeps the sums right.
    return pane->minimumSizeHint().expandedTo(pane->minimumSize());
}

} // namespace

ReflowSplitter::ReflowSplitter(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(false);
}

int ReflowSplitter::widestPane() const
{
    int widest = 0;
    for (int index = 0; index < count(); ++index)
        if (!widget(index)->isHidden())
            widest = std::max(widest, leastSize(widget(index)).width());
    return widest;
}

int ReflowSplitter::sideBySideWidth() const
{
    int width = 0;
    int shown = 0;
    for (int index = 0; index < count(); ++index)
        if (!widget(index)->isHidden()) {
            width += leastSize(widget(index)).width();
            ++shown;
        }
    // Three shown panes of 200 with handles of 5 need 610 plus margins; with none shown, max
    // prevents a negative handle count.
    return width + std::max(0, shown - 1) * handleWidth() + contentsMargins().left() + contentsMargins().right();
}

QSize ReflowSplitter::minimumSizeHint() const
{
    QSize least = QSplitter::minimumSizeHint();
    if (orientation() == Qt::Horizontal)
        least.setWidth(widestPane() + contentsMargins().left() + contentsMargins().right());
    return least;
}

void ReflowSplitter::reflow(int width)
{
    const Qt::Orientation wanted = width >= sideBySideWidth() ? Qt::Horizontal : Qt::Vertical;
    // Without a turn, lengths the user dragged stay.
    if (wanted == orientation())
        return;
    setOrientation(wanted);
    // Each pane starts again at the length it wants the new way; the stretch shares the rest.
    QList<int> lengths;
    // Hidden panes are included because setSizes matches lengths by index.
    for (int index = 0; index < count(); ++index)
        lengths << (wanted == Qt::Horizontal ? widget(index)->sizeHint().width() : widget(index)->sizeHint().height());
    setSizes(lengths);
    updateGeometry();
}

void ReflowSplitter::resizeEvent(QResizeEvent *event)
{
    // Turned first, so the base class lays out the new direction.
    reflow(event->size().width());
    QSplitter::resizeEvent(event);
}

bool ReflowSplitter::event(QEvent *event)
{
    // A pane that came to want more width (or less) may no longer stand beside the others.
    if (event->type() == QEvent::LayoutRequest)
        reflow(width());
    return QSplitter::event(event);
}

} // namespace Ui
