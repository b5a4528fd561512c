#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;

namespace Ui {

class GridTableView;

// The filter row of a grid table view: one edit above each shown column, following the header's
// widths, order and horizontal scrolling. A column's text keeps the rows whose shown value holds
// it, letter case ignored; an emptied edit drops that column's condition.
class GridFilterRow : public QWidget {
    Q_OBJECT
public:
    explicit GridFilterRow(GridTableView *view);
    QSize sizeHint() const override;

    // Makes one edit per column and places them; the texts follow the view's conditions.
    void rebuild();
    void place();
    // The edits show the view's conditions of the filter row (none after the filter is cleared).
    void syncTexts();
    QLineEdit *edit(int logicalColumn) const { return m_edits.value(logicalColumn); }

private:
    void textEdited(int logicalColumn, const QString &text);

    GridTableView *m_view;
    QList<QLineEdit *> m_edits;
};

} // namespace Ui
