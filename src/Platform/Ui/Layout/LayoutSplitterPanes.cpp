#include "Platform/Ui/Layout/LayoutSplitterPanes.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>

#include "Platform/Ui/Layout/LayoutControl.h"

namespace Ui {

LayoutSplitterItem::LayoutSplitterItem(LayoutControl *control, const QString &name) : LayoutItem(control, name, nullptr)
{
    setCaption(QStringLiteral("Splitter"));
    setCaptionVisible(false);
}

void LayoutSplitterItem::setPosition(int position)
{
    m_position = std::max(0, position);
    if (auto *panes = static_cast<LayoutSplitterPanes *>(m_panes.data()))
        panes->applyPositions();
}

LayoutSplitterItem *LayoutGroup::addSplitter(const QString &name)
{
    auto *splitter = new LayoutSplitterItem(layoutControl(), name);
    insert(splitter, count());
    return splitter;
}

QList<LayoutSplitterItem *> LayoutSplitterPanes::dividing(const LayoutGroup *group)
{
    QList<LayoutSplitterItem *> splitters;
    bool shownBefore = false;
    LayoutSplitterItem *waiting = nullptr;
    for (LayoutItemBase *item : group->items()) {
        if (!item->isVisible())
            continue;
        if (auto *splitter = qobject_cast<LayoutSplitterItem *>(item)) {
            // Of two splitters with nothing between them the first one divides.
            if (shownBefore && !waiting)
                waiting = splitter;
            continue;
        }
        if (waiting)
            splitters.append(waiting);
        waiting = nullptr;
        shownBefore = true;
    }
    return splitters;
}

LayoutSplitterPanes::LayoutSplitterPanes(const LayoutGroup *group, const QList<LayoutSplitterItem *> &splitters, QWidget *parent)
    : QSplitter(group->direction() == LayoutGroup::Direction::Horizontal ? Qt::Horizontal : Qt::Vertical, parent),
      m_splitters(splitters), m_vertical(group->direction() == LayoutGroup::Direction::Vertical),
      m_keepsWrappedHeights(group->property(KeepsWrappedHeights).toBool())
{
    setObjectName(group->objectName() + QStringLiteral("Panes"));
    setChildrenCollapsible(false);
    for (LayoutSplitterItem *splitter : splitters)
        splitter->m_panes = this;
    connect(this, &QSplitter::splitterMoved, this, &LayoutSplitterPanes::keepPositions);
}

QBoxLayout *LayoutSplitterPanes::addPane(QWidget *&pane)
{
    pane = new QWidget(this);
    pane->setObjectName(objectName() + QString::number(count()));
    QBoxLayout *layout = m_vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(pane)) : static_cast<QBoxLayout *>(new QHBoxLayout(pane));
    layout->setContentsMargins(0, 0, 0, 0);
    addWidget(pane);
    pane->installEventFilter(this);
    // The panes after the splitters keep their lengths when the group grows.
    setStretchFactor(count() - 1, count() == 1 ? 1 : 0);
    return layout;
}

void LayoutSplitterPanes::finish()
{
    Qt::Orientations wanted;
    for (int index = 0; index < count(); ++index) {
        const QWidget *pane = widget(index);
        if (pane->layout())
            wanted |= pane->layout()->expandingDirections();
    }
    setSizePolicy(wanted & Qt::Horizontal ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                  wanted & Qt::Vertical ? QSizePolicy::Expanding : QSizePolicy::Preferred);
}

void LayoutSplitterPanes::applyPositions()
{
    const int panes = count();
    if (panes != m_splitters.size() + 1)
        return;
    bool placed = false;
    for (const LayoutSplitterItem *splitter : std::as_const(m_splitters))
        placed = placed || splitter->m_position > 0;
    const int length = (m_vertical ? height() : width()) - handleWidth() * (panes - 1);
    if (!placed || length <= 0)
        return;
    QList<int> lengths = sizes();
    int rest = length;
    for (int index = 1; index < panes; ++index) {
        const int position = m_splitters[index - 1]->m_position;
        if (position > 0)
            lengths[index] = position;
        rest -= lengths[index];
    }
    lengths[0] = std::max(0, rest);
    setSizes(lengths);
}

void LayoutSplitterPanes::keepPositions()
{
    const QList<int> lengths = sizes();
    for (int index = 1; index < lengths.size() && index <= m_splitters.size(); ++index)
        m_splitters[index - 1]->m_position = lengths[index];
}

bool LayoutSplitterPanes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        if (auto *pane = qobject_cast<QWidget *>(watched); pane && indexOf(pane) >= 0)
            keepHeightForWidth(pane);
    return QSplitter::eventFilter(watched, event);
}

void LayoutSplitterPanes::keepHeightForWidth(QWidget *pane)
{
    // A splitter gives a pane no more than its least height; a pane whose lines wrap (a long
    // description, a row of fields that goes on in a further line) needs the height of its
    // wrapped lines at the width it has, or the panels in it are squeezed and cut their text.
    // Only on a page that scrolls up and down: the extra height is reached by scrolling, not
    // taken from the panes beside it (a sale's lines below its header).
    const QLayout *layout = pane->layout();
    if (!m_keepsWrappedHeights || orientation() != Qt::Vertical || !layout || !layout->hasHeightForWidth() || !onScrollingPage())
        return;
    const int needed = layout->totalHeightForWidth(pane->width());
    if (needed > 0 && needed != pane->minimumHeight())
        pane->setMinimumHeight(needed);
}

bool LayoutSplitterPanes::onScrollingPage() const
{
    for (const QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QScrollArea *>(up))
            return true;
    return false;
}

void LayoutSplitterPanes::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    applyPositions();
}

} // namespace Ui
