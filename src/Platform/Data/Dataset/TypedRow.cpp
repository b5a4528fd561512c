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

TypedRow TypedRow::Waiting(const Dataset &rows, const QString &keyField)
{
    if (!rows.isActive() || rows.state() != DatasetState::Browse || rows.isEmpty() || !rows.updatesPending())
        return {};
    // A row that waits as it was changed still holds what it was read with (its old values); one
    // that waits to be inserted was read with nothing, not even its key.
    const Field *key = keyField.isEmpty() ? nullptr : rows.findField(keyField);
    const bool inserting = key && key->oldValue().isNull();
    bool changed = inserting;
    for (const Field *field : rows.fields())
        if (!changed && field->fieldKind() == FieldKind::Data && !SameValue(field->value(), field->oldValue()))
            changed = true;
    if (!changed)
        return {};
    TypedRow typed = Of(rows, keyField);
    typed.inserting = inserting;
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
