/*
 * Finds the field a layout means by a name, opens the dataset on first read and picks the value to
 * print. fieldFor gives null while the dataset is closed, so ensureOpen comes first; it tries
 * remembered answers before lookUp searches.
 */
#include "Platform/Report/Engine/ReportDataset.h"

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/DetailReads.h"
#include "Platform/Data/Sql/Query.h"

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
    const QList<Data::Field *> &fields = m_dataset->fields();
    // An entry with index 3 fails the size check once the dataset has three fields, then is looked
    // up afresh and replaced.
    if (const auto known = m_resolved.constFind(name); known != m_resolved.constEnd())
        if (known->index < fields.size() && fields[known->index]->fieldName() == known->fieldName)
            return fields[known->index];
    Data::Field *field = lookUp(name);
    // Misses are not remembered, so an unknown name is searched for on each call.
    if (const qsizetype index = fields.indexOf(field); field && index >= 0)
        m_resolved.insert(name, {int(index), field->fieldName()});
    return field;
}

Data::Field *ReportDataset::lookUp(const QString &name) const
{
    // The first matching alias decides: if its field is gone the result is null, even where a
    // field bears the requested name.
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

QVariant ReportDataset::printedValueOf(const Data::Field *field) const
{
    return m_printedValue ? m_printedValue(field) : field->value();
}

void ReportDataset::ensureOpen()
{
    if (!m_openOnRead || !m_dataset || m_dataset->isActive())
        return;
    // The program may read it beside its window (another computer may hold its table just then).
    auto *query = qobject_cast<Data::Query *>(m_dataset.data());
    const Data::FirstReadOpener &opener = Data::InstalledFirstReadOpener();
    // open() runs unless an installed opener accepts the query by returning true.
    if (!query || !opener || !opener(*query))
        m_dataset->open();
}

} // namespace Report
