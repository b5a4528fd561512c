/*
 * Decides which records of the source model show, in which order and under which group rows. A
 * rebuild runs four steps whose order matters: collectPassing lists record numbers, sortPassing
 * orders them, buildGroups marks runs of equal values as ranges of that list, and buildEntries
 * flattens the open groups into table rows. With no filter, sorting or grouping in effect, the
 * model is an identity: rows equal source rows and the lists are bypassed. Cell values stay in the
 * source; reads and edits reach it through sourceIndex.
 */
#include "Platform/Ui/Grid/Table/GridGroupingModel.h"

#include <QLocale>

#include <QDateTime>
#include <algorithm>

#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Data/Dataset/NullText.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/GridExpression.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

namespace {

bool isCheckColumn(const GridColumn *column)
{
    return column && column->showsCheckBox();
}

// A value as grouping compares it: dates without their time when the view groups by date.
QVariant groupingValue(const QVariant &value, bool byDate)
{
    // 09:00 and 14:30 of the same day both become midnight, so they compare as equal and sorting
    // by the next key decides between them.
    if (byDate && value.metaType().id() == QMetaType::QDateTime)
        return QDateTime(value.toDateTime().date(), QTime(0, 0));
    return value;
}

} // namespace

GridGroupingModel::GridGroupingModel(GridTableView *view, Data::DatasetModel *source)
    : QAbstractTableModel(view), m_view(view), m_source(source)
{
    connectSource();
}

void GridGroupingModel::connectSource()
{
    // A source reset is passed on in two halves, opened here and closed after the lists are
    // remade. While m_rebuilding is set a reset is already open, so a further one is ignored.
    connect(m_source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (!m_rebuilding)
            beginResetModel();
    });
    connect(m_source, &QAbstractItemModel::modelReset, this, [this] {
        if (m_rebuilding)
            return;
        // The lists are remade before endResetModel, because the views ask for rows and data as
        // soon as that is emitted, and the old record numbers no longer fit the source.
        m_rebuilding = true;
        collectPassing();
        sortPassing();
        buildGroups();
        buildEntries();
        m_rebuilding = false;
        endResetModel();
    });
    // In the identity the row numbers are the source's, so the insertion is forwarded as it is.
    // Otherwise nothing is announced here, and the finished insertion leads to a full rebuild.
    connect(m_source, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex &, int first, int last) {
        if (m_identity)
            beginInsertRows({}, first, last);
    });
    connect(m_source, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_identity)
            endInsertRows();
        else
            rebuild();
    });
    connect(m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        if (m_identity)
            beginRemoveRows({}, first, last);
    });
    // Removing record 2 turns the former record 5 into record 4, so stored record numbers go stale
    // and are rebuilt rather than patched.
    connect(m_source, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (m_identity)
            endRemoveRows();
        else
            rebuild();
    });
    connect(m_source, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                // The destination can be passed on unchanged, since rowsAboutToBeMoved and
                // beginMoveRows count it in the same way.
                if (m_identity)
                    beginMoveRows({}, first, last, {}, to);
            });
    connect(m_source, &QAbstractItemModel::rowsMoved, this, [this] {
        if (m_identity)
            endMoveRows();
        else
            rebuild();
    });
    // A change in one cell is announced for the whole row, because an expression column may depend
    // on the changed field. The lists are not touched here, so an edited record keeps its place
    // until the next rebuild.
    connect(m_source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                const int columns = columnCount();
                if (columns == 0)
                    return;
                if (m_identity) {
                    emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columns - 1), roles);
                    return;
                }
                for (int source = topLeft.row(); source <= bottomRight.row(); ++source) {
                    const int row = rowOfSource(source);
                    // A record that is filtered out or lies in a collapsed group has row -1 and
                    // nothing to repaint.
                    if (row >= 0)
                        emit dataChanged(index(row, 0), index(row, columns - 1), roles);
                }
            });
}

// Remakes all lists inside a model reset, so row numbers and indexes taken before the call are
// stale after it. The flag is raised first and lowered last, which keeps source resets in between
// from opening a second one.
void GridGroupingModel::rebuild()
{
    m_rebuilding = true;
    beginResetModel();
    collectPassing();
    sortPassing();
    buildGroups();
    buildEntries();
    endResetModel();
    m_rebuilding = false;
}

