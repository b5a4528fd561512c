/*
 * Shows inline markup as rich text and decides what a clicked link does. Markup is converted to
 * HTML, and the texts of its target-less links are kept by index. File links travel through the
 * same conversion as target-less ones, with their paths held in a parallel list. A click arrives
 * in activateLink, which picks the file, the owner's signal or the desktop.
 */
#include "Platform/Ui/Controls/MarkupLabel.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include "Platform/Sys/Desktop/ShellOpen.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Ui {

MarkupLabel::MarkupLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    // If QLabel opened links itself, it would not emit linkActivated, and activateLink would never
    // run.
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(this, &QLabel::linkActivated, this, &MarkupLabel::activateLink);
}

MarkupLabel::MarkupLabel(const QString &markup, QWidget *parent) : MarkupLabel(parent)
{
    setMarkup(markup);
}

void MarkupLabel::setMarkup(const QString &markup)
{
    m_markup = markup;
    m_fileLinks.clear();
    const MarkupHtml converted = ConvertMarkup(markup);
    m_ownerLinks = converted.ownerLinks;
    setText(converted.html);
}

void MarkupLabel::setMarkupWithFileLinks(const QString &markup)
{
    static const QRegularExpression link(QStringLiteral("\\[URL=([^\\]]*)\\]"), QRegularExpression::CaseInsensitiveOption);
    QString owned;
    QStringList targets;
    qsizetype from = 0;
    // "[URL=a]x[/URL] [URL=b]y[/URL]" becomes "[URL]x[/URL] [URL]y[/URL]" with targets a and b, so
    // a click on y has index 1 and opens b.
    for (auto it = link.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        owned += markup.mid(from, match.capturedStart() - from) + QStringLiteral("[URL]");
        targets << match.captured(1);
        from = match.capturedEnd();
    }
    owned += markup.mid(from);
    setMarkup(owned);
    // These two come after setMarkup, which stores the rewritten text and clears the file links.
    m_markup = markup;
    m_fileLinks = targets;
}

void MarkupLabel::openFileLink(int index) const
{
    if (index >= 0 && index < m_fileLinks.size())
        Sys::OpenFile(QDir::fromNativeSeparators(m_fileLinks[index]));
}

void MarkupLabel::openTarget(const QString &target, QObject *context)
{
    const QUrl url = LinkTargetUrl(target);
    if (!url.isValid())
        return;
    Sys::OpenUrl(url, context, [url](bool opened) {
        if (!opened)
            MessageDlg(QStringLiteral("No program could open the link\n\n%1\n\nA web browser or mail program is needed, set as the "
                                      "desktop's default (xdg-settings set default-web-browser).")
                           .arg(url.toDisplayString()),
                       MsgDlgType::Warning, mbOK);
    });
}

void MarkupLabel::activateLink(const QString &href)
{
    const int index = OwnerLinkIndex(href);
    if (index >= 0 && !m_fileLinks.isEmpty())
        openFileLink(index);
    else if (index >= 0)
        emit ownerLinkActivated(index, m_ownerLinks.value(index));
    else
        openTarget(href, this);
}

} // namespace Ui
