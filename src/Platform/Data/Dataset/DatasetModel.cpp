/*
 * Presents a dataset to Qt views as a flat table and turns cell edits and cursor moves in the view
 * back into dataset calls. The dataset announces each row change in an about-to/done pair, which
 * is forwarded to the matching begin/end call, while m_rows holds the count the views have been
 * told. m_syncing keeps the view's selection and the dataset's cursor from driving each other in a
 * circle. Edits, posts and moves run through guarded, so dataset errors end as a false result or a
 * signal and do not unwind into Qt.
 */
#include "Platform/Data/Dataset/DatasetModel.h"

#include <QItemSelectionModel>

namespace Data {

namespace {

// Both the editable flag and setData ask this, so a cell is offered and written under one rule. A
// null field, as from a column without one, is never editable.
bool editable(const Dataset *dataset, const Field *field)
{
    return dataset && field && dataset->canModify() && field->fieldKind() == FieldKind::Data && !field->readOnly();
}

} // namespace

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent)
{
    setDataSet(dataset);
}

void DatasetModel::setDataSet(Dataset *dataset)
{
    // The old dataset is cut off first; its later row signals would otherwise change m_rows for
    // rows this model no longer shows.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &Dataset::rowsReset, this, &DatasetModel::reset);
        // QPointer is already cleared when destroyed is emitted, so reset finds no dataset and
        // leaves the model with zero rows.
        connect(dataset, &QObject::destroyed, this, &DatasetModel::reset);
        connect(dataset, &Dataset::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
        // The count changes between the begin and end calls, so views see the old rowCount before
        // the insertion and the new one after it.
        connect(dataset, &Dataset::rowInserted, this, [this] {
            ++m_rows;
            endInsertRows();
        });
        // The flag spans the whole removal: a view may move its current cell and submit at any
        // point between beginRemoveRows and the end of endRemoveRows.
        connect(dataset, &Dataset::rowAboutToBeRemoved, this, [this](int row) {
            m_removingRow = true;
            beginRemoveRows({}, row, row);
        });
        connect(dataset, &Dataset::rowRemoved, this, [this] {
            --m_rows;
            endRemoveRows();
            m_removingRow = false;
        });
        // The dataset gives the position the row has after the move, while Qt wants the row it
        // goes in front of, counted before the move. Moving row 1 to 3 therefore passes 4; moving
        // row 3 to 1 passes 1.
        connect(dataset, &Dataset::rowAboutToBeMoved, this,
                [this](int from, int to) { beginMoveRows({}, from, from, {}, to > from ? to + 1 : to); });
        connect(dataset, &Dataset::rowMoved, this, [this] { endMoveRows(); });
        connect(dataset, &Dataset::rowChanged, this, [this](int row) {
            if (row >= 0 && row < m_rows && !m_columns.isEmpty())
                emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        });
        connect(dataset, &Dataset::currentRowChanged, this, &DatasetModel::onCurrentRowChanged);
    }
    reset();
}

void DatasetModel::setColumnFieldNames(const QStringList &fieldNames)
{
    m_columnFieldNames = fieldNames;
    m_fixedColumns = true;
    reset();
}

void DatasetModel::rebuildColumns()
{
    m_columns.clear();
    // Fixed columns keep their number and places even with the dataset closed or a name not found:
    // a null stands in for the field.
    if (m_fixedColumns) {
        for (const QString &name : m_columnFieldNames)
            m_columns << (m_dataset && m_dataset->isActive() ? m_dataset->findField(name) : nullptr);
        return;
    }
    if (!m_dataset)
        return;
    for (Field *field : m_dataset->fields())
        if (field->visible())
            m_columns << field;
}

void DatasetModel::reset()
{
    // A view that is reset closes its cell editor, and when that editor had the focus the view
    // moves its current cell on; the cell is then put back on the dataset's row. Neither is a
    // leaving of the row, which must not be moved or posted by it.
    const bool wasSyncing = m_syncing;
    m_syncing = m_resetting = true;
    beginResetModel();
    rebuildColumns();
    m_rows = m_dataset && m_dataset->isActive() ? m_dataset->recordCount() : 0;
    endResetModel();
    // The earlier value is restored, not simply false, so a reset that happens inside a running
    // sync stays quiet. Otherwise the cursor is now put back, with m_resetting still set so that a
    // submit caused by it posts nothing.
    m_syncing = wasSyncing;
    if (m_dataset)
        onCurrentRowChanged(m_dataset->currentRow());
    m_resetting = false;
}

