#pragma once

#include <QWizard>

#include <optional>

#include "MasterData/Users/NewUserEntry.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWizardPage;
namespace Ui {
class EditRepositoryItem;
}

// "Add New User": the new user's name and comment, whether the user may connect and with which
// password, and the authorities. Finish is offered on every page and always follows Next: the
// user may finish as soon as the page's rule holds. The fields are made from the editor items
// given (the database module's user-name and password items); without them they are plain edits.
class TVdWizardUserNew : public QWizard {
    Q_OBJECT
public:
    enum { PageUserName, PagePassword, PageAuthorities };

    explicit TVdWizardUserNew(QWidget *owner = nullptr, Ui::EditRepositoryItem *userNameItem = nullptr,
                              Ui::EditRepositoryItem *passwordItem = nullptr);

    // The fields as they stand.
    TNewUserEntry Entry() const;
    bool NextEnabled() const { return FNextEnabled; }

    QWizardPage *dxWizardControlPageUserName;
    QWizardPage *dxWizardControlPagePassword;
    QWizardPage *dxWizardControlPageAuthorities;
    QLineEdit *EditUserName;
    QPlainTextEdit *MemoComment;
    QLabel *dxFormattedLabel2;
    QCheckBox *CheckBoxAllowConnect;
    QLineEdit *EditPassword;
    QLineEdit *EditConfirmPassword;
    QLabel *dxFormattedLabel3;
    QCheckBox *CheckBoxAuthorityDBA;
    QCheckBox *CheckBoxAuthorityResource;
    QCheckBox *CheckBoxAuthorityRemoteDBA;
    // The authorities Finish stores, named on the pages before theirs.
    QLabel *LabelAuthoritiesUserName;
    QLabel *LabelAuthoritiesPassword;

public slots:
    void FormShow();
    void dxWizardControl1PageChanging(int newPage);
    void EditUserNamePropertiesChange();
    void CheckBoxAllowConnectPropertiesChange();
    void EditPasswordPropertiesChange();
    void EditConfirmPasswordPropertiesChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createPages(Ui::EditRepositoryItem *userNameItem, Ui::EditRepositoryItem *passwordItem);
    // Next and Finish together.
    void SetNextEnabled(bool enabled);
    bool NameLongEnough() const;
    bool PasswordRuleHolds() const;
    QString GrantedAuthorities() const;
    void ShowGrantedAuthorities();

    bool FNextEnabled = false;
    // Whether the authorities page last ticked its boxes for a user with a password.
    std::optional<bool> FAuthoritiesSetFor;
};

// Shows the wizard as the users module asks for it.
void InstallNewUserWizard();
