#pragma once

#include <QString>
#include <QStringList>

#include "Mail/Data/MailCompose.h"

class TDMSendMail;

// Mail to the addresses: through the default mail client when the user chose it, else in the
// compose dialog, sent by SMTP on "Send".
void ComposeEmailTo(const QString &addresses);

// Mails an HTML page (the totals of the weighing screens) by SMTP, after the compose dialog,
// its table also as the plain-text part; `files` are the page's pictures, attached and related
// to the HTML by content id. Through the default mail client when the user chose it, as the
// table in the text with the page attached. A missing page does nothing.
void SendHtmlFileAsEmail(const QString &htmlFileName, const QString &subject, const QStringList *files);

// Mails a file the user just wrote (a grid export), with its name as the subject: a page whose
// name ends in ".html" is mailed as SendHtmlFileAsEmail mails it, any other file goes as an attachment named in the
// text. Through the default mail client when the user chose it, else in the compose dialog.
// A missing file does nothing.
void SendFileAsEmail(const QString &fileName);

