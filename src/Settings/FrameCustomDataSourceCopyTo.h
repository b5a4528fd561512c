#pragma once

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Data {
class DataSource;
}
namespace Ui {
class Grid;
class GridTableView;
class MarkupLabel;
} // namespace Ui

// Lets the user tick the target records of a copy in a check-box grid and gives the key values
// of the ticked rows; the copying is the caller's. The caller puts the frame into a form, fills
// its texts, binds the candidate records, names the key field, shows the form modally and then
// reads GetSelectedKeys.
class TFrameCustomDataSourceCopyTo : public QFrame {
    Q_OBJECT
public:
    explicit TFrameCustomDataSourceCopyTo(QWidget *owner = nullptr);
    ~TFrameCustomDataSourceCopyTo() override;

    // Binds the grid (columns from the dataset's fields, fitted) and empties the ticked keys.
    void SetDataSource(Data::DataSource *dataSource);
    // The key texts of the last OK, in the grid's order; empty until then.
    const QStringList &GetSelectedKeys() const { return FSelectedKeys; }
    QString KeyFieldName;

    // Shown by the caller as it needs: cxLabel1 and dxFormattedLabel1 start hidden.
    QLabel *cxLabel1;
    Ui::MarkupLabel *dxFormattedLabel1;
    QLabel *cxLabel2;
    Ui::Grid *cxGrid1;
    Ui::GridTableView *cxGrid1DBTableView1;
    QPlainTextEdit *cxMemo1;
    QPushButton *cxButtonOK;
    QPushButton *cxButtonCancel;
    QAction *ActionOK;
    QAction *ActionCancel;

public slots:
    void ActionOKExecute();
    void ActionCancelExecute();

private:
    QPointer<Data::DataSource> FDataSource;
    QStringList FSelectedKeys;
};
