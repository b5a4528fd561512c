#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The daily totals mailed as an HTML page: the page a grid export wrote, with its pictures in
// the folder "<base>.images" beside it, is rewritten so that the pictures are inline parts of
// the mail, mailed, and removed with its pictures afterwards, sent or not.
namespace TotalsHtmlMail {

// How the page is mailed: the page, the subject and its pictures (none when it has none).
using Sender = std::function<void(const QString &htmlFile, const QString &subject, const QStringList *pictures)>;

// The folder of the page's pictures.
QString PictureFolder(const QString &htmlFile);

// Points the page's picture references ("<base>.images/", any letter case) at inline parts
// ("cid:") and turns the black and grey cell borders white; returns the pictures, sorted, or
// nothing (and leaves the page as written) when the folder has none.
QStringList PrepareInlinePictures(const QString &htmlFile);

// Prepares, mails with the subject "<base> - <date text>" and removes the page and its pictures.
void Send(const QString &htmlFile, const QString &dateText, const Sender &send);

} // namespace TotalsHtmlMail
