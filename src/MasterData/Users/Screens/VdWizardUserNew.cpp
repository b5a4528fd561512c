#include "MasterData/Users/Screens/VdWizardUserNew.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWizardPage>

#include "Database/EngineFacts.h"
#include "MasterData/Users/UserAccountDialogs.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace {

// A page whose completeness is the wizard's Next state, so that QWizard enables Next and
// Finish from the one flag.
class FlagPage : public QWizardPage {
public:
    FlagPage(const bool &flag, QWidget *parent) : QWizardPage(parent), m_flag(flag)
    {
        // Every page may end the wizard.
        setFinalPage(true);
    }
    bool isComplete() const override { return m_flag; }
    void changed() { emit completeChanged(); }

private:
    const bool &m_flag;
};

QLineEdit *makeEdit(Ui::EditRepositoryItem *item, QWidget *parent, const char *name)
{
    QLineEdit *edit = item ? qobject_cast<QLineEdit *>(item->createEditor(parent)) : nullptr;
    if (!edit)
        edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QLabel *helpLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

QLabel *grantedLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

constexpr int TextLongEnough = 3;

} // namespace

TVdWizardUserNew::TVdWizardUserNew(QWidget *owner, Ui::EditRepositoryItem *userNameItem, Ui::EditRepositoryItem *passwordItem)
    : QWizard(owner)
{
    setObjectName(QStringLiteral("VdWizardUserNew"));
    setWindowTitle(QStringLiteral("Add New User"));
    setWizardStyle(QWizard::ModernStyle);
    setOptions(QWizard::HaveFinishButtonOnEarlyPages | QWizard::NoBackButtonOnStartPage);
    resize(550, 451);
    createPages(userNameItem, passwordItem);
    button(QWizard::BackButton)->setObjectName(QStringLiteral("ButtonBack"));
    button(QWizard::NextButton)->setObjectName(QStringLiteral("ButtonNext"));
    button(QWizard::FinishButton)->setObjectName(QStringLiteral("ButtonFinish"));
    button(QWizard::CancelButton)->setObjectName(QStringLiteral("ButtonCancel"));
    connect(this, &QWizard::currentIdChanged, this, &TVdWizardUserNew::dxWizardControl1PageChanging);
    CheckBoxAllowConnect->setChecked(false);
    SetNextEnabled(false);
}

