// The rebuild of a pivot: its groups and the summaries of its cells from the dataset's rows.
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <memory>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Ui/Pivot/PivotModel.h"
#include "Platform/Ui/Pivot/PivotPrefilter.h"
#include "Platform/Sys/Program/VdError.h"

namespace Ui {

namespace {

// A group value reduced to what tells groups apart: nothing, a number or a text.
struct ValueKey {
    quint8 kind = 0; // 0 null, 1 number, 2 text
    double number = 0;
    QString text;
    bool operator==(const ValueKey &other) const
    {
        return kind == other.kind && (kind == 2 ? text == other.text : number == other.number);
    }
};

// Numbers of different types meet as doubles, so an int 3 and a double 3.0 share a group, while
// the text "3" stays apart by its kind. A date counts as its Julian day and a date with time as
// its milliseconds since the epoch, so equal instants in different time zones are one group.
ValueKey keyOf(const QVariant &value)
{
    if (value.isNull()) // an invalid variant is null too
        return {};
    switch (value.typeId()) {
    case QMetaType::QString: return {2, 0, value.toString()};
    case QMetaType::Bool: return {1, value.toBool() ? 1.0 : 0.0, {}};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: return {1, value.toDouble(), {}};
    case QMetaType::QDate: return {1, double(value.toDate().toJulianDay()), {}};
    case QMetaType::QDateTime: return {1, double(value.toDateTime().toMSecsSinceEpoch()), {}};
    default: return {2, 0, value.toString()};
    }
}

// The parent's id is part of the key because the same value under two parents makes two groups:
// 2023 under North is not 2023 under South.
struct GroupKey {
    int parent;
    ValueKey value;
    bool operator==(const GroupKey &other) const { return parent == other.parent && value == other.value; }
};

size_t qHash(const GroupKey &key, size_t seed = 0)
{
    const size_t value = key.value.kind == 2 ? ::qHash(key.value.text) : ::qHash(key.value.number);
    return qHashMulti(seed, key.parent, key.value.kind, value);
}

// The leading letter keeps the kinds apart: the number 5 gives n5, the text 5 gives s5 and a null
// gives 0. Seventeen significant digits are enough to tell two different doubles apart.
QString pathPart(const ValueKey &key)
{
    switch (key.kind) {
    case 1: return QStringLiteral("n") + QString::number(key.number, 'g', 17);
    case 2: return QStringLiteral("s") + key.text;
    default: return QStringLiteral("0");
    }
}

QString groupText(const PivotField *field, const Data::Field *datasetField, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (!field->displayFormat().isEmpty()) {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        // A text such as "12" converts to a number too, but the type check keeps the number format
        // off it.
        if (isNumber && value.typeId() != QMetaType::QString)
            return Data::FormatFloat(field->displayFormat(), number);
    }
    if (field->valueType() == Data::FieldType::Unknown && datasetField)
        return datasetField->displayTextOf(value);
    switch (value.typeId()) {
    case QMetaType::QDate: return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime: return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::Double: return QLocale().toString(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

// One tree of groups (rows or columns) as the dataset's rows are read: each row finds or makes
// its group at every level. Rows of one group often come together, so each level first tries
// the group of the row before.
class GroupTreeBuilder {
public:
    // The group list must already hold its root at index 0, as clearResult leaves it. The list of
    // levels is kept by reference, so it has to outlive the builder and stay unchanged.
    GroupTreeBuilder(std::deque<PivotGroup> &groups, const QList<PivotField *> &levels, Data::Dataset *dataset)
        : m_groups(groups), m_levels(levels), m_dataset(dataset)
    {
        for (const PivotField *field : levels)
            m_datasetFields.push_back(dataset ? dataset->findField(field->fieldName()) : nullptr);
        m_last.resize(size_t(levels.size()));
    }

    // Walks from the root (id 0) down one group per level and returns the id of the deepest one;
    // with no fields in the area that is the root itself.
    int leafOf(int row)
    {
        int parent = 0;
        for (int level = 0; level < m_levels.size(); ++level) {
            QVariant value = m_dataset->valueAt(row, m_datasetFields[size_t(level)]);
            if (m_levels.at(level)->valueType() != Data::FieldType::Unknown)
                value = Data::ConvertValue(value, m_levels.at(level)->valueType());
            Last &last = m_last[size_t(level)];
            ValueKey key = keyOf(value);
            // The parent has to match as well: after a row North 2023, the row South 2023 has the
            // same value at the second level but another parent, so the remembered group must not
            // be reused.
            if (last.group >= 0 && last.parent == parent && last.key == key) {
                parent = last.group;
                continue;
            }
            GroupKey groupKey{parent, std::move(key)};
            auto found = m_index.constFind(groupKey);
            const int id = found != m_index.cend() ? found.value() : make(parent, level, groupKey, value);
            // The key can be moved out here because the index holds its own copy. The old parent
            // is still needed for this entry, so parent advances only afterwards.
            last = {parent, id, std::move(groupKey.value)};
            parent = id;
        }
        return parent;
    }

private:
    struct Last {
        int parent = -1;
        int group = -1;
        ValueKey key;
    };

    // The id is the group's position in the deque, which is what lets ids index m_groups. Adding
    // at the end of a deque does not move its elements, so the parent and child pointers stay
    // valid as the tree grows; a vector would break them.
    int make(int parent, int level, const GroupKey &key, const QVariant &value)
    {
        const int id = int(m_groups.size());
        PivotGroup &group = m_groups.emplace_back();
        group.value = value;
        group.text = groupText(m_levels.at(level), m_datasetFields[size_t(level)], value);
        group.level = level;
        group.id = id;
        group.parent = &m_groups[size_t(parent)];
        // Built from values and not from ids, so the same values give the same path in whatever
        // order the rows are read: 2023 under North is sNorth, the separator and n2023.
        group.path = (parent == 0 ? QString() : group.parent->path + QChar(0x1f)) + pathPart(key.value);
        group.parent->children.push_back(&group);
        m_index.insert(key, id);
        return id;
    }

    std::deque<PivotGroup> &m_groups;
    const QList<PivotField *> &m_levels;
    Data::Dataset *m_dataset;
    std::vector<const Data::Field *> m_datasetFields;
    std::vector<Last> m_last;
    QHash<GroupKey, int> m_index;
};

// Dense leaf cells while they are few enough, else a hash of them.
constexpr qint64 DenseCellLimit = 1 << 22;

} // namespace

// Leaves one root in each tree, which the builders and the walk over the ancestors count on.
// Pointers to groups of the previous result are invalid afterwards.
void PivotModel::clearResult()
{
    m_rowGroups.clear();
    m_columnGroups.clear();
    m_rowGroups.emplace_back();
    m_columnGroups.emplace_back();
    m_cellIndex.clear();
    m_cells.clear();
    m_customValues.clear();
    m_sourceRows = 0;
}

// Each row is added once, to its leaf cell. Totals come from merging leaf cells, so their cost
// follows the number of leaf cells and not that of rows. An early return leaves the empty result
// of clearResult.
void PivotModel::aggregate()
{
    clearResult();
    m_prefilterError.clear();
    Data::Dataset *dataset = m_source ? m_source->dataSet() : nullptr;
    if (!dataset || !dataset->isActive() || m_fields.isEmpty())
        return;
    std::unique_ptr<PivotPrefilter> compiled;
    try {
        compiled = std::make_unique<PivotPrefilter>(m_prefilter, dataset, m_fields);
    } catch (const VdError &error) {
        // A filter that cannot be compiled leaves the pivot empty with the message kept, rather
        // than showing unfiltered figures.
        m_prefilterError = error.message();
        return;
    }
    const PivotPrefilter &prefilter = *compiled;

    // First the groups of every row, then its values into the cell of its two leaf groups.
    GroupTreeBuilder rows(m_rowGroups, m_rowFields, dataset);
    GroupTreeBuilder columns(m_columnGroups, m_columnFields, dataset);
    const int count = dataset->recordCount();
    // The two vectors run in parallel: entries at the same position belong to the same row. A
    // rejected row is skipped before leafOf, so it makes no group without values.
    std::vector<int> passing;
    std::vector<std::pair<int, int>> leaves;
    passing.reserve(size_t(count));
    leaves.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        if (!prefilter.passes(row))
            continue;
        passing.push_back(row);
        leaves.emplace_back(rows.leafOf(row), columns.leafOf(row));
    }
    m_sourceRows = qint64(passing.size());
    if (passing.empty())
        return;

    // Data fields that read the same dataset field read it once.
    const int dataCount = int(m_dataFields.size());
    // With Amount, Amount and Quantity as data fields, sourceFields holds Amount and Quantity and
    // sourceOf is 0, 0, 1.
    std::vector<const Data::Field *> sourceFields;
    std::vector<int> sourceOf;
    for (const PivotField *field : std::as_const(m_dataFields)) {
        const Data::Field *source = dataset->findField(field->fieldName());
        auto at = std::find(sourceFields.begin(), sourceFields.end(), source);
        if (at == sourceFields.end())
            at = sourceFields.insert(sourceFields.end(), source);
        sourceOf.push_back(int(at - sourceFields.begin()));
    }

    const qint64 rowGroupCount = qint64(m_rowGroups.size());
    const qint64 columnGroupCount = qint64(m_columnGroups.size());
    // Inner groups and the roots count too, since the table is indexed by group id. 2000 by 2000
    // groups need 4,000,000 slots, within the limit of 4,194,304; 3000 by 2000 go to the hash.
    const bool dense = rowGroupCount * columnGroupCount <= DenseCellLimit;
    std::vector<int> denseIndex(dense ? size_t(rowGroupCount * columnGroupCount) : 0, -1);
    QHash<quint64, int> sparseIndex;
    std::vector<PivotSummary> leafCells;
    std::vector<std::pair<int, int>> leafOwners;
    // Returns a block number, not an index into leafCells. A block holds one summary per data
    // field, and still one when there are no data fields, so that it is never empty.
    const auto newLeafCell = [&](int rowLeaf, int columnLeaf) {
        leafOwners.emplace_back(rowLeaf, columnLeaf);
        leafCells.resize(leafCells.size() + size_t(std::max(dataCount, 1)));
        return int(leafOwners.size()) - 1;
    };
    const auto leafCell = [&](int rowLeaf, int columnLeaf) {
        if (dense) {
            int &slot = denseIndex[size_t(rowLeaf * columnGroupCount + columnLeaf)];
            if (slot < 0)
                slot = newLeafCell(rowLeaf, columnLeaf);
            return slot;
        }
        // The row id takes the upper 32 bits and the column id the lower; m_cellIndex uses keys of
        // the same form, which runCustomSummaries takes apart again.
        const quint64 key = (quint64(quint32(rowLeaf)) << 32) | quint32(columnLeaf);
        auto found = sparseIndex.constFind(key);
        if (found != sparseIndex.cend())
            return found.value();
        const int made = newLeafCell(rowLeaf, columnLeaf);
        sparseIndex.insert(key, made);
        return made;
    };
    std::vector<QVariant> values(sourceFields.size());
    for (size_t i = 0; i < passing.size(); ++i) {
        const int block = leafCell(leaves[i].first, leaves[i].second);
        for (size_t s = 0; s < sourceFields.size(); ++s) {
            values[s] = dataset->valueAt(passing[i], sourceFields[s]);
        }
        // Taken only after leafCell, which may grow leafCells and move its storage.
        PivotSummary *cells = &leafCells[size_t(block) * size_t(std::max(dataCount, 1))];
        for (int d = 0; d < dataCount; ++d) {
            const PivotField *field = m_dataFields.at(d);
            const QVariant &value = values[size_t(sourceOf[size_t(d)])];
            // Converted per data field and not at the read, because fields that share one read may
            // ask for different types.
            cells[d].add(field->valueType() == Data::FieldType::Unknown ? value : Data::ConvertValue(value, field->valueType()));
        }
    }

    // Every leaf cell counts in the cells of all its row and column ancestors.
    const size_t width = size_t(std::max(dataCount, 1));
    // Both walks start at the leaf itself and include the root, so a leaf two levels down in the
    // rows and one in the columns adds to 3 * 2 = 6 cells. A row lies in exactly one leaf cell, so
    // no cell takes it twice.
    for (size_t leaf = 0; leaf < leafOwners.size(); ++leaf) {
        for (const PivotGroup *row = &m_rowGroups[size_t(leafOwners[leaf].first)]; row; row = row->parent) {
            for (const PivotGroup *column = &m_columnGroups[size_t(leafOwners[leaf].second)]; column; column = column->parent) {
                const quint64 key = (quint64(quint32(row->id)) << 32) | quint32(column->id);
                auto found = m_cellIndex.find(key);
                if (found == m_cellIndex.end()) {
                    found = m_cellIndex.insert(key, int(m_cells.size() / width));
                    m_cells.resize(m_cells.size() + width);
                }
                PivotSummary *target = &m_cells[size_t(found.value()) * width];
                const PivotSummary *source = &leafCells[leaf * width];
                for (size_t d = 0; d < size_t(dataCount); ++d)
                    target[d].merge(source[d]);
            }
        }
    }
    // Sorting moves only the child pointers, so the ids and the cell keys made from them still
    // hold. Custom summaries run last so that their handlers meet the groups in final order.
    sortGroups(m_rowGroups, m_rowFields);
    sortGroups(m_columnGroups, m_columnFields);
    runCustomSummaries();
}

void PivotModel::sortGroups(std::deque<PivotGroup> &groups, const QList<PivotField *> &levels)
{
    for (PivotGroup &group : groups) {
        if (group.children.empty())
            continue;
        const bool descending = levels.value(group.level + 1) && levels.at(group.level + 1)->sortOrder() == Qt::DescendingOrder;
        // Descending turns the comparison round instead of reversing the result, so equal values
        // keep their order of first appearance in both directions.
        std::stable_sort(group.children.begin(), group.children.end(), [descending](const PivotGroup *a, const PivotGroup *b) {
            const int order = Data::CompareValues(a->value, b->value);
            return descending ? order > 0 : order < 0;
        });
        for (size_t i = 0; i < group.children.size(); ++i)
            group.children[i]->index = int(i);
    }
}

// The custom values run parallel to m_cells once a data field of type Custom has a handler, and
// stay empty otherwise.
void PivotModel::runCustomSummaries()
{
    const int dataCount = int(m_dataFields.size());
    bool any = false;
    for (const PivotField *field : std::as_const(m_dataFields))
        any = any || (field->summaryType() == PivotSummaryType::Custom && field->customSummary());
    if (!any || dataCount == 0)
        return;
    m_customValues.assign(m_cells.size(), QVariant());
    for (auto it = m_cellIndex.cbegin(); it != m_cellIndex.cend(); ++it) {
        const PivotGroup *row = &m_rowGroups[size_t(it.key() >> 32)];
        const PivotGroup *column = &m_columnGroups[size_t(it.key() & 0xffffffffu)];
        for (int d = 0; d < dataCount; ++d) {
            const PivotField *field = m_dataFields.at(d);
            const size_t at = size_t(it.value()) * size_t(dataCount) + size_t(d);
            if (field->summaryType() != PivotSummaryType::Custom) {
                continue;
            }
            // The summary is a reference into m_cells, so a handler must not keep it beyond the
            // call.
            PivotCustomSummary summary{field, row, column, m_cells[at], m_cells[at].value(PivotSummaryType::Sum)};
            if (field->customSummary())
                field->customSummary()(summary);
            m_customValues[at] = summary.value;
        }
    }
}

} // namespace Ui
