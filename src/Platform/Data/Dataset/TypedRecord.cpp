/*
 * Keeps the state and the non-null writable values of a row about to be posted, then puts them
 * back into a row opened anew.
 */
#include "Platform/Data/Dataset/TypedRecord.h"

#include "Platform/Data/Dataset/Field.h"

namespace Data {

TypedRecord TypedRecord::Of(Dataset &dataset)
{
    TypedRecord typed;
    typed.m_posted = dataset.state();
    for (Field *field : dataset.fields())
        if (field->fieldKind() == FieldKind::Data && !field->readOnly() && !field->isNull())
            typed.m_values.append({field, field->value()});
    return typed;
}

void TypedRecord::Reopen(Dataset &dataset) const
{
    if (dataset.updatesPending() || dataset.state() != DatasetState::Browse)
        return;
    if (m_posted == DatasetState::Insert)
        dataset.append();
    else if (m_posted == DatasetState::Edit && !dataset.isEmpty())
        dataset.edit();
    else
        return;
    // A field deleted since then reads as null and is skipped; an equal value is not set again.
    for (const auto &[field, value] : std::as_const(m_values))
        if (field && !SameValue(field->value(), value))
            field->setValue(value);
}

} // namespace Data
