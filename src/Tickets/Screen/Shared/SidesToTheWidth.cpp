#include "Tickets/Screen/Shared/SidesToTheWidth.h"

#include <QLayout>
#include <QScrollArea>
#include <QSet>
#include <algorithm>
#include <utility>
#include <QWidget>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Layout/ScrollingPage.h"

namespace {

// The group the lists in view stand in side by side; the page's, never designed or customised.
const QString ListsSideBySideName = QStringLiteral("dxLayoutGroupListsInViewSideBySide");

} // namespace

TSidesToTheWidth::TSidesToTheWidth(Ui::LayoutControl *layout, Ui::LayoutGroup *sides, Ui::LayoutGroup *lists, Ui::LayoutGroup *ticket,
                                   QList<Ui::LayoutGroup *> inView, QWidget *liveWeight)
    : m_layout(layout), m_sides(sides), m_lists(lists), m_ticket(ticket), m_inView(std::move(inView)), m_liveWeight(liveWeight)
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
    // Side by side too, on a page lower than the lists side (an office's monitor with the
    // terminal's transactions listed as well) the lists to be in view come first.
    const bool low = m_layout->isVisible() && content->minimumSizeHint().height() > m_layout->viewport()->height();
    const bool lead = !m_inView.isEmpty() && (stacked() || low);
    // Side by side only while stacked and leading: first back one above the other otherwise, so
    // that the side's items are those it had before they were put first.
    if (!lead || !stacked())
        setListsInViewSideBySide(false);
    leadWithListsInView(lead);
    if (lead && stacked())
        setListsInViewSideBySide(liveWeightNeedsTheListsSideBySide());
    fitTicketBox();
}

// Whether the lists in view, one above the other at their least, leave the ticket's box lower
// than the live weight's foot in it. Measured by what each list needs at its least, which their
// arrangement hardly changes, so that the page does not go back and forth.
bool TSidesToTheWidth::liveWeightNeedsTheListsSideBySide() const
{
    if (!m_liveWeight || m_inView.size() < 2)
        return false;
    const auto *box = qobject_cast<const QScrollArea *>(m_layout->findChild<QWidget *>(m_ticket->objectName() + QStringLiteral("Scroll")));
    QWidget *page = box ? box->widget() : nullptr;
    const QWidget *beside = box ? box->parentWidget() : nullptr;
    if (!page || !beside || !beside->layout() || !page->isAncestorOf(m_liveWeight))
        return false;
    if (QLayout *laidOut = page->layout())
        laidOut->activate();
    int room = m_layout->viewport()->height();
    int lists = 0;
    for (const Ui::LayoutGroup *group : m_inView)
        if (const auto *shown = m_layout->findChild<QWidget *>(group->objectName()); shown && shown->isVisible()) {
            room -= shown->minimumSizeHint().height() + beside->layout()->spacing();
            ++lists;
        }
    const int foot = m_liveWeight->mapTo(page, QPoint(0, m_liveWeight->height())).y();
    return lists >= 2 && room < foot;
}

Ui::LayoutGroup *TSidesToTheWidth::listsSideBySide() const
{
    Ui::LayoutItemBase *item = m_layout->findItem(ListsSideBySideName);
    return item && item->isGroup() && item->parentGroup() == m_lists ? static_cast<Ui::LayoutGroup *>(item) : nullptr;
}

// The lists in view in a group of their own at the head of the lists side, side by side, or back
// in their places on the side. An arrangement of the page's room: nothing to undo.
void TSidesToTheWidth::setListsInViewSideBySide(bool sideBySide)
{
    Ui::LayoutGroup *group = listsSideBySide();
    if (sideBySide == (group != nullptr))
        return;
    m_layout->beginUpdate();
    if (sideBySide) {
        group = m_lists->addGroup(ListsSideBySideName, QStringLiteral("Lists Side by Side"));
        group->setDirection(Ui::LayoutGroup::Direction::Horizontal);
        group->setCaptionVisible(false);
        group->setShowBorder(false);
        m_layout->moveItem(group, m_lists, 0);
        int place = 0;
        for (Ui::LayoutGroup *list : std::as_const(m_inView))
            if (list->parentGroup() == m_lists)
                m_layout->moveItem(list, group, place++);
    } else {
        m_layout->removeGroup(group);
    }
    m_layout->endUpdate();
    m_layout->clearUndoHistory();
}

// Stacked, the ticket's box is as high as the page's view leaves above the lists that stand
// first (what waits, the terminal's transactions, each with its navigator) at their least, never
// higher than its fields: what follows them (the daily totals) is reached by scrolling the page.
void TSidesToTheWidth::fitTicketBox()
{
    if (m_inView.isEmpty() || !stacked())
        return;
    if (Ui::LayoutGroup *sideBySide = listsSideBySide())
        Ui::FitScrollingGroup(m_layout, m_ticket, {sideBySide});
    else
        Ui::FitScrollingGroup(m_layout, m_ticket, m_inView);
}

// The lists to be in view stand first on the lists side, in their order, each with the splitter
// above it below it now, the others (an inspector, the daily totals) after them: the side is
// divided as often as before and wants the same height. Back as designed, the side's items stand
// where they stood; a side the operator changed meanwhile (an item added or moved out) is left
// as it is.
void TSidesToTheWidth::leadWithListsInView(bool lead)
{
    if (lead == !m_designedLists.isEmpty())
        return;
    // The moves are laid out once, and are the page's, not the operator's: nothing to undo.
    m_layout->beginUpdate();
    if (lead)
        putListsInViewFirst();
    else
        putListsBackAsDesigned();
    m_layout->endUpdate();
    m_layout->clearUndoHistory();
}

void TSidesToTheWidth::putListsInViewFirst()
{
    m_designedLists = m_lists->items();
    int place = 0;
    for (Ui::LayoutGroup *group : m_inView) {
        const int at = m_designedLists.indexOf(group);
        if (at < 0)
            continue;
        moveTo(group, place++);
        if (at > 0 && qobject_cast<Ui::LayoutSplitterItem *>(m_designedLists.at(at - 1)))
            moveTo(m_designedLists.at(at - 1), place++);
    }
}

void TSidesToTheWidth::putListsBackAsDesigned()
{
    const QList<Ui::LayoutItemBase *> designed = std::exchange(m_designedLists, {});
    if (QSet<Ui::LayoutItemBase *>(designed.begin(), designed.end()) != QSet<Ui::LayoutItemBase *>(m_lists->items().begin(), m_lists->items().end()))
        return;
    for (int place = 0; place < designed.size(); ++place)
        moveTo(designed.at(place), place);
}

// Moved only where it stands elsewhere: each move lays the page out again.
void TSidesToTheWidth::moveTo(Ui::LayoutItemBase *item, int place)
{
    if (item->parentGroup() != m_lists || item->index() != place)
        m_layout->moveItem(item, m_lists, place);
}

void TSidesToTheWidth::stop()
{
    m_arranging = false;
    setListsInViewSideBySide(false);
    if (stacked())
        stack(false);
    leadWithListsInView(false);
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
