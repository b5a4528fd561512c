#include "support/Display/ItemViewFit.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Pivot/PivotModel.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "support/Display/CaptionWords.h"
#include "support/Display/WindowFit.h"

namespace Fit {

// The values of a list's rows in view, each against its column's width: the row's text, its
// picture or check box and the cell's margins, as the list's delegate measures them.
void ItemViewFit::checkCells(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const auto *table = qobject_cast<const QTableView *>(view);
    const auto *tree = qobject_cast<const QTreeView *>(view);
    const QModelIndex root = view->rootIndex();
    const int columns = model->columnCount(root);
    const QRect shown = view->viewport()->rect();
    const auto columnHidden = [&](int column) { return table ? table->isColumnHidden(column) : tree->isColumnHidden(column); };
    // A row is found in view by a column it shows: a list's first column is often hidden
    // (its serial number), and a hidden cell has no place of its own.
    int placed = 0;
    while (placed < columns && columnHidden(placed))
        ++placed;
    if (placed == columns)
        return;
    for (int row = 0; row < model->rowCount(root); ++row) {
        if ((table && table->isRowHidden(row)) || (tree && tree->isRowHidden(row, root)))
            continue;
        const QRect place = view->visualRect(model->index(row, placed, root));
        if (place.top() > shown.bottom())
            break;
        if (place.bottom() < shown.top())
            continue;
        for (int column = 0; column < columns; ++column) {
            if (columnHidden(column))
                continue;
            const QModelIndex cell = model->index(row, column, root);
            const QString text = cell.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || !(model->flags(cell) & Qt::ItemIsEnabled))
                continue;
            // A tree's cell starts after its row's indentation.
            const int width = table ? table->columnWidth(column) : tree->visualRect(cell).width();
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.font = view->font();
            option.fontMetrics = view->fontMetrics();
            // A table that wraps its words within rows as high as their text shows a long
            // value over lines: whole while each word fits the column and the lines the row.
            const bool wraps = table && table->wordWrap() && table->textElideMode() == Qt::ElideNone;
            if (wraps) {
                option.features |= QStyleOptionViewItem::WrapText;
                option.rect = QRect(0, 0, width, table->rowHeight(row));
            }
            const QSize needed = view->itemDelegateForIndex(cell)->sizeHint(option, cell);
            // A long text that the list shortens where its room is short (a description
            // beside its code and figures) reads whole in its tooltip. Not a record's ID on a
            // screen with room for it: that is what the operator reads the row by.
            const QString caption = model->headerData(column, Qt::Horizontal).toString();
            if (needed.width() > width && shortensWhenNarrow(table, column) && !(namesARecord(caption) && roomForWholeIds()))
                continue;
            if (needed.width() > width)
                m_report.add(QStringLiteral("cut"), view, text,
                    QStringLiteral("column \"%1\" needs %2 px, has %3")
                        .arg(model->headerData(column, Qt::Horizontal).toString()).arg(needed.width()).arg(width));
            else if (wraps && needed.height() > table->rowHeight(row))
                m_report.add(QStringLiteral("cut"), view, text,
                    QStringLiteral("row needs %1 px high, has %2").arg(needed.height()).arg(table->rowHeight(row)));
        }
    }
}

const Ui::GridColumn *ItemViewFit::gridColumnOf(const QTableView *table, int column)
{
    const auto *grid = table ? qobject_cast<const Ui::GridTableView *>(table->parentWidget()) : nullptr;
    return grid && grid->table() == table ? grid->column(column) : nullptr;
}

// A column whose caption names a record's ID ("Material ID", "Truck ID").
bool ItemViewFit::namesARecord(const QString &caption)
{
    return caption == QLatin1String("ID") || caption.endsWith(QLatin1String(" ID"));
}

// A screen as large as an office's monitor has the room for the lists' IDs whole; a smaller one
// may shorten them, whole in their tool tips.
bool ItemViewFit::roomForWholeIds() const
{
    return m_report.screen().width() >= OfficeScreen.width() && m_report.screen().height() >= OfficeScreen.height();
}

bool ItemViewFit::shortensWhenNarrow(const QTableView *table, int column)
{
    const Ui::GridColumn *shown = gridColumnOf(table, column);
    return shown && shown->shortensWhenNarrow;
}

