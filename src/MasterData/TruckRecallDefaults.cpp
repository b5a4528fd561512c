/*
 * Turns four text options of the application settings into the struct's flags, catching a failing
 * store here so that callers need no error handling.
 */
#include "MasterData/TruckRecallDefaults.h"

#include "Settings/DMAppSettings.h"

TTruckRecallDefaults ReadTruckRecallDefaults()
{
    TTruckRecallDefaults defaults;
    try {
        const TDMAppSettings store;
        const QString group = QStringLiteral("WeighOut");
        // The comparison is exact: "true" or "1" leaves the flag off.
        auto isSet = [&](const char *id) { return store.ReadString(group, QLatin1String(id)) == QLatin1String("True"); };
        defaults.Customer = isSet("AssignToCustomer");
        defaults.Order = isSet("AssignToOrder");
        defaults.Item = isSet("AssignToItem");
        defaults.Zone = isSet("AssignToZone");
    } catch (const AppSettingsError &) {
        // no settings store: a new truck recalls nothing
    }
    return defaults;
}
