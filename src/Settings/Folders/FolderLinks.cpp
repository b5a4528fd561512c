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
const char *const PathHintProperty = "vendrelPathHint";

// Shows the label's path to the width the label has, again each time that width changes: a path
// never widens the page, however deep it lies. A path too long for it keeps its start (the
// drive, the share) and its end (the folder itself), the middle left out, and its tool tip
// gives it whole.
void showFitted(Ui::MarkupLabel *label)
{
    const QString path = label->property(ShownPathProperty).toString();
    const QString hint = label->property(PathHintProperty).toString();
    // The link's drawing measures a little wider than the plain text.
    const int room = label->contentsRect().width() - 4;
    const QString fitted = room > 0 ? label->fontMetrics().elidedText(path, Qt::ElideMiddle, room) : path;
    if (fitted != path)
        label->setToolTip(hint.isEmpty() ? path : path + QLatin1Char('\n') + hint);
    else
        label->setToolTip(hint);
    const QString shown = escapedMarkup(fitted);
    label->setMarkup(label->property(ShownAsLinkProperty).toBool() ? QStringLiteral("[URL]") + shown + QStringLiteral("[/URL]") : shown);
}

class FitsItsWidth : public QObject {
public:
    // Found again by its name: a class without a meta-object cannot be found by its type (any
    // first child of the label would be taken for it).
    static constexpr const char *Name = "folderPathFitsItsWidth";

    explicit FitsItsWidth(Ui::MarkupLabel *label) : QObject(label), m_label(label)
    {
        setObjectName(QLatin1String(Name));
        label->installEventFilter(this);
    }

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
    if (!label->findChild<QObject *>(QLatin1String(FitsItsWidth::Name), Qt::FindDirectChildrenOnly)) {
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
    // A hint of where the path lay before (on the server) is not this one's.
    label->setProperty(PathHintProperty, QString());
    showPath(label, shown, true);
}

void SetPathText(Ui::MarkupLabel *label, const QString &path, const QString &hint)
{
    label->setProperty(FolderTargetProperty, QString());
    label->setProperty(PathHintProperty, hint);
    showPath(label, path, false);
}

void SetFolderLink(const QString &text, Ui::MarkupLabel *label)
{
    if (!text.isEmpty() && QFileInfo(text).isDir())
        SetPathLink(label, text, text);
    else
        SetPathText(label, text, QStringLiteral("This folder is located on the Server"));
}
