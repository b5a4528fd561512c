/*
 * Keeps the pivot's fields, its ties to the dataset and the latest result, and serves that result
 * as a table model. Changes of fields, source, rows or prefilter go through changed, which only
 * marks the result stale; ensureCurrent rebuilds it from the timer, at the end of an update or
 * when a reader asks. rebuild gathers groups and cells, closes again the groups that were closed
 * and lays them out, whereas opening or closing a group only repeats the layout. Pointers to
 * groups and summaries lead into the model's own containers and must not be kept across a rebuild.
 */
#include "Platform/Ui/Pivot/PivotModel.h"

#include <QFont>
#include <QLocale>
#include <utility>
#include <algorithm>
#include <cmath>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/FilterExpression.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Pivot/PivotPrefilter.h"

namespace Ui {

PivotModel::PivotModel(QObject *parent) : QAbstractTableModel(parent)
{
    // rowRoot and columnRoot return the first element, so each tree needs its root even before the
    // first rebuild.
    m_rowGroups.emplace_back();
    m_columnGroups.emplace_back();
    // Changes of the dataset come in bursts (a refresh, a batch of posts): one rebuild after them.
    m_rebuildTimer.setSingleShot(true);
    // Zero lets the timer fire as soon as control returns to the event loop.
    m_rebuildTimer.setInterval(0);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &PivotModel::ensureCurrent);
}

PivotModel::~PivotModel()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_datasetConnections))
        disconnect(connection);
}

PivotField *PivotModel::createField()
{
    auto *field = new PivotField(this);
    m_fields.append(field);
    connect(field, &PivotField::changed, this, &PivotModel::changed);
    changed();
    return field;
}

void PivotModel::deleteAllFields()
{
    // The lists are emptied before the fields are deleted, so nothing can reach a deleted field
    // through them. With no data fields left, summary returns null until the next rebuild.
    const QList<PivotField *> fields = std::exchange(m_fields, {});
    m_rowFields.clear();
    m_columnFields.clear();
    m_dataFields.clear();
    qDeleteAll(fields);
    changed();
}

QList<PivotField *> PivotModel::areaFields(PivotArea area) const
{
    QList<PivotField *> fields;
    for (PivotField *field : m_fields)
        if (field->area() == area && field->isVisible())
            fields.append(field);
    // The sort is stable, so fields with equal indexes stay in order of creation: indexes 1, 0, 0
    // give the second, the third, then the first.
    std::stable_sort(fields.begin(), fields.end(), [](const PivotField *a, const PivotField *b) { return a->areaIndex() < b->areaIndex(); });
    return fields;
}

void PivotModel::setDataSource(Data::DataSource *source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        // A data source tells when its dataset opens, closes or is replaced.
        connect(m_source, &Data::DataSource::stateChange, this, [this] {
            watch(m_source ? m_source->dataSet() : nullptr);
            changed();
        });
        // The dataset may outlive its source, so its signals are cut off here too.
        connect(m_source, &QObject::destroyed, this, [this] {
            watch(nullptr);
            changed();
        });
    }
    // stateChange tells only of later changes, so the dataset already there is taken up now.
    watch(m_source ? m_source->dataSet() : nullptr);
    changed();
}

void PivotModel::watch(Data::Dataset *dataset)
{
    // m_watched turns null when its dataset is destroyed, so a new dataset at the same address is
    // still connected.
    if (m_watched == dataset)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_datasetConnections))
        disconnect(connection);
    m_datasetConnections.clear();
    m_watched = dataset;
    if (!dataset)
        return;
    // The rows as the dataset's views hear of them; a move of the cursor alone changes nothing.
    m_datasetConnections << connect(dataset, &Data::Dataset::rowsReset, this, &PivotModel::changed)
                         << connect(dataset, &Data::Dataset::rowInserted, this, &PivotModel::changed)
                         << connect(dataset, &Data::Dataset::rowRemoved, this, &PivotModel::changed)
                         << connect(dataset, &Data::Dataset::rowChanged, this, &PivotModel::changed)
                         << connect(dataset, &Data::Dataset::rowMoved, this, &PivotModel::changed)
                         << connect(dataset, &Data::Dataset::afterClose, this, &PivotModel::changed);
}

