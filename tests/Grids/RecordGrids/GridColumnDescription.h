#pragma once

#include <QStringList>

#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/GridColumn.h"

// "field:what" for each column a set-up changed, in column order: the repository item's name,
// "check", "memo" or "progress" for an editor of the column's own, then "readonly" (no editing,
// no focus, no edit buttons), "noedit" / "nofocus" for the single restrictions, "hidden",
// "nosort", "nofilter", "width=N" and "caption=X". Columns the set-up left alone are not listed.
inline QStringList DescribeColumns(const QList<Ui::GridColumn *> &columns)
{
    QStringList lines;
    for (const Ui::GridColumn *column : columns) {
        QStringList what;
        if (column->repositoryItem)
            what << column->repositoryItem->objectName();
        else if (column->properties.editClass == Ui::EditPropertiesClass::CheckBox)
            what << QStringLiteral("check");
        else if (column->properties.editClass == Ui::EditPropertiesClass::Memo)
            what << QStringLiteral("memo");
        else if (column->properties.editClass == Ui::EditPropertiesClass::ProgressBar)
            what << QStringLiteral("progress");
        const Ui::EditProperties &p = column->properties;
        if (!p.editing && !p.focusing && !p.showEditButtons)
            what << QStringLiteral("readonly");
        else {
            if (!p.editing)
                what << QStringLiteral("noedit");
            if (!p.focusing)
                what << QStringLiteral("nofocus");
        }
        if (!column->visible)
            what << QStringLiteral("hidden");
        if (!column->sorting)
            what << QStringLiteral("nosort");
        if (!column->filtering)
            what << QStringLiteral("nofilter");
        if (column->width > 0)
            what << QStringLiteral("width=%1").arg(column->width);
        if (!column->caption.isEmpty())
            what << QStringLiteral("caption=") + column->caption;
        if (!what.isEmpty())
            lines << column->fieldName + QLatin1Char(':') + what.join(QLatin1Char(' '));
    }
    return lines;
}
