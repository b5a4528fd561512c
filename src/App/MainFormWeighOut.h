#pragma once

#include <QString>

// The weigh-out options that the main window's tiles decide by, read from the "WeighOut" group
// of the settings store over their defaults. Reload reads the stored values again.
struct TMainFormWeighOut {
    qint32 WeighOutViewType = 1;
    bool UnattendedNewWindow = false;
    qint32 DetectVehiclePosition = 0;
    QString DefaultTicketTable = QStringLiteral("shipment_ticket");

    void Reload();
};
