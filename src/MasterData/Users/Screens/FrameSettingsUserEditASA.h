#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDMUser;
namespace Data {
class DataSource;
class Query;
}
namespace Ui {
class ActionList;
}

// The "Accounts" page of the settings window: the users and groups of the database in a tree,
// and the details of the chosen user (name, whether the user may connect, authorities,
// comment) with New, Delete, Save, Undo and Edit Password. The engine decides what each button
// does; the work goes through the page's own users module, and only the SQL Anywhere
// statements of Delete and Save are run by the page itself.
class TFrameSettingsUserEditASA : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsUserEditASA(QWidget *owner = nullptr);
    ~TFrameSettingsUserEditASA() override;
    void AfterConstruction();

    // Rebuilds the tree from the list; the number of its nodes.
    int FillUserTree(Data::DataSource *source, QTreeWidget *tree, const QString &keyFieldName);

    // "Y"/"N" of the boxes: reading takes the box's state, setting ticks the box.
    QString GetDBAAuth();
    QString GetResourceAuth();
    QString GetRemoteDBAAuth();
    QString GetAllowConnect();
    void SetDBAAuth(const QString &value);
    void SetResourceAuth(const QString &value);
    void SetRemoteDBAAuth(const QString &value);
    void SetAllowConnect(const QString &value);

    TDMUser *UserModule;
    QTreeWidget *dxTreeViewControlUsers;
    QGroupBox *dxLayoutGroupUserDetails;
    QLabel *cxLabelTitle;
    QLineEdit *MaskEditUserName;
    QLabel *dxFormattedLabel1;
    QCheckBox *CheckBoxAllowConnect;
    QToolButton *ButtonPasswordEdit;
    QToolButton *ButtonPasswordReset;
    QCheckBox *CheckBoxAllowDBA;
    QCheckBox *CheckBoxAllowResource;
    QCheckBox *CheckBoxAllowRemoteDBA;
    QPlainTextEdit *MemoComment;
    // New account.
    QToolButton *cxButton1;
    // Delete account.
    QToolButton *cxButton2;
    // Save account.
    QToolButton *cxButton3;
    // Undo the account's changes.
    QToolButton *cxButton4;
    // Reads and writes the database's user accounts.
    Data::Query *FDQuery1;
    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionAccountNew;
    QAction *ActionAccountDelete;
    QAction *ActionAccountSave;
    QAction *ActionAccountUndo;
    QAction *ActionPasswordEdit;
    QAction *ActionPasswordReset;
    QAction *ActionGroupNew;
    QAction *ActionGroupDelete;

public slots:
    void dxTreeViewControlUsersFocusedNodeChanged();
    void dxTreeViewControlUsersClick();
    void CheckBoxAllowConnectPropertiesChange();
    void CheckBoxAllowDBAPropertiesChange();
    void ActionAccountNewExecute();
    void ActionAccountDeleteExecute();
    void ActionAccountSaveExecute();
    void ActionAccountUndoExecute();
    void ActionPasswordEditExecute();

private:
    void createActions();
    void createControls();
    QToolButton *actionButton(QAction *action, const char *name, QWidget *parent);
    // Hands the shown values to the users module.
    void passValuesToModule();
    // Selects the node of the list's first row.
    void selectFirstRowNode();
    bool isSqlAnywhere() const;
    void saveSqlAnywhereUser();
    void execPageStatement(const QString &sql, bool userNameParam);

    QString UserName;
    QString Remarks;
    QString PasswordHash;
    QString DBAAuth;
    QString ResourceAuth;
    QString RemoteDBAAuth;
    QString AllowConnect;
};
