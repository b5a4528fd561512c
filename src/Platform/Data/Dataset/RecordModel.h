#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "Platform/Data/Dataset/Dataset.h"

namespace Data {

// The current row of a dataset for a record inspector: one row per visible field, the label in
// column 0 and the value in column 1. It follows the cursor, the state and every field change.
class RecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordModel(QObject *parent = nullptr);
    explicit RecordModel(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataSet() const { return m_dataset; }
    void setDataSet(Dataset *dataset);
    Field *fieldAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void errorOccurred(const QString &message);

private:
    void reset();
    void valuesChanged();

    QPointer<Dataset> m_dataset;
    QList<QPointer<Field>> m_fields;
};

} // namespace Data