// Fills m_sorted with the passing record numbers, still in source order, and decides m_identity,
// which the later steps and the row mapping depend on.
void GridGroupingModel::collectPassing()
{
    m_sorted.clear();
    // The identity must be off here: rowCount would otherwise report the source's rows instead of
    // the empty list.
    if (m_view->m_rowsWithheld) {
        m_identity = false;
        return;
    }
    const int count = m_source->rowCount();
    // Grid mode turns off sorting, grouping and filtering alike, which leaves the identity.
    const bool ordered = !m_view->m_gridMode && (!m_view->sortedColumns().isEmpty() || !m_view->groupedColumns().isEmpty());
    const bool filtered = !m_view->m_gridMode && (!m_view->m_filter.isEmpty() || !m_view->m_findText.isEmpty());
    m_identity = !ordered && !filtered;
    if (m_identity)
        return;
    m_sorted.reserve(count);
    // Sorting or grouping alone still needs the complete list of records to rearrange.
    if (!filtered) {
        for (int row = 0; row < count; ++row)
            m_sorted.push_back(row);
        return;
    }
    Data::Dataset *dataset = m_source->dataSet();
    struct Condition {
        Data::Field *field;
        const GridFilterCondition *condition;
    };
    std::vector<Condition> conditions;
    // Fields are looked up once instead of for each row. A condition whose field is not found is
    // kept with a null field, which fails the rows tested against it.
    for (const GridFilterCondition &condition : m_view->m_filter)
        conditions.push_back({dataset ? dataset->findField(condition.fieldName) : nullptr, &condition});
    // The find text is sought only in visible columns that allow it and have a field.
    std::vector<Data::Field *> searched;
    if (!m_view->m_findText.isEmpty())
        for (const GridColumn *column : m_view->m_columns)
            if (column->visible && column->findPanelSearch)
                if (Data::Field *field = m_view->fieldOf(column))
                    searched.push_back(field);
    const QStringList words = m_view->m_findText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The row being typed stays in view until it is posted: a new row matches no find text
    // before its first key, and a row whose text is being changed must not vanish mid-word.
    const bool typing = dataset && (dataset->state() == Data::DatasetState::Insert || dataset->state() == Data::DatasetState::Edit);
    const int typedRow = typing ? dataset->currentRow() : -1;
    for (int row = 0; row < count; ++row) {
        if (row == typedRow) {
            m_sorted.push_back(row);
            continue;
        }
        bool passes = true;
        for (const Condition &c : conditions) {
            if (!c.field) {
                passes = false;
                break;
            }
            const QString text = dataset->displayTextAt(row, c.field);
            passes = c.condition->contains ? text.contains(c.condition->values.value(0), Qt::CaseInsensitive)
                                           : c.condition->values.contains(text);
            if (!passes)
                break;
        }
        // Every word has to be found, but not in the same column: "red steel" passes a row with
        // Red in one column and Steel plate in another. With no column to search, any_of is false
        // and a single word is enough to drop the row.
        for (const QString &word : words) {
            if (!passes)
                break;
            passes = std::any_of(searched.begin(), searched.end(), [&](Data::Field *field) {
                return dataset->displayTextAt(row, field).contains(word, Qt::CaseInsensitive);
            });
        }
        if (passes)
            m_sorted.push_back(row);
    }
}

// Orders m_sorted by the grouped columns first and the other sorted columns after them. Grouping
// depends on this: buildGroups only compares neighbouring rows, so equal group values have to be
// adjacent.
void GridGroupingModel::sortPassing()
{
    if (m_identity)
        return;
    Data::Dataset *dataset = m_source->dataSet();
    struct Key {
        std::vector<QVariant> values;
        bool descending;
    };
    std::vector<Key> keys;
    const int count = m_source->rowCount();
    auto addKey = [&](const GridColumn *column, bool byDate) {
        Data::Field *field = m_view->fieldOf(column);
        if (!field || !dataset)
            return;
        // The values are indexed by record number, not by position, hence the size of the whole
        // source. The sort can then move numbers about in m_sorted while the keys stay where they
        // are.
        Key key{std::vector<QVariant>(count), column->sortOrder() == GridSortOrder::Descending};
        for (int row : m_sorted)
            key.values[row] = groupingValue(dataset->valueAt(row, field), byDate);
        keys.push_back(std::move(key));
    };
    for (const GridColumn *column : m_view->groupedColumns())
        addKey(column, m_view->options.groupByDate);
    // A grouped column already has its key, with its own direction, so it is not added a second
    // time.
    for (const GridColumn *column : m_view->sortedColumns())
        if (column->groupIndex() < 0)
            addKey(column, false);
    if (keys.empty())
        return;
    // Records with equal keys keep their source order, because the sort is stable.
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [&keys](int a, int b) {
        for (const Key &key : keys) {
            const int order = Data::CompareValues(key.values[a], key.values[b]);
            // Descending turns the test around rather than negating the result. Equal values move
            // on to the next key and in the end return false, as the sort requires of its
            // comparison.
            if (order != 0)
                return key.descending ? order > 0 : order < 0;
        }
        return false;
    });
}

