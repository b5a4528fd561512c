// The selection and focus of a table view: the chosen rows as dataset rows, kept across a
// rebuild of the rows, and the focused row in step with the dataset's current row.
#include "Platform/Ui/Grid/Table/GridTableView.h"

#include <QItemSelectionModel>
#include <QSet>
#include <QTableView>
#include <algorithm>

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Grid/Table/GridGroupingModel.h"

namespace Ui {

QList<int> GridTableView::selectedRecordIndexes() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<int> records;
    QSet<int> taken;
    auto take = [&](int record) {
        if (record >= 0 && !taken.contains(record)) {
            taken.insert(record);
            records << record;
        }
    };
    for (int row : rows) {
        if (!m_model->isGroupRow(row))
            take(m_model->sourceRow(row));
        else if (!m_model->isExpanded(row))
            // A chosen closed group stands for all its rows.
            for (int record : m_model->groupRecords(row))
                take(record);
    }
    return records;
}

void GridTableView::selectRecords(const QList<int> &recordIndexes)
{
    QItemSelection selection;
    for (int record : recordIndexes) {
        const int row = m_model->rowOfSource(record);
        if (row >= 0)
            selection.select(m_model->index(row, 0), m_model->index(row, std::max(0, m_model->columnCount() - 1)));
    }
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GridTableView::clearSelection()
{
    m_table->clearSelection();
}

int GridTableView::focusedRecordIndex() const
{
    Data::Dataset *dataset = dataSet();
    return dataset ? dataset->currentRow() : -1;
}

void GridTableView::setFocusedRecordIndex(int recordIndex)
{
    Data::Dataset *dataset = dataSet();
    if (dataset && dataset->isActive() && recordIndex >= 0 && recordIndex < dataset->recordCount())
        dataset->setRecNo(recordIndex + 1);
}

void GridTableView::onTableCurrentChanged(int row)
{
    if (m_syncing || m_modelResetting)
        return;
    Data::Dataset *dataset = dataSet();
    const int record = m_model->sourceRow(row);
    if (!dataset || !dataset->isActive() || record < 0 || record == dataset->currentRow())
        return;
    // The row being left could not be posted just now (the submit that came with the move told
    // why): it stays current as typed, rather than being posted, and told, a second time.
    if (dataset->isEditing() && m_sourceModel->submitRefused()) {
        syncCurrentFromDataset(dataset->currentRow());
        return;
    }
    m_syncing = true;
    try {
        dataset->setRecNo(record + 1);
    } catch (const Data::AbortError &) {
        // Whoever gave the row's post up (a save cancelled beside the window) has told why.
    } catch (const VdError &error) {
        emit errorOccurred(error.message());
    }
    m_syncing = false;
    emit focusedRecordChanged(dataset->currentRow());
    if (dataset->currentRow() != record)
        syncCurrentFromDataset(dataset->currentRow());
}

int GridTableView::currentOrLastColumn() const
{
    if (const QModelIndex current = m_table->currentIndex(); current.isValid())
        return current.column();
    const bool shown = m_lastColumn >= 0 && m_lastColumn < m_model->columnCount() && !m_table->isColumnHidden(m_lastColumn);
    return shown ? m_lastColumn : -1;
}

void GridTableView::syncCurrentFromDataset(int datasetRow)
{
    if (m_syncing)
        return;
    const int row = m_model->rowOfSource(datasetRow);
    if (row < 0)
        return;
    m_syncing = true;
    const int columnIndex = std::max(currentOrLastColumn(), std::max(firstVisibleColumn(), 0));
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Current | QItemSelectionModel::Rows;
    if (!options.persistentMultiSelect)
        flags |= QItemSelectionModel::ClearAndSelect;
    m_table->selectionModel()->setCurrentIndex(m_model->index(row, columnIndex), flags);
    m_syncing = false;
    emit focusedRecordChanged(datasetRow);
}

void GridTableView::rebuildKeepingSelection(const std::function<void()> &rebuild)
{
    const QList<int> kept = selectedRecordIndexes();
    rebuild();
    if (kept.isEmpty())
        return;
    const QSet<int> keptSet(kept.begin(), kept.end());
    QItemSelection selection;
    const int lastColumn = std::max(0, m_model->columnCount() - 1);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        bool keep = false;
        if (!m_model->isGroupRow(row)) {
            keep = keptSet.contains(m_model->sourceRow(row));
        } else if (!m_model->isExpanded(row)) {
            // A closed group stays ticked when every one of its rows was.
            const QList<int> records = m_model->groupRecords(row);
            keep = !records.isEmpty() && std::all_of(records.begin(), records.end(), [&](int record) { return keptSet.contains(record); });
        }
        if (keep)
            selection.select(m_model->index(row, 0), m_model->index(row, lastColumn));
    }
    m_table->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace Ui
