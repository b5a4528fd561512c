#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class EditRepositoryItem;
}

// "Password": a new password typed twice. OK is offered only while both fields hold the same
// text of at least three characters; the password is taken exactly as typed.
class TUserPassword : public QDialog {
    Q_OBJECT
public:
    explicit TUserPassword(QWidget *owner = nullptr, Ui::EditRepositoryItem *passwordItem = nullptr,
                           Ui::EditRepositoryItem *confirmationItem = nullptr);

    // The accepted password, also kept in Password; empty while the fields do not agree.
    QString GetPassword();

    QLineEdit *EditPassword;
    QLineEdit *EditConfirmPassword;
    QLabel *dxFormattedLabel1;
    QPushButton *ButtonOk;
    QPushButton *ButtonCancel;

public slots:
    void EditNewPasswordChange();

private:
    QString Password;
};

// Shows the dialog as the users module asks for it.
void InstallUserPasswordDialog();
