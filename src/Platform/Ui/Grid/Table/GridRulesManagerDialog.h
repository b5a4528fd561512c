#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace Ui {

class GridTableView;

// Lists the conditional formatting rules of a table view and deletes the chosen one.
class GridRulesManagerDialog : public QDialog {
    Q_OBJECT
public:
    GridRulesManagerDialog(GridTableView *view, QWidget *parent);

    QListWidget *list() const { return m_list; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    void fill();
    void deleteChosen();

    GridTableView *m_view;
    QListWidget *m_list;
    QPushButton *m_delete;
};

} // namespace Ui
