#include "Tickets/Screen/Shared/SidesToTheWidth.h"

#include <QLayout>
#include <algorithm>
#include <QWidget>

#include "Platform/Ui/Layout/LayoutControl.h"

TSidesToTheWidth::TSidesToTheWidth(Ui::LayoutControl *layout, Ui::LayoutGroup *sides, Ui::LayoutGroup *lists, Ui::LayoutGroup *ticket,
                                   Ui::LayoutGroup *waiting)
    : m_layout(layout), m_sides(sides), m_lists(lists), m_ticket(ticket), m_waiting(waiting)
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

// Stacked, the ticket's box is as high as the page's view leaves above the list of what waits
// at its least (with its navigator), never higher than its fields: what follows that list (the
// daily totals) is reached by scrolling the page.
void TSidesToTheWidth::fitTicketBox()
{
    if (!m_waiting || !stacked())
        return;
    auto *box = m_layout->findChild<QWidget *>(m_ticket->objectName() + QStringLiteral("Scroll"));
    const auto *waiting = m_layout->findChild<QWidget *>(m_waiting->objectName());
    const QWidget *sides = box ? box->parentWidget() : nullptr;
    if (!box || !waiting || !waiting->isVisible() || !sides || !sides->layout())
        return;
    const int room = m_layout->viewport()->height() - waiting->minimumSizeHint().height() - sides->layout()->spacing();
    const int height = std::clamp(room, 0, box->sizeHint().height());
    if (box->minimumHeight() != height)
        box->setMinimumHeight(height);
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
    m_ticket->setScrollsContent(stacked && m_waiting);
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