// Gives the text that buildGroups compares between neighbouring rows and puts into the group keys.
// Nulls, blank texts and a missing field or dataset all give an empty string and so count as the
// same value.
QString GridGroupingModel::groupValueText(int level, int record) const
{
    const GridColumn *column = m_view->groupedColumns().value(level);
    Data::Field *field = m_view->fieldOf(column);
    Data::Dataset *dataset = m_source->dataSet();
    if (!field || !dataset)
        return {};
    if (m_view->options.groupByDate && Data::IsDateTimeType(field->dataType())) {
        const QVariant value = dataset->valueAt(record, field);
        return value.isNull() ? QString() : QLocale().toString(value.toDateTime().date(), QLocale::ShortFormat);
    }
    const QString text = dataset->displayTextAt(record, field);
    // Blanks are no value: one group with the rows that have none.
    return text.trimmed().isEmpty() ? QString() : text;
}

QString GridGroupingModel::groupShownText(int level, int record, const QString &value) const
{
    // The rows are grouped by their values; a lookup column's group is captioned with the text
    // its cells show.
    const GridColumn *column = m_view->groupedColumns().value(level);
    Data::Field *field = m_view->fieldOf(column);
    Data::Dataset *dataset = m_source->dataSet();
    QString text;
    // Only the caption changes here; without a lookup text the grouping value itself is shown.
    if (column && column->repositoryItem && field && dataset && column->repositoryItem->lookupText(dataset->valueAt(record, field), text))
        return text;
    return value;
}

// Makes one pass over the sorted records and opens a group wherever a value differs from the row
// before. A group covers the positions from begin up to, but not including, end: the values A A B
// give A the range 0 to 2 and B the range 2 to 3.
void GridGroupingModel::buildGroups()
{
    m_groups.clear();
    m_topGroups.clear();
    if (m_identity)
        return;
    const QList<GridColumn *> grouped = m_view->groupedColumns();
    // open[level] is the group being filled at that level.
    std::vector<int> open(grouped.size(), -1);
    std::vector<QString> values(grouped.size());
    for (int position = 0; position < int(m_sorted.size()); ++position) {
        const int record = m_sorted[position];
        bool changed = false;
        for (int level = 0; level < grouped.size(); ++level) {
            const QString value = groupValueText(level, record);
            // Once an outer level has changed, the inner levels open new groups even for an equal
            // value: going from Steel, Red to Wood, Red starts a new Red under Wood.
            if (!changed && open[level] >= 0 && value == values[level])
                continue;
            changed = true;
            // A change at this level also ends the groups open below it, since they cannot reach
            // beyond their parent.
            for (int deeper = level; deeper < grouped.size(); ++deeper)
                if (open[deeper] >= 0)
                    m_groups[open[deeper]].end = position;
            Group group;
            group.level = level;
            // Levels are handled from the outside in, so open[level - 1] already holds the group
            // this row belongs to.
            group.parent = level > 0 ? open[level - 1] : -1;
            group.begin = position;
            // The key joins the values of all levels down to this one, so Red under Steel and Red
            // under Wood expand separately. Expansion is remembered by key because group ids are
            // given anew at each rebuild.
            group.key = (group.parent >= 0 ? m_groups[group.parent].key + QChar(0x1f) : QString()) + value;
            // The rows without the column's value are a group named by what they lack ("No
            // Material"), as the totals, charts and reports name it.
            const QString shown = groupShownText(level, record, value);
            group.text = shown.trimmed().isEmpty() ? Data::NoValueText(grouped[level]->shownCaption())
                                                   : grouped[level]->shownCaption() + QStringLiteral(" : ") + shown;
            // Groups refer to each other by index, not by pointer, as push_back may move the
            // vector's elements.
            const int id = int(m_groups.size());
            m_groups.push_back(group);
            if (group.parent >= 0)
                m_groups[group.parent].children.push_back(id);
            else
                m_topGroups.push_back(id);
            open[level] = id;
            values[level] = value;
        }
    }
    // No later row closes the groups still open after the last record, so they end with the list.
    for (int id : open)
        if (id >= 0)
            m_groups[id].end = int(m_sorted.size());
}