void TVdWizardUserNew::createPages(Ui::EditRepositoryItem *userNameItem, Ui::EditRepositoryItem *passwordItem)
{
    auto *userPage = new FlagPage(FNextEnabled, this);
    dxWizardControlPageUserName = userPage;
    userPage->setObjectName(QStringLiteral("dxWizardControlPageUserName"));
    userPage->setTitle(QStringLiteral("User Name"));
    userPage->setSubTitle(QStringLiteral("Specify a name that identifies the new user"));
    auto *userLayout = new QFormLayout(userPage);
    EditUserName = makeEdit(userNameItem, userPage, "EditUserName");
    userLayout->addRow(QStringLiteral("User name:"), EditUserName);
    MemoComment = new QPlainTextEdit(userPage);
    MemoComment->setObjectName(QStringLiteral("MemoComment"));
    userLayout->addRow(QStringLiteral("Comment:"), MemoComment);
    dxFormattedLabel2 = helpLabel(UserNameRuleText,
                                  userPage, "dxFormattedLabel2");
    userLayout->addRow(dxFormattedLabel2);
    connect(EditUserName, &QLineEdit::textChanged, this, &TVdWizardUserNew::EditUserNamePropertiesChange);
    setPage(PageUserName, userPage);

    auto *passwordPage = new FlagPage(FNextEnabled, this);
    dxWizardControlPagePassword = passwordPage;
    passwordPage->setObjectName(QStringLiteral("dxWizardControlPagePassword"));
    passwordPage->setTitle(QStringLiteral("Allow User to Connect?"));
    passwordPage->setSubTitle(QStringLiteral("Do you want to allow this user to connect to the database?"));
    auto *passwordLayout = new QFormLayout(passwordPage);
    CheckBoxAllowConnect = new QCheckBox(QStringLiteral("Allow this user to connect"), passwordPage);
    CheckBoxAllowConnect->setObjectName(QStringLiteral("CheckBoxAllowConnect"));
    passwordLayout->addRow(CheckBoxAllowConnect);
    EditPassword = makeEdit(passwordItem, passwordPage, "EditPassword");
    EditPassword->setEnabled(false);
    passwordLayout->addRow(QStringLiteral("Password:"), EditPassword);
    EditConfirmPassword = makeEdit(passwordItem, passwordPage, "EditConfirmPassword");
    EditConfirmPassword->setEnabled(false);
    passwordLayout->addRow(QStringLiteral("Confirm password:"), EditConfirmPassword);
    // The password is kept as typed but for its trailing blanks (the statements quote it).
    dxFormattedLabel3 = helpLabel(QStringLiteral("Password can include any letters, numbers, spaces and symbols, quotes and semicolons "
                                                 "too, and begin with any of them. Trailing blanks are removed automatically."),
                                  passwordPage, "dxFormattedLabel3");
    passwordLayout->addRow(dxFormattedLabel3);
    // Showing or hiding one password shows or hides both (after the item's own handler).
    for (QLineEdit *edit : {EditPassword, EditConfirmPassword}) {
        QLineEdit *other = edit == EditPassword ? EditConfirmPassword : EditPassword;
        if (auto *buttons = qobject_cast<Ui::ButtonEdit *>(edit))
            connect(buttons, &Ui::ButtonEdit::buttonClicked, other, [edit, other] { other->setEchoMode(edit->echoMode()); });
    }
    connect(CheckBoxAllowConnect, &QCheckBox::toggled, this, &TVdWizardUserNew::CheckBoxAllowConnectPropertiesChange);
    connect(EditPassword, &QLineEdit::textChanged, this, &TVdWizardUserNew::EditPasswordPropertiesChange);
    connect(EditConfirmPassword, &QLineEdit::textChanged, this, &TVdWizardUserNew::EditConfirmPasswordPropertiesChange);
    setPage(PagePassword, passwordPage);

    auto *authoritiesPage = new FlagPage(FNextEnabled, this);
    dxWizardControlPageAuthorities = authoritiesPage;
    authoritiesPage->setObjectName(QStringLiteral("dxWizardControlPageAuthorities"));
    authoritiesPage->setTitle(QStringLiteral("Authorities"));
    authoritiesPage->setSubTitle(QStringLiteral("Which authorities do you want to grant to this user?"));
    auto *authoritiesLayout = new QVBoxLayout(authoritiesPage);
    CheckBoxAuthorityDBA = new QCheckBox(QStringLiteral("DBA (user can fully administer the database)"), authoritiesPage);
    CheckBoxAuthorityDBA->setObjectName(QStringLiteral("CheckBoxAuthorityDBA"));
    // No authority until its page has shown it: finishing early grants nothing unseen.
    CheckBoxAuthorityDBA->setChecked(false);
    CheckBoxAuthorityResource = new QCheckBox(QStringLiteral("Resource (user can create database objects)"), authoritiesPage);
    CheckBoxAuthorityResource->setObjectName(QStringLiteral("CheckBoxAuthorityResource"));
    CheckBoxAuthorityResource->setChecked(false);
    CheckBoxAuthorityRemoteDBA = new QCheckBox(QStringLiteral("Remote DBA (required for database synchronization)"), authoritiesPage);
    CheckBoxAuthorityRemoteDBA->setObjectName(QStringLiteral("CheckBoxAuthorityRemoteDBA"));
    CheckBoxAuthorityRemoteDBA->setChecked(false);
    CheckBoxAuthorityRemoteDBA->setVisible(false);
    authoritiesLayout->addWidget(CheckBoxAuthorityDBA);
    authoritiesLayout->addWidget(CheckBoxAuthorityResource);
    authoritiesLayout->addWidget(CheckBoxAuthorityRemoteDBA);
    authoritiesLayout->addStretch();
    for (QCheckBox *box : {CheckBoxAuthorityDBA, CheckBoxAuthorityResource})
        connect(box, &QCheckBox::toggled, this, &TVdWizardUserNew::ShowGrantedAuthorities);
    setPage(PageAuthorities, authoritiesPage);

    LabelAuthoritiesUserName = grantedLabel(userPage, "LabelAuthoritiesUserName");
    userLayout->addRow(LabelAuthoritiesUserName);
    LabelAuthoritiesPassword = grantedLabel(passwordPage, "LabelAuthoritiesPassword");
    passwordLayout->addRow(LabelAuthoritiesPassword);
    ShowGrantedAuthorities();
}

