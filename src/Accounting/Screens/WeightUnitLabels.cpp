#include "Accounting/Screens/WeightUnitLabels.h"

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Settings/Store/AppSettings.h"

void ShowWeightUnitInLabels(Data::Dataset *dataset, const QStringList &fieldNames)
{
    if (!dataset)
        return;
    const QString unit = TAppSettings().GetDefaultWeightUnit();
    for (const QString &name : fieldNames) {
        Data::Field *field = dataset->findField(name);
        if (!field || field->displayLabel().endsWith(QLatin1Char(')')))
            continue;
        field->setDisplayLabel(QStringLiteral("%1 (%2)").arg(field->displayLabel(), unit));
    }
}
