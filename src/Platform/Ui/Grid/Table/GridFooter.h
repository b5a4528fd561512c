#pragma once

#include <QWidget>

namespace Ui {

class GridTableView;

// The footer row of a grid table view: each column's summary under it, following the header's
// widths, order and horizontal scrolling.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(GridTableView *view);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridTableView *m_view;
};

} // namespace Ui
