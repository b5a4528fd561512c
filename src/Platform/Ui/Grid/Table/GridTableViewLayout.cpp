// The layout of a table view as a grid layout file stores it: columns, and on request the filter and summaries.
#include "Platform/Ui/Grid/Table/GridTableView.h"

#include <algorithm>

#include "Platform/Sys/Files/IniFile.h"

namespace Ui {

namespace {

// A layout is ini text with one section per column, named by the column's object name, besides
// sections for the view, the filter and the summaries. storeLayout writes the keys and
// restoreLayout reads the same ones, so a change to a key or to the order of tab-separated parts
// has to be made on both sides. Restoring first sets the column fields within an update batch,
// then renumbers, rebuilds the model's columns and moves each column to its place. Refreshes and
// signals come at the end.
const QString ViewSection = QStringLiteral("View");
const QString FilterSection = QStringLiteral("Filter");
const QString SummarySection = QStringLiteral("Summary");
const QString ColumnSectionPrefix = QStringLiteral("Column.");

QString sortOrderName(GridSortOrder order)
{
    switch (order) {
    case GridSortOrder::Ascending: return QStringLiteral("Ascending");
    case GridSortOrder::Descending: return QStringLiteral("Descending");
    case GridSortOrder::None: break;
    }
    return QStringLiteral("None");
}

// Case does not matter, and a missing or unknown name means unsorted.
GridSortOrder sortOrderOf(const QString &name)
{
    if (name.compare(QStringLiteral("Ascending"), Qt::CaseInsensitive) == 0)
        return GridSortOrder::Ascending;
    if (name.compare(QStringLiteral("Descending"), Qt::CaseInsensitive) == 0)
        return GridSortOrder::Descending;
    return GridSortOrder::None;
}

QString boolText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void GridTableView::storeLayout(Sys::IniFile &ini, bool withFilter, bool withSummaries) const
{
    ini.setValue(ViewSection, QStringLiteral("ColumnCount"), QString::number(m_columns.size()));
    if (withSummaries)
        ini.setValue(ViewSection, QStringLiteral("Footer"), boolText(m_footerVisible));
    for (int logical = 0; logical < m_columns.size(); ++logical) {
        const GridColumn *c = m_columns[logical];
        // The object name is what ties a section to its column when restoring; two columns of one
        // name would write to the same section.
        const QString section = ColumnSectionPrefix + c->objectName();
        ini.setValue(section, QStringLiteral("FieldName"), c->fieldName);
        // The place on screen is stored, not the position in m_columns, so that columns the user
        // has moved come back where they were.
        ini.setValue(section, QStringLiteral("Index"), QString::number(columnVisualIndex(c)));
        ini.setValue(section, QStringLiteral("Width"), QString::number(c->width));
        ini.setValue(section, QStringLiteral("WidthChosen"), boolText(c->widthChosen));
        ini.setValue(section, QStringLiteral("Visible"), boolText(c->visible));
        ini.setValue(section, QStringLiteral("SortOrder"), sortOrderName(c->m_sortOrder));
        ini.setValue(section, QStringLiteral("SortIndex"), QString::number(c->m_sortIndex));
        ini.setValue(section, QStringLiteral("GroupIndex"), QString::number(c->m_groupIndex));
        if (withSummaries) {
            // Summary kinds are stored as numbers, unlike sort orders, so renumbering the enum
            // would change the meaning of layouts already stored.
            ini.setValue(section, QStringLiteral("FooterKind"), QString::number(int(c->footerKind)));
            ini.setValue(section, QStringLiteral("GroupFooterKind"), QString::number(int(c->groupFooterKind)));
        }
    }
    if (withFilter) {
        ini.setValue(FilterSection, QStringLiteral("Count"), QString::number(m_filter.size()));
        for (int i = 0; i < m_filter.size(); ++i) {
            const GridFilterCondition &condition = m_filter[i];
            // Field name, contains flag, then the values, joined by tabs: City equal to Rome or
            // Oslo is stored as City, 0, Rome, Oslo.
            QStringList parts{condition.fieldName, boolText(condition.contains)};
            parts << condition.values;
            ini.setValue(FilterSection, QStringLiteral("Condition%1").arg(i), parts.join(QLatin1Char('\t')));
        }
    }
    if (withSummaries) {
        ini.setValue(SummarySection, QStringLiteral("Count"), QString::number(footerSummaryItems.size()));
        for (int i = 0; i < footerSummaryItems.size(); ++i) {
            const GridSummaryItem &item = footerSummaryItems[i];
            // Four parts in fixed order; an item without a column stores an empty name so that the
            // others keep their positions.
            const QStringList parts{item.column ? item.column->objectName() : QString(), item.fieldName,
                                    QString::number(int(item.kind)), item.format};
            ini.setValue(SummarySection, QStringLiteral("Item%1").arg(i), parts.join(QLatin1Char('\t')));
        }
    }
}

QByteArray GridTableView::storeLayout(bool withFilter, bool withSummaries) const
{
    Sys::IniFile ini;
    storeLayout(ini, withFilter, withSummaries);
    return ini.toText();
}

void GridTableView::restoreLayout(const Sys::IniFile &ini, bool withFilter, bool withSummaries)
{
    struct Placement {
        GridColumn *column;
        int index;
    };
    // Target places are only collected while reading and applied after the loop, when the columns
    // the layout calls for all exist.
    QList<Placement> placements;
    // Holds back the panels while the columns are half restored.
    beginUpdate();
    for (const QString &section : ini.sections()) {
        if (!section.startsWith(ColumnSectionPrefix, Qt::CaseInsensitive))
            continue;
        const QString name = section.mid(ColumnSectionPrefix.size());
        GridColumn *c = findColumnByName(name);
        // A section without a matching column creates one and gives it the stored field; an
        // existing column keeps its own field name. Columns the layout does not mention are not
        // removed.
        if (!c) {
            c = createColumn();
            c->setObjectName(name);
            c->fieldName = ini.value(section, QStringLiteral("FieldName"));
        }
        // The current width is the fallback, so a section without this key leaves it unchanged.
        c->width = ini.value(section, QStringLiteral("Width"), QString::number(c->width)).toInt();
        // A width the user chose stays; one the grid fitted to the values of then is where the
        // column starts, widened as the values shown need. A layout of before this was told
        // holds widths fitted as often as chosen: they are where the column starts.
        c->widthChosen = ini.value(section, QStringLiteral("WidthChosen"), boolText(false)) == QStringLiteral("1");
        // Anything but 0 counts as visible, whereas the other flags are on only when they read 1.
        c->visible = ini.value(section, QStringLiteral("Visible"), boolText(c->visible)) != QStringLiteral("0");
        c->m_sortOrder = sortOrderOf(ini.value(section, QStringLiteral("SortOrder")));
        // An unsorted column gets -1 whatever index was stored with it.
        c->m_sortIndex = c->m_sortOrder == GridSortOrder::None ? -1 : ini.value(section, QStringLiteral("SortIndex")).toInt();
        // Without the key the column comes back ungrouped.
        c->m_groupIndex = ini.value(section, QStringLiteral("GroupIndex"), QStringLiteral("-1")).toInt();
        if (withSummaries) {
            c->footerKind = GridSummaryKind(ini.value(section, QStringLiteral("FooterKind"), QString::number(int(c->footerKind))).toInt());
            c->groupFooterKind =
                GridSummaryKind(ini.value(section, QStringLiteral("GroupFooterKind"), QString::number(int(c->groupFooterKind))).toInt());
        }
        // -1 stands for no stored place, and such a column is not moved below.
        placements << Placement{c, ini.value(section, QStringLiteral("Index"), QStringLiteral("-1")).toInt()};
    }
    if (withFilter) {
        QList<GridFilterCondition> conditions;
        const int count = ini.value(FilterSection, QStringLiteral("Count"), QStringLiteral("0")).toInt();
        for (int i = 0; i < count; ++i) {
            // The first two parts are the field and the flag, the rest are values. An empty entry
            // splits into a single part and is skipped.
            const QStringList parts = ini.value(FilterSection, QStringLiteral("Condition%1").arg(i)).split(QLatin1Char('\t'));
            if (parts.size() >= 2)
                conditions << GridFilterCondition{parts[0], parts.mid(2), parts[1] == QStringLiteral("1")};
        }
        // Assigned directly rather than through setFilterConditions, so no filterChanged is
        // emitted and the rows are refreshed once at the end. A layout without a filter section,
        // restored with the filter, clears the present one.
        m_filter = conditions;
    }
    if (withSummaries) {
        m_footerVisible = ini.value(ViewSection, QStringLiteral("Footer"), boolText(m_footerVisible)) == QStringLiteral("1");
        // Stored items replace the present ones instead of adding to them.
        footerSummaryItems.clear();
        const int count = ini.value(SummarySection, QStringLiteral("Count"), QStringLiteral("0")).toInt();
        for (int i = 0; i < count; ++i) {
            const QStringList parts = ini.value(SummarySection, QStringLiteral("Item%1").arg(i)).split(QLatin1Char('\t'));
            // The lookup has to come after the column loop, so that items under columns created
            // there find them.
            if (parts.size() >= 4)
                footerSummaryItems << GridSummaryItem{findColumnByName(parts[0]), parts[1], GridSummaryKind(parts[2].toInt()), parts[3]};
        }
    }
    // Stored indexes may have gaps or clash with columns the layout does not name; renumbering
    // makes them run from 0 again.
    renumberGroupIndexes();
    renumberSortIndexes();
    endUpdate();
    rebuildModelColumns();
    // Moves go from the lowest place up, so that a later move does not shift a column already
    // placed. With A at 2, B at 0 and C at 1, B moves first, then C, then A. Equal places keep the
    // order of the sections.
    std::stable_sort(placements.begin(), placements.end(), [](const Placement &a, const Placement &b) { return a.index < b.index; });
    for (const Placement &placement : placements)
        if (placement.index >= 0)
            moveColumn(placement.column, placement.index);
    refreshRows();
    updatePanels();
    // Both signals are emitted whether or not sorting or grouping changed, and only once the
    // columns, rows and panels are in place.
    emit sortingChanged();
    emit groupingChanged();
}

void GridTableView::restoreLayout(const QByteArray &layout, bool withFilter, bool withSummaries)
{
    restoreLayout(Sys::IniFile::parse(layout), withFilter, withSummaries);
}

} // namespace Ui