void PivotModel::setPrefilter(const QString &text)
{
    if (text == m_prefilter)
        return;
    Data::Dataset *dataset = m_source ? m_source->dataSet() : nullptr;
    if (dataset && dataset->isActive()) {
        // Built only for the exception its constructor may throw, and before the assignment, so
        // the old prefilter survives. Without an open dataset the text is accepted unchecked.
        const PivotPrefilter check(text, dataset, m_fields); // refuses a text that does not compile
    }
    m_prefilter = text;
    changed();
}

void PivotModel::beginUpdate()
{
    // Updates nest: two calls need two of endUpdate before the pivot is rebuilt.
    ++m_updateCount;
}

void PivotModel::endUpdate()
{
    // An endUpdate without its beginUpdate is ignored, which keeps the count from going below
    // zero.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount == 0 && m_dirty)
        ensureCurrent();
}

void PivotModel::changed()
{
    m_dirty = true;
    // Starting a running timer restarts it, so many changes in a row end in one rebuild. During an
    // update only the mark is set.
    if (m_updateCount == 0)
        m_rebuildTimer.start();
}

// Does not look at the update count, so a reader who calls it in the middle of an update gets a
// rebuild there and then.
void PivotModel::ensureCurrent()
{
    m_rebuildTimer.stop();
    if (m_dirty)
        rebuild();
}

void PivotModel::rebuild()
{
    // Cleared first, so a change that arrives during the rebuild marks the result stale again.
    // After a failure nothing is tried again until the next change.
    m_dirty = false;
    beginResetModel();
    m_rowFields = areaFields(PivotArea::Row);
    m_columnFields = areaFields(PivotArea::Column);
    m_dataFields = areaFields(PivotArea::Data);
    try {
        aggregate();
    } catch (...) {
        // A custom summary handler failed: the pivot shows nothing rather than half of it.
        clearResult();
        m_layout = PivotLayout();
        // The reset has to be closed before the exception goes on, or attached views would be left
        // waiting in the middle of it.
        endResetModel();
        throw;
    }
    applyExpansion(m_rowGroups, m_collapsedRows);
    applyExpansion(m_columnGroups, m_collapsedColumns);
    m_layout = buildLayout(false, false);
    endResetModel();
    emit rebuilt();
}

void PivotModel::setExpanded(const PivotGroup *group, bool expanded)
{
    if (!group || group->isGrandTotal() || group->expanded == expanded)
        return;
    // Both trees count their ids from 0, so an id alone does not tell the tree. Comparing
    // addresses does: column group 2 is not the object at m_rowGroups[2].
    const bool isRow = size_t(group->id) < m_rowGroups.size() && &m_rowGroups[size_t(group->id)] == group;
    QSet<QString> &collapsed = isRow ? m_collapsedRows : m_collapsedColumns;
    if (expanded)
        collapsed.remove(group->path);
    else
        collapsed.insert(group->path);
    const_cast<PivotGroup *>(group)->expanded = expanded;
    relayout();
}

void PivotModel::expandAll()
{
    // Also forgets closed groups that the present rows do not have, so they come back open.
    m_collapsedRows.clear();
    m_collapsedColumns.clear();
    for (PivotGroup &group : m_rowGroups)
        group.expanded = true;
    for (PivotGroup &group : m_columnGroups)
        group.expanded = true;
    relayout();
}

void PivotModel::applyExpansion(std::deque<PivotGroup> &groups, const QSet<QString> &collapsed)
{
    // The root is always open, whatever the set holds.
    for (PivotGroup &group : groups)
        group.expanded = group.isGrandTotal() || !collapsed.contains(group.path);
}

