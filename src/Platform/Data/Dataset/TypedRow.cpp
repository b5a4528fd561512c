#include "Platform/Data/Dataset/TypedRow.h"

#include <QSignalBlocker>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"

namespace Data {

TypedRow TypedRow::Of(const Dataset &rows, const QString &keyField)
{
    TypedRow typed;
    typed.inserting = rows.state() == DatasetState::Insert;
    typed.keyField = keyField;
    if (const Field *key = keyField.isEmpty() ? nullptr : rows.findField(keyField))
        typed.key = key->value();
    // A value cleared is typed as much as one written: it is kept too.
    for (const Field *field : rows.fields())
        if (field->fieldKind() == FieldKind::Data && !field->readOnly())
            typed.values.emplace_back(field->fieldName(), field->value());
    return typed;
}

bool TypedRow::OpenAgain(Dataset &rows) const
{
    if (values.empty() || !rows.isActive())
        return false;
    if (inserting)
        rows.append();
    else if (keyField.isEmpty() ? rows.isEmpty() : !rows.locate(keyField, key))
        return false;
    else
        rows.edit();
    for (const auto &[name, value] : values) {
        Field *field = rows.findField(name);
        if (!field || field->readOnly() || SameValue(field->value(), value))
            continue;
        const QSignalBlocker asTyped(field);
        field->setValue(value);
    }
    return true;
}

} // namespace Data
