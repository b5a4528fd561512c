#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class QItemSelectionModel;
namespace Data {
class Dataset;
}
class TDMTicketSettings;

// The columns of the select-printers grid over a dataset of ticket printer rows: printer name,
// description, layout file and operation. With check boxes on, the first column shows whether
// the row is selected in the view's selection.
class TSelectPrintersModel : public QAbstractTableModel {
public:
    // The operations are shown by their descriptions in the settings module's list.
    TSelectPrintersModel(TDMTicketSettings *ticketSettings, QObject *parent = nullptr);

    void setDataSet(Data::Dataset *dataset);
    Data::Dataset *dataSet() const { return m_dataset; }
    void setCheckBoxes(bool on, QItemSelectionModel *selection);
    // The row's key (row_id); 0 when it has none.
    int keyAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Whether every row is selected, for the header's check box.
    bool allSelected() const;
    // The check boxes follow the selection.
    void selectionChanged();

private:
    QString textAt(int row, const char *fieldName) const;

    TDMTicketSettings *m_ticketSettings;
    QPointer<Data::Dataset> m_dataset;
    QPointer<QItemSelectionModel> m_selection;
    bool m_checkBoxes = false;
};
