/*
 * Asks for a new password twice and hands it back only when both entries agree and are long
 * enough. GetPassword holds that rule; each edit runs it to switch the OK button, and it runs
 * again after the dialog is accepted to deliver the result. InstallUserPasswordDialog must run
 * before anyone asks for a password through UserPasswordDialogHook, as it registers the function
 * that shows the dialog.
 */
#include "MasterData/Users/Screens/UserPassword.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "MasterData/Users/UserAccountDialogs.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace {

// Uses the repository item's editor when it is a line edit, with the echo mode it came with. A
// null item or another kind of editor gives a plain line edit, which has to be set to hide its
// text here.
QLineEdit *makeEdit(Ui::EditRepositoryItem *item, QWidget *parent, const char *name)
{
    QLineEdit *edit = item ? qobject_cast<QLineEdit *>(item->createEditor(parent)) : nullptr;
    if (!edit) {
        edit = new QLineEdit(parent);
        edit->setEchoMode(QLineEdit::Password);
    }
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

TUserPassword::TUserPassword(QWidget *owner, Ui::EditRepositoryItem *passwordItem, Ui::EditRepositoryItem *confirmationItem)
    : QDialog(owner, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("UserPassword"));
    setWindowTitle(QStringLiteral("Edit Password"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    EditPassword = makeEdit(passwordItem, this, "EditPassword");
    EditConfirmPassword = makeEdit(confirmationItem, this, "EditConfirmPassword");
    fields->addRow(QStringLiteral("Password:"), EditPassword);
    fields->addRow(QStringLiteral("Confirm password:"), EditConfirmPassword);
    layout->addLayout(fields);
    // The password is kept exactly as typed (the statements quote it).
    dxFormattedLabel1 = new QLabel(QStringLiteral("At least 3 characters, typed the same in both fields. Any letters, numbers, spaces "
                                                  "and symbols may be used anywhere in it, quotes and semicolons too. The password is "
                                                  "kept exactly as typed, blanks included."),
                                   this);
    dxFormattedLabel1->setObjectName(QStringLiteral("dxFormattedLabel1"));
    dxFormattedLabel1->setWordWrap(true);
    layout->addWidget(dxFormattedLabel1);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    // Both fields start empty, which is no valid password, so OK waits for the first edit that
    // makes them agree.
    ButtonOk->setEnabled(false);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both fields share one handler, since a change in either can make or break the match.
    connect(EditPassword, &QLineEdit::textChanged, this, &TUserPassword::EditNewPasswordChange);
    connect(EditConfirmPassword, &QLineEdit::textChanged, this, &TUserPassword::EditNewPasswordChange);
    // As wide as before, as high as its rule and buttons ask.
    resize(472, heightForWidth(472) > 0 ? heightForWidth(472) : sizeHint().height());
}

// An empty result means not acceptable, and cannot be mistaken for a password because three
// characters are the least. "abc" twice gives "abc"; "ab" twice, or "abc" against "abc " with a
// trailing blank, gives an empty string. Nothing is trimmed, so three blanks pass.
QString TUserPassword::GetPassword()
{
    const QString text = EditPassword->text();
    Password = text.size() >= 3 && text == EditConfirmPassword->text() ? text : QString();
    return Password;
}

void TUserPassword::EditNewPasswordChange()
{
    ButtonOk->setEnabled(!GetPassword().isEmpty());
}

void InstallUserPasswordDialog()
{
    UserPasswordDialogHook::install([](Ui::EditRepositoryItem *password, Ui::EditRepositoryItem *confirmation) -> std::optional<QString> {
        // Over the window the password is asked from (the settings' User Accounts page).
        TUserPassword dialog(Ui::DialogOwner(), password, confirmation);
        // Cancelling or closing the dialog gives no value at all, which the caller can tell apart
        // from a password.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Read while the dialog still exists; the text is returned by value and outlives it. OK
        // was enabled by the same rule, so the result is not empty.
        return dialog.GetPassword();
    });
}
