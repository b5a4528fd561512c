// The column header of a table view: sorting by a click and the menu of sorting, grouping and summaries.
#include "Platform/Ui/Grid/Table/GridTableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace Ui {

// Header clicks and the header menu both change the view through its own methods, setSortOrder,
// setGroupIndex and setFooterVisible, which do the refreshing and signalling. A click switches the
// direction of one column, and Shift decides whether other columns keep theirs. The menu is built
// anew for the column under the pointer each time it opens.
void GridTableView::onHeaderClicked(int section)
{
    GridColumn *c = column(section);
    if (!c || !c->sorting)
        return;
    // An unsorted or descending column turns ascending, so clicks alone never clear the sorting;
    // the menu has an entry for that.
    const GridSortOrder next = c->m_sortOrder == GridSortOrder::Ascending ? GridSortOrder::Descending : GridSortOrder::Ascending;
    if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier))
        for (GridColumn *other : m_columns)
            if (other != c && other->m_groupIndex < 0) {
                // Written directly, because setSortOrder would refresh and signal for each column;
                // the one call below does it once for all. Grouped columns are passed over, since
                // their groups follow their order.
                other->m_sortOrder = GridSortOrder::None;
                other->m_sortIndex = -1;
            }
    setSortOrder(c, next);
}

void GridTableView::showHeaderMenu(const QPoint &position)
{
    GridColumn *c = column(m_table->horizontalHeader()->logicalIndexAt(position));
    QMenu menu(this);
    // Caption and action are captured by value, as they are used after this call has returned. The
    // change is applied before the signal, so listeners see the new state.
    auto add = [&](QMenu *into, const QString &caption, const std::function<void()> &apply) {
        QAction *action = into->addAction(caption);
        connect(action, &QAction::triggered, this, [this, caption, apply] {
            apply();
            emit headerMenuItemClicked(caption);
        });
        return action;
    };
    // Away from any column the menu holds only the Footer entry.
    if (c) {
        if (c->sorting) {
            add(&menu, tr("Sort Ascending"), [this, c] { setSortOrder(c, GridSortOrder::Ascending); });
            add(&menu, tr("Sort Descending"), [this, c] { setSortOrder(c, GridSortOrder::Descending); });
            add(&menu, tr("Clear Sorting"), [this, c] { setSortOrder(c, GridSortOrder::None); });
            menu.addSeparator();
        }
        // The count is taken when the entry is chosen, which makes the column the innermost group.
        if (c->groupIndex() < 0)
            add(&menu, tr("Group By This Field"), [this, c] { setGroupIndex(c, groupedColumnCount()); });
        else
            add(&menu, tr("Remove from grouping"), [this, c] { setGroupIndex(c, -1); });
        menu.addSeparator();
        QMenu *summary = menu.addMenu(tr("Summary"));
        const std::pair<const char *, GridSummaryKind> kinds[] = {{"Sum", GridSummaryKind::Sum},     {"Min", GridSummaryKind::Min},
                                                                  {"Max", GridSummaryKind::Max},     {"Count", GridSummaryKind::Count},
                                                                  {"Average", GridSummaryKind::Average}, {"None", GridSummaryKind::None}};
        // The kind is copied into the lambda under its own name, because the loop variable is gone
        // by the time the entry is chosen.
        for (const auto &[caption, kind] : kinds)
            add(summary, QString::fromLatin1(caption), [this, c, kind = kind] {
                c->footerKind = kind;
                // Any choice, None included, brings up the footer.
                setFooterVisible(true);
                summariesChanged();
            });
    }
    QAction *footer = add(&menu, tr("Footer"), [this] { setFooterVisible(!m_footerVisible); });
    footer->setCheckable(true);
    // setChecked does not emit triggered, so setting the mark does not toggle the footer.
    footer->setChecked(m_footerVisible);
    menu.exec(m_table->horizontalHeader()->mapToGlobal(position));
}

} // namespace Ui