// A list whose columns share its width (a day's totals) is read without scrolling sideways:
// a column that runs past its right edge shows its figures cut ("15.7" of "15.75") until the
// user scrolls, and one beyond it shows nothing. One that keeps its columns' contents scrolls
// sideways, as the lists beside it do, only once its texts that shorten are as short as they go
// (a few letters, their caption) and its room still lacks.
void ItemViewFit::checkColumnsWithinSharedWidth(const QTableView *table)
{
    const auto *grid = qobject_cast<const Ui::GridTableView *>(table->parentWidget());
    if (!grid || grid->table() != table || !grid->options.columnAutoWidth || !table->model())
        return;
    const QHeaderView *header = table->horizontalHeader();
    // A list the window shows only in part (a page that scrolls up and down over it, a panel
    // narrower than the list) shows its columns to the edge of that part: the rest of its width
    // is out of sight, and, where it scrolls sideways, its scroll bar is to stand in sight too.
    const QRect wholeView(table->viewport()->mapTo(m_report.window(), QPoint(0, 0)), table->viewport()->size());
    const QRect shownView = m_report.visibleRect(table->viewport());
    if (shownView.isEmpty())
        return;
    const int room = std::min(table->viewport()->width(), shownView.right() + 1 - wholeView.left());
    if (const QScrollBar *sideways = table->horizontalScrollBar(); sideways->isVisible()) {
        const QRect wholeBar(sideways->mapTo(m_report.window(), QPoint(0, 0)), sideways->size());
        if (m_report.visibleRect(sideways) != wholeBar) {
            m_report.add(QStringLiteral("cut"), table, lastColumnCaption(table),
                QStringLiteral("the list scrolls sideways to its last columns, yet its scroll bar lies out of the window's sight "
                               "(at %1,%2, the list shown down to %3 and across to %4)")
                    .arg(wholeBar.x()).arg(wholeBar.y()).arg(shownView.bottom()).arg(shownView.right()));
            return;
        }
    }
    if (grid->options.columnAutoWidthKeepsContents && table->horizontalScrollBar()->isVisible()) {
        const auto *captions = static_cast<const Ui::GridHeaderView *>(header);
        const int fewLetters = 8 * table->fontMetrics().averageCharWidth();
        for (int logical = 0; logical < header->count(); ++logical) {
            const Ui::GridColumn *column = grid->column(logical);
            const int shortest = column ? std::max({int(column->minWidth), captions->wholeCaptionWidth(logical), fewLetters}) : 0;
            if (!header->isSectionHidden(logical) && column && column->shortensWhenNarrow && header->sectionSize(logical) > shortest) {
                m_report.add(QStringLiteral("cut"), table, table->model()->headerData(logical, Qt::Horizontal).toString(),
                    QStringLiteral("the list scrolls sideways while this text could shorten from %1 px to %2").arg(header->sectionSize(logical)).arg(shortest));
                return;
            }
        }
        return;
    }
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const int end = header->sectionPosition(logical) + header->sectionSize(logical);
        if (end > room) {
            m_report.add(QStringLiteral("cut"), table, table->model()->headerData(logical, Qt::Horizontal).toString(),
                QStringLiteral("the columns share the list's width, yet this one ends at %1 px of the %2 in sight: seen whole only by scrolling sideways")
                    .arg(end).arg(room));
            return;
        }
    }
}

// The caption of the list's last column shown (the one that runs out of sight first).
QString ItemViewFit::lastColumnCaption(const QTableView *table)
{
    const QHeaderView *header = table->horizontalHeader();
    for (int visual = header->count() - 1; visual >= 0; --visual)
        if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
            return table->model()->headerData(logical, Qt::Horizontal).toString();
    return {};
}

// A summary read by its amounts: one whose leading columns (the invoice, its date and name)
// fill its width shows no amount until the user scrolls sideways past them.
void ItemViewFit::checkPivotAmountsInSight(const Ui::PivotGrid *pivot)
{
    const QTableView *table = pivot->table();
    const int leading = pivot->model()->layout().leadingColumns;
    if (!table->model() || table->model()->rowCount() == 0 || leading >= table->model()->columnCount())
        return;
    const int at = table->columnViewportPosition(leading);
    const int room = table->viewport()->width();
    if (at + table->columnWidth(leading) > room)
        m_report.add(QStringLiteral("cut"), table, table->model()->headerData(leading, Qt::Horizontal).toString(),
            QStringLiteral("the first column of amounts ends at %1 px, the summary shows %2").arg(at + table->columnWidth(leading)).arg(room));
}

// An inspector's caption broken over lines where one line would leave its value three fifths
// of the inspector's width: the captions took more room than they need (half the inspector)
// and the value beside it less.
void ItemViewFit::checkInspectorCaptions(const Ui::VerticalGrid *inspector, const QModelIndex &parent, int depth)
{
    const QAbstractItemModel *model = inspector->model();
    if (!model)
        return;
    const int room = inspector->viewport()->width();
    const int margin = inspector->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, inspector) + 1;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (inspector->isRowHidden(row, parent))
            continue;
        const QModelIndex caption = model->index(row, 0, parent);
        const QRect place = inspector->visualRect(caption);
        const QString text = caption.data(Qt::DisplayRole).toString();
        // An inspector's row captions are its fields' names to the site, as a list's headings are.
        if (const QString raw = RawNameFault(text); !raw.isEmpty() && !place.isEmpty())
            m_report.add(QStringLiteral("words"), inspector, text, raw);
        if (!place.isEmpty() && place.intersects(inspector->viewport()->rect()) && !text.isEmpty()) {
            const QVariant font = caption.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : inspector->font());
            const int indent = (depth + (inspector->rootIsDecorated() ? 1 : 0)) * inspector->indentation();
            const int oneLine = metrics.horizontalAdvance(text) + 2 * margin + indent;
            // The caption's own lines, as the grid measures them (the row may be higher for its value).
            QStyleOptionViewItem option;
            option.initFrom(inspector);
            option.rect = place;
            const int lines = inspector->itemDelegateForIndex(caption)->sizeHint(option, caption).height() / metrics.lineSpacing();
            if (lines > 1 && oneLine <= room * 3 / 5)
                m_report.add(QStringLiteral("broken"), inspector, text,
                    QStringLiteral("on %1 lines in %2 px; one line needs %3 of the inspector's %4").arg(lines).arg(inspector->columnWidth(0)).arg(oneLine).arg(room));
        }
        if (inspector->isExpanded(caption))
            checkInspectorCaptions(inspector, caption, depth + 1);
    }
}

} // namespace Fit
