#pragma once

#include <QList>
#include <QScrollArea>

namespace Ui {

class LayoutControl;
class LayoutGroup;

// A frameless area that scrolls a page (a tab's, a group's items) up and down: as wide as the
// area, as high as the page where there is room. Its bar is shown or hidden at once as the page
// or the area changes height, never an event later: until then the page would be laid out a bar
// wider, and its controls would come back wider after the layout is built again (Insert, Cancel).
class ScrollingPage : public QScrollArea {
public:
    // Takes the page; the area's name is the page's with "Scroll" after it.
    ScrollingPage(QWidget *page, QWidget *parent);

    // As high as the page where the room allows: the area scrolls only where it is given less.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Tab and Shift+Tab through the page, the new focus brought into view while the area stands.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBarAsNeeded();
};

// Sets the box of a group that scrolls its content (LayoutGroup::setScrollsContent) as high as the
// layout's view leaves beside the groups that stand with it and are to stay in view (the lists
// with their navigators), each at its least; never higher than the group's items. What else
// stands with them is reached by scrolling the page.
void FitScrollingGroup(LayoutControl *layout, const LayoutGroup *scrolling, const QList<LayoutGroup *> &inView);

} // namespace Ui
