/*
 * Sends a mail by triggering its own actions, after the compose dialog where the user has to
 * complete it. A disabled QAction ignores trigger(), so the state of each action decides whether
 * anything goes.
 */
#include "Mail/Data/MailCompose.h"

#include <QAction>

#include "Mail/Data/DMSendMail.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

bool ComposeAndSend(TDMSendMail &mail, const std::function<void()> &send)
{
    return TMailComposeDialog::call(mail, send);
}

void SendComposedEmail(TDMSendMail &mail)
{
    // The switch as it is now, not as it was when the dialog opened.
    mail.ReadSendingRoutes();
    if (!mail.ActionSendUsingSMTP->isEnabled()) {
        Ui::MessageDlg(QStringLiteral("Email is not set up: sending by SMTP is switched off, so this email was not sent.\n\n"
                                      "Switch it on (Enabled) on the Email page of the settings."),
                       Ui::MsgDlgType::Warning, Ui::mbOK);
        return;
    }
    mail.ActionSendUsingSMTP->trigger();
}

void SendComposedBySmtp(TDMSendMail &mail)
{
    // Enabled first, or trigger() would do nothing while the settings have SMTP switched off.
    mail.ActionSendUsingSMTP->setEnabled(true);
    mail.ActionSendUsingSMTP->trigger();
}

void SendByMailProgramOrComposed(TDMSendMail &mail)
{
    if (mail.ActionSendUsingDefaultClient->isEnabled()) {
        mail.ActionSendUsingDefaultClient->trigger();
        return;
    }
    // The lambda refers to the caller's mail, which must live until ComposeAndSend returns.
    ComposeAndSend(mail, [&mail] { SendComposedBySmtp(mail); });
}
