// A table view's filter and find text, and the panels over and under its table that show them
// (the find panel, the filter box and row, the group-by box).
#include "Platform/Ui/Grid/Table/GridTableView.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "Platform/Ui/Grid/Table/GridFilterRow.h"
#include "Platform/Ui/Grid/Table/GridFooter.h"

namespace Ui {

// Filter, find text and panel settings are kept as members, and updatePanels derives from them
// which panels show and what they say. The setters for the filter, the filter box, the filter row
// and the find panel mode store their value first and then call updatePanels. What changes the
// rows themselves, such as the filter, the find text or withholding, goes through refreshRows as
// well. While an update batch is open updatePanels does nothing, so it has to be called again once
// the batch has ended.
void GridTableView::setFilterConditions(const QList<GridFilterCondition> &conditions)
{
    if (m_filter == conditions)
        return;
    // Stored before the refreshes, because updatePanels reads m_filter for the text and visibility
    // of the filter box.
    m_filter = conditions;
    refreshRows();
    updatePanels();
    emit filterChanged();
}

// Joins the conditions with "and", under column captions where a column has the field and under
// the field name otherwise. A condition on City with the values Rome and Oslo reads City in
// ('Rome', 'Oslo'); no conditions give an empty text.
QString GridTableView::filterText() const
{
    QStringList parts;
    for (const GridFilterCondition &condition : m_filter) {
        const GridColumn *c = findColumnByFieldName(condition.fieldName);
        const QString caption = c ? c->shownCaption() : condition.fieldName;
        // Only the first value counts here: the value abc gives like '%abc%', the outer percent
        // signs being literal.
        if (condition.contains)
            parts << QStringLiteral("%1 like '%%2%'").arg(caption, condition.values.value(0));
        else if (condition.values.size() == 1)
            parts << QStringLiteral("%1 = '%2'").arg(caption, condition.values.first());
        else
            parts << QStringLiteral("%1 in ('%2')").arg(caption, condition.values.join(QStringLiteral("', '")));
    }
    return parts.join(QStringLiteral(" and "));
}

void GridTableView::setFilterBoxVisible(GridFilterBoxVisible visible)
{
    m_filterBoxVisible = visible;
    updatePanels();
}

void GridTableView::setFilterRowVisible(bool visible)
{
    m_filterRowVisible = visible;
    updatePanels();
}

void GridTableView::setFindPanelDisplayMode(GridFindPanelDisplayMode mode)
{
    m_findMode = mode;
    // Forgetting the shown state means that a later switch to Manual starts with the panel hidden.
    if (mode == GridFindPanelDisplayMode::Never)
        m_findPanelShown = false;
    updatePanels();
}

bool GridTableView::isFindPanelVisible() const
{
    return m_findMode == GridFindPanelDisplayMode::Always || (m_findMode == GridFindPanelDisplayMode::Manual && m_findPanelShown);
}

void GridTableView::showFindPanel()
{
    if (m_findMode == GridFindPanelDisplayMode::Never)
        return;
    // The earlier state is kept so that a repeated call focuses the edit again without a second
    // signal.
    const bool was = m_findPanelShown;
    m_findPanelShown = true;
    updatePanels();
    m_findEdit->setFocus();
    if (!was)
        emit findPanelVisibilityChanged(true);
}

void GridTableView::setFindPanelCloseButton(bool shown)
{
    m_findClose->setVisible(shown);
}

void GridTableView::hideFindPanel()
{
    const bool was = m_findPanelShown;
    m_findPanelShown = false;
    m_findEdit->clear();
    updatePanels();
    if (was)
        emit findPanelVisibilityChanged(false);
}

void GridTableView::setFindText(const QString &text)
{
    if (m_findText == text)
        return;
    m_findText = text;
    // The edit is written only when it differs, since setText would move the cursor to the end
    // while the user types.
    if (m_findEdit->text() != text)
        m_findEdit->setText(text);
    refreshRows();
}

void GridTableView::setRowsWithheld(bool withheld)
{
    if (withheld == m_rowsWithheld)
        return;
    m_rowsWithheld = withheld;
    // No typing and no navigator button reaches the rows while they are out of sight; the view's
    // own enabling (an owner's greying of it) is left to its owner.
    m_table->setEnabled(!withheld);
    m_navigatorBar->setEnabled(!withheld);
    refreshRows();
}

void GridTableView::updatePanels()
{
    if (updating())
        return;
    m_findPanel->setVisible(isFindPanelVisible());
    // NonEmpty ties the box to the conditions: it appears with the first one and goes with the
    // last.
    const bool filterShown = m_filterBoxVisible == GridFilterBoxVisible::Always ||
                             (m_filterBoxVisible == GridFilterBoxVisible::NonEmpty && !m_filter.isEmpty());
    m_filterBox->setVisible(filterShown);
    m_filterBox->setText(m_filter.isEmpty() ? tr("<No filter>") : filterText());
    m_groupByBox->setVisible(options.groupByBox);
    QStringList grouped;
    // Outermost group first: grouping by Country and then City reads [Country] › [City].
    for (const GridColumn *c : groupedColumns())
        grouped << QStringLiteral("[%1]").arg(c->shownCaption());
    m_groupByBox->setText(grouped.isEmpty() ? tr("Drag a column header here to group by that column")
                                            : grouped.join(QStringLiteral("  \u203A  ")));
    m_footer->setVisible(m_footerVisible);
    m_filterRow->setVisible(m_filterRowVisible);
    if (m_filterRowVisible)
        updateFilterRow();
}

} // namespace Ui
