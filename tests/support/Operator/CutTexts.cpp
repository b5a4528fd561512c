/*
 * Measures a grid's texts against its columns as they stand at the call, and brings up a tooltip
 * with a help event sent by hand.
 */
#include "support/Operator/CutTexts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

QStringList CutTexts(const Ui::GridTableView *view)
{
    QStringList cut;
    const auto *header = qobject_cast<const Ui::GridHeaderView *>(view->table()->horizontalHeader());
    // An entry rather than an empty list, which would read as nothing cut.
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
            // A text exactly as wide as its column counts as fitting: 80 pixels in 80 pass, 81 are
            // listed. Cell margins are not counted.
            if (cells.horizontalAdvance(text) > header->sectionSize(logical))
                cut << text;
        }
    }
    return cut;
}

QString HoverText(QAbstractItemView *view, const QPoint &at)
{
    // An earlier tooltip still fading would count as visible below, and its text would be returned
    // for this point.
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000);
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
