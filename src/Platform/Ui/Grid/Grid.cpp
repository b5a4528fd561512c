/*
 * Keeps named views in a stacked layout and shows the first whose level is marked visible. Adding
 * a level or changing its flag ends in showActive, which works the choice out afresh from the
 * flags, so no stored index can fall out of step.
 */
#include "Platform/Ui/Grid/Grid.h"

#include <QStackedLayout>

namespace Ui {

Grid::Grid(QWidget *parent) : QWidget(parent)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
}

int Grid::addLevel(const QString &name, QWidget *view)
{
    view->setParent(this);
    m_levels << Level{name, view, true};
    m_stack->addWidget(view);
    showActive();
    return int(m_levels.size()) - 1;
}

QWidget *Grid::levelView(int level) const
{
    return level >= 0 && level < m_levels.size() ? m_levels[level].view : nullptr;
}

QString Grid::levelName(int level) const
{
    return level >= 0 && level < m_levels.size() ? m_levels[level].name : QString();
}

void Grid::setLevelVisible(int level, bool visible)
{
    if (level < 0 || level >= m_levels.size())
        return;
    m_levels[level].visible = visible;
    showActive();
}

// Flags false, true, true give 1; with none set the result is -1, which levelView turns into null.
int Grid::activeLevel() const
{
    for (int level = 0; level < m_levels.size(); ++level)
        if (m_levels[level].visible)
            return level;
    return -1;
}

QWidget *Grid::activeView() const
{
    return levelView(activeLevel());
}

// A stacked layout asks room for its largest page, not just the current one; the Ignored policy
// takes a page's size hint out of that.
void Grid::showActive()
{
    QWidget *active = activeView();
    if (!active)
        return;
    // Only the view shown asks for room: a hidden card view with its wide navigator must not
    // make the page wider than the screen.
    for (const Level &level : std::as_const(m_levels))
        level.view->setSizePolicy(level.view == active ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                                       : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    m_stack->setCurrentWidget(active);
}

} // namespace Ui
