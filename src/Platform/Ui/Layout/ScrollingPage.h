#pragma once

#include <QScrollArea>

namespace Ui {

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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBarAsNeeded();
};

} // namespace Ui
