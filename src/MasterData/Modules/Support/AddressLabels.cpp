#include "MasterData/Modules/Support/AddressLabels.h"

#include <QLocale>

#include "Platform/Data/Dataset/Dataset.h"

namespace AddressLabels {

int LocaleId(const QLocale &locale)
{
    if (locale.territory() == QLocale::UnitedStates && locale.language() == QLocale::English)
        return 1033;
    if (locale.territory() == QLocale::Canada && locale.language() == QLocale::French)
        return 3084;
    if (locale.territory() == QLocale::Canada && locale.language() == QLocale::English)
        return 4105;
    return 0;
}

void Apply(Data::Dataset *dataset)
{
    const char *province = nullptr;
    const char *postalCode = nullptr;
    switch (LocaleId(QLocale())) {
    case 1033: province = "State", postalCode = "Zip Code"; break;
    case 3084: province = "Province", postalCode = "Code postal"; break;
    case 4105: province = "Province", postalCode = "Postal Code"; break;
    // Any other locale gets general captions: a grid header reading "postal_code" tells a user
    // nothing. A site's label files still win over these.
    default: province = "Province/State", postalCode = "Postal/Zip Code"; break;
    }
    dataset->fieldByName(QStringLiteral("province"))->setDisplayLabel(QLatin1String(province));
    dataset->fieldByName(QStringLiteral("postal_code"))->setDisplayLabel(QLatin1String(postalCode));
}

} // namespace AddressLabels
