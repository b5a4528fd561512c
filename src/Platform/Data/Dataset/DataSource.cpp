#include "Platform/Data/Dataset/DataSource.h"

#include "Platform/Data/Dataset/Dataset.h"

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
    emit dataChange(this, nullptr);
}

void DataSource::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    emit stateChange(this);
    emit dataChange(this, nullptr);
}

DatasetState DataSource::state() const
{
    return m_dataset && m_enabled ? m_dataset->state() : DatasetState::Inactive;
}

} // namespace Data
