/*
 * Shows a dataset's current row as a label and value table, and writes edits back into its fields.
 * The model keeps no values of its own: data reads them from the fields when asked, and the
 * signals connected in setDataSet tell the views when to ask again. New rows or another dataset
 * rebuild the field list through reset, while a moved cursor or a changed value emits dataChanged
 * over the list as it stands.
 */
#include "Platform/Data/Dataset/RecordModel.h"

namespace Data {

RecordModel::RecordModel(QObject *parent) : QAbstractTableModel(parent) {}

RecordModel::RecordModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent)
{
    setDataSet(dataset);
}

void RecordModel::setDataSet(Dataset *dataset)
{
    // Without this, a dataset given up earlier would go on resetting the model.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &Dataset::rowsReset, this, &RecordModel::reset);
        // The QPointer already reads null when destroyed is emitted, so reset leaves an empty
        // list.
        connect(dataset, &QObject::destroyed, this, &RecordModel::reset);
        connect(dataset, &Dataset::currentRowChanged, this, &RecordModel::valuesChanged);
        connect(dataset, &Dataset::rowChanged, this, [this](int row) {
            if (m_dataset && row == m_dataset->currentRow())
                valuesChanged();
        });
        // A hidden field is not in the list: indexOf gives -1 and nothing is emitted.
        connect(dataset, &Dataset::fieldChanged, this, [this](Field *field) {
            const int row = int(m_fields.indexOf(field));
            if (row >= 0)
                emit dataChanged(index(row, 1), index(row, 1));
        });
    }
    reset();
}

void RecordModel::reset()
{
    beginResetModel();
    m_fields.clear();
    if (m_dataset)
        for (Field *field : m_dataset->fields())
            if (field->visible())
                m_fields << field;
    endResetModel();
}

void RecordModel::valuesChanged()
{
    // With no fields the last row would be -1, which has no valid index.
    if (!m_fields.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_fields.size()) - 1, 1));
}

Field *RecordModel::fieldAt(int row) const
{
    return row >= 0 && row < m_fields.size() ? m_fields[row].data() : nullptr;
}

int RecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

int RecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant RecordModel::data(const QModelIndex &index, int role) const
{
    const Field *field = fieldAt(index.row());
    if (!field || !m_dataset || !m_dataset->isActive())
        return {};
    if (index.column() == 0)
        return role == Qt::DisplayRole ? QVariant(field->displayLabel()) : QVariant();
    switch (role) {
    case Qt::DisplayRole: return field->displayText();
    case Qt::EditRole: return field->value();
    default: return {};
    }
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Field") : QStringLiteral("Value");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const Field *field = fieldAt(index.row());
    if (index.column() == 1 && field && m_dataset && m_dataset->canModify() && !m_dataset->isEmpty() &&
        field->fieldKind() == FieldKind::Data && !field->readOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RecordModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Field *field = fieldAt(index.row());
    // The flags are checked here too, since setData can be called without an editor.
    if (role != Qt::EditRole || index.column() != 1 || !field || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        // The first value written while browsing opens the row for edit; in insert or edit it
        // joins the change under way. Nothing is posted here.
        if (m_dataset->state() == DatasetState::Browse)
            m_dataset->edit();
        field->setValue(value);
        return true;
    } catch (const AbortError &) {
        return false;
    } catch (const VdError &e) {
        emit errorOccurred(e.message());
        return false;
    }
}

} // namespace Data
