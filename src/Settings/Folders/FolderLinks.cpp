#include "Settings/Folders/FolderLinks.h"

#include <QDir>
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

} // namespace

void SetPathLink(Ui::MarkupLabel *label, const QString &folder, const QString &shown)
{
    if (!label->property(FolderTargetProperty).isValid()) {
        QObject::connect(label, &Ui::MarkupLabel::ownerLinkActivated, label, [label](int, const QString &) {
            OpenFolderInExplorer(label->property(FolderTargetProperty).toString());
        });
    }
    label->setProperty(FolderTargetProperty, folder);
    label->setMarkup(QStringLiteral("[URL]") + escapedMarkup(shown) + QStringLiteral("[/URL]"));
}

void SetFolderLink(const QString &text, Ui::MarkupLabel *label)
{
    if (!text.isEmpty() && QFileInfo(text).isDir()) {
        SetPathLink(label, text, text);
        label->setToolTip(QString());
    } else {
        label->setProperty(FolderTargetProperty, QString());
        label->setMarkup(escapedMarkup(text));
        label->setToolTip(QStringLiteral("This folder is located on the Server"));
    }
}

QString ElidedForLabel(const Ui::MarkupLabel *label, const QString &text, int width)
{
    return label->fontMetrics().elidedText(text, Qt::ElideRight, width);
}
