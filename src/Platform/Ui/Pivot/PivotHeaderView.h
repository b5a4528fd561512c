#pragma once

#include <QHeaderView>

namespace Ui {

class PivotModel;
struct PivotHeaderCell;

// The header above a pivot's columns, of several rows: the field captions on top, then the
// column groups level by level with their totals, then the data fields' captions. Column
// groups with groups below them have an expand button.
class PivotHeaderView : public QHeaderView {
    Q_OBJECT
public:
    PivotHeaderView(PivotModel *model, QWidget *parent);

    QSize sizeHint() const override;
    int rowHeight() const;
    // Where a cell of the model's layout header stands in the viewport.
    QRect cellRect(const PivotHeaderCell &cell) const;
    int cellTextWidth(const PivotHeaderCell &cell) const;
    // The model laid out anew: the header's height follows its rows.
    void followLayout();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    PivotModel *m_model;
};

} // namespace Ui
