/*
 * Reads and writes dataset fields by name, so that a field the dataset lacks is passed over when
 * written and gives empty text when read.
 */
#include "MasterData/Modules/Support/FieldHelpers.h"

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"

// The dataset itself must not be null: unlike CurrentRowText, this does not test it.
void SetFieldUnlessReadOnly(Data::Dataset *dataset, const char *name, const QVariant &value)
{
    Data::Field *field = dataset->findField(QLatin1String(name));
    if (field && !field->readOnly())
        field->setValue(value);
}

QString CurrentRowText(const Data::Dataset *dataset, const char *name)
{
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return QString();
    const Data::Field *field = dataset->findField(QLatin1String(name));
    return field ? field->asString() : QString();
}
