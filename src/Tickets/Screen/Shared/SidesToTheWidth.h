#pragma once

#include <QList>

namespace Ui {
class LayoutControl;
class LayoutGroup;
}

// The two sides of a weighing screen's page: its lists beside the ticket where the page is wide
// enough for both, else the ticket's side first, whole with its buttons, and the lists below it,
// the page scrolling up and down instead of sideways (a 1024-pixel monitor). Stacked on a low
// page, the ticket's side scrolls its own fields so that the lists with their navigators stay in
// view (where the screen names the list of what waits). The width the sides
// need is the one measured while they stood side by side, so that the page does not go back and
// forth as it changes. A layout the operator customised into another arrangement (a side moved
// out of the group, the group made tabbed) or is customising is left as it is.
class TSidesToTheWidth {
public:
    // With the lists that stand first given (what waits, the terminal's transactions), the
    // stacked ticket's fields scroll in a box as high as the page's view leaves above them.
    TSidesToTheWidth(Ui::LayoutControl *layout, Ui::LayoutGroup *sides, Ui::LayoutGroup *lists, Ui::LayoutGroup *ticket,
                     QList<Ui::LayoutGroup *> inView = {});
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

    Ui::LayoutControl *m_layout;
    Ui::LayoutGroup *m_sides;
    Ui::LayoutGroup *m_lists;
    Ui::LayoutGroup *m_ticket;
    QList<Ui::LayoutGroup *> m_inView;
    int m_sideBySideWidth = 0;
    bool m_arranging = true;
};
