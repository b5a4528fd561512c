/*
 * Shows markup as rich text and routes its links: setMarkup converts the text and stores the
 * owner's links beside it, and activateLink then either signals the owner or opens the target
 * outside the label.
 */
#include "Platform/Ui/MarkupLabel.h"

#include <QUrl>

#include "Platform/Sys/ShellOpen.h"
#include "Platform/Ui/Markup.h"
#include "Platform/Ui/MessageDialog.h"

namespace Ui {

MarkupLabel::MarkupLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    // Turned on, this would make QLabel open external links itself instead of emitting
    // linkActivated, bypassing activateLink.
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
    const MarkupHtml converted = ConvertMarkup(markup);
    m_ownerLinks = converted.ownerLinks;
    setText(converted.html);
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
    // A negative index means an ordinary link. For an index past the stored links, value() gives a
    // default entry, so the signal still goes out.
    if (index >= 0)
        emit ownerLinkActivated(index, m_ownerLinks.value(index));
    else
        openTarget(href, this);
}

} // namespace Ui
