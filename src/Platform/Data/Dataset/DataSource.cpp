#include "Platform/Data/Dataset/DataSource.h"

#include <QVarLengthArray>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"

namespace Data {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::DataSource(Dataset *dataset, QObject *parent) : QObject(parent)
{
    setDataSet(dataset);
}

DataSource::~DataSource()
{
    if (m_dataset)
        m_dataset->detachSource(this);
}

void DataSource::setDataSet(Dataset *dataset)
{
    if (m_dataset == dataset)
        return;
    if (m_dataset)
        m_dataset->detachSource(this);
    m_dataset = dataset;
    if (m_dataset)
        m_dataset->attachSource(this);
    emit stateChange(this);
    tellData(nullptr);
}

void DataSource::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    emit stateChange(this);
    tellData(nullptr);
}

DatasetState DataSource::state() const
{
    return m_dataset && m_enabled ? m_dataset->state() : DatasetState::Inactive;
}

void DataSource::addFieldListener(const QString &fieldName, FieldListener *listener, QObject *owner)
{
    m_listenersByField[fieldName] << int(m_listeners.size());
    m_listeners << Listener{listener, owner, fieldName};
}

void DataSource::removeFieldListener(FieldListener *listener)
{
    m_listeners.removeIf([listener](const Listener &entry) { return entry.listener == listener; });
    m_listenersByField.clear();
    for (int i = 0; i < m_listeners.size(); ++i)
        m_listenersByField[m_listeners[i].fieldName] << i;
}

// A row of many fields loaded value by value tells each field's change: the listeners of that
// field alone are told, not every control of the row.
void DataSource::tellData(Field *field)
{
    // A copy, as a listener may add or remove listeners; a field has few, so it is kept on the
    // stack.
    QVarLengthArray<Listener, 8> told;
    if (!field) {
        told.append(m_listeners.constData(), m_listeners.size());
    } else if (const auto found = m_listenersByField.constFind(field->fieldName()); found != m_listenersByField.cend()) {
        for (const int index : *found)
            told.append(m_listeners[index]);
    }
    const QPointer<DataSource> self(this);
    for (const Listener &entry : std::as_const(told)) {
        if (!self)
            return;
        if (entry.owner)
            entry.listener->fieldDataChanged(field);
    }
    if (self)
        emit dataChange(this, field);
}

} // namespace Data
