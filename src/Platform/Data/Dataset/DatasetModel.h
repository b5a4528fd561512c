#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "Platform/Data/Dataset/Dataset.h"

class QItemSelectionModel;

namespace Data {

// A dataset for a QTableView: one row per row of the dataset (as filtered and ordered), one
// column per visible field, headed by its display label and showing its display text. It
// follows the dataset's rows, states and field changes; a view's current row and the dataset's
// cursor follow each other once followCurrent is called. Editing a cell edits the row.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject *parent = nullptr);
    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataSet() const { return m_dataset; }
    void setDataSet(Dataset *dataset);
    Field *fieldAt(int column) const;
    // Columns bound to these fields by name, in this order, whether visible or not (a name the
    // dataset lacks gives an empty column).
    void setColumnFieldNames(const QStringList &fieldNames);
    const QStringList &columnFieldNames() const { return m_columnFieldNames; }

    // Keeps the selection's current row and the dataset's cursor together.
    void followCurrent(QItemSelectionModel *selection);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool submit() override; // posts the row being edited
    // The last submit could not post the row (refused and told, or given up): the row stays
    // being edited, as typed, and a move that follows the submit does not post it again.
    bool submitRefused() const { return m_submitRefused; }
    void revert() override; // cancels it

signals:
    // A value or an operation the dataset refused.
    void errorOccurred(const QString &message);

private:
    void reset();
    void rebuildColumns();
    void onCurrentRowChanged(int row);
    bool guarded(const std::function<void()> &operation);

    QPointer<Dataset> m_dataset;
    QList<QPointer<Field>> m_columns;
    QStringList m_columnFieldNames;
    bool m_fixedColumns = false;
    int m_rows = 0;
    QPointer<QItemSelectionModel> m_selection;
    bool m_syncing = false;
    bool m_removingRow = false;
    bool m_resetting = false;
    bool m_submitRefused = false;
};

} // namespace Data
