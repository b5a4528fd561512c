/*
 * Builds the two editors and two buttons of the login, lays them out in two groups and carries the
 * values in and out. The getters read the editors afresh, so the stored user name matters only for
 * the first resize, which decides where the cursor starts. The buttons check nothing; they end the
 * dialog the frame sits in as accepted or rejected.
 */
#include "Database/Login/FrameLayoutDBLogin.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

// Takes the editor the repository item makes when it is a line edit; without an item, or with
// another kind of editor, a plain line edit stands in. The result is never null, so the
// constructor uses it unchecked.
QLineEdit *editorOf(Ui::EditRepositoryItem *item, QWidget *parent)
{
    if (item) {
        if (auto *edit = qobject_cast<QLineEdit *>(item->createEditor(parent)))
            return edit;
    }
    return new QLineEdit(parent);
}

} // namespace

TFrameLayoutDBLogin::TFrameLayoutDBLogin(QWidget *owner, Ui::EditRepositoryItem *userNameItem, Ui::EditRepositoryItem *passwordItem)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutDBLogin"))
{
    cxMaskEditUserName = editorOf(userNameItem, this);
    cxMaskEditUserName->setObjectName(QStringLiteral("cxMaskEditUserName"));
    cxMaskEditUserName->setMinimumWidth(403);
    cxButtonEditPassword = editorOf(passwordItem, this);
    cxButtonEditPassword->setObjectName(QStringLiteral("cxButtonEditPassword"));
    cxButtonEditPassword->setMinimumWidth(403);
    // An item brings its own echo; the plain editor made without one would show the password in
    // clear.
    if (!passwordItem)
        cxButtonEditPassword->setEchoMode(QLineEdit::Password);

    cxButtonOk = new QPushButton(QStringLiteral("OK"), this);
    cxButtonOk->setObjectName(QStringLiteral("cxButtonOk"));
    cxButtonOk->setDefault(true);
    cxButtonOk->setFixedSize(100, 25);
    cxButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cxButtonCancel->setObjectName(QStringLiteral("cxButtonCancel"));
    cxButtonCancel->setFixedSize(100, 25);
    connect(cxButtonOk, &QPushButton::clicked, this, [this] { closeWith(QDialog::Accepted); });
    connect(cxButtonCancel, &QPushButton::clicked, this, [this] { closeWith(QDialog::Rejected); });

    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    Ui::LayoutGroup *fields = root->addGroup(QStringLiteral("dxLayoutGroupFields"), QString());
    fields->setShowBorder(false);
    fields->addItem(QStringLiteral("dxLayoutItemUserName"), QStringLiteral("User name:"), cxMaskEditUserName);
    fields->addItem(QStringLiteral("dxLayoutItemPassword"), QStringLiteral("Password:"), cxButtonEditPassword);
    Ui::LayoutGroup *buttons = root->addGroup(QStringLiteral("dxLayoutGroupButtons"), QString());
    buttons->setShowBorder(false);
    buttons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    buttons->addItem(QStringLiteral("dxLayoutItemOk"), QString(), cxButtonOk)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemCancel"), QString(), cxButtonCancel)->setCaptionVisible(false);
    // The tab order of the design: the buttons first, then the fields.
    setTabOrder(cxButtonOk, cxButtonCancel);
    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(cxButtonCancel, cxMaskEditUserName);
    setTabOrder(cxMaskEditUserName, cxButtonEditPassword);
}

TFrameLayoutDBLogin::~TFrameLayoutDBLogin() = default;

void TFrameLayoutDBLogin::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    // Aligned to the client area, the frame takes the size of its form.
    resize(width(), 0);
}

void TFrameLayoutDBLogin::SetUserName(const QString &userName)
{
    // FrameResize reads this copy to choose the focus, so the name has to be set before the first
    // resize event arrives.
    FUserName = userName;
    cxMaskEditUserName->setText(userName);
}

QString TFrameLayoutDBLogin::GetUserName()
{
    FUserName = cxMaskEditUserName->text();
    return FUserName;
}

void TFrameLayoutDBLogin::SetPassword(const QString &password)
{
    FPassword = password;
    cxButtonEditPassword->setText(password);
}

QString TFrameLayoutDBLogin::GetPassword()
{
    FPassword = cxButtonEditPassword->text();
    return FPassword;
}

void TFrameLayoutDBLogin::resizeEvent(QResizeEvent *event)
{
    TFrameLayout::resizeEvent(event);
    FrameResize();
}

void TFrameLayoutDBLogin::FrameResize()
{
    // Only the first resize places the cursor. A later one, as when the user drags the size grip,
    // would pull the focus out of the field being typed in.
    if (FFirstResizeDone)
        return;
    FFirstResizeDone = true;
    // A known user name puts the cursor straight into the password.
    if (!FUserName.isEmpty())
        cxButtonEditPassword->setFocus();
}

void TFrameLayoutDBLogin::closeWith(int result)
{
    // The top-level widget around the frame is the one to close; when that is no dialog, the
    // buttons do nothing.
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->done(result);
}
