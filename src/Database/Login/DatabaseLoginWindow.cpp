/*
 * Asks for the database user name and password in a modal dialog that is built anew for each
 * question and destroyed when the question returns. The install function hands askLogin to the
 * hook; the strings passed in prefill the frame and are overwritten only when the dialog ends as
 * accepted.
 */
#include "Database/Login/DatabaseLoginWindow.h"

#include <QDialog>
#include <QVBoxLayout>

#include "Database/DMDatabasePrivate.h"
#include "Database/Login/FrameLayoutDBLogin.h"
#include "Database/LoginDialog.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"

namespace {

bool askLogin(Ui::EditRepositoryItem *userNameItem, Ui::EditRepositoryItem *passwordItem, QString &userName, QString &password)
{
    QWidget *owner = Ui::MainForm();
    QDialog form(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form.setObjectName(QStringLiteral("FormDatabaseLogin"));
    form.setWindowTitle(QStringLiteral("Database Login"));
    form.setSizeGripEnabled(true);
    form.resize(DMDatabasePrivate::tenthsOfScreen(owner, 2.5, 2.5));
    auto *frame = Ui::Create<TFrameLayoutDBLogin>(&form, userNameItem, passwordItem);
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // A tenth-of-screen size is too small on a small screen for the fields and the buttons.
    form.resize(form.size().expandedTo(form.sizeHint()));
    frame->SetUserName(userName);
    frame->SetPassword(password);
    // Cancel, Escape and the close box all end here, and the caller's strings keep the values they
    // came in with.
    if (form.exec() != QDialog::Accepted)
        return false;
    userName = frame->GetUserName();
    password = frame->GetPassword();
    return true;
}

} // namespace

void InstallDatabaseLoginWindow()
{
    TDatabaseLoginDialog::install(askLogin);
}
