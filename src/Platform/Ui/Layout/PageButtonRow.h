#pragma once

#include <QWidget>

class QAbstractButton;

namespace Ui {

// The row of a page's own buttons (New, Delete, Save, Undo), which work on what the page shows,
// standing at the page's foot after a stretch. Where the page is put in an area that scrolls
// it, the holder stands the row below the area (LiftBelow): the page's content scrolls, its
// buttons stay in view.
class PageButtonRow : public QWidget {
    Q_OBJECT
public:
    explicit PageButtonRow(QWidget *page);

    void addButton(QAbstractButton *button);

    // The row of the page, one of its own children; none where the page has no row.
    static PageButtonRow *of(const QWidget *page);
    // Moves the page's row out of the page into the holder, at the foot of the holder's layout
    // (below the area that scrolls the page); the holder deletes it with the page. Answers the
    // row moved, none where the page has none.
    static PageButtonRow *LiftBelow(QWidget *page, QWidget *holder);
};

} // namespace Ui
