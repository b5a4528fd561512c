#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

namespace Data {

class Dataset;
class Field;
enum class DatasetState;

// A control that shows one field of the current row: told of that field's changes and of every
// change of the row as a whole (field null), and not of the other fields' changes.
class FieldListener {
public:
    virtual void fieldDataChanged(Field *field) = 0;

protected:
    ~FieldListener() = default;
};

// Links views, edit controls and detail datasets to a dataset and tells them what changes: the
// dataset's state, the current row (field null) or one field of it. Nothing is told while the
// dataset's controls are disabled; enabling them tells a row change. The field listeners are told
// first, then the dataChange signal.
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

    // `owner` is the listener as an object: a listener gone with it is not told.
    void addFieldListener(const QString &fieldName, FieldListener *listener, QObject *owner);
    void removeFieldListener(FieldListener *listener);

signals:
    void dataChange(Data::DataSource *source, Data::Field *field);
    void stateChange(Data::DataSource *source);

private:
    friend class Dataset;
    struct Listener {
        FieldListener *listener;
        QPointer<QObject> owner;
        QString fieldName;
    };
    // The listeners told of `field`'s change (all of them for a row change), then the signal.
    void tellData(Field *field);

    QPointer<Dataset> m_dataset;
    QList<Listener> m_listeners;
    QHash<QString, QList<int>> m_listenersByField;
    bool m_enabled = true;
    bool m_autoEdit = true;
};

} // namespace Data
