/*
 * Reads the weigh-out options from the settings store over the defaults declared in the struct.
 */
#include "App/MainFormWeighOut.h"

#include "Settings/DMAppSettings.h"

void TMainFormWeighOut::Reload()
{
    *this = TMainFormWeighOut();
    // A store error midway keeps the values already read; only the later fields stay at their
    // defaults.
    try {
        TDMAppSettings store;
        const QString group = QStringLiteral("WeighOut");
        // Locate comes first so that a missing entry keeps its default: without a stored
        // WeighOutViewType the field stays 1.
        if (store.Locate(group, QStringLiteral("WeighOutViewType")))
            WeighOutViewType = store.ReadInteger(group, QStringLiteral("WeighOutViewType"));
        if (store.Locate(group, QStringLiteral("UnattendedNewWindow")))
            UnattendedNewWindow = store.ReadBool(group, QStringLiteral("UnattendedNewWindow"));
        if (store.Locate(group, QStringLiteral("DetectVehiclePosition")))
            DetectVehiclePosition = store.ReadInteger(group, QStringLiteral("DetectVehiclePosition"));
        if (store.Locate(group, QStringLiteral("DefaultTicketTable")))
            DefaultTicketTable = store.ReadString(group, QStringLiteral("DefaultTicketTable"));
    } catch (const AppSettingsError &) {
        // Loading a settings record never reports an error: the defaults stand.
    }
}
