#pragma once

#include <functional>

#include "Platform/Ui/Core/ScreenHook.h"

class TDMSendMail;

// The compose dialog, for the modules that mail: it shows the mail for the user to complete and
// runs the given send at each Send, open until the mail went or the user closed it; true when
// the mail went. The screens install it at start-up (InstallMailComposeDialog); without it
// nothing is composed and nothing is sent.
using TMailComposeDialog = Ui::ScreenHook<struct TMailComposeDialogTag, bool(TDMSendMail &, const std::function<void()> &)>;

// The mail in the compose dialog, sent by `send` at each Send; true when it went.
bool ComposeAndSend(TDMSendMail &mail, const std::function<void()> &send);

// The SMTP send of a composed mail; when sending by SMTP is off the user is told that e-mail is
// not set up, instead of nothing happening.
void SendComposedEmail(TDMSendMail &mail);

// The SMTP send of a composed mail whatever the settings' switch: the user composed it to go.
void SendComposedBySmtp(TDMSendMail &mail);

// The mail through the desktop's mail program where that route is on; otherwise composed and,
// when the user pressed Send, sent by SMTP.
void SendByMailProgramOrComposed(TDMSendMail &mail);
