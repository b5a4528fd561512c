#pragma once

#include "Shell/FrameLayout.h"

class QLineEdit;
class QPushButton;
namespace Ui {
class EditRepositoryItem;
class LayoutGroup;
}

// The database login: user name and password, OK and Cancel. Its editors are made from the
// database module's user-name and password items, so they carry the engine's user-name mask and
// the password echo and buttons.
class TFrameLayoutDBLogin : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutDBLogin(QWidget *owner = nullptr, Ui::EditRepositoryItem *userNameItem = nullptr,
                                 Ui::EditRepositoryItem *passwordItem = nullptr);
    ~TFrameLayoutDBLogin() override;
    void AfterConstruction() override;

    void SetUserName(const QString &userName);
    QString GetUserName();
    void SetPassword(const QString &password);
    QString GetPassword();

    QLineEdit *cxMaskEditUserName;
    QLineEdit *cxButtonEditPassword;
    QPushButton *cxButtonOk;
    QPushButton *cxButtonCancel;

public slots:
    void FrameResize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void closeWith(int result);

    bool FFirstResizeDone = false;
    QString FUserName;
    QString FPassword;
};
