#include "Platform/Report/Engine/ReportDataset.h"

namespace Report {

ReportDataset::ReportDataset(QObject *parent) : QObject(parent) {}

ReportDataset::ReportDataset(const QString &userName, Data::Dataset *dataset, QObject *parent)
    : QObject(parent), m_userName(userName), m_dataset(dataset)
{
}

Data::Field *ReportDataset::fieldFor(const QString &name) const
{
    if (!m_dataset || !m_dataset->isActive())
        return nullptr;
    for (const auto &[fieldName, alias] : m_aliases)
        if (alias.compare(name, Qt::CaseInsensitive) == 0)
            return m_dataset->findField(fieldName);
    if (Data::Field *field = m_dataset->findField(name))
        return field;
    for (Data::Field *field : m_dataset->fields())
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

void ReportDataset::ensureOpen()
{
    if (m_openOnRead && m_dataset && !m_dataset->isActive())
        m_dataset->open();
}

} // namespace Report
