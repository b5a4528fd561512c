#pragma once

#include <QStyledItemDelegate>

namespace Ui {

class VerticalGrid;
class VerticalGridRow;

// The editors and cell painting of a vertical grid's value column: the row's repository item
// makes the editor when it has one, else its edit-properties class does (text, date, memo,
// button edit); multi-editor rows edit their cells side by side; progress and image rows
// are drawn, not edited. Where the rows take the height their text needs, captions wrap.
class VerticalGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit VerticalGridDelegate(VerticalGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The editor of one cell inside a multi-editor row's editor; null for other editors.
    static QWidget *cellEditorOf(QWidget *editor, int cell);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    static VerticalGridRow *rowOf(const QModelIndex &index);
    QWidget *makeEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    bool wrapsCaption(const QModelIndex &index) const;
    // The room the caption of the row has beside the view's indentation.
    int captionWidth(const QModelIndex &index) const;
    VerticalGrid *m_grid;
};

} // namespace Ui