QString TVdWizardUserNew::GrantedAuthorities() const
{
    QStringList granted;
    if (CheckBoxAuthorityDBA->isChecked())
        granted << QStringLiteral("DBA");
    if (CheckBoxAuthorityResource->isChecked())
        granted << QStringLiteral("Resource");
    if (CheckBoxAuthorityRemoteDBA->isChecked())
        granted << QStringLiteral("Remote DBA");
    return QStringLiteral("Authorities on Finish: %1 (chosen on the Authorities page).")
        .arg(granted.isEmpty() ? QStringLiteral("none") : granted.join(QStringLiteral(", ")));
}

void TVdWizardUserNew::ShowGrantedAuthorities()
{
    const QString text = GrantedAuthorities();
    LabelAuthoritiesUserName->setText(text);
    LabelAuthoritiesPassword->setText(text);
}

TNewUserEntry TVdWizardUserNew::Entry() const
{
    TNewUserEntry entry;
    entry.UserName = EditUserName->text();
    entry.Comment = MemoComment->toPlainText();
    entry.AllowConnect = CheckBoxAllowConnect->isChecked();
    entry.Password = EditPassword->text();
    entry.DBA = CheckBoxAuthorityDBA->isChecked();
    entry.Resource = CheckBoxAuthorityResource->isChecked();
    entry.RemoteDBA = CheckBoxAuthorityRemoteDBA->isChecked();
    return entry;
}

void TVdWizardUserNew::SetNextEnabled(bool enabled)
{
    FNextEnabled = enabled;
    for (int id : pageIds())
        static_cast<FlagPage *>(page(id))->changed();
}

bool TVdWizardUserNew::NameLongEnough() const
{
    return EditUserName->text().size() >= TextLongEnough;
}

bool TVdWizardUserNew::PasswordRuleHolds() const
{
    return !CheckBoxAllowConnect->isChecked()
        || (EditPassword->text().size() >= TextLongEnough && EditPassword->text() == EditConfirmPassword->text());
}

void TVdWizardUserNew::showEvent(QShowEvent *event)
{
    QWizard::showEvent(event);
    FormShow();
}

void TVdWizardUserNew::FormShow()
{
    EditUserName->setFocus();
}

void TVdWizardUserNew::EditUserNamePropertiesChange()
{
    SetNextEnabled(NameLongEnough());
}

void TVdWizardUserNew::CheckBoxAllowConnectPropertiesChange()
{
    const bool allowed = CheckBoxAllowConnect->isChecked();
    if (allowed) {
        SetNextEnabled(PasswordRuleHolds());
    } else {
        EditPassword->clear();
        EditConfirmPassword->clear();
        SetNextEnabled(true);
    }
    EditPassword->setEnabled(allowed);
    EditConfirmPassword->setEnabled(allowed);
}

void TVdWizardUserNew::EditPasswordPropertiesChange()
{
    SetNextEnabled(PasswordRuleHolds());
}

void TVdWizardUserNew::EditConfirmPasswordPropertiesChange()
{
    SetNextEnabled(PasswordRuleHolds());
}

void TVdWizardUserNew::dxWizardControl1PageChanging(int newPage)
{
    switch (newPage) {
    case PageUserName: SetNextEnabled(NameLongEnough()); break;
    case PagePassword: SetNextEnabled(PasswordRuleHolds()); break;
    case PageAuthorities: {
        // Ticked when a password was typed; the user's own choice stays through Back and Next
        // until the password is added or taken away. The hidden Remote DBA box is never ticked
        // here: nobody could see or untick it.
        const bool withPassword = !EditPassword->text().isEmpty();
        for (QCheckBox *box : {CheckBoxAuthorityDBA, CheckBoxAuthorityRemoteDBA, CheckBoxAuthorityResource})
            box->setEnabled(withPassword);
        if (FAuthoritiesSetFor != std::optional<bool>(withPassword)) {
            CheckBoxAuthorityDBA->setChecked(withPassword);
            CheckBoxAuthorityResource->setChecked(withPassword);
            CheckBoxAuthorityRemoteDBA->setChecked(false);
            FAuthoritiesSetFor = withPassword;
        }
        break;
    }
    default: break;
    }
}

void InstallNewUserWizard()
{
    NewUserWizardHook::install([](Ui::EditRepositoryItem *userName, Ui::EditRepositoryItem *password) -> std::optional<TNewUserEntry> {
        TVdWizardUserNew wizard(Ui::DialogOwner(), userName, password);
        if (wizard.exec() != QDialog::Accepted)
            return std::nullopt;
        return wizard.Entry();
    });
}
