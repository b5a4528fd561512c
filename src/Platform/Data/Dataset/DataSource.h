#pragma once

#include <QObject>
#include <QPointer>

namespace Data {

class Dataset;
class Field;
enum class DatasetState;

// Links views, edit controls and detail datasets to a dataset and tells them what changes: the
// dataset's state, the current row (field null) or one field of it. Nothing is told while the
// dataset's controls are disabled; enabling them tells a row change.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(Dataset *dataset, QObject *parent = nullptr);
    ~DataSource() override;

    Dataset *dataSet() const { return m_dataset; }
    void setDataSet(Dataset *dataset);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    // The dataset's state; inactive without a dataset or while disabled.
    DatasetState state() const;

signals:
    void dataChange(Data::DataSource *source, Data::Field *field);
    void stateChange(Data::DataSource *source);

private:
    friend class Dataset;
    QPointer<Dataset> m_dataset;
    bool m_enabled = true;
    bool m_autoEdit = true;
};

} // namespace Data
