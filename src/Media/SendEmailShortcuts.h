#pragma once

#include <QString>
#include <QStringList>

class TDMSendMail;

// Mail to the addresses: through the default mail client when the user chose it, else in the
// compose dialog, sent by SMTP on "Send".
void ComposeEmailTo(const QString &addresses);

// Mails an HTML page (the totals of the weighing screens) by SMTP, after the compose dialog;
// `files` are the page's pictures, attached and related to the HTML by content id. A missing
// page does nothing.
void SendHtmlFileAsEmail(const QString &htmlFileName, const QString &subject, const QStringList *files);

// The SMTP send of a composed mail; when sending by SMTP is off the user is told that e-mail is
// not set up, instead of nothing happening.
void SendComposedEmail(TDMSendMail &mail);
