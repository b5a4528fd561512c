#include "Settings/Folders/FolderLinks.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>

#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

const char *const FolderTargetProperty = "vendrelFolderTarget";

QString escapedMarkup(const QString &text)
{
    // The markup's own brackets in a path would end the link early.
    QString escaped = text;
    escaped.replace(QLatin1Char('['), QStringLiteral("(")).replace(QLatin1Char(']'), QStringLiteral(")"));
    return escaped;
}

const char *const ShownPathProperty = "vendrelShownPath";
const char *const ShownAsLinkProperty = "vendrelShownAsLink";

// Shows the label's path cut at its end to the width the label has, again each time that width
// changes: a path never widens the page, however deep it lies.
void showFitted(Ui::MarkupLabel *label)
{
    const QString path = label->property(ShownPathProperty).toString();
    // The link's drawing measures a little wider than the plain text.
    const int room = label->contentsRect().width() - 4;
    const QString shown = escapedMarkup(room > 0 ? label->fontMetrics().elidedText(path, Qt::ElideRight, room) : path);
    label->setMarkup(label->property(ShownAsLinkProperty).toBool() ? QStringLiteral("[URL]") + shown + QStringLiteral("[/URL]") : shown);
}

class FitsItsWidth : public QObject {
public:
    explicit FitsItsWidth(Ui::MarkupLabel *label) : QObject(label), m_label(label) { label->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Resize)
            showFitted(m_label);
        return QObject::eventFilter(watched, event);
    }

private:
    Ui::MarkupLabel *m_label;
};

void showPath(Ui::MarkupLabel *label, const QString &path, bool asLink)
{
    if (!label->findChild<FitsItsWidth *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The row gives the label the width there is; the path does not ask for more.
        label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
        label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 12);
        new FitsItsWidth(label);
    }
    label->setProperty(ShownPathProperty, path);
    label->setProperty(ShownAsLinkProperty, asLink);
    showFitted(label);
}

} // namespace

void SetPathLink(Ui::MarkupLabel *label, const QString &folder, const QString &shown)
{
    if (!label->property(FolderTargetProperty).isValid()) {
        QObject::connect(label, &Ui::MarkupLabel::ownerLinkActivated, label, [label](int, const QString &) {
            OpenFolderInExplorer(label->property(FolderTargetProperty).toString());
        });
    }
    label->setProperty(FolderTargetProperty, folder);
    showPath(label, shown, true);
}

void SetFolderLink(const QString &text, Ui::MarkupLabel *label)
{
    if (!text.isEmpty() && QFileInfo(text).isDir()) {
        SetPathLink(label, text, text);
        label->setToolTip(QString());
    } else {
        label->setProperty(FolderTargetProperty, QString());
        showPath(label, text, false);
        label->setToolTip(QStringLiteral("This folder is located on the Server"));
    }
}
