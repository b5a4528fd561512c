#include "Platform/Ui/MarkupLabel.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "Platform/Ui/Markup.h"

namespace Ui {

MarkupLabel::MarkupLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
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

bool MarkupLabel::openTarget(const QString &target)
{
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void MarkupLabel::activateLink(const QString &href)
{
    const int index = OwnerLinkIndex(href);
    if (index >= 0)
        emit ownerLinkActivated(index, m_ownerLinks.value(index));
    else
        openTarget(href);
}

} // namespace Ui
