#pragma once

#include "Grids/DatasetDisplayName.h"
#include "Shell/FrameLayout.h"

class QPushButton;
namespace Data {
class DataSource;
}
namespace Ui {
class DBNavigator;
class LayoutGroup;
class LayoutItem;
class VerticalGrid;
} // namespace Ui

// An inspector in a window of its own: one vertical grid, a record navigator and OK. Callers
// fill the grid with a set-up function, then call SetDataSource with the grid's data source.
class TFrameLayoutDBVGrid : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutDBVGrid(QWidget *owner = nullptr);
    ~TFrameLayoutDBVGrid() override;
    void AfterConstruction() override;

    // Binds the navigator; a frame owned by a window names the dataset in the window's caption.
    void SetDataSource(Data::DataSource *dataSource);

    // The record's fields, one row each.
    Ui::VerticalGrid *cxDBVerticalGrid1;
    // Moves through the records shown and edits them.
    Ui::DBNavigator *cxDBNavigator1;
    QPushButton *cxButtonOK;
    QAction *ActionFileSave;
    QAction *ActionFileNew;
    Ui::LayoutGroup *dxLayoutGroupTitle;
    Ui::LayoutGroup *dxLayoutGroupVGrid;
    Ui::LayoutGroup *dxLayoutGroupDBNavigator;
    Ui::LayoutItem *dxLayoutItemButtonOK;

public slots:
    void FrameResize();
    void cxDBVerticalGrid1Resize();
    void ActionFileNewExecute();
    void ActionFileSaveExecute();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *ownerForm() const;
    QWidget *m_owner;
};

