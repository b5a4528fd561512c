#pragma once

#include <QTableView>

namespace Ui {

class GridTableView;

// The columns fixed at the left edge of a grid table view: a second table laid over the left of
// the view's table, showing only those columns, that scrolls up and down with it but never
// sideways. It shares the table's model, selection and editors; with no fixed column it hides.
class GridFrozenColumns : public QTableView {
    Q_OBJECT
public:
    GridFrozenColumns(GridTableView *view, QTableView *table);

    // Puts the fixed columns first in the table, shows exactly them at their widths and places
    // itself over them.
    void refresh();
    // The width the fixed columns take, 0 when none shows.
    int frozenWidth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    GridTableView *m_view;
    QTableView *m_table;
    const QObject *m_tableViewport = nullptr;
    bool m_refreshing = false;
};

} // namespace Ui