// Adds the group's own row and, if it is open, what lies beneath it. An entry holds either a group
// with source -1 or a record with group -1; the row mapping tells them apart by that.
void GridGroupingModel::appendGroupEntries(int group)
{
    m_entries.push_back({-1, group});
    const Group &g = m_groups[group];
    // A collapsed group adds nothing more, but the state of its subgroups stays in m_expanded and
    // applies again once it opens. A group never opened or closed on its own follows the default.
    if (!m_expanded.value(g.key, m_defaultExpanded))
        return;
    if (!g.children.empty()) {
        for (int child : g.children)
            appendGroupEntries(child);
        return;
    }
    // Only the innermost groups list records; an outer group spans the same positions as its
    // children, so listing them there too would show the records twice.
    for (int position = g.begin; position < g.end; ++position)
        m_entries.push_back({m_sorted[position], -1});
}

void GridGroupingModel::buildEntries()
{
    m_entries.clear();
    m_sourceToEntry.clear();
    if (m_identity)
        return;
    // There are no groups either when no column is grouped or when no record passes; both cases
    // give a plain list.
    if (m_groups.empty()) {
        m_entries.reserve(m_sorted.size());
        for (int record : m_sorted)
            m_entries.push_back({record, -1});
    } else {
        for (int group : m_topGroups)
            appendGroupEntries(group);
    }
    // This is the way back from record to row. The entries group, record 4, record 1 set place 4
    // to row 1 and place 1 to row 2; records without a row keep -1.
    m_sourceToEntry.assign(m_source->rowCount(), -1);
    for (int row = 0; row < int(m_entries.size()); ++row)
        if (m_entries[row].source >= 0 && m_entries[row].source < int(m_sourceToEntry.size()))
            m_sourceToEntry[m_entries[row].source] = row;
}

bool GridGroupingModel::isGroupRow(int row) const
{
    return !m_identity && row >= 0 && row < int(m_entries.size()) && m_entries[row].group >= 0;
}

int GridGroupingModel::groupLevel(int row) const
{
    return isGroupRow(row) ? m_groups[m_entries[row].group].level : -1;
}

// Gives -1 for a group row as well as for a row out of range, so callers can test both at once.
int GridGroupingModel::sourceRow(int row) const
{
    if (m_identity)
        return row >= 0 && row < m_source->rowCount() ? row : -1;
    return row >= 0 && row < int(m_entries.size()) ? m_entries[row].source : -1;
}

int GridGroupingModel::rowOfSource(int sourceRow) const
{
    if (m_identity)
        return sourceRow >= 0 && sourceRow < m_source->rowCount() ? sourceRow : -1;
    return sourceRow >= 0 && sourceRow < int(m_sourceToEntry.size()) ? m_sourceToEntry[sourceRow] : -1;
}

QString GridGroupingModel::groupText(int row) const
{
    return isGroupRow(row) ? m_groups[m_entries[row].group].text : QString();
}

// Reads the range in m_sorted rather than the entries, so the records of collapsed groups and of
// all subgroups are included.
QList<int> GridGroupingModel::groupRecords(int row) const
{
    QList<int> records;
    if (!isGroupRow(row))
        return records;
    const Group &g = m_groups[m_entries[row].group];
    for (int position = g.begin; position < g.end; ++position)
        records << m_sorted[position];
    return records;
}

const std::vector<int> &GridGroupingModel::passingRecords() const
{
    if (m_identity) {
        // The identity keeps no list of its own; one is made for the callers that want it.
        auto &all = const_cast<GridGroupingModel *>(this)->m_sorted;
        const int count = m_source->rowCount();
        // Comparing sizes is enough: in the identity the list is either empty or counts up from 0,
        // as collectPassing clears it before choosing the mode.
        if (int(all.size()) != count) {
            all.resize(count);
            for (int row = 0; row < count; ++row)
                all[row] = row;
        }
    }
    return m_sorted;
}

