#include "Accounting/Screens/WeightUnitLabels.h"

#include "Database/Lookups/ShownWeightUnit.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// The reports add up the weights the tickets store, which are in the database's unit. A computer
// set up in another unit than the database's names the database's, or a sum of pounds would read
// as kilograms on a kilogram computer; elsewhere the caption is this computer's unit as always.
QString unitOfStoredSums()
{
    const ShownWeightUnit shown(TWeighOutSettings::KeptDefaultTicketUnit());
    if (shown.Converts() && !shown.StoredUnit().isEmpty())
        return shown.StoredUnit();
    return TAppSettings().GetDefaultWeightUnit();
}

} // namespace

void ShowWeightUnitInLabels(Data::Dataset *dataset, const QStringList &fieldNames)
{
    if (!dataset)
        return;
    const QString unit = unitOfStoredSums();
    for (const QString &name : fieldNames) {
        Data::Field *field = dataset->findField(name);
        if (!field || field->displayLabel().endsWith(QLatin1Char(')')))
            continue;
        field->setDisplayLabel(QStringLiteral("%1 (%2)").arg(field->displayLabel(), unit));
    }
}
