#pragma once

#include "Platform/Ui/Core/ScreenHook.h"

class TDMSendMail;

// The compose dialog, for the modules that mail: it shows the mail for the user to complete and
// is true when they pressed Send. The screens install it at start-up (InstallMailComposeDialog);
// without it nothing is composed and nothing is sent.
using TMailComposeDialog = Ui::ScreenHook<struct TMailComposeDialogTag, bool(TDMSendMail &)>;

// The mail in the compose dialog; true when the user pressed Send.
bool ComposeMail(TDMSendMail &mail);

// The SMTP send of a composed mail; when sending by SMTP is off the user is told that e-mail is
// not set up, instead of nothing happening.
void SendComposedEmail(TDMSendMail &mail);

// The mail through the desktop's mail program where that route is on; otherwise composed and,
// when the user pressed Send, sent by SMTP.
void SendByMailProgramOrComposed(TDMSendMail &mail);
