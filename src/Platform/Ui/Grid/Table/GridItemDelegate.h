#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace Ui {

class GridColumn;
class GridTableView;

// The editors and cells of a grid table view: a column's repository item makes its editor when
// it has one, else its edit class does (text, date, date and time); group rows are drawn across
// the row with their level's style and an expand mark. A cell or group row too narrow for its
// text, which it shows cut, gives the whole text as its tooltip.
class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridItemDelegate(GridTableView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index) override;
    // The width the column's date editor asks for its text and its drop-down button, in the
    // table's font: an open cell is no narrower than its editor. 0 when its editor is no date editor.
    int dateEditorWidth(const GridColumn *column) const;

protected:
    // A drop-down memo keeps its cell open while its drop-down has the focus.
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QWidget *makeEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    bool accepts(const QModelIndex &index, const QVariant &value) const;
    void tellValueWritten(const QModelIndex &index, const QVariant &value) const;
    // The text the cell shows when it does not fit the cell's room; empty when it fits.
    QString cutText(const QStyleOptionViewItem &option, const QModelIndex &index, const QWidget *view) const;
    QString groupRowText(const QModelIndex &index) const;
    void paintFocusedRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    GridTableView *m_view;
    mutable QHash<QString, int> m_dateEditorWidths; // by display format and font
};

} // namespace Ui