Field *DatasetModel::fieldAt(int column) const
{
    // Also null for a field deleted since the columns were built, as the list holds QPointers.
    return column >= 0 && column < m_columns.size() ? m_columns[column].data() : nullptr;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    const Field *field = fieldAt(index.column());
    // The row is checked against the dataset itself, because m_rows only catches up when the done
    // signal of a removal arrives.
    if (!m_dataset || !field || index.row() >= m_dataset->recordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_dataset->displayTextAt(index.row(), field);
    case Qt::EditRole: return m_dataset->valueAt(index.row(), field);
    case Qt::TextAlignmentRole:
        return IsNumericType(field->dataType()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A column without a field falls through to Qt's default header, its one-based section number.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (const Field *field = fieldAt(section))
            return field->displayLabel();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (editable(m_dataset, fieldAt(index.column())))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::guarded(const std::function<void()> &operation)
{
    // True means only that nothing was thrown. AbortError ends silently, VdError is passed on as a
    // message, and other exceptions go through to the caller.
    try {
        operation();
        return true;
    } catch (const AbortError &) {
        return false;
    } catch (const VdError &e) {
        emit errorOccurred(e.message());
        return false;
    }
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Field *field = fieldAt(index.column());
    if (role != Qt::EditRole || !editable(m_dataset, field))
        return false;
    return guarded([&] {
        // The edit must land on the row of the cell, so the cursor goes there first. Record
        // numbers start at 1: row 4 is record 5.
        if (index.row() != m_dataset->currentRow())
            m_dataset->setRecNo(index.row() + 1);
        // A row already in edit or insert state goes on as it is; only a browsing dataset needs
        // edit.
        if (m_dataset->state() == DatasetState::Browse)
            m_dataset->edit();
        field->setValue(value);
    });
}

bool DatasetModel::submit()
{
    // A view submits when its current row goes; when it goes because the dataset is dropping
    // the row (a cancelled insert), posting that row now would store what the user discarded.
    m_submitRefused = false;
    if (m_removingRow || m_resetting)
        return true;
    // Having nothing to post counts as success, so the view may move on.
    if (!m_dataset || (m_dataset->state() != DatasetState::Edit && m_dataset->state() != DatasetState::Insert))
        return true;
    const bool posted = guarded([&] { m_dataset->post(); });
    // A post can fail without throwing, so a dataset still editing afterwards counts as refused
    // too.
    m_submitRefused = !posted || m_dataset->isEditing();
    return !m_submitRefused;
}

void DatasetModel::revert()
{
    if (m_dataset && m_dataset->isActive())
        guarded([&] { m_dataset->cancel(); });
}

void DatasetModel::followCurrent(QItemSelectionModel *selection)
{
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    if (!selection)
        return;
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // Besides changes made by the model itself, a change of column within the dataset's
        // current row is ignored here.
        if (m_syncing || !m_dataset || !m_dataset->isActive() || !current.isValid() || current.row() == m_dataset->currentRow())
            return;
        // While the flag is set, the dataset's own currentRowChanged does not write back to the
        // selection. It must be cleared before the check below, or onCurrentRowChanged would
        // return without restoring the row.
        m_syncing = true;
        guarded([&] { m_dataset->setRecNo(current.row() + 1); });
        m_syncing = false;
        // A dataset that refused the move (a row that cannot be posted) keeps its row.
        if (m_dataset->currentRow() != current.row())
            onCurrentRowChanged(m_dataset->currentRow());
    });
    onCurrentRowChanged(m_dataset ? m_dataset->currentRow() : -1);
}

void DatasetModel::onCurrentRowChanged(int row)
{
    if (!m_selection || m_syncing || row < 0 || row >= m_rows)
        return;
    m_syncing = true;
    // The view's column is kept and clamped to the existing ones: no current cell (-1) becomes 0,
    // and column 5 of a three-column model becomes 2.
    const int column = std::max(m_selection->currentIndex().column(), 0);
    m_selection->setCurrentIndex(index(row, std::min(column, std::max(columnCount() - 1, 0))),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
}

} // namespace Data
