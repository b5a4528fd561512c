#pragma once

#include <QDialog>

class QListWidget;

namespace Ui {

class GridTableView;

// The column customization form of a table view: every column with a check mark that shows or
// hides it, at once. It stays open beside the grid until the user closes it.
class GridCustomizationForm : public QDialog {
    Q_OBJECT
public:
    explicit GridCustomizationForm(GridTableView *view);

    QListWidget *list() const { return m_list; }

private:
    GridTableView *m_view;
    QListWidget *m_list;
};

} // namespace Ui
