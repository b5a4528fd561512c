#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Data {
class DataSource;
}

namespace Ui {
class GridTableView;
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class MarkupLabel;
} // namespace Ui

// A frame in which the user ticks the target records of a copy; OK hands back the key values of
// the ticked rows. The callers build the dialog around it and do the copying themselves.
class TFrameCustomDataSourceCopyTo : public QWidget {
    Q_OBJECT
public:
    explicit TFrameCustomDataSourceCopyTo(QWidget *owner = nullptr);
    ~TFrameCustomDataSourceCopyTo() override;
    void AfterConstruction();

    // The frame in a dialog of its own over the rows of `source`, sized on the main window's
    // screen; `describe` sets the frame's texts. The key texts of the rows ticked on OK, none
    // on Cancel.
    static QStringList ChooseKeys(const QString &caption, const QString &keyFieldName, Data::DataSource *source,
                                  const std::function<void(TFrameCustomDataSourceCopyTo &)> &describe);

    void SetDataSource(Data::DataSource *dataSource);
    // The key values of the last OK, as text; valid until the next OK, SetDataSource or the
    // frame's end.
    const QStringList &GetSelectedKeys() const { return FSelectedKeys; }

    QString KeyFieldName;
    // Gives the columns their editors (the words of a key's list) after they are made from the
    // fields and before they are fitted to their texts; none leaves them plain.
    std::function<void(Ui::GridTableView *)> ShapeColumns;

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;
    Ui::LayoutGroup *dxLayoutGroupHeader;
    Ui::LayoutGroup *dxLayoutGroupFooter;
    QLabel *cxLabel1;
    Ui::LayoutItem *dxLayoutItemcxLabel1;
    Ui::MarkupLabel *dxFormattedLabel1;
    Ui::LayoutItem *dxLayoutItemFormattedLabel1;
    QLabel *cxLabel2;
    // The data sources to copy to.
    Ui::GridTableView *cxGrid1DBTableView1;
    // What the copy did.
    QPlainTextEdit *cxMemo1;
    QPushButton *cxButtonOK;
    QPushButton *cxButtonCancel;
    QAction *ActionOK;
    QAction *ActionCancel;

public slots:
    void ActionOKExecute();
    void ActionCancelExecute();
    void FrameResize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<Data::DataSource> FDataSource;
    QStringList FSelectedKeys;
};

// Makes this frame in a dialog of its own the check list of the modules that copy to several rows
// (ChooseRowKeys).
void InstallRowKeyChooser();
