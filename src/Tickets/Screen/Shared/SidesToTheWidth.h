#pragma once

#include <QList>

namespace Ui {
class LayoutControl;
class LayoutGroup;
class LayoutItemBase;
}
class QWidget;

// The two sides of a weighing screen's page: its lists beside the ticket where the page is wide
// enough for both, else the ticket's side first, whole with its buttons, and the lists below it,
// the page scrolling up and down instead of sideways (a 1024-pixel monitor). Stacked on a low
// page, the ticket's side scrolls its own fields so that the lists with their navigators stay in
// view (where the screen names the lists of what waits), these lists standing first on their side
// while stacked, or side by side on a page too low for the whole lists side. The width the sides
// need is the one measured while they stood side by side, so that the page does not go back and
// forth as it changes. A layout the operator customised into another arrangement (a side moved
// out of the group, the group made tabbed) or is customising is left as it is.
// Where one above the other the lists in view leave the ticket's box too low to show the live
// weight whole below the ticket's buttons (a grain screen on a 1024 x 600 monitor with the loads
// weighed in and the terminal's transactions listed), they stand side by side instead, each with
// half the width: the box then has the room the lower of them leaves.
class TSidesToTheWidth {
public:
    // With the lists to be in view given (what waits, the terminal's transactions), they stand
    // first on the stacked lists side, and the ticket's fields scroll in a box as high as the
    // page's view leaves above them.
    TSidesToTheWidth(Ui::LayoutControl *layout, Ui::LayoutGroup *sides, Ui::LayoutGroup *lists, Ui::LayoutGroup *ticket,
                     QList<Ui::LayoutGroup *> inView = {}, QWidget *liveWeight = nullptr);
    // Stacks the sides, or sets them side by side again, as the page's width asks.
    void arrange();
    // Sets them side by side again for good: the layout is kept as designed or customised, not as
    // a narrow page arranged it.
    void stop();
    bool stacked() const;

private:
    bool arrangeable() const;
    void stack(bool stacked);
    void fitTicketBox();
    void leadWithListsInView(bool lead);
    void putListsInViewFirst();
    void putListsBackAsDesigned();
    void moveTo(Ui::LayoutItemBase *item, int place);
    bool liveWeightNeedsTheListsSideBySide() const;
    void setListsInViewSideBySide(bool sideBySide);
    Ui::LayoutGroup *listsSideBySide() const;

    Ui::LayoutControl *m_layout;
    Ui::LayoutGroup *m_sides;
    Ui::LayoutGroup *m_lists;
    Ui::LayoutGroup *m_ticket;
    QList<Ui::LayoutGroup *> m_inView;
    QWidget *m_liveWeight;
    // The lists side's items as they stood before the lists in view were put first; empty while
    // they stand as designed.
    QList<Ui::LayoutItemBase *> m_designedLists;
    int m_sideBySideWidth = 0;
    bool m_arranging = true;
};
