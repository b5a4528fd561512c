/*
 * Looks a field up by name and writes it, silently skipping absent or locked ones.
 */
#include "MasterData/Modules/FieldHelpers.h"

#include "Platform/Data/Dataset.h"

void SetFieldUnlessReadOnly(Data::Dataset *dataset, const char *name, const QVariant &value)
{
    Data::Field *field = dataset->findField(QLatin1String(name));
    if (field && !field->readOnly())
        field->setValue(value);
}
