#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The inline markup of the program's messages and labels, in square brackets: [B] [b] [I],
// [COLOR=#RRGGBB], [SIZE=points], [FONT=name], [URL=target] (the target may stand in double
// quotes, which belong to the markup) and the target-less [URL], each
// closed by its [/...] tag. Tags are matched without regard to case; a bracket that is no known
// tag stays as text.
namespace Ui {

struct MarkupHtml {
    QString html;
    // The texts of the target-less links, in order; their href is OwnerLinkHref(index).
    QStringList ownerLinks;
};

MarkupHtml ConvertMarkup(const QString &markup);
inline QString MarkupToHtml(const QString &markup) { return ConvertMarkup(markup).html; }
// The text that the markup shows, without its tags.
QString MarkupToPlainText(const QString &markup);

// Where a link's target leads: http, https and mailto addresses as they are, and a relative target
// (a topic of the help) inside the help location. Any other target (file:, javascript:, a program)
// gives an invalid address: such a link is shown as text and never opened.
QUrl LinkTargetUrl(const QString &target);

// Text that shows as it is inside markup: no bracket of it opens a tag (a file name cannot
// make a link). Each "[" is followed by an invisible word joiner.
QString EscapeMarkup(const QString &text);

// The href given to the n-th target-less link, which its owner handles itself.
QString OwnerLinkHref(int index);
// The index of an owner link's href, or -1 for a link with a target of its own.
int OwnerLinkIndex(const QString &href);

} // namespace Ui
