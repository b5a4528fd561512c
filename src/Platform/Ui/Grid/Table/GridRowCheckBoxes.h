#pragma once

#include <QHeaderView>
#include <QPointer>

class QAbstractButton;
class QTableView;

namespace Ui {

class GridTableView;

// The selection check boxes of a grid table view: a narrow column at the left of the rows with
// a check box on every data row and group row, and one above them in the header's corner. The
// boxes show the view's selection and change it: ticking a row adds it to the selection and
// clears it again, without touching the other rows; ticking a group row ticks the rows of the
// group (a closed group stands for all its rows); the corner's box ticks every row, or clears
// them all when every row is ticked.
class GridRowCheckBoxes : public QHeaderView {
    Q_OBJECT
public:
    GridRowCheckBoxes(GridTableView *view, QTableView *table);

    // What a row's box shows: a data row or closed group its own selection; an open group the
    // rows beneath it, partly ticked when only some are.
    Qt::CheckState rowState(int row) const;
    Qt::CheckState allState() const;
    // A click on a row's box, and on the corner's.
    void toggleRow(int row);
    void toggleAll();

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The rows a group row holds: from the row after it to the next group row of its level or
    // an outer one.
    int groupEnd(int row) const;
    bool rowSelected(int row) const;
    void paintBox(QPainter *painter, const QRect &rect, Qt::CheckState state, const QWidget *widget) const;
    void selectionChanged();

    GridTableView *m_view;
    QTableView *m_table;
    // Kept as a widget: the button's last events, while it is being destroyed, still come to
    // the filter, and by then it is no longer a button.
    QPointer<QWidget> m_corner;
    int m_pressedRow = -1;
};

} // namespace Ui
