#pragma once

#include <QObject>

class QTabBar;
class QWidget;

namespace Ui {

// A tab chosen with the mouse takes the keys to its page: the field the page had the focus in
// when it was last left, or else its first field that Tab reaches. Left to the toolkit, the
// click on a tab's caption gives the focus to the nearest control around the tabs that takes a
// click (a page that scrolls), and from there it moves on to whatever follows the tabs (a
// device page's data log at its foot), the page scrolling after it. A row of tabs takes the
// click itself instead, and hands the focus on to the page it shows; with the keys (Tab to the
// row, then the arrows) the focus stays on the row as usual.
class FocusFollowsTheChosenTab : public QObject {
    Q_OBJECT
public:
    // Watches every tab widget of the application made from now on; a second call adds nothing.
    static void install();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Where the focus goes on the page: its last focused field, or its first field Tab reaches;
    // none when the page has no field that takes the focus.
    static QWidget *FieldToFocusOn(QWidget *page);

private:
    using QObject::QObject;
    static void focusThePageShown(QTabBar *bar);
};

} // namespace Ui