// Counts records, including those in collapsed groups, whereas rowCount counts table rows and
// includes the group rows.
int GridGroupingModel::passingCount() const
{
    return m_identity ? m_source->rowCount() : int(m_sorted.size());
}

void GridGroupingModel::setExpanded(int row, bool expanded)
{
    if (!isGroupRow(row))
        return;
    m_expanded[m_groups[m_entries[row].group].key] = expanded;
    // This repeats filtering and sorting too and resets the model, so the row passed in may mean
    // something else afterwards.
    rebuild();
}

bool GridGroupingModel::isExpanded(int row) const
{
    return isGroupRow(row) && m_expanded.value(m_groups[m_entries[row].group].key, m_defaultExpanded);
}

// Marks as open each group on the path from the top level down to the record. It changes only the
// remembered states: the rows appear with the next rebuild, which is due when this returns true. A
// record that is filtered out, or whose groups are all open already, gives false.
bool GridGroupingModel::openGroupsOf(int record)
{
    if (m_groups.empty())
        return false;
    const auto at = std::find(m_sorted.cbegin(), m_sorted.cend(), record);
    if (at == m_sorted.cend())
        return false;
    const int position = int(at - m_sorted.cbegin());
    bool opened = false;
    const std::vector<int> *level = &m_topGroups;
    while (level && !level->empty()) {
        const auto group = std::find_if(level->cbegin(), level->cend(), [&](int id) {
            // Sibling ranges do not overlap, so at most one group of a level holds the position.
            return m_groups[id].begin <= position && position < m_groups[id].end;
        });
        if (group == level->cend())
            break;
        const Group &g = m_groups[*group];
        if (!m_expanded.value(g.key, m_defaultExpanded)) {
            m_expanded[g.key] = true;
            opened = true;
        }
        level = &g.children;
    }
    return opened;
}

void GridGroupingModel::setAllExpanded(bool expanded)
{
    // Dropping the single states lets the new default hold for every group, including those that
    // first appear in a later rebuild.
    m_expanded.clear();
    m_defaultExpanded = expanded;
    rebuild();
}

int GridGroupingModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_identity ? m_source->rowCount() : int(m_entries.size());
}

int GridGroupingModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_source->columnCount();
}

// Only rows are mapped, columns are the same on both sides. A group row gives an invalid index,
// which the callers treat as having no cell.
QModelIndex GridGroupingModel::sourceIndex(const QModelIndex &index) const
{
    const int source = sourceRow(index.row());
    return source >= 0 ? m_source->index(source, index.column()) : QModelIndex();
}

// The order of the checks matters. Group rows and expression columns are answered first, as
// neither reads its value from a source cell; then the column's own settings get their turn, and
// what they leave open is answered by the source.
QVariant GridGroupingModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isGroupRow(index.row())) {
        // The caption is given to the first visible column only, so that it appears once in the
        // row; the other cells stay empty.
        if (role == Qt::DisplayRole && index.column() == m_view->firstVisibleColumn())
            return groupText(index.row());
        return {};
    }
    const GridColumn *column = m_view->column(index.column());
    if (column && !column->expression.isEmpty())
        return expressionData(index.row(), column, role);
    const QModelIndex source = sourceIndex(index);
    if (!source.isValid())
        return {};
    if (isCheckColumn(column)) {
        if (role == Qt::CheckStateRole) {
            const QVariant value = m_source->data(source, Qt::EditRole);
            // The checked value is converted to the type of the stored one before comparing, so a
            // setting of another type can still match. Whatever does not match shows as unchecked;
            // there is no third state.
            return Data::SameValue(Data::ConvertValue(column->checkedValue(), Data::FieldTypeOfMetaType(value.metaType())), value)
                       ? Qt::Checked
                       : Qt::Unchecked;
        }
        // The box stands for the value, so no text is drawn beside it.
        if (role == Qt::DisplayRole)
            return {};
    }
    if (role == Qt::DecorationRole)
        if (const GridIconSetRule *rule = m_view->iconSetRuleOf(column))
            return rule->iconFor(m_source->data(source, Qt::EditRole));
    if (role == Qt::TextAlignmentRole && column && column->properties.horzAlignment)
        return QVariant(column->properties.horzAlignment | Qt::AlignVCenter);
    // A column whose editor masks its characters shows a mask of fixed length, not the value.
    if (role == Qt::DisplayRole && column && column->repositoryItem && column->repositoryItem->echoMode != QLineEdit::Normal)
        return m_source->data(source, Qt::EditRole).toString().isEmpty() ? QString() : QString(8, QChar(0x25CF));
    // A lookup column shows the list's text of its key, as its editor does.
    if (role == Qt::DisplayRole && column && column->repositoryItem)
        if (QString text; column->repositoryItem->lookupText(m_source->data(source, Qt::EditRole), text))
            return text;
    // Each colour counts only if it is valid; a style with just a text colour leaves the
    // background to the source.
    if (column && column->contentStyle.isSet()) {
        if (role == Qt::BackgroundRole && column->contentStyle.color.isValid())
            return column->contentStyle.color;
        if (role == Qt::ForegroundRole && column->contentStyle.textColor.isValid())
            return column->contentStyle.textColor;
    }
    return m_source->data(source, role);
}

