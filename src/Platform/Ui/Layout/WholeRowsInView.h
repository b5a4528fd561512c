#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <utility>

class QLabel;
class QScrollArea;
class QTimer;

namespace Ui {

// Keeps an area that scrolls a page up and down showing the page's captions, fields and buttons
// whole or not at all: where the page is higher than the view, the foot of the view would
// otherwise run across a row (the upper half of "Start:" and its date), which the user reads as
// cut. The view ends at that row's top instead, and the row is reached by scrolling; scrolled
// by a step into a row, the page goes on past it (scrolling down) or back to show it (scrolling
// up), so the top of the view does not cut one either. A page the view holds whole is shown to
// its foot.
class WholeRowsInView : public QObject {
    Q_OBJECT
public:
    // Made a child of the area and gone with it.
    static void keep(QScrollArea *area);
    // The room kept at the foot of the area's view, below the rows it shows whole (0 where the
    // page fits or the area does not keep whole rows). What fits its page to the view's height
    // fits it to the height with this room: fitted to the view without it, the page would fit,
    // the room would go, and the page would be fitted again, without end.
    static int footRoom(const QScrollArea *area);
    // The lines of a label's text that runs over several, top to bottom within the label, or
    // none for a label of one line. Such a text (a page's help beside its fields) is read line
    // by line, and a view may end between two of its lines.
    static QList<std::pair<int, int>> textLines(const QLabel *label);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WholeRowsInView(QScrollArea *area);
    void follow();
    // A step, a page or a turn of the wheel the user scrolls by.
    void snapToWholeRows(int action);
    // Scrolled by the program (to the field that took the focus, a range that shrank), the view's
    // top stands in a row: the page goes back to show that row whole.
    void showTheRowAtTheTop(const QWidget *page, int view);
    // The spans, top to bottom, of the page's controls that a view of the height can show whole.
    static QList<std::pair<int, int>> rowsOf(const QWidget *page, int view);
    // The foot of a view from top to bottom of the page that crosses none of the rows.
    static int footAboveCutRows(const QList<std::pair<int, int>> &rows, int top, int bottom);
    // Whether a foot raised from bottom to foot would cut a part of the page that is drawn
    // rather than read (no control in it) and that the view showed whole.
    static bool cutsADrawnPart(const QWidget *page, int bottom, int foot);

    QScrollArea *m_area;
    QTimer *m_later;
    QPointer<QWidget> m_page;
    int m_footRoom = 0;
    // Where the user's last scroll (a step, a page, the wheel, a drag) put the page: a place the
    // program did not choose.
    int m_userValue = -1;
};

} // namespace Ui
