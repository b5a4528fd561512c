#include "Tickets/Screen/Shared/SidesToTheWidth.h"

#include <QLayout>
#include <QWidget>

#include "Platform/Ui/Layout/LayoutControl.h"

TSidesToTheWidth::TSidesToTheWidth(Ui::LayoutControl *layout, Ui::LayoutGroup *sides, Ui::LayoutGroup *lists, Ui::LayoutGroup *ticket)
    : m_layout(layout), m_sides(sides), m_lists(lists), m_ticket(ticket)
{
}

void TSidesToTheWidth::arrange()
{
    QWidget *content = m_layout->widget();
    if (!content || !m_arranging || m_layout->isCustomization() || !arrangeable())
        return;
    const bool isStacked = stacked();
    const bool sideBySide = m_sides->direction() == Ui::LayoutGroup::Direction::Horizontal;
    if (!isStacked && sideBySide)
        m_sideBySideWidth = qMax(content->minimumSizeHint().width(), content->layout() ? content->layout()->minimumSize().width() : 0);
    const bool narrow = m_sideBySideWidth > m_layout->contentsRect().width();
    if (narrow != isStacked && (isStacked || sideBySide))
        stack(narrow);
}

void TSidesToTheWidth::stop()
{
    m_arranging = false;
    if (stacked())
        stack(false);
}

bool TSidesToTheWidth::arrangeable() const
{
    return m_lists->parentGroup() == m_sides && m_ticket->parentGroup() == m_sides && m_lists->isVisible() && !m_sides->isTabbed();
}

bool TSidesToTheWidth::stacked() const
{
    return arrangeable() && m_sides->direction() == Ui::LayoutGroup::Direction::Vertical && m_ticket->index() < m_lists->index();
}

void TSidesToTheWidth::stack(bool stacked)
{
    m_layout->beginUpdate();
    m_layout->setGroupDirection(m_sides, stacked ? Ui::LayoutGroup::Direction::Vertical : Ui::LayoutGroup::Direction::Horizontal);
    // The two sides change places; what stands between them (a splitter) stays between them.
    Ui::LayoutGroup *first = stacked ? m_lists : m_ticket;
    Ui::LayoutGroup *second = stacked ? m_ticket : m_lists;
    const int firstPlace = first->index();
    const int secondPlace = second->index();
    if (secondPlace > firstPlace) {
        m_layout->moveItem(second, m_sides, firstPlace);
        m_layout->moveItem(first, m_sides, secondPlace);
    }
    m_layout->endUpdate();
    // An arrangement of the page's width, not an operator's change: nothing to undo.
    m_layout->clearUndoHistory();
}
