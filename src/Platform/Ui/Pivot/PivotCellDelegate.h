#pragma once

#include <QStyledItemDelegate>

namespace Ui {

class PivotGrid;
struct PivotGroup;

// Draws a pivot's cells: totals shaded, group values with their expand button, data cells with
// the text the grid's draw handler leaves. A click on a button expands or collapses its group.
class PivotCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PivotCellDelegate(PivotGrid *grid, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The expand button of a cell, at its left; and the width it takes from the text.
    static QRect buttonRect(const QRect &cell);
    static int buttonSpace(const QWidget *widget);
    static void paintButton(QPainter *painter, const QRect &button, bool expanded, const QPalette &palette);
    // The shade behind group totals and grand totals.
    static QColor totalShade(const QPalette &palette, bool grandTotal);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override;

private:
    const PivotGroup *expandableGroup(const QModelIndex &index) const;

    PivotGrid *m_grid;
};

} // namespace Ui
