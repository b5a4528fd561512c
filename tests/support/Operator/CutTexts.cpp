#include "support/Operator/CutTexts.h"

#include <QFontMetrics>
#include <QTableView>

#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

QStringList CutTexts(const Ui::GridTableView *view)
{
    QStringList cut;
    const auto *header = qobject_cast<const Ui::GridHeaderView *>(view->table()->horizontalHeader());
    if (!header)
        return {QStringLiteral("<the grid has no header of its own>")};
    const QFontMetrics cells(view->table()->font());
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        bool captionCut = false;
        const QString caption = header->shownText(logical, header->sectionSize(logical), &captionCut);
        if (captionCut)
            cut << caption;
        for (int row = 0; row < view->visibleRowCount(); ++row) {
            if (view->isGroupRow(row))
                continue;
            const QString text = view->displayText(row, view->column(logical));
            if (cells.horizontalAdvance(text) > header->sectionSize(logical))
                cut << text;
        }
    }
    return cut;
}