QVariant GridGroupingModel::expressionData(int row, const GridColumn *column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // The expression is evaluated for the record behind the row, since table rows and records
        // differ once the view sorts or groups.
        const QVariant value = EvaluateGridExpression(column->expression, m_view->dataSet(), m_view->recordIndexOf(row));
        if (role == Qt::EditRole || !value.isValid())
            return value;
        // The shown text is rounded to two decimals in the locale's format, so 3.14159 shows 3.14
        // where the point is the decimal sign, while the edit role returns the unrounded value.
        return column->valueType == QStringLiteral("Float") ? QLocale().toString(value.toDouble(), 'f', 2) : value.toString();
    }
    case Qt::TextAlignmentRole:
        return column->properties.horzAlignment ? QVariant(column->properties.horzAlignment | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant GridGroupingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        if (const GridColumn *column = m_view->column(section); column && column->headerAlignment)
            return QVariant(column->headerAlignment | Qt::AlignVCenter);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (const GridColumn *column = m_view->column(section))
            return column->shownCaption();
    // Columns without an alignment of their own, and all other roles, are answered by the source.
    return m_source->headerData(section, orientation, role);
}

Qt::ItemFlags GridGroupingModel::flags(const QModelIndex &index) const
{
    if (isGroupRow(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The source's flags come first and editing is only ever taken away from them, so a cell the
    // source holds read-only stays so whatever the column's options say.
    Qt::ItemFlags flags = m_source->flags(sourceIndex(index));
    const GridColumn *column = m_view->column(index.column());
    if (!column || !column->properties.editing || !m_view->options.editing || !column->expression.isEmpty())
        flags &= ~Qt::ItemIsEditable;
    // A check column gives up its editor for a box the user can toggle. The source is asked again
    // because the editable flag has just been removed from the local copy.
    if (isCheckColumn(column)) {
        flags &= ~Qt::ItemIsEditable;
        if (column->properties.editing && m_view->options.editing && (m_source->flags(sourceIndex(index)) & Qt::ItemIsEditable))
            flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool GridGroupingModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const GridColumn *column = m_view->column(index.column());
    const QModelIndex source = sourceIndex(index);
    // Group rows have no source cell, so a write to them is refused.
    if (!source.isValid() || !column)
        return false;
    if (role == Qt::CheckStateRole && isCheckColumn(column)) {
        // Only Qt::Checked counts as checked; a partial state would store the unchecked value.
        const bool checked = value.toInt() == Qt::Checked;
        if (!m_source->setData(source, checked ? column->checkedValue() : column->uncheckedValue(), Qt::EditRole))
            return false;
        // Such a column submits the record with the click itself; otherwise the change waits for
        // the next submit.
        if (column->checkPostsAtOnce())
            m_source->submit();
        return true;
    }
    return m_source->setData(source, value, role);
}

bool GridGroupingModel::submit()
{
    // The table submits when its current row changes; a change the view makes to follow the
    // dataset (to the row it is inserting, say) is no leaving of an edited row.
    if (m_view && m_view->m_syncing)
        return true;
    return m_source->submit();
}

void GridGroupingModel::revert()
{
    m_source->revert();
}

} // namespace Ui
