/*
 * Compiles the filter text once, turning each known name into an index in m_referenced, so that
 * testing a row only fetches values by index.
 */
#include "Platform/Ui/Pivot/PivotPrefilter.h"

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/FilterExpression.h"
#include "Platform/Ui/Pivot/PivotField.h"

namespace Ui {

PivotPrefilter::PivotPrefilter(const QString &text, Data::Dataset *dataset, const QList<PivotField *> &fields) : m_dataset(dataset)
{
    if (text.trimmed().isEmpty() || !dataset)
        return;
    // A dataset field name wins over a caption; captions match in any letter case.
    const auto resolve = [&](const QString &name) {
        const Data::Field *field = dataset->findField(name);
        for (int i = 0; !field && i < fields.size(); ++i)
            if (fields.at(i)->caption().compare(name, Qt::CaseInsensitive) == 0)
                field = dataset->findField(fields.at(i)->fieldName());
        if (!field)
            return Data::FilterExpression::FieldRef{};
        m_referenced.push_back(field);
        return Data::FilterExpression::FieldRef{int(m_referenced.size()) - 1, field->dataType()};
    };
    m_expression = std::make_unique<Data::FilterExpression>(text, resolve, true);
}

// Defined here, where FilterExpression is a complete type, as unique_ptr needs for deletion.
PivotPrefilter::~PivotPrefilter() = default;

bool PivotPrefilter::passes(int row) const
{
    // No expression was made for a blank text or a null dataset.
    if (!m_expression)
        return true;
    return m_expression->matches([&](int index) { return m_dataset->valueAt(row, m_referenced[size_t(index)]); });
}

} // namespace Ui
