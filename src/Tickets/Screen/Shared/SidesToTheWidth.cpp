#include "Tickets/Screen/Shared/SidesToTheWidth.h"

#include <QLayout>
#include <algorithm>
#include <utility>
#include <QWidget>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Layout/ScrollingPage.h"

TSidesToTheWidth::TSidesToTheWidth(Ui::LayoutControl *layout, Ui::LayoutGroup *sides, Ui::LayoutGroup *lists, Ui::LayoutGroup *ticket,
                                   QList<Ui::LayoutGroup *> inView)
    : m_layout(layout), m_sides(sides), m_lists(lists), m_ticket(ticket), m_inView(std::move(inView))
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
    fitTicketBox();
}

// Stacked, the ticket's box is as high as the page's view leaves above the lists that stand
// first (what waits, the terminal's transactions, each with its navigator) at their least, never
// higher than its fields: what follows them (the daily totals) is reached by scrolling the page.
void TSidesToTheWidth::fitTicketBox()
{
    if (m_inView.isEmpty() || !stacked())
        return;
    Ui::FitScrollingGroup(m_layout, m_ticket, m_inView);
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
    // Above the lists the ticket's fields scroll in a box of their own where the page is low, so
    // that the lists and their navigators stand in view below them.
    m_ticket->setScrollsContent(stacked && !m_inView.isEmpty());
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