// Uses the groups and cells as they are; a change that is waiting stays waiting.
void PivotModel::relayout()
{
    beginResetModel();
    m_layout = buildLayout(false, false);
    endResetModel();
}

PivotLayout PivotModel::expandedLayout(bool rows, bool columns)
{
    ensureCurrent();
    // Returns a layout of its own and leaves the shown one alone, but its group pointers are still
    // the model's.
    return buildLayout(rows, columns);
}

int PivotModel::cellBlock(const PivotGroup *row, const PivotGroup *column) const
{
    if (!row || !column)
        return -1;
    // The row id fills the upper 32 bits and the column id the lower: ids 3 and 5 give 3 * 2^32 +
    // 5. A pair with no entry gives -1.
    return m_cellIndex.value((quint64(quint32(row->id)) << 32) | quint32(column->id), -1);
}

const PivotSummary *PivotModel::summary(const PivotGroup *row, const PivotGroup *column, int dataField) const
{
    const int block = cellBlock(row, column);
    if (block < 0 || dataField < 0 || dataField >= m_dataFields.size())
        return nullptr;
    // Blocks lie one after another with one summary per data field: with 3 fields, field 1 of
    // block 4 is at 4 * 3 + 1 = 13.
    return &m_cells[size_t(block) * size_t(m_dataFields.size()) + size_t(dataField)];
}

QVariant PivotModel::cellValue(const PivotGroup *row, const PivotGroup *column, int dataField) const
{
    const PivotSummary *cell = summary(row, column, dataField);
    if (!cell)
        return {};
    const PivotField *field = m_dataFields.at(dataField);
    if (field->summaryType() == PivotSummaryType::Custom && !m_customValues.empty())
        return m_customValues[size_t(cell - m_cells.data())];
    return cell->value(field->summaryType());
}

QString PivotModel::formatValue(const PivotField *field, const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return {};
    // Strings leave before the conversion below, so a text such as "007" keeps its zeros.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber)
        return value.toString();
    // A display format goes before the rules below, for counts as well.
    if (field && !field->displayFormat().isEmpty())
        return Data::FormatFloat(field->displayFormat(), number);
    const bool whole = (field && field->summaryType() == PivotSummaryType::Count) || value.typeId() == QMetaType::LongLong ||
                       value.typeId() == QMetaType::Int || (field && Data::IsIntegerType(field->valueType()));
    const QLocale locale;
    // In a US English locale a whole 1234 shows as 1,234 and a fractional 1234.5 as 1,234.50.
    return whole ? locale.toString(qint64(std::llround(number))) : locale.toString(number, 'f', 2);
}

int PivotModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below a cell, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_layout.rows.size());
}

int PivotModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_layout.columnCount();
}

QVariant PivotModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_layout.rows.size() || index.column() >= m_layout.columnCount())
        return {};
    const PivotLayoutRow &row = m_layout.rows.at(index.row());
    const bool leading = index.column() < m_layout.leadingColumns;
    switch (role) {
    case Qt::DisplayRole: return cellText(m_layout, index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(leading ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::FontRole: {
        // A cell is bold when either its row or its column is a total. PivotGrid::bestFit measures
        // by the same test.
        const bool total = row.kind != PivotCellKind::Cross ||
                           (!leading && m_layout.columns.at(index.column() - m_layout.leadingColumns).kind != PivotCellKind::Cross);
        if (!total)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    default: return {};
    }
}

QVariant PivotModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The view draws its own header of several rows; this is the bottom row's text.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // Looks for the cell that ends on the bottom row: in a header of 3 rows, one at row 1 spanning
    // 2 rows qualifies, and so does one at row 0 spanning all 3.
    for (const PivotHeaderCell &cell : m_layout.header)
        if (cell.row + cell.rowSpan == m_layout.headerRows && section >= cell.column && section < cell.column + cell.columnSpan)
            return cell.text;
    return {};
}

} // namespace Ui
