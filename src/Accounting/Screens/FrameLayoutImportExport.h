#pragma once

#include "Shell/FrameLayout.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QStringListModel;
namespace Ui {
class LayoutGroup;
class LayoutItem;
class MarkupLabel;
} // namespace Ui

// The columns of a table that go into an export file, in their order: the available columns on
// the left, the included ones on the right (all of them at first, as the caller fills them),
// and whether an Excel header shows the columns' display labels. Shown inside a dialog, its OK
// and Cancel close the dialog. Make it with Ui::Create.
class TFrameLayoutImportExport : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutImportExport(QWidget *owner = nullptr);
    ~TFrameLayoutImportExport() override;
    void AfterConstruction() override;

    void SetAvailableItems(const QStringList &items);
    QStringList GetIncludedItems() const;
    void SetIncludedItems(const QStringList &items);
    void ShowDefaultHeader();
    bool GetAddMissingKeyField() const;
    void SetAddMissingKeyField(bool on);
    bool GetExportDisplayLabels() const;

    QListWidget *cxListBoxAvailable;
    QListWidget *cxListBoxIncluded;
    Ui::LayoutGroup *dxLayoutGroupAvailable;
    Ui::LayoutGroup *dxLayoutGroupIncluded;
    Ui::LayoutGroup *dxLayoutGroupHeader;
    Ui::MarkupLabel *dxFormattedLabelHeader;
    Ui::MarkupLabel *dxFormattedLabel1;
    Ui::MarkupLabel *dxFormattedLabel2;
    // Export the display labels as the column headings.
    QCheckBox *cxCheckBox1;
    QCheckBox *cxCheckBoxAddMissingKeyField;
    Ui::LayoutItem *dxLayoutCheckBoxItemAddMissingKeyField;
    Ui::LayoutGroup *dxLayoutGroupButtons;
    QPushButton *cxButtonOK;
    QPushButton *cxButtonCancel;

    QAction *ActionAvailableAdd;
    QAction *ActionAvailableSelectAll;
    QAction *ActionAvailableSelectNone;
    QAction *ActionIncludedRemove;
    QAction *ActionIncludedMoveUp;
    QAction *ActionIncludedMoveDown;
    QAction *ActionIncludedClear;
    QAction *ActionOK;
    QAction *ActionCancel;
    QAction *ActionExportDisplayLabels;

    bool AllowDuplicates = false;

public slots:
    void ActionAvailableAddExecute();
    void ActionAvailableSelectAllExecute();
    void ActionAvailableSelectNoneExecute();
    void ActionIncludedRemoveExecute();
    void ActionIncludedMoveUpExecute();
    void ActionIncludedMoveDownExecute();
    void ActionIncludedClearExecute();
    void ActionOKExecute();
    void ActionCancelExecute();
    void cxListBoxAvailableDblClick();
    // The frame's actions as the lists stand; run whenever the lists change.
    void ActionListItemChoserUpdate();

private:
    void linkActivated(const QString &text);
    void moveIncluded(int by);
    QPushButton *actionButton(QAction *action, const char *name);
};
